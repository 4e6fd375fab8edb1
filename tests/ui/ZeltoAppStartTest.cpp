// The program's start and end: arguments into the trace slots, the version reset, the close
// question and what it stores, context help by F1, dropped files, and the entry routine run
// whole (single instance, File > Exit, the INI written at the end, an escaped exception).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/IniFile.h"
#include "dialogs/MessageDlgTemplate.h"
#include "platform/Files.h"
#include "platform/Help.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/Printer.h"
#include "platform/SingleInstance.h"
#include "platform/VersionInfo.h"
#include "platform/testing/DropDriver.h"
#include "platform/testing/HelpRecorder.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/MenuDriver.h"
#include "platform/testing/PrinterSeam.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/ui/AppStartFixture.h"
#include "trace/OtdrDataList.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoDialog.h"
#include "ui/ZeltoMDIChildTraceView.h"

namespace {

using apptest::AppStart;
using platform::testing::HelpCall;
using platform::testing::MenuDriver;
using platform::testing::ScopedHelpRecorder;
using platform::testing::ScriptedMessageBoxes;
using platform::testing::WindowDriver;

constexpr char kExitQuestion[] = "Closing this software. Are you sure ?";
constexpr uint32_t kExitStyle = platform::kMbOkCancel | platform::kMbIconQuestion;

// Runs in a directory and returns to the one before.
class InDirectory {
 public:
  explicit InDirectory(const std::string& dir) {
    char buf[4096];
    if (getcwd(buf, sizeof buf)) saved_ = buf;
    EXPECT_EQ(chdir(dir.c_str()), 0) << dir;
  }
  ~InDirectory() {
    if (!saved_.empty() && chdir(saved_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << saved_;
  }

 private:
  std::string saved_;
};

// The Help menu is the bar's last title.
int32_t HelpTitle(const MenuDriver& menus) { return static_cast<int32_t>(menus.BarItems().size()) - 1; }

std::vector<std::string> SlotPaths() {
  std::vector<std::string> paths;
  for (int32_t slot = 0; slot < OtdrDataList::kSlotCount; ++slot) {
    const ZeltoOtdrData* t = gOtdrDataList->GetTrace(slot);
    paths.push_back(t ? t->Path : "");
  }
  return paths;
}

// ---- Arguments and the remembered traces

TEST_F(AppStart, ArgumentsReplaceTheRememberedTracesInTheFirstSlots) {
  const std::string a = apptest::WriteTraceFile(dir.File("A.VTD"));
  const std::string b = apptest::WriteTraceFile(dir.File("B.VTD"));
  const std::string c = apptest::WriteTraceFile(dir.File("C.VTD"));
  const std::string remembered = apptest::WriteTraceFile(dir.File("R.VTD"));
  // With debug mode off the remembered list is not read; with it on it would be, and the
  // arguments still win.
  for (const char* debug : {"Off", "On"}) {
    SCOPED_TRACE(debug);
    WriteIni(std::string("[Debug]\r\nDebugMode=") + debug + "\r\n[File]\r\nDataFile1=" + remembered +
             "\r\nDataFile4=" + remembered + "\r\nCurrentDataFile=4\r\n");
    InDirectory here(dir.Path());
    // A name CP932 cannot hold and a full path too long for the list are left out.
    const std::string tooLong = std::string(2100, 'L') + ".VTD";
    Start({"A.VTD", "\xF0\x9F\x98\x80.VTD", "./B.VTD", tooLong, "sub/../C.VTD"});
    EXPECT_EQ(SlotPaths(), (std::vector<std::string>{a, b, c, "", "", "", "", ""}));
    EXPECT_STREQ(gAppData->DataFile[2], c.c_str());
    EXPECT_STREQ(gAppData->DataFile[3], "");
    // The remembered current slot (3) is empty now: the last opened stays current.
    EXPECT_EQ(gOtdrDataList->GetCurrentSlot(), 2);
    Stop();
  }
}

TEST_F(AppStart, TheRememberedTracesReopenInTheirSlotsWithTheirCurrentOne) {
  const std::string a = apptest::WriteTraceFile(dir.File("A.VTD"));
  const std::string b = apptest::WriteTraceFile(dir.File("B.VTD"));
  WriteIni("[Debug]\r\nDebugMode=On\r\n[File]\r\nDataFile2=" + a + "\r\nDataFile5=" + b +
           "\r\nDataFile6=" + dir.File("MISSING.VTD") + "\r\nCurrentDataFile=2\r\n");
  ScriptedMessageBoxes boxes;
  boxes.Expect("Failed to readout the file.", platform::kMbOk | platform::kMbIconWarning, platform::kIdOk);
  Start();
  EXPECT_EQ(SlotPaths(), (std::vector<std::string>{"", a, "", "", b, "", "", ""}));
  EXPECT_EQ(gOtdrDataList->GetCurrentSlot(), 1);
  EXPECT_EQ(boxes.Pending(), 0u);
}

// ---- Settings of a pre-release version

TEST_F(AppStart, SettingsOfAPreReleaseAreResetOnlyByAVersionedRelease) {
  struct Case {
    const char* stored;
    bool versionData;
    bool reset;
    const char* versionAfter;
  };
  const Case cases[] = {
      {"0.9", true, true, "2.55.01"},
      {"0.9", false, false, ""},  // no version data: nothing to compare with
      {"2.50", true, false, "2.55.01"},
      {"10.1", true, false, "2.55.01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    WriteIni(std::string("[KX6604B]\r\nVersion=") + c.stored + "\r\n[Color]\r\nGrid=Yellow\r\n");
    std::unique_ptr<platform::testing::ScopedVersionData> none;
    if (!c.versionData) none = std::make_unique<platform::testing::ScopedVersionData>();
    Start();
    EXPECT_EQ(gAppData->GridColor, c.reset ? 9 : 6);
    EXPECT_STREQ(gAppData->VersionText, c.versionAfter);
    Stop();
  }
}

TEST(ZeltoFrameVersion, TheFileVersionComesFromTheVersionData) {
  char text[32] = "x";
  ZeltoFrame::GetFileVersion(text, sizeof text);
  EXPECT_STREQ(text, "2.55.01");
  {
    platform::testing::ScopedVersionData none;
    ZeltoFrame::GetFileVersion(text, sizeof text);
    EXPECT_STREQ(text, "");
  }
  char small[3] = {};
  ZeltoFrame::GetFileVersion(small, sizeof small);
  EXPECT_STREQ(small, "2.");
}

// ---- Closing

TEST_F(AppStart, CloseStoresTheViewAndTheTracesAndAsksAboutChanges) {
  struct Case {
    int32_t debugMode;
    int32_t view;  // receiver kind of the active stand-in view, -1 none
    int32_t answer;
    int32_t storedWindow;
  };
  const Case cases[] = {
      {0, ReceiverTraceView, platform::kIdCancel, 1}, {0, ReceiverMarkerView, platform::kIdOk, 2},
      {1, ReceiverOverview, platform::kIdCancel, 3},  {1, ReceiverEventList, platform::kIdOk, 4},
      {1, -1, platform::kIdCancel, 255},              {0, ReceiverBothEnds, platform::kIdOk, 255},
  };
  const std::string a = apptest::WriteTraceFile(dir.File("A.VTD"));
  const std::string b = apptest::WriteTraceFile(dir.File("B.VTD"));
  const std::string remembered = dir.File("R.VTD");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.debugMode) + "/" + std::to_string(c.view) + "/" + std::to_string(c.answer));
    Start();
    gAppData->DebugMode = c.debugMode;
    gAppData->SetDataFile(7, remembered.c_str());
    gAppData->SetCurrentDataFile(7);
    ASSERT_EQ(gOtdrDataList->Open(a.c_str(), 2), 1);
    ASSERT_EQ(gOtdrDataList->Open(b.c_str(), 5), 1);
    gOtdrDataList->Select(2);
    if (c.view >= 0) {
      apptest::OpenStandInView(Frame(), c.view);
    } else {
      CloseViews();  // the start opened them: closed, no view is active
    }

    ScriptedMessageBoxes boxes;
    boxes.Expect(kExitQuestion, kExitStyle, c.answer);
    EXPECT_EQ(app->CanClose(), c.answer == platform::kIdOk);
    EXPECT_EQ(boxes.Pending(), 0u);
    // What was stored stays stored, whatever the answer.
    EXPECT_EQ(gAppData->CurrentWindow, c.storedWindow);
    if (c.debugMode == 1) {
      EXPECT_STREQ(gAppData->DataFile[2], a.c_str());
      EXPECT_STREQ(gAppData->DataFile[5], b.c_str());
      EXPECT_STREQ(gAppData->DataFile[7], "");
      EXPECT_EQ(gAppData->CurrentDataFile, 2);
    } else {
      EXPECT_STREQ(gAppData->DataFile[2], "");
      EXPECT_STREQ(gAppData->DataFile[7], remembered.c_str());
      EXPECT_EQ(gAppData->CurrentDataFile, 7);
    }
    EXPECT_TRUE(Frame().IsCreated()) << "asking never closes";
    Stop();
  }
}

TEST_F(AppStart, OnlyAChangeMakesTheCloseAsk) {
  Start();
  {
    ScriptedMessageBoxes boxes;  // the version stored at the start is a change
    boxes.Expect(kExitQuestion, kExitStyle, platform::kIdCancel);
    EXPECT_FALSE(app->CanClose());
  }
  gAppData->Modified = 0;  // as after a save
  {
    ScriptedMessageBoxes none;  // nothing changed since: no question
    EXPECT_TRUE(app->CanClose());
  }
  // Only another active view is a change, and asks (the start left the trace view active).
  apptest::OpenStandInView(Frame(), ReceiverMarkerView);
  ScriptedMessageBoxes boxes;
  boxes.Expect(kExitQuestion, kExitStyle, platform::kIdOk);
  EXPECT_TRUE(app->CanClose());
  EXPECT_EQ(boxes.Pending(), 0u);
}

// ---- Help

TEST_F(AppStart, HelpKeysAndHelpMode) {
  ScopedHelpRecorder help;
  Start();
  const std::string helpFile = dir.File("KX6604B.HLP");
  WindowDriver screen(Frame());

  // F1 on a highlighted menu item: help on that command, and the command does not run.
  MenuDriver menus(Frame());
  ASSERT_TRUE(menus.OpenPopup(0));
  ASSERT_TRUE(menus.Highlight(CmExitId));
  {
    ScriptedMessageBoxes none;  // Exit would ask
    menus.PressKey(platform::kVkF1);
    WindowDriver::Drain();
  }
  ASSERT_EQ(help.Calls().size(), 1u);
  EXPECT_EQ(help.Calls()[0].kind, HelpCall::Context);
  EXPECT_EQ(help.Calls()[0].file, helpFile);
  EXPECT_EQ(help.Calls()[0].context, CmExitId);
  EXPECT_FALSE(app->IsHelpMode());
  EXPECT_TRUE(Frame().IsCreated());
  help.Clear();

  // F1 in a window: the contents; with Shift: nothing.
  Client().SetFocus();
  screen.KeyPress(platform::kVkF1);
  WindowDriver::Drain();
  ASSERT_EQ(help.Calls().size(), 1u);
  EXPECT_EQ(help.Calls()[0].kind, HelpCall::Contents);
  EXPECT_EQ(help.Calls()[0].file, helpFile);
  help.Clear();
  screen.KeyPress(platform::kVkF1, platform::kMkShift);
  WindowDriver::Drain();
  EXPECT_TRUE(help.Calls().empty());

  // Help mode on without a highlighted item: Esc leaves it and the next command runs.
  ASSERT_TRUE(menus.OpenPopup(0));
  menus.PressKey(platform::kVkF1);
  WindowDriver::Drain();
  menus.Close();
  EXPECT_TRUE(app->IsHelpMode());
  screen.KeyPress(platform::kVkEscape);
  WindowDriver::Drain();
  EXPECT_FALSE(app->IsHelpMode());
  EXPECT_TRUE(help.Calls().empty());
}

TEST_F(AppStart, HelpContentsMarksHelpUsedAndTheCloseQuitsIt) {
  ScopedHelpRecorder help;
  Start();
  MenuDriver menus(Frame());
  ASSERT_TRUE(menus.OpenPopup(HelpTitle(menus)));
  ASSERT_TRUE(menus.Choose(CmHelpContentsId));
  WindowDriver::Drain();
  ASSERT_EQ(help.Calls().size(), 1u);
  EXPECT_EQ(help.Calls()[0].kind, HelpCall::Contents);
  EXPECT_TRUE(app->IsHelpUsed());
  help.Clear();

  ScriptedMessageBoxes boxes;
  boxes.Expect(kExitQuestion, kExitStyle, platform::kIdOk);
  EXPECT_TRUE(app->CanClose());
  ASSERT_EQ(help.Calls().size(), 1u);
  EXPECT_EQ(help.Calls()[0].kind, HelpCall::Quit);
  EXPECT_EQ(help.Calls()[0].file, dir.File("KX6604B.HLP"));

  // A help file that cannot be shown leaves the flag clear.
  help.FailFile(dir.File("KX6604B.HLP"));
  ASSERT_TRUE(menus.OpenPopup(HelpTitle(menus)));
  ASSERT_TRUE(menus.Choose(CmHelpUsingId));
  WindowDriver::Drain();
  EXPECT_FALSE(app->IsHelpUsed());
}

TEST_F(AppStart, HelpAboutRunsTheAboutBox) {
  Start();
  platform::testing::ScriptedDialogs dialogs;
  dialogs.Expect(2000, [](platform::testing::DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "About");
    EXPECT_EQ(d.Text(2001), "Version 2.55");
    d.PressEnter();
  }, 1);
  MenuDriver menus(Frame());
  ASSERT_TRUE(menus.OpenPopup(HelpTitle(menus)));
  const std::vector<platform::MenuItem> items = menus.Items();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_FALSE(items[3].grayed);
  ASSERT_TRUE(menus.Choose(CmAboutId));
  WindowDriver::Drain();
  EXPECT_EQ(dialogs.Pending(), 0u);
}

