// The four views together in the started program, on a trace file with known events: each
// follows what is done in another.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ZeltoResource.h"
#include "drawing/DspMarkerInfo.h"
#include "drawing/DspWave.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/gdi/ScreenMetrics.h"
#include "tests/support/EditableTrace.h"
#include "tests/ui/AppStartFixture.h"
#include "trace/OtdrDataList.h"
#include "ui/TraceViewGraph.h"
#include "ui/ZeltoControls.h"
#include "ui/ZeltoMDIChildEventList.h"
#include "ui/ZeltoMDIChildMarkerView.h"
#include "ui/ZeltoMDIChildOverview.h"
#include "ui/ZeltoMDIChildTraceView.h"

namespace {

using apptest::AppStart;
using platform::Point;
using platform::Rect;
using platform::testing::WindowDriver;

// The midpoint uses integer division, so edges 10 and 21 give 15, which still lies inside a
// rectangle that is not empty.
Point Centre(const Rect& r) { return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// What the marker view draws for the current trace, and what the getters give.
std::vector<std::string> DrawnTexts(ZeltoMDIChildMarkerView& view) {
  platform::RecordingDc dc;
  // Painting the whole client area into a recording context keeps each text call as a string, so
  // the tests can compare words instead of pixels.
  view.Paint(dc, true, view.GetClientRect());
  std::vector<std::string> out;
  for (const auto& r : dc.RecordsOf(platform::DcOp::TextOut)) out.push_back(r.text);
  return out;
}
// Collects the value and unit texts the marker view is expected to draw. The distance and the two
// spans also fill the middle buffer o, which is not collected, so the comparison says nothing
// about that text.
std::vector<std::string> GetterTexts() {
  DspMarkerInfo info(nullptr);
  char v[DspMarkerInfo::kTextSize], o[DspMarkerInfo::kTextSize], u[DspMarkerInfo::kTextSize];
  std::vector<std::string> out;
  info.GetDistanceText(v, o, u);
  out.insert(out.end(), {v, u});
  // These getters share one signature with two buffers, so a single loop can call them through
  // member pointers. The buffers are reused on each pass, so the texts are copied into strings
  // before the next call overwrites them.
  for (auto get : {&DspMarkerInfo::GetSpliceLossText, &DspMarkerInfo::GetReturnLossText,
                   &DspMarkerInfo::GetWavelengthText, &DspMarkerInfo::GetPulseWidthText, &DspMarkerInfo::GetIorText,
                   &DspMarkerInfo::GetAttenuationText, &DspMarkerInfo::GetLoss12Text,
                   &DspMarkerInfo::GetUnitLoss12Text, &DspMarkerInfo::GetLoss23Text,
                   &DspMarkerInfo::GetUnitLoss23Text}) {
    (info.*get)(v, u);
    out.insert(out.end(), {v, u});
  }
  info.GetSpan12Text(v, o, u);
  out.insert(out.end(), {v, u});
  info.GetSpan23Text(v, o, u);
  out.insert(out.end(), {v, u});
  return out;
}
// Checks one way only: each wanted text must occur somewhere in the drawing. Labels and other
// extra texts pass, the order does not matter, and two getters with equal texts are both satisfied
// by one drawn text.
void ExpectAllDrawn(const std::vector<std::string>& drawn, const std::vector<std::string>& wanted) {
  for (const std::string& w : wanted)
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), w), drawn.end()) << "\"" << w << "\"";
}

