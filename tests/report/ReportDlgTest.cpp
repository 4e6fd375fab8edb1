// The data-file definition window run as its user runs it: page 0's numbers and Next, Clear,
// the allocation of a site's files to the cores, the questions and refusals, and a whole
// definition through the report controller with the real open dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/TraceFiles.h"
#include "core/ZeltoAppData.h"
#include "dialogs/FileDialogRequest.h"
#include "dialogs/MessageDlg.h"
#include "dialogs/MessageDlgTemplate.h"
#include "dialogs/ZeltoLabelOpenDlg.h"
#include "dialogs/ZeltoOpenDlg.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/ScrollBar.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/HelpRecorder.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/WindowDriver.h"
#include "report/MakeReportWindow.h"
#include "report/ReportData.h"
#include "report/ReportDlg.h"
#include "report/ReportFlow.h"
#include "tests/core/GlobalFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TraFileBuilder.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoDialog.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::ScriptedMessageBoxes;
using platform::testing::WindowDriver;
using Names = std::vector<std::string>;

// Each test states what the user will do in a ScriptedDialogs script and then runs the window
// modally on the fixture's own report. The lambda given to ExpectWindow acts while Execute is
// running, so checks on the window go inside it and checks on the stored data follow Execute. The
// script lists the dialogs in the order they open: the window first, then the questions raised by
// clicks inside it.
class ReportDlgTest : public GlobalFixture {
 protected:
  // The base set-up comes first, as Lib and gReportFlow are used right after it. The flow's mode,
  // step and change state get known values here because the tests compare the step and the change
  // state after the window has closed.
  void SetUp() override {
    GlobalFixture::SetUp();
    // The message dialog's template comes with the table it is read from.
    ASSERT_GT(kMessageDlgTemplate.controlCount, 0u);
    // The runner that was in place is kept so that TearDown can put it back; without that the real
    // message dialog would stay installed for whatever runs next in the process.
    previous_ = Lib().SetMessageDialogRunner(MessageDlg::Runner());
    ASSERT_NE(gReportFlow, nullptr);
    gReportFlow->SetMode(0);
    gReportFlow->SetStep(1);
    gReportFlow->SetChangeState(0);
  }
  // The runner is put back before the base class tears down, while Lib can still be relied on.
  void TearDown() override {
    Lib().SetMessageDialogRunner(previous_);
    GlobalFixture::TearDown();
  }

  // Runs the window on the report with the script's expectations already stated.
  int32_t Execute() { return ReportDlg(nullptr, &report).Execute(); }

  // Valid only while the window runs: gReportDlg is null once it has closed, so this belongs
  // inside a script's lambda. Sites count from 1 here, as the pages do, whereas the report's
  // directions count from 0.
  static MakeReportWindow& Site(int32_t site) { return *gReportDlg->SitePane(site); }
  // Reads exactly count names, whatever NumberOfCore says, so a test can also look at a core
  // behind the last one in use.
  Names NamesOf(int32_t direction, int32_t count) const {
    Names out;
    for (int32_t core = 0; core < count; ++core) out.push_back(report.GetDataFileName(direction, core));
    return out;
  }
  // Writes as many cores as names has and leaves the later ones as they were. A test that reuses
  // the report with a shorter list has to empty the rest itself.
  void SetNames(int32_t direction, const Names& names) {
    for (size_t core = 0; core < names.size(); ++core)
      report.SetDataFileName(direction, static_cast<int32_t>(core), names[core].c_str());
  }
  // Builds the request as a pick in the file dialog would leave it, so that ApplyChosenFile can be
  // called without opening a dialog. typeEntry is the row in the list of file types, not the
  // report's FileType: row 7 is SOR, which the report stores as 12.
  static FileDialogRequest Chosen(const std::string& dir, const std::string& name, int32_t typeEntry = 0) {
    FileDialogRequest r;
    std::snprintf(r.Path, sizeof r.Path, "%s/%s", dir.c_str(), name.c_str());
    std::snprintf(r.Directory, sizeof r.Directory, "%s", dir.c_str());
    r.SelectedType = typeEntry;
    return r;
  }
  // One byte is enough because the tests that use this look at file names only. Traces that must
  // really load are written by WriteTraces.
  static void Touch(const testing_support::TempDir& dir, const Names& files) {
    for (const std::string& f : files) testing_support::WriteFileBytes(dir.File(f), "x");
  }
  // Builds the expected text from the same text numbers that the window's message is made of; -1
  // stands for no third text.
  std::string Message(int32_t a, int32_t b, int32_t c = -1) { return Lib().JoinTexts(a, b, c); }

  // The window edits this object directly, so the tests can read the outcome from it even after
  // Cancel. It is separate from the global report.
  ReportData report;
  MessageDialogRunner* previous_ = nullptr;
};

// ---- page 0

TEST_F(ReportDlgTest, NumbersAreClampedWhenTheyAreLeftOrSpun) {
  // A row gives the numbers before, one action and the numbers after. A null typed selects the
  // spin button, and up is read only then.
  struct Case {
    const char* what;
    int32_t cores, start, events;
    int32_t field;       // the edit typed into or the spin used
    const char* typed;   // null: spin
    bool up;
    int32_t wantCores, wantStart, wantEvents;
  };
  // Cores stay within 1 to 1000, events within 1 to 100, and the last core number, start + cores -
  // 1, may not pass 9999. When it would, the start gives way and the core count stays: 1000 cores
  // from 9500 would end at 10499, so the start becomes 9000. Spinning 5 cores at 9995 up to 6
  // would end at 10000, so the start drops to 9994. An empty field counts as its minimum, 1.
  const Case kCases[] = {
      {"1000 cores from 9500", 1, 9500, 1, kReportCores, "1000", false, 1000, 9000, 1},
      {"start 9999 with 5 cores", 5, 1, 1, kReportStartCore, "9999", false, 5, 9995, 1},
      {"no cores", 3, 1, 1, kReportCores, "", false, 1, 1, 1},
      {"start 0", 3, 7, 1, kReportStartCore, "0", false, 3, 1, 1},
      {"no events", 3, 1, 9, kReportEvents, "", false, 3, 1, 1},
      {"150 events", 3, 1, 9, kReportEvents, "150", false, 3, 1, 100},
      {"cores spun past 1000", 1000, 1, 1, kReportCoresSpin, nullptr, true, 1000, 1, 1},
      {"cores spun up past the last number", 5, 9995, 1, kReportCoresSpin, nullptr, true, 6, 9994, 1},
      {"events spun below 1", 1, 1, 1, kReportEventsSpin, nullptr, false, 1, 1, 1},
      {"start spun below 1", 1, 1, 1, kReportStartSpin, nullptr, false, 1, 1, 1},
      {"events spun up", 1, 1, 99, kReportEventsSpin, nullptr, true, 1, 1, 100},
  };
  for (const Case& c : kCases) {
    report.NumberOfCore = c.cores;
    report.StartCoreNo = c.start;
    report.SetEventNum(c.events);
    ScriptedDialogs script;
    script.ExpectWindow("ReportDlg", [&](DialogDriver& d) {
      EXPECT_EQ(d.Caption(), "Define Data File(1)");
      if (c.typed) {
        d.Paste(c.field, c.typed);
        d.Focus(kReportDataClear);  // leaving the field commits it
      } else {
        d.Spin(c.field, c.up);
      }
      EXPECT_EQ(d.Text(kReportCores), std::to_string(c.wantCores)) << c.what;
      EXPECT_EQ(d.Text(kReportStartCore), std::to_string(c.wantStart)) << c.what;
      EXPECT_EQ(d.Text(kReportEvents), std::to_string(c.wantEvents)) << c.what;
      d.Click(kReportDataCancel);
    }, 2);
    // The result is 2 for Cancel, yet the checks below find the clamped numbers in the report: a
    // committed field is written at once and Cancel does not undo it. Whoever needs Cancel to undo
    // must hand the window a copy.
    EXPECT_EQ(Execute(), 2) << c.what;
    EXPECT_EQ(report.NumberOfCore, c.wantCores) << c.what;
    EXPECT_EQ(report.StartCoreNo, c.wantStart) << c.what;
    EXPECT_EQ(report.GetEventNum(), c.wantEvents) << c.what;
  }
}