// ---- Dropped files

TEST_F(AppStart, DroppedFilesOpenInTheOrderGiven) {
  Start();
  const std::string b = apptest::WriteTraceFile(dir.File("B.VTD"));
  const std::string a = apptest::WriteTraceFile(dir.File("A;1.VTD"));  // a name the open list would split
  ASSERT_TRUE(platform::testing::DropFiles(Client(), {b, a}, platform::Point{20, 20}));
  WindowDriver::Drain();
  EXPECT_EQ(SlotPaths(), (std::vector<std::string>{b, a, "", "", "", "", "", ""}));
  EXPECT_EQ(gOtdrDataList->GetCurrentSlot(), 1);
}

// ---- The printer

TEST_F(AppStart, AChangedDefaultPrinterReplacesThePrinterObject) {
  using platform::PrinterEntry;
  using platform::PrinterState;
  const PrinterEntry a{"LaserA", "drv", "usb:a", PrinterState::Idle, true};
  const PrinterEntry b{"LaserB", "drv", "usb:b", PrinterState::Idle, true};
  platform::testing::ScopedPrinterList printers({a});
  Start();
  // No printer object yet: a notice makes none.
  app->EvWinIniChange("windows");
  EXPECT_EQ(app->PeekPrinter(), nullptr);
  platform::Printer* first = &app->GetPrinter();
  EXPECT_EQ(first->DeviceName(), "LaserA");

  // The system's notice of a changed list reaches the application: it replaces the printer
  // only when the default is another one, or in error.
  struct Step {
    std::vector<PrinterEntry> list;
    bool replaced;
    const char* device;
  };
  PrinterEntry aInError = a;
  aInError.state = PrinterState::Error;
  PrinterEntry aNotDefault = a;
  aNotDefault.isDefault = false;
  PrinterEntry bNotDefault = b;
  bNotDefault.isDefault = false;
  const Step steps[] = {
      {{a, {"Other", "drv", "lpd:x", PrinterState::Idle, false}}, false, "LaserA"},  // the same default
      {{aNotDefault, b}, true, "LaserB"},
      {{aInError, bNotDefault}, true, "LaserA"},
      {{aInError}, true, "LaserA"},  // its device data has an error
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.device);
    platform::Printer* before = app->PeekPrinter();
    printers.Set(s.list);
    platform::RereadPrinters();
    WindowDriver::Drain();
    EXPECT_EQ(app->PeekPrinter() != before, s.replaced);
    ASSERT_NE(app->PeekPrinter(), nullptr);
    EXPECT_EQ(app->PeekPrinter()->DeviceName(), s.device);
  }
  // A change of another section is not about printers.
  printers.Set({b});
  platform::RereadPrinters();
  platform::Printer* before = app->PeekPrinter();
  app->EvWinIniChange("devices");
  EXPECT_EQ(app->PeekPrinter(), before);
  WindowDriver::Drain();
  EXPECT_EQ(app->PeekPrinter()->DeviceName(), "LaserB");
}

