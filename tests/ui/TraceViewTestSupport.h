// The trace-view tests: the run's objects (GlobalFixture), traces put straight into the trace
// list, and an MDI frame on the offscreen screen that the trace view opens in.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/GlobalObject.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "platform/MdiClient.h"
#include "platform/MdiFrame.h"
#include "platform/testing/WindowDriver.h"
#include "tests/core/GlobalFixture.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/TraceViewGraph.h"
#include "ui/ZeltoMDIChildTraceView.h"

namespace traceview_test {

using platform::testing::WindowDriver;

// A synthetic trace (the default one: 20000 samples at 1 m, 20 000 000 position units, 70 dB)
// put into a slot of the program's trace list, which owns it from then on.
inline ZeltoOtdrData* AddTrace(int32_t slot, const SyntheticTraceSetup& setup = SyntheticTraceSetup{},
                               const char* path = nullptr) {
  auto* t = new ZeltoOtdrData;
  t->AllocateDataBlock();
  BuildSyntheticTrace(setup, *t);
  const std::string name = path ? path : "/data/trace" + std::to_string(slot) + ".VTD";
  std::snprintf(t->Path, sizeof t->Path, "%s", name.c_str());
  if (!gOtdrDataList->Attach(t, slot)) {
    delete t;
    return nullptr;
  }
  return t;
}

// The position of a sample of a trace made by AddTrace with that setup.
inline int32_t At(int32_t index, const SyntheticTraceSetup& setup = SyntheticTraceSetup{}) {
  return PositionOfIndex(setup, index);
}

// The trace view inside an MDI frame, opened by OpenView at the stored placement (0, 0,
// 760 x 540 unless a test stores another).
class TraceViewTest : public GlobalFixture {
 protected:
  void SetUp() override {
    GlobalFixture::SetUp();
    Settings().WindowLayouts[ViewTraceView] = WindowLayout{0, 0, 760, 540, ShowNormal};
    client_ = new platform::MdiClient;
    frame_ = std::make_unique<platform::MdiFrame>("Zelto", *client_);
    frame_->SetPlacement(0, 0, 1000, 720);
    ASSERT_TRUE(frame_->Create());
    frame_->ShowWindow(platform::kSwShow);
    WindowDriver::Drain();
  }
  void TearDown() override {
    frame_.reset();  // the view goes with it and broadcasts its closing while the run exists
    WindowDriver::Drain();
    GlobalFixture::TearDown();
  }

  ZeltoMDIChildTraceView& OpenView() {
    view_ = new ZeltoMDIChildTraceView(*client_, "Trace View");
    EXPECT_TRUE(view_->Create());
    WindowDriver::Drain();
    return *view_;
  }
  TraceViewGraph& Pane() { return *view_->Graph(); }
  // Paints what is waiting, so that the marks know where their labels are.
  void Settle() {
    WindowDriver::Drain();
    WindowDriver(Pane()).PaintNow();
    WindowDriver::Drain();
  }
  platform::Rect PaneRect() const { return view_->Graph()->GetClientRect(); }

  platform::MdiClient* client_ = nullptr;
  std::unique_ptr<platform::MdiFrame> frame_;
  ZeltoMDIChildTraceView* view_ = nullptr;
};

}  // namespace traceview_test
