// The convert-file dialog: the two sides apart (types, directories), VTD to VTD refused by
// moving the other side, the bitmap button by type, the source Path of whole names within its
// size, a refused typed name, and a run as File Convert feeds it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/NumericHelpers.h"
#include "dialogs/ZeltoConvertFileDlg.h"
#include "dialogs/ZeltoEventCommentDlg.h"
#include "dialogs/ZeltoSetupBitmapDlg.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/dialogs/FileDialogTestSupport.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;

// The position in an array is the combo entry and the value is the file type, with -1 closing the
// list. Type 10, VTD, sits at entry 6 of the sources and entry 0 of the targets, which is the pair
// the dialog refuses. Reordering either array shifts kSourceVtd and the entry numbers in the case
// tables below.
const int32_t kSourceTypes[] = {0, 1, 3, 2, 4, 5, 10, -1};
const int32_t kTargetTypes[] = {10, 12, 14, -1};
constexpr int32_t kSourceVtd = 6;

class ConvertDlg : public FileDialogFixture {
 protected:
  // As File Convert fills them.
  void Fill(const std::string& from, const std::string& to, int32_t sourceEntry, int32_t targetEntry) {
    // Some tests call Fill several times on the same two members, so both requests start from
    // blank and no Path or SelectedType of an earlier run leaks into the next.
    source_ = FileDialogRequest{};
    target_ = FileDialogRequest{};
    std::snprintf(source_.Caption, sizeof source_.Caption, "%s", Lib().GetText(470));
    std::snprintf(source_.Directory, sizeof source_.Directory, "%s", from.c_str());
    std::snprintf(target_.Directory, sizeof target_.Directory, "%s", to.c_str());
    std::memcpy(source_.FileTypes, kSourceTypes, sizeof kSourceTypes);
    std::memcpy(target_.FileTypes, kTargetTypes, sizeof kTargetTypes);
    // Settings().FileType is shared by both sides, so it has to be set directly before each filter
    // is built. Setting both first would build the source filter under the target's type.
    Settings().FileType = kSourceTypes[sourceEntry];
    BuildFileDialogFilter(source_);
    Settings().FileType = kTargetTypes[targetEntry];
    BuildFileDialogFilter(target_);
    // The entries go in after the filters are built, so the values passed in are the ones the
    // dialog opens with.
    source_.SelectedType = sourceEntry;
    target_.SelectedType = targetEntry;
  }
  // The script is registered before the dialog executes, and the requests stay in the fixture so a
  // test can read them afterwards. The expected result is 1 for OK unless the caller passes
  // another, such as 2 for Cancel.
  int32_t Run(platform::testing::DialogSteps steps, int32_t expected = 1) {
    ScriptedDialogs script;
    script.Expect(kConvertFileDlgTemplateId, std::move(steps), expected);
    ZeltoConvertFileDlg dlg(nullptr, &source_, &target_);
    return dlg.Execute();
  }
  // The content is just the name, not a trace. That is enough where a test only looks at listing
  // and selection.
  void Touch(const std::string& name) { testing_support::WriteFileBytes(dir_.File(name), name); }
  FileDialogRequest source_;
  FileDialogRequest target_;
};

// One row per change: which side, its new entry, and where both sides end with the BMP button.
TEST_F(ConvertDlg, VtdToVtdMovesTheOtherSideAndTheBitmapButtonFollowsTheBitmapType) {
  struct Case {
    const char* what;
    int32_t source, target;  // entries at opening
    int32_t combo, entry;    // the change
    int32_t wantSource, wantTarget;
    bool bitmap;
  };
  // The side just changed keeps its choice and the other gives way. In the first row the target
  // goes to entry 0 under source entry 6, so the source falls back to 0. In the second the source
  // goes to 6 over target 0, so the target moves on to 1.
  const Case kCases[] = {
      {"VTD target under a VTD source", kSourceVtd, 1, kConvertDlgTargetTypes, 0, 0, 0, false},
      {"VTD source over a VTD target", 0, 0, kConvertDlgSourceTypes, kSourceVtd, kSourceVtd, 1, false},
      {"BMP target", 0, 0, kConvertDlgTargetTypes, 2, 0, 2, true},
      {"SOR target", 0, 2, kConvertDlgTargetTypes, 1, 0, 1, false},
  };
  for (const Case& c : kCases) {
    Fill(dir_.Path(), dir_.Path(), c.source, c.target);
    Run([&](DialogDriver& d) {
      // Only the last row opens with target entry 2, so it alone starts with the button enabled
      // and then sees it go off.
      EXPECT_EQ(d.IsEnabled(kConvertDlgBitmapSetting), c.target == 2) << c.what << " at opening";
      d.Select(c.combo, c.entry);
      EXPECT_EQ(d.Selection(kConvertDlgSourceTypes), std::vector<int32_t>{c.wantSource}) << c.what;
      EXPECT_EQ(d.Selection(kConvertDlgTargetTypes), std::vector<int32_t>{c.wantTarget}) << c.what;
      EXPECT_EQ(d.IsEnabled(kConvertDlgBitmapSetting), c.bitmap) << c.what;
      d.Click(kIdDlgOk);
    });
    // The side that was moved by the dialog must come back in its request too, not just the side
    // the user changed.
    EXPECT_EQ(source_.SelectedType, c.wantSource) << c.what;
    EXPECT_EQ(target_.SelectedType, c.wantTarget) << c.what;
  }
}

