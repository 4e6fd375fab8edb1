// The marker view: where each text of the current trace goes and how it is aligned, which cells
// an update paints again, and its fixed, never maximised window.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "core/ZeltoResource.h"
#include "drawing/DspMarkerInfo.h"
#include "tests/ui/ViewsTestSupport.h"
#include "ui/ZeltoMDIChildMarkerView.h"

namespace {

using namespace views_test;
using platform::DcRecord;
using platform::kAlignCenter;
using platform::kAlignLeft;
using platform::kAlignRight;

// Checks the marker view against the strings that DspMarkerInfo itself returns. ExpectedTexts
// pairs each string with a cell and an alignment, and CheckTexts looks for it among the text calls
// a RecordingDc has recorded. The getters are asked when CheckTexts runs, so the current trace
// must not change between the paint and the check. The update test uses a WindowDriver instead, to
// see the pending area and the paint calls after each update code.
struct Expected {
  std::string what;
  std::string text;
  int32_t x, row;  // cells
  uint32_t align;
};

// Every text the view draws for the current trace, from the getters themselves.
std::vector<Expected> ExpectedTexts() {
  // The getters refill the same three buffers. Expected holds std::string, so each push_back
  // copies the text before the next getter overwrites it; keep each push_back directly behind its
  // own getter.
  DspMarkerInfo info(nullptr);
  constexpr size_t n = DspMarkerInfo::kTextSize;
  char v[n], o[n], u[n];
  std::vector<Expected> e;
  info.GetDistanceText(v, o, u);
  // Value and overflow share cell 22: the right-aligned value ends there and the left-aligned
  // overflow starts there, so together they read as one number.
  e.push_back({"distance", v, 22, 0, kAlignRight});
  e.push_back({"distance overflow", o, 22, 0, kAlignLeft});
  e.push_back({"distance unit", u, 25, 0, kAlignLeft});
  e.push_back({"distance label", "Distance", 3, 0, kAlignLeft});
  e.push_back({"distance colon", ":", 13, 0, kAlignLeft});
  info.GetSpliceLossText(v, u);
  e.push_back({"splice loss", v, 56, 0, kAlignRight});
  e.push_back({"splice loss unit", u, 57, 0, kAlignLeft});
  info.GetReturnLossText(v, u);
  e.push_back({"return loss", v, 56, 1, kAlignRight});
  e.push_back({"return loss label", "Return Loss", 35, 1, kAlignLeft});
  info.GetWavelengthText(v, u);
  e.push_back({"wavelength", v, 19, 2, kAlignRight});
  e.push_back({"wavelength unit", u, 20, 2, kAlignLeft});
  info.GetPulseWidthText(v, u);
  e.push_back({"pulse width", v, 19, 3, kAlignRight});
  info.GetIorText(v, u);
  e.push_back({"IOR", v, 19, 4, kAlignRight});
  e.push_back({"IOR colon", ":", 11, 4, kAlignLeft});
  info.GetAttenuationText(v, u);
  e.push_back({"attenuation", v, 19, 5, kAlignRight});
  info.GetAveragingText(v, u);
  e.push_back({"averaging", v, 25, 6, kAlignRight});
  // For centred text the cell is the middle of the text. Cell 34 lies between the column lines at
  // cells 26 and 43, and cell 51 of the other title lies to the right of the second line.
  e.push_back({"section 1-2 title", "Marker 1-2", 34, 2, kAlignCenter});
  info.GetLoss12Text(v, u);
  e.push_back({"loss 1-2", v, 34, 4, kAlignRight});
  e.push_back({"loss 1-2 unit", u, 42, 4, kAlignRight});
  info.GetSpan12Text(v, o, u);
  e.push_back({"span 1-2", v, 34, 5, kAlignRight});
  // An empty span overflow is expected as two blanks. A marker update repaints without erasing, so
  // with the opaque text background the blanks cover digits left by a longer value. The distance
  // overflow needs no such padding, because a cursor update erases first.
  e.push_back({"span 1-2 overflow", *o ? o : "  ", 34, 5, kAlignLeft});
  e.push_back({"span 1-2 unit", u, 42, 5, kAlignRight});
  info.GetUnitLoss12Text(v, u);
  e.push_back({"unit loss 1-2", v, 34, 6, kAlignRight});
  e.push_back({"section 2-3 title", "Marker 2-3", 51, 2, kAlignCenter});
  info.GetLoss23Text(v, u);
  e.push_back({"loss 2-3", v, 51, 4, kAlignRight});
  info.GetSpan23Text(v, o, u);
  e.push_back({"span 2-3", v, 51, 5, kAlignRight});
  e.push_back({"span 2-3 overflow", *o ? o : "  ", 51, 5, kAlignLeft});
  info.GetUnitLoss23Text(v, u);
  e.push_back({"unit loss 2-3", v, 51, 6, kAlignRight});
  e.push_back({"unit loss 2-3 unit", u, 59, 6, kAlignRight});
  return e;
}

class MarkerViewTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    cw_ = gZeltoResource->GetCellWidth(0);
    ch_ = gZeltoResource->GetCellHeight(0);
  }
  // A fine-resolution trace with the cursor and the three markers set.
  ZeltoOtdrData* AddMeasuredTrace() {
    // Marker 2 sits on the splice, with the others on either side, so both sections have a length:
    // 2000 samples from marker 1 to 2 and 3000 from 2 to 3.
    SyntheticTraceSetup s;
    s.Resolution = 1000;
    s.Events = {Splice(5000, 0.5)};
    ZeltoOtdrData* t = traceview_test::AddTrace(0, s);
    // The trace has to be the current one, since the view and the getters are not told which trace
    // to use.
    gOtdrDataList->Select(0);
    t->SetCursor(PositionOfIndex(s, 12345));
    t->SetMarker(MarkerM1, PositionOfIndex(s, 3000));
    t->SetMarker(MarkerM2, PositionOfIndex(s, 5000));
    t->SetMarker(MarkerM3, PositionOfIndex(s, 8000));
    return t;
  }
  // Drawing order does not matter and additional texts are not reported; only a missing or
  // misplaced one fails. With cells of 8 by 16 pixels, for example, the pulse width at cell 19,3
  // must be drawn at pixel 152,48. EXPECT lets the loop go on, so one run names all the texts that
  // are wrong.
  void CheckTexts(const platform::RecordingDc& dc) {
    const std::vector<DcRecord> calls = TextCalls(dc);
    for (const Expected& e : ExpectedTexts()) {
      const Point at{e.x * cw_, e.row * ch_};
      // The mask drops the vertical alignment bits, so only left, right or centre is compared.
      const bool found = std::any_of(calls.begin(), calls.end(), [&](const DcRecord& r) {
        return r.text == e.text && SamePoint(r.points[0], at) && (r.align & platform::kAlignHorizontalMask) == e.align;
      });
      EXPECT_TRUE(found) << e.what << ": \"" << e.text << "\" at cell " << e.x << "," << e.row;
    }
  }
  int32_t cw_ = 0, ch_ = 0;
};