// ---- The entry routine

TEST(OwlMain, FileExitAfterTheQuestionEndsWithZeroAndWritesTheIniWhole) {
  testing_support::TempDir dir;
  bool started = false;
  ScriptedMessageBoxes boxes;
  boxes.Expect(kExitQuestion, kExitStyle, platform::kIdOk);
  auto script = [&](ZeltoApp& app) {
    started = true;
    EXPECT_EQ(gFrameWindow, app.GetMainWindow());
    apptest::OpenStandInView(*app.GetMainWindow(), ReceiverTraceView);
    platform::testing::RunSoon([&app] {
      MenuDriver menus(*app.GetMainWindow());
      ASSERT_TRUE(menus.OpenPopup(0));
      ASSERT_TRUE(menus.Choose(CmExitId));
    });
  };
  EXPECT_EQ(apptest::RunOwlMain(dir.Path(), "Exit", script), 0);
  EXPECT_TRUE(started);
  EXPECT_EQ(boxes.Pending(), 0u);
  EXPECT_EQ(gGlobalObject, nullptr);
  EXPECT_EQ(gZeltoApp, nullptr);
  EXPECT_EQ(gFrameWindow, nullptr);

  // Every section is written, the active view among them; no temporary file is left.
  const std::string ini = testing_support::ReadFileBytes(dir.File("KX6604B.INI"));
  for (const char* line : {"[KX6604B]", "Version=2.55.01", "[Color]", "[Window]", "CurrentWindow=TraceView"})
    EXPECT_NE(ini.find(line), std::string::npos) << line;
  std::vector<std::string> names;
  ASSERT_TRUE(platform::ListDirectory(dir.Path().c_str(), "*", platform::ListKind::Files, names));
  for (const std::string& name : names) EXPECT_TRUE(name == "KX6604B.INI" || name == "REPORT.INI") << name;

  GlobalObject again;
  gGlobalObject = &again;
  again.UseProgramDirectory(dir.Path().c_str());
  again.CreateAll();
  EXPECT_EQ(gAppData->CurrentWindow, 1);
  EXPECT_STREQ(gAppData->VersionText, "2.55.01");
  again.DestroyAll();
  gGlobalObject = nullptr;
}