TEST_F(ConvertDlg, SettingOfBmpEditsTheConversionBitmapSet) {
  Fill(dir_.Path(), dir_.Path(), 0, 2);
  // A known value in set 1 shows, when the bitmap dialog opens with 100, that it was given this
  // set.
  Settings().BitmapZoom[1] = 100;
  ScriptedDialogs script;
  // The click on the bitmap button runs the second dialog inside this step, so its script must
  // already be registered when Execute is called.
  script.Expect(kConvertFileDlgTemplateId, [&](DialogDriver& d) {
    d.Click(kConvertDlgBitmapSetting);
    d.Click(kIdDlgCancel);
  }, 2);
  script.Expect(kSetupBitmapDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(kSetupBitmapDlgZoom), "100");
    // The field is emptied first, so the typed digits give 250 rather than joining the old 100.
    d.Paste(kSetupBitmapDlgZoom, "");
    d.Type(kSetupBitmapDlgZoom, "250");
    d.Click(kIdDlgOk);
  }, 1);
  ZeltoConvertFileDlg dlg(nullptr, &source_, &target_);
  EXPECT_EQ(dlg.Execute(), 2);
  // The convert dialog itself was cancelled, yet the zoom stays: the OK of the inner dialog is
  // what commits it.
  EXPECT_EQ(Settings().BitmapZoom[1], 250);
}

TEST_F(ConvertDlg, ATypeChangeReListsTheFilesAndKeepsTheDirectory) {
  ASSERT_EQ(mkdir(dir_.File("in").c_str(), 0700), 0);
  Touch("in/a.TRA");
  Touch("in/b.VTD");
  Fill(dir_.File("in"), dir_.Path(), 0, 1);
  Run([&](DialogDriver& d) {
    EXPECT_EQ(d.Items(kConvertDlgSourceFiles), std::vector<std::string>{"a.TRA"});
    d.Select(kConvertDlgSourceFiles, 0);
    EXPECT_EQ(d.Text(kConvertDlgName), "a.TRA");
    d.Select(kConvertDlgSourceTypes, kSourceVtd);
    EXPECT_EQ(d.Items(kConvertDlgSourceFiles), std::vector<std::string>{"b.VTD"});
    EXPECT_EQ(d.Text(kConvertDlgName), "") << "the name goes with the type";
    // OK with no name chosen still ends with 1, and the empty source Path checked below is the
    // result.
    d.Click(kIdDlgOk);
  });
  EXPECT_EQ(std::string(source_.Directory), dir_.File("in"));
  EXPECT_EQ(std::string(source_.Path), "");
  EXPECT_EQ(std::string(target_.Directory), dir_.Path()) << "the target side is its own";
}

// The source Path: one name is a path, several a list of whole names, never cut.
TEST_F(ConvertDlg, TheSourcePathHoldsWholeNames) {
  Touch("Long Name Trace 01.TRA");
  Touch("Long Name Tr.TRA");
  Touch("c.TRA");
  struct Case { std::vector<int32_t> rows; std::string want; };
  // The list sorts without regard to case, so c.TRA is row 0 ahead of the two long names. One row
  // gives the full path; two give the directory once and then the names, parted by semicolons. The
  // long names share their first twelve characters, so a shortened name could not pass for the
  // right one.
  const Case kCases[] = {
      {{0}, dir_.File("c.TRA")},
      {{1, 2}, dir_.Path() + ";Long Name Tr.TRA;Long Name Trace 01.TRA"},
  };
  for (const Case& c : kCases) {
    Fill(dir_.Path(), dir_.Path(), 0, 1);
    Run([&](DialogDriver& d) {
      d.MultiSelect(kConvertDlgSourceFiles, c.rows);
      d.Click(kIdDlgOk);
    });
    EXPECT_EQ(std::string(source_.Path), c.want);
  }
}

