// The label-open dialog run modally on the offscreen platform: its rows of name, label and date
// in columns that line up, the names it hands back, and the label edit, which must write the
// chosen files and no other, write nothing when cancelled, and name a file it could not write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dialogs/ZeltoLabelOpenDlg.h"
#include "formats/SorFile.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "platform/controls/ListBox.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ImageDc.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/dialogs/FileDialogTestSupport.h"
#include "tests/support/Kx4340FileBuilder.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedMessageBoxes;
using Names = std::vector<std::string>;

std::string CorpusSor() { return testing_support::ReadFileBytes(std::string(ZELTO_SOURCE_DIR) + "/fuzz/corpus/sor/small_events.sor"); }

// A SOR file holding this label.
void WriteSor(const std::string& path, const char* label) {
  // The label is changed in a copy held in memory and then written under the new name, so the
  // corpus file is left alone and the files made here differ only in their labels.
  const std::string bytes = CorpusSor();
  std::vector<uint8_t> image(bytes.begin(), bytes.end());
  ASSERT_EQ(SorFile::RelabelImage(image, label), 1);
  ASSERT_TRUE(platform::WriteFileAtomic(path.c_str(), image.data(), image.size()));
}

class ZeltoLabelOpenDlgTest : public FileDialogFixture {
 protected:
  int32_t Run(FileDialogRequest& request, platform::testing::DialogSteps steps, int32_t expected) {
    return RunDialog<ZeltoLabelOpenDlg>(kLabelOpenDlgTemplateId, request, std::move(steps), expected);
  }
  // The cast is to a reference, so a driver working on another dialog throws at once instead of
  // yielding a null pointer. It reaches EditTable and IsEditing, which the driver does not offer.
  static ZeltoLabelOpenDlg& Dialog(DialogDriver& d) { return dynamic_cast<ZeltoLabelOpenDlg&>(d.Target()); }
};

TEST_F(ZeltoLabelOpenDlgTest, RowsHoldNameLabelAndDateInColumnsThatLineUpInTheListFont) {
  // The names cover a blank inside a name, the longest name, which sets the column width of 20,
  // and an empty label.
  WriteSor(dir_.File("a b.sor"), "first");
  WriteSor(dir_.File("trace-2024-01-15.sor"), "second");
  WriteSor(dir_.File("Z.sor"), "");
  // A file that cannot be read as a trace is still listed, with an empty label.
  testing_support::WriteFileBytes(dir_.File("junk.sor"), "not a trace");
  FileDialogRequest request = OpenRequest(dir_.Path(), FileTypeSor);
  EXPECT_EQ(Run(request, [&](DialogDriver& d) {
    // The date of Z.sor stands in for all four rows, as the files are written moments apart.
    const std::string date = FileDateText(dir_.File("Z.sor").c_str());
    ASSERT_EQ(date.size(), 9u);
    EXPECT_EQ(date.substr(5, 2), ".'");
    const size_t width = std::string("trace-2024-01-15.sor").size();
    const Names rows = d.Items(kLabelOpenDlgFiles);
    // Z.sor comes last, behind the lower-case names, because the order ignores case.
    ASSERT_EQ(rows, (Names{FormatLabelRow("a b.sor", width, "first", date), FormatLabelRow("junk.sor", width, "", date),
                           FormatLabelRow("trace-2024-01-15.sor", width, "second", date),
                           FormatLabelRow("Z.sor", width, "", date)}));
    // In the list's own font every label and every date starts at the same place.
    auto* list = dynamic_cast<platform::ListBox*>(d.Find(kLabelOpenDlgFiles));
    // Both pointers are needed for the measuring below, so the step stops here if either is null.
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->WindowFont(), nullptr);
    // The bitmap is never looked at; it only gives the device context something to select the
    // list's font into.
    platform::Bitmap probe(1, 1);
    platform::ImageDc dc(probe);
    dc.SelectFont(*list->WindowFont());
    // The label starts after the padded name and one blank, at character 21 here. The date follows
    // the label column and one more blank. Equal character counts are not enough, since in a
    // proportional font the text before them would differ in width from row to row.
    const int32_t labelAt = dc.GetTextExtent(rows[0].c_str(), static_cast<int32_t>(width + 1)).cx;
    const int32_t dateAt = dc.GetTextExtent(rows[0].c_str(), static_cast<int32_t>(width + kLabelColumnWidth + 2)).cx;
    for (const std::string& row : rows) {
      EXPECT_EQ(dc.GetTextExtent(row.c_str(), static_cast<int32_t>(width + 1)).cx, labelAt) << row;
      EXPECT_EQ(dc.GetTextExtent(row.c_str(), static_cast<int32_t>(width + kLabelColumnWidth + 2)).cx, dateAt) << row;
    }
    EXPECT_GE(list->GetHorizontalExtent(), dc.GetTextExtent(rows[0].c_str(), -1).cx) << "the widest row scrolls into view";

    d.Select(kLabelOpenDlgFiles, 0);
    EXPECT_EQ(d.Text(kLabelOpenDlgName), "a b.sor") << "a name with a blank stays whole";
    // The Path is already filled by the selection, before OK is clicked.
    EXPECT_EQ(std::string(request.Path), dir_.File("a b.sor"));
    d.Click(kIdDlgOk);
  }, 1), 1);
}

