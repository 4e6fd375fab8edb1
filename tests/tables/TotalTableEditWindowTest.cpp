// The total-table editor window in the started program: opened by the report controller on
// the real MDI client, with stand-in panes in place of the grid container and the button
// panel, so that what reaches the panes, where they sit and what End and Cancel leave in the
// global report are seen from outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoResource.h"
#include "platform/ScrollBar.h"
#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Static.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/gdi/ScreenMetrics.h"
#include "platform/testing/HelpRecorder.h"
#include "platform/testing/PrinterSeam.h"
#include "platform/testing/WindowDriver.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "report/ReportFlowHost.h"
#include "tables/TotalTableEdit.h"
#include "tests/core/GlobalFixture.h"
#include "tests/report/ReportFlowFakes.h"
#include "tests/tables/TteEditorHost.h"
#include "tests/tables/TteTestReport.h"
#include "ui/ZeltoApp.h"
#include "ui/ZeltoFrame.h"
#include "ui/ZeltoMDIClient.h"

namespace {

using platform::testing::WindowDriver;
using Log = std::vector<std::string>;

// What a pane saw of frame bar 900 when a code reached it.
struct BarSeen {
  int32_t code, min, max, position;
};

// Stands in for the grid container or the button panel: logs every code it hears.
class StandInPane final : public TtePane {
 public:
  StandInPane(TteClient& parent, TteData& data, const char* name, platform::Extent extent, Log& log,
              StandInPane** self)
      : TtePane(&parent, data), name_(name), extent_(extent), log_(&log), self_(self) {
    *self_ = this;
  }
  ~StandInPane() override { *self_ = nullptr; }

  platform::Extent GetExtent() const override { return extent_; }
  int32_t Notify(int32_t code) override {
    std::string line = name_ + " " + std::to_string(code);
    if (code == TteNotifyFocus) line += " focus " + std::to_string(GetTteData().GetFocusIndex());
    log_->push_back(line);
    if (auto* editor = dynamic_cast<TotalTableEdit*>(Parent()->Parent())) {
      const platform::ScrollBar& bar = editor->GetFrameBar(kTteFrameHBar);
      BarSeen seen{code, 0, 0, bar.GetPosition()};
      bar.GetRange(seen.min, seen.max);
      bars.push_back(seen);
    }
    return 1;
  }

  std::vector<BarSeen> bars;

 private:
  std::string name_;
  platform::Extent extent_;
  Log* log_;
  StandInPane** self_;
};


constexpr int32_t kCores = 12;
constexpr int32_t kEvents = 6;  // five the user sees and the fibre end

int32_t ValueOf(int32_t core, int32_t event) { return 100 + 10 * core + event; }

class TotalTableEditWindow : public tte_testing::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    oldMakers_ = SetTtePaneMakers(
        {[this](TteClient& parent, TteData& data) {
           // The grid container computes the fibre lengths as it is made.
           data.GetReportData().SetFiberLength(0, kLengthAtOpening);
           return new StandInPane(parent, data, "preview", previewExtent, log, &preview);
         },
         [this](TteClient& parent, TteData& data) {
           auto* pane = new StandInPane(parent, data, "operate", operateExtent, log, &operate);
           if (withControls) {
             new platform::Static(pane, 903, "Static", 4, 4, 60, 20);
             new platform::Edit(pane, 904, "", 4, 40, 60, 24);
             new platform::Button(pane, 905, "B", 4, 70, 60, 24);
           }
           return pane;
         }});
    // A calculated twelve-core report; the grid container's lengths and losses are shared.
    ReportData& r = *GlobalReportData();
    tte_testing::Shape(r, kCores, kEvents);
    for (int32_t core = 0; core < kCores; ++core)
      for (int32_t event = 0; event < kEvents; ++event) r.SetLoss(0, core, event, ValueOf(core, event));
    r.SetFiberLength(0, 1);
    r.SetFiberLength(3, 1500000);
    r.SetTotalLoss(3, 420);
    for (int32_t i = 0; i < kColumnLabels; ++i) r.SetColumnLabel(i, "old");
  }
  void TearDown() override {
    ProgramFixture::TearDown();
    SetTtePaneMakers(std::move(oldMakers_));
  }

  TotalTableEdit* Editor() const { return dynamic_cast<TotalTableEdit*>(gMdiClient->GetActiveChild()); }
  // Opened as the report controller opens it, in a running report.
  TotalTableEdit* Open() {
    gReportFlow->BeginReport();
    host_.log.clear();
    if (gReportFlow->OpenTotalTable() != 1) return nullptr;
    WindowDriver::Drain();
    return Editor();
  }

  static constexpr int32_t kLengthAtOpening = 777000;
  platform::Extent previewExtent{300, 200};
  platform::Extent operateExtent{100, 150};
  bool withControls = false;
  Log log;
  StandInPane* preview = nullptr;
  StandInPane* operate = nullptr;
  TtePaneMakers oldMakers_;
};

