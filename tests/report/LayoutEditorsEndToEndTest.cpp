// The layout editors in the started program, each opened by the report controller over the
// main frame and edited as a user does: what OK installs in the global report, what the
// total-table editor then shows, and that Cancel changes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GlobalObject.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/WindowDriver.h"
#include "report/LayoutTabFrame.h"
#include "report/ReportData.h"
#include "report/ReportDlg.h"
#include "report/ReportFlow.h"
#include "report/RptRequireDlg.h"
#include "report/TableLayoutWindow.h"
#include "report/WaveLayoutWindow.h"
#include "report/ZeltoChgLossDlg.h"
#include "tables/TotalTableEdit.h"
#include "tables/TteOperate.h"
#include "tables/TtePreview.h"
#include "tests/tables/TteEditorHost.h"
#include "tests/tables/TteTestReport.h"
#include "ui/ZeltoFrame.h"
#include "ui/ZeltoMDIClient.h"

namespace {

using platform::Point;
using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::WindowDriver;

// Every window of the report is the program's own.
class LayoutEditorsEndToEnd : public tte_testing::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    gReportFlow->SetHost(nullptr);
    // Tab positions are laid out in character cells, so the real cell size replaces the defaults
    // before a test clicks.
    const ReportCellGrid g = ReportCellGrid::Current();
    cw = g.cw;
    ch = g.ch;
  }

  // The cast is unchecked, so this may be used only in scripts for the two layout windows.
  static LayoutTabFrame& Frame(DialogDriver& d) { return static_cast<LayoutTabFrame&>(d.Target()); }
  void ClickTab(DialogDriver& d, int32_t tab) {
    // The tab strip is part of the page, so the click goes to the current page. Tabs are 11
    // characters wide and are hit 5 characters in: with a width of 8, tab 2 is clicked at x = 88 +
    // 40 = 128.
    WindowDriver(*Frame(d).Page(Frame(d).CurrentTab)).Click({11 * cw * (tab - 1) + 5 * cw, ch / 2});
    ASSERT_EQ(Frame(d).CurrentTab, tab);
  }
  static void ClickInside(LayoutPage& page, const platform::Rect& r) {
    WindowDriver(page).Click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }

  int32_t cw = 8, ch = 16;
};

