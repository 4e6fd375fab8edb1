// The report workflow controller through its real steps, with the later windows faked, the
// calculating dialog running for real on a synthetic cable, and the message boxes scripted.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/UpdateBroadcast.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "platform/MessageBox.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/WindowDriver.h"
#include "report/ExecutingDlg.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "report/ReportFlowHost.h"
#include "tests/core/GlobalFixture.h"
#include "tests/report/CalculationFixture.h"
#include "tests/report/ReportFlowFakes.h"
#include "tests/support/TestFiles.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using namespace calc_testing;
using flow_testing::FakeReportWindows;
using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::ScriptedMessageBoxes;
using platform::testing::WindowDriver;
using Log = std::vector<std::string>;

// The styles the scripted boxes are expected with. A box that asks whether to go on is a Yes/No
// box with the error icon, while a failed first trace shows a plain OK box with the warning icon.
constexpr uint32_t kQuestion = platform::kMbYesNo | platform::kMbIconError;
constexpr uint32_t kError = platform::kMbOk | platform::kMbIconError;
constexpr uint32_t kWarning = platform::kMbOk | platform::kMbIconWarning;

// Stands in for the frame as an update receiver and keeps the codes in the order they arrive, so a
// test can compare the whole sequence or, as ExpectEnded does, just its tail.
class CodeLog final : public UpdateReceiver {
 public:
  void UpdateView(int32_t code) override { codes.push_back(code); }
  std::vector<int32_t> codes;
};

// The calculating dialog left to run on its timer until it ends itself.
void RunToItsEnd(DialogDriver& d) {
  WindowDriver w(d.Target());
  // The timer serves as the sign of life: once the dialog has dropped it, the loop stops. The pass
  // limit turns a calculation that does not finish into a failed test instead of a hang.
  for (int32_t pass = 0; pass < 1000000 && w.HasTimer(kExecutingTimer); ++pass) WindowDriver::ProcessEvents();
}

// Runs the real controller against host_, which records a posted command but does not send it on.
// A test therefore moves the workflow itself: a start call opens the master window, MasterCloses
// posts and delivers the command, and the log shows which windows followed. UseCable has to come
// before a start, because it supplies the report and the trace files.
class ReportFlowTest : public GlobalFixture {
 protected:
  void SetUp() override {
    GlobalFixture::SetUp();
    gReportFlow->SetHost(&host_);
    SetUpdateReceiver(ReceiverFrame, &codes_);
  }
  void TearDown() override {
    // The globals hold plain pointers to codes_ and host_, so both are taken off here, before
    // these members are destroyed with the test object.
    SetUpdateReceiver(ReceiverFrame, nullptr);
    gReportFlow->SetHost(nullptr);
    GlobalFixture::TearDown();
    // The cable goes last, so it is still there while the base takes down the globals that were
    // filled from it.
    cable_.reset();
  }

  // A cable made the global report, its master by reference distances or by markers, the
  // method chosen already.
  void UseCable(CableOptions options = {}, bool markers = false) {
    // A second call within one test is allowed: the new cable is built before the old one is
    // released, and the test continues with undamaged traces.
    cable_ = std::make_unique<Cable>(options);
    if (markers)
      cable_->UseMarkerMethod();
    else
      cable_->UseReferenceDistanceMethod();
    // InstallGlobalReportData hands back the report it replaces, and the caller has to delete it.
    // The new one is a copy, so changes through Report() leave the cable's own report alone.
    // Pointers or references taken from Report() earlier are dead after this line.
    delete InstallGlobalReportData(new ReportData(&cable_->Report()));
    // With status 0 the controller skips the method choice for that mode, so no "select" appears
    // in the log. Tests that want the choice set the status to 1 after this call.
    Report().SetMasterStat(0, 0);
    Report().SetMasterStat(1, 0);
    // The first argument is the report mode, 1 being the waveform report, and the second the
    // method: 0 for reference distances, 1 for markers. Without this line the waveform road could
    // open the other method's window.
    Report().SetMasterMode(1, markers ? 1 : 0);
  }

  ReportFlow& Flow() { return *gReportFlow; }
  // Looked up afresh at each call, because accepting a data-file definition or a layout installs
  // another report object in the middle of a test.
  ReportData& Report() { return *GlobalReportData(); }