// Escape and Enter act on the edit being typed into and leave the window open, so neither works
// here as Cancel or Next.
TEST_F(ReportDlgTest, EscRestoresAFieldAndEnterCommitsIt) {
  report.NumberOfCore = 12;
  ScriptedDialogs script;
  script.ExpectWindow("ReportDlg", [&](DialogDriver& d) {
    d.Paste(kReportCores, "40");
    d.PressEscape();
    EXPECT_EQ(d.Text(kReportCores), "12");
    d.Paste(kReportCores, "2000");
    // 2000 is clamped to 1000 on commit, and the focus stays in the field. The Tab that follows
    // therefore starts from the cores edit.
    d.PressEnter();
    EXPECT_EQ(d.Text(kReportCores), "1000");
    EXPECT_EQ(d.FocusId(), kReportCores);
    d.Key(platform::kVkTab);
    EXPECT_EQ(d.FocusId(), kReportStartCore);
    d.Key(platform::kVkTab);
    d.Key(platform::kVkTab);  // the direction combo is disabled in a total-table report
    EXPECT_EQ(d.FocusId(), kReportFileType);
    d.Click(kReportDataCancel);
  }, 2);
  EXPECT_EQ(Execute(), 2);
  EXPECT_EQ(report.NumberOfCore, 1000);
}

TEST_F(ReportDlgTest, TheTableTypeDecidesTheDirection) {
  struct Case { int32_t format; Names items; const char* shown; int32_t meas; };
  const Case kCases[] = {{0, {"1 Way"}, "1 Way", 0}, {3, {"1 Way", "2 Way"}, "2 Way", 1}};
  for (const Case& c : kCases) {
    report.TableFormat = c.format;
    // The mode starts as the opposite of the expected one, so the check after the run passes only
    // if the window has derived it from the table format.
    report.SetMeasMode(1 - c.meas);
    ScriptedDialogs script;
    script.ExpectWindow("ReportDlg", [&](DialogDriver& d) {
      EXPECT_EQ(d.Text(kReportTableType), c.format == 3 ? "Type B" : "Type A1");
      EXPECT_FALSE(d.IsEnabled(kReportDirection));
      EXPECT_EQ(d.Items(kReportDirection), c.items);
      EXPECT_EQ(d.Text(kReportDirection), c.shown);
      d.Click(kReportDataCancel);
    }, 2);
    EXPECT_EQ(Execute(), 2);
    EXPECT_EQ(report.GetMeasMode(), c.meas);
  }
}

TEST_F(ReportDlgTest, NextStartsTheFilesOverOnlyAfterAChange) {
  testing_support::TempDir dir;
  Touch(dir, {"1.TRA", "2.TRA", "1.SOR"});
  struct Case { const char* what; int32_t typeRow; int32_t state; bool cleared; };
  // A type row of -1 leaves page 0 untouched, so names, step and change state must survive Next.
  // Row 7 changes the file type, and Next then empties the names and the event data, sets the step
  // from 1 to 0 and the change state to 2.
  const Case kCases[] = {{"no change", -1, 0, false}, {"*.SOR", 7, 2, true}};
  for (const Case& c : kCases) {
    report.SetSiteDirectory(0, dir.Path().c_str());
    report.FileType = 0;
    report.NumberOfCore = 2;
    SetNames(0, {"1", "2"});
    // With at most 100 events the highest event has index 100, so slot 101 lies behind the ones in
    // use. The 77 there shows whether the event table was reset as a whole or only up to the
    // current count.
    report.Event[101].Distance[0] = 77;
    gReportFlow->SetStep(1);
    gReportFlow->SetChangeState(0);
    ScriptedDialogs script;
    script.ExpectWindow("ReportDlg", [&](DialogDriver& d) {
      EXPECT_EQ(d.Items(kReportFileType)[7], "SOR (*.SOR)");
      if (c.typeRow >= 0) d.ChooseFromList(kReportFileType, c.typeRow);
      d.Click(kReportDataNext);
      EXPECT_EQ(d.Caption(), "Define Data File(2)");
      DialogDriver site(Site(1));
      EXPECT_TRUE(site.Target().IsWindowVisible());
      EXPECT_EQ(site.Text(kSiteFileType), c.cleared ? "SOR (*.SOR)" : "KX5810/20 (*.TRA)");
      // Page 1 opens in both cases. After the start-over core 0 has no file, and the site's Next
      // stays disabled until it gets one.
      EXPECT_EQ(site.IsEnabled(kSiteNext), !c.cleared) << c.what << ": Next waits for core 0's file";
      site.Click(kSiteCancel);
    }, 2);
    EXPECT_EQ(Execute(), 2) << c.what;
    EXPECT_EQ(gReportFlow->GetChangeState(), c.state) << c.what;
    EXPECT_EQ(gReportFlow->GetStep(), c.cleared ? 0 : 1) << c.what;
    EXPECT_EQ(NamesOf(0, 2), c.cleared ? Names({"", ""}) : Names({"1", "2"})) << c.what;
    EXPECT_EQ(report.Event[101].Distance[0], c.cleared ? 0 : 77) << c.what;
  }
}