TEST_F(MarkerViewTest, EachTextGoesToItsCellWithItsAlignment) {
  ZeltoOtdrData* t = AddMeasuredTrace();
  auto& view = Open<ZeltoMDIChildMarkerView>();
  {
    // The distance of a fine trace runs past eight characters: the rest follows the value.
    DspMarkerInfo info(nullptr);
    char v[32], o[32], u[32];
    info.GetDistanceText(v, o, u);
    // Without a full value and a non-empty rest, the overflow entry would only compare an empty
    // string and prove nothing about the split.
    ASSERT_EQ(std::strlen(v), DspMarkerInfo::kDistanceCells);
    ASSERT_GT(std::strlen(o), 0u);
  }
  platform::RecordingDc dc;
  view.Paint(dc, true, view.GetClientRect());
  CheckTexts(dc);
  // Black on white, filled; left alignment again at the end.
  const std::vector<DcRecord> calls = TextCalls(dc);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().textColour, platform::Colour(0, 0, 0));
  EXPECT_EQ(calls.back().backColour, platform::Colour(255, 255, 255));
  EXPECT_EQ(calls.back().backMode, platform::BackMode::Opaque);
  const auto aligns = dc.RecordsOf(platform::DcOp::SetTextAlign);
  ASSERT_FALSE(aligns.empty());
  EXPECT_EQ(aligns.back().value & platform::kAlignHorizontalMask, static_cast<int32_t>(kAlignLeft));
  // The frame: the line under the top rows and the two column lines.
  const auto lines = dc.RecordsOf(platform::DcOp::LineTo);
  const Rect c = view.GetClientRect();
  // End points must match exactly and in this order: the same line drawn from the other end would
  // not count.
  auto hasLine = [&](Point from, Point to) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const DcRecord& r) { return SamePoint(r.points[0], from) && SamePoint(r.points[1], to); });
  };
  EXPECT_TRUE(hasLine({0, 2 * ch_}, {c.right, 2 * ch_}));
  EXPECT_TRUE(hasLine({26 * cw_, 2 * ch_}, {26 * cw_, c.bottom}));
  EXPECT_TRUE(hasLine({43 * cw_, 2 * ch_}, {43 * cw_, c.bottom}));

  // Averaging by time takes the other label.
  t->AveragingMode = 1;
  platform::RecordingDc timed;
  view.Paint(timed, true, view.GetClientRect());
  CheckTexts(timed);
}

