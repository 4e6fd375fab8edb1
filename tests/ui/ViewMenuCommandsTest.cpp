// The View and Trace menu commands in the started program: the views opened, placed, closed
// and memorised; the display settings stored from their dialogs; the thresholds, back-scatter
// level and analysis condition of the current trace with the search and broadcasts they cause;
// event editing, the normal mode, the section IORs, the language and the print font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/UpdateBroadcast.h"
#include "core/ZeltoResource.h"
#include "dialogs/MessageDlg.h"
#include "dialogs/MessageDlgTemplate.h"
#include "dialogs/ZeltoBackScatterLevelDlg.h"
#include "dialogs/ZeltoColorDlg.h"
#include "dialogs/ZeltoEventListCustomizeDlg.h"
#include "dialogs/ZeltoTConditionDlg.h"
#include "dialogs/ZeltoThresholdsDlg.h"
#include "dialogs/ZeltoUnitDlg.h"
#include "dialogs/ZeltoVConditionDlg.h"
#include "platform/CommandRoute.h"
#include "platform/Menu.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/ui/AppStartFixture.h"
#include "trace/OtdrDataList.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoDialog.h"
#include "ui/ZeltoMDIChildBothEnds.h"
#include "ui/ZeltoMDIChildIOREventList.h"
#include "ui/ZeltoMDIChildTraceView.h"

namespace {

using apptest::AppStart;
using platform::Rect;
using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::WindowDriver;

// Controls of the dialogs, as their templates number them.
enum : int32_t {
  kSpliceEdit = 2081, kReturnEdit = 2082, kEndEdit = 2083,
  kIorEdit = 2121, kLsa = 2126, kTpa = 2127, kAutoSearch = 2129,
  kBackScatterEdit = 2102,
  kDb01 = 2044, kMile = 2047,
  kDot = 2066, kGridOff = 2071, kGhostOn = 2074,
};

// The broadcasts, as a receiver in the both-ends view's place (no test here opens that view).
struct Recorder : UpdateReceiver {
  Recorder() { SetUpdateReceiver(ReceiverBothEnds, this); }
  ~Recorder() {
    if (GetUpdateReceiver(ReceiverBothEnds) == this) SetUpdateReceiver(ReceiverBothEnds, nullptr);
  }
  void UpdateView(int32_t code) override { codes.push_back(code); }
  std::vector<int32_t> codes;
};

WindowLayout PlacementOf(const platform::Window* w) {
  const auto* child = dynamic_cast<const platform::MdiChild*>(w);
  if (!child) return WindowLayout{-1, -1, -1, -1, -1};
  const Rect r = child->GetPlacement();
  return WindowLayout{r.left, r.top, r.right - r.left, r.bottom - r.top, ShowNormal};
}

class ViewMenu : public AppStart {
 protected:
  void SetUp() override {
    Start({apptest::WriteTraceFile(dir.File("A.VTD"))});
    trace_ = gOtdrDataList->GetTrace(-1);
    ASSERT_NE(trace_, nullptr);
    ASSERT_EQ(trace_->UsedEventCount(), 4);
    gAppData->Modified = 0;
  }
  void TearDown() override {
    recorder_.reset();
    AppStart::TearDown();
  }

  void Command(int32_t id) {
    platform::SendCommand(Client(), id);
    WindowDriver::Drain();
  }
  // The command with one dialog run by steps, ended with the code.
  void WithDialog(int32_t id, int32_t templateId, const std::function<void(DialogDriver&)>& steps, int32_t end) {
    ScriptedDialogs script;
    script.Expect(templateId, steps, end);
    Command(id);
    EXPECT_EQ(script.Pending(), 0u) << "dialog " << templateId;
  }
  Recorder& Record() {
    recorder_ = std::make_unique<Recorder>();
    return *recorder_;
  }
  std::vector<int32_t> Codes() const { return recorder_ ? recorder_->codes : std::vector<int32_t>{}; }
  platform::CommandEnabler Ask(int32_t id) {
    platform::CommandEnabler ce(id);
    platform::RouteCommandEnable(Client(), ce);
    return ce;
  }