TEST_F(LayoutEditorsEndToEnd, TableLayoutInstallsFormatTotalLossTitleAndSlots) {
  ReportData& global = *GlobalReportData();
  tte_testing::Shape(global, 4, 3);
  // The start values differ from what the scripts choose, so an edit that is lost or wrongly
  // installed shows up.
  global.SetTableFormat(0);
  global.SetTableTotalLoss(0);
  global.SetTableTotalLossCalc(0);
  gReportFlow->SetChangeState(0);
  // Copied into a string, so that the comparison does not depend on the report's own buffer.
  const std::string oldTitle = global.GetTableTitle();

  // Cancel first: nothing changes, not even after edits on both tabs.
  {
    ScriptedDialogs script;
    script.ExpectWindow("TableLayoutWindow", [&](DialogDriver& d) {
      EXPECT_EQ(d.Target().Parent(), gMdiClient->Frame()) << "over the main window";
      auto& layout = static_cast<TtLayoutWindow&>(*Frame(d).Page(1));
      ClickInside(layout, layout.Picture(3));
      DialogDriver(layout).Click(kTableLossOn);
      ClickTab(d, 2);
      DialogDriver(*Frame(d).Page(2)).Paste(kLayoutTitle, "Dropped");
      DialogDriver(*Frame(d).Page(2)).Click(kLayoutCancel);
    }, 2);
    EXPECT_EQ(gReportFlow->StartTableLayout(), 0);
  }
  // The same object is still installed: the editor worked on a copy and dropped it.
  EXPECT_EQ(GlobalReportData(), &global);
  EXPECT_EQ(global.GetTableFormat(), 0);
  EXPECT_EQ(global.GetTableTotalLoss(), 0);
  EXPECT_EQ(std::string(global.GetTableTitle()), oldTitle);
  EXPECT_EQ(gReportFlow->GetChangeState(), 0);

  ScriptedDialogs script;
  script.ExpectWindow("TableLayoutWindow", [&](DialogDriver& d) {
    auto& layout = static_cast<TtLayoutWindow&>(*Frame(d).Page(1));
    ClickInside(layout, layout.Picture(2));
    DialogDriver p(layout);
    p.Click(kTableLossOn);
    // Opens the loss dialog inside this click, which returns once the script registered below has
    // answered it. Both scripts must therefore be in place before StartTableLayout.
    p.Click(kTableChangeLoss);
    ClickTab(d, 2);
    DialogDriver h(*Frame(d).Page(2));
    h.Paste(kLayoutTitle, "Cable 7 acceptance");
    h.Select(kLayoutFirstSlot + 0, 4);
    h.ChooseFromList(kLayoutFirstSlot + 7, 13);
    h.Click(kLayoutOk);
  }, 1);
  script.Expect(kChgLossDlgTemplateId, [](DialogDriver& dlg) {
    dlg.Click(kChgLossDistance);
    dlg.Paste(kChgLossName, "TL");
    dlg.Click(kIdDlgOk);
  }, 1);
  EXPECT_EQ(gReportFlow->StartTableLayout(), 1);
  // No script is left over, so the nested dialog really was opened.
  EXPECT_EQ(script.Pending(), 0u);
  // The report is fetched again because OK has exchanged it. From here on the old reference serves
  // for its address alone and must not be read.
  ReportData& r = *GlobalReportData();
  EXPECT_NE(&r, &global) << "the edited copy is installed";
  EXPECT_EQ(r.GetTableFormat(), 2);
  EXPECT_EQ(r.GetTableTotalLoss(), 1);
  EXPECT_EQ(r.GetTableTotalLossCalc(), 1);
  EXPECT_EQ(std::string(r.GetTableTotalLossName()), "TL");
  EXPECT_EQ(std::string(r.GetTableTitle()), "Cable 7 acceptance");
  EXPECT_EQ(r.GetTableItem(0), 4);
  EXPECT_EQ(r.GetTableItem(7), 13);
  EXPECT_EQ(gReportFlow->GetChangeState(), 1);

  // The total-table editor builds its labels again: the total-loss column, on the second
  // column page of A(3), is labelled "TL".
  gReportFlow->BeginReport();
  ASSERT_EQ(gReportFlow->OpenTotalTable(), 1);
  WindowDriver::Drain();
  auto* editor = dynamic_cast<TotalTableEdit*>(gMdiClient->GetActiveChild());
  ASSERT_NE(editor, nullptr);
  // Pages count from 0, so this is the second column page.
  editor->GetTteData().SetPage(1);
  TteItem& labels = dynamic_cast<TtePreview*>(editor->GetClient().GetPreview())->GetItem();
  platform::RecordingDc dc;
  labels.Paint(dc, true, labels.GetClientRect());
  int32_t shown = 0;
  // Adds 1 for each painted text that equals "TL". The check for exactly 1 also catches a label
  // painted twice.
  for (const platform::DcRecord& d : dc.RecordsOf(platform::DcOp::TextOut)) shown += d.text == "TL";
  EXPECT_EQ(shown, 1);

  // Its limits button edits limit set 1, the set of A(3), and leaves set 0 alone.
  ReportData& working = editor->GetTteData().GetReportData();
  // Set 0 gets a value of its own in the same row, so a write to the wrong set would be noticed.
  working.SetSpliceLimit(0, 5, 700);
  {
    ScriptedDialogs limits;
    limits.Expect(kRptRequireDlgTemplateId, [](DialogDriver& d) {
      EXPECT_TRUE(d.IsVisible(kRptRequireReturnHeading));
      EXPECT_EQ(d.Text(kRptRequireReturnHeading), "Return Loss");
      d.Paste(kRptRequireRowIds[5].Splice, "0.5");
      d.Click(kIdDlgOk);
    }, 1);
    DialogDriver(*editor->GetClient().GetOperate()).Click(kTteLimits);
    EXPECT_EQ(limits.Pending(), 0u);
  }
  // Limits are stored in thousandths: the typed "0.5" becomes 500.
  EXPECT_EQ(working.GetSpliceLimit(1, 5), 500);
  EXPECT_EQ(working.GetSpliceLimit(0, 5), 700);
}

