// The open dialog run modally on the offscreen platform through the scripted dialog driver:
// what it lists per type, how the chosen and typed names become the request's path, the label
// of the last chosen file, directories, places and the waveform choice.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dialogs/ZeltoOpenDlg.h"
#include "platform/MessageBox.h"
#include "core/ZeltoResource.h"
#include "platform/gdi/Bitmap.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/HelpRecorder.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/dialogs/FileDialogTestSupport.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedMessageBoxes;
using Names = std::vector<std::string>;

// Each test starts from a request, lets scripted steps act on the running dialog, then checks what
// the dialog wrote back into that same request.
class ZeltoOpenDlgTest : public FileDialogFixture {
 protected:
  // The expected end code goes to the driver and the actual one comes back, so callers check it
  // again: 1 for OK or a double-clicked file, 2 for Cancel, 4 for the label button. The request is
  // passed by reference because the steps read it while the dialog still runs.
  int32_t Run(FileDialogRequest& request, platform::testing::DialogSteps steps, int32_t expected) {
    return RunDialog<ZeltoOpenDlg>(kOpenDlgTemplateId, request, std::move(steps), expected);
  }
};

TEST_F(ZeltoOpenDlgTest, ListsPlainFilesOfTheChosenTypeWhateverTheirCaseAndNeverOpensAFifo) {
  // Three spellings of one extension, a hidden file that no list below contains, a name without
  // extension and a file of another type.
  for (const char* name : {"a.sor", "B.SOR", "c.Sor", ".h.sor", "README", "x.vtd"})
    testing_support::WriteFileBytes(dir_.File(name), "x");
  // Opening a FIFO for reading blocks until a writer appears, so a dialog that opened this one to
  // look inside would hang the test.
  ASSERT_EQ(mkfifo(dir_.File("f.sor").c_str(), 0600), 0);
  ASSERT_EQ(mkdir(dir_.File("sub").c_str(), 0700), 0);
  // This name matches the type filter, yet it must appear among the directories and not among the
  // files.
  ASSERT_EQ(mkdir(dir_.File("sub.sor").c_str(), 0700), 0);

  FileDialogRequest request = OpenRequest(dir_.Path(), FileTypeSor);
  EXPECT_EQ(Run(request, [&](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "Open");
    EXPECT_EQ(d.Items(kOpenDlgTypes).size(), 9u);
    EXPECT_EQ(d.Items(kOpenDlgTypes).at(kSorEntry), "SOR (*.SOR)");
    EXPECT_EQ(d.Selection(kOpenDlgTypes), std::vector<int32_t>{kSorEntry}) << "the stored type is chosen";
    // The order ignores case; plain byte order would put "B.SOR" before "a.sor".
    EXPECT_EQ(d.Items(kOpenDlgFiles), (Names{"a.sor", "B.SOR", "c.Sor"}));
    // The bracketed text is what gets compared: '.' sorts before ']', so "[sub.sor]" precedes
    // "[sub]", although the bare name "sub" would come first.
    EXPECT_EQ(d.Items(kOpenDlgDirectories), (Names{"[..]", "[sub.sor]", "[sub]"})) << "sorted by their entries";
    EXPECT_EQ(d.Text(kOpenDlgDirectoryLine).substr(0, 1), "/");
    EXPECT_EQ(d.Text(kOpenDlgNameCaption), "File Name");
    EXPECT_EQ(d.Text(kOpenDlgLabelList), "Label");

    d.Select(kOpenDlgFiles, 1);
    EXPECT_EQ(d.Text(kOpenDlgName), "B.SOR");
    d.Select(kOpenDlgTypes, kNoExtensionEntry);
    EXPECT_EQ(d.Items(kOpenDlgFiles), Names{"README"});
    EXPECT_EQ(d.Text(kOpenDlgName), "") << "a new type forgets the chosen names";
    // The path is kept up to date while the dialog is open, so clearing the names already leaves
    // just the directory and its '/'.
    EXPECT_EQ(std::string(request.Path), dir_.Path() + "/");
    d.Select(kOpenDlgTypes, kAllEntry);
    // Even the widest type leaves out the hidden file and the FIFO.
    EXPECT_EQ(d.Items(kOpenDlgFiles), (Names{"a.sor", "B.SOR", "c.Sor", "README", "x.vtd"}));
    d.Click(kIdDlgCancel);
  }, 2), 2);
  // The type is written back on Cancel too.
  EXPECT_EQ(request.SelectedType, kAllEntry);
}