  // What the MDI client does with the command 900 the controller posted last.
  void Deliver() {
    // Without this check back() would be called on an empty vector. The assertion leaves this
    // helper alone; the calling test goes on.
    ASSERT_FALSE(host_.posted.empty());
    const int32_t selector = host_.posted.back();
    // Cleared before the step is taken, since the step may post again and that new entry has to
    // survive for the next delivery.
    host_.posted.clear();
    // Selector 0 means go on and any other value means cancel. PostCancel(1), for example, is
    // logged as "post 1" and ends up in CancelReport.
    if (selector == 0)
      Flow().NextStep();
    else
      Flow().CancelReport();
  }
  // The open master window of the method closes with value and 900 arrives.
  void MasterCloses(int32_t method, int32_t value) {
    // The selector posted is 0 whichever value is passed; going on, switching the method and
    // ending the report differ only in the value handed to PostCommand. That is why the logs show
    // "post 0" for all three.
    host_.CloseMaster(method, value);
    Deliver();
  }
  // Checks the traces that an ended run leaves behind: the running flag is down, the frame's last
  // two codes are the event table and then the file name, and the menu bar was rebuilt last.
  // Earlier codes and log lines are left to the test, as they depend on how far the run came.
  void ExpectEnded() {
    EXPECT_EQ(Settings().ReportRunning, 0);
    // The index size() - 2 below is unsigned and would wrap around with fewer than two codes.
    ASSERT_GE(codes_.codes.size(), 2u);
    EXPECT_EQ(codes_.codes[codes_.codes.size() - 2], UpdEventTable);
    EXPECT_EQ(codes_.codes.back(), UpdFileName);
    ASSERT_FALSE(host_.log.empty());
    EXPECT_EQ(host_.log.back(), "menu");
  }
  std::string Text(int32_t id) { return Lib().GetText(id); }
  // Builds the expected text of a box that shows two messages, one per line.
  std::string Joined(int32_t a, int32_t b) { return Text(a) + "\n" + Text(b); }

  FakeReportWindows host_;
  CodeLog codes_;
  std::unique_ptr<Cable> cable_;
};

TEST_F(ReportFlowTest, CancelInTheMethodChoiceEndsTheReport) {
  UseCable();
  struct Case {
    int32_t mode;
    Log log;
  };
  const Case cases[] = {
      {0, {"menu", "define", "select 0", "layout", "menu"}},
      {1, {"menu", "define", "select 1", "layout", "menu"}},
  };
  for (const Case& c : cases) {
    host_.log.clear();
    // Status 1 makes the controller ask for the method; UseCable had switched that off for both
    // modes.
    Report().SetMasterStat(c.mode, 1);
    Report().WaveImage = 1;  // a waveform report that needs a master
    host_.select = [](ReportData&, int32_t) { return 2; };
    const int32_t started = c.mode == 0 ? Flow().StartTotalTable() : Flow().StartWaveformReport();
    EXPECT_EQ(started, 0);
    // The start's EndReport after SetupMaster failed: no ResetViews there.
    Log expected = c.log;
    // Takes out the entry before the last, "layout". For mode 0 this leaves "menu", "define",
    // "select 0", "menu".
    expected.erase(expected.end() - 2);
    EXPECT_EQ(host_.log, expected) << "mode " << c.mode;
    EXPECT_FALSE(host_.open[0] || host_.open[1]);
    EXPECT_EQ(Report().GetMasterStat(c.mode), 1) << "the choice is asked again next time";
    ExpectEnded();
  }
}

