// The traces of the master window's site pages: Load Trace over the cores of a synthetic cable,
// lending them to the global trace list while a page is in front, and giving them back before
// any is freed while the trace view shows them.
#include <gtest/gtest.h>

#include <string>

#include "core/ZeltoLib.h"
#include "dialogs/MessageDlgTemplate.h"
#include "formats/DataFileRW.h"
#include "platform/MessageBox.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "report/MakeMasterWindow.h"
#include "report/ZeltoAnalysisSetupDlg.h"
#include "platform/testing/ScriptedDialogs.h"
#include "ui/ZeltoDialog.h"
#include "tests/report/CalculationFixture.h"
#include "tests/report/MasterEditWindowTest.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using namespace calc_testing;
using platform::testing::DialogDriver;
using platform::testing::ScriptedMessageBoxes;

// The question before the shown traces are searched again, in the program's message dialog,
// answered with a button.
platform::testing::DialogSteps AnswerResumeSearch(int32_t button) {
  return [button](DialogDriver& m) {
    EXPECT_EQ(m.Text(kMessageDlgTextId), gZeltoLib->GetText(136));
    EXPECT_TRUE(m.IsVisible(kIdDlgHelp));
    m.Click(button);
  };
}
using platform::testing::WindowDriver;

class MasterTraces : public MasterWindowFixture {
 protected:
  // The global report takes the cable's files and settings and a master of its events.
  void UseCable(Cable& cable) {
    ReportData& from = cable.Report();
    ReportData& r = R();
    r.NumberOfCore = from.NumberOfCore;
    r.SetFileType(from.GetFileType());
    r.SetAnalysisSpliceLoss(from.GetAnalysisSpliceLoss());
    r.SetAnalysisReturnLoss(from.GetAnalysisReturnLoss());
    r.SetAnalysisEndOfFiber(from.GetAnalysisEndOfFiber());
    for (int32_t site = 0; site < 2; ++site) {
      r.SetSiteDirectory(site, from.GetSiteDirectory(site));
      for (int32_t core = 0; core < from.NumberOfCore; ++core) r.SetDataFileName(site, core, from.GetDataFileName(site, core));
    }
    cable.UseReferenceDistanceMethod();
    static_cast<MasterFileData&>(r) = static_cast<const MasterFileData&>(from);
  }
  int32_t Loaded(MakeMasterWindow& page) { return page.Traces().GetCount(); }
};

TEST_F(MasterTraces, LoadTraceStopsAfterTheLastCore) {
  CableOptions options;
  options.Cores = 10;
  options.TwoWay = 0;
  Cable cable(options);
  UseCable(cable);
  MasterEditWindow* w = Open();
  ASSERT_NE(w, nullptr);
  MakeMasterWindow& page = w->SitePage(1);
  page.SetCurrentIndex(8);
  DialogDriver(page).Click(kMmLoadTrace);
  EXPECT_EQ(Loaded(page), 2) << "cores 8 and 9";
  EXPECT_EQ(page.CurrentIndex(), 0);
  EXPECT_EQ(gOtdrDataList->GetCount(), 2);
  EXPECT_EQ(gOtdrDataList->GetCurrentSlot(), 0);
  EXPECT_EQ(gOtdrDataList->GetTrace(0), page.Traces().GetTrace(0));
  EXPECT_EQ(w->HasTraces(), 1);
  DialogDriver(page).Click(kMmLoadTrace);
  EXPECT_EQ(Loaded(page), 4);
  EXPECT_EQ(page.CurrentIndex(), 4);
  EXPECT_EQ(gOtdrDataList->GetCount(), 4);
}

TEST_F(MasterTraces, ACoreThatDoesNotLoadIsSkippedAndNamed) {
  CableOptions options;
  options.Cores = 4;
  options.TwoWay = 0;
  options.Broken = {1};
  Cable cable(options);
  UseCable(cable);
  ZeltoOtdrData probe;
  int32_t result = DataFileLoaded;
  ASSERT_EQ(cable.Report().LoadTrace(0, 1, probe, &result), 0);
  const int32_t text = result == DataFileNotSupported ? 138 : result == DataFileLayout ? 137 : 139;
  MasterEditWindow* w = Open();
  ASSERT_NE(w, nullptr);
  MakeMasterWindow& page = w->SitePage(1);
  {
    ScriptedMessageBoxes boxes;
    boxes.Expect(std::string("F002: ") + gZeltoLib->GetText(text), platform::kMbOk | platform::kMbIconWarning,
                 platform::kIdOk);
    DialogDriver(page).Click(kMmLoadTrace);
    EXPECT_EQ(boxes.Pending(), 0u);
  }
  EXPECT_EQ(Loaded(page), 3) << "cores 1, 3 and 4";
  EXPECT_EQ(page.CurrentIndex(), 0);
}

