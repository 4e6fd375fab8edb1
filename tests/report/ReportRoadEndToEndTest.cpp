// The report road in the whole program, started by its entry routine on a synthetic cable of
// twelve cores measured from both ends and driven only through its menus, windows and dialogs:
// Report > Total Table through the data-file definition, the method choice, both master
// windows, the confirmation, the calculation and the total-table editor, its printout and CSV
// file; the layout editors and the waveform preview; and the settings file the run leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/GlobalObject.h"
#include "core/UpdateBroadcast.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "dialogs/ZeltoOpenDlg.h"
#include "dialogs/ZeltoPageNumDlg.h"
#include "dialogs/ZeltoReportDlg.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/Printer.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/MenuDriver.h"
#include "platform/testing/PrinterSeam.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/WindowDriver.h"
#include "report/LayoutTabFrame.h"
#include "report/MakeMasterMkWindow.h"
#include "report/MakeMasterWindow.h"
#include "report/MakeReportWindow.h"
#include "report/MasterEditWindow.h"
#include "report/MasterMkEditWindow.h"
#include "report/ReportData.h"
#include "report/CheckMasterWindow.h"
#include "report/ReportDlg.h"
#include "report/ReportFlow.h"
#include "report/RptAutoCalcOkDlg.h"
#include "report/RptRequireDlg.h"
#include "report/RptSelectMasterModeDlg.h"
#include "report/TableLayoutWindow.h"
#include "report/WaveLayoutWindow.h"
#include "report/ZeltoChgLossDlg.h"
#include "tables/PreviewWindow.h"
#include "tables/TotalTableEdit.h"
#include "tables/TteData.h"
#include "tables/TteDataEdit.h"
#include "tables/TteOperate.h"
#include "tables/TtePreview.h"
#include "tests/report/CalculationFixture.h"
#include "tests/report/ReportMenuDriving.h"
#include "tests/support/PdfTools.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestFiles.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoApp.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoDialog.h"
#include "ui/ZeltoFrame.h"
#include "ui/ZeltoMDIClient.h"
#include "dialogs/MessageDlgTemplate.h"

