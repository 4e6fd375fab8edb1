// The save dialog run modally through the scripted driver: the name and path it makes from the
// caller's path, the type and the user's typing; what OK refuses; Make Directory; the bitmap
// button's state.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "dialogs/ZeltoEventCommentDlg.h"
#include "dialogs/ZeltoSaveDlg.h"
#include "platform/MessageBox.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/dialogs/FileDialogTestSupport.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::ScriptedMessageBoxes;
using Names = std::vector<std::string>;

// Both a refused file name and a failed Make Directory use this box style.
constexpr uint32_t kWarning = platform::kMbOk | platform::kMbIconWarning;

// The request carries the starting path, label and types in, and the final path, label and chosen
// entry out.
class ZeltoSaveDlgTest : public FileDialogFixture {
 protected:
  // As Save As fills it (the types without their terminator).
  FileDialogRequest SaveRequest(const std::string& path, const std::vector<int32_t>& types) {
    FileDialogRequest r;
    std::snprintf(r.Caption, sizeof r.Caption, "%s", Lib().GetText(67));
    std::snprintf(r.Directory, sizeof r.Directory, "%s", dir_.Path().c_str());
    std::snprintf(r.Path, sizeof r.Path, "%s", path.c_str());
    std::snprintf(r.Label, sizeof r.Label, "%s", "the label");
    for (size_t i = 0; i < types.size(); ++i) r.FileTypes[i] = types[i];
    // With no types the terminator lands in the first slot, and the dialog takes its entries from
    // FilterText instead.
    r.FileTypes[types.size()] = -1;
    return r;
  }
  int32_t Run(FileDialogRequest& request, platform::testing::DialogSteps steps, int32_t expected) {
    return RunDialog<ZeltoSaveDlg>(kSaveDlgTemplateId, request, std::move(steps), expected);
  }
};

TEST_F(ZeltoSaveDlgTest, TheNameFollowsTheTypeAndThePathIsTheDirectoryAndTheNameAsShown) {
  enum Action { None, Choose, TypeName };
  struct Case {
    const char* start;  // under the folder; "" for an empty Path
    // These are type ids, while entry below is an index into this list: entry 1 of {0, 10, 12, 14}
    // is id 10, which gives ".vtd".
    std::vector<int32_t> types;
    Action action;
    int32_t entry;
    const char* typed;
    const char* shown;
    const char* path;  // under the folder
  };
  const std::vector<int32_t> kTraTypes = {0, 10, 12, 14};
  // Only the last extension is replaced, so "line.A2.sor" becomes "line.A2.vtd". "Fibre.sor" opens
  // with type 0 first and turns into ".tra" at once, while ".SOR" already matches and keeps its
  // case. A typed "trace2" gains ".tra" only in the path, and nothing under type 4. A ';' is an
  // ordinary character here, not a separator as in the open dialog.
  const Case kCases[] = {
      {"trace1.tra", kTraTypes, None, 0, "", "trace1.tra", "trace1.tra"},
      {"trace1.tra", kTraTypes, Choose, 1, "", "trace1.vtd", "trace1.vtd"},
      {"trace1.tra", kTraTypes, TypeName, 0, "trace2", "trace2", "trace2.tra"},
      {"Mixed Case.SOR", {12, 10}, None, 0, "", "Mixed Case.SOR", "Mixed Case.SOR"},
      {"Mixed Case.SOR", {12, 10}, Choose, 1, "", "Mixed Case.vtd", "Mixed Case.vtd"},
      {"line.A2.sor", {12, 10}, Choose, 1, "", "line.A2.vtd", "line.A2.vtd"},
      {"Fibre.sor", {0, 12}, None, 0, "", "Fibre.tra", "Fibre.tra"},
      {"README", {4, 10}, None, 0, "", "README", "README"},
      {"README", {4, 10}, TypeName, 0, "trace2", "trace2", "trace2"},
      {"trace1.tra", kTraTypes, Choose, 3, "", "trace1.bmp", "trace1.bmp"},
      {"", {12, 10}, None, 0, "", ".sor", ".sor"},
      {"a;b.sor", {12}, None, 0, "", "a;b.sor", "a;b.sor"},
  };
  for (const Case& c : kCases) {
    // An empty start has to stay an empty Path, so it is not joined to the folder.
    const std::string start = *c.start ? dir_.File(c.start) : "";
    FileDialogRequest request = SaveRequest(start, c.types);
    EXPECT_EQ(Run(request, [&](DialogDriver& d) {
      if (c.action == Choose) d.ChooseFromList(kSaveDlgTypes, c.entry);
      if (c.action == TypeName) d.Paste(kSaveDlgName, c.typed);
      // Checked before OK, because an extension added to a typed name shows up only in the path.
      EXPECT_EQ(d.Text(kSaveDlgName), c.shown) << c.start;
      d.Click(kIdDlgOk);
    }, 1), 1) << c.start;
    EXPECT_EQ(std::string(request.Path), dir_.File(c.path)) << c.start;
    EXPECT_EQ(std::string(request.Directory), dir_.Path()) << c.start;
    EXPECT_EQ(std::string(request.Label), "the label") << c.start;
    // The result is the index of the entry, not the type id.
    EXPECT_EQ(request.SelectedType, c.action == Choose ? c.entry : 0) << c.start;
  }
}