// The trace view shows the page's traces while pages switch, traces load, the analysis runs
// again and the window closes; the sanitizer tree catches a record freed while it is shown.
TEST_F(MasterTraces, TheTraceViewNeverShowsAFreedTrace) {
  CableOptions options;
  options.Cores = 4;
  Cable cable(options);
  UseCable(cable);
  if (!GetUpdateReceiver(ReceiverTraceView)) gMdiClient->CmTraceView();
  WindowDriver::Drain();
  ASSERT_NE(GetUpdateReceiver(ReceiverTraceView), nullptr);
  auto* view = dynamic_cast<platform::Window*>(GetUpdateReceiver(ReceiverTraceView));
  MasterEditWindow* w = Open();
  ASSERT_NE(w, nullptr);
  const int32_t cw = w->CellWidth(), ch = w->CellHeight();
  auto paint = [&] {
    view->Invalidate();
    WindowDriver::Drain();
  };
  DialogDriver(w->SitePage(1)).Click(kMmLoadTrace);
  paint();
  ASSERT_EQ(Loaded(w->SitePage(1)), 4);
  WindowDriver(w->SitePage(1)).Click({18 * cw, ch / 2});
  paint();
  EXPECT_EQ(gOtdrDataList->GetCount(), 0) << "site 2 has none yet";
  DialogDriver(w->SitePage(2)).Click(kMmLoadTrace);
  paint();
  EXPECT_EQ(gOtdrDataList->GetTrace(0), w->SitePage(2).Traces().GetTrace(0));
  DialogDriver(w->SitePage(2)).Click(kMmLoadTrace);  // the same page loads again over what it showed
  paint();
  WindowDriver(w->SitePage(2)).Click({6 * cw, ch / 2});
  paint();
  EXPECT_EQ(gOtdrDataList->GetTrace(3), w->SitePage(1).Traces().GetTrace(3));
  {
    platform::testing::ScriptedDialogs question;
    question.Expect(kMessageDlgTemplateId, AnswerResumeSearch(kIdDlgOk), 1);
    ScriptedMessageBoxes none;
    w->ReanalyseTraces();
    EXPECT_EQ(question.Pending(), 0u);
  }
  paint();
  w->PostClose();
  ASSERT_TRUE(Closed());
  paint();
  EXPECT_EQ(gOtdrDataList->GetCount(), 0);
  EXPECT_EQ(dynamic_cast<platform::Window*>(GetUpdateReceiver(ReceiverTraceView)), view);
}

// Condition: what the dialog changed is written back and the shown traces are searched again
// once the user agrees; an unchanged OK or Cancel leaves traces and settings alone.
TEST_F(MasterTraces, ConditionAppliesChangedSettingsToTheTraces) {
  CableOptions options;
  options.Cores = 2;
  options.TwoWay = 0;
  Cable cable(options);
  UseCable(cable);
  MasterEditWindow* w = Open();
  ASSERT_NE(w, nullptr);
  MakeMasterWindow& page = w->SitePage(1);
  DialogDriver(page).Click(kMmLoadTrace);
  ASSERT_EQ(Loaded(page), 2);
  R().RptDataData::Modified = 0;
  platform::testing::ScriptedDialogs script;
  script.Expect(kAnalysisSetupDlgTemplateId, [](DialogDriver& d) { d.Click(kIdDlgOk); }, 1);
  script.Expect(kAnalysisSetupDlgTemplateId, [](DialogDriver& d) { d.Click(kIdDlgCancel); }, 2);
  {
    ScriptedMessageBoxes none;
    DialogDriver(page).Click(kMmCondition);
    DialogDriver(page).Click(kMmCondition);
  }
  EXPECT_EQ(R().RptDataData::Modified, 0) << "nothing changed";
  script.Expect(kAnalysisSetupDlgTemplateId, [](DialogDriver& d) {
    d.Paste(2081, "0.25");  // splice loss threshold, dB
    d.Click(kIdDlgOk);
  }, 1);
  script.Expect(kMessageDlgTemplateId, AnswerResumeSearch(kIdDlgCancel), 2);
  {
    ScriptedMessageBoxes none;
    DialogDriver(page).Click(kMmCondition);
    EXPECT_EQ(script.Pending(), 0u);
  }
  EXPECT_EQ(R().GetAnalysisSpliceLoss(), 250);
  for (int32_t slot = 0; slot < 2; ++slot) EXPECT_EQ(page.Traces().GetTrace(slot)->Header->SpliceLossThreshold, 250);
}

}  // namespace