  ZeltoOtdrData* trace_ = nullptr;
  std::unique_ptr<Recorder> recorder_;
};

// ---- The views

TEST_F(ViewMenu, ShowViewOpensPlacesOrClosesAViewByItsLayout) {
  enum Expect { Placed, Maximised, Minimised, ClosedLater, StaysClosed };
  struct Case {
    int32_t kind;
    bool open;
    int32_t show;
    Expect expect;
  };
  const Case cases[] = {
      {ViewOverview, false, ShowNormal, Placed},       {ViewOverview, true, ShowNormal, Placed},
      {ViewTraceView, true, ShowMaximize, Maximised},  {ViewEventList, false, ShowMaximize, Maximised},
      {ViewMarkerView, true, ShowMaximize, Placed},    {ViewMarkerView, false, ShowMaximize, Placed},
      {ViewEventList, false, ShowMinimize, Minimised}, {ViewOverview, true, ShowMinimize, Minimised},
      {ViewOverview, true, ShowNothing, ClosedLater},  {ViewEventList, false, ShowNothing, StaysClosed},
  };
  const WindowLayout at{30, 40, 420, 260, ShowNormal};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " open " << c.open << " show " << c.show);
    CloseViews();
    if (c.open) {
      Client().ShowView(c.kind, WindowLayout{5, 5, 300, 200, ShowNormal});
      WindowDriver::Drain();
      ASSERT_NE(Client().GetView(c.kind), nullptr);
    }
    const platform::Window* before = Client().GetView(c.kind);
    WindowLayout layout = at;
    layout.ShowState = c.show;
    Client().ShowView(c.kind, layout);
    platform::Window* view = Client().GetView(c.kind);
    if (c.expect == ClosedLater) {
      EXPECT_EQ(view, before) << "it closes only once the command has returned";
      WindowDriver::Drain();
      EXPECT_EQ(Client().GetView(c.kind), nullptr);
      continue;
    }
    WindowDriver::Drain();
    view = Client().GetView(c.kind);
    if (c.expect == StaysClosed) {
      EXPECT_EQ(view, nullptr);
      continue;
    }
    ASSERT_NE(view, nullptr);
    if (c.open) EXPECT_EQ(view, before) << "the open view is used";
    EXPECT_EQ(view->IsZoomed(), c.expect == Maximised);
    EXPECT_EQ(view->IsIconic(), c.expect == Minimised);
    if (c.expect == Placed) EXPECT_EQ(PlacementOf(view), at);
  }
}

TEST_F(ViewMenu, TheViewCommandsCloseAnOpenViewAndOpenAClosedOneNormalAtItsStoredPlace) {
  const int32_t commands[] = {CmTraceViewId, CmMarkerViewId, CmOverviewId, CmEventListId};
  for (int32_t kind = ViewTraceView; kind <= ViewEventList; ++kind) {
    SCOPED_TRACE(kind);
    const int32_t id = commands[kind - 1];
    ASSERT_NE(Client().GetView(kind), nullptr) << "the start opens all four";
    EXPECT_TRUE(Ask(id).Checked());
    Command(id);
    EXPECT_EQ(Client().GetView(kind), nullptr);
    EXPECT_FALSE(Ask(id).Checked());
    gAppData->WindowLayouts[kind] = WindowLayout{12 * kind, 10, 620, 410, ShowMaximize};
    Command(id);
    const platform::Window* view = Client().GetView(kind);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsZoomed()) << "a toggled view opens normal";
    EXPECT_EQ(PlacementOf(view), (WindowLayout{12 * kind, 10, 620, 410, ShowNormal}));
  }
  // In the both-ends mode the marker view is not offered, and its command does nothing.
  gAppData->TwoTraceMode = 2;
  EXPECT_FALSE(Ask(CmMarkerViewId).Enabled());
  Command(CmMarkerViewId);
  EXPECT_NE(Client().GetView(ViewMarkerView), nullptr);
}

TEST_F(ViewMenu, DefaultExecuteShowsTheLastActiveViewLastAndAnyOtherCodeMeansNone) {
  struct Case {
    int32_t current;
    int32_t activeKind;
  };
  // Without a valid last view the views come in kind order: the event list ends on top.
  const Case cases[] = {{ViewTraceView, ViewTraceView}, {ViewMarkerView, ViewMarkerView},
                        {ViewOverview, ViewOverview},   {ViewEventList, ViewEventList},
                        {ViewMainWindow, ViewEventList}, {255, ViewEventList},
                        {-1, ViewEventList},            {5, ViewEventList}};
  for (int32_t kind = ViewTraceView; kind <= ViewEventList; ++kind)
    gAppData->WindowLayouts[kind] = WindowLayout{20 * kind, 20 * kind, 600, 400, ShowNormal};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    gAppData->CurrentWindow = c.current;
    Command(CmDefaultExecuteId);
    EXPECT_EQ(Frame().GetActiveChild(), Client().GetView(c.activeKind));
    for (int32_t kind = ViewTraceView; kind <= ViewEventList; ++kind)
      EXPECT_EQ(PlacementOf(Client().GetView(kind)), gAppData->WindowLayouts[kind]) << kind;
  }
}