// A question of the running program is its own message dialog, Help button and all: the FIL
// button of the trace view asks before the events are searched again.
TEST(OwlMain, AQuestionIsTheProgramsMessageDialogWithItsHelpButton) {
  testing_support::TempDir dir;
  const std::string trace = apptest::WriteTraceFile(dir.File("A.VTD"));
  ScopedHelpRecorder help;
  platform::testing::ScriptedDialogs dialogs;
  dialogs.Expect(kMessageDlgTemplateId, [](platform::testing::DialogDriver& d) {
    EXPECT_EQ(d.Text(kMessageDlgTextId), "Resuming the Auto Search. Are you sure ?");
    for (int32_t id : {kIdDlgOk, kIdDlgCancel, kIdDlgHelp}) EXPECT_TRUE(d.IsVisible(id)) << id;
    EXPECT_EQ(d.Text(kIdDlgHelp), "Help");
    d.Click(kIdDlgHelp);
    EXPECT_TRUE(d.IsVisible(kIdDlgOk)) << "Help leaves the question open";
    d.Click(kIdDlgCancel);
  }, 2);
  ScriptedMessageBoxes none;  // not the plain box
  int32_t searchAfter = -1;
  auto script = [&](ZeltoApp& app) {
    platform::testing::RunSoon([&app, &searchAfter] {
      ZeltoMDIChildTraceView* view = ZeltoMDIChildTraceView::Open();
      if (view && view->FilButton() && gOtdrDataList->GetTrace(-1)) {
        WindowDriver(*view->FilButton()).Click({3, 3});
        WindowDriver::Drain();
        searchAfter = gOtdrDataList->GetTrace(-1)->AutoSearchEnabled;
      }
      app.GetMainWindow()->Destroy();  // the run ends, whatever was answered
    });
  };
  EXPECT_EQ(apptest::RunOwlMain(dir.Path(), "Question", script, {trace}), 0);
  EXPECT_EQ(dialogs.Pending(), 0u);
  EXPECT_EQ(searchAfter, 0) << "declined: not asked again for this trace";
  ASSERT_EQ(help.Calls().size(), 1u);
  EXPECT_EQ(help.Calls()[0].context, HelpContextTable[36]);
}