TEST_F(ReportFlowTest, SetupMasterTakesCoreZeroAndOpensTheWindowOfTheMethod) {
  for (bool markers : {false, true}) {
    UseCable({}, markers);
    // Resets log, answers and open flags in one go. The assignment keeps the object's address, so
    // the pointer given to SetHost stays valid.
    host_ = FakeReportWindows();
    codes_.codes.clear();
    Report().SetMasterStat(0, 1);
    // Printing decides the page size checked below: 32 cores a page when a printout is required,
    // 40 otherwise.
    Report().SetRequirePrint(markers ? 1 : 0);
    // Wavelength, index and approximation flag start at zero so that the values found later can
    // only have come from the first trace during set-up.
    Report().SetWavelength(0);
    Report().Ior = 0;
    Report().SetApproximationAllowed(0);
    // Traces open before the report are closed; event editing goes on.
    ASSERT_EQ(gOtdrDataList->Open(cable_->FilePath(1, 2).c_str()), 1);
    Settings().EventEditMode = 0;
    // The step survives from the previous pass, and the window records the step it was opened at,
    // so it is put back to 0 for the expected "at step 0".
    Flow().SetStep(0);
    host_.select = [](ReportData& r, int32_t mode) {
      EXPECT_EQ(mode, 0);
      return r.GetMasterMode(0) >= 0 ? 1 : 2;
    };

    ASSERT_EQ(Flow().StartTotalTable(), 1);
    const std::string master = std::string("master ") + (markers ? "1" : "0") + " at step 0";
    // The fake window notes step 0 while the controller stands at step 1 after the start: the step
    // moves on after the window has been opened, not before.
    EXPECT_EQ(host_.log, (Log{"menu", "define", "select 0", master}));
    EXPECT_EQ(Settings().ReportRunning, 1);
    EXPECT_EQ(Flow().GetMode(), 0);
    EXPECT_EQ(Flow().GetStep(), 1);
    EXPECT_EQ(Flow().CoresPerPage, markers ? 32 : 40);
    EXPECT_EQ(Report().GetMasterStat(0), 0);
    EXPECT_EQ(gOtdrDataList->GetCount(), 0);
    EXPECT_EQ(Settings().EventEditMode, 1);
    // The order counts here, since the vectors are compared as a whole. Marker Editing adds one
    // more code at the end, after the two that both methods send.
    std::vector<int32_t> expected = {UpdTraceList, UpdEventEditMode};
    if (markers) expected.push_back(UpdMasterEditOpened);
    EXPECT_EQ(codes_.codes, expected);

    // Loads core 0 of the first site independently, so the expected values come from the file
    // rather than from what the controller stored.
    ZeltoOtdrData first;
    ASSERT_EQ(Report().LoadTrace(0, 0, first), 1);
    EXPECT_EQ(Report().GetWavelength(), first.Header->Wavelength);
    EXPECT_NE(Report().GetWavelength(), 0);
    EXPECT_EQ(Report().Ior, 1480000);
    EXPECT_EQ(Report().GetApproximationAllowed(), 1) << "a VTD trace takes the approximation";
    EXPECT_EQ(Report().GetApproximationMethod(), first.IsTwoPointMethod() ? 1 : 0);

    // An open window of the method is not opened again.
    host_.log.clear();
    // The host reports the window as open, so the call succeeds without a new "master" line.
    EXPECT_EQ(Flow().SetupMaster(), 1);
    EXPECT_EQ(host_.log, Log{});
    Flow().CancelReport();
  }
}

TEST_F(ReportFlowTest, FirstTraceThatDoesNotLoadEndsTheStartWithItsWarning) {
  UseCable();
  struct Case {
    const char* what;
    int32_t text;
  };
  // Each way of failing has its own message: 139 for a file that is not there, 137 for contents
  // that are no trace, 138 for a file type the report cannot read.
  const Case cases[] = {{"missing", 139}, {"garbage", 137}, {"unsupported type", 138}};
  for (const Case& c : cases) {
    // Every case spoils its own fresh cable; otherwise the file removed in the first case would
    // still be missing in the next.
    UseCable();
    host_.log.clear();
    const std::string path = cable_->FilePath(0, 0);
    if (std::string(c.what) == "missing") std::remove(path.c_str());
    if (std::string(c.what) == "garbage") testing_support::WriteFileBytes(path, "not a trace\r\n");
    if (std::string(c.what) == "unsupported type") Report().SetFileType(7);
    ScriptedMessageBoxes boxes;
    boxes.Expect(Text(c.text), kWarning, platform::kIdOk);
    EXPECT_EQ(Flow().StartTotalTable(), 0) << c.what;
    // The log has no "master" line: the trace is read before a window is opened, and a failure
    // ends the start at once.
    EXPECT_EQ(host_.log, (Log{"menu", "define", "menu"})) << c.what;
    EXPECT_EQ(boxes.Pending(), 0u) << c.what;
    ExpectEnded();
  }
}