TEST_F(ViewMenu, MemoryKeepsTheNormalPlacesAndExecuteBringsThemBack) {
  // The program's own message dialog, its layout linked in.
  ASSERT_EQ(kMessageDlgTemplate.id, kMessageDlgTemplateId);
  MessageDialogRunner* previous = gZeltoLib->SetMessageDialogRunner(MessageDlg::Runner());
  const std::string question = std::string(gZeltoLib->GetText(143)) + "\n" + gZeltoLib->GetText(425);
  auto answer = [&](int32_t button) {
    return [&question, button](DialogDriver& d) {
      EXPECT_EQ(d.Text(kMessageDlgTextId), question);
      EXPECT_TRUE(d.IsVisible(kIdDlgHelp)) << "the question has its help";
      d.Click(button);
    };
  };
  const WindowLayout traceNormal{15, 25, 500, 300, ShowNormal};
  Client().ShowView(ViewTraceView, traceNormal);
  Client().ShowView(ViewTraceView, WindowLayout{0, 0, 1, 1, ShowMaximize});
  Client().ToggleView(ViewOverview);
  WindowDriver::Drain();
  ASSERT_TRUE(Client().GetView(ViewTraceView)->IsZoomed());
  const WindowLayout markerNow = PlacementOf(Client().GetView(ViewMarkerView));

  // Cancel keeps what was stored.
  const WindowLayout storedOverview = gAppData->WindowLayouts[ViewOverview];
  WithDialog(CmDefaultMemoryId, kMessageDlgTemplateId, answer(kIdDlgCancel), 2);
  EXPECT_EQ(gAppData->WindowLayouts[ViewOverview], storedOverview);
  EXPECT_EQ(gAppData->Modified, 0);

  WithDialog(CmDefaultMemoryId, kMessageDlgTemplateId, answer(kIdDlgOk), 1);
  gZeltoLib->SetMessageDialogRunner(previous);
  EXPECT_EQ(gAppData->Modified, 1);
  WindowLayout overviewNothing = storedOverview;
  overviewNothing.ShowState = ShowNothing;
  EXPECT_EQ(gAppData->WindowLayouts[ViewOverview], overviewNothing);
  WindowLayout traceMaximised = traceNormal;
  traceMaximised.ShowState = ShowMaximize;
  EXPECT_EQ(gAppData->WindowLayouts[ViewTraceView], traceMaximised) << "the normal rectangle, maximised";
  EXPECT_EQ(gAppData->WindowLayouts[ViewMarkerView], markerNow);
  const Rect frame = Frame().GetPlacement();
  EXPECT_EQ(gAppData->WindowLayouts[ViewMainWindow],
            (WindowLayout{frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                          Frame().IsZoomed() ? ShowMaximize : ShowNormal}));

  // Moved about, then Execute: the overview stays closed, the trace view (the last active one:
  // only the active view stays maximised) comes back maximised over its normal rectangle.
  gAppData->CurrentWindow = ViewTraceView;
  Client().ShowView(ViewTraceView, WindowLayout{100, 90, 200, 150, ShowNormal});
  Client().ShowView(ViewOverview, WindowLayout{0, 0, 200, 150, ShowNormal});
  WindowDriver::Drain();
  Command(CmDefaultExecuteId);
  EXPECT_EQ(Client().GetView(ViewOverview), nullptr);
  const platform::Window* traceView = Client().GetView(ViewTraceView);
  ASSERT_NE(traceView, nullptr);
  EXPECT_TRUE(traceView->IsZoomed());
  EXPECT_EQ(PlacementOf(traceView), traceNormal);
}

