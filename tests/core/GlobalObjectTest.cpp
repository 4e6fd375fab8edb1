#include "core/GlobalObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/UpdateBroadcast.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "report/MasterFile.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "report/ReportText.h"
#include "tests/support/TestFiles.h"
#include "trace/OtdrDataList.h"
#include "trace/ProgramTraceServices.h"
#include "trace/TraceServices.h"

namespace {

struct NullReceiver : UpdateReceiver {
  void UpdateView(int32_t) override {}
};

TEST(GlobalObject, CreateAllFillsTheReferencesAndDestroyAllClearsThem) {
  NullReceiver stale;
  SetUpdateReceiver(ReceiverTraceView, &stale);
  {
    GlobalObject global;
    gGlobalObject = &global;
    // A window reference left over from an earlier run is cleared with the rest.
    EXPECT_EQ(GetUpdateReceiver(ReceiverTraceView), nullptr);
    EXPECT_EQ(global.GetScratchBuffer(), nullptr);
    EXPECT_STREQ(global.GetProgramDirectory(), "");

    global.CreateAll();
    ASSERT_NE(gZeltoLib, nullptr);
    ASSERT_NE(gZeltoResource, nullptr);
    ASSERT_NE(gAppData, nullptr);
    ASSERT_NE(GlobalReportData(), nullptr);
    ASSERT_NE(gEventAnalyzer, nullptr);
    ASSERT_NE(gIniFile, nullptr);
    // An empty trace list, and the trace record's services answer from the run's objects.
    ASSERT_NE(gOtdrDataList, nullptr);
    EXPECT_EQ(gOtdrDataList->GetCount(), 0);
    EXPECT_EQ(gOtdrDataList->GetTrace(-1), nullptr);
    EXPECT_EQ(&GetTraceServices().Settings(), gAppData);
    // The report controller starts in total-table mode with nothing set up, and the first
    // total-table editor of the run builds its column labels.
    ASSERT_NE(gReportFlow, nullptr);
    EXPECT_EQ(gReportFlow->GetMode(), 0);
    EXPECT_EQ(gReportFlow->GetStep(), 0);
    EXPECT_EQ(gReportFlow->GetChangeState(), 1);
    EXPECT_EQ(gReportFlow->PendingCommand, 0);
    EXPECT_EQ(gReportFlow->CoresPerPage, 32);
    gReportFlow->SetMode(1);
    EXPECT_EQ(gZeltoLib->GetReportMode(), 1) << "the services read the mode from the controller";
    // Texts start in English, the settings at their defaults and unmodified.
    EXPECT_EQ(gZeltoLib->GetLanguage(), LanguageEnglish);
    EXPECT_EQ(gAppData->Modified, 0);
    EXPECT_EQ(gAppData->Language, LanguageEnglish);

    char* scratch = global.GetScratchBuffer();
    ASSERT_NE(scratch, nullptr);
    std::memset(scratch, 'x', GlobalObject::kScratchBufferSize);  // all of it is ours to write
    scratch[GlobalObject::kScratchBufferSize - 1] = 0;

    EXPECT_EQ(std::string(global.GetProgramDirectory()), platform::ProgramDirectory());
    const std::string dir = global.GetProgramDirectory();
    EXPECT_TRUE(platform::DirectoryExists(dir.c_str()));
    EXPECT_TRUE(dir == "/" || dir.back() != '/') << dir;

    for (int32_t i = 0; i < KeywordTableCount; ++i) EXPECT_EQ(global.GetKeywordTable(i), GetKeywordTable(i)) << i;
    EXPECT_STREQ(KeywordTextById(global.GetKeywordTable(KwProductName), 0), "KX6604B");
    EXPECT_EQ(global.GetKeywordTable(-1), nullptr);
    EXPECT_EQ(global.GetKeywordTable(KeywordTableCount), nullptr);

    global.DestroyAll();
    EXPECT_EQ(gZeltoLib, nullptr);
    EXPECT_EQ(gZeltoResource, nullptr);
    EXPECT_EQ(gAppData, nullptr);
    EXPECT_EQ(GlobalReportData(), nullptr);
    EXPECT_EQ(gEventAnalyzer, nullptr);
    EXPECT_EQ(gIniFile, nullptr);
    EXPECT_EQ(gOtdrDataList, nullptr);
    EXPECT_EQ(gReportFlow, nullptr);
    EXPECT_NE(&GetTraceServices(), &ProgramTraceServices());
    EXPECT_EQ(global.GetScratchBuffer(), nullptr);
    EXPECT_STREQ(global.GetProgramDirectory(), "");
    global.DestroyAll();  // a second run finds nothing to free
  }  // and so does the destructor
  gGlobalObject = nullptr;
}

TEST(GlobalObject, ReportModelHooksFollowTheServices) {
  testing_support::TempDir programDir;
  GlobalObject global;
  gGlobalObject = &global;
  global.UseProgramDirectory(programDir.Path().c_str());
  global.CreateAll();

  // Texts come from the tables in the language in force.
  gZeltoLib->SetLanguageField(LanguageJapanese);
  EXPECT_STREQ(ReportText(556), gZeltoLib->GetText(LanguageJapanese, 556));
  EXPECT_STRNE(ReportText(556), "Disk is full.");
  gZeltoLib->SetLanguageField(LanguageEnglish);
  EXPECT_STREQ(ReportText(556), "Disk is full.");

  // Master files are written in the unit of the settings.
  gAppData->SetDistanceUnit(2);
  EXPECT_EQ(MasterDistanceUnit(), 2);

  // A report error is an error box of the program.
  {
    platform::testing::ScriptedMessageBoxes boxes;
    boxes.Expect("Disk is full.", platform::kMbOk | platform::kMbIconError, platform::kIdOk);
    ReportError("Disk is full.");
    EXPECT_EQ(boxes.Pending(), 0u);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Message");
  }

  global.DestroyAll();
  // Without the services the report model falls back to its own texts and km, and shows nothing.
  EXPECT_STREQ(ReportText(556), "Disk is full.");
  EXPECT_EQ(MasterDistanceUnit(), 0);
  ReportError("Disk is full.");  // an unscripted box would fail the test
  gGlobalObject = nullptr;
}

TEST(GlobalObject, ProgramDirectoryIsNeverCutShort) {
  const std::string dir = platform::ProgramDirectory();
  ASSERT_FALSE(dir.empty());
  char exact[GlobalObject::kProgramDirectorySize];
  ComputeProgramDirectory(exact, sizeof exact);
  EXPECT_EQ(dir, exact);
  // A buffer too small for the directory gets "." rather than a cut path naming another one.
  char small[4];
  ComputeProgramDirectory(small, sizeof small);
  EXPECT_STREQ(small, ".");
}

}  // namespace
