// File > Open from the dialog to the trace list: the open dialog run under the scripted driver
// on a request filled as the command fills it, its path split and opened as the command opens
// it, and the switch to the label-open dialog on the same request.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "dialogs/ZeltoLabelOpenDlg.h"
#include "dialogs/ZeltoOpenDlg.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "tests/dialogs/FileDialogTestSupport.h"
#include "trace/OtdrDataList.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;

class OpenDialogEndToEnd : public FileDialogFixture {};

TEST_F(OpenDialogEndToEnd, TheChosenFileIsOpenedByExactlyItsNameAndTheLabelListSeesTheSameFolder) {
  ASSERT_EQ(mkdir(dir_.File("Traces").c_str(), 0700), 0);
  const std::string file = dir_.File("Traces/Mixed Case.sor");
  testing_support::WriteFileBytes(file, testing_support::ReadFileBytes(std::string(ZELTO_SOURCE_DIR) +
                                                                       "/fuzz/corpus/sor/demo_ab.sor"));
  Settings().SetDataDirectory(dir_.Path().c_str());
  Settings().SetLoadZoomMode(1);
  char workingBefore[4096];
  ASSERT_NE(getcwd(workingBefore, sizeof workingBefore), nullptr);

  // As File > Open fills the request, with the KX5810/20 type stored.
  FileDialogRequest request = OpenRequest(Settings().DataDirectory, FileTypeTra);
  {
    ScriptedDialogs script;
    script.Expect(kOpenDlgTemplateId, [&](DialogDriver& d) {
      EXPECT_EQ(d.Selection(kOpenDlgTypes), std::vector<int32_t>{0});
      d.Select(kOpenDlgTypes, kSorEntry);
      ASSERT_EQ(d.Items(kOpenDlgDirectories), (std::vector<std::string>{"[..]", "[Traces]"}));
      d.DoubleClick(kOpenDlgDirectories, 1);
      ASSERT_EQ(d.Items(kOpenDlgFiles), std::vector<std::string>{"Mixed Case.sor"});
      d.Select(kOpenDlgFiles, 0);
      EXPECT_EQ(d.Text(kOpenDlgName), "Mixed Case.sor");
      d.Click(kIdDlgOk);
    }, 1);
    ZeltoOpenDlg dialog(nullptr, &request);
    ASSERT_EQ(dialog.Execute(), 1);
  }
  // What the command does with result 1: store the choice, split the path, open each file.
  Settings().SetDataDirectory(request.Directory);
  Settings().SetFileType(request.FileTypes[request.SelectedType]);
  Settings().SetLoadZoomMode(request.WaveformState);
  PathListEntry paths[kMaxPathListEntries];
  const int32_t count = SplitPathList(request.Path, paths, kMaxPathListEntries);
  ASSERT_EQ(count, 1);
  ASSERT_NE(gOtdrDataList, nullptr);
  for (int32_t i = 0; i < count; ++i) EXPECT_EQ(gOtdrDataList->Open(paths[i]), 1) << paths[i];

  ASSERT_NE(gOtdrDataList->CurrentTrace, nullptr);
  EXPECT_EQ(std::string(gOtdrDataList->CurrentTrace->Path), file) << "byte for byte the file's own name";
  EXPECT_TRUE(platform::IsSameFile(gOtdrDataList->CurrentTrace->Path, file.c_str()));
  EXPECT_EQ(std::string(Settings().DataDirectory), dir_.File("Traces"));
  EXPECT_EQ(Settings().FileType, FileTypeSor);
  EXPECT_EQ(Settings().LoadZoomMode, 1);
  char workingAfter[4096];
  ASSERT_NE(getcwd(workingAfter, sizeof workingAfter), nullptr);
  EXPECT_STREQ(workingAfter, workingBefore);

  // The next File > Open: the label-list button, then the other dialog on the same request.
  ScriptedDialogs script;
  script.Expect(kOpenDlgTemplateId, [](DialogDriver& d) { d.Click(kOpenDlgLabelList); }, 4);
  script.Expect(kLabelOpenDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_EQ(std::string(request.Directory), dir_.File("Traces"));
    EXPECT_EQ(d.Text(kLabelOpenDlgDirectoryLine).substr(d.Text(kLabelOpenDlgDirectoryLine).size() - 7), "/Traces");
    EXPECT_EQ(d.Selection(kLabelOpenDlgTypes), std::vector<int32_t>{kSorEntry});
    ASSERT_EQ(d.Items(kLabelOpenDlgFiles).size(), 1u);
    EXPECT_EQ(d.Items(kLabelOpenDlgFiles)[0].substr(0, 15), "Mixed Case.sor ");
    EXPECT_TRUE(d.IsChecked(kLabelOpenDlgSavedState)) << "the waveform choice carries over";
    d.Click(kIdDlgCancel);
  }, 2);
  ZeltoOpenDlg open(nullptr, &request);
  ASSERT_EQ(open.Execute(), 4);
  ZeltoLabelOpenDlg labelOpen(nullptr, &request);
  EXPECT_EQ(labelOpen.Execute(), 2);
}

}  // namespace