TEST_F(ViewMenu, InitializeOpensEveryViewNormalAtItsDefaultPlace) {
  CloseViews();
  const Rect frameBefore = Frame().GetPlacement();
  Command(CmDefaultInitializeId);
  for (int32_t kind = ViewTraceView; kind <= ViewEventList; ++kind) {
    SCOPED_TRACE(kind);
    const platform::Window* view = Client().GetView(kind);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsZoomed());
    WindowLayout expected;
    gZeltoLib->DefaultWindowLayout(kind, &expected);
    EXPECT_EQ(PlacementOf(view), expected);
  }
  // A maximised view is shown normal again; the main window stays where it is.
  Client().ShowView(ViewEventList, WindowLayout{0, 0, 1, 1, ShowMaximize});
  Command(CmDefaultInitializeId);
  EXPECT_FALSE(Client().GetView(ViewEventList)->IsZoomed());
  const Rect frameAfter = Frame().GetPlacement();
  EXPECT_EQ(frameAfter.left, frameBefore.left);
  EXPECT_EQ(frameAfter.right, frameBefore.right);
}

// ---- Display settings

TEST_F(ViewMenu, SettingsDialogsStoreAndBroadcastOnOkAndLeaveEverythingOnCancel) {
  struct Case {
    const char* what;
    int32_t command;
    int32_t dialog;
    std::function<void(DialogDriver&)> choose;
    std::function<bool()> stored;
    int32_t code;
  };
  const Case cases[] = {
      {"colours", CmColorId, kColorDlgTemplateId, [](DialogDriver& d) { d.Click(kIdDlgInitialize); },
       [] {
         const int32_t traces[] = {6, 4, 3, 1, 5, 2, 15, 11};
         return gAppData->BackgroundColor == 0 && gAppData->GridColor == 9 && gAppData->EventMarkerColor == 2 &&
                std::equal(std::begin(traces), std::end(traces), gAppData->WaveformColor);
       },
       UpdColor},
      {"units", CmUnitId, kUnitDlgTemplateId,
       [](DialogDriver& d) {
         d.Check(kDb01, true);
         d.Check(kMile, true);
       },
       [] { return gAppData->DbScale == 2 && gAppData->DistanceUnit == 1; }, UpdUnit},
      {"view condition", CmViewConditionId, kVConditionDlgTemplateId,
       [](DialogDriver& d) {
         d.Check(kDot, true);
         d.Check(kGridOff, true);
         d.Check(kGhostOn, true);
       },
       [] { return gAppData->LineType == 1 && gAppData->Grid == 0 && gAppData->GhostCursor == 1 && gAppData->Average == 1; },
       UpdViewCondition},
      {"event-list columns", CmEventListCustomizeId, kEventListCustomizeDlgTemplateId,
       [](DialogDriver& d) { d.ChooseFromList(kEventListCustomizeLists[0], 5); },
       [] { return gAppData->EventListColumnOrder[0] == 0 && gAppData->EventListColumnOrder[1] == 6; },
       UpdEventTable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gAppData->SetDefaults();
    // Away from the defaults, so that every choice is a change.
    gAppData->BackgroundColor = 7;
    gAppData->WaveformColor[0] = 0;
    gAppData->DbScale = 0;
    gAppData->DistanceUnit = 0;
    gAppData->LineType = 0;
    gAppData->Grid = 1;
    gAppData->GhostCursor = 0;
    gAppData->Modified = 0;
    const ZeltoAppData before = *gAppData;
    Record();
    WithDialog(c.command, c.dialog, [&](DialogDriver& d) {
      c.choose(d);
      d.Click(kIdDlgCancel);
    }, 2);
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(gAppData->Modified, 0);
    EXPECT_EQ(std::memcmp(gAppData->WaveformColor, before.WaveformColor, sizeof before.WaveformColor), 0);
    EXPECT_EQ(gAppData->BackgroundColor, before.BackgroundColor);
    EXPECT_EQ(gAppData->DbScale, before.DbScale);
    EXPECT_EQ(gAppData->LineType, before.LineType);
    EXPECT_EQ(gAppData->EventListColumnOrder[1], before.EventListColumnOrder[1]);

    WithDialog(c.command, c.dialog, [&](DialogDriver& d) {
      c.choose(d);
      d.Click(kIdDlgOk);
    }, 1);
    EXPECT_TRUE(c.stored());
    EXPECT_EQ(gAppData->Modified, 1);
    EXPECT_EQ(Codes(), std::vector<int32_t>{c.code});
  }
  // Units tell the views even when nothing changed.
  gAppData->Modified = 0;
  Record();
  WithDialog(CmUnitId, kUnitDlgTemplateId, [](DialogDriver& d) { d.Click(kIdDlgOk); }, 1);
  EXPECT_EQ(gAppData->Modified, 0);
  EXPECT_EQ(Codes(), std::vector<int32_t>{UpdUnit});
}

// ---- Thresholds, back-scatter level, trace condition

TEST(ThresholdsRange, EachValueIsHeldInItsFieldsRange) {
  ZeltoOtdrData sor, vtd;
  sor.FileType = FileTypeSor;
  vtd.FileType = FileTypeVtd;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    ZeltoOtdrData* trace;
    ThresholdsData in;
    ThresholdsData out;
  };
  const Case cases[] = {
      {&sor, {0.5, 45.0, 5.0}, {0.5, 45.0, 5.0}},
      {&sor, {20.0, 80.0, 99.0}, {9.99, 60.0, 10.0}},
      {&vtd, {20.0, 80.0, 99.0}, {9.99, 70.0, 10.0}},
      {nullptr, {-1.0, -50.0, 0.0}, {0.01, 20.0, 3.0}},
      {&vtd, {nan, nan, nan}, {0.01, 20.0, 3.0}},
      {&vtd, {1e300, 1e300, -1e300}, {9.99, 70.0, 3.0}},
  };
  for (const Case& c : cases) {
    ThresholdsData d = c.in;
    HoldThresholdsInRange(d, c.trace);
    EXPECT_DOUBLE_EQ(d.SpliceLoss, c.out.SpliceLoss) << c.in.SpliceLoss;
    EXPECT_DOUBLE_EQ(d.ReturnLoss, c.out.ReturnLoss) << c.in.ReturnLoss;
    EXPECT_DOUBLE_EQ(d.FiberEnd, c.out.FiberEnd) << c.in.FiberEnd;
  }
}