TEST_F(ReportFlowTest, DataFileDefinitionInstallsOnlyAcceptedCopies) {
  UseCable();
  ReportData* before = GlobalReportData();
  // The callback changes the copy and then answers 2, so the start core must still be 1
  // afterwards. The same change answered with 1 must arrive as 7.
  host_.define = [](ReportData& copy) {
    copy.SetStartCoreNo(7);
    return 2;
  };
  EXPECT_EQ(Flow().StartTotalTable(), 0);
  EXPECT_EQ(GlobalReportData(), before);
  EXPECT_EQ(Report().GetStartCoreNo(), 1);
  ExpectEnded();

  host_.define = [](ReportData& copy) {
    copy.SetStartCoreNo(7);
    return 1;
  };
  // Called directly, without a start, so the installation is seen apart from a report run.
  EXPECT_EQ(Flow().DefineDataFiles(), 1);
  // The old pointer is compared as an address and not read, because the report behind it has been
  // replaced.
  EXPECT_NE(GlobalReportData(), before);
  EXPECT_EQ(Report().GetStartCoreNo(), 7);
}

TEST_F(ReportFlowTest, SwitchingTheMethodTwiceReturnsToTheFirst) {
  UseCable();
  ASSERT_EQ(Flow().StartTotalTable(), 1);
  host_.log.clear();
  // Each switch closes one window and opens the other at step 0, after which the controller is at
  // step 1 again. The method goes from 0 to 1 and back to 0.
  MasterCloses(0, PendingSwitchMasterMethod);
  EXPECT_EQ(Report().GetMasterMode(0), 1);
  MasterCloses(1, PendingSwitchMasterMethod);
  EXPECT_EQ(Report().GetMasterMode(0), 0);
  EXPECT_EQ(host_.log, (Log{"post 0", "master 1 at step 0", "post 0", "master 0 at step 0"}));
  EXPECT_EQ(Flow().GetStep(), 1);
  EXPECT_EQ(Settings().ReportRunning, 1);

  // Closing the master window without going on ends the report.
  host_.log.clear();
  MasterCloses(0, PendingEndReport);
  EXPECT_EQ(host_.log, (Log{"post 0", "layout", "menu"}));
  EXPECT_EQ(Settings().EventEditMode, 0);
  ExpectEnded();
}

TEST_F(ReportFlowTest, WaveformReportWithoutEventMarkersGoesStraightToThePreview) {
  UseCable();
  // The method choice is switched on here, yet "select" is missing from the log below: these
  // waveform settings need no master, so the question does not come up.
  Report().SetMasterStat(1, 1);
  Report().WaveImage = 0;
  Report().WaveFormat = 2;
  EXPECT_EQ(Flow().StartWaveformReport(), 1);
  EXPECT_EQ(host_.log, (Log{"menu", "define", "preview", "menu"}));
  ExpectEnded();

  host_.log.clear();
  host_.preview = 0;  // no printer
  // A preview that could not open makes the start return 0, but the run is still wound up with the
  // same log.
  EXPECT_EQ(Flow().StartWaveformReport(), 0);
  EXPECT_EQ(host_.log, (Log{"menu", "define", "preview", "menu"}));

  // Per-event cells force the Marker Editing method, without asking.
  host_.log.clear();
  Report().WaveImage = 1;
  Report().EventPrint = 1;
  // Set to the other method first, so that the 1 found at the end must have been chosen by the
  // controller.
  Report().SetMasterMode(1, 0);
  EXPECT_EQ(Flow().StartWaveformReport(), 1);
  EXPECT_EQ(host_.log, (Log{"menu", "define", "master 1 at step 0"}));
  EXPECT_EQ(Report().GetMasterMode(1), 1);
}

