// The trace view window: where its controls go, what its scroll bars and the shift bar do, the
// scale buttons, the band of texts and the caption.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/ScrollBar.h"
#include "platform/Text.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/gdi/ScreenMetrics.h"
#include "core/GlobalObject.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "tests/report/ReportFlowFakes.h"
#include "tests/support/EditableTrace.h"
#include "tests/ui/TraceViewTestSupport.h"

namespace {

using namespace traceview_test;
using platform::Point;
using platform::Rect;

void Broadcast(int32_t code) { gZeltoLib->BroadcastUpdate(code); }

// Rectangles are compared as text, so a failing layout check prints all four edges at once instead
// of a single number.
std::string Show(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Where a child lies in its parent's client area.
Rect InParent(const platform::Window& w) {
  const Rect screen = w.GetWindowRect();
  const Point at = w.Parent()->ScreenToClient({screen.left, screen.top});
  return Rect{at.x, at.y, at.x + screen.right - screen.left, at.y + screen.bottom - screen.top};
}

// The client area starts at (0, 0), so half its right and bottom edges give the middle.
Point Centre(const platform::Window& w) {
  const Rect r = w.GetClientRect();
  return Point{r.right / 2, r.bottom / 2};
}

// The order of drawing is kept, which lets tests ask for the first text or for the line of a
// button by index.
std::vector<std::string> Texts(const platform::RecordingDc& dc) {
  std::vector<std::string> out;
  for (const auto& r : dc.RecordsOf(platform::DcOp::TextOut)) out.push_back(r.text);
  return out;
}

bool Holds(const std::vector<std::string>& texts, const std::string& text) {
  for (const auto& t : texts)
    if (t == text) return true;
  return false;
}

// ---- layout

TEST(TraceViewLayout, ControlsGoWhereTheBandAndTheButtonsLeaveRoom) {
  struct Case {
    int32_t width, height;
    const char *pane, *horz, *vert, *x, *y, *fil, *ref, *shift;
    int32_t flagTop;
  };
  // Cells of 8 x 16, bars 16 thick: margins L 58, T 26, B 44. A tall pane puts the level
  // button at the middle and the flags low; a low one stacks both from the bottom.
  const Case cases[] = {
      {800, 600, "58,26-780,556", "42,580-796,596", "782,10-798,572", "344,558-464,578", "2,255-56,291",
       "2,500-56,520", "2,520-56,540", "41,1-57,25", 440},
      {800, 310, "58,26-780,266", "42,290-796,306", "782,10-798,282", "344,268-464,288", "2,110-56,146",
       "2,222-56,242", "2,242-56,262", "41,1-57,25", 162},
      {400, 267, "58,26-380,223", "42,247-396,263", "382,10-398,239", "144,225-264,245", "2,71-56,107",
       "2,183-56,203", "2,203-56,223", "41,1-57,25", 123},
  };
  // In the first row the pane ends at 800 - 20 = 780 and 600 - 44 = 556, which leaves the right
  // side to the vertical bar and the room below to the horizontal one. In every row the flags
  // start 60 above the filter button, so they move up with it when the window gets low: 500 gives
  // 440 and 183 gives 123.
  for (const Case& c : cases) {
    // Cell size and bar thickness are passed in, so the rows do not depend on the fonts and
    // metrics of the machine that runs them.
    const TraceViewLayout l = LayoutTraceView(c.width, c.height, 8, 16, 16);
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(Show(l.Pane), c.pane);
    EXPECT_EQ(Show(l.HorzBar), c.horz);
    EXPECT_EQ(Show(l.VertBar), c.vert);
    EXPECT_EQ(Show(l.XButton), c.x);
    EXPECT_EQ(Show(l.YButton), c.y);
    EXPECT_EQ(Show(l.FilButton), c.fil);
    EXPECT_EQ(Show(l.RefButton), c.ref);
    EXPECT_EQ(Show(l.ShiftBar), c.shift);
    EXPECT_EQ(l.FlagTop, c.flagTop);
  }
}

TEST_F(TraceViewTest, TheControlsFollowTheLayoutAtEverySize) {
  AddTrace(0);
  OpenView();
  for (Point size : {Point{760, 540}, Point{900, 420}}) {
    view_->MoveWindow(0, 0, size.x, size.y);
    WindowDriver::Drain();
    // The expected layout is worked out from the client area, since frame and title take their
    // part of the outer size.
    const Rect c = view_->GetClientRect();
    const TraceViewLayout l =
        LayoutTraceView(c.right, c.bottom, gZeltoResource->GetCellWidth(0), gZeltoResource->GetCellHeight(0),
                        platform::GetScreenMetrics().horizontalScrollBarHeight);
    SCOPED_TRACE(Show(c));
    EXPECT_EQ(Show(InParent(*view_->Graph())), Show(l.Pane));
    EXPECT_EQ(Show(InParent(*view_->HorzBar())), Show(l.HorzBar));
    EXPECT_EQ(Show(InParent(*view_->VertBar())), Show(l.VertBar));
    EXPECT_EQ(Show(InParent(*view_->XButton())), Show(l.XButton));
    EXPECT_EQ(Show(InParent(*view_->YButton())), Show(l.YButton));
    EXPECT_EQ(Show(InParent(*view_->FilButton())), Show(l.FilButton));
    EXPECT_EQ(Show(InParent(*view_->RefButton())), Show(l.RefButton));
    EXPECT_EQ(Show(InParent(*view_->ShiftBar())), Show(l.ShiftBar));
    // The pane's wave maps onto the pane as it is now.
    EXPECT_EQ(view_->GetWave(-1)->ViewWidth(), l.Pane.right - l.Pane.left);
  }
  // The bars are kept out of the Tab order.
  EXPECT_FALSE(view_->HorzBar()->Style() & platform::kWsTabStop);
  EXPECT_FALSE(view_->ShiftBar()->Style() & platform::kWsTabStop);
}

TEST_F(TraceViewTest, TheWindowKeepsItsMinimumSizeWithoutSizingItselfBack) {
  OpenView();
  const int32_t cw = gZeltoResource->GetCellWidth(0);
  // A size below the minimum is asked for. With cells 8 wide the window would be held at 400 x
  // 266, since 400 x 2 / 3 is cut to a whole number.
  view_->MoveWindow(0, 0, 120, 90);
  WindowDriver::Drain();
  const Rect r = view_->GetWindowRect();
  EXPECT_EQ(r.right - r.left, cw * 50);
  EXPECT_EQ(r.bottom - r.top, cw * 50 * 2 / 3);
  // The same limit is also reported as the smallest track size, so dragging the frame and moving
  // the window from code agree.
  EXPECT_EQ(view_->QueryMinMaxInfo().minTrackSize.cx, cw * 50);
}

// ---- scroll bars

TEST(TraceViewBars, StepsAndPositionsFollowZoomAndOffset) {
  ZeltoOtdrData t;
  t.AllocateDataBlock();
  BuildSyntheticTrace(SyntheticTraceSetup{}, t);
  const int32_t range = t.Header->DistanceRange;  // 20 000 000
  struct Case {
    const char* name;
    double zoom;
    int32_t offset;
    int32_t reversed;
    bool noRange;
    int32_t line, page;
    bool positioned;
    int32_t position;
  };
  // The bar runs from 0 to 30000 over the hidden part of the range. At zoom 4 a page is 30000 / 4
  // = 7500, and three further widths of 500 pixels are hidden, so a line is 30000 / 1500 = 20, one
  // pixel. An offset of 7 500 000 out of 15 000 000 gives 15000. A reversed trace counts from the
  // other end. With nothing hidden, or no range to divide by, both steps are 30000 and the
  // position is left alone.
  const Case cases[] = {
      {"zoom 1", 1.0, 0, 0, false, 30000, 30000, false, 0},
      {"left end", 4.0, 0, 0, false, 20, 7500, true, 0},
      {"right end", 4.0, range - range / 4, 0, false, 20, 7500, true, 30000},
      {"middle", 4.0, (range - range / 4) / 2, 0, false, 20, 7500, true, 15000},
      {"mirrored", 4.0, 0, 1, false, 20, 7500, true, 30000},
      {"no range stays inert", 4.0, 0, 0, true, 30000, 30000, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.ViewState = ViewState{c.zoom, 1.0, c.offset, 0};
    t.Reversed = c.reversed;
    // The range is written anew for each row, so the row without a range does not spoil the
    // others.
    t.Header->DistanceRange = c.noRange ? 0 : range;
    const BarSetting s = HorizontalBarSetting(t, 500);
    EXPECT_EQ(s.Line, c.line);
    EXPECT_EQ(s.Page, c.page);
    EXPECT_EQ(s.SetPosition, c.positioned);
    if (c.positioned) {
      EXPECT_EQ(s.Position, c.position);
    }
  }
  // The last row left a range of 0 behind, which has to be restored before the vertical part.
  t.Header->DistanceRange = range;
  t.Reversed = 0;
  // Vertically the top of the bar is the highest level; a difference trace counts its shift.
  t.ViewState = ViewState{1.0, 4.0, 0, 0};
  BarSetting v = VerticalBarSetting(t, 400, 0.25);
  // With 400 pixels and zoom 4 the hidden part is 1200 pixels high, so a line of 30000 / 1200 = 25
  // is again one pixel.
  EXPECT_EQ(v.Line, 25);
  EXPECT_EQ(v.Page, 7500);
  EXPECT_EQ(v.Position, 30000);
  // The window shows 70 000 / 4 = 17 500, so the highest offset is 70 000 - 17 500 = 52 500, which
  // belongs to position 0 at the top.
  t.ViewState.YOffset = 52500;  // the room above the lowest window
  EXPECT_EQ(VerticalBarSetting(t, 400, 0.25).Position, 0);
  t.ViewState.YOffset = 0;
  t.TraceKind = TraceKindDifference;
  // The shift of 0.25 counts as 17 500 on top of the offset 0. That is a third of the 52 500, so
  // the bar stands 10 000 above its bottom.
  EXPECT_EQ(VerticalBarSetting(t, 400, 0.25).Position, 30000 - 10000);  // 17 500 of 52 500
  t.ViewState.YZoom = 1.0;
  EXPECT_FALSE(VerticalBarSetting(t, 400, 0.25).SetPosition);
  t.ViewState.YZoom = 4.0;
  t.DbRange = 0.0;
  EXPECT_EQ(VerticalBarSetting(t, 400, 0.25).Line, 30000);
}

TEST_F(TraceViewTest, TheBarsScrollTheZoomedViewToItsEndsAndDoNothingAtZoomOne) {
  ZeltoOtdrData* t = AddTrace(0);
  OpenView();
  platform::ScrollBar& horz = *view_->HorzBar();
  platform::ScrollBar& vert = *view_->VertBar();
  EXPECT_EQ(horz.LineMagnitude(), 30000);
  EXPECT_EQ(horz.PageMagnitude(), 30000);
  horz.UserScroll(platform::kSbBottom);
  // At zoom 1 the whole trace is visible, so even a jump to the end must leave the offset alone.
  EXPECT_EQ(t->ViewState.XOffset, 0);

  t->ViewState = ViewState{4.0, 4.0, 0, 0};
  // The zoom was written directly into the trace; the bars take over their new steps with this
  // update.
  Broadcast(UpdDisplayRange);
  EXPECT_LT(horz.LineMagnitude(), 30000);
  horz.UserScroll(platform::kSbBottom);
  // The whole range: read back clamped, the view shows the last page.
  EXPECT_EQ(t->ViewState.XOffset, t->Header->DistanceRange);
  // The stored offset is the full 20 000 000, yet the view starts at 15 000 000, the last quarter.
  // Code that needs what is really on the screen has to ask for the visible range and not use the
  // stored offset.
  EXPECT_EQ(view_->GetWave(-1)->GetVisibleRange().left, t->Header->DistanceRange - t->Header->DistanceRange / 4);
  EXPECT_EQ(horz.GetPosition(), 30000);
  horz.UserScroll(platform::kSbTop);
  EXPECT_EQ(t->ViewState.XOffset, 0);

  vert.UserScroll(platform::kSbTop);
  // The top stores the full 70 000 although the highest window starts at 52 500; the end of the
  // range is stored here as well.
  EXPECT_EQ(t->ViewState.YOffset, 70000);
  vert.UserScroll(platform::kSbBottom);
  EXPECT_EQ(t->ViewState.YOffset, 0);

  // A reversed trace runs the other way.
  t->Reversed = 1;
  // The bar's bottom now means offset 0, because the picture is mirrored and the start of the
  // trace lies on the right.
  horz.UserScroll(platform::kSbBottom);
  EXPECT_EQ(t->ViewState.XOffset, 0);
  horz.UserScroll(platform::kSbTop);
  EXPECT_EQ(t->ViewState.XOffset, t->Header->DistanceRange);
}

TEST_F(TraceViewTest, TheShiftBarAtItsTopStoresAShiftOfOneAndTheBandShowsOneHundredPercent) {
  AddTrace(0);
  // The trace added second is the current one, so the shift bar writes to slot 1; the last check
  // shows that slot 0 keeps its 0.
  AddTrace(1);
  OpenView();
  view_->ShiftBar()->UserScroll(platform::kSbTop);
  EXPECT_DOUBLE_EQ(Settings().YShift[1], 1.0);
  // The bar counts in hundredths with the sign turned round, since its top has the smallest
  // position but stands for the greatest shift: 1.0 is -100.
  EXPECT_EQ(view_->ShiftBar()->GetPosition(), -100);
  platform::RecordingDc dc;
  view_->Paint(dc, true, view_->GetClientRect());
  bool shown = false;
  for (const auto& r : dc.RecordsOf(platform::DcOp::TextOut)) {
    if (r.text != " 100%") continue;
    shown = true;
    EXPECT_EQ(r.align & platform::kAlignHorizontalMask, platform::kAlignRight);
    // The text is aligned to the right, so its point is its right end, one pixel short of the
    // shift bar. It grows to the left and does not run into the bar.
    EXPECT_EQ(r.points[0].x, view_->Layout().ShiftBar.left - 1);
  }
  EXPECT_TRUE(shown) << testing::PrintToString(Texts(dc));
  view_->ShiftBar()->UserScroll(platform::kSbBottom);
  EXPECT_DOUBLE_EQ(Settings().YShift[1], -1.0);
  EXPECT_DOUBLE_EQ(Settings().YShift[0], 0.0);
}

// ---- buttons

TEST_F(TraceViewTest, TheRefButtonIsEtchedUntilACursorIsSetAndThenSetsREFThere) {
  ZeltoOtdrData* t = AddTrace(0);
  OpenView();
  ZeltoButton& ref = *view_->RefButton();
  EXPECT_EQ(ref.Disabled(), kButtonDisabled);
  platform::RecordingDc dc;
  ref.Paint(dc, true, ref.GetClientRect());
  const auto texts = dc.RecordsOf(platform::DcOp::TextOut);
  // The etched look comes from drawing the text twice: first in colour 15 one pixel to the right,
  // then in colour 14 over it. In the other order the shifted copy would cover the text.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].textColour, ZeltoResource::GetColor(15));
  EXPECT_EQ(texts[1].textColour, ZeltoResource::GetColor(14));
  EXPECT_EQ(texts[0].points[0].x, texts[1].points[0].x + 1);
  WindowDriver drive(ref);
  drive.Click(Centre(ref));
  // -1 means that REF is not set; the click on the disabled button left it that way.
  EXPECT_EQ(t->Header->FixedPoints[FixedPointRef], -1);

  t->SetCursor(At(3000));
  // The button takes its state from the trace on an update, so the cursor set directly has to be
  // announced before the button can be used.
  Broadcast(UpdCursor);
  EXPECT_EQ(ref.Disabled(), 0);
  drive.RightClick(Centre(ref));  // only the division buttons take the right button
  EXPECT_EQ(t->Header->FixedPoints[FixedPointRef], -1);
  drive.LButtonDown(Centre(ref));
  EXPECT_EQ(ref.Down(), kButtonDown);  // a toggle button changes already on the press
  drive.LButtonUp(Centre(ref));
  EXPECT_EQ(t->Header->FixedPoints[FixedPointRef], At(3000));
  // A second click takes REF away again instead of setting it anew, and the button comes up with
  // it.
  drive.Click(Centre(ref));
  EXPECT_EQ(t->Header->FixedPoints[FixedPointRef], -1);
  EXPECT_EQ(ref.Down(), 0);
}

TEST_F(TraceViewTest, TheFilButtonIsInertOnABothEndsTraceAndIgnoresTheRightButton) {
  ZeltoOtdrData* both = AddTrace(0);
  // Both traces get the same file type, so the kind of the first one is what makes the button
  // inert for it.
  both->TraceKind = TraceKindBothEnds;
  both->FileType = 10;
  ZeltoOtdrData* vtd = AddTrace(1);
  vtd->FileType = 10;
  // Slot 1 was added last and would be current, so the both-ends trace is selected before the view
  // opens.
  gOtdrDataList->Select(0);
  OpenView();
  ZeltoButton& fil = *view_->FilButton();
  EXPECT_EQ(fil.Disabled(), kButtonDisabled);
  WindowDriver drive(fil);
  drive.Click(Centre(fil));
  EXPECT_EQ(both->ApproximationApplied, 0);
  EXPECT_EQ(fil.Down(), 0);

  gOtdrDataList->Select(1);
  Broadcast(UpdTraceList);
  ASSERT_TRUE(vtd->SupportsApproximation());
  EXPECT_EQ(fil.Disabled(), 0);
  drive.RightClick(Centre(fil));
  EXPECT_EQ(vtd->ApproximationApplied, 0);
  drive.Click(Centre(fil));  // no events: no search to ask about
  EXPECT_EQ(vtd->ApproximationApplied, 1);
  EXPECT_EQ(fil.Down(), kButtonDown);
  drive.Click(Centre(fil));
  EXPECT_EQ(vtd->ApproximationApplied, 0);
}

// While a report runs the report keeps the switch and its master window analyses again; the
// open trace is not searched and nothing is asked.
TEST_F(TraceViewTest, TheFilButtonOfARunningReportGoesToTheReport) {
  auto* t = new ZeltoOtdrData;
  ASSERT_TRUE(BuildEditableTrace(*t));
  t->FileType = 10;
  std::snprintf(t->Path, sizeof t->Path, "%s", "/data/edit.VTD");
  // The list owns the trace from here on, so the test must not delete it.
  ASSERT_TRUE(gOtdrDataList->Attach(t, 0));
  ASSERT_TRUE(t->SupportsApproximation());
  // With the automatic search on and events present, a search would be due after the switch. The
  // unchanged number of events at the end shows that none was made.
  t->AutoSearchEnabled = 1;
  const int32_t events = t->UsedEventCount();
  ASSERT_GT(events, 0);
  flow_testing::FakeReportWindows host;
  host.open[MasterMethodReferenceDistance] = true;
  GlobalReportData()->SetMasterMode(ReportModeTotalTable, MasterMethodReferenceDistance);
  // The destructor resets the running flag and the host even when an ASSERT leaves the test early.
  // The object is declared after the host and is destroyed before it, so the report flow is not
  // left with a pointer to a host that is gone.
  struct InForce {
    explicit InForce(ReportFlowHost& h) {
      gReportFlow->SetHost(&h);
      gAppData->ReportRunning = 1;
    }
    ~InForce() {
      gAppData->ReportRunning = 0;
      gReportFlow->SetHost(nullptr);
    }
  } inForce(host);
  OpenView();
  ZeltoButton& fil = *view_->FilButton();
  platform::testing::ScriptedMessageBoxes boxes;  // none: no search question
  for (int32_t on : {1, 0}) {
    WindowDriver(fil).Click(Centre(fil));
    EXPECT_EQ(t->ApproximationApplied, on);
    EXPECT_EQ(GlobalReportData()->GetApproximationApplied(), on);
  }
  // One new analysis for each of the two clicks: switching off counts as much as switching on.
  EXPECT_EQ(host.masters[MasterMethodReferenceDistance].reanalysed, 2);
  EXPECT_EQ(t->UsedEventCount(), events);
}

TEST_F(TraceViewTest, ADivisionButtonPressedAndReleasedOutsideStillStepsTheScale) {
  ZeltoOtdrData* t = AddTrace(0);
  t->SetCursor(At(10000));
  OpenView();
  ZeltoButton& x = *view_->XButton();
  WindowDriver drive(x);
  drive.LButtonDown(Centre(x));
  // The point lies outside the button. Here the press decides and the release just ends it, unlike
  // an ordinary push button, which is called off by leaving it.
  drive.LButtonUp({-40, -200});
  const double finer = t->ViewState.XZoom;
  EXPECT_GT(finer, 1.0);
  // Centred on the cursor.
  EXPECT_NEAR(t->GetDisplayLeft() + t->GetVisibleWidth() / 2, At(10000), At(1));
  // The right button steps the other way, towards a coarser scale.
  drive.RightClick(Centre(x));
  EXPECT_LT(t->ViewState.XZoom, finer);

  ZeltoButton& y = *view_->YButton();
  WindowDriver driveY(y);
  driveY.Click(Centre(y));
  EXPECT_GT(t->ViewState.YZoom, 1.0);
  platform::RecordingDc dc;
  y.Paint(dc, true, y.GetClientRect());
  const auto texts = Texts(dc);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], "dB/div");
  char perDivision[16];
  // The pane has 8 rows, so a division is the visible level range divided by 8. At zoom 4 that
  // would be 70 / 4 / 8 = 2.1875, shown as 2.19.
  std::snprintf(perDivision, sizeof perDivision, "%.2lf", 70.0 / t->ViewState.YZoom / 8.0);
  EXPECT_EQ(texts[0], perDivision);
}

// ---- band and caption

TEST_F(TraceViewTest, TheBandShowsTheTraceAndItsFlagsAndCutsTheLabelAtACharacter) {
  Settings().CursorLink = 1;
  Settings().Average = 0;
  ZeltoOtdrData* t = AddTrace(0);
  // "AB" and then double-byte characters, longer than the band has room for at its minimum.
  std::string label = "AB";
  // Each character takes two bytes, so the label is 62 bytes long and a cut at an arbitrary byte
  // could leave half a character.
  for (int i = 0; i < 30; ++i) label += "\x82\xa0";
  t->SetLabel(label.c_str());
  OpenView();
  view_->MoveWindow(0, 0, 100, 100);  // held at the minimum
  WindowDriver::Drain();
  platform::RecordingDc dc;
  view_->Paint(dc, true, view_->GetClientRect());
  const auto texts = Texts(dc);
  ASSERT_FALSE(texts.empty());
  const std::string& title = texts[0];
  ASSERT_EQ(title.rfind("Label: AB", 0), 0u) << title;
  const int32_t cw = gZeltoResource->GetCellWidth(0);
  const TraceViewLayout& l = view_->Layout();
  // The room is counted in cells: the client width without the margin L, 20 pixels and a piece of
  // width T, less two cells.
  const int32_t room = (view_->GetClientRect().right - l.L - 20 - l.T) / cw - 2;
  EXPECT_LE(static_cast<int32_t>(title.size()), room);
  // The title may be one byte shorter than the room, when the last byte that fits would be the
  // first half of a character.
  EXPECT_GE(static_cast<int32_t>(title.size()), room - 1);
  // "Label: AB" is 9 bytes long; what follows consists of pairs, so an odd rest would mean a split
  // character.
  EXPECT_EQ((title.size() - 9) % 2, 0u);  // whole characters only
  EXPECT_TRUE(Holds(texts, "LNK"));
  EXPECT_FALSE(Holds(texts, "SFT"));
  EXPECT_TRUE(Holds(texts, "LSA"));
  EXPECT_TRUE(Holds(texts, " 20km"));
  // The colour key of the current trace.
  const auto fills = dc.RecordsOf(platform::DcOp::FillRect);
  ASSERT_FALSE(fills.empty());
  // The key is the first area filled, so it is found at index 0; a fill added before it in the
  // paint would break this check.
  EXPECT_EQ(fills[0].fillBrush.colour, ZeltoResource::GetColor(Settings().WaveformColor[0]));
}

TEST_F(TraceViewTest, WithoutATraceTheBandShowsOnlyTheLabelTitleAndTheButtonsAreEmpty) {
  OpenView();
  platform::RecordingDc dc;
  view_->Paint(dc, true, view_->GetClientRect());
  // The whole list is compared, so that a flag or scale text left over without a trace is noticed
  // too.
  EXPECT_EQ(Texts(dc), std::vector<std::string>{"Label:"});
  platform::RecordingDc button;
  view_->XButton()->Paint(button, true, view_->XButton()->GetClientRect());
  EXPECT_TRUE(Texts(button).empty());
  EXPECT_EQ(view_->Caption(), "Trace View");
}

TEST_F(TraceViewTest, TheCaptionNamesTheCurrentTraceAndItsLabelWithoutOuterBlanks) {
  ZeltoOtdrData* t = AddTrace(0, SyntheticTraceSetup{}, "/data/a.SOR");
  t->SetLabel("  ABC  ");
  OpenView();
  EXPECT_EQ(view_->Caption(), "Trace View - /data/a.SOR <ABC>");
  // A label of blanks alone is empty after trimming, and then the angle brackets have to go as
  // well.
  t->SetLabel("   ");
  Broadcast(UpdLabel);
  EXPECT_EQ(view_->Caption(), "Trace View - /data/a.SOR");
  gOtdrDataList->CloseAll();
  Broadcast(UpdTraceList);
  EXPECT_EQ(view_->Caption(), "Trace View");
}

TEST_F(TraceViewTest, TheViewIsTheTraceViewReceiverWhileItIsOpen) {
  OpenView();
  EXPECT_EQ(ZeltoMDIChildTraceView::Open(), view_);
  // The register holds a pointer to the base class, so the view is converted before the
  // comparison.
  EXPECT_EQ(GetUpdateReceiver(ReceiverTraceView), static_cast<UpdateReceiver*>(view_));
  view_->PostClose();
  WindowDriver::Drain();
  EXPECT_EQ(ZeltoMDIChildTraceView::Open(), nullptr);
  // The window is gone, so the fixture's pointer is cleared and nothing can reach the closed view
  // through it.
  view_ = nullptr;
}

}  // namespace
