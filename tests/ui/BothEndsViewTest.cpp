// The both-ends view: what opening and closing it does to the settings, the marker view and the
// trace list; the length edit and the buttons; the composite in the list; what it shows; and the
// whole path through the running program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ZeltoResource.h"
#include "platform/Input.h"
#include "platform/MdiClient.h"
#include "platform/MdiFrame.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/testing/HelpRecorder.h"
#include "platform/testing/WindowDriver.h"
#include "tests/core/GlobalFixture.h"
#include "tests/support/BothEndsPair.h"
#include "tests/ui/AppStartFixture.h"
#include "trace/BothEndsCompose.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/TraceViewGraph.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoControls.h"
#include "ui/ZeltoMDIChildBothEnds.h"
#include "ui/ZeltoMDIChildTraceView.h"

namespace {

using namespace both_ends;
using platform::Point;
using platform::Rect;
using platform::testing::WindowDriver;

// A client that keeps the commands posted to it.
class RecordingClient : public platform::MdiClient {
 public:
  bool EvCommand(int32_t id) override {
    commands.push_back(id);
    return true;
  }
  std::vector<int32_t> commands;
};

// A and B of the same fibre put into slots 0 and 1 with their pair roles, as the Trace menu's
// both-ends command leaves them.
void AttachPair(const std::function<void(ZeltoOtdrData& a, ZeltoOtdrData& b)>& adjust = nullptr) {
  auto* a = new ZeltoOtdrData;
  auto* b = new ZeltoOtdrData;
  ASSERT_TRUE(BuildSiteOne(*a));
  ASSERT_TRUE(BuildSiteTwo(*b));
  a->FileType = b->FileType = 10;
  a->PairRole = PairRoleSite1;
  b->PairRole = PairRoleSite2;
  a->Header->Cursor = b->Header->Cursor = -1;
  std::snprintf(a->Path, sizeof a->Path, "/data/SITE1.VTD");
  std::snprintf(b->Path, sizeof b->Path, "/data/SITE2.VTD");
  if (adjust) adjust(*a, *b);
  ASSERT_TRUE(gOtdrDataList->Attach(a, 0));
  ASSERT_TRUE(gOtdrDataList->Attach(b, 1));
  gOtdrDataList->Select(0);
  gAppData->TwoTraceMode = 2;
}

std::string Show(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// The centre of a child in its parent's client area.
Point CentreInParent(const platform::Window& w) {
  const Rect r = w.GetWindowRect();
  const Point at = w.Parent()->ScreenToClient({r.left, r.top});
  return Point{at.x + (r.right - r.left) / 2, at.y + (r.bottom - r.top) / 2};
}

class BothEndsWindow : public GlobalFixture {
 public:
  void SetUp() override {
    GlobalFixture::SetUp();
    Settings().WindowLayouts[ViewMarkerView] = WindowLayout{20, 30, 700, 300, ShowNormal};
    client_ = new RecordingClient;
    frame_ = std::make_unique<platform::MdiFrame>("Zelto", *client_);
    frame_->SetPlacement(0, 0, 1200, 800);
    ASSERT_TRUE(frame_->Create());
    frame_->ShowWindow(platform::kSwShow);
    WindowDriver::Drain();
  }
  void TearDown() override {
    frame_.reset();
    WindowDriver::Drain();
    GlobalFixture::TearDown();
  }

  ZeltoMDIChildBothEnds& OpenView() {
    view_ = ShowBothEndsView(*client_);
    EXPECT_NE(view_, nullptr);
    WindowDriver::Drain();
    return *view_;
  }
  // Clicks a control of the view as the user does.
  void Click(int32_t id) {
    platform::Window* w = id == kBothEndsEdit ? static_cast<platform::Window*>(view_->LengthEdit()) : view_->Button(id);
    ASSERT_NE(w, nullptr);
    WindowDriver(*view_).Click(CentreInParent(*w));
    WindowDriver::Drain();
  }
  // Types a text into the emptied edit and presses a key there.
  void TypeAndPress(const std::string& text, uint32_t key) {
    ZeltoTEdit* edit = view_->LengthEdit();
    edit->SetFocus();
    edit->SetText("");
    WindowDriver driver(*edit);
    driver.Type(text);
    driver.KeyPress(key);
    WindowDriver::Drain();
  }
  void CloseView() {
    Click(kBothEndsNormalMode);
    EXPECT_EQ(ZeltoMDIChildBothEnds::Open(), nullptr);
    view_ = nullptr;
  }
  bool Enabled(int32_t id) const { return view_->Button(id)->IsWindowEnabled(); }

  RecordingClient* client_ = nullptr;
  std::unique_ptr<platform::MdiFrame> frame_;
  ZeltoMDIChildBothEnds* view_ = nullptr;
};

TEST_F(BothEndsWindow, OpeningAndClosingRestoreEventEditingAndTheMarkerViewAsTheyWere) {
  struct Case { int32_t editMode; bool markerView; };
  for (const Case c : {Case{0, false}, Case{0, true}, Case{1, false}, Case{1, true}}) {
    SCOPED_TRACE(std::to_string(c.editMode) + (c.markerView ? " with marker view" : ""));
    client_->commands.clear();
    AttachPair();
    Settings().EventEditMode = c.editMode;
    if (c.markerView) {
      auto* markerView = new apptest::StandInView(*client_, ReceiverMarkerView);
      ASSERT_TRUE(markerView->Create());
      WindowDriver::Drain();
    }
    ZeltoOtdrData* a = gOtdrDataList->GetTrace(0);
    ZeltoOtdrData* b = gOtdrDataList->GetTrace(1);

    ZeltoMDIChildBothEnds& view = OpenView();
    EXPECT_EQ(ZeltoMDIChildBothEnds::Open(), &view);
    EXPECT_EQ(Settings().EventEditMode, 1);
    EXPECT_EQ(GetUpdateReceiver(ReceiverMarkerView), nullptr);
    EXPECT_EQ(gOtdrDataList->Owns, 0);
    EXPECT_EQ(view.TraceA(), a);
    EXPECT_EQ(view.TraceB(), b);
    EXPECT_EQ(gOtdrDataList->GetTrace(0), a);
    EXPECT_EQ(gOtdrDataList->GetTrace(1), b);
    EXPECT_EQ(gOtdrDataList->GetCurrentSlot(), 0);
    EXPECT_EQ(b->Reversed, 1);
    // The length runs to A's last event, where A's cursor is put, and B is shifted to meet it.
    EXPECT_EQ(view.Length(), FibreLength(*a));
    EXPECT_EQ(view.LengthEdit()->GetText(), "15.192");
    EXPECT_NEAR(a->Header->Cursor, kEnd * 1000, 1);
    EXPECT_EQ(b->ReversedShift, Site2Shift(*b, view.Length()));

    CloseView();
    WindowDriver::Drain();
    EXPECT_EQ(Settings().EventEditMode, c.editMode);
    EXPECT_EQ(client_->commands, c.markerView ? std::vector<int32_t>{CmMarkerViewId} : std::vector<int32_t>{});
    EXPECT_EQ(gOtdrDataList->GetCount(), 0);
    EXPECT_EQ(gOtdrDataList->Owns, 1);
    EXPECT_EQ(Settings().TwoTraceMode, 0);
  }
}

TEST_F(BothEndsWindow, TheLengthButtonsFollowTheCurrentTraceTheLengthsAndTheComposite) {
  struct Case {
    const char* what;
    std::function<void(ZeltoOtdrData&, ZeltoOtdrData&)> pair;
    std::function<void(BothEndsWindow&)> act;
    bool ok, cancel;
  };
  const Case cases[] = {
      {"A current, a length, none before", nullptr, nullptr, true, true},
      {"a length typed over the first", nullptr, [](BothEndsWindow& t) { t.TypeAndPress("3", platform::kVkReturn); },
       true, true},
      {"B current", nullptr,
       [](BothEndsWindow&) {
         gOtdrDataList->Select(1);
         gZeltoLib->BroadcastUpdate(UpdTraceList);
       },
       false, false},
      {"composite shown", nullptr, [](BothEndsWindow& t) { t.Click(kBothEndsCompose); }, false, false},
      {"no length, no cursor", [](ZeltoOtdrData& a, ZeltoOtdrData&) { a.EventCount = 0; }, nullptr, false, false},
      {"no length, a cursor", [](ZeltoOtdrData& a, ZeltoOtdrData&) { a.EventCount = 0; a.Header->Cursor = 5000; },
       nullptr, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AttachPair(c.pair);
    OpenView();
    if (c.act) c.act(*this);
    EXPECT_EQ(Enabled(kBothEndsLengthOk), c.ok);
    EXPECT_EQ(Enabled(kBothEndsLengthCancel), c.cancel);
    CloseView();
  }
}

TEST_F(BothEndsWindow, TabAndShiftTabGoRoundTheRingPastTheDisabledButton) {
  AttachPair();
  OpenView();
  TypeAndPress("3", platform::kVkReturn);  // a length before: Cancel of the length is live
  ASSERT_TRUE(view_->LengthEdit()->HasFocus());
  // While the pair is shown, button 203 is disabled and the ring passes over it.
  const int32_t forward[] = {200, 201, 202, 204, 205, kBothEndsEdit};
  for (int32_t id : forward) {
    WindowDriver(*view_).KeyPress(platform::kVkTab);
    WindowDriver::Drain();
    platform::Window* w = id == kBothEndsEdit ? static_cast<platform::Window*>(view_->LengthEdit()) : view_->Button(id);
    EXPECT_TRUE(w->HasFocus()) << "forward to " << id;
  }
  const int32_t backward[] = {205, 204, 202, 201, 200, kBothEndsEdit};
  for (int32_t id : backward) {
    WindowDriver(*view_).KeyPress(platform::kVkTab, platform::kMkShift);
    WindowDriver::Drain();
    platform::Window* w = id == kBothEndsEdit ? static_cast<platform::Window*>(view_->LengthEdit()) : view_->Button(id);
    EXPECT_TRUE(w->HasFocus()) << "back to " << id;
  }
}

TEST_F(BothEndsWindow, TypedLengthsAreFilteredClampedAndShown) {
  // A whose data start 51 samples in: the lower bound is the length to there.
  AttachPair([](ZeltoOtdrData& a, ZeltoOtdrData&) { a.Sampling->StartOffset = 51000; });
  OpenView();
  ZeltoOtdrData* a = view_->TraceA();
  ZeltoOtdrData* b = view_->TraceB();
  const int32_t fibre = view_->Length();
  struct Case { const char* typed; uint32_t key; int32_t length; std::string shown; };
  const int32_t lo = ClampLengthLow(a), hi = ClampLengthHigh(a);
  const Case cases[] = {
      {"1.5", platform::kVkReturn, 1500000, "1.500"},
      {"x-2.5", platform::kVkReturn, 2500000, "2.500"},  // only the digits and the point get in
      {"99", platform::kVkReturn, hi, LengthTextOf(a, hi)},
      {"", platform::kVkReturn, lo, "0.052"},
      {"7", platform::kVkEscape, lo, "0.052"},  // Esc shows the length held again
  };
  int32_t previous = fibre;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TypeAndPress(c.typed, c.key);
    EXPECT_EQ(view_->Length(), c.length);
    EXPECT_EQ(view_->LengthEdit()->GetText(), c.shown);
    EXPECT_EQ(b->ReversedShift, Site2Shift(*b, c.length));
    if (c.key == platform::kVkReturn) {
      EXPECT_EQ(view_->PreviousLength(), previous);
      previous = c.length;
    }
  }
  // Cancel under Adjust Far-End brings the length before back, once; then no length.
  Click(kBothEndsLengthCancel);
  EXPECT_EQ(view_->Length(), hi);
  EXPECT_EQ(view_->PreviousLength(), 0);
  Click(kBothEndsLengthCancel);
  EXPECT_EQ(view_->Length(), 0);
  EXPECT_EQ(view_->LengthEdit()->GetText(), "");
  EXPECT_FALSE(Enabled(kBothEndsLengthCancel));
}

TEST_F(BothEndsWindow, OkUnderAdjustFarEndTakesTheLengthAtTheCursor) {
  AttachPair();
  OpenView();
  ZeltoOtdrData* a = view_->TraceA();
  const int32_t fibre = view_->Length();
  struct Case { int32_t cursor; int32_t length; };
  const double f = ZeltoOtdrData::GetDistanceFactor(a->GetIor());
  const Case cases[] = {
      {0, fibre},                                   // at position 0: nothing happens
      {7000000, static_cast<int32_t>(f * 7000000)},  // the length to the cursor
      {-1, 0},                                      // unset: the lower bound (0 here)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor);
    a->Header->Cursor = c.cursor;
    const int32_t before = view_->Length();
    Click(kBothEndsLengthOk);
    EXPECT_EQ(view_->Length(), c.length);
    if (c.cursor != 0) EXPECT_EQ(view_->PreviousLength(), before);
    EXPECT_EQ(view_->LengthEdit()->GetText(), LengthTextOf(a, c.length));
  }
}

TEST_F(BothEndsWindow, TheCompositeStandsAloneInTheListAndIsBuiltAgainOnlyForANewLength) {
  std::snprintf(Settings().DataDirectory, sizeof Settings().DataDirectory, "/data/traces");
  AttachPair();
  OpenView();
  ZeltoOtdrData* a = view_->TraceA();
  ZeltoOtdrData* b = view_->TraceB();

  Click(kBothEndsCompose);
  ZeltoOtdrData* c = view_->Composite();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(view_->CompositeShown());
  EXPECT_EQ(gOtdrDataList->GetCount(), 1);
  EXPECT_EQ(gOtdrDataList->GetTrace(-1), c);
  EXPECT_EQ(c->TraceKind, TraceKindBothEnds);
  EXPECT_EQ(c->UsedEventCount(), 5);
  EXPECT_STREQ(c->Path, "/data/traces/COMP.VTD");
  EXPECT_EQ(c->Modified, 1);
  EXPECT_FALSE(view_->LengthEdit()->IsWindowEnabled());
  EXPECT_FALSE(Enabled(kBothEndsCompose));
  EXPECT_TRUE(Enabled(kBothEndsShowPair));

  // Back to the pair, and the composite again at the same length: the same record as it was.
  c->Events[0].SetComment("kept");
  Click(kBothEndsShowPair);
  EXPECT_FALSE(view_->CompositeShown());
  EXPECT_EQ(gOtdrDataList->GetTrace(0), a);
  EXPECT_EQ(gOtdrDataList->GetTrace(1), b);
  EXPECT_EQ(gOtdrDataList->GetCurrentSlot(), 0);
  EXPECT_TRUE(view_->LengthEdit()->IsWindowEnabled());
  Click(kBothEndsCompose);
  ASSERT_EQ(view_->Composite(), c);
  EXPECT_STREQ(view_->Composite()->Events[0].Comment, "kept");

  // A new length builds it anew.
  Click(kBothEndsShowPair);
  TypeAndPress("10", platform::kVkReturn);
  Click(kBothEndsCompose);
  ASSERT_NE(view_->Composite(), nullptr);
  EXPECT_STREQ(view_->Composite()->Events[0].Comment, "");
  EXPECT_EQ(gOtdrDataList->GetTrace(0), view_->Composite());
}

TEST_F(BothEndsWindow, TakingANewPairDropsTheOldRecords) {
  AttachPair();
  OpenView();
  // The Trace menu command again: the list emptied (it owns nothing) and a new pair opened.
  gOtdrDataList->CloseAll();
  AttachPair([](ZeltoOtdrData& a, ZeltoOtdrData&) { a.EventCount = 0; });
  ZeltoOtdrData* a = gOtdrDataList->GetTrace(0);
  EXPECT_EQ(ShowBothEndsView(*client_), view_);
  EXPECT_EQ(view_->TraceA(), a);
  EXPECT_EQ(view_->Length(), 0);  // A without events has no length
  EXPECT_EQ(view_->LengthEdit()->GetText(), "");
  // Taking the same pair again keeps the records.
  view_->TakeTraces();
  EXPECT_EQ(view_->TraceA(), a);
  EXPECT_EQ(gOtdrDataList->GetTrace(0), a);
}

TEST_F(BothEndsWindow, ItShowsItsTextsAndNeverOpensMaximised) {
  Settings().WindowLayouts[ViewMarkerView] = WindowLayout{20, 30, 700, 300, ShowMaximize};
  AttachPair();
  OpenView();
  EXPECT_EQ(view_->Caption(), "Both Ends");
  EXPECT_EQ(view_->Style() & (platform::kWsMaximizeBox | platform::kWsThickFrame), 0u);
  EXPECT_FALSE(view_->IsZoomed());
  const int32_t cw = gZeltoResource->GetCellWidth(0);
  EXPECT_EQ(view_->GetWindowRect().right - view_->GetWindowRect().left, 700 + 28 * cw);
  const std::vector<std::pair<int32_t, std::string>> captions = {
      {200, "OK"}, {201, "Cancel"}, {202, "OK"}, {203, "Cancel"}, {204, "Normal Mode"}, {205, "Help"}};
  for (const auto& [id, text] : captions) EXPECT_EQ(view_->Button(id)->Caption(), text) << id;

  // Put a cursor on A: the distance row shows it.
  view_->TraceA()->Header->Cursor = 5000000;
  platform::RecordingDc dc;
  view_->Paint(dc, true, view_->GetClientRect());
  std::vector<std::string> texts;
  for (const auto& r : dc.RecordsOf(platform::DcOp::TextOut)) texts.push_back(r.text);
  for (const char* expected : {"Distance", "WL", "PW", "IOR", "ATTEN", "Adjust Far-End", "Average Dual Trace", "km  "})
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  const std::string ior = "1.48000";
  bool iorShown = false;
  for (const auto& t : texts) iorShown |= t.find(ior) != std::string::npos;
  EXPECT_TRUE(iorShown);

  // The separating lines: row 2 across, and the panel borders down.
  const int32_t ch = gZeltoResource->GetCellHeight(0);
  WindowDriver driver(*view_);
  driver.PaintNow();
  EXPECT_EQ(driver.Pixel(5 * cw, 2 * ch), platform::Colour(0, 0, 0));
  EXPECT_EQ(driver.Pixel(26 * cw, 9 * ch), platform::Colour(0, 0, 0));
  EXPECT_EQ(driver.Pixel(72 * cw, ch / 2), platform::Colour(0, 0, 0));
  EXPECT_EQ(driver.Pixel(30 * cw, 8 * ch), ZeltoResource::GetColor(15));
}

TEST_F(BothEndsWindow, UpdatesRepaintWhatTheyConcern) {
  AttachPair();
  OpenView();
  const int32_t cw = gZeltoResource->GetCellWidth(0), ch = gZeltoResource->GetCellHeight(0);
  const Rect whole = view_->GetClientRect();
  const Rect cells{12 * cw, 0, 25 * cw, 5 * ch};  // the distance cell and the IOR cell
  const Rect none{};
  struct Case { int32_t code; Rect pending; };
  const Case cases[] = {
      {UpdColor, whole}, {UpdEventTable, whole}, {UpdUnit, whole}, {UpdCursor, cells},
      {UpdReferencePoint, cells}, {UpdTraceList, none}, {UpdMarker, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    WindowDriver driver(*view_);
    driver.PaintNow();
    WindowDriver::Drain();
    gZeltoLib->BroadcastUpdate(c.code);
    const Rect p = driver.PendingInvalid();
    EXPECT_EQ(Show(p.right > p.left ? p : none), Show(c.pending));
  }
  // A new language renames the window and its buttons.
  gZeltoLib->SetLanguage(LanguageJapanese);
  gZeltoLib->BroadcastUpdate(UpdLanguage);
  EXPECT_EQ(view_->Caption(), gZeltoLib->GetText(318));
  EXPECT_NE(view_->Caption(), "Both Ends");
  EXPECT_EQ(view_->Button(kBothEndsNormalMode)->Caption(), gZeltoLib->GetText(120));
}

TEST_F(BothEndsWindow, HelpOpensItsTopicAndTheFocusReturnsToHelp) {
  platform::testing::ScopedHelpRecorder help;
  AttachPair();
  OpenView();
  Click(kBothEndsHelp);
  ASSERT_EQ(help.Calls().size(), 1u);
  EXPECT_EQ(help.Calls()[0].context, HelpContextTable[52]);
  view_->LengthEdit()->SetFocus();
  view_->Invalidate(true);
  WindowDriver(*view_).PaintNow();
  WindowDriver::Drain();
  EXPECT_TRUE(view_->Button(kBothEndsHelp)->HasFocus());
}

// ---- through the running program

using BothEndsProgram = apptest::AppStart;

TEST_F(BothEndsProgram, ALengthAndAverageDualTraceShowTheCompositeInTheTraceView) {
  Start();
  AttachPair();
  gZeltoLib->BroadcastUpdate(UpdTraceList);
  if (!ZeltoMDIChildTraceView::Open()) Client().CmTraceView();
  WindowDriver::Drain();
  ZeltoMDIChildTraceView* traceView = ZeltoMDIChildTraceView::Open();
  ASSERT_NE(traceView, nullptr);
  ZeltoOtdrData a(*gOtdrDataList->GetTrace(0));
  ZeltoOtdrData b(*gOtdrDataList->GetTrace(1));

  // The view takes the marker view's place, widened; below the trace view, tall enough.
  gAppData->WindowLayouts[ViewMarkerView] = WindowLayout{0, 280, 500, 260, ShowNormal};
  ZeltoMDIChildBothEnds* view = ShowBothEndsView(Client());
  ASSERT_NE(view, nullptr);
  WindowDriver::Drain();
  auto press = [&](platform::Window& w) {
    WindowDriver(*view).Click(CentreInParent(w));
    WindowDriver::Drain();
  };

  // The fibre length as the user measured it, typed over the one found, then Average Dual
  // Trace's OK.
  ZeltoTEdit* edit = view->LengthEdit();
  press(*edit);
  edit->SetText("");
  WindowDriver(*edit).Type("15.2");
  WindowDriver(*edit).KeyPress(platform::kVkReturn);
  WindowDriver::Drain();
  EXPECT_EQ(edit->GetText(), "15.200");
  EXPECT_EQ(view->Length(), 15200000);
  press(*view->Button(kBothEndsCompose));
  ASSERT_TRUE(view->CompositeShown());

  ASSERT_EQ(gOtdrDataList->GetCount(), 1);
  const ZeltoOtdrData* c = gOtdrDataList->GetTrace(-1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->TraceKind, TraceKindBothEnds);
  ZeltoOtdrData expected(a);
  Compose(a, b, 15200000, expected);
  ASSERT_EQ(c->UsedEventCount(), expected.UsedEventCount());
  std::string positions;
  for (int32_t i = 0; i < c->UsedEventCount(); ++i) {
    EXPECT_EQ(c->Events[i].Position, expected.Events[i].Position) << i;
    EXPECT_EQ(c->Events[i].SpliceLoss, expected.Events[i].SpliceLoss) << i;
    positions += std::to_string(c->Events[i].Position) + " ";
  }
  ::testing::Test::RecordProperty("CompositeEvents", std::to_string(c->UsedEventCount()) + ": " + positions);
  // Seen from both ends: A's start, the splice, the connector, B's own splice, A's end.
  ASSERT_EQ(c->UsedEventCount(), 5);
  const int32_t places[] = {kStart, kSplice, kConnector, kSiteTwoOnly, kEnd};
  for (int32_t i = 0; i < 5; ++i) EXPECT_NEAR(c->Events[i].Position, places[i] * 1000, 10000) << i;
  for (int32_t i = 0; i < 20000; i += 499) EXPECT_EQ(c->GetLevel(i), expected.GetLevel(i)) << i;

  // The trace view draws the composite in its pane, in the colour of slot 0.
  WindowDriver(*traceView->Graph()).PaintNow();
  WindowDriver::Drain();
  const platform::Bitmap shown = WindowDriver(*traceView->Graph()).Grab();
  const platform::Colour colour = ZeltoResource::GetColor(gAppData->WaveformColor[0]);
  int32_t pixels = 0;
  for (int32_t y = 0; y < shown.Height(); ++y)
    for (int32_t x = 0; x < shown.Width(); ++x) pixels += shown.PixelAt(x, y) == colour;
  EXPECT_GT(pixels, 200);

  // Cancel brings A and B back; Normal Mode closes the view and gives the list back.
  press(*view->Button(kBothEndsShowPair));
  EXPECT_EQ(gOtdrDataList->GetCount(), 2);
  EXPECT_EQ(gOtdrDataList->GetTrace(0)->PairRole, PairRoleSite1);
  EXPECT_EQ(gOtdrDataList->GetTrace(1)->PairRole, PairRoleSite2);
  press(*view->Button(kBothEndsNormalMode));
  EXPECT_EQ(ZeltoMDIChildBothEnds::Open(), nullptr);
  EXPECT_EQ(gOtdrDataList->GetCount(), 0);
  EXPECT_EQ(gOtdrDataList->Owns, 1);
  EXPECT_EQ(gAppData->TwoTraceMode, 0);
}

}  // namespace
