// The report's own files written where they cannot go, on real file systems: the total table's
// CSV stored from the editor's panel and a master file written by the report model, each onto a
// tmpfs remounted read-only, onto a full tmpfs and onto a folder of the file's name. Judged by the
// message the user sees and by every byte on the disk afterwards. Without the right to mount,
// the cases are skipped and say so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "dialogs/ZeltoSaveDlg.h"
#include "platform/MessageBox.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/WindowDriver.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "tables/TotalTableEdit.h"
#include "tables/TteOperate.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/TestFiles.h"
#include "tests/tables/TteEditorHost.h"
#include "tests/tables/TteTestReport.h"
#include "ui/ZeltoFrame.h"
#include "ui/ZeltoMDIClient.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::ScriptedMessageBoxes;
using platform::testing::WindowDriver;
using testing_support::ScratchMount;

constexpr uint32_t kError = platform::kMbOk | platform::kMbIconError;
constexpr char kWriteFailed[] = "Failed to write into the file.";
constexpr char kDiskFull[] = "Disk is full.";
constexpr char kOverwrite[] = "This filename is in use. Do you want to overwrite the existing file?";

enum class Disk { ReadOnly, Full, FolderTarget };

// Every regular file below the folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().string()] = testing_support::ReadFileBytes(entry.path().string());
  return files;
}

class BadReportFiles : public tte_testing::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    ASSERT_TRUE(files_.Ok());
    folder_ = files_.File("out");
    ASSERT_EQ(mkdir(folder_.c_str(), 0755), 0);
    gMdiClient->Frame()->MoveWindow(0, 0, 100 * gZeltoResource->GetCellWidth(0),
                                    48 * gZeltoResource->GetCellHeight(0));
    WindowDriver::Drain();
    tte_testing::Shape(*GlobalReportData(), 4, 4);
  }

  // Puts the case's disk in place over the folder, with an old file of that name unless the
  // name is to be a folder. False when the machine allows no mount.
  bool Prepare(ScratchMount& disk, Disk kind, const std::string& target) {
    if (!disk.Ok()) return false;
    if (kind == Disk::FolderTarget) {
      EXPECT_EQ(mkdir(target.c_str(), 0755), 0);
      testing_support::WriteFileBytes(target + "/inside.csv", "kept");
    } else {
      testing_support::WriteFileBytes(target, "old bytes");
    }
    if (kind == Disk::ReadOnly) EXPECT_TRUE(disk.MakeReadOnly());
    if (kind == Disk::Full) EXPECT_TRUE(disk.FillLeaving(0));
    return true;
  }

  testing_support::TempDir files_;
  std::string folder_;
};

struct Case {
  const char* what;
  Disk disk;
  const char* message;
};
const Case kCsvCases[] = {
    {"read-only", Disk::ReadOnly, kWriteFailed},
    {"full", Disk::Full, kDiskFull},
    {"a folder of that name", Disk::FolderTarget, kWriteFailed},
};

TEST_F(BadReportFiles, TheTotalTableStoredAsCsvWhereItCannotGoKeepsTheOldFile) {
  for (const Case& c : kCsvCases) {
    SCOPED_TRACE(c.what);
    const std::string target = folder_ + "/table.csv";
    ScratchMount disk(folder_, 256 * 1024);
    if (!Prepare(disk, c.disk, target)) GTEST_SKIP() << "this machine allows no tmpfs mount";
    GlobalReportData()->SetCsvFile(target.c_str());
    gReportFlow->BeginReport();
    ASSERT_EQ(gReportFlow->OpenTotalTable(), 1);
    WindowDriver::Drain();
    auto* editor = dynamic_cast<TotalTableEdit*>(gMdiClient->GetActiveChild());
    ASSERT_NE(editor, nullptr);
    const auto before = Snapshot(folder_);
    {
      ScriptedDialogs script;
      script.Expect(gZeltoLib->ResourceIdOf(37), [](DialogDriver& d) {
        EXPECT_EQ(d.Text(kSaveDlgName), "table.csv");
        d.Click(kIdDlgOk);
      }, 1);
      ScriptedMessageBoxes boxes;
      if (c.disk != Disk::FolderTarget) boxes.Expect(kOverwrite, platform::kIdOk);
      boxes.Expect(c.message, kError, platform::kIdOk);
      DialogDriver(*editor->GetClient().GetOperate()).Click(kTteCsvStore);
      EXPECT_EQ(boxes.Pending(), 0u);
      EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(Snapshot(folder_), before);
    editor->GetTteData().Notify(TteNotifyCancel);
    WindowDriver::Drain();
    gReportFlow->EndReport();
    WindowDriver::Drain();
  }
}

// The master file: any failed write shows "Disk is full." (the report side's one text for it),
// and the path the report remembers stays the old one.
TEST_F(BadReportFiles, AMasterFileWrittenWhereItCannotGoKeepsTheOldFileAndPath) {
  for (const Case& c : kCsvCases) {
    SCOPED_TRACE(c.what);
    const std::string target = folder_ + "/cable.std";
    ScratchMount disk(folder_, 256 * 1024);
    if (!Prepare(disk, c.disk, target)) GTEST_SKIP() << "this machine allows no tmpfs mount";
    ReportData& report = *GlobalReportData();
    report.SetMasterFilePath("/elsewhere/old.std");
    const auto before = Snapshot(folder_);
    ScriptedMessageBoxes boxes;
    boxes.Expect(kDiskFull, kError, platform::kIdOk);
    EXPECT_EQ(report.WriteMasterFile(target.c_str()), 0);
    EXPECT_EQ(boxes.Pending(), 0u);
    EXPECT_EQ(Snapshot(folder_), before);
    EXPECT_STREQ(report.GetMasterFilePath(), "/elsewhere/old.std");
  }
}

}  // namespace
