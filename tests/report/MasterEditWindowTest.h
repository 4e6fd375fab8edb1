// The started program with the Reference Distance master window on the global report; the
// report controller's host records what the window hands back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/GlobalObject.h"
#include "core/ZeltoResource.h"
#include "platform/testing/PrinterSeam.h"
#include "platform/testing/WindowDriver.h"
#include "report/MasterEditWindow.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "tests/core/GlobalFixture.h"
#include "tests/report/ReportFlowFakes.h"
#include "ui/ZeltoApp.h"
#include "ui/ZeltoFrame.h"
#include "ui/ZeltoMDIClient.h"

class MasterWindowFixture : public GlobalFixture {
 protected:
  void SetUp() override {
    GlobalFixture::SetUp();
    app_ = std::make_unique<ZeltoApp>();
    app_->InitMainWindow();
    app_->InitInstance();
    // Room for the whole master window: at least 100 characters wide, it is wider than the
    // screen its font is made for.
    const int32_t cw = gZeltoResource->GetCellWidth(0);
    gMdiClient->Frame()->MoveWindow(0, 0, 110 * cw, 60 * cw);
    platform::testing::WindowDriver::Drain();
    gReportFlow->SetHost(&host_);
  }
  void TearDown() override {
    if (MasterEditWindow* w = OpenMasterEditWindow()) w->PostClose();
    platform::testing::WindowDriver::Drain();
    gReportFlow->SetHost(nullptr);
    app_.reset();
    platform::testing::WindowDriver::Drain();
    GlobalFixture::TearDown();
  }

  ReportData& R() { return *GlobalReportData(); }
  // The master: its distances from each site in km x 10^6, the END last; site2 empty: one way.
  void SetMaster(const std::vector<int32_t>& site1, const std::vector<int32_t>& site2 = {}) {
    ReportData& r = R();
    r.SetMeasMode(site2.empty() ? 0 : 1);
    r.SetEventNum(static_cast<int32_t>(site1.size()) - 1);
    for (size_t i = 0; i < site1.size(); ++i) {
      r.Event[i].Init();
      r.SetEventDistance(0, static_cast<int32_t>(i), site1[i]);
      r.SetEventDistance(1, static_cast<int32_t>(i), i < site2.size() ? site2[i] : 0);
    }
  }
  MasterEditWindow* Open() {
    EXPECT_EQ(CreateMasterEditWindow(*gMdiClient), 1);
    platform::testing::WindowDriver::Drain();
    return OpenMasterEditWindow();
  }
  // Lets a posted close run; true when the window went.
  bool Closed() {
    platform::testing::WindowDriver::Drain();
    return OpenMasterEditWindow() == nullptr;
  }

  flow_testing::FakeReportWindows host_;
  platform::testing::ScopedPrinterList printers_{{}};
  std::unique_ptr<ZeltoApp> app_;
};