TEST_F(ZeltoLabelOpenDlgTest, TheLabelEditOnThreeFilesWritesThoseThreeAndNoOther) {
  const Names chosen = {"a b.sor", "c.sor", "trace-2024-01-15.sor"};
  for (const std::string& name : chosen) WriteSor(dir_.File(name), "old");
  // d.sor sorts to row 2, between the chosen rows 0, 1 and 3, so writing a whole range instead of
  // the single rows would hit it.
  WriteSor(dir_.File("d.sor"), "untouched");
  // What a cut of a row at its first blank or at 14 characters would name.
  for (const char* name : {"a", "trace-2024-01-1", "trace-2024-01-"})
    testing_support::WriteFileBytes(dir_.File(name), testing_support::MakeNoExtImage().Str());
  // The bytes are kept in the order of this list, and the loop at the end walks the same list with
  // a running index. The two lists must stay alike.
  std::vector<std::string> before;
  for (const char* name : {"d.sor", "a", "trace-2024-01-1", "trace-2024-01-"})
    before.push_back(testing_support::ReadFileBytes(dir_.File(name)));

  FileDialogRequest request = OpenRequest(dir_.Path(), FileTypeSor);
  EXPECT_EQ(Run(request, [&](DialogDriver& d) {
    EXPECT_FALSE(d.IsEnabled(kLabelOpenDlgEdit)) << "nothing chosen yet";
    d.MultiSelect(kLabelOpenDlgFiles, {0, 1, 3});
    EXPECT_EQ(Dialog(d).EditTable(), chosen);
    ASSERT_TRUE(d.IsEnabled(kLabelOpenDlgEdit));
    EXPECT_EQ(d.Text(kLabelOpenDlgEdit), "Edit");
    // One button serves both ways: the first click opens the edit and turns its text to Exit, the
    // second writes the label and turns it back.
    d.Click(kLabelOpenDlgEdit);
    ASSERT_TRUE(Dialog(d).IsEditing());
    ASSERT_NE(d.Find(kLabelOpenDlgLabelEdit), nullptr);
    EXPECT_EQ(d.Text(kLabelOpenDlgLabelEdit), "") << "several files: the edit starts empty";
    EXPECT_EQ(d.FocusId(), kLabelOpenDlgLabelEdit);
    EXPECT_EQ(d.Text(kLabelOpenDlgEdit), "Exit");
    EXPECT_FALSE(d.IsVisible(kIdDlgOk));
    // With these controls off, the set of chosen files cannot change while a label is being typed.
    // Only Exit and Cancel are left to end the edit.
    for (int32_t id : {kLabelOpenDlgFiles, kLabelOpenDlgName, kLabelOpenDlgTypes, kLabelOpenDlgDirectories,
                       kLabelOpenDlgPlaces, kLabelOpenDlgFileList, kLabelOpenDlgSavedState})
      EXPECT_FALSE(d.IsEnabled(id)) << id;
    EXPECT_TRUE(d.IsEnabled(kIdDlgCancel));
    EXPECT_TRUE(d.IsEnabled(kLabelOpenDlgEdit));
    // Over the first chosen row.
    const platform::Rect row = d.Place(kLabelOpenDlgLabelEdit);
    const platform::Rect list = d.Place(kLabelOpenDlgFiles);
    EXPECT_EQ(row.left, list.left);
    EXPECT_EQ(row.right - row.left, list.right - list.left);
    EXPECT_GE(row.top, list.top);
    EXPECT_LT(row.bottom, list.top + (list.bottom - list.top) / 2);

    d.Type(kLabelOpenDlgLabelEdit, "New label");
    d.Click(kLabelOpenDlgEdit);
    EXPECT_FALSE(Dialog(d).IsEditing());
    EXPECT_EQ(d.Find(kLabelOpenDlgLabelEdit), nullptr);
    EXPECT_TRUE(d.IsVisible(kIdDlgOk));
    EXPECT_EQ(d.Text(kLabelOpenDlgEdit), "Edit");
    EXPECT_EQ(d.Selection(kLabelOpenDlgFiles), std::vector<int32_t>{0}) << "only the first chosen row again";
    EXPECT_EQ(d.FocusId(), kLabelOpenDlgFiles);
    // The rows must show the new label without the dialog being reopened. Row 2 is d.sor and keeps
    // its own.
    const Names rows = d.Items(kLabelOpenDlgFiles);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_NE(rows[0].find("New label"), std::string::npos);
    EXPECT_NE(rows[2].find("untouched"), std::string::npos);
    // Cancel comes after the labels are written and does not take them back, as the checks on the
    // files show.
    d.Click(kIdDlgCancel);
  }, 2), 2);
  for (const std::string& name : chosen) EXPECT_EQ(LabelOf(dir_.File(name)), "New label") << name;
  size_t i = 0;
  for (const char* name : {"d.sor", "a", "trace-2024-01-1", "trace-2024-01-"})
    EXPECT_EQ(testing_support::ReadFileBytes(dir_.File(name)), before[i++]) << name << " was written";
}

