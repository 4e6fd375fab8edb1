// A whole total-table report on a synthetic four-core two-way cable in the started program:
// command 900 goes through the real MDI client and message loop, the menu bar is rebuilt by the
// client; the data-file definition, the method choice, the master window and the editor are
// faked; the first trace, the calculating dialog on its timer and the parallel calculation
// are real.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GlobalObject.h"
#include "dialogs/ZeltoReportDlg.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "platform/Files.h"
#include "platform/MdiChild.h"
#include "platform/Menu.h"
#include "platform/Printer.h"
#include "platform/ToolBar.h"
#include "platform/Window.h"
#include "platform/testing/MenuDriver.h"
#include "platform/testing/PrinterSeam.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/WindowDriver.h"
#include "report/ExecutingDlg.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "report/ReportFlowHost.h"
#include "tables/PreviewWindow.h"
#include "tables/TotalTableEdit.h"
#include "tables/TteData.h"
#include "tables/TteOperate.h"
#include "tests/core/GlobalFixture.h"
#include "tests/report/CalculationFixture.h"
#include "tests/report/ReportFlowFakes.h"
#include "tests/report/ReportMenuDriving.h"
#include "tests/support/PdfTools.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoApp.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoDialog.h"
#include "ui/ZeltoFrame.h"
#include "ui/ZeltoMDIClient.h"

namespace {

using namespace calc_testing;
using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::ScriptedMessageBoxes;
using platform::testing::WindowDriver;
using Log = std::vector<std::string>;
using report_testing::ChooseReportItem;
using report_testing::GreyTitles;
using report_testing::TotalTableOffered;

// The fakes for the report windows; the MDI client's part goes to the program's own host,
// that is to the running client: command 900, the menu bar, the views and their layout.
class ClientHost final : public flow_testing::FakeReportWindows {
 public:
  void PostReportCommand(int32_t selector) override {
    FakeReportWindows::PostReportCommand(selector);
    ProgramReportFlowHost().PostReportCommand(selector);
  }
  void RebuildMenuBar() override {
    FakeReportWindows::RebuildMenuBar();
    ProgramReportFlowHost().RebuildMenuBar();
  }
  void ApplyDefaultLayout() override {
    FakeReportWindows::ApplyDefaultLayout();
    ProgramReportFlowHost().ApplyDefaultLayout();
  }
  void CloseTraceViews() override {
    FakeReportWindows::CloseTraceViews();
    ProgramReportFlowHost().CloseTraceViews();
  }
  platform::Window* MainWindow() override { return ProgramReportFlowHost().MainWindow(); }
  // The real preview when asked for; the answer of the fake otherwise.
  int32_t PreviewReport() override {
    const int32_t faked = FakeReportWindows::PreviewReport();
    return realPreview ? ProgramReportFlowHost().PreviewReport() : faked;
  }
  bool realPreview = false;
};

// A trace view as the real ones register themselves.
class StandInTraceView final : public platform::MdiChild, public UpdateReceiver {
 public:
  explicit StandInTraceView(platform::MdiClient& client) : platform::MdiChild(client, "View") {
    SetPlacement(10, 10, 200, 150);
    SetDeleteOnClose(true);
  }
  void SetupWindow() override {
    platform::MdiChild::SetupWindow();
    SetUpdateReceiver(ReceiverTraceView, this);
  }
  void CleanupWindow() override {
    if (GetUpdateReceiver(ReceiverTraceView) == this) SetUpdateReceiver(ReceiverTraceView, nullptr);
    platform::MdiChild::CleanupWindow();
  }
  void UpdateView(int32_t) override {}
};

// The data-file definition as a user fills it for the cable: its files, settings and master.
int32_t DefineFromCable(Cable& cable, ReportData& copy) {
  ReportData source(&cable.Report());
  copy.NumberOfCore = source.NumberOfCore;
  copy.SetMeasMode(source.GetMeasMode());
  copy.SetFileType(source.GetFileType());
  copy.SetAnalysisSpliceLoss(source.GetAnalysisSpliceLoss());
  copy.SetAnalysisReturnLoss(source.GetAnalysisReturnLoss());
  copy.SetAnalysisEndOfFiber(source.GetAnalysisEndOfFiber());
  for (int32_t site = 0; site < 2; ++site) {
    copy.SetSiteDirectory(site, source.GetSiteDirectory(site));
    for (int32_t core = 0; core < source.NumberOfCore; ++core)
      copy.SetDataFileName(site, core, source.GetDataFileName(site, core));
  }
  static_cast<MasterFileData&>(copy) = static_cast<const MasterFileData&>(source);
  return 1;
}

// The program started as the entry routine starts it: frame, MDI client, menu bar.
class ReportFlowEndToEnd : public GlobalFixture {
 protected:
  void SetUp() override {
    GlobalFixture::SetUp();
    app_ = std::make_unique<ZeltoApp>();
    app_->InitMainWindow();
    app_->InitInstance();
    WindowDriver::Drain();
  }
  void TearDown() override {
    gReportFlow->SetHost(nullptr);
    app_.reset();
    WindowDriver::Drain();
    GlobalFixture::TearDown();
  }