TEST_F(ZeltoSaveDlgTest, ACallersFilterWithoutTypesKeepsTheExtensionAndNeverOffersTheBitmap) {
  FileDialogRequest request = SaveRequest(dir_.File("Table.Csv"), {});
  // '|' separates the entries, so the list has two and index 1 is the bitmap one.
  std::snprintf(request.FilterText, sizeof request.FilterText, "%s", "CSV (*.CSV)|BITMAP (*.BMP)");
  EXPECT_EQ(Run(request, [&](DialogDriver& d) {
    // "Csv" matches the filter's "*.CSV" without regard to case and is left as written.
    EXPECT_EQ(d.Text(kSaveDlgName), "Table.Csv");
    d.ChooseFromList(kSaveDlgTypes, 1);
    EXPECT_EQ(d.Text(kSaveDlgName), "Table.bmp");
    // The name now ends in ".bmp", but the entry came from the filter text and not from a bitmap
    // type, so the button stays off.
    EXPECT_FALSE(d.IsEnabled(kSaveDlgBitmapSetting));
    d.Click(kIdDlgOk);
  }, 1), 1);
  EXPECT_EQ(std::string(request.Path), dir_.File("Table.bmp"));
}

TEST_F(ZeltoSaveDlgTest, OkRefusesANameOutsideTheDirectoryEmptyOrTooLongAndTheLabelEditKeepsItOpen) {
  const std::string longName(2100, 'x');
  // A separator, the two directory names, nothing at all, a leading space and an overlong name.
  // Each gets a fresh dialog, so no earlier refusal can affect the next.
  for (const std::string& name : {std::string("a/b"), std::string(".."), std::string("."), std::string(""),
                                  std::string(" lead"), longName}) {
    FileDialogRequest request = SaveRequest(dir_.File("t.sor"), {12, 10});
    ScriptedMessageBoxes boxes;
    boxes.Expect("Please input the file name.", kWarning, platform::kIdOk);
    EXPECT_EQ(Run(request, [&](DialogDriver& d) {
      d.SetText(kSaveDlgName, name);
      d.Click(kIdDlgOk);
      EXPECT_EQ(boxes.Pending(), 0u) << name.substr(0, 8);
      EXPECT_TRUE(d.IsVisible(kIdDlgOk));
      // The refusal left the dialog open, so the script has to end it itself.
      d.Click(kIdDlgCancel);
    }, 2), 2);
  }
  FileDialogRequest request = SaveRequest(dir_.File("t.sor"), {12, 10});
  EXPECT_EQ(Run(request, [&](DialogDriver& d) {
    // Typing adds to the label already there, giving "the label more".
    d.Type(kSaveDlgLabel, " more");
    // Enter stands for OK, but from the label edit or the type combo it must not save. Only with
    // the focus back in the name edit does it end the dialog.
    d.PressEnter();
    EXPECT_TRUE(d.IsVisible(kIdDlgOk)) << "OK from the label edit closed the dialog";
    d.Focus(kSaveDlgTypes);
    d.PressEnter();
    EXPECT_TRUE(d.IsVisible(kIdDlgOk)) << "OK from the type combo closed the dialog";
    d.Focus(kSaveDlgName);
    d.PressEnter();
  }, 1), 1);
  EXPECT_EQ(std::string(request.Label), "the label more");
}

TEST_F(ZeltoSaveDlgTest, TheBitmapButtonIsOnForBmpOnlyAndADoubleClickedFileEndsTheDialog) {
  testing_support::WriteFileBytes(dir_.File("old.VTD"), "x");
  // Entries 0 to 3 are sor, vtd, bmp and csv, so the dialog opens with the bitmap button off.
  FileDialogRequest request = SaveRequest(dir_.File("t.sor"), {12, 10, 14, 9});
  EXPECT_EQ(Run(request, [&](DialogDriver& d) {
    EXPECT_FALSE(d.IsEnabled(kSaveDlgBitmapSetting));
    d.ChooseFromList(kSaveDlgTypes, 2);
    EXPECT_TRUE(d.IsEnabled(kSaveDlgBitmapSetting));
    // Select moves the choice without closing the list, so the name and the button still belong to
    // the bitmap. ChooseFromList below closes it, and then csv takes effect.
    d.Select(kSaveDlgTypes, 3);
    EXPECT_TRUE(d.IsEnabled(kSaveDlgBitmapSetting)) << "a type acts once its list closes";
    EXPECT_EQ(d.Text(kSaveDlgName), "t.bmp");
    d.ChooseFromList(kSaveDlgTypes, 3);
    EXPECT_FALSE(d.IsEnabled(kSaveDlgBitmapSetting));
    EXPECT_EQ(d.Text(kSaveDlgName), "t.csv");
    d.ChooseFromList(kSaveDlgTypes, 1);
    EXPECT_EQ(d.Items(kSaveDlgFiles), Names{"old.VTD"});
    d.DoubleClick(kSaveDlgFiles, 0);
  }, 1), 1);
  // The upper-case extension survives although the type's own is lower case.
  EXPECT_EQ(std::string(request.Path), dir_.File("old.VTD")) << "a listed name is taken exactly";
  EXPECT_EQ(request.SelectedType, 1);
}