// Clear on an untouched report acts without a question. Once something has been set it asks first,
// and OK resets the data and the layout but spares both site folders.
TEST_F(ReportDlgTest, ClearAsksOnlyAfterAChangeAndKeepsTheFolders) {
  // A fresh set-up: nothing is asked (an unexpected dialog would fail the script).
  {
    ScriptedDialogs script;
    script.ExpectWindow("ReportDlg", [&](DialogDriver& d) {
      d.Click(kReportDataClear);
      d.Click(kReportDataCancel);
    }, 2);
    EXPECT_EQ(Execute(), 2);
  }
  report.TableFormat = 3;  // two way
  report.NumberOfCore = 30;
  report.SetSiteDirectory(0, "/first");
  report.SetSiteDirectory(1, "/second");
  report.SetDataFileName(0, 0, "5");
  report.SetSpliceLimit(0, 1, 4321);
  // Cancel has to come first: it leaves the report as set up above, so the OK pass still has
  // something to clear.
  for (int32_t answer : {kIdDlgCancel, kIdDlgOk}) {
    ScriptedDialogs script;
    script.ExpectWindow("ReportDlg", [&](DialogDriver& d) {
      d.Click(kReportDataClear);
      EXPECT_EQ(d.Text(kReportCores), answer == kIdDlgOk ? "1" : "30");
      d.Click(kReportDataCancel);
    }, 2);
    // The question opens from within the click on Clear, before that click returns. The core count
    // can therefore be checked on the very next line of the window's script.
    script.Expect(kMessageDlgTemplateId, [&](DialogDriver& m) {
      EXPECT_EQ(m.Text(kMessageDlgTextId), Message(212, 413));
      m.Click(answer);
    });
    EXPECT_EQ(Execute(), 2);
    EXPECT_EQ(report.NumberOfCore, answer == kIdDlgOk ? 1 : 30);
    EXPECT_STREQ(report.GetSiteDirectory(0), "/first");
    EXPECT_STREQ(report.GetSiteDirectory(1), "/second");
    EXPECT_STREQ(report.GetDataFileName(0, 0), answer == kIdDlgOk ? "" : "5");
    EXPECT_EQ(report.TableFormat, answer == kIdDlgOk ? 0 : 3) << "the layout is reset as well";
    EXPECT_EQ(report.GetMeasMode(), answer == kIdDlgOk ? 0 : 1);
  }
}

// ---- allocation

TEST_F(ReportDlgTest, APickedFileFillsTheCoresByModeAndOrder) {
  struct Case {
    const char* what;
    Names files;
    int32_t cores;
    int32_t manual, descending;
    Names before;
    int32_t row;
    const char* picked;
    Names after;
  };
  const Names nine = {"1.TRA", "2.TRA", "3.TRA", "4.TRA", "5.TRA", "6.TRA", "7.TRA", "8.TRA", "9.TRA"};
  // The list is in text order, so from 1 the next file is 10 and then 2. A file held by an earlier
  // core is passed over: with 5 on core 0, a pick of 4 for core 1 goes on with 6 and 7. When the
  // list runs out the remaining cores are left empty, as in 3, 2, 1. A stem of eleven digits is
  // not in the list, so that core and those after it are emptied. The sixth name of the first case
  // shows that a name behind the five cores in use is emptied too.
  const Case kCases[] = {
      {"ascending", nine, 5, 0, 0, {"9", "9", "9", "9", "9", "9"}, 0, "3.TRA", {"3", "4", "5", "6", "7", ""}},
      {"descending to the list start", nine, 5, 0, 1, {}, 0, "3.TRA", {"3", "2", "1", "", ""}},
      {"text order", {"1.TRA", "2.TRA", "10.TRA", "A1.TRA"}, 3, 0, 0, {}, 0, "1.TRA", {"1", "10", "2"}},
      {"a held file is skipped", nine, 4, 0, 0, {"5"}, 1, "4.TRA", {"5", "4", "6", "7"}},
      {"manual", nine, 4, 1, 0, {"1", "2", "3", "4"}, 2, "8.TRA", {"1", "2", "8", "4"}},
      {"a file not listed empties the rest", nine, 3, 0, 0, {"1", "2", "3"}, 1, "12345678901.TRA", {"1", "", ""}},
  };
  for (const Case& c : kCases) {
    testing_support::TempDir dir;
    Touch(dir, c.files);
    report.SetSiteDirectory(0, dir.Path().c_str());
    report.FileType = 0;
    report.NumberOfCore = c.cores;
    report.SetFileAutoManual(0, c.manual);
    report.SetFileOrder(0, c.descending);
    // The cases share one report, and SetNames writes only the names a case lists, so leftovers of
    // the previous case have to be removed first.
    for (int32_t core = 0; core < 10; ++core) report.SetDataFileName(0, core, "");
    SetNames(0, c.before);
    gReportFlow->SetChangeState(0);
    ScriptedDialogs script;
    script.ExpectWindow("ReportDlg", [&](DialogDriver& d) {
      d.Click(kReportDataNext);
      MakeReportWindow& pane = Site(1);
      // Stands for pressing the core button of that row. Nothing is scrolled here, so the row
      // number is also the core number.
      pane.CurrentRow = pane.SavedRow = c.row;
      pane.ApplyChosenFile(Chosen(dir.Path(), c.picked));
      // Command(1) ends the window with the result 2, the same as Cancel, whichever page is
      // showing.
      gReportDlg->Command(1);
    }, 2);
    Execute();
    EXPECT_EQ(NamesOf(0, static_cast<int32_t>(c.after.size())), c.after) << c.what;
    EXPECT_EQ(gReportFlow->GetChangeState(), c.manual ? 0 : 2) << c.what << ": only automatic allocation starts over";
  }
}

// The search for a holder must cover cores outside the six visible rows. Which cores count depends
// on the mode: automatic allocation rewrites the later cores, so only an earlier holder is a
// conflict, while in manual mode a later core keeps its file and conflicts as well.
TEST_F(ReportDlgTest, AFileHeldByAnyOtherCoreIsRefused) {
  testing_support::TempDir dir;
  Touch(dir, {"1.TRA", "2.TRA", "3.TRA", "4.TRA"});
  struct Case { const char* what; int32_t manual; int32_t holder; bool refused; };
  // The pick is always for core 8. Core 7 comes before it, so automatic mode refuses. Core 12
  // comes after it and is refused only in manual mode, where file 3 would otherwise sit on two
  // cores.
  const Case kCases[] = {
      {"automatic, an earlier core past the sixth", 0, 7, true},
      {"automatic, a later core is allocated anew", 0, 12, false},
      {"manual, a later core", 1, 12, true},
  };
  for (const Case& c : kCases) {
    report.SetSiteDirectory(0, dir.Path().c_str());
    report.NumberOfCore = 20;
    report.SetFileAutoManual(0, c.manual);
    for (int32_t core = 0; core < 20; ++core) report.SetDataFileName(0, core, core == c.holder ? "3" : "");
    report.SetDataFileName(0, 8, "1");
    // This warning is a plain message box and not the message dialog that asks the questions, so
    // it needs a script of its own.
    ScriptedMessageBoxes boxes;
    if (c.refused) boxes.Expect(Message(217, 421), platform::kMbOk | platform::kMbIconWarning, 1);
    ScriptedDialogs script;
    script.ExpectWindow("ReportDlg", [&](DialogDriver& d) {
      d.Click(kReportDataNext);
      MakeReportWindow& pane = Site(1);
      auto* bar = dynamic_cast<platform::ScrollBar*>(DialogDriver(pane).Find(kSiteScroll));
      ASSERT_NE(bar, nullptr);
      // Scrolled to 3, the six rows show cores 3 to 8. Row 5 is therefore core 8, and its button
      // reads 9 because the numbers start at 1.
      bar->UserScroll(platform::kSbThumbPosition, 3);
      EXPECT_EQ(DialogDriver(pane).Text(kSiteCoreButton0 + 5), "9") << "core 8 in the last row";
      pane.CurrentRow = pane.SavedRow = 5;
      pane.ApplyChosenFile(Chosen(dir.Path(), "3.TRA"));
      gReportDlg->Command(1);
    }, 2);
    Execute();
    EXPECT_EQ(boxes.Pending(), 0u) << c.what;
    EXPECT_STREQ(report.GetDataFileName(0, 8), c.refused ? "1" : "3") << c.what;
  }
}