TEST_F(ReportFlowTest, OneWayRunIsNotBlockedByAStaleCalcStatus) {
  CableOptions options;
  options.TwoWay = 0;
  UseCable(options);
  Report().CalcStatus = CalcStatusTooManyEvents;  // left by an earlier run
  ASSERT_EQ(Flow().StartTotalTable(), 1);
  // Copied after the start, so it has the wavelength and the other values taken from the first
  // trace, and before the calculation, so it holds inputs without this run's results.
  ReportData serial(GlobalReportData());  // as the master set-up left it
  host_.log.clear();
  {
    ScriptedDialogs dialogs;
    dialogs.Expect(kExecutingDlgTemplate, RunToItsEnd, 1);
    ScriptedMessageBoxes boxes;  // none
    // The value 1 goes on to the confirmation, which answers 1 by default, and then to the
    // calculating dialog scripted above.
    MasterCloses(0, 1);
  }
  EXPECT_EQ(host_.log, (Log{"post 0", "confirm", "close views", "total table"}));
  EXPECT_EQ(Report().CalcStatus, CalcStatusOk);
  EXPECT_EQ(Settings().ReportRunning, 1) << "the editor ends the report";

  // The table holds what a serial run computes.
  serial.CalculateAll();
  EXPECT_EQ(Difference(OutcomeOf(Report()), OutcomeOf(serial)), "");

  host_.log.clear();
  // Posting alone ends nothing: the command waits as pending until Deliver passes it on.
  Flow().PostCancel(1);
  EXPECT_EQ(host_.log, Log{"post 1"});
  EXPECT_EQ(Flow().PendingCommand, 1);
  Deliver();
  ExpectEnded();
}

TEST_F(ReportFlowTest, BackAndCancelInTheConfirmation) {
  UseCable();
  ASSERT_EQ(Flow().StartTotalTable(), 1);
  host_.log.clear();
  // Answer 4 is Back: the master window opens again at step 4 and the report keeps running. Since
  // a window is then open, it can be closed a second time below with answer 2, which ends the
  // report.
  host_.confirm = [](ReportData&) { return 4; };
  MasterCloses(0, 1);
  EXPECT_EQ(host_.log, (Log{"post 0", "confirm", "master 0 at step 4"}));
  EXPECT_EQ(Settings().ReportRunning, 1);

  host_.log.clear();
  host_.confirm = [](ReportData&) { return 2; };
  MasterCloses(0, 1);
  EXPECT_EQ(host_.log, (Log{"post 0", "confirm", "layout", "menu"}));
  ExpectEnded();
}

TEST_F(ReportFlowTest, CancelInTheCalculatingDialogEndsTheReport) {
  CableOptions options;
  options.Cores = 6;
  UseCable(options);
  ASSERT_EQ(Flow().StartTotalTable(), 1);
  host_.log.clear();
  {
    ScriptedDialogs dialogs;
    dialogs.Expect(kExecutingDlgTemplate, [](DialogDriver& d) { d.Click(kIdDlgCancel); }, 2);
    MasterCloses(0, 1);
  }
  // Neither "close views" nor "total table" appears, so cancelling the calculation leaves the
  // trace views open.
  EXPECT_EQ(host_.log, (Log{"post 0", "confirm", "layout", "menu"}));
  ExpectEnded();
}

TEST_F(ReportFlowTest, RangeWarningIsAskedOnceUntilTheDataFilesAreDefinedAgain) {
  CableOptions options;
  // Core index 2 gets a resolution that differs from the rest, which is what raises the range
  // question.
  options.OtherResolution = {2};
  UseCable(options, true);
  const std::string question = Joined(517, 518);
  // One complete run up to the answer. An argument of 0 means that no box is expected; otherwise
  // it is the button pressed in the range question.
  auto runReport = [&](int32_t answerOrNone) {
    host_.log.clear();
    ASSERT_EQ(Flow().StartTotalTable(), 1);
    ScriptedDialogs dialogs;
    dialogs.Expect(kExecutingDlgTemplate, RunToItsEnd, 1);
    ScriptedMessageBoxes boxes;
    if (answerOrNone) boxes.Expect(question, kQuestion, answerOrNone);
    MasterCloses(1, 1);
    EXPECT_EQ(boxes.Pending(), 0u);
  };
  runReport(platform::kIdYes);
  // Yes goes on without the odd core: it is marked unusable, and the flag that keeps the question
  // from coming back is set.
  EXPECT_EQ(Report().GetCoreUsable(2), 0);
  EXPECT_EQ(Report().RangeWarningShown, 1);
  EXPECT_EQ(host_.log.back(), "total table");
  Flow().CancelReport();  // as the editor's end would

  // The flag travels with the report through the copy made for the data-file definition, so the
  // second run stays silent.
  runReport(0);  // not asked again
  EXPECT_EQ(host_.log.back(), "total table");
  Flow().CancelReport();

  host_.define = [](ReportData& copy) {
    copy.RangeWarningShown = 0;  // the definition clears it
    return 1;
  };
  runReport(platform::kIdNo);
  EXPECT_EQ(host_.log.back(), "menu") << "No ends the report";
  ExpectEnded();
}