TEST_F(ZeltoSaveDlgTest, ACsvSaveKeepsTheLabelWhenAFileIsChosen) {
  testing_support::WriteFileBytes(dir_.File("events.csv"), "1,2\r\n");
  FileDialogRequest request = SaveRequest(dir_.File("t.sor"), {12, 9});
  EXPECT_EQ(Run(request, [&](DialogDriver& d) {
    d.ChooseFromList(kSaveDlgTypes, 1);
    // Choosing a file replaces the name but must leave the label alone, or the caller's text would
    // be lost on OK.
    d.Select(kSaveDlgFiles, 0);
    EXPECT_EQ(d.Text(kSaveDlgName), "events.csv");
    EXPECT_EQ(d.Text(kSaveDlgLabel), "the label");
    d.Click(kIdDlgOk);
  }, 1), 1);
  EXPECT_EQ(std::string(request.Label), "the label");
}

TEST_F(ZeltoSaveDlgTest, MakeDirectoryListsTheNewOneAndReportsARefusedNameOrAFailureOnce) {
  // An existing directory makes the second Make Directory attempt fail.
  ASSERT_EQ(mkdir(dir_.File("taken").c_str(), 0700), 0);
  FileDialogRequest request = SaveRequest(dir_.File("t.sor"), {12});
  ScriptedDialogs script;
  // Builds the steps for one name prompt. The pointer is captured by value because the steps run
  // after this lambda has returned; the literals passed in outlive them.
  auto name = [](const char* text) {
    return [text](DialogDriver& d) {
      EXPECT_EQ(d.Caption(), "Make Directory");
      EXPECT_EQ(d.Text(kEventCommentDlgPrompt), "Directory");
      EXPECT_FALSE(d.IsVisible(kIdDlgHelp));
      d.Type(kEventCommentDlgEdit, text);
      d.Click(kIdDlgOk);
    };
  };
  ScriptedMessageBoxes boxes;
  // The boxes are expected in the order of the clicks: first the existing name, then "..", each
  // with its full path.
  boxes.Expect("Unable to create directory.\n" + dir_.File("taken"), kWarning, platform::kIdOk)
      .Expect("Unable to create directory.\n" + dir_.File(".."), kWarning, platform::kIdOk);
  // Make Directory opens a second modal dialog inside the first, so scripts are registered per
  // template instead of going through Run. The four clicks below meet the four prompt scripts in
  // order: created, failed, refused, cancelled.
  script.Expect(kSaveDlgTemplateId, [&](DialogDriver& d) {
    d.Click(kSaveDlgMakeDirectory);
    EXPECT_EQ(d.Items(kSaveDlgDirectories), (Names{"[..]", "[new one]", "[taken]"}));
    d.Click(kSaveDlgMakeDirectory);
    d.Click(kSaveDlgMakeDirectory);
    EXPECT_EQ(boxes.Pending(), 0u);
    d.Click(kSaveDlgMakeDirectory);
    // Neither the refreshed list nor the failures touched the file name.
    EXPECT_EQ(d.Text(kSaveDlgName), "t.sor");
    d.Click(kIdDlgOk);
  }, 1);
  script.Expect(kEventCommentDlgTemplateId, name("new one"), 1);
  script.Expect(kEventCommentDlgTemplateId, name("taken"), 1);
  script.Expect(kEventCommentDlgTemplateId, name(".."), 1);
  script.Expect(kEventCommentDlgTemplateId, [](DialogDriver& d) { d.Click(kIdDlgCancel); }, 2);
  // Execute blocks until the dialog ends, so the scripts and boxes must all be registered before
  // this point.
  ZeltoSaveDlg dialog(nullptr, &request);
  EXPECT_EQ(dialog.Execute(), 1);
  // Two boxes in total: one per failure, and none for the new directory or the cancelled prompt.
  EXPECT_EQ(boxes.Shown().size(), 2u);
  struct stat info{};
  EXPECT_EQ(stat(dir_.File("new one").c_str(), &info), 0);
  EXPECT_EQ(std::string(request.Path), dir_.File("t.sor"));
}

}  // namespace