// Taking the other site's folder is refused outright. A new file type or a new folder throws away
// the files already allocated, so it is asked about first, and Cancel must leave names, type and
// folder as they were.
TEST_F(ReportDlgTest, FolderAndTypeChangesAskAndTheSameFolderForBothSitesIsRefused) {
  testing_support::TempDir one, two;
  Touch(one, {"1.TRA", "2.TRA", "1.SOR"});
  Touch(two, {"1.TRA", "2.TRA"});
  struct Case {
    const char* what;
    int32_t site;
    const testing_support::TempDir* folder;
    int32_t typeEntry;
    int32_t first, second, third, answer;
    bool applied;
  };
  const Case kCases[] = {
      {"the other site's folder", 1, &two, 0, 213, 414, -1, kIdDlgOk, false},
      {"another folder, Cancel", 2, &one, 0, -1, -1, -1, 0, false},  // one is site 1's: refused first
      {"a new type, Cancel", 1, &one, 7, 216, 419, 420, kIdDlgCancel, false},
      {"a new type, OK", 1, &one, 7, 216, 419, 420, kIdDlgOk, true},
  };
  testing_support::TempDir three;
  Touch(three, {"1.TRA"});
  for (const Case& c : kCases) {
    report.TableFormat = 3;
    report.NumberOfCore = 2;
    report.FileType = 0;
    report.SetSiteDirectory(0, one.Path().c_str());
    report.SetSiteDirectory(1, two.Path().c_str());
    SetNames(0, {"2", "1"});
    SetNames(1, {"2", "1"});
    ScriptedDialogs script;
    script.ExpectWindow("ReportDlg", [&](DialogDriver& d) {
      d.Click(kReportDataNext);
      gReportDlg->SelectPage(c.site);
      Site(c.site).ApplyChosenFile(Chosen(c.folder->Path(), c.typeEntry == 7 ? "1.SOR" : "1.TRA", c.typeEntry));
      gReportDlg->Command(1);
    }, 2);
    // The row for site 2 carries -1 as its texts; the message it really meets is the refusal with
    // texts 213 and 414, filled in here.
    const int32_t firstText = c.site == 2 ? 213 : c.first;
    const int32_t secondText = c.site == 2 ? 414 : c.second;
    script.Expect(kMessageDlgTemplateId, [&](DialogDriver& m) {
      EXPECT_EQ(m.Text(kMessageDlgTextId), Message(firstText, secondText, c.third)) << c.what;
      // An answer of 0 means the row names no button. The refusal is then closed with OK, the one
      // button it shows.
      m.Click(c.answer ? c.answer : kIdDlgOk);
    });
    Execute();
    // Folder one has a single SOR file, so after the change of type core 0 gets 1 and core 1 stays
    // empty.
    EXPECT_EQ(NamesOf(c.site - 1, 2), c.applied ? Names({"1", ""}) : Names({"2", "1"})) << c.what;
    EXPECT_EQ(report.FileType, c.applied ? 12 : 0) << c.what;
  }
  // A folder of its own with files allocated: the question, and Cancel keeps all.
  for (int32_t answer : {kIdDlgCancel, kIdDlgOk}) {
    // One way from here on, with the two cores left over from the loop above. Folder three holds
    // just 1.TRA, hence the names 1 and empty after OK. The Cancel pass runs first, and folder,
    // type and names are set again for each pass.
    report.TableFormat = 0;
    report.SetSiteDirectory(0, one.Path().c_str());
    report.FileType = 0;
    SetNames(0, {"2", "1"});
    ScriptedDialogs script;
    script.ExpectWindow("ReportDlg", [&](DialogDriver& d) {
      d.Click(kReportDataNext);
      Site(1).ApplyChosenFile(Chosen(three.Path(), "1.TRA"));
      gReportDlg->Command(1);
    }, 2);
    script.Expect(kMessageDlgTemplateId, [&](DialogDriver& m) {
      EXPECT_EQ(m.Text(kMessageDlgTextId), Message(215, 417, 418));
      m.Click(answer);
    });
    Execute();
    EXPECT_STREQ(report.GetSiteDirectory(0), (answer == kIdDlgOk ? three : one).Path().c_str());
    EXPECT_EQ(NamesOf(0, 2), answer == kIdDlgOk ? Names({"1", ""}) : Names({"2", "1"}));
  }
}

