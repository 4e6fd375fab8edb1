// A fresh global object with everything it can make, for tests of the services that reach the
// run's objects through the global references. Its program directory is a fresh temporary
// one, so the INI files a test's changes cause at exit never land beside the test binary.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/GlobalObject.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "tests/support/TestFiles.h"

class GlobalFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    global_ = std::make_unique<GlobalObject>();
    gGlobalObject = global_.get();
    global_->UseProgramDirectory(programDir_.Path().c_str());
    global_->CreateAll();
    ASSERT_NE(gZeltoLib, nullptr);
    ASSERT_NE(gAppData, nullptr);
  }
  void TearDown() override {
    global_.reset();
    gGlobalObject = nullptr;
  }

  ZeltoLib& Lib() { return *gZeltoLib; }
  ZeltoAppData& Settings() { return *gAppData; }

  testing_support::TempDir programDir_;
  std::unique_ptr<GlobalObject> global_;
};
