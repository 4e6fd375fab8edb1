#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "report/ReportData.h"
#include "trace/ZeltoOtdrData.h"

namespace {

TEST(ReportData, CopySharesTracesAndPerCoreArraysAndOwnsTheRest) {
  auto global = std::make_unique<ReportData>();
  global->ReportLossData::Reset(5);  // a value table for five cores
  global->SetLoss(0, 2, 7, 1234);
  global->CalcStatus = CalcStatusTooManyEvents;

  auto copy = std::make_unique<ReportData>(global.get());
  EXPECT_EQ(copy->CalcStatus, CalcStatusOk);  // a copy does not take the outcome

  // The 22 records are the very same.
  for (int32_t d = 0; d < 2; ++d) {
    ASSERT_NE(global->GetRefTrace(d), nullptr);
    EXPECT_EQ(copy->GetRefTrace(d), global->GetRefTrace(d));
    for (int32_t k = 0; k < kWorkTracesPerSite; ++k) EXPECT_EQ(copy->GetWorkTrace(d, k), global->GetWorkTrace(d, k));
  }
  EXPECT_NE(global->GetRefTrace(0), global->GetRefTrace(1));

  // Per-core results written through the copy are seen through the global at once.
  copy->SetFiberLength(3, 25123456);
  copy->SetTotalLoss(999, 4321);
  copy->SetCoreUsable(0, 0);
  EXPECT_EQ(global->GetFiberLength(3), 25123456);
  EXPECT_EQ(global->GetTotalLoss(999), 4321);
  EXPECT_EQ(global->GetCoreUsable(0), 0);

  // Everything else is the copy's own.
  EXPECT_EQ(copy->GetLoss(0, 2, 7), 1234);
  copy->SetLoss(0, 2, 7, 99);
  copy->SetConnectName(2, "fx");
  copy->SetMasterLabel("edited");
  copy->SetItemValue(0, "Tokyo");
  copy->SetEventNum(5);
  copy->UpDownDiff.Set(200, 2);
  EXPECT_EQ(global->GetLoss(0, 2, 7), 1234);
  EXPECT_STREQ(global->GetConnectName(2), "");
  EXPECT_STREQ(global->GetMasterLabel(), "");
  EXPECT_STREQ(global->GetItemValue(0), "");
  EXPECT_EQ(global->GetEventNum(), 1);
  EXPECT_DOUBLE_EQ(global->UpDownDiff.GetValue(0), 3.0);
}

TEST(ReportData, AcceptedCopyReplacesTheGlobalAndTheSharedPartsOutliveIt) {
  ReportData* original = new ReportData();
  ASSERT_EQ(InstallGlobalReportData(original), nullptr);
  ZeltoOtdrData* ref = original->GetRefTrace(0);

  // The editing protocol: copy, edit, install, delete the old global.
  ReportData* copy = new ReportData(GlobalReportData());
  copy->SetTableFormat(2);
  delete InstallGlobalReportData(copy);
  EXPECT_EQ(GlobalReportData(), copy);
  EXPECT_EQ(GlobalReportData()->GetTableFormat(), 2);
  // The records the old global made are alive and still the report's.
  EXPECT_EQ(GlobalReportData()->GetRefTrace(0), ref);
  ref->SetLabel("still here");

  // A rejected copy is simply deleted: the global keeps its shared parts.
  delete new ReportData(GlobalReportData());
  EXPECT_EQ(GlobalReportData()->GetRefTrace(0), ref);
  delete InstallGlobalReportData(nullptr);
}

TEST(ReportData, CopyOfAnEmptyValueTableIsEmpty) {
  ReportData source;
  ReportData copy(&source);
  EXPECT_FALSE(copy.HasTable());
  EXPECT_EQ(copy.GetCount(), 0);
  EXPECT_EQ(copy.GetLoss(0, 0, 0), 0);
}

TEST(ReportData, IsModifiedLooksAtEveryPart) {
  ReportData data;
  data.SetModified(0);
  EXPECT_EQ(data.IsModified(), 0);
  // Each part's own setter marks only its part; any of them makes the report modified.
  const std::function<void(ReportData&)> kMarks[] = {
      [](ReportData& r) { r.SetFileType(10); },          // run settings
      [](ReportData& r) { r.SetMeasMode(1); },           // master
      [](ReportData& r) { r.ItemFileData::Modified = 1; },  // item file
      [](ReportData& r) { r.SetWaveImage(3); },          // layout
  };
  for (const auto& mark : kMarks) {
    data.SetModified(0);
    mark(data);
    EXPECT_EQ(data.IsModified(), 1);
  }
  data.SetModified(1);
  EXPECT_EQ(data.IsModified(), 1);
  EXPECT_EQ(data.RptLayoutData::IsModified(), 1);
  EXPECT_EQ(data.MasterFileData::GetModified(), 1);
}

TEST(ReportData, ResetRestoresDefaultsButKeepsPathsNamesAndSharedParts) {
  ReportData data;
  ZeltoOtdrData* ref = data.GetRefTrace(1);
  data.SetMasterFilePath("/data/cable.STD");
  data.SetItemFilePath("/data/cable.ITM");
  data.SetCoreName(4, "A-5");
  data.CalcCore = 17;
  data.CalcDirection = 1;
  data.SetFiberLength(0, 1000);
  data.ReportLossData::Reset(3);
  data.SetEventNum(7);
  data.Event[0].Distance[0] = 5000;
  data.SetMasterLabel("old");
  data.SetItemLabel("old items");
  data.SetTableTitle("old title");
  data.SetSiteDirectory(0, "/data/site1");
  data.SetConnectName(0, "x");
  data.NumberOfCore = 40;

  data.Reset();
  EXPECT_STREQ(data.GetMasterFilePath(), "/data/cable.STD");
  EXPECT_STREQ(data.GetItemFilePath(), "/data/cable.ITM");
  EXPECT_STREQ(data.GetCoreName(4), "A-5");
  EXPECT_EQ(data.CalcCore, 17);
  EXPECT_EQ(data.CalcDirection, 1);
  EXPECT_EQ(data.GetRefTrace(1), ref);
  EXPECT_EQ(data.GetFiberLength(0), 1000);

  EXPECT_FALSE(data.HasTable());
  EXPECT_EQ(data.GetEventNum(), 1);
  EXPECT_EQ(data.Event[0].Distance[0], 0);
  EXPECT_STREQ(data.GetMasterLabel(), "");
  EXPECT_STREQ(data.GetItemLabel(), "");
  EXPECT_STREQ(data.GetTableTitle(), "");
  EXPECT_STREQ(data.GetSiteDirectory(0), "");
  EXPECT_STREQ(data.GetConnectName(0), "n");
  EXPECT_EQ(data.NumberOfCore, 1);
  EXPECT_EQ(data.IsModified(), 1);
}

}  // namespace
