// Test main: every test runs on Qt's offscreen platform unless the caller chose another, and no
// real message box ever opens: a box that a test did not script fails that test.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Application.h"
#include "platform/testing/ScriptedMessageBoxes.h"

namespace {
void ReportToTest(const std::string& message) { ADD_FAILURE() << message; }
}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  platform::Application::Ensure();
  platform::testing::SetFailureReporter(ReportToTest);
  platform::testing::ForbidRealMessageBoxes(true);
  return RUN_ALL_TESTS();
}
