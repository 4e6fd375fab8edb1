// Test main: every test runs on Qt's offscreen platform unless the caller chose another.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Application.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  platform::Application::Ensure();
  return RUN_ALL_TESTS();
}
