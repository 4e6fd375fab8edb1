// What the tests of the File menu share: the started program with a data folder of its own,
// trace files with a known label, the folder's files with their bytes, a command sent as the
// menu sends it, the convert dialog and the pair dialog driven as the user would, and the
// broadcasts recorded.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/UpdateBroadcast.h"
#include "dialogs/ZeltoConvertFileDlg.h"
#include "dialogs/ZeltoFAppointDlg.h"
#include "dialogs/ZeltoOpenDlg.h"
#include "formats/DataFileRW.h"
#include "platform/CommandRoute.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/WindowDriver.h"
#include "tests/support/TestFiles.h"
#include "tests/ui/AppStartFixture.h"
#include "trace/OtdrDataList.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoDialog.h"

namespace filemenu {

// Every regular file below the folder, by its path relative to it, with its bytes.
inline std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && !entry.is_symlink())
      files[std::filesystem::relative(entry.path(), folder).string()] =
          testing_support::ReadFileBytes(entry.path().string());
  return files;
}

// How the writes of a command fare: as usual, on a full disk (no file grows past 64 bytes), or
// into a read-only folder.
enum class Writes { Normal, FullDisk, ReadOnly };

// While alive: the folder is read-only to the process, which runs as an ordinary user that
// can read everything else below root.
class ReadOnlyFolder {
 public:
  ReadOnlyFolder(const std::string& root, const std::string& folder) : folder_(folder) {
    std::filesystem::permissions(root, std::filesystem::perms(0755));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
      if (!entry.is_symlink())
        std::filesystem::permissions(entry.path(), std::filesystem::perms(entry.is_directory() ? 0755 : 0644));
    std::filesystem::permissions(folder, std::filesystem::perms(0555));
    user_ = std::make_unique<testing_support::ScopedOrdinaryUser>();
    EXPECT_TRUE(user_->Ok());
  }
  ~ReadOnlyFolder() {
    user_.reset();
    std::filesystem::permissions(folder_, std::filesystem::perms(0755));
  }

 private:
  std::string folder_;
  std::unique_ptr<testing_support::ScopedOrdinaryUser> user_;
};

struct Recorder : UpdateReceiver {
  void UpdateView(int32_t code) override { codes.push_back(code); }
  std::vector<int32_t> codes;
};

class FileMenu : public apptest::AppStart {
 protected:
  void SetUp() override {
    platform::SetPlacesSourceForTesting("", dir.Path().c_str());
    Start();
    ResetData();
    gAppData->LabelOpenNormalDlg = 0;
    gAppData->LabelOpenAnalysisDlg = 0;
    SetUpdateReceiver(ReceiverOverview, &recorder);
  }
  void TearDown() override {
    if (GetUpdateReceiver(ReceiverOverview) == &recorder) SetUpdateReceiver(ReceiverOverview, nullptr);
    AppStart::TearDown();
    platform::SetPlacesSourceForTesting(nullptr, nullptr);
  }

  std::string DataDir() const { return dir.File("data"); }
  std::string Data(const std::string& name) const { return DataDir() + "/" + name; }
  static const char* Text(int32_t id) { return gZeltoLib->GetText(id); }

  // An empty data folder, no trace open, the normal mode.
  void ResetData() {
    gOtdrDataList->CloseAll();
    gAppData->TwoTraceMode = 0;
    std::filesystem::remove_all(DataDir());
    ASSERT_EQ(mkdir(DataDir().c_str(), 0700), 0);
    gAppData->SetDataDirectory(DataDir().c_str());
  }

  // A VTD file of the editable trace, labelled; its path.
  std::string WriteTrace(const std::string& name, const char* label) {
    const std::string path = Data(name);
    auto t = apptest::MakeTrace(path);
    t->SetLabel(label);
    EXPECT_EQ(DataFileRW().Save(path.c_str(), *t), 1) << path;
    return path;
  }

  // As a chosen menu item: the command through the client's route, then what it posted.
  void Command(int32_t id) {
    platform::SendCommand(Client(), id);
    platform::testing::WindowDriver::Drain();
  }

  // A text id, or a data path, a line break and a text id, as a message shows it.
  std::string Message(const std::string& line) const {
    const size_t cut = line.find('\n');
    if (cut == std::string::npos) return Text(std::stoi(line));
    return Data(line.substr(0, cut)) + "\n" + Text(std::stoi(line.substr(cut + 1)));
  }
  static uint32_t StyleOf(const std::string& line) {
    const int32_t id = std::stoi(line.substr(line.find('\n') == std::string::npos ? 0 : line.find('\n') + 1));
    if (id == 455) return platform::kMbOkCancel | platform::kMbIconQuestion;
    if (id == 556 || id == 140) return platform::kMbOk | platform::kMbIconError;
    return platform::kMbOk | platform::kMbIconWarning;
  }

