// The tests of the overview, marker view, event list and section-IOR window: the run's objects,
// an MDI frame on the offscreen screen, traces with known events put into the trace list.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/RecordingDc.h"
#include "tests/support/EditableTrace.h"
#include "tests/ui/TraceViewTestSupport.h"

namespace views_test {

using platform::Point;
using platform::Rect;
using platform::testing::WindowDriver;

// The editable trace (start, splices at 5000 and 9000, the end at 15000) in a slot, current.
inline ZeltoOtdrData* AddEditable(int32_t slot = 0) {
  auto* t = new ZeltoOtdrData;
  t->AllocateDataBlock();
  if (!BuildEditableTrace(*t)) {
    delete t;
    return nullptr;
  }
  std::snprintf(t->Path, sizeof t->Path, "/data/edit%d.VTD", slot);
  if (!gOtdrDataList->Attach(t, slot)) {
    delete t;
    return nullptr;
  }
  gOtdrDataList->Select(slot);
  return t;
}

// A recording receiver in the both-ends view's place, which no test here opens.
class CodeLog : public UpdateReceiver {
 public:
  CodeLog() { SetUpdateReceiver(ReceiverBothEnds, this); }
  ~CodeLog() {
    if (GetUpdateReceiver(ReceiverBothEnds) == this) SetUpdateReceiver(ReceiverBothEnds, nullptr);
  }
  void UpdateView(int32_t code) override { codes.push_back(code); }
  bool Saw(int32_t code) const { return std::find(codes.begin(), codes.end(), code) != codes.end(); }
  std::vector<int32_t> codes;
};

// The views' placements stored so that each opens at a known size.
class ViewsTest : public traceview_test::TraceViewTest {
 protected:
  void SetUp() override {
    TraceViewTest::SetUp();
    Settings().WindowLayouts[ViewMarkerView] = WindowLayout{0, 0, 720, 180, ShowNormal};
    Settings().WindowLayouts[ViewOverview] = WindowLayout{0, 0, 420, 220, ShowNormal};
    Settings().WindowLayouts[ViewEventList] = WindowLayout{0, 0, 760, 400, ShowNormal};
  }

  template <class View>
  View& Open() {
    auto* view = new View(*client_, "");
    EXPECT_TRUE(view->Create());
    WindowDriver::Drain();
    return *view;
  }
};

// The text calls of a recording.
inline std::vector<platform::DcRecord> TextCalls(const platform::RecordingDc& dc) {
  return dc.RecordsOf(platform::DcOp::TextOut);
}

inline bool SamePoint(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }

}  // namespace views_test