TEST(OwlMain, ASecondStartRaisesTheRunningOneAndEndsAtOnce) {
  testing_support::TempDir dir;
  const std::string key = apptest::UniqueInstanceKey("Second");
  platform::SingleInstance running(key.c_str());
  ASSERT_TRUE(running.Acquire());
  int raised = 0;
  running.SetRaiseHandler([&] { ++raised; });
  StartOptions options;
  options.programDirectory = dir.Path().c_str();
  options.instanceKey = key.c_str();
  bool started = false;
  options.started = [&](ZeltoApp&) { started = true; };
  char arg0[] = "zelto";
  char* argv[] = {arg0, nullptr};
  EXPECT_EQ(OwlMain(1, argv, options), 0);
  EXPECT_FALSE(started);
  EXPECT_EQ(dir.EntryCount(), 0) << "no state was made";
  for (int i = 0; i < 200 && raised == 0; ++i) {
    WindowDriver::ProcessEvents();
    usleep(5000);
  }
  EXPECT_EQ(raised, 1);
}

TEST(OwlMain, AnEscapedExceptionIsShownAndTheStateStillSaved) {
  testing_support::TempDir dir;
  ScriptedMessageBoxes boxes;
  boxes.Expect("out of order", platform::kMbOk, platform::kIdOk);
  EXPECT_EQ(apptest::RunOwlMain(dir.Path(), "Throw", [](ZeltoApp&) { throw std::runtime_error("out of order"); }), -1);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].caption, "Exception");
  EXPECT_EQ(gGlobalObject, nullptr);
  // The version stored at the start was saved on the way out.
  const std::string ini = testing_support::ReadFileBytes(dir.File("KX6604B.INI"));
  EXPECT_NE(ini.find("Version=2.55.01"), std::string::npos);
}

}  // namespace