TEST_F(TotalTableEditWindow, EndToEndTheCopyIsEditedAndInstalledByEnd) {
  ReportData* before = GlobalReportData();
  TotalTableEdit* editor = Open();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(host_.log, (Log{"close views", "total table"}));
  EXPECT_TRUE(editor->IsZoomed());
  // Restored, it stands 16 pixels inside the client on every side.
  const platform::Rect area = gMdiClient->GetClientRect();
  const platform::Rect normal = editor->GetPlacement();
  EXPECT_EQ(normal.left, 16);
  EXPECT_EQ(normal.top, 16);
  EXPECT_EQ(normal.right, area.right - 16);
  EXPECT_EQ(normal.bottom, area.bottom - 16);
  EXPECT_EQ(editor->Caption(), Lib().GetText(kTteCaptionText));
  EXPECT_NE(editor->Caption(), "");
  // The focus index is announced once, to both panes in turn.
  const auto focus = std::find(log.begin(), log.end(), "preview 8 focus 0");
  ASSERT_NE(focus, log.end());
  ASSERT_NE(focus + 1, log.end());
  EXPECT_EQ(focus[1], "operate 8 focus 0");
  EXPECT_EQ(std::count(log.begin(), log.end(), "preview 8 focus 0"), 1);
  ASSERT_NE(preview, nullptr);

  // A cell edit as the value cells make it: the copy changes, the global report does not.
  TteData& data = editor->GetTteData();
  ASSERT_NE(&data.GetReportData(), before);
  data.GetReportData().SetLoss(0, 3, 2, 1700);
  data.InvalidateNg();
  data.Notify(TteNotifyRepaint);
  EXPECT_EQ(data.GetTotalNgCount(), 1);
  EXPECT_EQ(before->GetLoss(0, 3, 2), ValueOf(3, 2));
  EXPECT_EQ(GlobalReportData(), before);

  log.clear();
  host_.log.clear();
  EXPECT_EQ(data.Notify(TteNotifyEnd), 1);
  EXPECT_EQ(log, (Log{"preview 2", "operate 2"}));
  EXPECT_EQ(Editor(), editor) << "the close is posted: the button's handler returns first";
  EXPECT_EQ(Settings().ReportRunning, 1);
  WindowDriver::Drain();
  EXPECT_EQ(Editor(), nullptr);
  ASSERT_NE(GlobalReportData(), nullptr);
  EXPECT_EQ(GlobalReportData()->GetLoss(0, 3, 2), 1700) << "the copy is the global report now";
  EXPECT_EQ(GlobalReportData()->GetLoss(0, 3, 1), ValueOf(3, 1));
  EXPECT_STREQ(GlobalReportData()->GetColumnLabel(kEvents - 1), "END");
  EXPECT_EQ(gReportFlow->PendingCommand, 1);
  EXPECT_EQ(Settings().ReportRunning, 0) << "the report ended";
  EXPECT_EQ(host_.log, (Log{"post 1", "layout", "menu"}));
}

