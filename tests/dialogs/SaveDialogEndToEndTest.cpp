// File > Save As up to the point where the command takes over: the save dialog run under the
// scripted driver on a request filled as the command fills it for an open SOR trace, a new
// directory made through the name entry, and the bitmap set-up reached from the dialog. The
// dialog writes no file and never moves the working directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/TraceFiles.h"
#include "dialogs/ZeltoEventCommentDlg.h"
#include "dialogs/ZeltoSaveDlg.h"
#include "dialogs/ZeltoSetupBitmapDlg.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "tests/dialogs/FileDialogTestSupport.h"
#include "trace/OtdrDataList.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;

// Every file under the folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  // Maps the full path of each regular file to its bytes. Directories get no entry, so an added
  // empty directory leaves the map equal to an earlier one, while a new, removed or altered file
  // makes the two differ.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().string()] = testing_support::ReadFileBytes(entry.path().string());
  return files;
}

std::string WorkingDirectory() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

class SaveDialogEndToEnd : public FileDialogFixture {
 protected:
  // As Save As fills the request for the current trace.
  FileDialogRequest SaveAsRequest(const ZeltoOtdrData& trace) {
    // The type list starts with the trace's own type, goes on with the others of VTD, SOR and BMP
    // in that order, adds CSV only when the trace has events, and ends with -1. For a SOR trace
    // with events that gives SOR, VTD, BMP, CSV at positions 0 to 3, and the positions chosen in
    // the list below rest on this order.
    FileDialogRequest r;
    std::snprintf(r.Caption, sizeof r.Caption, "%s", Lib().GetText(67));
    std::snprintf(r.Directory, sizeof r.Directory, "%s", Settings().DataDirectory);
    std::snprintf(r.Path, sizeof r.Path, "%s", trace.Path);
    std::snprintf(r.Label, sizeof r.Label, "%s", trace.Label);
    size_t n = 0;
    r.FileTypes[n++] = trace.FileType;
    for (int32_t type : {FileTypeVtd, FileTypeSor, FileTypeBmp})
      if (type != trace.FileType) r.FileTypes[n++] = type;
    if (trace.EventCount > 0) r.FileTypes[n++] = FileTypeCsv2;
    r.FileTypes[n] = -1;
    return r;
  }
};

