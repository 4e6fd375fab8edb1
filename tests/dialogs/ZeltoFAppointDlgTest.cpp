// The two-trace file designation: the pair check on OK (same file, load, type, range and, for
// the both-ends composition, wavelength, fibre and pulse), the group captions by mode, Normal
// Mode, and a file chosen through the real open dialogs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "dialogs/MessageDlg.h"
#include "dialogs/MessageDlgTemplate.h"
#include "dialogs/ZeltoFAppointDlg.h"
#include "dialogs/ZeltoLabelOpenDlg.h"
#include "dialogs/ZeltoOpenDlg.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/HelpRecorder.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/dialogs/FileDialogTestSupport.h"
#include "tests/support/EditableTrace.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::ScriptedMessageBoxes;

// Fixture for the designation dialog. It installs the real message dialog as the library's runner,
// so a mismatch message appears as a scripted dialog whose text and Help button can be checked.
class FAppointDlg : public FileDialogFixture {
 protected:
  void SetUp() override {
    FileDialogFixture::SetUp();
    // The earlier runner is kept and put back in TearDown before the base fixture is taken down,
    // so later tests do not inherit this one.
    previous_ = Lib().SetMessageDialogRunner(MessageDlg::Runner());
  }
  void TearDown() override {
    Lib().SetMessageDialogRunner(previous_);
    FileDialogFixture::TearDown();
  }
  MessageDialogRunner* previous_ = nullptr;
  // A VTD trace with events; the tweak changes what the case is about.
  std::string Write(const char* name, void (*tweak)(ZeltoOtdrData&) = nullptr, bool events = true) {
    // The trace is built, tweaked, stripped of events if asked, and only then saved. Its label is
    // the file name, which lets a test tell from the dialog's label line which file was loaded.
    // Writing the same name again replaces the file, as the table below does with P.VTD and E.VTD.
    ZeltoOtdrData trace;
    EXPECT_TRUE(BuildEditableTrace(trace));
    trace.FileType = 10;
    if (tweak) tweak(trace);
    if (!events) trace.EventCount = 0;
    trace.SetLabel(name);
    const std::string path = dir_.File(name);
    EXPECT_EQ(DataFileRW().Save(path.c_str(), trace), 1) << path;
    return path;
  }
  void SetPaths(ZeltoFAppointDlg::Data& data, const std::string& a, const std::string& b) {
    std::snprintf(data.Paths[0], sizeof data.Paths[0], "%s", a.c_str());
    std::snprintf(data.Paths[1], sizeof data.Paths[1], "%s", b.c_str());
  }
};

// The range is held in both the header and the sampling block. Both are changed alike so that the
// file agrees with itself and differs only from its partner.
void LongerRange(ZeltoOtdrData& t) {
  t.Header->DistanceRange *= 2;
  t.Sampling->DistanceRange *= 2;
}
void OtherPulse(ZeltoOtdrData& t) {
  t.Header->PulseWidth = 100;
  t.Sampling->PulseWidth = 100;
}
void OtherWavelength(ZeltoOtdrData& t) { t.Header->Wavelength = 15500; }
void OtherFibre(ZeltoOtdrData& t) { t.FiberType = 1; }

TEST_F(FAppointDlg, OkChecksThatThePairFitsTogether) {
  const std::string a = Write("A.VTD");
  const std::string b = Write("B.VTD");
  const std::string link = dir_.File("L.VTD");
  ASSERT_EQ(symlink(a.c_str(), link.c_str()), 0);
  // Accepted ends the dialog with 1. Mismatch raises the message dialog and NoEvents a plain
  // message box; both leave the designation dialog open until it is cancelled with 2.
  enum Outcome { Accepted, Mismatch, NoEvents };
  struct Case {
    const char* what;
    int32_t mode;
    std::string first, second;
    Outcome outcome;
  };
  // The files are written while this table is built, before a dialog runs. Mode 1 is the
  // difference and mode 2 the both-ends composition, so the same pulse or missing-events pair
  // passes in one and fails in the other. The link and the ./ row name A.VTD by a different text,
  // so comparing the path strings alone would let them through.
  const Case kCases[] = {
      {"a fitting pair", 1, a, b, Accepted},
      {"same file twice", 1, a, a, Mismatch},
      {"no file at all", 1, "", "", Mismatch},
      {"a link to the same file", 1, a, link, Mismatch},
      {"the same file through ./", 1, a, dir_.File("./A.VTD"), Mismatch},
      {"a missing file", 1, a, dir_.File("none.VTD"), Mismatch},
      {"range mismatch", 1, a, Write("R.VTD", LongerRange), Mismatch},
      {"pulse differs: fine for the difference", 1, a, Write("P.VTD", OtherPulse), Accepted},
      {"pulse differs: both ends", 2, a, Write("P.VTD", OtherPulse), Mismatch},
      {"wavelength differs: both ends", 2, a, Write("W.VTD", OtherWavelength), Mismatch},
      {"fibre differs: both ends", 2, a, Write("F.VTD", OtherFibre), Mismatch},
      {"a fitting pair: both ends", 2, a, b, Accepted},
      {"no events: both ends", 2, a, Write("E.VTD", nullptr, false), NoEvents},
      {"no events: fine for the difference", 1, a, Write("E.VTD", nullptr, false), Accepted},
  };
  for (const Case& c : kCases) {
    Settings().TwoTraceMode = c.mode;
    ZeltoFAppointDlg::Data data;
    SetPaths(data, c.first, c.second);
    ScriptedDialogs script;
    ScriptedMessageBoxes boxes;
    platform::testing::ScopedHelpRecorder help;
    // A start value that is not empty makes the check below fail if the step never gets as far as
    // reading the line.
    std::string secondLine = "unread";
    script.Expect(kFAppointDlgTemplateId, [&](DialogDriver& d) {
      d.Click(kIdDlgOk);
      // After an accepted OK the dialog has closed, so the step must not touch its controls again.
      if (c.outcome == Accepted) return;
      secondLine = d.Text(kFAppointDlgSecondPath);
      d.Click(kIdDlgCancel);
    });
    // The message is scripted only for the rows that should raise it. It opens inside the OK click
    // above, and that click returns once the message is closed.
    if (c.outcome == Mismatch)
      script.Expect(kMessageDlgTemplateId, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(kMessageDlgTextId), std::string(Lib().GetText(164)) + "\n" + Lib().GetText(412)) << c.what;
        // Help records its context and leaves the message open, so a separate OK is needed to
        // close it.
        d.Click(kIdDlgHelp);
        ASSERT_EQ(help.Calls().size(), 1u);
        EXPECT_EQ(help.Calls()[0].context, HelpContextTable[51]);
        d.Click(kIdDlgOk);
      });
    if (c.outcome == NoEvents) boxes.Expect(Lib().GetText(356), 1);
    ZeltoFAppointDlg dlg(nullptr, &data);
    EXPECT_EQ(dlg.Execute(), c.outcome == Accepted ? 1 : 2) << c.what;
    EXPECT_EQ(boxes.Pending(), 0u) << c.what;
    if (c.outcome != Accepted) {
      EXPECT_EQ(secondLine, "") << c.what << ": the second line is cleared";
      EXPECT_EQ(data.Paths[1], c.second) << c.what << ": the stored path stays";
    }
  }
}