namespace {

using namespace calc_testing;
using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::ScriptedMessageBoxes;
using platform::testing::WindowDriver;
using apptest::IniLine;
using report_testing::ChooseReportItem;
using report_testing::ExpectRunToTheEnd;
using report_testing::GreyTitles;
using Cells = std::vector<std::string>;

constexpr int32_t kCores = 12;
constexpr int32_t kVtdRow = 6;  // *.VTD in the definition's file-type list
const std::vector<bool> kNoneGrey = {false, false, false};
const std::vector<bool> kAllGrey = {true, true, true};

// The page-number dialog's check boxes and edits.
enum : int32_t { kPageCheck = 2781, kChapterCheck = 2789, kChapterEdit = 2792 };

// A field of a dialog typed over: it shows its number again when it gains the focus, so the
// text goes in once the focus has settled.
void TypeOver(DialogDriver& d, int32_t id, const std::string& text) {
  d.Focus(id);
  WindowDriver::ProcessEvents();
  d.Paste(id, text);
  WindowDriver::ProcessEvents();
}

// Picks a file in the open dialog that a site's core button opened.
void ExpectPick(ScriptedDialogs& script, const std::string& name) {
  script.Expect(kOpenDlgTemplateId, [name](DialogDriver& o) {
    const Cells files = o.Items(kOpenDlgFiles);
    const auto row = std::find(files.begin(), files.end(), name) - files.begin();
    ASSERT_LT(row, static_cast<long>(files.size())) << name;
    o.Select(kOpenDlgFiles, static_cast<int32_t>(row));
    o.Click(kIdDlgOk);
  }, 1);
}

// The data-file definition as a user fills it for the cable: the numbers and the VTD type on
// page 0, then the first core of each site picked and the others allocated after it. Without
// picks the pages are only passed with Next.
void ExpectDefinition(ScriptedDialogs& script, bool twoWay, bool pick) {
  script.ExpectWindow("ReportDlg", [=](DialogDriver& d) {
    if (pick) {
      const std::pair<int32_t, std::string> numbers[] = {{kReportCores, std::to_string(kCores)}, {kReportEvents, "3"}};
      for (const auto& [field, text] : numbers) {
        TypeOver(d, field, text);
        d.PressEnter();
        WindowDriver::ProcessEvents();
      }
      d.ChooseFromList(kReportFileType, kVtdRow);
    }
    EXPECT_EQ(d.Text(kReportDirection), twoWay ? "2 Way" : "1 Way");
    d.Click(kReportDataNext);
    MakeReportWindow& site1 = *gReportDlg->SitePane(1);
    DialogDriver one(site1);
    if (pick) {
      one.Click(kSiteCoreButton0);
      WindowDriver::ProcessEvents();
    }
    if (twoWay && pick) {
      site1.SetFocus();
      WindowDriver::ProcessEvents();
      one.Key(platform::kVkRight);
      ASSERT_EQ(gReportDlg->Page, 2);
      DialogDriver two(*gReportDlg->SitePane(2));
      two.Click(kSiteCoreButton0);
      WindowDriver::ProcessEvents();
      ASSERT_TRUE(two.IsEnabled(kSiteNext));
      two.Click(kSiteNext);
    } else {
      ASSERT_TRUE(one.IsEnabled(kSiteNext));
      one.Click(kSiteNext);
    }
  }, 1);
  if (pick) {
    ExpectPick(script, "001.VTD");
    if (twoWay) ExpectPick(script, "001.VTD");
  }
}

void ExpectMethodChoice(ScriptedDialogs& script, int32_t radio) {
  script.Expect(kSelectMasterModeDlgTemplateId, [radio](DialogDriver& d) {
    d.Click(radio);
    d.Click(kIdDlgOk);
  }, 1);
}

// The confirmation accepted and the calculation let run to its end.
void ExpectCalculation(ScriptedDialogs& script) {
  script.Expect(kAutoCalcOkDlgTemplateId, [](DialogDriver& d) { d.Click(kIdDlgOk); }, 1);
  ExpectRunToTheEnd(script);
}

TotalTableEdit* Editor() { return dynamic_cast<TotalTableEdit*>(gMdiClient->GetActiveChild()); }
TteOperate& Panel(TotalTableEdit& e) { return *dynamic_cast<TteOperate*>(e.GetClient().GetOperate()); }

// The losses the cable was built with, in each site's own order of events.
double BuiltLoss(int32_t site, int32_t core, int32_t j) {
  const double site1[] = {kConnectorLoss, kSplice1Loss, kSplice2Loss};
  const double site2[] = {kSplice2Loss, kSplice1Loss, kConnectorLoss};
  return (site == 0 ? site1[j] : site2[j]) + kPerCore * core;
}

// Every core's losses as found are the ones built in, within the analysis' tolerance; Reference
// Distance puts M1 on the previous event, whose reflection costs the middle loss a little.
void ExpectBuiltLosses(const ReportData& r, int32_t sites, bool referenceDistance) {
  for (int32_t core = 0; core < kCores; ++core)
    for (int32_t site = 0; site < sites; ++site)
      for (int32_t j = 0; j < 3; ++j) {
        const double tolerance = referenceDistance && j == 1 ? 0.1 : 0.02;
        EXPECT_NEAR(r.GetLoss(site, core, j) * 0.001, BuiltLoss(site, core, j), tolerance)
            << "core " << core << " site " << site + 1 << " event " << j;
      }
}

// The two NG counts the panel shows, page and total, as it paints them.
std::vector<int32_t> ShownNgCounts(TteOperate& panel) {
  platform::RecordingDc dc;
  panel.Paint(dc, true, panel.GetClientRect());
  std::vector<int32_t> counts;
  for (const platform::DcRecord& d : dc.RecordsOf(platform::DcOp::TextOut)) {
    if (d.text.empty() || d.text.find_first_not_of(" 0123456789") != std::string::npos) continue;
    if (d.text.find_first_not_of(' ') == std::string::npos) continue;
    counts.push_back(std::atoi(d.text.c_str()));
  }
  if (counts.size() > 2) counts.erase(counts.begin(), counts.end() - 2);
  return counts;
}

// The cells the value pane paints red, the NG cells of the page.
int32_t RedCells(TteDataEdit& cells) {
  platform::RecordingDc dc;
  cells.Paint(dc, true, cells.GetClientRect());
  const platform::Colour red = ZeltoResource::GetColor(4);
  int32_t n = 0;
  for (const platform::DcRecord& d : dc.Records())
    n += d.op == platform::DcOp::Rectangle && d.brush.colour == red && d.brush.style == platform::BrushStyle::Solid;
  return n;
}

// One CSV line split into its cells, quotes taken off.
Cells SplitCsvLine(const std::string& line) {
  Cells cells(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        cells.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cells.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

// The core rows of a stored CSV file: the lines after the "Core No." line.
std::vector<Cells> CoreRows(const std::string& csv) {
  std::vector<Cells> rows;
  const size_t at = csv.find("\"Core No.\"\r\n");
  if (at == std::string::npos) return rows;
  size_t p = at + 12;
  while (p < csv.size()) {
    const size_t end = csv.find("\r\n", p);
    rows.push_back(SplitCsvLine(csv.substr(p, end == std::string::npos ? std::string::npos : end - p)));
    if (end == std::string::npos) break;
    p = end + 2;
  }
  return rows;
}

// The CSV rows against the report's table: the core's name, an empty total, then for every
// event but the fibre end, site by site, its loss as the table holds it.
void ExpectCsvIsTheTable(const std::string& csv, const ReportData& r, int32_t sites) {
  const std::vector<Cells> rows = CoreRows(csv);
  ASSERT_EQ(rows.size(), static_cast<size_t>(kCores)) << csv;
  const int32_t events = r.EventCount[0];
  ASSERT_EQ(events, 4) << "three events and the fibre end";
  for (int32_t core = 0; core < kCores; ++core) {
    const Cells& row = rows[core];
    SCOPED_TRACE(core);
    EXPECT_EQ(row[0], r.GetCoreName(core));
    ASSERT_EQ(row.size(), static_cast<size_t>(3 + events * sites)) << csv;
    for (int32_t j = 0; j < events; ++j)
      for (int32_t s = 0; s < sites; ++s) {
        const std::string& cell = row[3 + j * sites + s];
        if (j == events - 1) {
          EXPECT_EQ(cell, "") << "the fibre end has no loss";
          continue;
        }
        const int32_t own = s == 0 ? j : events - j - 2;  // site 2 meets the events the other way
        char expected[32];
        std::snprintf(expected, sizeof expected, "%.3f", r.GetLoss(s, core, own) * 0.001);
        EXPECT_EQ(cell, expected) << "event " << j << " site " << s + 1;
      }
  }
}

// CSV Store to the report's CSV file, which is new or replaced after the question.
void StoreCsv(TteOperate& panel, bool replace) {
  ScriptedDialogs script;
  script.Expect(gZeltoLib->ResourceIdOf(37), [](DialogDriver& d) { d.Click(kIdDlgOk); }, 1);
  ScriptedMessageBoxes boxes;
  if (replace) boxes.Expect(gZeltoLib->GetText(455), platform::kMbOkCancel | platform::kMbIconQuestion, platform::kIdOk);
  DialogDriver(panel).Click(kTteCsvStore);
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_EQ(boxes.Pending(), 0u);
}

// The Reference Distance master of one site's page: its traces loaded, the connector's type
// taken, and each event's column from the cursor placed on it.
void TakeDistances(MakeMasterWindow& page, const std::vector<int32_t>& positions, bool connectorFirst) {
  DialogDriver d(page);
  d.Click(kMmLoadTrace);
  ASSERT_EQ(page.Traces().GetCount(), 4) << "the view holds four traces at most";
  if (connectorFirst) d.ChooseFromList(kMmType, 1);  // reflective
  for (size_t i = 0; i < positions.size(); ++i) {
    ZeltoOtdrData* t = gOtdrDataList->GetTrace(-1);
    ASSERT_NE(t, nullptr);
    t->Header->Cursor = positions[i];
    gZeltoLib->BroadcastUpdate(UpdCursor);
    d.Click(kMmColumn + static_cast<int32_t>(i));
  }
}


// Ends the program by File > Exit once the script is done, whatever became of it.
void ExitProgram(ZeltoFrame& frame) {
  if (TotalTableEdit* e = Editor()) DialogDriver(Panel(*e)).Click(kTteCancel);
  WindowDriver::Drain();
  platform::testing::MenuDriver menus(frame);
  ScriptedMessageBoxes boxes;
  boxes.Expect(gZeltoLib->GetText(135), platform::kIdOk);
  if (menus.OpenPopup(0)) menus.Choose(CmExitId);
  WindowDriver::Drain();
}

// The twelve-core cable in files the definition lists, and the program run on a scratch
// program directory of its own.
class ReportRoadEndToEnd : public ::testing::Test {
 protected:
  static CableOptions Options() {
    CableOptions options;
    options.Cores = kCores;
    options.NumberedFiles = true;
    return options;
  }

  // The entry routine with the road run once the program is up, then File > Exit whatever
  // became of the road; true when the road ran to its end.
  bool Run(const char* tag, const std::function<void(ZeltoFrame&)>& road) {
    bool ran = false;
    const int result = apptest::RunOwlMain(program.Path(), tag, [&](ZeltoApp& app) {
      ZeltoFrame& frame = *app.GetMainWindow();
      platform::testing::RunSoon([&] {
        road(frame);
        ran = !::testing::Test::HasFatalFailure();
        ExitProgram(frame);
      });
    });
    EXPECT_EQ(result, 0);
    return ran;
  }

  // What a user set up before: the folders of the sites and analysis settings that fit the
  // traces; a main window with room for the Reference Distance window, 100 characters wide.
  ReportData& Prepare(ZeltoFrame& frame) {
    ReportData& r = *GlobalReportData();
    r.SetSiteDirectory(0, cable.Report().GetSiteDirectory(0));
    r.SetSiteDirectory(1, cable.Report().GetSiteDirectory(1));
    r.SetAnalysisSpliceLoss(100);
    r.SetAnalysisReturnLoss(50000);
    r.SetAnalysisEndOfFiber(3000);
    const int32_t cw = gZeltoResource->GetCellWidth(0);
    frame.MoveWindow(0, 0, 110 * cw, 60 * cw);
    WindowDriver::Drain();
    return r;
  }

  Cable cable{Options()};
  testing_support::TempDir program;
  platform::testing::ScopedPrinterList printers{{}};  // CUPS is never asked: the PDF printer
};

TEST_F(ReportRoadEndToEnd, BothMethodsFromTheMenuToTheEditorThePrintoutTheCsvAndTheSettingsFile) {
  const std::string csv = cable.FilePath(0, 0) + ".csv";
  const std::string pdf = cable.FilePath(0, 0) + ".pdf";

  auto road = [&](ZeltoFrame& frame) {
    ReportData& start = Prepare(frame);
    // Type B for both ends, the header of the table and the CSV file.
    start.SetTableFormat(3);
    start.SetTableTitle("Cable 12 acceptance");
    start.SetTableItem(0, 1);
    start.SetItemValue(1, "Depot 4");
    start.SetRequirePrint(1);
    start.SetCsvFile(csv.c_str());
    ASSERT_EQ(GreyTitles(frame), kNoneGrey);

    // ---- Report > Total Table, the Marker Editing method.
    {
      ScriptedDialogs script;
      ExpectDefinition(script, true, true);
      ExpectMethodChoice(script, 2703);
      ExpectRunToTheEnd(script);  // site 1 composed
      ExpectRunToTheEnd(script);  // site 2 composed
      ScriptedMessageBoxes boxes;
      ASSERT_TRUE(ChooseReportItem(frame, CmTotalTableId));
      EXPECT_EQ(script.Pending(), 0u);
    }
    ReportData& defined = *GlobalReportData();
    ASSERT_EQ(defined.NumberOfCore, kCores);
    for (int32_t site = 0; site < 2; ++site)
      for (int32_t core = 0; core < kCores; ++core) {
        char name[8];
        std::snprintf(name, sizeof name, "%03d", core + 1);
        EXPECT_STREQ(defined.GetDataFileName(site, core), name) << "automatic allocation, site " << site + 1;
      }
    EXPECT_EQ(defined.GetMasterMode(0), 1);
    MasterMkEditWindow* marker = OpenMasterMkEditWindow();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(gAppData->ReportRunning, 1);
    EXPECT_EQ(GreyTitles(frame), kAllGrey) << "while the report runs";
    DialogDriver(marker->SitePage(1)).Click(kMkNext);
    ASSERT_EQ(marker->GetPage(), 2);
    {
      ScriptedDialogs script;
      ExpectCalculation(script);
      ScriptedMessageBoxes boxes;
      DialogDriver(marker->SitePage(2)).Click(kMkNext);  // the window closes: command 900
      WindowDriver::Drain();
      EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(OpenMasterMkEditWindow(), nullptr);
    TotalTableEdit* editor = Editor();
    ASSERT_NE(editor, nullptr) << "the editor is shown";
    ReportData& copy = editor->GetTteData().GetReportData();
    ExpectBuiltLosses(copy, 2, false);

    // ---- In the editor: one cell edited, a limit lowered; the counts shown follow.
    TteOperate& panel = Panel(*editor);
    const std::vector<int32_t> before = ShownNgCounts(panel);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[0], editor->GetTteData().GetPageNgCount());
    EXPECT_EQ(before[1], editor->GetTteData().GetTotalNgCount());
    EXPECT_EQ(before, (std::vector<int32_t>{0, 0}));

    // The connector of the second core typed over with 2.50 dB, above its 2.3 dB limit; in
    // type B the value is both ways' at once.
    TtePreview& preview = *dynamic_cast<TtePreview*>(editor->GetClient().GetPreview());
    TteDataEdit& cells = preview.GetDataEdit();
    const int32_t calculated = GlobalReportData()->GetLoss(0, 1, 0);
    {
      const TteData& data = editor->GetTteData();
      const platform::Point o = cells.Origin();
      const int32_t w = 8 * data.GetCellWidth() + 8;
      WindowDriver driver(cells);
      driver.Click({o.x + w / 2, o.y + data.GetRowHeight() + data.GetRowHeight() / 2});
      WindowDriver::Drain();
      driver.Type("2.50");
      driver.KeyPress(platform::kVkReturn);
      WindowDriver::Drain();
    }
    EXPECT_EQ(copy.GetLoss(0, 1, 0), 2500);
    EXPECT_EQ(copy.GetLoss(1, 1, 2), 2500) << "site 2 meets the connector last";
    EXPECT_EQ(GlobalReportData()->GetLoss(0, 1, 0), calculated) << "the editor works on its copy";
    EXPECT_NE(calculated, 2500);
    EXPECT_EQ(ShownNgCounts(panel), (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(RedCells(cells), 1);

    // The splice limit lowered to 0.55 dB: every splice above it turns NG as well.
    {
      ScriptedDialogs script;
      script.Expect(kRptRequireDlgTemplateId, [](DialogDriver& d) {
        TypeOver(d, kRptRequireRowIds[0].Splice, "0.55");
        d.Click(kIdDlgOk);
      }, 1);
      DialogDriver(panel).Click(kTteLimits);
      EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(copy.GetSpliceLimit(0, 0), 550);
    // Type B judges the two-way mean of each event.
    int32_t above = 0;
    for (int32_t core = 0; core < kCores; ++core) above += copy.GetEventValue(core, 1, 0) > 550;
    EXPECT_GE(above, 7) << "the first splice of most cores lies above 0.55 dB";
    EXPECT_EQ(ShownNgCounts(panel), (std::vector<int32_t>{1 + above, 1 + above}));
    EXPECT_EQ(RedCells(cells), 1 + above) << "the counts are the red cells";

    // Page numbers with chapter 3, then Printout to PDF: the header items, the limits summary
    // and the numbered page.
    {
      ScriptedDialogs script;
      script.Expect(kPageNumDlgTemplateId, [](DialogDriver& d) {
        if (!d.IsChecked(kPageCheck)) d.Click(kPageCheck);
        if (!d.IsChecked(kChapterCheck)) d.Click(kChapterCheck);
        TypeOver(d, kChapterEdit, "3");
        d.Click(kIdDlgOk);
      }, 1);
      DialogDriver(panel).Click(kTtePageNo);
      EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_TRUE(testing_support::HavePdfTools()) << "pdftotext is missing: scripts/setup installs poppler-utils";
    report_testing::PrintTableToPdf(panel, pdf);
    EXPECT_EQ(testing_support::PdfPageCount(pdf), 1);
    const std::string printed = testing_support::PdfTextWithoutBlanks(pdf);
    for (const char* e : {"Cable12acceptance", "Depot4", "Limits", "Average", "0.55", "\n3-1\n"})
      EXPECT_NE(printed.find(e), std::string::npos) << e << " in\n" << printed;
    EXPECT_EQ(printed.find("ReturnLoss"), std::string::npos) << "type B prints no return losses";

    // CSV Store, End.
    StoreCsv(panel, false);
    ASSERT_TRUE(platform::FileExists(csv.c_str()));
    DialogDriver(panel).Click(kTteEnd);
    WindowDriver::Drain();
    EXPECT_EQ(Editor(), nullptr) << "the editor is gone";
    EXPECT_EQ(gAppData->ReportRunning, 0);
    EXPECT_EQ(GreyTitles(frame), kNoneGrey);
    EXPECT_TRUE(report_testing::TotalTableOffered(frame));
    ReportData& ended = *GlobalReportData();
    EXPECT_EQ(ended.GetLoss(0, 1, 0), 2500) << "End installed the edited copy";
    EXPECT_EQ(ended.GetSpliceLimit(0, 0), 550);
    ExpectCsvIsTheTable(testing_support::ReadFileBytes(csv), ended, 2);

    // ---- Again by the Reference Distance method: the marker window hands over to its window.
    {
      ScriptedDialogs script;
      ExpectDefinition(script, true, false);  // the master stays composed
      ScriptedMessageBoxes boxes;
      ASSERT_TRUE(ChooseReportItem(frame, CmTotalTableId));
      EXPECT_EQ(script.Pending(), 0u);
    }
    marker = OpenMasterMkEditWindow();
    ASSERT_NE(marker, nullptr);
    {
      ScriptedMessageBoxes boxes;
      boxes.Expect(gZeltoLib->JoinTexts(448, 450), platform::kMbOkCancel | platform::kMbIconQuestion, platform::kIdOk);
      DialogDriver(marker->SitePage(1)).Click(kMkDistance);
      WindowDriver::Drain();
      EXPECT_EQ(boxes.Pending(), 0u);
    }
    EXPECT_EQ(OpenMasterMkEditWindow(), nullptr);
    MasterEditWindow* master = OpenMasterEditWindow();
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(GlobalReportData()->GetMasterMode(0), 0);
    const auto at = [&](std::initializer_list<int32_t> indexes) {
      std::vector<int32_t> p;
      for (int32_t i : indexes) p.push_back(cable.PositionOf(i));
      return p;
    };
    TakeDistances(master->SitePage(1), at({kConnectorAt, kSplice1At, kSplice2At, kEndAt}), true);
    WindowDriver(master->SitePage(1)).Click({18 * master->CellWidth(), master->CellHeight() / 2});
    ASSERT_EQ(master->GetPage(), MasterPageSite2);
    TakeDistances(master->SitePage(2),
                  at({kEndAt - kSplice2At, kEndAt - kSplice1At, kEndAt - kConnectorAt, kEndAt}), false);
    DialogDriver(master->SitePage(2)).Click(kMmNext);
    ASSERT_EQ(master->GetPage(), MasterPageCheck);
    for (int32_t j = 0; j < 4; ++j) EXPECT_EQ(DialogDriver(master->CheckPage()).Text(kCmJudge + j), "OK") << j;
    {
      ScriptedDialogs script;
      ExpectCalculation(script);
      ScriptedMessageBoxes boxes;
      DialogDriver(master->CheckPage()).Click(kCmNext);
      WindowDriver::Drain();
      EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(OpenMasterEditWindow(), nullptr);
    editor = Editor();
    ASSERT_NE(editor, nullptr);
    ExpectBuiltLosses(editor->GetTteData().GetReportData(), 2, true);
    StoreCsv(Panel(*editor), true);
    DialogDriver(Panel(*editor)).Click(kTteEnd);
    WindowDriver::Drain();
    EXPECT_EQ(gAppData->ReportRunning, 0);
    EXPECT_EQ(GreyTitles(frame), kNoneGrey);
    ExpectCsvIsTheTable(testing_support::ReadFileBytes(csv), *GlobalReportData(), 2);
    EXPECT_NEAR(GlobalReportData()->GetLoss(0, 1, 0) * 0.001, BuiltLoss(0, 1, 0), 0.02)
        << "calculated anew: the edit of the first run is gone";

    // ---- Once more with the same master, edited in the editor and cancelled: the global
    // report stays as the last run left it.
    std::string tableBefore;
    ASSERT_EQ(GlobalReportData()->WriteCsv(tableBefore, *gZeltoLib), 1);
    const CalcOutcome outcomeBefore = OutcomeOf(*GlobalReportData());
    {
      ScriptedDialogs script;
      ExpectDefinition(script, true, false);
      ScriptedMessageBoxes boxes;
      ASSERT_TRUE(ChooseReportItem(frame, CmTotalTableId));
      EXPECT_EQ(script.Pending(), 0u);
    }
    master = OpenMasterEditWindow();
    ASSERT_NE(master, nullptr);
    DialogDriver(master->SitePage(1)).Click(kMmNext);
    ASSERT_EQ(master->GetPage(), MasterPageCheck);
    {
      ScriptedDialogs script;
      ExpectCalculation(script);
      ScriptedMessageBoxes boxes;
      DialogDriver(master->CheckPage()).Click(kCmNext);
      WindowDriver::Drain();
      EXPECT_EQ(script.Pending(), 0u);
    }
    editor = Editor();
    ASSERT_NE(editor, nullptr);
    {
      ScriptedDialogs script;
      script.Expect(kRptRequireDlgTemplateId, [](DialogDriver& d) {
        TypeOver(d, kRptRequireRowIds[0].Splice, "0.25");
        d.Click(kIdDlgOk);
      }, 1);
      DialogDriver(Panel(*editor)).Click(kTteLimits);
    }
    editor->GetTteData().GetReportData().SetLoss(0, 0, 0, 1234);
    EXPECT_EQ(editor->GetTteData().GetReportData().GetSpliceLimit(0, 0), 250);
    DialogDriver(Panel(*editor)).Click(kTteCancel);
    WindowDriver::Drain();
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(gAppData->ReportRunning, 0);
    EXPECT_EQ(GreyTitles(frame), kNoneGrey);
    std::string tableAfter;
    ASSERT_EQ(GlobalReportData()->WriteCsv(tableAfter, *gZeltoLib), 1);
    EXPECT_EQ(tableAfter, tableBefore);
    EXPECT_EQ(Difference(OutcomeOf(*GlobalReportData()), outcomeBefore), "");
    EXPECT_EQ(GlobalReportData()->GetSpliceLimit(0, 0), 550) << "the lowered limit of the first run stays";
  };

  ASSERT_TRUE(Run("ReportRoad", road));

  // At exit the settings file holds the lowered limit and the page numbering.
  const std::string ini = testing_support::ReadFileBytes(program.File("REPORT.INI"));
  EXPECT_EQ(IniLine(ini, "Report", "Splice1Require"), "Splice1Require=0.55") << ini;
  EXPECT_EQ(IniLine(ini, "Report", "TtmChkPage"), "TtmChkPage=1");
  EXPECT_EQ(IniLine(ini, "Report", "TtmChkChapter"), "TtmChkChapter=1");
  EXPECT_EQ(IniLine(ini, "Report", "TtmChpaterNum"), "TtmChpaterNum=3") << "spelt as existing files spell it";
}

// The layout editors from the menu: Total Table Layout A(3) gives the next total table its
// return-loss headings; Page Setup renames a core-number part that the waveform pages then
// head their cells with.
TEST_F(ReportRoadEndToEnd, TheLayoutEditorsReachTheNextTotalTableAndTheWaveformPages) {
  const std::string tablePdf = cable.FilePath(0, 0) + ".table.pdf";
  const std::string wavePdf = cable.FilePath(0, 0) + ".wave.pdf";

  auto road = [&](ZeltoFrame& frame) {
    Prepare(frame);
    const ReportCellGrid g = ReportCellGrid::Current();
    auto frameOf = [](DialogDriver& d) -> LayoutTabFrame& { return static_cast<LayoutTabFrame&>(d.Target()); };
    auto clickInside = [](LayoutPage& page, const platform::Rect& r) {
      WindowDriver(page).Click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    };

    // ---- Report > Setup Layout > Total Table Layout: A(3).
    {
      ScriptedDialogs script;
      script.ExpectWindow("TableLayoutWindow", [&](DialogDriver& d) {
        auto& layout = static_cast<TtLayoutWindow&>(*frameOf(d).Page(1));
        clickInside(layout, layout.Picture(2));
        DialogDriver(layout).Click(kLayoutOk);
      }, 1);
      ASSERT_TRUE(ChooseReportItem(frame, CmTotalTableLayoutId, true));
      EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_EQ(GlobalReportData()->GetTableFormat(), 2);

    // ---- The next total table, one way by reference distances.
    {
      ScriptedDialogs script;
      ExpectDefinition(script, false, true);
      ExpectMethodChoice(script, 2702);
      ScriptedMessageBoxes boxes;
      ASSERT_TRUE(ChooseReportItem(frame, CmTotalTableId));
      EXPECT_EQ(script.Pending(), 0u);
    }
    MasterEditWindow* master = OpenMasterEditWindow();
    ASSERT_NE(master, nullptr);
    std::vector<int32_t> positions;
    for (int32_t i : {kConnectorAt, kSplice1At, kSplice2At, kEndAt}) positions.push_back(cable.PositionOf(i));
    TakeDistances(master->SitePage(1), positions, true);
    {
      ScriptedDialogs script;
      ExpectCalculation(script);
      ScriptedMessageBoxes boxes;
      DialogDriver(master->SitePage(1)).Click(kMmNext);  // one way: no check page between
      WindowDriver::Drain();
      EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(OpenMasterEditWindow(), nullptr);
    TotalTableEdit* editor = Editor();
    ASSERT_NE(editor, nullptr);
    ExpectBuiltLosses(editor->GetTteData().GetReportData(), 1, true);
    ASSERT_TRUE(testing_support::HavePdfTools()) << "pdftotext is missing: scripts/setup installs poppler-utils";
    report_testing::PrintTableToPdf(Panel(*editor), tablePdf);
    const std::string table = testing_support::PdfTextWithoutBlanks(tablePdf);
    for (const char* e : {"LossandReturnLoss(dB)", "ReturnLoss"})
      EXPECT_NE(table.find(e), std::string::npos) << e << " in\n" << table;
    DialogDriver(Panel(*editor)).Click(kTteEnd);
    WindowDriver::Drain();
    EXPECT_EQ(gAppData->ReportRunning, 0);

    // ---- Report > Setup Layout > Page Setup: four whole traces a page, the second core-number
    // part the total loss, renamed.
    {
      ScriptedDialogs script;
      script.ExpectWindow("WaveLayoutWindow", [&](DialogDriver& d) {
        auto& layout = static_cast<WvLayoutWindow&>(*frameOf(d).Page(1));
        clickInside(layout, layout.Picture(2));
        DialogDriver(layout).ChooseFromList(kWaveImageList, 0);
        WindowDriver(*frameOf(d).Page(1)).Click({11 * g.cw * 2 + 5 * g.cw, g.ch / 2});
        ASSERT_EQ(frameOf(d).CurrentTab, 3);
        DialogDriver n(*frameOf(d).Page(3));
        n.Select(kCoreNoFirst + 1, 2);
        n.Click(kCoreNoChange);
        n.Click(kLayoutOk);
      }, 1);
      script.Expect(kChgLossDlgTemplateId, [](DialogDriver& dlg) {
        TypeOver(dlg, kChgLossName, "Span");
        dlg.Click(kIdDlgOk);
      }, 1);
      ASSERT_TRUE(ChooseReportItem(frame, CmPageSetupId, true));
      EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_STREQ(GlobalReportData()->GetWaveTotalLossName(), "Span");

    // ---- Report > Waveform Print: the preview, every page printed to PDF.
    std::string counter;
    {
      platform::testing::ScriptedPrinterDialogs files;
      platform::testing::PrinterDialogAnswer file;
      file.file = wavePdf;
      files.Expect(platform::testing::PrinterDialog::FileName, file);
      ScriptedDialogs script;
      ExpectDefinition(script, false, true);
      report_testing::ExpectPreviewPrintsAll(script, counter);
      ScriptedMessageBoxes boxes;
      ASSERT_TRUE(ChooseReportItem(frame, CmWaveformPrintId));
      EXPECT_EQ(script.Pending(), 0u);
      EXPECT_EQ(files.Pending(), 0u);
    }
    EXPECT_EQ(counter, " 1/ 3") << "twelve cores one way, four a page";
    EXPECT_EQ(gAppData->ReportRunning, 0);
    EXPECT_EQ(GreyTitles(frame), kNoneGrey);
    const std::string pages = testing_support::PdfText(wavePdf);
    EXPECT_EQ(testing_support::PdfPageCount(wavePdf), 3);
    const std::string core = GlobalReportData()->GetCoreNoItemName(0, 0);
    for (int32_t n = 1; n <= kCores; ++n)
      EXPECT_NE(pages.find(core + " " + std::to_string(n) + " Span "), std::string::npos)
          << "core " << n << " headed with the renamed part in\n" << pages;
  };

  ASSERT_TRUE(Run("ReportLayouts", road));
}

}  // namespace