TEST_F(ReportFlowTest, LoadFailureInTheCalculationNamesTheFile) {
  CableOptions options;
  options.Broken = {2};
  UseCable(options, true);
  Report().SetStartCoreNo(11);
  // The message counts as the user does: core index 2 with numbering from 11 is shown as 13, and
  // its file is the third, F003.VTD.
  const std::string question = Text(137) + "\n" + Text(259) + " 13 F003.VTD\n" + Text(518);
  // The second pass also shows that this question returns in every run, unlike the range question,
  // which is put once.
  for (int32_t answer : {platform::kIdYes, platform::kIdNo}) {
    host_.log.clear();
    ASSERT_EQ(Flow().StartTotalTable(), 1);
    {
      ScriptedDialogs dialogs;
      dialogs.Expect(kExecutingDlgTemplate, RunToItsEnd, 1);
      ScriptedMessageBoxes boxes;
      boxes.Expect(question, kQuestion, answer);
      MasterCloses(1, 1);
      EXPECT_EQ(boxes.Pending(), 0u);
    }
    // The failure is kept as the zero-based index 2, not as the 13 shown in the message.
    EXPECT_EQ(Report().LoadFailure.Core, 2);
    EXPECT_EQ(Report().RangeWarningShown, 0) << "a load failure is no range difference";
    if (answer == platform::kIdYes) {
      EXPECT_EQ(host_.log.back(), "total table");
      Flow().CancelReport();
    } else {
      ExpectEnded();
    }
  }
}

TEST_F(ReportFlowTest, TwoWayChecksReadOnlyReferenceTracesThatHoldEvents) {
  // Reference distances: the reference traces are never loaded, so nothing is compared.
  UseCable();
  // An empty reference trace is the precondition of this part; it shows that the comparison has
  // nothing to work on.
  ASSERT_EQ(Report().GetRefTrace(0)->GetSampleCount(), 0);
  ASSERT_EQ(Flow().StartTotalTable(), 1);
  host_.log.clear();
  {
    ScriptedDialogs dialogs;
    dialogs.Expect(kExecutingDlgTemplate, RunToItsEnd, 1);
    ScriptedMessageBoxes boxes;
    MasterCloses(0, 1);
  }
  EXPECT_EQ(host_.log.back(), "total table");
  Flow().CancelReport();

  // Marker Editing with reference traces of another resolution: refused before any dialog,
  // and back to the master window. The waveform road is refused the same way.
  for (int32_t mode : {0, 1}) {
    UseCable({}, true);
    Report().WaveImage = 1;
    // Index 1 is site 2. Doubling its resolution alone makes the two sites disagree.
    Report().GetRefTrace(1)->Header->Resolution *= 2;
    host_.log.clear();
    // The start still succeeds, as the sites are compared when the master window closes and not
    // when it opens.
    ASSERT_EQ(mode == 0 ? Flow().StartTotalTable() : Flow().StartWaveformReport(), 1);
    ScriptedMessageBoxes boxes;
    boxes.Expect(Text(514), kError, platform::kIdOk);
    MasterCloses(1, 1);
    EXPECT_EQ(Report().CalcStatus, CalcStatusSiteMismatch);
    // Step 2 tells this return apart from Back in the confirmation, which opens the window at step
    // 4.
    EXPECT_EQ(host_.log.back(), "master 1 at step 2") << "mode " << mode;
    EXPECT_EQ(Settings().ReportRunning, 1);
    Flow().CancelReport();
  }

  // Site 2's events beyond site 1's end: asked; No goes back to the master window.
  UseCable({}, true);
  ZeltoOtdrData& site1 = *Report().GetRefTrace(0);
  // Moves the last event of site 1 back to the position of its second one, so site 1 ends early
  // and events of site 2 lie beyond it.
  site1.Events[site1.UsedEventCount() - 1].Position = site1.Events[1].Position;
  // One start serves both answers: No opens the master window again, and closing that window asks
  // the same question a second time.
  ASSERT_EQ(Flow().StartTotalTable(), 1);
  for (int32_t answer : {platform::kIdNo, platform::kIdYes}) {
    host_.log.clear();
    // Cancelling the confirmation stops the Yes pass right after the check, so no calculating
    // dialog is needed.
    host_.confirm = [](ReportData&) { return 2; };
    ScriptedMessageBoxes boxes;
    boxes.Expect(Joined(515, 516), kQuestion, answer);
    MasterCloses(1, 1);
    EXPECT_EQ(host_.log.back(), answer == platform::kIdNo ? "master 1 at step 2" : "menu");
  }

  // A reference trace with its start alone is not read past its events.
  UseCable({}, true);
  // With one event there is nothing to compare. The doubled resolution would be refused otherwise,
  // but here the run reaches the confirmation without a box.
  Report().GetRefTrace(1)->EventCount = 1;
  Report().GetRefTrace(1)->Header->Resolution *= 2;
  ASSERT_EQ(Flow().StartTotalTable(), 1);
  host_.log.clear();
  host_.confirm = [](ReportData&) { return 2; };
  MasterCloses(1, 1);
  EXPECT_EQ(host_.log, (Log{"post 0", "confirm", "layout", "menu"}));
}