TEST_F(FAppointDlg, GroupCaptionsFollowTheModeAndNormalModeCancels) {
  struct Case { int32_t mode; int32_t first, second; };
  // Mode 1 takes captions 115 and 116, mode 2 takes 161 and 162, while the dialog caption is text
  // 114 for both.
  for (const Case& c : {Case{1, 115, 116}, Case{2, 161, 162}}) {
    Settings().TwoTraceMode = c.mode;
    ZeltoFAppointDlg::Data data;
    ScriptedDialogs script;
    script.Expect(kFAppointDlgTemplateId, [&](DialogDriver& d) {
      EXPECT_EQ(d.Caption(), Lib().GetText(114));
      EXPECT_EQ(d.Text(kFAppointDlgFirstGroup), Lib().GetText(c.first));
      EXPECT_EQ(d.Text(kFAppointDlgSecondGroup), Lib().GetText(c.second));
      // Normal Mode ends the dialog with 2, just as Cancel does. What sets it apart is that
      // TwoTraceMode is now 0.
      d.Click(kFAppointDlgNormalMode);
    }, 2);
    ZeltoFAppointDlg dlg(nullptr, &data);
    EXPECT_EQ(dlg.Execute(), 2);
    EXPECT_EQ(Settings().TwoTraceMode, 0);
  }
}

// Both Open buttons through the real open dialogs, the second switching to the label list.
TEST_F(FAppointDlg, EachOpenButtonRunsTheOpenDialogsAndStoresTheChoice) {
  const std::string a = Write("A.VTD");
  const std::string b = Write("B.VTD");
  Settings().TwoTraceMode = 2;
  // Zero makes the first button start with the plain open dialog.
  Settings().LabelOpenAnalysisDlg = 0;
  // Both ends point to the one directory, so A.VTD and B.VTD are rows 0 and 1 whichever button is
  // used.
  Settings().SetBothEndsUpDir(dir_.Path().c_str());
  Settings().SetBothEndsDownDir(dir_.Path().c_str());
  Settings().FileType = 10;
  ZeltoFAppointDlg::Data data;
  ScriptedDialogs script;
  // The scripts are registered in the order the dialogs open: this one, the open dialog for the
  // first file, the open dialog again for the second, then the label list it switches to.
  script.Expect(kFAppointDlgTemplateId, [&](DialogDriver& d) {
    d.Click(kFAppointDlgFirstOpen);
    EXPECT_EQ(d.Text(kFAppointDlgFirstLabel), "A.VTD");
    d.Click(kFAppointDlgSecondOpen);
    EXPECT_EQ(d.Text(kFAppointDlgSecondLabel), "B.VTD");
    d.Click(kIdDlgOk);
  }, 1);
  script.Expect(kOpenDlgTemplateId, [&](DialogDriver& d) {
    ASSERT_EQ(d.Items(kOpenDlgFiles), (std::vector<std::string>{"A.VTD", "B.VTD"}));
    d.Select(kOpenDlgFiles, 0);
    d.Click(kIdDlgOk);
  }, 1);
  // Result 4 asks for the label list instead of giving a file, and the choice is then made there.
  script.Expect(kOpenDlgTemplateId, [&](DialogDriver& d) { d.Click(kOpenDlgLabelList); }, 4);
  script.Expect(kLabelOpenDlgTemplateId, [&](DialogDriver& d) {
    d.Select(kLabelOpenDlgFiles, 1);
    d.Click(kIdDlgOk);
  }, 1);
  ZeltoFAppointDlg dlg(nullptr, &data);
  ASSERT_EQ(dlg.Execute(), 1);
  EXPECT_EQ(std::string(data.Paths[0]), a);
  EXPECT_EQ(std::string(data.Paths[1]), b);
  // Choosing files in the same place leaves the directories and the file type as they were.
  EXPECT_EQ(std::string(Settings().BothEndsUpDir), dir_.Path());
  EXPECT_EQ(std::string(Settings().BothEndsDownDir), dir_.Path());
  EXPECT_EQ(Settings().FileType, 10);
  EXPECT_EQ(Settings().LabelOpenAnalysisDlg, 1) << "the switch to the label list is kept";
}

}  // namespace
