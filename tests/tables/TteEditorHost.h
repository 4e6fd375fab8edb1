// The started program for the editor's tests: the application with its frame and MDI client,
// and the report controller's windows as fakes, except that command 900 and the opening of
// the total table go to the real MDI client.
#pragma once

#include <memory>

#include "platform/testing/PrinterSeam.h"
#include "platform/testing/WindowDriver.h"
#include "report/ReportFlow.h"
#include "report/ReportFlowHost.h"
#include "tests/core/GlobalFixture.h"
#include "tests/report/ReportFlowFakes.h"
#include "ui/ZeltoApp.h"
#include "ui/ZeltoMDIClient.h"

namespace tte_testing {

class ClientHost final : public flow_testing::FakeReportWindows {
 public:
  void PostReportCommand(int32_t selector) override {
    FakeReportWindows::PostReportCommand(selector);
    ProgramReportFlowHost().PostReportCommand(selector);
  }
  int32_t OpenTotalTable() override {
    FakeReportWindows::OpenTotalTable();
    return ProgramReportFlowHost().OpenTotalTable();
  }
};

class ProgramFixture : public GlobalFixture {
 protected:
  void SetUp() override {
    GlobalFixture::SetUp();
    app_ = std::make_unique<ZeltoApp>();
    app_->InitMainWindow();
    app_->InitInstance();
    platform::testing::WindowDriver::Drain();
    ASSERT_NE(gMdiClient, nullptr);
    gReportFlow->SetHost(&host_);
  }
  void TearDown() override {
    gReportFlow->SetHost(nullptr);
    app_.reset();
    platform::testing::WindowDriver::Drain();
    GlobalFixture::TearDown();
  }

  ClientHost host_;
  platform::testing::ScopedPrinterList printers_{{}};
  std::unique_ptr<ZeltoApp> app_;
};

}  // namespace tte_testing