TEST_F(ZeltoOpenDlgTest, NineChosenFilesGiveTheFirstEightNamesAndTheLabelOfTheEighth) {
  // Single digits keep the list in numeric order, so index 0 is f1 and index 8 is f9.
  for (int i = 1; i <= 9; ++i)
    WriteVtd(dir_.File("f" + std::to_string(i) + ".vtd"), ("label " + std::to_string(i)).c_str());
  FileDialogRequest request = OpenRequest(dir_.Path(), FileTypeVtd);
  const std::string eight = "f1.vtd;f2.vtd;f3.vtd;f4.vtd;f5.vtd;f6.vtd;f7.vtd;f8.vtd";
  EXPECT_EQ(Run(request, [&](DialogDriver& d) {
    // All nine stay selected in the list, but only eight reach the name edit. The label is that of
    // the last name taken, f8, and not of the last one selected, f9.
    d.MultiSelect(kOpenDlgFiles, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(d.Selection(kOpenDlgFiles).size(), 9u);
    EXPECT_EQ(d.Text(kOpenDlgName), eight);
    EXPECT_EQ(d.Text(OpenStaticWindow::kTextId), "label 8");
    EXPECT_FALSE(d.IsVisible(kOpenDlgLabelLine)) << "the pane stands in for the label line";
    d.Click(kIdDlgOk);
  }, 1), 1);
  // Several names are joined to the directory by ';', where a single name would follow a '/'.
  EXPECT_EQ(std::string(request.Path), dir_.Path() + ";" + eight);
}

TEST_F(ZeltoOpenDlgTest, TheLabelPaneShowsLabelAndTheChosenFilesLabelInABlackFrameOnWhite) {
  WriteVtd(dir_.File("t.vtd"), "WWWWWWWW");
  FileDialogRequest request = OpenRequest(dir_.Path(), FileTypeVtd);
  platform::testing::ScopedHelpRecorder help;
  // The layout is in character cells, so the expected places are computed from the font's cell
  // size instead of fixed pixels.
  const int32_t cw = gZeltoResource->GetCellWidth(4);
  const int32_t ch = gZeltoResource->GetCellHeight(4);
  EXPECT_EQ(Run(request, [&](DialogDriver& d) {
    const platform::Rect label = d.Place(OpenStaticWindow::kTextId);
    // The pane starts at column 2, row 13 and covers 42 by 2 cells. Right and bottom are
    // exclusive, so the frame's last pixels lie at right - 1 and bottom - 1.
    const platform::Rect pane{2 * cw, 13 * ch, 2 * cw + 42 * cw, 15 * ch};
    EXPECT_EQ(label.left, pane.left + 1);
    EXPECT_EQ(label.top, pane.top + ch - 2);
    // Counts pure black pixels only; a blended grey edge of a letter adds nothing.
    auto inkIn = [](const platform::Bitmap& shot, const platform::Rect& r) {
      int32_t ink = 0;
      for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) ink += shot.PixelAt(x, y) == platform::Colour(0, 0, 0);
      return ink;
    };
    // Taken before a file is chosen: the frame and the caption are there but the label area holds
    // no ink, so ink found there later must come from the file's label.
    const platform::Bitmap empty = d.Grab();
    EXPECT_EQ(empty.PixelAt(pane.left, pane.bottom - 1), platform::Colour(0, 0, 0)) << "frame";
    EXPECT_EQ(empty.PixelAt(pane.right - 1, pane.top + ch), platform::Colour(0, 0, 0)) << "frame";
    EXPECT_EQ(empty.PixelAt(pane.right - 2, pane.top + 2), platform::Colour(255, 255, 255)) << "white inside";
    EXPECT_GT(inkIn(empty, platform::Rect{pane.left + 1, pane.top + 1, pane.left + 8 * cw, pane.top + ch - 2}), 0)
        << "the word Label";
    EXPECT_EQ(inkIn(empty, label), 0);
    d.Select(kOpenDlgFiles, 0);
    EXPECT_EQ(d.Text(OpenStaticWindow::kTextId), "WWWWWWWW");
    EXPECT_GT(inkIn(d.Grab(), label), 0) << "the label shows";
    // Help leaves the dialog running; the Cancel that follows ends it.
    d.Click(kIdDlgHelp);
    d.Click(kIdDlgCancel);
  }, 2), 2);
  ASSERT_EQ(help.Calls().size(), 1u);
  EXPECT_EQ(help.Calls()[0].context, HelpContextTable[26]);
}