TEST_F(ReportFlowTest, TooManyEventsGoBackToTheMasterWindowOnBothRoads) {
  for (int32_t mode : {0, 1}) {
    UseCable();
    // Makes the waveform report need a master, so that both roads pass through the master window.
    Report().WaveImage = 3;
    ASSERT_EQ(mode == 0 ? Flow().StartTotalTable() : Flow().StartWaveformReport(), 1);
    host_.log.clear();
    // The calculation finds more events than a table holds.
    host_.confirm = [](ReportData& r) {
      // The confirmation is the last callback before the calculation, so a status planted here is
      // the one the controller finds when the dialog has ended.
      r.CalcStatus = CalcStatusTooManyEvents;
      return 1;
    };
    ScriptedDialogs dialogs;
    // The dialog ends at once (no cores) and does not clear the status a real run would set.
    Report().NumberOfCore = 0;
    dialogs.Expect(kExecutingDlgTemplate, RunToItsEnd, 1);
    ScriptedMessageBoxes boxes;
    boxes.Expect(Joined(502, 503), kError, platform::kIdOk);
    MasterCloses(0, 1);
    EXPECT_EQ(host_.log, (Log{"post 0", "confirm", "master 0 at step 2"})) << "mode " << mode;
    Flow().CancelReport();
  }
}

TEST_F(ReportFlowTest, MasterWindowThatCannotBeSetUpAgainEndsTheReport) {
  // After a method switch the first trace no longer loads: the report must not stay running
  // with no window open.
  UseCable();
  ASSERT_EQ(Flow().StartTotalTable(), 1);
  // Spoiled after the start, so the first set-up succeeds and the one after the method switch
  // fails.
  testing_support::WriteFileBytes(cable_->FilePath(0, 0), "not a trace\r\n");
  host_.log.clear();
  {
    ScriptedMessageBoxes boxes;
    boxes.Expect(Text(137), kWarning, platform::kIdOk);
    MasterCloses(0, PendingSwitchMasterMethod);
  }
  // There is no "master 1" line: the trace fails to load before the other window is tried.
  EXPECT_EQ(host_.log, (Log{"post 0", "layout", "menu"}));
  ExpectEnded();

  // The same when no master window can be made.
  UseCable();
  ASSERT_EQ(Flow().StartTotalTable(), 1);
  host_.openMaster = 0;
  host_.log.clear();
  host_.confirm = [](ReportData&) { return 4; };
  MasterCloses(0, 1);
  EXPECT_EQ(host_.log, (Log{"post 0", "confirm", "master 0 at step 4", "layout", "menu"}));
  ExpectEnded();

  // And when the total-table editor cannot be made.
  UseCable();
  // UseCable renews the report but not the host, so the answers changed for the previous part are
  // put back by hand.
  host_.openMaster = 1;
  host_.confirm = nullptr;
  host_.totalTableResult = 0;
  Report().NumberOfCore = 0;
  ASSERT_EQ(Flow().StartTotalTable(), 1);
  host_.log.clear();
  {
    ScriptedDialogs dialogs;
    dialogs.Expect(kExecutingDlgTemplate, RunToItsEnd, 1);
    MasterCloses(0, 1);
  }
  // The views are closed before the editor is tried, and its failure brings the default layout
  // back before the menu is rebuilt.
  EXPECT_EQ(host_.log, (Log{"post 0", "confirm", "close views", "total table", "layout", "menu"}));
  ExpectEnded();
}