TEST_F(LayoutEditorsEndToEnd, PageSetupInstallsLayoutEventOutputAndTheRenamedPart) {
  ReportData& global = *GlobalReportData();
  global.SetWaveFormat(1);
  global.SetWaveImage(2);
  global.SetEventPrint(0);
  global.SetWaveOrder(0);
  gReportFlow->SetChangeState(0);

  {
    ScriptedDialogs script;
    script.ExpectWindow("WaveLayoutWindow", [&](DialogDriver& d) {
      auto& layout = static_cast<WvLayoutWindow&>(*Frame(d).Page(1));
      ClickInside(layout, layout.Picture(4));
      DialogDriver(layout).Select(kWaveImageList, 5);
      // The close box counts as Cancel: the window ends with 2 and the edits on its copy are
      // dropped.
      d.CloseBox();
    }, 2);
    EXPECT_EQ(gReportFlow->StartWaveLayout(), 0);
  }
  EXPECT_EQ(GlobalReportData(), &global);
  EXPECT_EQ(global.GetWaveFormat(), 1);
  EXPECT_EQ(global.GetWaveImage(), 2);

  ScriptedDialogs script;
  script.ExpectWindow("WaveLayoutWindow", [&](DialogDriver& d) {
    auto& layout = static_cast<WvLayoutWindow&>(*Frame(d).Page(1));
    ClickInside(layout, layout.Picture(2));
    DialogDriver p(layout);
    p.ChooseFromList(kWaveImageList, 3);
    p.Click(kWaveEventPrint);
    p.Click(kWaveOrderEvent);
    ClickTab(d, 3);
    DialogDriver n(*Frame(d).Page(3));
    // The second set shows because event output was switched on two tabs earlier. The pages share
    // one edited copy, so a choice on one tab reaches the others before OK.
    EXPECT_TRUE(n.IsVisible(kCoreNoSecond));
    n.Select(kCoreNoFirst + 1, 2);
    n.Click(kCoreNoChange);
    // The new name appears at once in the lists of the second set as well, although it was changed
    // from the first: both sets take it from the same place.
    EXPECT_EQ(n.Items(kCoreNoSecond + 2)[2], "Span");
    n.Click(kLayoutOk);
  }, 1);
  script.Expect(kChgLossDlgTemplateId, [](DialogDriver& dlg) {
    dlg.Paste(kChgLossName, "Span");
    // Enter in the name edit accepts the dialog just as its OK button does.
    dlg.PressEnter();
  }, 1);
  EXPECT_EQ(gReportFlow->StartWaveLayout(), 1);
  EXPECT_EQ(script.Pending(), 0u);
  ReportData& r = *GlobalReportData();
  EXPECT_EQ(r.GetWaveFormat(), 2);
  EXPECT_EQ(r.GetWaveImage(), 3);
  EXPECT_EQ(r.GetEventPrint(), 1);
  EXPECT_EQ(r.GetWaveOrder(), 1);
  EXPECT_EQ(r.GetCoreNoItem(1), 2);
  EXPECT_EQ(std::string(r.GetWaveTotalLossName()), "Span");
  // The part's name is looked up through the renamed total loss, so kind 2 now reads "Span" here
  // too.
  EXPECT_EQ(std::string(r.GetCoreNoItemName(2, 0)), "Span");
  EXPECT_EQ(gReportFlow->GetChangeState(), 0) << "the page set-up leaves the total table alone";
}

}  // namespace