// The same list serves here: with no current trace the getters supply the empty values, and the
// fixed labels and titles stay as they are.
TEST_F(MarkerViewTest, WithoutATraceTheLabelsAndTheEmptyValuesShow) {
  auto& view = Open<ZeltoMDIChildMarkerView>();
  platform::RecordingDc dc;
  view.Paint(dc, true, view.GetClientRect());
  CheckTexts(dc);
  EXPECT_EQ(view.Caption(), "Marker View");
}

TEST_F(MarkerViewTest, AnUpdatePaintsAgainOnlyTheCellsItConcerns) {
  AddMeasuredTrace();
  auto& view = Open<ZeltoMDIChildMarkerView>();
  WindowDriver driver(view);
  driver.PaintNow();  // takes the cell size
  const Rect client = view.GetClientRect();
  struct Case {
    int32_t code;
    // Right and bottom are exclusive: {26, 0, 56, 7} covers columns 26 to 55 and rows 0 to 6.
    Rect cells;  // the bounding cells of what is painted again; empty: nothing
    bool erase;
  };
  const Case cases[] = {
      {UpdCursor, {12, 0, 24, 5}, true},
      {UpdReferencePoint, {12, 0, 24, 5}, true},
      {UpdMarker, {26, 0, 56, 7}, false},
      {UpdCursorLink, {}, false},
      {UpdDisplayRange, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Forgets earlier paints, so that the count below belongs to this code alone.
    driver.ClearPaintCalls();
    view.UpdateView(c.code);
    const Rect expected{c.cells.left * cw_, c.cells.top * ch_, c.cells.right * cw_, c.cells.bottom * ch_};
    const Rect pending = driver.PendingInvalid();
    // The pending area cannot reach beyond the client area, so each expected edge is cut off
    // there. An empty case becomes 0,0,0,0, which is also what nothing pending must give.
    EXPECT_EQ(pending.left, std::min(expected.left, client.right));
    EXPECT_EQ(pending.top, std::min(expected.top, client.bottom));
    EXPECT_EQ(pending.right, std::min(expected.right, client.right));
    EXPECT_EQ(pending.bottom, std::min(expected.bottom, client.bottom));
    // Painting also uses up the pending area; without it the next code's rectangle would be joined
    // to this one.
    driver.PaintNow();
    if (c.cells.right > 0) {
      ASSERT_EQ(driver.PaintCalls().size(), 1u);
      EXPECT_EQ(driver.PaintCalls()[0].erase, c.erase);
    } else {
      EXPECT_TRUE(driver.PaintCalls().empty());
    }
  }
  // The whole window for the codes that change every text.
  for (int32_t code : {UpdColor, UpdEventTable, UpdSectionIor, UpdCurrentEvent, UpdAnalysisCondition, UpdUnit,
                       UpdTraceList, UpdLanguage}) {
    driver.ClearPaintCalls();
    view.UpdateView(code);
    const Rect pending = driver.PendingInvalid();
    EXPECT_EQ(pending.right - pending.left, client.right) << code;
    EXPECT_EQ(pending.bottom - pending.top, client.bottom) << code;
    driver.PaintNow();
  }
}

TEST_F(MarkerViewTest, ItIsNeverMaximised) {
  // The stored layout must be in place before the view opens. Its size is to be used, hence the
  // width of 700 below, while its maximised state is to be ignored.
  Settings().WindowLayouts[ViewMarkerView] = WindowLayout{5, 6, 700, 170, ShowMaximize};
  auto& view = Open<ZeltoMDIChildMarkerView>();
  EXPECT_FALSE(view.IsZoomed());
  EXPECT_EQ(view.Style() & (platform::kWsMaximizeBox | platform::kWsThickFrame), 0u);
  const Rect placed = view.GetPlacement();
  EXPECT_EQ(placed.right - placed.left, 700);
  // Another view maximised, or the window itself: it goes back to normal.
  view.ShowWindow(platform::kSwShowMaximized);
  // Runs the queued messages first, so the view may also undo the maximising through a posted
  // message.
  WindowDriver::Drain();
  EXPECT_FALSE(view.IsZoomed());
  EXPECT_TRUE(view.IsWindowVisible());
}

}  // namespace
