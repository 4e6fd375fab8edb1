// The View and Trace menus end to end: the whole program started on two saved traces, driven
// through its menu bar, its real dialogs and the scripted boxes, then left by File > Exit; what
// the user sees on the screen and what the settings file holds afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ZeltoResource.h"
#include "dialogs/MessageDlgTemplate.h"
#include "dialogs/ZeltoColorDlg.h"
#include "dialogs/ZeltoThresholdsDlg.h"
#include "platform/MessageBox.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/MenuDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/ui/AppStartFixture.h"
#include "trace/OtdrDataList.h"
#include "ui/TraceViewGraph.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoDialog.h"
#include "ui/ZeltoMDIChildTraceView.h"

namespace {

using platform::Colour;
using platform::testing::DialogDriver;
using platform::testing::MenuDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::ScriptedMessageBoxes;
using platform::testing::WindowDriver;
using apptest::IniLine;

constexpr int32_t kReturnEdit = 2082;
// Places of the bar and of the pop-ups that hold other pop-ups.
constexpr int32_t kViewMenu = 1;
constexpr int32_t kTraceMenu = 2;
constexpr int32_t kDefaultPopup = 10;    // in View
constexpr int32_t kAutoSearchPopup = 2;  // in Trace

struct Recorder : UpdateReceiver {
  void UpdateView(int32_t code) override { codes.push_back(code); }
  std::vector<int32_t> codes;
};

int32_t PixelsOf(const platform::Bitmap& image, Colour colour) {
  int32_t n = 0;
  for (int32_t y = 0; y < image.Height(); ++y)
    for (int32_t x = 0; x < image.Width(); ++x) n += image.PixelAt(x, y) == colour;
  return n;
}

TEST(ViewMenuEndToEnd, TheViewsTheThresholdsAndTheColoursReachTheScreenAndTheSettingsFile) {
  testing_support::TempDir dir;
  const std::string a = apptest::WriteTraceFile(dir.File("A.VTD"));
  const std::string sor = dir.File("B.SOR");
  testing_support::WriteFileBytes(sor, testing_support::ReadFileBytes(testing_support::ShippedSor("demo_ab.sor")));
  ScriptedMessageBoxes boxes;
  Recorder recorder;
  bool ran = false;
  WindowLayout traceStored;
  auto script = [&](ZeltoApp& app) {
    ZeltoFrame& frame = *app.GetMainWindow();
    platform::testing::RunSoon([&] {
      ZeltoMDIClient& client = *gMdiClient;
      MenuDriver menus(frame);
      auto choose = [&](int32_t title, std::vector<int32_t> popups, int32_t id) {
        ASSERT_TRUE(menus.OpenPopup(title));
        for (int32_t p : popups) ASSERT_TRUE(menus.OpenSubPopup(p));
        ASSERT_TRUE(menus.Choose(id)) << id;
        WindowDriver::Drain();
      };
      ASSERT_EQ(gOtdrDataList->GetCount(), 2);

      // View > Trace View twice: closed, then open normal at its stored place.
      ASSERT_NE(ZeltoMDIChildTraceView::Open(), nullptr);
      choose(kViewMenu, {}, CmTraceViewId);
      EXPECT_EQ(ZeltoMDIChildTraceView::Open(), nullptr);
      gAppData->WindowLayouts[ViewTraceView] = WindowLayout{8, 6, 560, 360, ShowNormal};
      choose(kViewMenu, {}, CmTraceViewId);
      ZeltoMDIChildTraceView* view = ZeltoMDIChildTraceView::Open();
      ASSERT_NE(view, nullptr);
      const platform::Rect placed = view->GetPlacement();
      EXPECT_EQ(placed.left, 8);
      EXPECT_EQ(placed.top, 6);
      EXPECT_EQ(placed.right - placed.left, 560);
      EXPECT_FALSE(view->IsZoomed());

      // Overview closed, Default > Memory (OK), then Default > Execute: it stays closed.
      choose(kViewMenu, {}, CmOverviewId);
      ASSERT_EQ(client.GetView(ViewOverview), nullptr);
      {
        // The question is the program's message dialog, with its Help button.
        ScriptedDialogs question;
        question.Expect(kMessageDlgTemplateId, [](DialogDriver& m) {
          EXPECT_EQ(m.Text(kMessageDlgTextId), std::string(gZeltoLib->GetText(143)) + "\n" + gZeltoLib->GetText(425));
          EXPECT_TRUE(m.IsVisible(kIdDlgHelp));
          m.Click(kIdDlgOk);
        }, 1);
        choose(kViewMenu, {kDefaultPopup}, CmDefaultMemoryId);
        EXPECT_EQ(question.Pending(), 0u);
      }
      EXPECT_EQ(gAppData->WindowLayouts[ViewOverview].ShowState, ShowNothing);
      traceStored = gAppData->WindowLayouts[ViewTraceView];
      EXPECT_EQ(traceStored, (WindowLayout{8, 6, 560, 360, ShowNormal}));
      choose(kViewMenu, {kDefaultPopup}, CmDefaultExecuteId);
      EXPECT_EQ(client.GetView(ViewOverview), nullptr);
      EXPECT_NE(client.GetView(ViewTraceView), nullptr);

      // The SOR trace made current from the View menu, then Trace > Auto Search > Thresholds
      // with a return loss of 80 confirmed by Enter: a SOR trace holds at most 60 dB.
      choose(kViewMenu, {}, CmSelectTrace0Id + 1);
      ZeltoOtdrData* t = gOtdrDataList->GetTrace(-1);
      ASSERT_NE(t, nullptr);
      ASSERT_EQ(t->FileType, FileTypeSor);
      ASSERT_GT(t->UsedEventCount(), 0);
      ASSERT_EQ(t->Modified, 0);
      SetUpdateReceiver(ReceiverBothEnds, &recorder);
      {
        ScriptedDialogs dialogs;
        dialogs.Expect(kThresholdsDlgTemplateId, [](DialogDriver& d) {
          d.Paste(kReturnEdit, "80");
          d.PressEnter();
        }, 1);
        choose(kTraceMenu, {kAutoSearchPopup}, CmThresholdsId);
        EXPECT_EQ(dialogs.Pending(), 0u);
      }
      SetUpdateReceiver(ReceiverBothEnds, nullptr);
      EXPECT_EQ(t->Header->ReturnLossThreshold, 60000);
      EXPECT_EQ(t->Modified, 1);
      EXPECT_EQ(recorder.codes, (std::vector<int32_t>{UpdEventTable, UpdViewCondition}))
          << "the search ran again, then the views were told";

      // Colours away from the defaults, then View > Color, Initialize, OK: the trace view shows
      // the default background and the first trace's default colour.
      gAppData->SetBackgroundColor(15);
      gAppData->SetWaveformColor(0, 12);
      gZeltoLib->BroadcastUpdate(UpdColor);
      {
        ScriptedDialogs dialogs;
        dialogs.Expect(kColorDlgTemplateId, [](DialogDriver& d) {
          d.Click(kIdDlgInitialize);
          d.Click(kIdDlgOk);
        }, 1);
        choose(kViewMenu, {}, CmColorId);
        EXPECT_EQ(dialogs.Pending(), 0u);
      }
      view = ZeltoMDIChildTraceView::Open();
      ASSERT_NE(view, nullptr);
      WindowDriver(*view->Graph()).PaintNow();
      WindowDriver::Drain();
      const platform::Bitmap shown = WindowDriver(*view->Graph()).Grab();
      const int32_t area = shown.Width() * shown.Height();
      EXPECT_GT(PixelsOf(shown, ZeltoResource::GetColor(0)), area / 2) << "the default background";
      EXPECT_EQ(PixelsOf(shown, ZeltoResource::GetColor(15)), 0) << "the white background is gone";
      EXPECT_GT(PixelsOf(shown, ZeltoResource::GetColor(6)), 100) << "trace 1 in its default colour";
      EXPECT_EQ(PixelsOf(shown, ZeltoResource::GetColor(12)), 0);

      // File > Exit: the modified SOR trace is asked about first.
      boxes.Expect(gZeltoLib->GetText(135), platform::kMbOkCancel | platform::kMbIconQuestion, platform::kIdOk);
      ran = true;
      choose(0, {}, CmExitId);
    });
  };
  EXPECT_EQ(apptest::RunOwlMain(dir.Path(), "ViewMenu", script, {a, sor}), 0);
  ASSERT_TRUE(ran);
  EXPECT_EQ(boxes.Pending(), 0u);

  // The settings file holds the memorised layouts, and nothing half-written lies beside it.
  const std::string ini = testing_support::ReadFileBytes(dir.File("KX6604B.INI"));
  EXPECT_EQ(IniLine(ini, "Window", "TraceView"), "TraceView=8,6,560,360,Normal");
  const std::string overview = IniLine(ini, "Window", "Overview");
  EXPECT_EQ(overview.substr(overview.rfind(',') + 1), "Nothing") << overview;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "KX6604B.INI" || name == "A.VTD" || name == "B.SOR") << name << " should not be there";
  }
}

}  // namespace
