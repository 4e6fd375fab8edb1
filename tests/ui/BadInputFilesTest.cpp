// Writes that cannot succeed, on real file systems rather than on limits of the process: a
// small tmpfs that fills up half-way through a file, a tmpfs remounted read-only (which stops a
// privileged user too), and a folder where the file should go. Each is driven through the
// program's own menu and dialogs and judged by the message the user sees and by every byte left
// on the disk. Without the right to mount, the cases are skipped and say so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/ZeltoSaveDlg.h"
#include "platform/MessageBox.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/MenuDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/WindowDriver.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/TestFiles.h"
#include "tests/ui/AppStartFixture.h"
#include "tests/ui/FileMenuTestSupport.h"
#include "trace/OtdrDataList.h"
#include "ui/ZeltoCommands.h"

namespace {

using filemenu::FileMenu;
using filemenu::Snapshot;
using platform::kIdCancel;
using platform::kIdOk;
using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::ScriptedMessageBoxes;
using testing_support::ScratchMount;

constexpr uint32_t kQuestion = platform::kMbOkCancel | platform::kMbIconQuestion;
constexpr uint32_t kError = platform::kMbOk | platform::kMbIconError;
constexpr int32_t kWriteFailed = 140;  // "Failed to write into the file."
constexpr int32_t kDiskFull = 556;     // "Disk is full."
constexpr int32_t kOverwrite = 455;

enum class Disk { ReadOnly, Full, FolderTarget };

constexpr size_t kMountBytes = 256 * 1024;

// Save As of a VTD trace with events into a folder that cannot take the file.
TEST_F(FileMenu, SaveAsOntoAReadOnlyOrFullDiskOrAFolderTellsTheUserAndKeepsEveryFile) {
  struct Case {
    const char* what;
    int32_t entry;  // VTD, SOR, BMP, CSV
    const char* name;
    bool exists;    // an old file of that name is there (it asks before overwriting)
    Disk disk;
    size_t room;    // bytes left on the full disk
    int32_t message;
  };
  const Case kCases[] = {
      {"a VTD over an old file on a read-only disk", 0, "old.vtd", true, Disk::ReadOnly, 0, kWriteFailed},
      {"a new SOR on a read-only disk", 1, "new.sor", false, Disk::ReadOnly, 0, kWriteFailed},
      {"a bitmap over an old one on a read-only disk", 2, "page.bmp", true, Disk::ReadOnly, 0, kWriteFailed},
      {"the event list on a read-only disk", 3, "list.csv", false, Disk::ReadOnly, 0, kWriteFailed},
      {"a VTD over an old file, the disk fills half-way", 0, "old.vtd", true, Disk::Full, 4096, kWriteFailed},
      {"a new SOR on a full disk", 1, "new.sor", false, Disk::Full, 0, kWriteFailed},
      {"a bitmap, the disk fills half-way", 2, "page.bmp", true, Disk::Full, 8192, kDiskFull},
      {"the event list over an old one on a full disk", 3, "list.csv", true, Disk::Full, 0, kDiskFull},
      {"a VTD onto a folder of that name", 0, "folder.vtd", false, Disk::FolderTarget, 0, kWriteFailed},
      {"a SOR onto a folder of that name", 1, "folder.sor", false, Disk::FolderTarget, 0, kWriteFailed},
      {"a bitmap onto a folder of that name", 2, "folder.bmp", false, Disk::FolderTarget, 0, kWriteFailed},
      {"the event list onto a folder of that name", 3, "folder.csv", false, Disk::FolderTarget, 0, kWriteFailed},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ResetData();
    ScratchMount disk(DataDir(), kMountBytes);
    if (!disk.Ok()) GTEST_SKIP() << "this machine allows no tmpfs mount";
    const std::string own = WriteTrace("own.vtd", "own label");
    if (c.exists) testing_support::WriteFileBytes(Data(c.name), "old bytes");
    if (c.disk == Disk::FolderTarget) {
      ASSERT_EQ(mkdir(Data(c.name).c_str(), 0755), 0);
      testing_support::WriteFileBytes(Data(c.name) + "/inside.vtd", "kept");
    }
    ASSERT_EQ(gOtdrDataList->Open(own.c_str()), 1);
    ZeltoOtdrData& trace = *gOtdrDataList->CurrentTrace;
    ASSERT_GT(trace.EventCount, 0);
    trace.Modified = 1;
    if (c.disk == Disk::ReadOnly) ASSERT_TRUE(disk.MakeReadOnly());
    if (c.disk == Disk::Full) ASSERT_TRUE(disk.FillLeaving(c.room));
    const auto before = Snapshot(DataDir());
    recorder.codes.clear();

    ScriptedDialogs script;
    script.Expect(kSaveDlgTemplateId, [&](DialogDriver& d) {
      if (c.entry != 0) d.ChooseFromList(kSaveDlgTypes, c.entry);
      d.Paste(kSaveDlgName, c.name);
      d.Paste(kSaveDlgLabel, "new label");
      d.Click(kIdDlgOk);
    }, 1);
    ScriptedMessageBoxes boxes;
    if (c.exists) boxes.Expect(Text(kOverwrite), kQuestion, kIdOk);
    boxes.Expect(Text(c.message), kError, kIdOk);
    Command(CmFileSaveAsId);
    EXPECT_EQ(boxes.Pending(), 0u);
    EXPECT_EQ(script.Pending(), 0u);

    // Every file as it was, the old one and the folder's own included; no temporary file.
    EXPECT_EQ(Snapshot(DataDir()), before);
    if (c.disk == Disk::FolderTarget) EXPECT_TRUE(std::filesystem::is_directory(Data(c.name)));
    EXPECT_EQ(std::string(trace.Path), own);
    EXPECT_EQ(std::string(trace.Label), "own label");
    EXPECT_EQ(trace.Modified, 1);
    EXPECT_EQ(recorder.codes, std::vector<int32_t>{});
    gOtdrDataList->CloseAll();
  }
}

// File > Save of a changed trace whose own file lies on a disk that became read-only or full.
TEST_F(FileMenu, SaveOfATraceOnAReadOnlyOrFullDiskKeepsItsFileAndItsChanges) {
  for (const Disk kind : {Disk::ReadOnly, Disk::Full}) {
    SCOPED_TRACE(kind == Disk::ReadOnly ? "read-only" : "full");
    ResetData();
    ScratchMount disk(DataDir(), kMountBytes);
    if (!disk.Ok()) GTEST_SKIP() << "this machine allows no tmpfs mount";
    const std::string path = WriteTrace("trace.vtd", "before");
    ASSERT_EQ(gOtdrDataList->Open(path.c_str()), 1);
    ZeltoOtdrData& trace = *gOtdrDataList->CurrentTrace;
    trace.SetLabel("after");
    trace.Modified = 1;
    ASSERT_TRUE(kind == Disk::ReadOnly ? disk.MakeReadOnly() : disk.FillLeaving(0));
    const auto before = Snapshot(DataDir());
    ScriptedMessageBoxes boxes;
    boxes.Expect(gZeltoLib->JoinTexts(142, 423, 424), kQuestion, kIdOk);
    boxes.Expect(Text(kWriteFailed), kError, kIdOk);
    Command(CmFileSaveId);
    EXPECT_EQ(boxes.Pending(), 0u);
    EXPECT_EQ(Snapshot(DataDir()), before);
    EXPECT_EQ(trace.Modified, 1) << "the change is still there to be saved elsewhere";
    EXPECT_STREQ(trace.Label, "after");
    gOtdrDataList->CloseAll();
  }
}

// File > Convert with "delete the source" checked onto a folder of the target's name: the
// failure is told, and the source is kept because nothing was written.
TEST_F(FileMenu, ConvertOntoAFolderOfTheTargetsNameKeepsTheSourceThatWasToBeDeleted) {
  ASSERT_EQ(mkdir(Data("from").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(Data("to").c_str(), 0755), 0);
  WriteTrace("from/A.VTD", "A");
  ASSERT_EQ(mkdir(Data("to/A.SOR").c_str(), 0755), 0);
  testing_support::WriteFileBytes(Data("to/A.SOR/inside.sor"), "kept");
  RunConvert("A.VTD", 1, true, {{std::to_string(kWriteFailed), kIdOk}});
  CheckFolder({{"from/A.VTD", "same"}, {"to/A.SOR/inside.sor", "same"}});
}

// The settings are written at exit. When the program's folder cannot take them, the old files
// stay whole and the user is told, once, before the program is gone.
TEST(BadInputExit, SettingsThatCannotBeWrittenAtExitAreReportedAndTheOldFilesKept) {
  testing_support::TempDir dir;
  const std::string program = dir.File("program");
  ASSERT_EQ(mkdir(program.c_str(), 0755), 0);
  for (const Disk kind : {Disk::ReadOnly, Disk::Full, Disk::FolderTarget}) {
    SCOPED_TRACE(kind == Disk::ReadOnly ? "read-only" : kind == Disk::Full ? "full" : "the INI is a folder");
    ScratchMount disk(program, kMountBytes);
    if (!disk.Ok()) GTEST_SKIP() << "this machine allows no tmpfs mount";
    const std::string ini = "[KX6604B]\r\nVersion=2.55.01\r\n[View]\r\nGrid=Off\r\n";
    if (kind == Disk::FolderTarget) {
      ASSERT_EQ(mkdir((program + "/KX6604B.INI").c_str(), 0755), 0);
      testing_support::WriteFileBytes(program + "/KX6604B.INI/inside", ini);
    } else {
      testing_support::WriteFileBytes(program + "/KX6604B.INI", ini);
    }
    testing_support::WriteFileBytes(program + "/REPORT.INI", "[Report]\r\n");
    if (kind == Disk::ReadOnly) ASSERT_TRUE(disk.MakeReadOnly());
    if (kind == Disk::Full) ASSERT_TRUE(disk.FillLeaving(0));
    const auto before = Snapshot(program);

    ScriptedMessageBoxes boxes;
    boxes.Expect("Closing this software. Are you sure ?", kQuestion, kIdOk);
    boxes.Expect("Failed to write into the file.", kError, kIdOk);
    auto script = [](ZeltoApp& app) {
      gAppData->SetGrid(1);
      platform::testing::RunSoon([&app] {
        platform::testing::MenuDriver menus(*app.GetMainWindow());
        ASSERT_TRUE(menus.OpenPopup(0));
        ASSERT_TRUE(menus.Choose(CmExitId));
      });
    };
    EXPECT_EQ(apptest::RunOwlMain(program, "BadInputExit", script), 0);
    EXPECT_EQ(boxes.Pending(), 0u);
    EXPECT_EQ(Snapshot(program), before);
  }
}

}  // namespace