  platform::testing::ScopedPrinterList printers_{{}};  // CUPS is never asked
  std::unique_ptr<ZeltoApp> app_;
};

TEST_F(ReportFlowEndToEnd, FourCoresBothWaysThroughTheMdiClient) {
  CableOptions options;
  options.Cores = 4;
  Cable cable(options);
  cable.UseReferenceDistanceMethod();
  ASSERT_NE(gMdiClient, nullptr);
  ZeltoFrame& frame = *gMdiClient->Frame();
  EXPECT_EQ(GreyTitles(frame), (std::vector<bool>{false, false, false}));

  ClientHost host;
  gReportFlow->SetHost(&host);
  // The definition fills the copy with the cable; the choice takes reference distances.
  host.define = [&](ReportData& copy) { return DefineFromCable(cable, copy); };
  host.select = [](ReportData& r, int32_t mode) {
    r.SetMasterMode(mode, 0);
    return 1;
  };
  // The master window closes itself soon after it opened, going on to the calculation.
  auto masterGoesOn = [&] {
    platform::testing::RunSoon([&] {
      host.open[0] = false;
      gReportFlow->PostCommand(1);
    });
  };
  ReportData* beforeCalculation = nullptr;
  std::unique_ptr<ReportData> serial;
  host.confirm = [&](ReportData& r) {
    serial = std::make_unique<ReportData>(&r);  // the report as the calculation starts from it
    beforeCalculation = &r;
    return 1;
  };

  // First run: to the end.
  Settings().EventEditMode = 0;
  ASSERT_EQ(gReportFlow->StartTotalTable(), 1);
  ASSERT_TRUE(host.open[0]);
  EXPECT_EQ(GreyTitles(frame), (std::vector<bool>{true, true, true})) << "while the report runs";
  ZeltoOtdrData first;
  ASSERT_EQ(cable.Report().LoadTrace(0, 0, first), 1);
  EXPECT_EQ(GlobalReportData()->GetWavelength(), first.Header->Wavelength);
  EXPECT_EQ(GlobalReportData()->Ior, 1480000);
  // The editor takes the place of the views.
  auto* view = new StandInTraceView(frame.GetClient());
  ASSERT_TRUE(view->Create());
  view->ShowWindow(platform::kSwShow);
  WindowDriver::Drain();
  ASSERT_EQ(GetUpdateReceiver(ReceiverTraceView), view);
  {
    ScriptedDialogs dialogs;
    report_testing::ExpectRunToTheEnd(dialogs);
    ScriptedMessageBoxes boxes;  // none
    masterGoesOn();
    WindowDriver::Drain();
  }
  EXPECT_EQ(host.log, (Log{"menu", "define", "select 0", "master 0 at step 0", "post 0", "confirm", "close views",
                           "total table"}));
  EXPECT_EQ(GetUpdateReceiver(ReceiverTraceView), nullptr) << "the trace view was closed";
  ASSERT_TRUE(serial);
  EXPECT_EQ(beforeCalculation, GlobalReportData());
  serial->CalculateAll();
  EXPECT_EQ(Difference(OutcomeOf(*GlobalReportData()), OutcomeOf(*serial)), "");
  EXPECT_EQ(Settings().ReportRunning, 1);
  // The editor ends the report.
  gReportFlow->PostCancel(1);
  WindowDriver::Drain();
  EXPECT_EQ(host.log.back(), "menu");
  EXPECT_EQ(Settings().ReportRunning, 0);
  EXPECT_EQ(GreyTitles(frame), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(Settings().EventEditMode, 0);

  // Second run: Cancel after the first tick ends the report and leaves no worker.
  const int32_t threadsBefore = flow_testing::ProgramThreadCount();
  host.log.clear();
  ASSERT_EQ(gReportFlow->StartTotalTable(), 1);
  {
    ScriptedDialogs dialogs;
    dialogs.Expect(kExecutingDlgTemplate, [](DialogDriver& d) {
      for (int32_t pass = 0; pass < 1000000 && d.Text(kIdExecutingText1).empty(); ++pass)
        WindowDriver::ProcessEvents();
      d.Click(kIdDlgCancel);
    }, 2);
    masterGoesOn();
    WindowDriver::Drain();
  }
  EXPECT_EQ(host.log, (Log{"menu", "define", "master 0 at step 1", "post 0", "confirm", "layout", "menu"}));
  EXPECT_EQ(Settings().ReportRunning, 0);
  EXPECT_EQ(flow_testing::ProgramThreadCount(), threadsBefore);
  EXPECT_EQ(GreyTitles(frame), (std::vector<bool>{false, false, false}));
}


// ---- The Report menu as the user chooses it, and every way a run ends.

// The fakes in force on the cable: its data files defined, the Reference Distance method chosen.
void UseCable(ClientHost& host, Cable& cable) {
  gReportFlow->SetHost(&host);
  host.define = [&cable](ReportData& copy) { return DefineFromCable(cable, copy); };
  host.select = [](ReportData& r, int32_t mode) {
    r.SetMasterMode(mode, MasterMethodReferenceDistance);
    return 1;
  };
}

TEST_F(ReportFlowEndToEnd, EveryWayATotalTableRunEndsUngreysTheMenus) {
  Cable cable(CableOptions{});
  cable.UseReferenceDistanceMethod();
  ZeltoFrame& frame = *gMdiClient->Frame();
  ClientHost host;
  gReportFlow->SetHost(&host);
  using Step = std::function<void()>;
  struct Case {
    const char* what;
    int32_t define, select;
    Step end;  // while the run is on; null: the start already ended it
    Log log;
  };
  const Case cases[] = {
      {"definition cancelled", 2, 1, nullptr, {"menu", "define", "menu"}},
      {"method choice cancelled", 1, 2, nullptr, {"menu", "define", "select 0", "menu"}},
      {"master window closed", 1, 1, [&] { host.CloseMaster(0, PendingEndReport); },
       {"menu", "define", "select 0", "master 0 at step 0", "post 0", "layout", "menu"}},
      {"confirmation cancelled", 1, 1, [&] {
         host.confirm = [](ReportData&) { return 2; };
         host.CloseMaster(0, 1);
       },
       {"menu", "define", "select 0", "master 0 at step 0", "post 0", "confirm", "layout", "menu"}},
      {"the other method's window cannot open", 1, 1, [&] {
         host.openMaster = 0;
         host.CloseMaster(0, PendingSwitchMasterMethod);
       },
       {"menu", "define", "select 0", "master 0 at step 0", "post 0", "master 1 at step 0", "layout", "menu"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.log.clear();
    host.openMaster = 1;
    host.confirm = nullptr;
    host.open[0] = host.open[1] = false;
    host.define = [&](ReportData& copy) { return c.define == 1 ? DefineFromCable(cable, copy) : c.define; };
    host.select = [&](ReportData& r, int32_t mode) {
      r.SetMasterMode(mode, MasterMethodReferenceDistance);
      return c.select;
    };
    GlobalReportData()->SetMasterStat(0, 1);
    gReportFlow->SetStep(0);
    ScriptedMessageBoxes boxes;  // none
    ASSERT_TRUE(ChooseReportItem(frame, CmTotalTableId));
    if (c.end) {
      EXPECT_EQ(Settings().ReportRunning, 1);
      EXPECT_EQ(GreyTitles(frame), (std::vector<bool>{true, true, true})) << "while the report runs";
      EXPECT_FALSE(TotalTableOffered(frame)) << "the Report title does not open";
      c.end();
      WindowDriver::Drain();
    }
    EXPECT_EQ(host.log, c.log);
    EXPECT_EQ(Settings().ReportRunning, 0);
    EXPECT_EQ(GreyTitles(frame), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(TotalTableOffered(frame));
  }
}

TEST_F(ReportFlowEndToEnd, WaveformPrintAndTheLayoutEntriesOfTheMenu) {
  Cable cable(CableOptions{});
  ZeltoFrame& frame = *gMdiClient->Frame();
  ClientHost host;
  gReportFlow->SetHost(&host);
  host.define = [&](ReportData& copy) { return DefineFromCable(cable, copy); };

  // Pages of one waveform each without event marks need no master: straight to the preview.
  GlobalReportData()->SetWaveImage(0);
  GlobalReportData()->SetWaveFormat(1);
  ASSERT_TRUE(ChooseReportItem(frame, CmWaveformPrintId));
  EXPECT_EQ(host.log, (Log{"menu", "define", "preview", "menu"}));
  EXPECT_EQ(gReportFlow->GetMode(), ReportModeWavePrint);
  EXPECT_EQ(Settings().ReportRunning, 0);
  EXPECT_EQ(GreyTitles(frame), (std::vector<bool>{false, false, false}));

  // The layout editors work on a copy: OK installs it, Cancel leaves the report as it was.
  host.log.clear();
  host.tableLayout = [](ReportData& copy) {
    copy.SetTableTitle("CABLE 7");
    return 1;
  };
  host.waveLayout = [](ReportData& copy) {
    copy.SetWaveTitle("NOT KEPT");
    return 2;
  };
  const std::string waveTitle = GlobalReportData()->GetWaveTitle();
  ASSERT_TRUE(ChooseReportItem(frame, CmTotalTableLayoutId, true));
  EXPECT_EQ(gReportFlow->GetMode(), ReportModeTableLayout);
  EXPECT_STREQ(GlobalReportData()->GetTableTitle(), "CABLE 7");
  ASSERT_TRUE(ChooseReportItem(frame, CmPageSetupId, true));
  EXPECT_EQ(gReportFlow->GetMode(), ReportModeWaveLayout);
  EXPECT_EQ(GlobalReportData()->GetWaveTitle(), waveTitle);
  EXPECT_EQ(host.log, (Log{"table layout", "wave layout"}));
  EXPECT_EQ(Settings().ReportRunning, 0) << "a layout edit is no report run";
}

TEST_F(ReportFlowEndToEnd, LsaAndTpaWhileAReportRunsGoToTheOpenMasterWindow) {
  Cable cable(CableOptions{});
  cable.UseReferenceDistanceMethod();
  ZeltoFrame& frame = *gMdiClient->Frame();
  ClientHost host;
  UseCable(host, cable);
  ASSERT_TRUE(ChooseReportItem(frame, CmTotalTableId));
  ASSERT_TRUE(host.open[0]);
  platform::ToolBar& bar = *frame.GetToolBar();
  auto offered = [&](int32_t id) {
    WindowDriver::RunIdle();
    return bar.FindButton(id)->IsEnabled();
  };
  EXPECT_FALSE(offered(CmLsaId)) << "the master window holds no traces yet";
  EXPECT_FALSE(offered(CmTpaId));
  host.masters[0].hasTraces = 1;
  ASSERT_TRUE(offered(CmTpaId));
  Settings().Approximation = 0;
  GlobalReportData()->SetApproximationMethod(0);
  const platform::Rect r = bar.FindButton(CmTpaId)->Bounds();
  WindowDriver(bar).Click(platform::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  WindowDriver::Drain();
  EXPECT_EQ(Settings().Approximation, 1);
  EXPECT_EQ(GlobalReportData()->GetApproximationMethod(), 1);
  EXPECT_EQ(host.masters[0].reanalysed, 1) << "the master window searched again";

  host.CloseMaster(0, PendingEndReport);
  WindowDriver::Drain();
  EXPECT_EQ(Settings().ReportRunning, 0);
  EXPECT_FALSE(offered(CmLsaId)) << "after the run there is no current trace";
}

TEST_F(ReportFlowEndToEnd, TwelveCoresFromTheMenuThroughTheEditorsPrintoutCsvAndEnd) {
  CableOptions options;
  options.Cores = 12;
  Cable cable(options);
  cable.UseReferenceDistanceMethod();
  ZeltoFrame& frame = *gMdiClient->Frame();
  ClientHost host;
  UseCable(host, cable);
  std::unique_ptr<ReportData> serial;
  host.confirm = [&](ReportData& r) {
    serial = std::make_unique<ReportData>(&r);
    return 1;
  };
  host.totalTable = [&] { host.totalTableResult = ProgramReportFlowHost().OpenTotalTable(); };
  ReportData& global = *GlobalReportData();
  global.SetTableTitle("Cable 12 acceptance");
  global.SetTableItem(0, 1);
  global.SetItemValue(1, "Depot 4");
  global.SetRequirePrint(1);
  global.SetTtmChkPage(1);
  global.SetTtmChkChapter(1);
  global.SetTtmChapterNum(3);
  const std::string csv = cable.FilePath(0, 0) + ".csv";
  global.SetCsvFile(csv.c_str());
  Settings().EventEditMode = 0;
  ASSERT_TRUE(ChooseReportItem(frame, CmTotalTableId));
  ASSERT_TRUE(host.open[0]);
  {
    ScriptedDialogs dialogs;
    report_testing::ExpectRunToTheEnd(dialogs);
    ScriptedMessageBoxes boxes;  // none
    host.CloseMaster(0, 1);
    WindowDriver::Drain();
    EXPECT_EQ(dialogs.Pending(), 0u);
  }
  auto* editor = dynamic_cast<TotalTableEdit*>(gMdiClient->GetActiveChild());
  ASSERT_NE(editor, nullptr) << "the editor is shown";
  EXPECT_TRUE(editor->IsWindowVisible());
  EXPECT_EQ(Settings().ReportRunning, 1);
  EXPECT_EQ(GreyTitles(frame), (std::vector<bool>{true, true, true}));
  // The editor works on a copy of the calculated report: every core's values as a serial run
  // finds them.
  ASSERT_TRUE(serial);
  serial->CalculateAll();
  EXPECT_EQ(Difference(OutcomeOf(editor->GetTteData().GetReportData()), OutcomeOf(*serial)), "");
  EXPECT_NE(&editor->GetTteData().GetReportData(), GlobalReportData());

  // Printout from the editor's panel, on the PDF printer: the header, the limits and the
  // numbered page.
  ASSERT_TRUE(testing_support::HavePdfTools()) << "pdftotext is missing: scripts/setup installs poppler-utils";
  auto* panel = dynamic_cast<TteOperate*>(editor->GetClient().GetOperate());
  ASSERT_NE(panel, nullptr);
  const std::string pdf = cable.FilePath(0, 0) + ".pdf";
  report_testing::PrintTableToPdf(*panel, pdf);
  EXPECT_EQ(testing_support::PdfPageCount(pdf), 1);
  const std::string compact = testing_support::PdfTextWithoutBlanks(pdf);
  for (const char* e : {"Cable12acceptance", "Depot4", "Limits", "Average", "\n3-1\n"})
    EXPECT_NE(compact.find(e), std::string::npos) << e << " in\n" << compact;

  // CSV Store to the report's CSV file.
  {
    ScriptedDialogs script;
    script.Expect(gZeltoLib->ResourceIdOf(37), [](DialogDriver& d) { d.Click(kIdDlgOk); }, 1);
    ScriptedMessageBoxes boxes;  // a new file: nothing asked
    DialogDriver(*panel).Click(kTteCsvStore);
    EXPECT_EQ(script.Pending(), 0u);
  }
  ASSERT_TRUE(platform::FileExists(csv.c_str()));

  // End installs the edited copy and ends the report.
  DialogDriver(*panel).Click(kTteEnd);
  WindowDriver::Drain();
  EXPECT_EQ(dynamic_cast<TotalTableEdit*>(gMdiClient->GetActiveChild()), nullptr) << "the editor is gone";
  EXPECT_EQ(Settings().ReportRunning, 0);
  EXPECT_EQ(GreyTitles(frame), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(TotalTableOffered(frame));
  EXPECT_EQ(Settings().EventEditMode, 0);
  // The report now holds the table the editor ended with: the stored CSV is its CSV, a row
  // for every core under its name, and its values are the calculation's.
  EXPECT_EQ(Difference(OutcomeOf(*GlobalReportData()), OutcomeOf(*serial)), "");
  std::string expected;
  ASSERT_EQ(GlobalReportData()->WriteCsv(expected, *gZeltoLib), 1);
  const std::string stored = testing_support::ReadFileBytes(csv);
  EXPECT_EQ(stored, expected);
  for (int32_t core = 0; core < 12; ++core) {
    const std::string name = GlobalReportData()->GetCoreName(core);
    EXPECT_NE(stored.find("\n" + name + ","), std::string::npos) << name << " in\n" << stored;
  }
}

// ---- The waveform report from the menu, on the real preview.

// A trace view open as the user left it.
void OpenTraceView() {
  if (!gMdiClient->GetView(ViewTraceView)) gMdiClient->ToggleView(ViewTraceView);
  WindowDriver::Drain();
}

// The system's printers change to these, and the program hears of it.
void UsePrinters(platform::testing::ScopedPrinterList& list, std::vector<platform::PrinterEntry> printers) {
  list.Set(std::move(printers));
  platform::RereadPrinters();
  gZeltoApp->EvWinIniChange("windows");
}

// Pages of whole traces without event marks: no master, straight to the preview.
void WholeTracesFourAPage(ReportData& report) {
  report.SetWaveImage(0);
  report.SetWaveFormat(2);
  report.SetEventPrint(0);
}

TEST_F(ReportFlowEndToEnd, WaveformPrintWaitsForAReadyPrinterAndPreviewsOnThePdfPrinter) {
  Cable cable(CableOptions{});
  ZeltoFrame& frame = *gMdiClient->Frame();
  ClientHost host;
  UseCable(host, cable);
  host.realPreview = true;
  WholeTracesFourAPage(*GlobalReportData());

  // The only printer is the default one, and it is in error: no preview, the views stay.
  UsePrinters(printers_, {{"Office", "", "", platform::PrinterState::Error, true}});
  ASSERT_FALSE(gMdiClient->IsPrinterReady());
  OpenTraceView();
  ASSERT_NE(gMdiClient->GetView(ViewTraceView), nullptr);
  {
    ScriptedDialogs script;  // no preview may open
    EXPECT_EQ(ProgramReportFlowHost().PreviewReport(), 0);
    ASSERT_TRUE(ChooseReportItem(frame, CmWaveformPrintId));
    EXPECT_TRUE(script.Runs().empty());
  }
  EXPECT_EQ(host.log, (Log{"menu", "define", "preview", "menu"}));
  EXPECT_NE(gMdiClient->GetView(ViewTraceView), nullptr) << "the views stay";
  EXPECT_TRUE(gMdiClient->IsWindowVisible());
  EXPECT_EQ(gZeltoApp->PrintingCount, 0);
  EXPECT_EQ(Settings().ReportRunning, 0);
  EXPECT_EQ(GreyTitles(frame), (std::vector<bool>{false, false, false}));

  // Without any printer of the system the PDF printer takes the report: the preview opens on it.
  UsePrinters(printers_, {});
  ASSERT_TRUE(gMdiClient->IsPrinterReady());
  host.log.clear();
  std::string device, counter;
  {
    ScriptedDialogs script;
    script.ExpectWindow("PreviewWindow", [&](DialogDriver& d) {
      WindowDriver::Drain();
      device = d.Text(kPvDevice);
      counter = d.Text(kPvCounter);
      EXPECT_EQ(gMdiClient->GetView(ViewTraceView), nullptr) << "the views close for the preview";
      EXPECT_FALSE(gMdiClient->IsWindowVisible());
      d.Click(kPvClose);
    }, 2);
    ASSERT_TRUE(ChooseReportItem(frame, CmWaveformPrintId));
    EXPECT_EQ(script.Pending(), 0u);
  }
  EXPECT_EQ(device, platform::kPdfPrinterName);
  EXPECT_EQ(counter, " 1/ 2") << "four cores both ways, four a page";
  EXPECT_EQ(host.log, (Log{"menu", "define", "preview", "menu"}));
  EXPECT_TRUE(gMdiClient->IsWindowVisible());
  EXPECT_EQ(gZeltoApp->PrintingCount, 0);
  EXPECT_EQ(Settings().ReportRunning, 0);
  EXPECT_EQ(GreyTitles(frame), (std::vector<bool>{false, false, false}));
}

TEST_F(ReportFlowEndToEnd, TwelveCoresWaveformPrintFromTheMenuPrintsEveryPageToPdf) {
  CableOptions options;
  options.Cores = 12;
  Cable cable(options);
  ZeltoFrame& frame = *gMdiClient->Frame();
  ClientHost host;
  UseCable(host, cable);
  host.realPreview = true;
  ReportData& global = *GlobalReportData();
  WholeTracesFourAPage(global);
  global.SetWaveTitle("Cable 12 waveforms");
  global.SetWaveStartPage(1);
  global.SetWaveChkPage(1);
  global.SetWaveChkChapter(1);
  global.SetWaveChapterNum(7);
  for (int32_t k = 0; k < kCoreNoParts; ++k) global.SetCoreNoItem(k, k);  // core number, ...
  global.SetCoreNoText(0, "");
  const std::string pdf = cable.FilePath(0, 0) + ".wave.pdf";
  std::string counter;
  {
    platform::testing::ScriptedPrinterDialogs files;
    platform::testing::PrinterDialogAnswer file;
    file.file = pdf;
    files.Expect(platform::testing::PrinterDialog::FileName, file);
    ScriptedDialogs script;
    report_testing::ExpectPreviewPrintsAll(script, counter);
    ASSERT_TRUE(ChooseReportItem(frame, CmWaveformPrintId));
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(files.Pending(), 0u);
  }
  EXPECT_EQ(counter, " 1/ 6");
  EXPECT_EQ(host.log, (Log{"menu", "define", "preview", "menu"}));
  EXPECT_EQ(Settings().ReportRunning, 0);
  EXPECT_EQ(GreyTitles(frame), (std::vector<bool>{false, false, false}));

  // Twelve cores both ways, four a page: six pages, numbered in chapter 7, every core headed.
  ASSERT_TRUE(testing_support::HavePdfTools()) << "pdftotext is missing: scripts/setup installs poppler-utils";
  EXPECT_EQ(testing_support::PdfPageCount(pdf), 6);
  const std::string text = testing_support::PdfText(pdf);
  EXPECT_NE(text.find("Cable 12 waveforms"), std::string::npos);
  for (int32_t n = 1; n <= 6; ++n)
    EXPECT_NE(text.find("7 - " + std::to_string(n)), std::string::npos) << "page " << n << " in\n" << text;
  // The run installed its own copy of the report.
  const std::string core = GlobalReportData()->GetCoreNoItemName(0, 0);
  for (int32_t n = 1; n <= 12; ++n)
    EXPECT_NE(text.find(core + " " + std::to_string(n)), std::string::npos) << "\"" << core << "\" " << n << " in\n" << text;
}

}  // namespace