TEST_F(ZeltoLabelOpenDlgTest, CancelWhileEditingWritesNothingAndASecondCancelEndsTheDialog) {
  WriteSor(dir_.File("one.sor"), "kept");
  const std::string bytes = testing_support::ReadFileBytes(dir_.File("one.sor"));
  FileDialogRequest request = OpenRequest(dir_.Path(), FileTypeSor);
  EXPECT_EQ(Run(request, [&](DialogDriver& d) {
    d.Select(kLabelOpenDlgFiles, 0);
    // F2 opens the same edit as the button.
    d.Key(platform::kVkF2);
    ASSERT_TRUE(Dialog(d).IsEditing());
    EXPECT_EQ(d.Text(kLabelOpenDlgLabelEdit), "kept") << "one file: the edit starts with its label";
    d.SetText(kLabelOpenDlgLabelEdit, "thrown away");
    // While the edit is open, Cancel gives up only the edit. The dialog needs another Cancel, sent
    // at the end of this step.
    d.Click(kIdDlgCancel);
    EXPECT_FALSE(Dialog(d).IsEditing());
    EXPECT_TRUE(d.IsVisible(kIdDlgCancel)) << "the first Cancel closed the dialog";
    EXPECT_EQ(d.FocusId(), kLabelOpenDlgFiles);
    EXPECT_TRUE(d.IsEnabled(kLabelOpenDlgFiles));
    // The row is still selected after the cancelled edit, so F2 works again without a new
    // selection. Escape then has to act as Cancel did.
    d.Key(platform::kVkF2);
    d.SetText(kLabelOpenDlgLabelEdit, "also thrown away");
    d.PressEscape();
    EXPECT_FALSE(Dialog(d).IsEditing());
    d.Click(kIdDlgCancel);
  }, 2), 2);
  // Comparing the whole file also catches a rewrite that happens to keep the label.
  EXPECT_EQ(testing_support::ReadFileBytes(dir_.File("one.sor")), bytes);
}

TEST_F(ZeltoLabelOpenDlgTest, EnterWritesTheEditAndTheLabelCutsFallOnWholeCharacters) {
  // A label of 69 bytes and a double-byte character: the reader keeps 70 bytes, half of it.
  const std::string kanji = "\x93\xfa";  // CP932 "day"
  // The label is 71 bytes long. Keeping 70 would leave the first byte of the double-byte character
  // on its own, so that byte has to go as well and 69 remain.
  testing_support::WriteFileBytes(dir_.File("long.vtd"), "Label=" + std::string(69, 'x') + kanji + "\r\nIOR=1.48\r\n");
  FileDialogRequest request = OpenRequest(dir_.Path(), FileTypeVtd);
  // This text is 68 bytes and a two-byte character, 70 in all. The write stops at 69, which would
  // split the character, so only the 68 single bytes are stored.
  const std::string typed = std::string(68, 'y') + kanji;
  EXPECT_EQ(Run(request, [&](DialogDriver& d) {
    ASSERT_EQ(d.Items(kLabelOpenDlgFiles).size(), 1u);
    const std::string row = d.Items(kLabelOpenDlgFiles)[0];
    // The name has only 8 characters, yet the label starts at 13: the name column is at least 12
    // wide, plus one blank. The lost half character is made up with a blank.
    EXPECT_EQ(row.substr(13, kLabelColumnWidth), std::string(69, 'x') + " ") << "no half character in the row";
    d.Select(kLabelOpenDlgFiles, 0);
    d.Click(kLabelOpenDlgEdit);
    EXPECT_EQ(d.Text(kLabelOpenDlgLabelEdit), std::string(69, 'x'));
    d.SetText(kLabelOpenDlgLabelEdit, typed);
    // The first Enter belongs to the open edit and the second reaches OK, which ends the dialog
    // with 1.
    d.PressEnter();
    EXPECT_FALSE(Dialog(d).IsEditing()) << "Enter writes the edit";
    EXPECT_TRUE(d.IsVisible(kIdDlgOk));
    d.PressEnter();
  }, 1), 1);
  EXPECT_EQ(LabelOf(dir_.File("long.vtd")), std::string(68, 'y')) << "69 bytes would split the last character";
  EXPECT_EQ(std::string(request.Path), dir_.File("long.vtd"));
}