TEST_F(TotalTableEditWindow, EndInstallsTheCopyWhileCancelAndClosesDropItAndEveryCellEdit) {
  enum Way { End, Cancel, CloseBox, CloseByClient };
  const struct {
    Way way;
    const char* name;
  } kWays[] = {{End, "End"}, {Cancel, "Cancel"}, {CloseBox, "close box"}, {CloseByClient, "closed by the client"}};
  for (const auto& w : kWays) {
    SCOPED_TRACE(w.name);
    ReportData* before = GlobalReportData();
    gReportFlow->SetChangeState(1);
    TotalTableEdit* editor = Open();
    ASSERT_NE(editor, nullptr);
    ReportData& copy = editor->GetTteData().GetReportData();
    EXPECT_STREQ(copy.GetColumnLabel(0), "F1") << "labels rewritten in the copy";
    EXPECT_STREQ(before->GetColumnLabel(0), "old");
    // Cell edits of length and loss reach the global report through the shared arrays.
    copy.SetFiberLength(3, 2000000);
    copy.SetTotalLoss(3, 999);
    copy.SetLoss(0, 1, 1, 1800);
    ASSERT_EQ(before->GetFiberLength(3), 2000000);
    gReportFlow->PendingCommand = -1;

    switch (w.way) {
      case End:
        gReportFlow->SetChangeState(0);  // as the End button does before it tells the editor
        editor->GetTteData().Notify(TteNotifyEnd);
        break;
      case Cancel: editor->GetTteData().Notify(TteNotifyCancel); break;
      case CloseBox: editor->PostClose(); break;
      case CloseByClient: EXPECT_TRUE(editor->CloseWindow()); break;
    }
    WindowDriver::Drain();
    EXPECT_EQ(Editor(), nullptr);
    const bool applied = w.way == End;
    EXPECT_EQ(host_.posted, std::vector<int32_t>{1}) << "command 900 with selector 1";
    EXPECT_EQ(gReportFlow->PendingCommand, applied ? 1 : 0);
    EXPECT_EQ(Settings().ReportRunning, 0);
    ReportData& now = *GlobalReportData();
    EXPECT_EQ(&now == before, !applied);
    EXPECT_EQ(now.GetLoss(0, 1, 1), applied ? 1800 : ValueOf(1, 1));
    EXPECT_STREQ(now.GetColumnLabel(0), applied ? "F1" : "old");
    EXPECT_EQ(now.GetFiberLength(3), applied ? 2000000 : 1500000);
    EXPECT_EQ(now.GetTotalLoss(3), applied ? 999 : 420);
    EXPECT_EQ(now.GetFiberLength(0), kLengthAtOpening) << "what the panes computed at opening stays";
    EXPECT_EQ(gReportFlow->GetChangeState(), applied ? 0 : 1);

    // Back as it was for the next way.
    if (applied) {
      now.SetLoss(0, 1, 1, ValueOf(1, 1));
      for (int32_t i = 0; i < kColumnLabels; ++i) now.SetColumnLabel(i, "old");
      now.SetFiberLength(3, 1500000);
      now.SetTotalLoss(3, 420);
    }
    host_.posted.clear();
  }
}

TEST_F(TotalTableEditWindow, LabelsStayAsTheyWereEndedWhenNothingChanged) {
  gReportFlow->SetChangeState(0);
  TotalTableEdit* editor = Open();
  ASSERT_NE(editor, nullptr);
  EXPECT_STREQ(editor->GetTteData().GetReportData().GetColumnLabel(0), "old");
  EXPECT_STREQ(editor->GetTteData().GetReportData().GetColumnLabel(kEvents - 1), "old");
}