TEST_F(ViewMenu, ThresholdsStoreWhatChangedAndSearchAgainOnlyForATraceWithEvents) {
  struct Case {
    const char* what;
    const char* splice;  // typed, or null for untouched
    bool events;
    int32_t end;
    uint16_t spliceStored;
    int32_t eventsAfter;  // -1: as before
    std::vector<int32_t> codes;
  };
  const Case cases[] = {
      {"nothing changed", nullptr, true, 1, 200, -1, {}},
      {"cancelled", "0.40", true, 2, 200, -1, {}},
      {"a new splice threshold", "0.40", true, 1, 400, 3, {UpdEventTable, UpdViewCondition}},
      {"a trace without events", "0.40", false, 1, 400, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    trace_->Header->SpliceLossThreshold = 200;
    trace_->Header->ReturnLossThreshold = 45000;
    trace_->Header->FiberEndThreshold = 5000;
    if (c.events) {
      gZeltoLib->RunAutoSearch(0);
      ASSERT_EQ(trace_->UsedEventCount(), 4);
    } else {
      trace_->ClearEventTables();
      trace_->EventCount = 0;
    }
    trace_->Modified = 0;
    const int32_t eventsBefore = trace_->UsedEventCount();
    Record();
    WithDialog(CmThresholdsId, kThresholdsDlgTemplateId, [&](DialogDriver& d) {
      EXPECT_EQ(d.Text(kSpliceEdit), "0.20");
      EXPECT_EQ(d.Text(kReturnEdit), "45");
      EXPECT_EQ(d.Text(kEndEdit), "5");
      if (c.splice) d.Paste(kSpliceEdit, c.splice);
      d.Click(c.end == 1 ? kIdDlgOk : kIdDlgCancel);
    }, c.end);
    EXPECT_EQ(trace_->Header->SpliceLossThreshold, c.spliceStored);
    EXPECT_EQ(trace_->Header->ReturnLossThreshold, 45000);
    EXPECT_EQ(trace_->Header->FiberEndThreshold, 5000);
    EXPECT_EQ(trace_->Modified, c.spliceStored != 200 ? 1 : 0);
    EXPECT_EQ(trace_->UsedEventCount(), c.eventsAfter < 0 ? eventsBefore : c.eventsAfter)
        << "the 0.3 dB splice is below a 0.4 dB threshold";
    EXPECT_EQ(Codes(), c.codes);
  }
}

TEST_F(ViewMenu, BackScatterLevelStoresANewLevelAndSearchesAgainWithoutABroadcastOfItsOwn) {
  trace_->SetBackscatterLevel(50000);
  trace_->Modified = 0;
  trace_->DeleteEvent(1);
  ASSERT_EQ(trace_->UsedEventCount(), 3);
  Record();
  WithDialog(CmBackScatterLevelId, kBackScatterLevelDlgTemplateId, [](DialogDriver& d) { d.Click(kIdDlgOk); }, 1);
  EXPECT_EQ(trace_->Modified, 0) << "the same level is not stored again";
  EXPECT_EQ(trace_->UsedEventCount(), 3);
  EXPECT_TRUE(Codes().empty());

  WithDialog(CmBackScatterLevelId, kBackScatterLevelDlgTemplateId, [](DialogDriver& d) {
    d.Paste(kBackScatterEdit, "-52.5");
    d.Click(kIdDlgOk);
  }, 1);
  EXPECT_EQ(trace_->GetBackscatterLevel(), 52500);
  EXPECT_EQ(trace_->Modified, 1);
  EXPECT_EQ(trace_->UsedEventCount(), 4) << "the search ran again";
  EXPECT_EQ(Codes(), std::vector<int32_t>{UpdEventTable}) << "the search's own broadcast only";
}

TEST_F(ViewMenu, TraceConditionAppliesWhatChangedAndSearchesAgainOnlyAfterAMethodOrFilterChange) {
  struct Case {
    const char* what;
    const char* ior;  // typed, or null
    bool tpa;
    bool autoSearch;
    bool searched;
    std::vector<int32_t> codes;
  };
  const Case cases[] = {
      {"nothing changed", nullptr, false, true, false, {}},
      {"the IOR only", "1.46500", false, true, false, {UpdAnalysisCondition, UpdEventTable}},
      {"the method, search off", nullptr, true, false, false, {UpdAnalysisCondition}},
      {"the method, search on", nullptr, true, true, true, {UpdAnalysisCondition, UpdEventTable}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    trace_->SetIor(1.48);
    gZeltoLib->SetApproximation(0, 0);
    trace_->AutoSearchEnabled = 1;
    gZeltoLib->RunAutoSearch(0);
    trace_->DeleteEvent(1);  // a search brings it back
    ASSERT_EQ(trace_->UsedEventCount(), 3);
    for (int32_t i = 0; i < 3; ++i) trace_->SectionIors[i] = 1.5;
    trace_->Modified = 0;
    Record();
    WithDialog(CmTraceConditionId, kTConditionDlgTemplateId, [&](DialogDriver& d) {
      EXPECT_TRUE(d.IsChecked(kLsa));
      EXPECT_TRUE(d.IsChecked(kAutoSearch));
      if (c.ior) d.Paste(kIorEdit, c.ior);
      if (c.tpa) d.Check(kTpa, true);
      d.Check(kAutoSearch, c.autoSearch);
      d.Click(kIdDlgOk);
    }, 1);
    const double ior = c.ior ? 1.465 : 1.48;
    EXPECT_EQ(trace_->Ior, static_cast<int32_t>(std::lround(ior * 1e6)));
    EXPECT_EQ(trace_->SectionIors[0], c.ior ? 1.465 : 1.5) << "every section takes a new IOR";
    EXPECT_EQ(trace_->IsTwoPointMethod(), c.tpa ? 1 : 0);
    EXPECT_EQ(trace_->AutoSearchEnabled, c.autoSearch ? 1 : 0);
    EXPECT_EQ(trace_->UsedEventCount(), c.searched ? 4 : 3);
    EXPECT_EQ(Codes(), c.codes);
  }
}

TEST_F(ViewMenu, TheTraceCommandsDoNothingWithoutACurrentTrace) {
  gOtdrDataList->CloseAll();
  Record();
  ScriptedDialogs none;  // any dialog would fail the test
  for (int32_t id : {CmThresholdsId, CmBackScatterLevelId, CmTraceConditionId, CmAutoSearchExecuteId, CmSectionIorId})
    Command(id);
  EXPECT_TRUE(none.Runs().empty());
  EXPECT_TRUE(Codes().empty());
}

// ---- Event editing, the normal mode, the section IORs

TEST_F(ViewMenu, AutoSearchTurnsEditingOnSearchesWithoutAQuestionAndOpensTheEventList) {
  Client().ToggleView(ViewEventList);
  WindowDriver::Drain();
  trace_->DeleteEvent(1);
  gAppData->EventEditMode = 0;
  Record();
  Command(CmAutoSearchExecuteId);  // no box is scripted: a question would fail the test
  EXPECT_EQ(gAppData->EventEditMode, 1);
  EXPECT_EQ(trace_->UsedEventCount(), 4);
  EXPECT_NE(Client().GetView(ViewEventList), nullptr);
  const std::vector<int32_t> codes = Codes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), UpdEventEditMode), 0) << "editing turned on without a word";

  // Edit mode is a switch; its item follows it.
  for (int32_t expected : {0, 1}) {
    Record();
    Command(CmEventEditModeId);
    EXPECT_EQ(gAppData->EventEditMode, expected);
    EXPECT_EQ(Ask(CmEventEditModeId).Checked(), expected == 1);
    EXPECT_EQ(Codes(), std::vector<int32_t>{UpdEventEditMode});
  }
  EXPECT_EQ(gAppData->Modified, 0);
}