TEST_F(ReportFlowTest, TheOpenMasterWindowHearsBroadcastsAndAnalysisChanges) {
  UseCable();
  // Without an open master window the answer is 0, not an error.
  EXPECT_EQ(Flow().MasterHasTraces(), 0);
  Flow().SetAnalysisThreshold(1);  // no window: only the settings
  ASSERT_EQ(Flow().StartTotalTable(), 1);
  ASSERT_TRUE(host_.open[0]);
  Lib().BroadcastUpdate(UpdCursor);
  // The broadcast reaches the window of the current method once, and the other window stays
  // without codes.
  EXPECT_EQ(host_.masters[0].codes, std::vector<int32_t>{UpdCursor});
  EXPECT_TRUE(host_.masters[1].codes.empty());

  host_.masters[0].hasTraces = 1;
  EXPECT_EQ(Flow().MasterHasTraces(), 1);
  Flow().SetAnalysisThreshold(0);
  EXPECT_EQ(Settings().Approximation, 0);
  EXPECT_EQ(Report().GetApproximationMethod(), 0);
  // One new search so far: the threshold set before the start found no window to pass it to.
  EXPECT_EQ(host_.masters[0].reanalysed, 1);
  Flow().SetAnalysisSetting(1);
  EXPECT_EQ(Report().GetApproximationApplied(), 1);
  EXPECT_EQ(host_.masters[0].reanalysed, 2);
  Flow().SetAnalysisThreshold(1);
  EXPECT_EQ(Settings().Approximation, 1);
  EXPECT_EQ(Report().GetApproximationMethod(), 1);

  // The window of the other method is not the open one.
  Report().SetMasterMode(0, 1);
  EXPECT_EQ(Flow().MasterHasTraces(), 0);
  Lib().BroadcastUpdate(UpdColor);
  EXPECT_EQ(host_.masters[0].codes.size(), 1u);
}

TEST_F(ReportFlowTest, LayoutModesEditACopyAndRenameTheConnectTypes) {
  UseCable();
  struct Case {
    int32_t display;
    std::string first, second;
  };
  // The display setting determines both names: small letters for 0, capitals for 1, texts from the
  // program's table for 2.
  const Case cases[] = {{0, "n", "c"}, {1, "N", "C"}, {2, Text(228), Text(229)}};
  for (const Case& c : cases) {
    host_.log.clear();
    host_.tableLayout = [&](ReportData& copy) {
      copy.SetConnectDisplay(c.display);
      // A name typed in the layout does not last: the controller writes the names anew from the
      // display setting after OK, so the "x" must be gone.
      copy.SetConnectName(0, "x");
      return 1;
    };
    EXPECT_EQ(Flow().StartTableLayout(), 1);
    EXPECT_EQ(Flow().GetMode(), 2);
    EXPECT_EQ(std::string(Report().GetConnectName(0)), c.first);
    EXPECT_EQ(std::string(Report().GetConnectName(1)), c.second);
    EXPECT_EQ(host_.log, Log{"table layout"}) << "a layout edit runs no report";
    EXPECT_EQ(Settings().ReportRunning, 0);
  }
  ReportData* before = GlobalReportData();
  host_.tableLayout = [](ReportData& copy) {
    copy.SetConnectDisplay(1);
    return 2;
  };
  EXPECT_EQ(Flow().StartTableLayout(), 0);
  EXPECT_EQ(GlobalReportData(), before);
  // Still 2 from the last case above; the 1 set in the cancelled copy is dropped with it.
  EXPECT_EQ(Report().GetConnectDisplay(), 2);

  host_.waveLayout = [](ReportData& copy) {
    copy.WaveFormat = 3;
    return 1;
  };
  EXPECT_EQ(Flow().StartWaveLayout(), 1);
  EXPECT_EQ(Flow().GetMode(), 3);
  EXPECT_EQ(Report().WaveFormat, 3);
  EXPECT_NE(GlobalReportData(), before);
}

}  // namespace