TEST_F(TotalTableEditWindow, EveryCodeReachesTheFrameThenTheGridContainerThenThePanel) {
  platform::testing::ScopedHelpRecorder help;
  TotalTableEdit* editor = Open();
  ASSERT_NE(editor, nullptr);
  TteData& data = editor->GetTteData();
  log.clear();
  Log want;
  for (int32_t code : {TteNotifyDataChanged, TteNotifyLimitsChanged, TteNotifyHelp, TteNotifyRepaint,
                       TteNotifyFocus, TteNotifyGridHScroll, TteNotifyGridVScroll}) {
    EXPECT_EQ(data.Notify(code), 1) << code;
    const std::string tail = std::to_string(code) + (code == TteNotifyFocus ? " focus 0" : "");
    want.push_back("preview " + tail);
    want.push_back("operate " + tail);
  }
  EXPECT_EQ(log, want);
  ASSERT_EQ(help.Calls().size(), 1u);
  EXPECT_EQ(help.Calls()[0].kind, platform::testing::HelpCall::Context);
  EXPECT_EQ(help.Calls()[0].context, HelpContextTable[kTteHelpTopic]);

  // The frame writes its state into bar 900 before any pane hears the code.
  data.GetScrollState(TteFrameHScroll) = TteScrollState{100, 0, 37, 2, 20};
  preview->bars.clear();
  data.Notify(TteNotifyFrameHScroll);
  ASSERT_EQ(preview->bars.size(), 1u);
  EXPECT_EQ(preview->bars[0].max, 100);
  EXPECT_EQ(preview->bars[0].position, 37);
  EXPECT_EQ(editor->GetFrameBar(kTteFrameHBar).PageMagnitude(), 20);
  EXPECT_EQ(Editor(), editor) << "nothing but End and Cancel closes the editor";
}

TEST_F(TotalTableEditWindow, PanesLargerThanTheWindowGetBothFrameBarsAndScroll) {
  previewExtent = {2000, 300};
  operateExtent = {100, 1500};
  TotalTableEdit* editor = Open();
  ASSERT_NE(editor, nullptr);
  const platform::Rect frame = editor->GetClientRect();
  const platform::ScreenMetrics m = platform::GetScreenMetrics();
  TteClient& client = editor->GetClient();
  EXPECT_EQ(client.GetExtent().cx, 2100);
  EXPECT_EQ(client.GetExtent().cy, 1500);
  const platform::Rect c = client.GetClientRect();
  EXPECT_EQ(c.right, frame.right - m.verticalScrollBarWidth);
  EXPECT_EQ(c.bottom, frame.bottom - m.horizontalScrollBarHeight);
  platform::ScrollBar& h = editor->GetFrameBar(kTteFrameHBar);
  platform::ScrollBar& v = editor->GetFrameBar(kTteFrameVBar);
  EXPECT_TRUE(h.IsWindowVisible());
  EXPECT_TRUE(v.IsWindowVisible());
  // The first layout wrote the frame states (0..100) into the bars set up with 0..10000.
  int32_t min = 0, max = 0;
  h.GetRange(min, max);
  EXPECT_EQ(max, 100);
  EXPECT_EQ(h.PageMagnitude(), RoundToInt(100.0 * c.right / (2100 - c.right)));
  v.GetRange(min, max);
  EXPECT_EQ(max, 100);
  EXPECT_EQ(v.LineMagnitude(), 1);

  // The panel sits at the right edge of the extent, the grid container fills the rest.
  auto placeOf = [&](const platform::Window& pane) {
    const platform::Rect r = pane.GetWindowRect();
    const platform::Point p = client.ScreenToClient({r.left, r.top});
    return platform::Rect{p.x, p.y, p.x + r.right - r.left, p.y + r.bottom - r.top};
  };
  EXPECT_EQ(placeOf(*operate).left, 2000);
  EXPECT_EQ(placeOf(*operate).bottom, 1500);
  EXPECT_EQ(placeOf(*preview).right, 2000);

  // The user moves bar 900 half-way: the bar takes the focus, both panes shift left.
  log.clear();
  h.UserScroll(platform::kSbThumbPosition, 50);
  WindowDriver::Drain();
  const int32_t shift = -RoundToInt(0.5 * (2100 - c.right));
  EXPECT_EQ(client.GetScrollOffset().x, shift);
  EXPECT_EQ(placeOf(*preview).left, shift);
  EXPECT_EQ(placeOf(*operate).left, 2000 + shift);
  EXPECT_EQ(editor->GetTteData().GetScrollState(TteFrameHScroll).Position, 50);
  EXPECT_TRUE(h.HasFocus());
  EXPECT_EQ(log, (Log{"preview 5", "operate 5"}));
}