// A typed number is matched by value with the listed files, so 7 finds 0007. Unlike a pick it
// changes its own core alone, even in automatic mode: core 2 stays empty although 0012 has become
// free.
TEST_F(ReportDlgTest, ANumberTypedIntoACellNamesItsFile) {
  testing_support::TempDir dir;
  Touch(dir, {"0007.TRA", "0012.TRA", "3.TRA"});
  struct Case { const char* typed; Names after; bool warned; };
  // Whatever cannot be used empties the cell and does not bring back the old 0012: 99 has no file,
  // 3 is held by core 0, and an empty text names nothing. Only the entry that finds a file sets
  // the change state to 2.
  const Case kCases[] = {
      {"7", {"3", "0007", ""}, false},
      {"99", {"3", "", ""}, false},
      {"3", {"3", "", ""}, true},  // core 0 holds it
      {"", {"3", "", ""}, false},
  };
  for (const Case& c : kCases) {
    report.SetSiteDirectory(0, dir.Path().c_str());
    report.NumberOfCore = 3;
    SetNames(0, {"3", "0012", ""});
    gReportFlow->SetChangeState(0);
    ScriptedMessageBoxes boxes;
    if (c.warned) boxes.Expect(Message(217, 421), 1);
    ScriptedDialogs script;
    script.ExpectWindow("ReportDlg", [&](DialogDriver& d) {
      d.Click(kReportDataNext);
      MakeReportWindow& pane = Site(1);
      const platform::Rect cell = pane.CellRect(1);
      // A click in the middle of the number cell opens the editor with the stored name, leading
      // zeros included.
      WindowDriver(pane).Click({(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
      DialogDriver site(pane);
      ASSERT_TRUE(pane.IsEditorOpen());
      EXPECT_EQ(site.Text(kSiteCellEditor), "0012");
      if (*c.typed) site.Paste(kSiteCellEditor, c.typed);
      else site.SetText(kSiteCellEditor, "", false);
      site.PressEnter();
      EXPECT_FALSE(pane.IsEditorOpen());
      gReportDlg->Command(1);
    }, 2);
    Execute();
    EXPECT_EQ(NamesOf(0, 3), c.after) << c.typed;
    EXPECT_EQ(gReportFlow->GetChangeState(), std::string(c.typed) == "7" ? 2 : 0) << c.typed;
  }
}

// Changing the order reallocates the cores, so it is asked about as soon as core 0 has a file.
// With core 0 empty there is nothing to lose and the order is simply stored.
TEST_F(ReportDlgTest, OrderAndModeSwitchesAskBeforeTheyReallocate) {
  testing_support::TempDir dir;
  Touch(dir, {"1.TRA", "2.TRA", "3.TRA", "4.TRA"});
  report.SetSiteDirectory(0, dir.Path().c_str());
  report.NumberOfCore = 3;
  // Core 0 empty: the order is only stored, nothing asked.
  {
    ScriptedDialogs script;
    script.ExpectWindow("ReportDlg", [&](DialogDriver& d) {
      d.Click(kReportDataNext);
      DialogDriver(Site(1)).Click(kSiteDescending);
      gReportDlg->Command(1);
    }, 2);
    Execute();
    EXPECT_EQ(report.GetFileOrder(0), 1);
  }
  // The block above has stored the descending order. It goes back to ascending so that the click
  // on Descending is a change again.
  report.SetFileOrder(0, 0);
  SetNames(0, {"3", "4", ""});
  for (int32_t answer : {kIdDlgCancel, kIdDlgOk}) {
    ScriptedDialogs script;
    script.ExpectWindow("ReportDlg", [&](DialogDriver& d) {
      d.Click(kReportDataNext);
      DialogDriver site(Site(1));
      site.Click(kSiteDescending);
      EXPECT_EQ(site.IsChecked(kSiteDescending), answer == kIdDlgOk) << "a refusal puts the radios back";
      gReportDlg->Command(1);
    }, 2);
    script.Expect(kMessageDlgTemplateId, [&](DialogDriver& m) {
      EXPECT_EQ(m.Text(kMessageDlgTextId), Message(214, 415, 416));
      m.Click(answer);
    });
    Execute();
    // Reallocation starts from core 0's file 3 and goes down the list: 3, 2, 1. The 4 that core 1
    // held is given up. After Cancel both the names and the stored order are the old ones.
    EXPECT_EQ(NamesOf(0, 3), answer == kIdDlgOk ? Names({"3", "2", "1"}) : Names({"3", "4", ""}));
    EXPECT_EQ(report.GetFileOrder(0), answer == kIdDlgOk ? 1 : 0);
  }
}

TEST_F(ReportDlgTest, TheListOffersNumberedFilesOnceAndTheGridShowsTheCores) {
  testing_support::TempDir dir;
  Touch(dir, {"1.TRA", "10.TRA", "2.TRA", "A1.TRA", "7.TRA", "7.tra", "12345678.TRA", "123456789.TRA", "3.SOR"});
  // last is the highest scroll position: 20 cores less the 6 visible rows give 14. With 4 cores
  // everything fits, so the range ends at 0 and the bar is hidden.
  struct Case { int32_t cores; bool scroll; int32_t last; };
  for (const Case& c : {Case{4, false, 0}, Case{20, true, 14}}) {
    report.SetSiteDirectory(0, dir.Path().c_str());
    report.NumberOfCore = c.cores;
    report.SetDataFileName(0, 0, "10");
    ScriptedDialogs script;
    script.ExpectWindow("ReportDlg", [&](DialogDriver& d) {
      d.Click(kReportDataNext);
      MakeReportWindow& pane = Site(1);
      Names listed;
      for (int32_t i = 0; i <= pane.LastFileIndex; ++i) listed.push_back(pane.FileList[i]);
      EXPECT_EQ(listed, Names({"1", "10", "12345678", "2", "7"})) << "digits only, at most 8, each once";
      DialogDriver site(pane);
      EXPECT_EQ(site.IsVisible(kSiteScroll), c.scroll);
      auto* bar = dynamic_cast<platform::ScrollBar*>(site.Find(kSiteScroll));
      int32_t from = -1, to = -1;
      bar->GetRange(from, to);
      EXPECT_EQ(to, c.last);
      for (int32_t row = 0; row < kSiteGridRows; ++row)
        EXPECT_EQ(site.IsVisible(kSiteCoreButton0 + row), row < c.cores) << row;
      // What the user sees: white number cells for the cores that exist, the number of core 0.
      WindowDriver view(pane);
      view.PaintNow();
      for (int32_t row = 0; row < kSiteGridRows; ++row) {
        const platform::Rect cell = pane.CellRect(row);
        // Sampled 4 pixels from the right edge, outside the area searched for the digits below, so
        // the colour is the cell's background and not part of a number.
        const platform::Colour inside = view.Pixel(cell.right - 4, (cell.top + cell.bottom) / 2);
        EXPECT_EQ(inside, row < c.cores ? platform::Colour(255, 255, 255) : platform::Colour(192, 192, 192)) << row;
      }
      const platform::Rect first = pane.CellRect(0);
      bool ink = false;
      // The search stays clear of the cell's edges, so that a black border cannot pass for a
      // digit.
      for (int32_t x = first.left + 2; x < first.right - 6 && !ink; ++x)
        for (int32_t y = first.top + 3; y < first.bottom - 2 && !ink; ++y) ink = view.Pixel(x, y) == platform::Colour(0, 0, 0);
      EXPECT_TRUE(ink) << "core 0's number is drawn";
      // One way: the second tab takes no click and Right changes nothing.
      view.Click(pane.TabPoint(2));
      EXPECT_EQ(gReportDlg->Page, 1);
      // Right changes the page when the pane itself has the focus, not one of its controls. The
      // events are processed so that the focus has arrived before the key is sent; otherwise the
      // unchanged page would prove nothing.
      pane.SetFocus();
      WindowDriver::ProcessEvents();
      site.Key(platform::kVkRight);
      EXPECT_EQ(gReportDlg->Page, 1);
      gReportDlg->Command(1);
    }, 2);
    Execute();
  }
}

// The folder holds five files more than the list can take. LastFileIndex is an index, so a full
// list ends at the capacity less one.
TEST_F(ReportDlgTest, FilesPastTheListCapacityAreNotOffered) {
  testing_support::TempDir dir;
  for (int32_t n = 1; n <= kFileListCapacity + 5; ++n) testing_support::WriteFileBytes(dir.File(std::to_string(n) + ".TRA"), "");
  report.SetSiteDirectory(0, dir.Path().c_str());
  ScriptedDialogs script;
  script.ExpectWindow("ReportDlg", [&](DialogDriver& d) {
    d.Click(kReportDataNext);
    MakeReportWindow& pane = Site(1);
    EXPECT_EQ(pane.LastFileIndex, kFileListCapacity - 1);
    EXPECT_STREQ(pane.FileList[0], "1");
    EXPECT_STREQ(pane.FileList[1], "10");  // text order: 10 before 2
    gReportDlg->Command(1);
  }, 2);
  Execute();
}

TEST_F(ReportDlgTest, NextRefusesTheSameFolderForBothSites) {
  testing_support::TempDir dir;
  report.TableFormat = 3;
  report.SetSiteDirectory(0, dir.Path().c_str());
  // The same folder spelled differently: comparing the two texts would find them unequal, so the
  // refusal has to recognise the folder itself.
  report.SetSiteDirectory(1, (dir.Path() + "/.").c_str());
  report.SetDataFileName(0, 0, "1");
  report.SetDataFileName(1, 0, "1");
  ScriptedDialogs script;
  script.ExpectWindow("ReportDlg", [&](DialogDriver& d) {
    d.Click(kReportDataNext);
    DialogDriver site(Site(1));
    // The folder is empty, yet Next is enabled: both sites have a name stored for core 0, and
    // whether the file exists plays no part here. The folder check therefore has to happen on the
    // click.
    ASSERT_TRUE(site.IsEnabled(kSiteNext));
    site.Click(kSiteNext);
    EXPECT_EQ(gReportDlg->Page, 1) << "the window stays";
    site.Click(kSiteBack);
    EXPECT_EQ(gReportDlg->Page, 0);
    EXPECT_EQ(d.Caption(), "Define Data File(1)");
    d.Click(kReportDataCancel);
  }, 2);
  script.Expect(kMessageDlgTemplateId, [&](DialogDriver& m) {
    EXPECT_EQ(m.Text(kMessageDlgTextId), Message(213, 414));
    EXPECT_FALSE(m.IsVisible(kIdDlgCancel));
    m.Click(kIdDlgOk);
  });
  EXPECT_EQ(Execute(), 2);
}

TEST(ReportTraceLookUp, ACoreFileIsFoundWithoutRegardToCaseTheExactNameFirst) {
  testing_support::TempDir dir;
  // 3.TRA and 3.tra are two separate files only where the file system tells upper and lower case
  // apart.
  for (const char* name : {"1.TRA", "2.tra", "3.TRA", "3.tra", "4", "5.sor"})
    testing_support::WriteFileBytes(dir.File(name), "x");
  struct Case { const char* stem; int32_t type; const char* found; };
  // Type 0 looks for TRA, 10 for VTD and 12 for SOR, while type 4 adds no extension. With both
  // spellings of 3 present the exact one wins. Where nothing matches, the exact name is returned
  // and not an empty path, so 2 with type 10 gives 2.VTD although 2.tra exists.
  const Case kCases[] = {
      {"1", 0, "1.TRA"}, {"2", 0, "2.tra"}, {"3", 0, "3.TRA"}, {"4", 4, "4"},
      {"5", 12, "5.sor"}, {"6", 0, "6.TRA"},  // none: the exact name, which opens nothing
      {"2", 10, "2.VTD"},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(FindTracePath(dir.Path().c_str(), c.stem, c.type), dir.File(c.found)) << c.stem << " " << c.type;
}

TEST_F(ReportDlgTest, HelpOpensThePageTopicAndTheCloseBoxCancels) {
  platform::testing::ScopedHelpRecorder help;
  ScriptedDialogs script;
  script.ExpectWindow("ReportDlg", [&](DialogDriver& d) {
    d.Click(kReportDataHelp);
    d.Click(kReportDataNext);
    DialogDriver(Site(1)).Click(kSiteHelp);
    ASSERT_EQ(help.Calls().size(), 2u);
    EXPECT_EQ(help.Calls()[0].context, HelpContextTable[56]);
    EXPECT_EQ(help.Calls()[1].context, HelpContextTable[57]);
    // The flag stays set until the next paint of the page, which clears it and gives the focus
    // back to Help. The Invalidate and PaintNow below stand for the repaint when the user returns
    // from the help window.
    EXPECT_EQ(gReportDlg->HelpShown, 1);
    Site(1).Invalidate();
    WindowDriver(Site(1)).PaintNow();
    WindowDriver::ProcessEvents();
    EXPECT_EQ(gReportDlg->HelpShown, 0);
    EXPECT_EQ(DialogDriver(Site(1)).FocusId(), kSiteHelp) << "the paint after help puts the focus on Help";
    d.CloseBox();
  }, 2);
  EXPECT_EQ(Execute(), 2);
}

TEST_F(ReportDlgTest, ASwitchToAutomaticReallocatesFromTheLastPick) {
  testing_support::TempDir dir;
  Touch(dir, {"1.TRA", "2.TRA", "3.TRA", "4.TRA"});
  report.SetSiteDirectory(0, dir.Path().c_str());
  report.NumberOfCore = 4;
  // The pick for core 1 is remembered as the starting point of the switch. Core 0 lies before it
  // and keeps 1; core 1 keeps 2, and cores 2 and 3 get 3 and 4. Core 3 already having 4 is no
  // obstacle, as it lies inside the range that is allocated anew.
  for (int32_t answer : {kIdDlgCancel, kIdDlgOk}) {
    report.SetFileAutoManual(0, 1);
    SetNames(0, {"1", "", "", "4"});
    gReportFlow->SetChangeState(0);
    ScriptedDialogs script;
    script.ExpectWindow("ReportDlg", [&](DialogDriver& d) {
      d.Click(kReportDataNext);
      MakeReportWindow& pane = Site(1);
      pane.CurrentRow = pane.SavedRow = 1;
      pane.ApplyChosenFile(Chosen(dir.Path(), "2.TRA"));  // manual: core 1 alone
      EXPECT_EQ(NamesOf(0, 4), Names({"1", "2", "", "4"}));
      DialogDriver site(pane);
      site.Click(kSiteAuto);
      // The radio has moved by the time the question is asked, so a refusal must set both buttons
      // back; otherwise the page would show a mode the report does not have.
      EXPECT_EQ(site.IsChecked(kSiteAuto), answer == kIdDlgOk);
      EXPECT_EQ(site.IsChecked(kSiteManual), answer != kIdDlgOk);
      gReportDlg->Command(1);
    }, 2);
    script.Expect(kMessageDlgTemplateId, [&](DialogDriver& m) {
      EXPECT_EQ(m.Text(kMessageDlgTextId), Message(214, 415, 416));
      m.Click(answer);
    });
    Execute();
    // From core 1's file on, the held file 1 skipped; the names behind the range stay.
    EXPECT_EQ(NamesOf(0, 4), answer == kIdDlgOk ? Names({"1", "2", "3", "4"}) : Names({"1", "2", "", "4"}));
    EXPECT_EQ(report.GetFileAutoManual(0), answer == kIdDlgOk ? 0 : 1) << "the stored mode is the one shown";
    EXPECT_EQ(gReportFlow->GetChangeState(), answer == kIdDlgOk ? 2 : 0);
  }
}

TEST_F(ReportDlgTest, AfterTheSwitchNoFileIsHeldTwiceNotEvenByTheLastCore) {
  testing_support::TempDir dir;
  Touch(dir, {"1.TRA", "2.TRA"});
  report.SetSiteDirectory(0, dir.Path().c_str());
  report.NumberOfCore = 3;
  report.SetFileAutoManual(0, 1);
  SetNames(0, {"", "", "2"});
  ScriptedDialogs script;
  script.ExpectWindow("ReportDlg", [&](DialogDriver& d) {
    d.Click(kReportDataNext);
    MakeReportWindow& pane = Site(1);
    pane.CurrentRow = pane.SavedRow = 0;
    // Besides naming core 0's file, this pick makes core 0 the place from which the switch to
    // automatic allocates.
    pane.ApplyChosenFile(Chosen(dir.Path(), "1.TRA"));
    EXPECT_EQ(NamesOf(0, 3), Names({"1", "", "2"}));
    DialogDriver(pane).Click(kSiteAuto);
    gReportDlg->Command(1);
  }, 2);
  script.Expect(kMessageDlgTemplateId, [&](DialogDriver& m) { m.Click(kIdDlgOk); });
  Execute();
  // 1 and 2 allocated from core 0; core 2's 2 was the last filled position and goes too.
  EXPECT_EQ(NamesOf(0, 3), Names({"1", "2", ""}));
}

// The file type belongs to the whole report, but each site has its own list. After a change on
// site 1, site 2 still lists the old type, and Next stays disabled until site 2 has been brought
// into line.
TEST_F(ReportDlgTest, ATabClickRelistsASiteWhoseListIsOfAnotherType) {
  testing_support::TempDir one, two;
  Touch(one, {"1.TRA", "1.SOR"});
  Touch(two, {"1.TRA", "2.TRA", "5.SOR", "6.SOR"});
  report.TableFormat = 3;
  report.NumberOfCore = 2;
  report.SetSiteDirectory(0, one.Path().c_str());
  report.SetSiteDirectory(1, two.Path().c_str());
  SetNames(0, {"1", ""});
  SetNames(1, {"1", "2"});
  ScriptedDialogs script;
  script.ExpectWindow("ReportDlg", [&](DialogDriver& d) {
    d.Click(kReportDataNext);
    Site(1).ApplyChosenFile(Chosen(one.Path(), "1.SOR", 7));
    Site(1).UpdateNextButton();  // as the pick through the dialog ends
    EXPECT_EQ(NamesOf(0, 2), Names({"1", ""}));
    EXPECT_FALSE(DialogDriver(Site(1)).IsEnabled(kSiteNext)) << "the sites list different types";
    // Opening the second tab lists folder two again as SOR and allocates from the top of the new
    // list. The old names 1 and 2 give way to 5 and 6, after which Next is enabled.
    WindowDriver(Site(1)).Click(Site(1).TabPoint(2));
    EXPECT_EQ(gReportDlg->Page, 2);
    DialogDriver site2(Site(2));
    EXPECT_EQ(site2.Text(kSiteFileType), "SOR (*.SOR)");
    EXPECT_TRUE(site2.IsEnabled(kSiteNext));
    gReportDlg->Command(1);
  }, 2);
  script.Expect(kMessageDlgTemplateId, [&](DialogDriver& m) { m.Click(kIdDlgOk); });  // the type question
  Execute();
  EXPECT_EQ(NamesOf(1, 2), Names({"5", "6"}));
}

TEST_F(ReportDlgTest, TheLabelListButtonSwitchesTheFileDialogForGood) {
  testing_support::TempDir dir;
  report.SetSiteDirectory(0, dir.Path().c_str());
  // Both flags start at 0 so that the checks at the end can tell that the button set them.
  report.LabelOpenReportDlg = 0;
  report.RptDataData::Modified = 0;
  ScriptedDialogs script;
  script.ExpectWindow("ReportDlg", [&](DialogDriver& d) {
    d.Click(kReportDataNext);
    DialogDriver(Site(1)).Click(kSiteCoreButton0);
    gReportDlg->Command(1);
  }, 2);
  // The label list button ends the open dialog with 4, which is not a pick: the label dialog opens
  // in its place. The switch is stored and marks the run settings modified even though that second
  // dialog is cancelled.
  script.Expect(kOpenDlgTemplateId, [](DialogDriver& o) { o.Click(kOpenDlgLabelList); }, 4);
  script.Expect(kLabelOpenDlgTemplateId, [](DialogDriver& o) { o.Click(kIdDlgCancel); }, 2);
  Execute();
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_EQ(report.LabelOpenReportDlg, 1);
  EXPECT_EQ(report.RptDataData::Modified, 1);
}

TEST_F(ReportDlgTest, TheSitePageMovesItsOwnFocusRing) {
  testing_support::TempDir dir;
  Touch(dir, {"1.TRA", "2.TRA"});
  report.SetSiteDirectory(0, dir.Path().c_str());
  report.NumberOfCore = 8;
  SetNames(0, {"1", "2"});
  ScriptedDialogs script;
  script.ExpectWindow("ReportDlg", [&](DialogDriver& d) {
    d.Click(kReportDataNext);
    MakeReportWindow& pane = Site(1);
    DialogDriver site(pane);
    WindowDriver::ProcessEvents();
    // The tab header and the grid are drawn by the pane and are not controls, so FocusId gives -1
    // for them; TabFocus and GridActive tell which of the two has the focus.
    EXPECT_EQ(pane.TabFocus, 1);
    // Automatic: the buttons of cores with a file and of the first empty one take the focus.
    site.Key(platform::kVkTab);
    EXPECT_EQ(site.FocusId(), kSiteCoreButton0);
    site.Key(platform::kVkTab);
    EXPECT_EQ(site.FocusId(), kSiteCoreButton0 + 1);
    site.Key(platform::kVkTab);
    EXPECT_EQ(site.FocusId(), -1) << "core 2 has no file yet: the grid is next";
    EXPECT_EQ(pane.GridActive, 1);
    for (int32_t i = 0; i < 7; ++i) site.Key(platform::kVkDown);
    EXPECT_EQ(pane.CurrentRow, 5) << "the arrows never scroll";
    EXPECT_EQ(pane.ScrollPosition(), 0);
    site.Key(platform::kVkReturn);
    EXPECT_TRUE(pane.IsEditorOpen());
    site.Key(platform::kVkEscape);
    EXPECT_FALSE(pane.IsEditorOpen());
    site.Key(platform::kVkTab);
    EXPECT_EQ(site.FocusId(), kSiteNext);
    for (int32_t id : {kSiteBack, kSiteCancel, kSiteHelp, kSiteAuto}) {
      site.Key(platform::kVkTab);
      EXPECT_EQ(site.FocusId(), id);
    }
    // From the mode radios Right goes on to the order radios. Tab from there returns to the
    // header, and Shift+Tab from the header lands on Automatic again.
    site.Key(platform::kVkRight);
    EXPECT_EQ(site.FocusId(), kSiteAscending);
    site.Key(platform::kVkTab);
    EXPECT_EQ(site.FocusId(), -1);
    EXPECT_EQ(pane.TabFocus, 1) << "back on the tab header";
    site.Key(platform::kVkTab, platform::kMkShift);
    EXPECT_EQ(site.FocusId(), kSiteAuto);
    gReportDlg->Command(1);
  }, 2);
  Execute();
}

// ---- through the controller, with the real open dialog

class ReportDlgEndToEnd : public ReportDlgTest {
 protected:
  // Real trace bytes, because the test ends by loading every allocated file. The names also cover
  // a lower-case extension, a stem that is not a number and a file of another type.
  void WriteTraces(const testing_support::TempDir& dir) {
    const testing_support::Bytes tra = testing_support::TraV2().Build(testing_support::kSummaryV2);
    const std::string bytes(tra.begin(), tra.end());
    for (const char* name : {"1.TRA", "2.TRA", "3.TRA", "4.TRA", "10.tra", "A1.TRA", "5.VTD"})
      testing_support::WriteFileBytes(dir.File(name), bytes);
  }
  // Picks the file in the open dialog that the core button of the first row opens.
  static void PickThroughOpenDialog(ScriptedDialogs& script, const std::string& name, const std::string& dir) {
    // The lambda runs later, when the dialog opens and this function has long returned, so the
    // name is captured by value. The dialog lists A1.TRA as well, although the site's own list
    // takes stems made of digits only.
    script.Expect(kOpenDlgTemplateId, [name, dir](DialogDriver& o) {
      EXPECT_EQ(o.Caption(), "Open");
      EXPECT_EQ(o.Items(kOpenDlgFiles), Names({"1.TRA", "10.tra", "2.TRA", "3.TRA", "4.TRA", "A1.TRA"}));
      const Names files = o.Items(kOpenDlgFiles);
      const auto row = std::find(files.begin(), files.end(), name) - files.begin();
      o.Select(kOpenDlgFiles, static_cast<int32_t>(row));
      o.Click(kIdDlgOk);
    }, 1);
  }
};

// The window is run by the controller here, which takes the global report, and Next on the last
// site ends it with 1. The run is then repeated with Cancel to show that the installed report is
// not touched.
TEST_F(ReportDlgEndToEnd, ADefinitionOfBothSitesReachesTheGlobalReport) {
  testing_support::TempDir site1, site2;
  WriteTraces(site1);
  WriteTraces(site2);
  ReportData& global = *GlobalReportData();
  global.TableFormat = 3;
  global.SetSiteDirectory(0, site1.Path().c_str());
  global.SetSiteDirectory(1, site2.Path().c_str());
  gReportFlow->SetMode(0);
  gReportFlow->SetStep(1);
  gReportFlow->SetChangeState(0);

  ScriptedDialogs script;
  script.ExpectWindow("ReportDlg", [&](DialogDriver& d) {
    d.Paste(kReportCores, "4");
    d.Key(platform::kVkTab);
    EXPECT_EQ(d.Text(kReportDirection), "2 Way");
    d.Click(kReportDataNext);
    DialogDriver one(Site(1));
    EXPECT_FALSE(one.IsEnabled(kSiteNext));
    EXPECT_FALSE(one.IsVisible(kSiteScroll));
    EXPECT_TRUE(one.IsVisible(kSiteCoreButton0 + 3));
    EXPECT_FALSE(one.IsVisible(kSiteCoreButton0 + 4));
    one.Click(kSiteCoreButton0);
    EXPECT_EQ(gReportDlg->Page, 1);
    WindowDriver::ProcessEvents();  // the window is active again once the open dialog has gone
    EXPECT_EQ(one.FocusId(), kSiteCoreButton0) << "the focus is back on the core button";
    Site(1).SetFocus();
    WindowDriver::ProcessEvents();
    EXPECT_EQ(Site(1).HasFocus, 1);
    one.Key(platform::kVkRight);
    EXPECT_EQ(gReportDlg->Page, 2);
    DialogDriver two(Site(2));
    // Core 0 of site 2 is still empty, so the order changes without a question. A question here
    // would be a dialog the script does not list.
    two.Click(kSiteDescending);
    two.Click(kSiteCoreButton0);
    EXPECT_TRUE(two.IsEnabled(kSiteNext));
    two.Click(kSiteNext);
  }, 1);
  PickThroughOpenDialog(script, "1.TRA", site1.Path());
  PickThroughOpenDialog(script, "4.TRA", site2.Path());
  EXPECT_EQ(gReportFlow->DefineDataFiles(), 1);
  EXPECT_EQ(script.Pending(), 0u);

  // Fetched again and not read through the reference above: accepting may install another report
  // object and delete the old one, which would leave that reference dangling.
  ReportData& installed = *GlobalReportData();
  EXPECT_EQ(installed.NumberOfCore, 4);
  Names first, second;
  for (int32_t core = 0; core < 4; ++core) {
    first.push_back(installed.GetDataFileName(0, core));
    second.push_back(installed.GetDataFileName(1, core));
  }
  // Both sites list 1, 10, 2, 3, 4 in text order. Site 1 goes up from 1 and takes 1, 10, 2, 3;
  // site 2 goes down from 4 and takes 4, 3, 2, 10.
  EXPECT_EQ(first, Names({"1", "10", "2", "3"}));
  EXPECT_EQ(second, Names({"4", "3", "2", "10"}));
  EXPECT_EQ(installed.GetFileOrder(0), 0);
  EXPECT_EQ(installed.GetFileOrder(1), 1);
  EXPECT_EQ(gReportFlow->GetChangeState(), 2);
  for (int32_t d = 0; d < 2; ++d)
    for (int32_t core = 0; core < 4; ++core) {
      // The stored names have no extension, and the file behind 10 is 10.tra, so loading it also
      // depends on a lookup that ignores case.
      ZeltoOtdrData trace;
      int32_t result = -1;
      EXPECT_EQ(installed.LoadTrace(d, core, trace, &result), 1) << d << " " << core << " result " << result;
    }

  // Cancel leaves the installed report as it is.
  ReportData* before = GlobalReportData();
  ScriptedDialogs cancel;
  cancel.ExpectWindow("ReportDlg", [&](DialogDriver& d) {
    d.Paste(kReportCores, "9");
    d.Click(kReportDataNext);
    DialogDriver(Site(1)).Click(kSiteCancel);
  }, 2);
  EXPECT_EQ(gReportFlow->DefineDataFiles(), 0);
  // The same object with the old count of 4: the 9 typed before Cancel went into the report the
  // window was working on, which must not be the installed one.
  EXPECT_EQ(GlobalReportData(), before);
  EXPECT_EQ(GlobalReportData()->NumberOfCore, 4);
  EXPECT_STREQ(GlobalReportData()->GetDataFileName(0, 1), "10");
  EXPECT_EQ(gReportDlg, nullptr);
}

}  // namespace