TEST_F(ViewMenu, NormalModeLeavesTheTracesAndSaysNothing) {
  const std::string b = apptest::WriteTraceFile(dir.File("B.VTD"));
  ASSERT_EQ(gOtdrDataList->Open(b.c_str(), 1), 1);
  for (int32_t mode : {1, 2}) {
    gAppData->TwoTraceMode = mode;
    Record();
    Command(CmNormalModeId);
    EXPECT_EQ(gAppData->TwoTraceMode, 0);
    EXPECT_EQ(gOtdrDataList->GetCount(), 2);
    EXPECT_TRUE(Codes().empty());
    EXPECT_TRUE(Ask(CmNormalModeId).Checked());
  }
  recorder_.reset();  // the both-ends view takes its place
  // An open both-ends view closes once the command has returned.
  gAppData->TwoTraceMode = 2;
  ASSERT_NE(ShowBothEndsView(Client()), nullptr);
  WindowDriver::Drain();
  platform::SendCommand(Client(), CmNormalModeId);
  EXPECT_NE(ZeltoMDIChildBothEnds::Open(), nullptr);
  EXPECT_EQ(gAppData->TwoTraceMode, 0);
  WindowDriver::Drain();
  EXPECT_EQ(ZeltoMDIChildBothEnds::Open(), nullptr);
  EXPECT_EQ(gAppData->TwoTraceMode, 0);
}