// "All" over many files in a deep directory: every entry of the split names an existing file.
TEST_F(ConvertDlg, AllStopsBeforeTheNameThatWouldOverfillThePath) {
  std::string deep = dir_.Path();
  // Each round creates one level, because mkdir does not make missing parents. The directory takes
  // at least 900 of the bytes the Path has to offer.
  for (int i = 0; deep.size() < 900; ++i) {
    deep += "/folder" + std::to_string(i);
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
  }
  // Counting from 1000 keeps the names equally long, 13 characters, or 14 with the separator. All
  // 150 would need 2100 bytes even without the directory, so they cannot fit.
  for (int i = 0; i < 150; ++i) testing_support::WriteFileBytes(deep + "/trace" + std::to_string(1000 + i) + ".TRA", "x");
  Fill(deep, dir_.Path(), 0, 1);
  Run([&](DialogDriver& d) {
    d.Click(kConvertDlgAll);
    d.Click(kIdDlgOk);
  });
  const size_t length = std::strlen(source_.Path);
  EXPECT_LE(length, 2048u);
  // A 14-byte entry is left out only when fewer than 14 bytes remain, so a list filled properly
  // ends well inside the margin of 20.
  EXPECT_GT(length, 2048u - 20) << "filled to the last whole name";
  PathListEntry paths[kMaxPathListEntries];
  const int32_t count = SplitPathList(source_.Path, paths, kMaxPathListEntries);
  ASSERT_GT(count, 50);
  // A name cut at the end of the Path would split into an entry that matches no file.
  for (int32_t i = 0; i < count; ++i) EXPECT_TRUE(platform::FileExists(paths[i])) << paths[i];
}

TEST_F(ConvertDlg, ATypedNameLeavingTheDirectoryIsRefused) {
  Fill(dir_.Path(), dir_.Path(), 0, 1);
  platform::testing::ScriptedMessageBoxes boxes;
  boxes.Expect(Lib().GetText(555), 1);
  Run([&](DialogDriver& d) {
    d.Type(kConvertDlgName, "../x.TRA");
    // The refused OK leaves the dialog running, so the step has to cancel it, and the run ends
    // with 2.
    d.Click(kIdDlgOk);
    EXPECT_TRUE(d.IsVisible(kConvertDlgName)) << "still open";
    d.Click(kIdDlgCancel);
  }, 2);
  EXPECT_EQ(boxes.Pending(), 0u);
}

// As File Convert feeds it: VTD sources, All, a SOR target in a new directory, delete ticked.
TEST_F(ConvertDlg, AFullRunFillsBothRequestsAndChangesNoFile) {
  ASSERT_EQ(mkdir(dir_.File("from").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(dir_.File("to").c_str(), 0700), 0);
  // The two endings differ in case, and All must pick up both files.
  WriteVtd(dir_.File("from/One.VTD"), "one");
  WriteVtd(dir_.File("from/two.vtd"), "two");
  const std::map<std::string, std::string> before = {
      {"from/One.VTD", testing_support::ReadFileBytes(dir_.File("from/One.VTD"))},
      {"from/two.vtd", testing_support::ReadFileBytes(dir_.File("from/two.vtd"))}};
  Fill(dir_.File("from"), dir_.File("to"), kSourceVtd, 1);
  ScriptedDialogs script;
  script.Expect(kConvertFileDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), Lib().GetText(470));
    EXPECT_FALSE(d.IsChecked(kConvertDlgDeleteSource)) << "unticked at every opening";
    d.Click(kConvertDlgAll);
    // This click runs the name dialog scripted below. When it returns, the new directory is
    // already listed and can be entered by a double click.
    d.Click(kConvertDlgMakeDirectory);
    ASSERT_EQ(d.Items(kConvertDlgTargetDirectories), (std::vector<std::string>{"[..]", "[New Dir]"}));
    d.DoubleClick(kConvertDlgTargetDirectories, 1);
    d.Check(kConvertDlgDeleteSource, true);
    d.Click(kIdDlgOk);
  }, 1);
  // The directory name is asked for through the event comment dialog.
  script.Expect(kEventCommentDlgTemplateId, [&](DialogDriver& d) {
    d.Type(kEventCommentDlgEdit, "New Dir");
    d.Click(kIdDlgOk);
  }, 1);
  ZeltoConvertFileDlg dlg(nullptr, &source_, &target_);
  ASSERT_EQ(dlg.Execute(), 1);
  EXPECT_EQ(std::string(source_.Path), dir_.File("from") + ";One.VTD;two.vtd");
  EXPECT_EQ(std::string(source_.Directory), dir_.File("from"));
  EXPECT_EQ(std::string(target_.Directory), dir_.File("to/New Dir"));
  EXPECT_EQ(source_.SelectedType, kSourceVtd);
  EXPECT_EQ(target_.SelectedType, 1);
  // The tick is only handed back in the target request. The byte comparison that follows shows the
  // dialog itself neither deletes nor converts.
  EXPECT_EQ(target_.DeleteSource, 1);
  for (const auto& [name, bytes] : before) EXPECT_EQ(testing_support::ReadFileBytes(dir_.File(name)), bytes) << name;
}

}  // namespace