// The view pointers are set once, in SetUp. A test that closes a view must ask the client for the
// new one, as the first test does with GetView.
class ViewsEndToEnd : public AppStart {
 protected:
  void SetUp() override {
    Start({apptest::WriteTraceFile(dir.File("E.VTD"))});
    trace_ = gOtdrDataList->GetTrace(-1);
    // The assignments sit inside the assertions, so a view that did not open ends SetUp and the
    // test body is skipped instead of running on a null pointer.
    ASSERT_NE(traceView_ = ZeltoMDIChildTraceView::Open(), nullptr);
    ASSERT_NE(markers_ = ZeltoMDIChildMarkerView::Open(), nullptr);
    ASSERT_NE(overview_ = ZeltoMDIChildOverview::Open(), nullptr);
    ASSERT_NE(events_ = ZeltoMDIChildEventList::Open(), nullptr);
    EXPECT_EQ(Client().GetView(ViewMarkerView), markers_);
    EXPECT_EQ(Client().GetView(ViewOverview), overview_);
    EXPECT_EQ(Client().GetView(ViewEventList), events_);
    Settle();
  }
  // The first drain handles waiting messages, PaintNow then brings the graph up to date, and the
  // second drain takes whatever that painting may have queued. Tests call this before they read
  // marker rectangles, waves or offsets.
  void Settle() {
    WindowDriver::Drain();
    WindowDriver(*traceView_->Graph()).PaintNow();
    WindowDriver::Drain();
  }

  ZeltoOtdrData* trace_ = nullptr;
  ZeltoMDIChildTraceView* traceView_ = nullptr;
  ZeltoMDIChildMarkerView* markers_ = nullptr;
  ZeltoMDIChildOverview* overview_ = nullptr;
  ZeltoMDIChildEventList* events_ = nullptr;
};

TEST_F(ViewsEndToEnd, AViewWithoutAStoredPlaceTakesItsDefaultPlaceInTheClientArea) {
  const Rect area = Client().GetClientRect();
  for (int32_t kind : {ViewMarkerView, ViewOverview, ViewEventList}) {
    SCOPED_TRACE(kind);
    // SetUp left each view open, so this toggle closes it; the assertion below makes sure the
    // reopening really starts from a closed view.
    Client().ToggleView(kind);
    WindowDriver::Drain();
    ASSERT_EQ(Client().GetView(kind), nullptr);
    // A layout of zero width and height counts as no stored place, so the view has to come up
    // where DefaultWindowLayout puts it.
    Client().ShowView(kind, WindowLayout{0, 0, 0, 0, ShowNormal});
    WindowDriver::Drain();
    auto* view = dynamic_cast<platform::MdiChild*>(Client().GetView(kind));
    ASSERT_NE(view, nullptr);
    WindowLayout expected;
    gZeltoLib->DefaultWindowLayout(kind, &expected);
    const Rect placed = view->GetPlacement();
    EXPECT_EQ(placed.left, expected.X);
    EXPECT_EQ(placed.top, expected.Y);
    EXPECT_EQ(placed.right - placed.left, expected.Width);
    EXPECT_EQ(placed.bottom - placed.top, expected.Height);
  }
  // The default places come from the client's real size: the overview fills the band beside
  // the marker view, the event list the room right of the trace view.
  WindowLayout marker, overview, traceView, list;
  gZeltoLib->DefaultWindowLayout(ViewMarkerView, &marker);
  gZeltoLib->DefaultWindowLayout(ViewOverview, &overview);
  gZeltoLib->DefaultWindowLayout(ViewTraceView, &traceView);
  gZeltoLib->DefaultWindowLayout(ViewEventList, &list);
  EXPECT_EQ(overview.X + overview.Width, area.right - 4);
  // With a client right edge of 800, a trace view 560 wide and cells of 8, the list ends at
  // max(796, 560 + 144) = 796. In a client only 600 wide the second term wins and the list ends at
  // 704, past the client's edge.
  EXPECT_EQ(list.X + list.Width, std::max(area.right - 4, traceView.Width + 18 * gZeltoResource->GetCellWidth(0)));
  EXPECT_EQ(marker.Width, 60 * gZeltoResource->GetCellWidth(0) + platform::GetScreenMetrics().borderWidth);
}