  // Runs the command with its writes faring as asked (a read-only folder: the target folder).
  void CommandWith(int32_t id, Writes writes, const std::string& folder) {
    std::unique_ptr<testing_support::ScopedFileSizeLimit> full;
    std::unique_ptr<ReadOnlyFolder> locked;
    if (writes == Writes::FullDisk) full = std::make_unique<testing_support::ScopedFileSizeLimit>(64);
    if (writes == Writes::ReadOnly) locked = std::make_unique<ReadOnlyFolder>(dir.Path(), folder);
    Command(id);
  }

  // File > Convert from data/from to data/to: the names typed, the target type's entry (VTD,
  // SOR, BMP) chosen, the delete box as asked, the boxes answered in order. The folder's files
  // before the run are kept for CheckFolder.
  void RunConvert(const std::string& names, int32_t targetEntry, bool deleteSource,
                  const std::vector<std::pair<std::string, int32_t>>& boxes, Writes writes = Writes::Normal,
                  int32_t sourceType = FileTypeVtd) {
    gAppData->SetFromDataDirectory(Data("from").c_str());
    gAppData->SetToDataDirectory(Data("to").c_str());
    gAppData->FromFileFilter = sourceType;
    gAppData->ToFileFilter = FileTypeSor;
    before_ = Snapshot(DataDir());
    platform::testing::ScriptedDialogs script;
    script.Expect(kConvertFileDlgTemplateId, [&](platform::testing::DialogDriver& d) {
      d.Paste(kConvertDlgName, names);
      if (targetEntry != 1) d.ChooseFromList(kConvertDlgTargetTypes, targetEntry);
      d.Check(kConvertDlgDeleteSource, deleteSource);
      d.Click(kIdDlgOk);
    }, 1);
    platform::testing::ScriptedMessageBoxes shown;
    for (const auto& [line, answer] : boxes) shown.Expect(Message(line), StyleOf(line), answer);
    CommandWith(CmFileConvertId, writes, Data("to"));
    EXPECT_EQ(shown.Pending(), 0u);
    EXPECT_EQ(script.Pending(), 0u);
  }

  // Each file of the data folder against what it should hold: "same" (its bytes before the
  // run), "sor:<label>" (a SOR file with that label), "bmp"; no other file is there.
  void CheckFolder(const std::map<std::string, std::string>& expected) {
    const auto now = Snapshot(DataDir());
    for (const auto& [name, bytes] : now) EXPECT_EQ(expected.count(name), 1u) << name << " should not be there";
    for (const auto& [name, what] : expected) {
      SCOPED_TRACE(name);
      const auto it = now.find(name);
      ASSERT_NE(it, now.end()) << "missing";
      if (what == "same") {
        ASSERT_EQ(before_.count(name), 1u);
        EXPECT_EQ(it->second, before_.at(name));
      } else if (what == "bmp") {
        EXPECT_EQ(it->second.substr(0, 2), "BM");
      } else {
        ZeltoOtdrData back;
        ASSERT_EQ(DataFileRW().Load(Data(name).c_str(), back), 1);
        EXPECT_EQ(back.FileType, FileTypeSor);
        EXPECT_EQ("sor:" + std::string(back.Label), what);
      }
    }
  }

  // The pair dialog: both files chosen through the open dialog by name, then OK; then is run
  // after OK, before the command goes on.
  void ExpectPair(platform::testing::ScriptedDialogs& script, const std::string& first, const std::string& second,
                  std::function<void()> then = {}) {
    gAppData->SetBothEndsUpDir(platform::PathDirectory(first).c_str());
    gAppData->SetBothEndsDownDir(platform::PathDirectory(second).c_str());
    script.Expect(kFAppointDlgTemplateId, [then](platform::testing::DialogDriver& d) {
      d.Click(kFAppointDlgFirstOpen);
      d.Click(kFAppointDlgSecondOpen);
      d.Click(kIdDlgOk);
      if (then) then();
    }, 1);
    for (const std::string& path : {first, second}) {
      const std::string name = platform::PathFileName(path);
      script.Expect(kOpenDlgTemplateId, [name](platform::testing::DialogDriver& d) {
        d.Paste(kOpenDlgName, name);
        d.Click(kIdDlgOk);
      }, 1);
    }
  }

  Recorder recorder;
  std::map<std::string, std::string> before_;
};

}  // namespace filemenu