TEST_F(ViewMenu, SectionIorRunsItsWindowModallyOnlyForATraceWithEvents) {
  {
    ScriptedDialogs script;
    script.ExpectWindow("ZeltoMDIChildIOREventList", [](DialogDriver& d) {
      EXPECT_NE(d.Find(kIorListId), nullptr);
      d.Click(kIorCloseId);
    }, 1);
    Command(CmSectionIorId);
    EXPECT_EQ(script.Pending(), 0u);
  }
  trace_->ClearEventTables();
  trace_->EventCount = 0;
  EXPECT_FALSE(Ask(CmSectionIorId).Enabled());
  ScriptedDialogs none;
  Command(CmSectionIorId);
  EXPECT_TRUE(none.Runs().empty());
}

// ---- Language and print font

TEST_F(ViewMenu, LanguageCommandsRebuildTheBarWithoutMarkingTheSettings) {
  struct Case {
    int32_t command;
    int32_t language;
  };
  for (const Case& c : {Case{CmLanguageJapaneseId, LanguageJapanese}, Case{CmLanguageEnglishId, LanguageEnglish}}) {
    SCOPED_TRACE(c.language);
    Command(c.command);
    EXPECT_EQ(gAppData->Language, c.language);
    ASSERT_NE(Frame().GetMenu(), nullptr);
    EXPECT_EQ(Frame().GetMenu()->ItemText(0, 64), gZeltoLib->GetText(c.language, 357));
    EXPECT_EQ(Frame().GetMenu()->ItemText(1, 64), gZeltoLib->GetText(c.language, 366));
    EXPECT_TRUE(Ask(c.command).Checked());
  }
  EXPECT_EQ(gAppData->Modified, 0);
}

TEST_F(ViewMenu, FontFamilyCommandsWriteTheFamilyAndCheckTheirOwnItemOnly) {
  for (int32_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    Command(CmFontFamily0Id + i);
    EXPECT_EQ(gAppData->PrintFontFamily, kPrintFontFamilies[i]);
    for (int32_t j = 0; j < 6; ++j) EXPECT_EQ(Ask(CmFontFamily0Id + j).Checked(), i == j) << j;
  }
  EXPECT_EQ(gAppData->Modified, 0);
}

}  // namespace