TEST_F(ZeltoOpenDlgTest, TypedNamesArePathsAsTypedAndANameOutsideTheDirectoryKeepsTheDialogOpen) {
  FileDialogRequest request = OpenRequest(dir_.Path());
  EXPECT_EQ(Run(request, [&](DialogDriver& d) {
    // No file of these names exists here, so the path is built from the text alone, in the case it
    // was typed.
    d.Type(kOpenDlgName, "A.TRA;b.tra");
    EXPECT_EQ(std::string(request.Path), dir_.Path() + ";A.TRA;b.tra");
    d.SetText(kOpenDlgName, "a.tra");
    EXPECT_EQ(std::string(request.Path), dir_.Path() + "/a.tra") << "never upper-cased";
    // A name that leads out of the directory empties the path, and OK does not end the dialog.
    d.SetText(kOpenDlgName, "../x.tra");
    d.Click(kIdDlgOk);
    EXPECT_TRUE(d.IsVisible(kIdDlgOk)) << "OK closed on a name outside the directory";
    EXPECT_EQ(std::string(request.Path), "");
    // An empty name is accepted here, while the save dialog refuses it.
    d.SetText(kOpenDlgName, "");
    d.Click(kIdDlgOk);
  }, 1), 1);
  EXPECT_EQ(std::string(request.Path), dir_.Path() + "/") << "nothing chosen: the directory and a '/'";
}

