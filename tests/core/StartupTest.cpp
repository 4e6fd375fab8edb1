// The start-up and shut-down of the run's whole state in a temporary program directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "analysis/EventAnalyzer.h"
#include "core/GlobalObject.h"
#include "core/IniFile.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "report/ReportData.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

// "str.txt" is read from the current directory, so the start-ups that need one run there.
class InDirectory {
 public:
  explicit InDirectory(const std::string& dir) {
    char buf[4096];
    if (getcwd(buf, sizeof buf)) saved_ = buf;
    ok_ = chdir(dir.c_str()) == 0;
  }
  ~InDirectory() {
    if (!saved_.empty() && chdir(saved_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << saved_;
  }
  bool Ok() const { return ok_; }

 private:
  std::string saved_;
  bool ok_ = false;
};

std::unique_ptr<GlobalObject> Start(const std::string& dir) {
  auto global = std::make_unique<GlobalObject>();
  gGlobalObject = global.get();
  global->UseProgramDirectory(dir.c_str());
  global->CreateAll();
  return global;
}

void Stop(std::unique_ptr<GlobalObject>& global) {
  global.reset();
  gGlobalObject = nullptr;
}

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(Startup, EmptyProgramDirectoryStartsInEnglishAndWritesNothing) {
  TempDir t;
  auto global = Start(t.Path());
  EXPECT_STREQ(global->GetProgramDirectory(), t.Path().c_str());
  ASSERT_NE(gIniFile, nullptr);
  ASSERT_NE(GlobalReportData(), nullptr);
  EXPECT_EQ(gZeltoLib->GetLanguage(), LanguageEnglish);
  EXPECT_EQ(gAppData->Language, LanguageEnglish);
  EXPECT_EQ(gAppData->Modified, 0);
  EXPECT_EQ(GlobalReportData()->IsModified(), 0);
  EXPECT_NE(gIniFile->GetReportSnapshot(), nullptr);
  EXPECT_EQ(gIniFile->NeedsSaving(), 0);
  Stop(global);
  EXPECT_EQ(t.EntryCount(), 0);
}

TEST(Startup, UserTextsChooseTheStartLanguage) {
  struct Case {
    const char* name;
    const char* strTxt;  // null: no file
    const char* ini;
    int32_t language;
  };
  const Case kCases[] = {
      {"text 1 beats the setting", "1 \"Mine\"\n", "[Debug]\nLanguage=Japanese\n", LanguageUser},
      {"text 1 beats the default", "1 \"Mine\"\n", "", LanguageUser},
      {"without text 1 the setting holds", "5 \"Other\"\n", "[Debug]\nLanguage=Japanese\n", LanguageJapanese},
      {"an empty text 1 is none", "1 \"\"\n", "", LanguageEnglish},
      {"no file", nullptr, "[Debug]\nApplicationType=KX6604\n", LanguageJapanese},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    if (c.strTxt) WriteFileBytes(t.File("str.txt"), c.strTxt);
    WriteFileBytes(t.File("KX6604B.INI"), c.ini);
    const std::string before = ReadFileBytes(t.File("KX6604B.INI"));
    InDirectory here(t.Path());
    ASSERT_TRUE(here.Ok());
    auto global = Start(t.Path());
    EXPECT_EQ(gZeltoLib->GetLanguage(), c.language);
    EXPECT_EQ(gAppData->Language, c.language);
    EXPECT_EQ(gAppData->Modified, 0);  // the start-up language is no change to store
    if (c.language == LanguageUser) {
      EXPECT_STREQ(gZeltoLib->GetText(1), "Mine");
    }
    Stop(global);
    EXPECT_EQ(ReadFileBytes(t.File("KX6604B.INI")), before);
  }
}

TEST(Startup, ShutDownWritesOnlyWhatChanged) {
  TempDir t;
  const std::string ini = t.File("KX6604B.INI");
  auto global = Start(t.Path());
  gAppData->SetDistanceUnit(1);
  Stop(global);
  const std::string first = ReadFileBytes(ini);
  EXPECT_NE(first.find("DistanceUnit=mile\r\n"), std::string::npos);
  EXPECT_EQ(t.EntryCount(), 1);  // the report did not change

  // Setting values to what they hold, or switching the language, changes nothing: no write
  // (a write would put a new file in place).
  const ino_t inode = InodeOf(ini);
  global = Start(t.Path());
  EXPECT_EQ(gAppData->DistanceUnit, 1);
  gAppData->SetDistanceUnit(1);
  gAppData->SetYShift(0, 0.00004);
  gAppData->Language = LanguageJapanese;
  GlobalReportData()->SetAnalysisSpliceLoss(GlobalReportData()->GetAnalysisSpliceLoss());
  EXPECT_EQ(gIniFile->NeedsSaving(), 0);
  Stop(global);
  EXPECT_EQ(InodeOf(ini), inode);
  EXPECT_EQ(ReadFileBytes(ini), first);

  // A report change writes REPORT.INI, and the next run reads it.
  global = Start(t.Path());
  GlobalReportData()->SetStartCoreNo(7);
  Stop(global);
  EXPECT_EQ(t.EntryCount(), 2);
  global = Start(t.Path());
  EXPECT_EQ(GlobalReportData()->GetStartCoreNo(), 7);
  Stop(global);
}

// Each case frees some of the run's objects before the shut-down, as a start-up stopped part
// way would leave them; the shut-down saves what it still can and frees the rest.
TEST(Startup, DestroyingAPartlyMadeSetIsClean) {
  struct Case {
    const char* name;
    std::function<void()> dropAndChange;
    int entries;  // files in the program directory afterwards
  };
  const Case kCases[] = {
      {"no report",
       [] {
         delete InstallGlobalReportData(nullptr);
         gAppData->SetGrid(0);
       },
       1},
      {"no settings",
       [] {
         delete gAppData;
         gAppData = nullptr;
         GlobalReportData()->SetStartCoreNo(3);
       },
       1},
      {"no INI files object",
       [] {
         gAppData->SetGrid(0);
         delete gIniFile;
         gIniFile = nullptr;
       },
       0},
      {"no texts, fonts or analyser",
       [] {
         delete gZeltoLib;
         gZeltoLib = nullptr;
         delete gZeltoResource;
         gZeltoResource = nullptr;
         delete gEventAnalyzer;
         gEventAnalyzer = nullptr;
         gAppData->SetGrid(0);
         GlobalReportData()->SetStartCoreNo(3);
       },
       2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    auto global = Start(t.Path());
    c.dropAndChange();
    global->DestroyAll();
    EXPECT_EQ(gZeltoLib, nullptr);
    EXPECT_EQ(gZeltoResource, nullptr);
    EXPECT_EQ(gAppData, nullptr);
    EXPECT_EQ(GlobalReportData(), nullptr);
    EXPECT_EQ(gIniFile, nullptr);
    EXPECT_EQ(gEventAnalyzer, nullptr);
    EXPECT_EQ(gOtdrDataList, nullptr);
    EXPECT_EQ(global->GetScratchBuffer(), nullptr);
    EXPECT_EQ(t.EntryCount(), c.entries);
    Stop(global);  // the destructor runs DestroyAll once more and finds nothing
  }
}

TEST(Startup, WithoutAProgramDirectoryNoFileIsTouched) {
  TempDir t;
  InDirectory here(t.Path());
  ASSERT_TRUE(here.Ok());
  {
    GlobalObject global;  // never made: no program directory
    gGlobalObject = &global;
    gAppData = new ZeltoAppData();
    gIniFile = new IniFile();
    EXPECT_STREQ(gIniFile->GetPath(IniFile::ProgramIni), "");
    EXPECT_EQ(gIniFile->Load(), 1);
    gAppData->SetGrid(0);
    EXPECT_EQ(gIniFile->NeedsSaving(), 1);
    EXPECT_EQ(gIniFile->Save(), 0);
  }  // the destructor frees both and tries the save once more
  gGlobalObject = nullptr;
  EXPECT_EQ(gAppData, nullptr);
  EXPECT_EQ(gIniFile, nullptr);
  EXPECT_EQ(t.EntryCount(), 0);
}

}  // namespace
