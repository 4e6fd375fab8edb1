// The File menu end to end: the started program driven through its menu bar and its real
// dialogs on a data folder of its own; every file of the folders is hashed before and after each
// step and only the files the step names may change.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "dialogs/ZeltoConvertFileDlg.h"
#include "dialogs/ZeltoOpenDlg.h"
#include "dialogs/ZeltoSaveDlg.h"
#include "formats/DataFileRW.h"
#include "platform/Menu.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/MenuDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/ui/FileMenuTestSupport.h"

namespace {

using filemenu::FileMenu;
using filemenu::Snapshot;
using platform::MenuItem;
using platform::testing::DialogDriver;
using platform::testing::MenuDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::ScriptedMessageBoxes;
using platform::testing::WindowDriver;

constexpr uint32_t kQuestion = platform::kMbOkCancel | platform::kMbIconQuestion;

uint64_t Fnv1a(const std::string& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Each file's hash, by its path below the folder.
std::map<std::string, uint64_t> Hashes(const std::string& folder) {
  std::map<std::string, uint64_t> out;
  for (const auto& [name, bytes] : Snapshot(folder)) out[name] = Fnv1a(bytes);
  return out;
}

// The two hash tables side by side, for the run's log.
void PrintHashes(const char* step, const std::map<std::string, uint64_t>& before,
                 const std::map<std::string, uint64_t>& after) {
  std::printf("-- %s\n", step);
  std::map<std::string, std::pair<std::string, std::string>> rows;
  auto hex = [](uint64_t h) {
    char text[20];
    std::snprintf(text, sizeof text, "%016" PRIx64, h);
    return std::string(text);
  };
  for (const auto& [name, h] : before) rows[name].first = hex(h);
  for (const auto& [name, h] : after) rows[name].second = hex(h);
  for (const auto& [name, pair] : rows)
    std::printf("   %-16s %-16s %s\n", pair.first.empty() ? "(none)" : pair.first.c_str(),
                pair.second.empty() ? "(none)" : pair.second.c_str(), name.c_str());
}

// The files of after that differ from before (new, changed or gone).
std::vector<std::string> Changed(const std::map<std::string, uint64_t>& before,
                                 const std::map<std::string, uint64_t>& after) {
  std::vector<std::string> names;
  for (const auto& [name, h] : after)
    if (!before.count(name) || before.at(name) != h) names.push_back(name);
  for (const auto& [name, h] : before)
    if (!after.count(name)) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

class FileMenuEndToEnd : public FileMenu {
 protected:
  // Chooses the File menu's item as the user does; its command runs with the dialogs scripted.
  void Choose(int32_t id) {
    MenuDriver menus(Frame());
    ASSERT_TRUE(menus.OpenPopup(0));
    ASSERT_TRUE(menus.Choose(id));
    WindowDriver::Drain();
  }
  // Save As under the name with the type's entry chosen; the boxes as given.
  void SaveAs(int32_t entry, const std::string& name, ScriptedMessageBoxes& boxes) {
    ScriptedDialogs script;
    script.Expect(kSaveDlgTemplateId, [&](DialogDriver& d) {
      d.ChooseFromList(kSaveDlgTypes, entry);
      d.Paste(kSaveDlgName, name);
      d.Click(kIdDlgOk);
    }, 1);
    Choose(CmFileSaveAsId);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(boxes.Pending(), 0u);
  }
};

TEST_F(FileMenuEndToEnd, OpenSaveAsSaveAndConvertChangeOnlyTheFilesTheyName) {
  const std::string sor = Data("Fibre 7.sor");
  testing_support::WriteFileBytes(sor, testing_support::ReadFileBytes(testing_support::ShippedSor("demo_ab.sor")));
  gAppData->FileType = FileTypeSor;

  // File > Open: the trace is in the list and on the View menu.
  auto hashes = Hashes(DataDir());
  {
    ScriptedDialogs script;
    script.Expect(kOpenDlgTemplateId, [](DialogDriver& d) {
      ASSERT_EQ(d.Items(kOpenDlgFiles), std::vector<std::string>{"Fibre 7.sor"});
      d.Select(kOpenDlgFiles, 0);
      d.Click(kIdDlgOk);
    }, 1);
    Choose(CmFileOpenId);
  }
  ASSERT_EQ(gOtdrDataList->GetCount(), 1);
  ZeltoOtdrData& trace = *gOtdrDataList->CurrentTrace;
  EXPECT_EQ(std::string(trace.Path), sor);
  {
    MenuDriver menus(Frame());
    ASSERT_TRUE(menus.OpenPopup(1));
    const std::vector<MenuItem> items = menus.Items();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back().id, CmSelectTrace0Id);
    menus.Close();
  }
  EXPECT_TRUE(Changed(hashes, Hashes(DataDir())).empty());

  // Save As CSV exports; then File > Save writes the SOR again, not a CSV.
  {
    ScriptedMessageBoxes boxes;
    SaveAs(3, "events.csv", boxes);
  }
  EXPECT_EQ(std::string(trace.Path), sor);
  const auto afterCsv = Hashes(DataDir());
  PrintHashes("Save As events.csv", hashes, afterCsv);
  EXPECT_EQ(Changed(hashes, afterCsv), std::vector<std::string>{"events.csv"});
  trace.SetLabel("spliced again");
  trace.Modified = 1;
  {
    ScriptedMessageBoxes boxes;
    boxes.Expect(gZeltoLib->JoinTexts(142, 423, 424), kQuestion, platform::kIdOk);
    Choose(CmFileSaveId);
    EXPECT_EQ(boxes.Pending(), 0u);
  }
  const auto afterSave = Hashes(DataDir());
  PrintHashes("File > Save", afterCsv, afterSave);
  EXPECT_EQ(Changed(afterCsv, afterSave), std::vector<std::string>{"Fibre 7.sor"});
  ZeltoOtdrData reread;
  ASSERT_EQ(DataFileRW().Load(sor.c_str(), reread), 1);
  EXPECT_EQ(std::string(reread.Label), "spliced again");

  // Save As a VTD of a new name: it loads back equal, the SOR stays as it is.
  {
    ScriptedMessageBoxes boxes;
    SaveAs(1, "new name.vtd", boxes);
  }
  const std::string vtd = Data("new name.vtd");
  EXPECT_EQ(std::string(trace.Path), vtd);
  const auto afterVtd = Hashes(DataDir());
  PrintHashes("Save As new name.vtd", afterSave, afterVtd);
  EXPECT_EQ(Changed(afterSave, afterVtd), std::vector<std::string>{"new name.vtd"});
  ZeltoOtdrData back;
  ASSERT_EQ(DataFileRW().Load(vtd.c_str(), back), 1);
  EXPECT_EQ(std::string(back.Label), "spliced again");
  ASSERT_EQ(back.GetSampleCount(), trace.GetSampleCount());
  for (int32_t i = 0; i < back.GetSampleCount(); ++i) ASSERT_EQ(back.GetLevel(i), trace.GetLevel(i)) << i;
  EXPECT_EQ(back.UsedEventCount(), trace.UsedEventCount());
  EXPECT_EQ(std::string(gAppData->DataDirectory), DataDir());

  // Save As onto the SOR, Cancel on the question: nothing changes.
  {
    ScriptedMessageBoxes boxes;
    boxes.Expect(gZeltoLib->GetText(455), kQuestion, platform::kIdCancel);
    SaveAs(1, "Fibre 7.sor", boxes);
  }
  PrintHashes("Save As onto Fibre 7.sor, Cancel", afterVtd, Hashes(DataDir()));
  EXPECT_TRUE(Changed(afterVtd, Hashes(DataDir())).empty());
  EXPECT_EQ(std::string(trace.Path), vtd);

  // File > Convert of a folder of five to SOR, one target there already, sources deleted.
  ASSERT_EQ(mkdir(Data("from").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(Data("to").c_str(), 0700), 0);
  for (const char* name : {"T1", "T2", "T3", "T4", "T5"}) WriteTrace(std::string("from/") + name + ".VTD", name);
  testing_support::WriteFileBytes(Data("to/T3.SOR"), "an older T3");
  gAppData->SetFromDataDirectory(Data("from").c_str());
  gAppData->SetToDataDirectory(Data("to").c_str());
  gAppData->FromFileFilter = FileTypeVtd;
  gAppData->ToFileFilter = FileTypeSor;
  const auto beforeConvert = Hashes(DataDir());
  {
    ScriptedDialogs script;
    script.Expect(kConvertFileDlgTemplateId, [](DialogDriver& d) {
      d.Click(kConvertDlgAll);
      d.Check(kConvertDlgDeleteSource, true);
      d.Click(kIdDlgOk);
    }, 1);
    ScriptedMessageBoxes boxes;
    boxes.Expect(gZeltoLib->GetText(455), kQuestion, platform::kIdOk);
    Choose(CmFileConvertId);
    EXPECT_EQ(boxes.Pending(), 0u);
  }
  const auto afterConvert = Hashes(DataDir());
  PrintHashes("File > Convert from/ to to/", beforeConvert, afterConvert);
  EXPECT_EQ(Changed(beforeConvert, afterConvert),
            (std::vector<std::string>{"from/T1.VTD", "from/T2.VTD", "from/T3.VTD", "from/T4.VTD", "from/T5.VTD",
                                      "to/T1.SOR", "to/T2.SOR", "to/T3.SOR", "to/T4.SOR", "to/T5.SOR"}));
  for (const char* name : {"T1", "T2", "T3", "T4", "T5"}) {
    EXPECT_EQ(afterConvert.count(std::string("from/") + name + ".VTD"), 0u) << name;
    ZeltoOtdrData converted;
    ASSERT_EQ(DataFileRW().Load(Data(std::string("to/") + name + ".SOR").c_str(), converted), 1) << name;
    EXPECT_EQ(std::string(converted.Label), name);
  }

  // Into a read-only folder: one message, nothing changes.
  ASSERT_EQ(mkdir(Data("locked").c_str(), 0700), 0);
  for (const char* name : {"T6", "T7"}) WriteTrace(std::string("from/") + name + ".VTD", name);
  gAppData->SetToDataDirectory(Data("locked").c_str());
  const auto beforeLocked = Hashes(DataDir());
  {
    ScriptedDialogs script;
    script.Expect(kConvertFileDlgTemplateId, [](DialogDriver& d) {
      d.Click(kConvertDlgAll);
      d.Check(kConvertDlgDeleteSource, true);
      d.Click(kIdDlgOk);
    }, 1);
    ScriptedMessageBoxes boxes;
    boxes.Expect(gZeltoLib->GetText(140), platform::kMbOk | platform::kMbIconError, platform::kIdOk);
    {
      filemenu::ReadOnlyFolder locked(dir.Path(), Data("locked"));
      Choose(CmFileConvertId);
    }
    EXPECT_EQ(boxes.Pending(), 0u);
    EXPECT_EQ(boxes.Shown().size(), 1u);
  }
  const auto afterLocked = Hashes(DataDir());
  PrintHashes("File > Convert into a read-only folder", beforeLocked, afterLocked);
  EXPECT_TRUE(Changed(beforeLocked, afterLocked).empty());
}

}  // namespace