TEST_F(ZeltoLabelOpenDlgTest, TenChosenFilesFillTheNameEditButThePathCarriesEight) {
  Names names;
  for (int i = 0; i < 10; ++i) {
    // Single digits keep the sorted order equal to the order of creation, so rows 0 to 9 match the
    // names vector.
    names.push_back("f" + std::to_string(i) + ".vtd");
    WriteVtd(dir_.File(names.back()), "");
  }
  FileDialogRequest request = OpenRequest(dir_.Path(), FileTypeVtd);
  EXPECT_EQ(Run(request, [&](DialogDriver& d) {
    d.MultiSelect(kLabelOpenDlgFiles, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(d.Text(kLabelOpenDlgName), "f0.vtd;f1.vtd;f2.vtd;f3.vtd;f4.vtd;f5.vtd;f6.vtd;f7.vtd;f8.vtd;f9.vtd");
    EXPECT_EQ(Dialog(d).EditTable(), names) << "the label edit would write all ten";
    d.Click(kIdDlgOk);
  }, 1), 1);
  // The last two files are dropped from the Path without the dialog failing: it still ends with 1.
  // A caller therefore sees f0 to f7, while a label edit would reach all ten.
  EXPECT_EQ(std::string(request.Path), dir_.Path() + ";f0.vtd;f1.vtd;f2.vtd;f3.vtd;f4.vtd;f5.vtd;f6.vtd;f7.vtd");
}

TEST_F(ZeltoLabelOpenDlgTest, AFileThatCannotBeWrittenIsNamedInOneMessageAndKeepsItsBytes) {
  WriteSor(dir_.File("free.sor"), "old");
  WriteSor(dir_.File("locked.sor"), "old");
  // The directory and free.sor are opened to other users, so that the refusal can only come from
  // the read-only mode of locked.sor.
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0777), 0);
  ASSERT_EQ(chmod(dir_.File("free.sor").c_str(), 0666), 0);
  ASSERT_EQ(chmod(dir_.File("locked.sor").c_str(), 0444), 0);
  const std::string locked = testing_support::ReadFileBytes(dir_.File("locked.sor"));
  FileDialogRequest request = OpenRequest(dir_.Path(), FileTypeSor);
  ScriptedMessageBoxes boxes;
  boxes.Expect("Failed to write into the file.\nlocked.sor", platform::kMbOk | platform::kMbIconError, platform::kIdOk);
  EXPECT_EQ(Run(request, [&](DialogDriver& d) {
    d.MultiSelect(kLabelOpenDlgFiles, {0, 1});
    d.Click(kLabelOpenDlgEdit);
    d.SetText(kLabelOpenDlgLabelEdit, "new");
    {
      // Root is not held back by file modes, so the writing click runs as an ordinary user. The
      // block ends right after it, and the remaining steps run under the user the test started
      // with.
      testing_support::ScopedOrdinaryUser user;
      ASSERT_TRUE(user.Ok());
      d.Click(kLabelOpenDlgEdit);
    }
    EXPECT_EQ(boxes.Pending(), 0u);
    // The switch to the plain file list ends the dialog with 4, not with OK or Cancel.
    d.Click(kLabelOpenDlgFileList);
  }, 4), 4);
  // One failure does not hold up the others: free.sor carries the new label although locked.sor
  // was refused.
  EXPECT_EQ(LabelOf(dir_.File("free.sor")), "new");
  EXPECT_EQ(testing_support::ReadFileBytes(dir_.File("locked.sor")), locked);
  // The wide-open directory mode is taken back before the fixture ends.
  chmod(dir_.Path().c_str(), 0700);
}

}  // namespace