TEST_F(ViewsEndToEnd, DraggingTheOverviewsFrameScrollsTheTraceView) {
  // Zooming in first makes the frame cover only part of the trace, which leaves room to drag it.
  for (int32_t i = 0; i < 4; ++i) gZeltoLib->ZoomIn();
  Settle();
  ASSERT_GT(trace_->ViewState.XZoom, 1.0);
  ASSERT_TRUE(overview_->Frame());
  // The frame is copied, because the drag changes the one the overview holds and the old Left is
  // needed at the end.
  const OverviewFrame before = *overview_->Frame();
  const int32_t height = overview_->GetClientRect().bottom;
  // The frame counts its heights up from the bottom while window points count down from the top,
  // so y is flipped: height 200 with Bottom 20 and Top 120 gives 199 - 70 = 129.
  const Point grab{(before.Left + before.Right) / 2, height - 1 - (before.Bottom + before.Top) / 2};
  const int32_t oldOffset = trace_->ViewState.XOffset;
  // The points are absolute, not steps, so the frame moves 25 pixels in all, not 35.
  WindowDriver(*overview_).Drag({grab, {grab.x + 10, grab.y}, {grab.x + 25, grab.y}});
  Settle();
  EXPECT_GT(trace_->ViewState.XOffset, oldOffset);
  // The trace view's pane starts where the view state now says.
  const DspWave* wave = traceView_->GetWave(-1);
  ASSERT_NE(wave, nullptr);
  EXPECT_NEAR(wave->GetVisibleRange().left, trace_->ViewState.XOffset, 1000 * 2);
  EXPECT_EQ(overview_->Frame()->Left, before.Left + 25);
}

TEST_F(ViewsEndToEnd, TheMarkerViewShowsTheGettersBeforeAndAfterAMarkerDrag) {
  trace_->SetMarker(MarkerM1, EditPos(4000));
  trace_->SetMarker(MarkerM2, EditPos(8000));
  gZeltoLib->BroadcastUpdate(UpdMarker);
  Settle();
  ExpectAllDrawn(DrawnTexts(*markers_), GetterTexts());
  // Keeping the old texts lets the test prove that the drag changed something; otherwise the
  // second comparison could pass with nothing moved.
  const std::vector<std::string> before = GetterTexts();

  TraceViewGraph& pane = *traceView_->Graph();
  ASSERT_NE(pane.Markers(), nullptr);
  // The marker is grabbed by its label, whose rectangle is read only after Settle has painted the
  // pane with the new positions.
  const Point grab = Centre(pane.Markers()->LabelRects[MarkerM2]);
  WindowDriver(pane).Drag({grab, {grab.x + 20, grab.y}, {grab.x + 60, grab.y}});
  Settle();
  // Only the direction is checked, since the distance that 60 pixels stand for depends on the
  // zoom.
  EXPECT_GT(trace_->GetMarker(MarkerM2), EditPos(8000));
  EXPECT_NE(GetterTexts(), before);
  ExpectAllDrawn(DrawnTexts(*markers_), GetterTexts());
}

TEST_F(ViewsEndToEnd, TheEventListAndTheCurrentEventFollowEachOther) {
  // Line 1 is event 2 (the start is not listed): it becomes current, the markers move to it.
  const Rect r = events_->List().GetItemRect(1);
  WindowDriver(events_->List()).Click(Centre(r));
  Settle();
  EXPECT_EQ(trace_->CurrentEvent, 2);
  EXPECT_EQ(trace_->GetMarker(MarkerM2), EditPos(kEditEvent2));
  ASSERT_NE(traceView_->Graph()->Markers(), nullptr);
  // The graph keeps its own marker positions, so they are compared as well as the trace's.
  EXPECT_EQ(traceView_->Graph()->Markers()->Positions[MarkerM2], EditPos(kEditEvent2));
  EXPECT_EQ(trace_->Header->Cursor, EditPos(kEditEvent2));

  // The next event chosen elsewhere: the list follows.
  gZeltoLib->SelectEvent(3, -1);
  Settle();
  EXPECT_EQ(events_->List().GetSelIndex(), 2);
}

}  // namespace