TEST_F(SaveDialogEndToEnd, ASorTraceIsNamedAsVtdInANewDirectoryAndTheBitmapSetIsStoredClamped) {
  const std::string file = dir_.File("Fibre 7.sor");
  // The sample trace is copied into the test's own directory, so the dialog lists and names files
  // there and not in the source tree.
  testing_support::WriteFileBytes(file, testing_support::ReadFileBytes(std::string(ZELTO_SOURCE_DIR) +
                                                                       "/fuzz/corpus/sor/demo_ab.sor"));
  testing_support::WriteFileBytes(dir_.File("other.vtd"), "not touched");
  Settings().SetDataDirectory(dir_.Path().c_str());
  ASSERT_EQ(gOtdrDataList->Open(file.c_str()), 1);
  ZeltoOtdrData& trace = *gOtdrDataList->CurrentTrace;
  ASSERT_GT(trace.EventCount, 0);
  // Taken once both files are in place and before a dialog runs, so a later difference can only
  // come from what follows.
  const auto before = Snapshot(dir_.Path());
  const std::string working = WorkingDirectory();

  FileDialogRequest request = SaveAsRequest(trace);
  const std::string label = request.Label;
  {
    ScriptedDialogs script;
    // Both scripts have to be registered before Execute, which runs the dialog to its end. The
    // number after each script is the result that dialog is to close with, 1 for OK and 2 for
    // Cancel.
    script.Expect(kSaveDlgTemplateId, [&](DialogDriver& d) {
      EXPECT_EQ(d.Caption(), "Save");
      EXPECT_EQ(d.Items(kSaveDlgTypes),
                (std::vector<std::string>{"SOR (*.SOR)", "VTD (*.VTD)", "BITMAP (*.BMP)", "CSV (*.CSV)"}));
      EXPECT_EQ(d.Text(kSaveDlgName), "Fibre 7.sor");
      // Position 1 is VTD. The choice swaps the extension in the name and narrows the file list to
      // that type, so other.vtd shows up and the SOR file drops out.
      d.ChooseFromList(kSaveDlgTypes, 1);
      EXPECT_EQ(d.Text(kSaveDlgName), "Fibre 7.vtd");
      EXPECT_EQ(d.Items(kSaveDlgFiles), std::vector<std::string>{"other.vtd"});
      d.Click(kSaveDlgMakeDirectory);
      const auto entries = d.Items(kSaveDlgDirectories);
      const auto out = std::find(entries.begin(), entries.end(), "[out]");
      // ASSERT_NE leaves only this lambda when the entry is absent, and that is enough to keep the
      // end iterator from being turned into a row number below.
      ASSERT_NE(out, entries.end());
      d.DoubleClick(kSaveDlgDirectories, static_cast<int32_t>(out - entries.begin()));
      EXPECT_EQ(d.Items(kSaveDlgFiles), std::vector<std::string>{});
      EXPECT_EQ(d.Text(kSaveDlgName), "Fibre 7.vtd") << "the name stays across directories";
      d.Click(kIdDlgOk);
    }, 1);
    // This dialog opens while the save dialog is still running, from its make-directory button.
    // The typed text becomes the directory's name, which the list then shows in brackets.
    script.Expect(kEventCommentDlgTemplateId, [](DialogDriver& d) {
      d.Type(kEventCommentDlgEdit, "out");
      d.Click(kIdDlgOk);
    }, 1);
    ZeltoSaveDlg dialog(nullptr, &request, Lib().ResourceIdOf(37));
    ASSERT_EQ(dialog.Execute(), 1);
  }
  EXPECT_EQ(std::string(request.Path), dir_.Path() + "/out/Fibre 7.vtd");
  EXPECT_EQ(std::string(request.Directory), dir_.Path() + "/out");
  // SelectedType is a position in FileTypes and not a type itself: here it is 1, and the entry at
  // 1 is FileTypeVtd.
  EXPECT_EQ(request.FileTypes[request.SelectedType], FileTypeVtd);
  EXPECT_EQ(std::string(request.Label), label);

  // The next Save As picks BMP and sets the bitmap up, confirming 999 with Enter.
  Settings().Modified = 0;
  // Filled anew from the trace, so the VTD choice and the out directory of the first run are not
  // carried over. SOR is first again and BMP is at position 2.
  FileDialogRequest again = SaveAsRequest(trace);
  {
    ScriptedDialogs script;
    script.Expect(kSaveDlgTemplateId, [&](DialogDriver& d) {
      d.ChooseFromList(kSaveDlgTypes, 2);
      EXPECT_EQ(d.Text(kSaveDlgName), "Fibre 7.bmp");
      ASSERT_TRUE(d.IsEnabled(kSaveDlgBitmapSetting));
      d.Click(kSaveDlgBitmapSetting);
      // The save dialog itself is cancelled after the bitmap dialog was confirmed. The checks
      // after the run show that the zoom is kept all the same, so it does not depend on the outer
      // dialog's OK.
      d.Click(kIdDlgCancel);
    }, 2);
    script.Expect(kSetupBitmapDlgTemplateId, [](DialogDriver& d) {
      EXPECT_EQ(d.Text(kSetupBitmapDlgShownState), "Displayed State");
      d.Paste(kSetupBitmapDlgZoom, "999");
      d.PressEnter();
    }, 1);
    ZeltoSaveDlg dialog(nullptr, &again);
    ASSERT_EQ(dialog.Execute(), 2);
  }
  // The pasted 999 is above the limit and is stored as 500. Modified was set to 0 before this run,
  // so the 1 below comes from the bitmap set-up.
  EXPECT_EQ(Settings().BitmapZoom[0], 500);
  EXPECT_EQ(Settings().Modified, 1);
  // The directory made in the first run does not upset this comparison, as the snapshot holds
  // regular files only; the next check looks for the directory by itself.
  EXPECT_EQ(Snapshot(dir_.Path()), before) << "the dialog changed a file";
  EXPECT_TRUE(std::filesystem::is_directory(dir_.File("out")));
  EXPECT_EQ(WorkingDirectory(), working);
}

}  // namespace