TEST_F(ZeltoOpenDlgTest, DirectoriesAreEnteredByDoubleClickOrOkAndADoubleClickedFileEndsTheDialog) {
  ASSERT_EQ(mkdir(dir_.File("one").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(dir_.File("one/two").c_str(), 0700), 0);
  testing_support::WriteFileBytes(dir_.File("one/two/t.sor"), "x");
  char before[4096];
  // The working directory belongs to the whole process, so moving it would change what relative
  // paths mean for other code. It is compared again after the dialog ends.
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  FileDialogRequest request = OpenRequest(dir_.Path(), FileTypeSor);
  EXPECT_EQ(Run(request, [&](DialogDriver& d) {
    d.DoubleClick(kOpenDlgDirectories, 1);  // [one]
    EXPECT_EQ(std::string(request.Directory), dir_.File("one"));
    EXPECT_EQ(d.Items(kOpenDlgDirectories), (Names{"[..]", "[two]"}));
    // Selecting alone does not enter a directory. With the focus in this list, OK enters the
    // selected entry instead of ending the dialog.
    d.Select(kOpenDlgDirectories, 1);
    d.PressEnter();  // OK with the focus in the directory list
    EXPECT_TRUE(d.IsVisible(kIdDlgOk));
    EXPECT_EQ(std::string(request.Directory), dir_.File("one/two"));
    EXPECT_EQ(d.Items(kOpenDlgFiles), Names{"t.sor"});
    d.DoubleClick(kOpenDlgDirectories, 0);  // [..]
    EXPECT_EQ(std::string(request.Directory), dir_.File("one"));
    // Back in "one" the list is "[..]", "[two]", so index 1 enters "two" again, where t.sor is the
    // only file listed.
    d.DoubleClick(kOpenDlgDirectories, 1);
    d.DoubleClick(kOpenDlgFiles, 0);
  }, 1), 1);
  EXPECT_EQ(std::string(request.Path), dir_.File("one/two/t.sor"));
  char after[4096];
  ASSERT_NE(getcwd(after, sizeof after), nullptr);
  EXPECT_STREQ(after, before) << "the dialog moved the working directory";
}

TEST_F(ZeltoOpenDlgTest, AMissingDirectoryStartsInTheProgramDirectoryAndTheRootHasNoUpEntry) {
  // A drive-letter path names nothing on this file system, which forces the fallback.
  FileDialogRequest request = OpenRequest("C:\\DATA");
  EXPECT_EQ(Run(request, [&](DialogDriver& d) {
    EXPECT_EQ(std::string(request.Directory), programDir_.Path());
    d.Select(kOpenDlgPlaces, 1);  // "/"
    EXPECT_EQ(std::string(request.Directory), "/");
    const Names entries = d.Items(kOpenDlgDirectories);
    // The ASSERT guards front(), which is undefined on an empty vector. It leaves only this
    // lambda, not the test.
    ASSERT_FALSE(entries.empty());
    EXPECT_NE(entries.front(), "[..]");
    d.Click(kIdDlgOk);
  }, 1), 1);
  // The root already ends in '/', so no second one is added.
  EXPECT_EQ(std::string(request.Path), "/");
}

TEST_F(ZeltoOpenDlgTest, AnUnreadablePlaceAsksRetryAndCancelGoesBackToThePlaceOfTheDirectory) {
  // Lines in the form of a mount table, where a space in a path is written as octal \040. The proc
  // entry gives no place, and the second mount point does not exist, so entering it fails.
  UsePlaces("proc /proc proc rw 0 0\n/dev/sdz1 /no/such/usb\\040stick ext4 rw 0 0\n");
  ASSERT_EQ(mkdir(dir_.File("deep").c_str(), 0700), 0);
  FileDialogRequest request = OpenRequest(dir_.File("deep"));
  const std::string home = programDir_.Path();
  ScriptedMessageBoxes boxes;
  const uint32_t style = platform::kMbRetryCancel | platform::kMbIconError;
  // Retry makes the same attempt again, which fails again and brings the second box; Cancel then
  // gives up. One selection therefore uses up both answers.
  boxes.Expect("Drive not ready.", style, platform::kIdRetry).Expect("Drive not ready.", style, platform::kIdCancel);
  EXPECT_EQ(Run(request, [&](DialogDriver& d) {
    EXPECT_EQ(d.Items(kOpenDlgPlaces), (Names{home, "/", "/no/such/usb stick"}));
    EXPECT_EQ(d.Selection(kOpenDlgPlaces), std::vector<int32_t>{1});
    // Kept to show that the failed change left the directory list as it was.
    const Names listed = d.Items(kOpenDlgDirectories);
    d.Select(kOpenDlgPlaces, 2);
    EXPECT_EQ(boxes.Pending(), 0u);
    EXPECT_EQ(d.Selection(kOpenDlgPlaces), std::vector<int32_t>{1}) << "back on the place of the directory";
    EXPECT_EQ(std::string(request.Directory), dir_.File("deep"));
    EXPECT_EQ(d.Items(kOpenDlgDirectories), listed);

    d.Select(kOpenDlgPlaces, 0);
    EXPECT_EQ(std::string(request.Directory), home);
    // The place "/" was left while in "deep", so choosing it again returns there and not to the
    // root itself.
    d.Select(kOpenDlgPlaces, 1);
    EXPECT_EQ(std::string(request.Directory), dir_.File("deep")) << "a place comes back at its last directory";
    d.Click(kIdDlgCancel);
  }, 2), 2);
}

TEST_F(ZeltoOpenDlgTest, TheWaveformChoiceIsWrittenBackOnEveryEndAndTheLabelButtonGivesFour) {
  struct Case {
    int32_t state;
    uint8_t shown;
    bool clickInitial;
    int32_t end;
    int32_t written;
  };
  // In the second case the saved state is shown, Initial is clicked and the label button ends the
  // dialog with 4, so 1 becomes 0. In the last case the group is hidden, yet the state 1 still
  // comes back unchanged.
  const Case kCases[] = {
      {1, 1, false, 2, 1}, {1, 1, true, 4, 0}, {0, 0, false, 1, 0}, {1, 0, false, 4, 1},
  };
  for (const Case& c : kCases) {
    FileDialogRequest request = OpenRequest(dir_.Path());
    request.WaveformState = c.state;
    request.ShowWaveformChoice = c.shown;
    EXPECT_EQ(Run(request, [&](DialogDriver& d) {
      EXPECT_EQ(d.IsVisible(kOpenDlgWaveformGroup), c.shown != 0);
      EXPECT_EQ(d.IsVisible(kOpenDlgSavedState), c.shown != 0);
      EXPECT_EQ(d.IsChecked(kOpenDlgSavedState), c.state == 1);
      EXPECT_EQ(d.IsChecked(kOpenDlgInitialState), c.state != 1);
      if (c.clickInitial) d.Click(kOpenDlgInitialState);
      // Each end code has its own button, which lets one loop cover OK, Cancel and the label
      // button.
      d.Click(c.end == 1 ? kIdDlgOk : c.end == 2 ? kIdDlgCancel : kOpenDlgLabelList);
    }, c.end), c.end);
    EXPECT_EQ(request.WaveformState, c.written) << c.end;
  }
}

}  // namespace