TEST_F(TotalTableEditWindow, PanesThatFitNeedNoFrameBars) {
  TotalTableEdit* editor = Open();
  ASSERT_NE(editor, nullptr);
  const platform::Rect frame = editor->GetClientRect();
  EXPECT_FALSE(editor->GetFrameBar(kTteFrameHBar).IsWindowVisible());
  EXPECT_FALSE(editor->GetFrameBar(kTteFrameVBar).IsWindowVisible());
  EXPECT_EQ(editor->GetClient().GetClientRect().right, frame.right);
  EXPECT_EQ(editor->GetClient().GetClientRect().bottom, frame.bottom);
  EXPECT_EQ(editor->GetClient().GetScrollOffset().x, 0);
  // The panel at the right edge of the window, the grid container across the rest.
  const platform::Rect panel = operate->GetClientRect();
  EXPECT_EQ(panel.right, 100);
  EXPECT_EQ(panel.bottom, frame.bottom);
  EXPECT_EQ(preview->GetClientRect().right, frame.right - 100);
}

TEST_F(TotalTableEditWindow, PanesPaintOnTheLightGreyWithFontZeroAndSoDoTheirButtons) {
  withControls = true;
  TotalTableEdit* editor = Open();
  ASSERT_NE(editor, nullptr);
  const platform::Colour grey = ZeltoResource::GetColor(kTteBackground);
  for (platform::Window* w : {static_cast<platform::Window*>(editor), static_cast<platform::Window*>(operate)}) {
    platform::RecordingDc dc;
    w->Paint(dc, true, w->GetClientRect());
    EXPECT_EQ(dc.BackColour(), grey);
    EXPECT_EQ(dc.GetBackMode(), platform::BackMode::Transparent);
    EXPECT_EQ(dc.CurrentFont(), gZeltoResource->GetFont(0));
  }
  WindowDriver driver(*operate);
  driver.PaintNow();
  const platform::Bitmap shot = driver.Grab();
  const platform::Colour behindStatic = shot.PixelAt(60, 20);
  const platform::Colour insideEdit = shot.PixelAt(60, 52);
  const platform::Colour pane = shot.PixelAt(90, 100);
  EXPECT_EQ(pane, grey);
  EXPECT_EQ(behindStatic, grey);
  EXPECT_NE(insideEdit, grey) << "edits keep the window colour";
  // The style shades a button's face from its colour: near the grey, not the system's near-white.
  const platform::Colour buttonFace = shot.PixelAt(50, 82);
  EXPECT_LT(std::abs(buttonFace.r - grey.r), 32) << static_cast<int>(buttonFace.r);
}

TEST(TteFrameSteps, StepsFollowTheExtentBeyondTheClient) {
  struct Case {
    int32_t min, max, extent, client;
    int32_t position, line, page;
  };
  const Case kCases[] = {
      {0, 100, 300, 400, 0, 1, 10},        // fits: at the minimum, steps as they were
      {0, 100, 400, 400, 0, 1, 10},        // just fits
      {0, 100, 600, 400, 40, 1, 200},      // line 0.5 rounds away from zero
      {0, 100, 10400, 400, 40, 1, 4},      // a line of less than one step is one
      {0, 10000, 401, 400, 40, 10000, 32767},  // the page held to 16 bits
      {-50, 50, 500, 300, 40, 1, 150},
  };
  for (const Case& c : kCases) {
    TteScrollState s{c.max, c.min, 40, 1, 10};
    SetTteFrameSteps(s, c.extent, c.client);
    SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " extent " << c.extent << " client " << c.client);
    EXPECT_EQ(s.Position, c.position);
    EXPECT_EQ(s.LineStep, c.line);
    EXPECT_EQ(s.PageStep, c.page);
  }
  EXPECT_EQ(TteScrollOffset(0.0, 600, 400), 0);
  EXPECT_EQ(TteScrollOffset(0.5, 600, 400), -100);
  EXPECT_EQ(TteScrollOffset(0.25, 602, 400), -51) << "50.5 rounds away from zero";
  EXPECT_EQ(TteScrollOffset(1.0, 600, 400), -200);
}

}  // namespace
