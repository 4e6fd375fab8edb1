// The whole program on the real X platform, driven by its own menus and dialogs as a user drives
// it: the entry routine runs on a program directory and a home of the run's own
// (ZELTO_E2E_DIR, made by xcb_end_to_end.sh), the files it opens are written there, and each
// step checks what the X server shows (grabbed from the screen) or the files the step wrote.
// FirstRun leaves its settings behind; SecondRun starts the program again and finds them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "dialogs/MessageDlgTemplate.h"
#include "dialogs/ZeltoColorDlg.h"
#include "dialogs/ZeltoOpenDlg.h"
#include "dialogs/ZeltoPrintDlg.h"
#include "dialogs/ZeltoReportDlg.h"
#include "dialogs/ZeltoSaveDlg.h"
#include "formats/DataFileRW.h"
#include "platform/MessageBox.h"
#include "platform/ToolBar.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/MenuDriver.h"
#include "platform/testing/PrinterSeam.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/WindowDriver.h"
#include "report/CheckMasterWindow.h"
#include "report/ExecutingDlg.h"
#include "report/MakeMasterWindow.h"
#include "report/MakeReportWindow.h"
#include "report/MasterEditWindow.h"
#include "report/ReportData.h"
#include "report/ReportDlg.h"
#include "report/RptAutoCalcOkDlg.h"
#include "report/RptRequireDlg.h"
#include "report/RptSelectMasterModeDlg.h"
#include "tables/TotalTableEdit.h"
#include "tables/TteCell.h"
#include "tables/TteData.h"
#include "tables/TteDataEdit.h"
#include "tables/TteOperate.h"
#include "tables/TtePreview.h"
#include "tests/support/ScreenShot.h"
#include "tests/report/CalculationFixture.h"
#include "tests/support/Kx4340FileBuilder.h"
#include "tests/support/PdfTools.h"
#include "tests/support/SyntheticTrace.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TraFileBuilder.h"
#include "tests/ui/AppStartFixture.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/TraceViewGraph.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoControls.h"
#include "ui/ZeltoDialog.h"
#include "ui/ZeltoFrame.h"
#include "ui/ZeltoMDIChildEventList.h"
#include "ui/ZeltoMDIChildTraceView.h"
#include "ui/ZeltoMDIClient.h"

namespace {

using e2e::Shot;
using platform::testing::DialogDriver;
using platform::testing::MenuDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::ScriptedMessageBoxes;
using platform::testing::WindowDriver;

constexpr int32_t kFileMenu = 0, kViewMenu = 1, kTraceMenu = 2, kReportMenu = 3;
constexpr int32_t kCableCores = 4;
constexpr int32_t kReferenceDistanceChoice = 2702;
constexpr int32_t kReportVtdEntry = 6;  // *.VTD in the data-file definition's type list
constexpr int32_t kAutoSearchPopup = 2;  // in Trace
constexpr int32_t kDefaultPopup = 10;    // in View
constexpr int32_t kFirstTraceColourCombo = 2305;
constexpr int32_t kPurple = 12;  // the palette colour trace 1 takes in the first run
constexpr int32_t kCurrentBox = 2161, kMarkerBox = 2162, kEventBox = 2163, kCurrentRadio = 2165;

// The run's folder, made by the script.
std::string RunDir() {
  const char* dir = std::getenv("ZELTO_E2E_DIR");
  return dir ? dir : "";
}
std::string ProgramDir() { return RunDir() + "/program"; }
std::string DataDir() { return RunDir() + "/home/data"; }
std::string Data(const std::string& name) { return DataDir() + "/" + name; }
std::string Out(const std::string& name) { return RunDir() + "/out/" + name; }
std::string SiteDir() { return RunDir() + "/home/S1"; }

platform::Colour TraceColour(int32_t slot) { return ZeltoResource::GetColor(gAppData->WaveformColor[slot]); }

// The files the first run opens, one of each kind, written from their layouts.
// On X the focus reaches a dialog's control only once the window manager has made the dialog
// active, after the events of the steps before: wait for it to land on the control (as it has by
// the time a user clicks), so a late focus on another control cannot make the dialog refuse OK.
void SettleFocus(DialogDriver& d, int32_t id) {
  for (int32_t i = 0; i < 200 && d.FocusId() != id; ++i) {
    WindowDriver::Drain();
    if (d.FocusId() != id) d.Focus(id);
    usleep(10000);
  }
  EXPECT_EQ(d.FocusId(), id) << "the focus never reached control " << id;
}

void WriteTraceFiles() {
  std::filesystem::create_directories(DataDir());
  testing_support::WriteFileBytes(Data("demo_ab.sor"),
                                  testing_support::ReadFileBytes(testing_support::ShippedSor("demo_ab.sor")));
  const testing_support::Bytes tra = testing_support::TraV2().Build(testing_support::kSummaryV2);
  testing_support::WriteFileBytes(Data("ROUTE.TRA"), std::string(tra.begin(), tra.end()));
  ZeltoOtdrData fibre;
  BuildSyntheticTrace(calc_testing::FibreOf(0, 0, calc_testing::CableOptions{}), fibre);
  fibre.SetLabel("span 7");
  ASSERT_EQ(DataFileRW().Save(Data("FIBRE.VTD").c_str(), fibre), 1);
  testing_support::WriteFileBytes(Data("SHORT.4"), testing_support::MakeDot4Image(4000).Str());
  testing_support::WriteFileBytes(Data("NOEXT"), testing_support::MakeNoExtImage(4000).Str());
}

class Session {
 public:
  explicit Session(ZeltoApp& app) : frame(*app.GetMainWindow()), menus(frame) {}

  void Choose(int32_t title, std::vector<int32_t> popups, int32_t id) {
    ASSERT_TRUE(menus.OpenPopup(title)) << title;
    for (int32_t p : popups) ASSERT_TRUE(menus.OpenSubPopup(p)) << p;
    ASSERT_TRUE(menus.Choose(id)) << id;
    WindowDriver::Drain();
  }
  // A tool-bar button clicked as the user clicks it.
  void Press(int32_t id) {
    WindowDriver::RunIdle();
    platform::ButtonGadget* b = frame.GetToolBar()->FindButton(id);
    ASSERT_TRUE(b && b->IsEnabled()) << id;
    const platform::Rect r = b->Bounds();
    WindowDriver(*frame.GetToolBar()).Click(platform::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    WindowDriver::Drain();
  }
  // File > Open: the type's entry chosen, the file picked from the list the dialog shows.
  void Open(int32_t typeEntry, const std::string& name) {
    ScriptedDialogs script;
    script.Expect(kOpenDlgTemplateId, [&](DialogDriver& d) {
      d.ChooseFromList(kOpenDlgTypes, typeEntry);
      const std::vector<std::string> files = d.Items(kOpenDlgFiles);
      const auto at = std::find(files.begin(), files.end(), name);
      ASSERT_NE(at, files.end()) << name << " is not listed for type entry " << typeEntry;
      d.Select(kOpenDlgFiles, static_cast<int32_t>(at - files.begin()));
      d.Click(kIdDlgOk);
    }, 1);
    Choose(kFileMenu, {}, CmFileOpenId);
    EXPECT_EQ(script.Pending(), 0u);
  }
  // File > Save As the type whose entry names the pattern, under the name.
  void SaveAs(const std::string& pattern, const std::string& name) {
    ScriptedDialogs script;
    script.Expect(kSaveDlgTemplateId, [&](DialogDriver& d) {
      const std::vector<std::string> types = d.Items(kSaveDlgTypes);
      int32_t entry = -1;
      for (size_t i = 0; i < types.size(); ++i)
        if (types[i].find(pattern) != std::string::npos) entry = static_cast<int32_t>(i);
      ASSERT_GE(entry, 0) << pattern;
      d.ChooseFromList(kSaveDlgTypes, entry);
      d.Paste(kSaveDlgName, name);
      SettleFocus(d, kSaveDlgName);
      d.Click(kIdDlgOk);
    }, 1);
    Choose(kFileMenu, {}, CmFileSaveAsId);
    EXPECT_EQ(script.Pending(), 0u);
  }
  TraceViewGraph* Graph() {
    ZeltoMDIChildTraceView* view = ZeltoMDIChildTraceView::Open();
    return view ? view->Graph() : nullptr;
  }
  // The graph pane as the screen shows it once it has painted.
  Shot GraphShot(const std::string& name) {
    WindowDriver::Drain();
    TraceViewGraph* g = Graph();
    if (!g) return Shot();
    return e2e::GrabFromScreen(*g, Out(name + ".png"));
  }

  ZeltoFrame& frame;
  MenuDriver menus;
};

// A trace read back from a file holds the samples of the one that was saved.
void ExpectSameSamples(const ZeltoOtdrData& a, const ZeltoOtdrData& b, const char* what) {
  ASSERT_EQ(a.GetSampleCount(), b.GetSampleCount()) << what;
  int32_t differ = 0;
  for (int32_t i = 0; i < a.GetSampleCount(); ++i) differ += a.GetLevel(i) != b.GetLevel(i);
  EXPECT_EQ(differ, 0) << what;
}

void TraceSteps(Session& s) {
  const platform::Colour background = ZeltoResource::GetColor(gAppData->BackgroundColor);

  // ---- File > Open, one file of each kind; each is drawn in its slot's colour.
  struct Opened {
    int32_t entry;  // in the dialog's type list: TRA, TRB, *.5, *.4, no extension, WAV, VTD, SOR, all
    const char* name;
    int32_t fileType;
  };
  const Opened kFiles[] = {{7, "demo_ab.sor", 12}, {0, "ROUTE.TRA", 0}, {6, "FIBRE.VTD", 10},
                           {3, "SHORT.4", 2},       {4, "NOEXT", 4}};
  for (size_t slot = 0; slot < std::size(kFiles); ++slot) {
    const Opened& f = kFiles[slot];
    SCOPED_TRACE(f.name);
    s.Open(f.entry, f.name);
    ASSERT_EQ(gOtdrDataList->GetCount(), static_cast<int32_t>(slot) + 1);
    ZeltoOtdrData* t = gOtdrDataList->CurrentTrace;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::string(t->Path), Data(f.name));
    EXPECT_EQ(t->FileType, f.fileType);
    const Shot shot = s.GraphShot(std::string("open-") + std::to_string(slot));
    ASSERT_TRUE(shot.Ok());
    EXPECT_GT(shot.Count(background), shot.Area() / 3) << "the graph's background";
    const int32_t n = shot.Count(TraceColour(static_cast<int32_t>(slot)));
    std::printf("open %-12s slot %zu: %d pixels of its colour\n", f.name, slot, n);
    EXPECT_GT(n, 100) << "the trace in its slot's colour";
  }
  EXPECT_EQ(gAppData->FileType, 4) << "the last type chosen is remembered";

  // ---- The synthetic fibre current from the View menu, its events found by Trace > Auto Search.
  s.Choose(kViewMenu, {}, CmSelectTrace0Id + 2);
  ZeltoOtdrData& fibre = *gOtdrDataList->CurrentTrace;
  ASSERT_EQ(std::string(fibre.Path), Data("FIBRE.VTD"));
  const SyntheticTraceSetup built = calc_testing::FibreOf(0, 0, calc_testing::CableOptions{});
  const platform::Colour eventMark = ZeltoResource::GetColor(gAppData->EventMarkerColor);
  const int32_t marksBefore = s.GraphShot("search-before").Count(eventMark);
  s.Choose(kTraceMenu, {kAutoSearchPopup}, CmAutoSearchExecuteId);
  // Start, connector, two splices, the end.
  ASSERT_EQ(fibre.UsedEventCount(), 5);
  const int32_t builtAt[] = {calc_testing::kConnectorAt, calc_testing::kSplice1At, calc_testing::kSplice2At,
                             calc_testing::kEndAt};
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_NEAR(fibre.Events[i + 1].Position, PositionOfIndex(built, builtAt[i]), PositionOfIndex(built, 20)) << i;
  const Shot searched = s.GraphShot("search-after");
  std::printf("auto search: event marks %d pixels before, %d after\n", marksBefore, searched.Count(eventMark));
  EXPECT_GT(searched.Count(eventMark), marksBefore + 20) << "the events are marked";
  ZeltoMDIChildEventList* list = ZeltoMDIChildEventList::Open();
  ASSERT_NE(list, nullptr) << "the event list opens with the search";
  const Shot rows = e2e::GrabFromScreen(list->List(), Out("event-list.png"));
  EXPECT_GE(rows.RowsWith(platform::Colour{0, 0, 0}), 4 * 5) << "text on the list's rows";

  // ---- Markers where the user clicked, then zoom in and back.
  TraceViewGraph& pane = *s.Graph();
  WindowDriver paneDriver(pane);
  const platform::Rect area = pane.GetClientRect();
  const int32_t low = area.top + (area.bottom - area.top) * 3 / 4;
  paneDriver.Click(platform::Point{area.right / 4, low});
  WindowDriver::Drain();
  const int32_t firstClick = fibre.Header->Cursor;
  ASSERT_GE(firstClick, 0);
  s.Press(CmMarker1Id);
  paneDriver.Click(platform::Point{area.right / 2, low});
  WindowDriver::Drain();
  const int32_t secondClick = fibre.Header->Cursor;
  s.Press(CmMarker2Id);
  EXPECT_EQ(fibre.GetMarker(MarkerM1), firstClick);
  EXPECT_EQ(fibre.GetMarker(MarkerM2), secondClick);
  const Shot marked = s.GraphShot("markers");
  ASSERT_NE(pane.Markers(), nullptr);
  for (int32_t k : {MarkerM1, MarkerM2}) {
    const platform::Rect label = pane.Markers()->LabelRects[k];
    EXPECT_GT(marked.CountIn(label, pane.MarkColour()), 4) << "marker " << k << " drawn where it stands";
    const int32_t x = pane.GetWave(-1)->PositionToX(fibre.GetMarker(k));
    EXPECT_LE(label.left, x);
    EXPECT_GE(label.right, x);
  }
  const ViewState unzoomed = fibre.ViewState;
  s.Press(CmZoomInId);
  EXPECT_GT(fibre.ViewState.XZoom, unzoomed.XZoom);
  const Shot zoomed = s.GraphShot("zoomed");
  EXPECT_FALSE(zoomed.Same(marked)) << "the zoomed trace looks different";
  EXPECT_GT(zoomed.Count(TraceColour(2)), 100) << "the zoomed trace is drawn";
  s.Press(CmZoomInitializeId);
  EXPECT_EQ(fibre.ViewState.XZoom, unzoomed.XZoom);
  EXPECT_TRUE(s.GraphShot("unzoomed").Same(marked)) << "back to the very same picture";

  // ---- Save As VTD and as SOR, each read back equal.
  fibre.SetLabel("span 7 searched");
  s.SaveAs("VTD", "SAVED.VTD");
  EXPECT_EQ(std::string(fibre.Path), Data("SAVED.VTD"));
  {
    ZeltoOtdrData back;
    ASSERT_EQ(DataFileRW().Load(Data("SAVED.VTD").c_str(), back), 1);
    ExpectSameSamples(back, fibre, "VTD");
    EXPECT_EQ(back.UsedEventCount(), 5);
    EXPECT_STREQ(back.Label, "span 7 searched");
    EXPECT_EQ(back.GetMarker(MarkerM1), firstClick);
  }
  s.SaveAs("SOR", "SAVED.SOR");
  EXPECT_EQ(std::string(fibre.Path), Data("SAVED.SOR"));
  {
    ZeltoOtdrData back;
    ASSERT_EQ(DataFileRW().Load(Data("SAVED.SOR").c_str(), back), 1);
    EXPECT_EQ(back.FileType, 12);
    ExpectSameSamples(back, fibre, "SOR");
    EXPECT_EQ(back.UsedEventCount(), 5);
    EXPECT_STREQ(back.Label, "span 7 searched");
  }

  // ---- File > Print of the current trace with its markers and events, to a PDF file.
  {
    ScriptedDialogs script;
    script.Expect(kPrintDlgTemplateId, [](DialogDriver& d) {
      d.Click(kCurrentRadio);
      d.Check(kCurrentBox, true);
      d.Check(kMarkerBox, true);
      d.Check(kEventBox, true);
      d.Click(kIdDlgOk);
    }, 1);
    platform::testing::ScriptedPrinterDialogs printerDialogs;
    platform::testing::PrinterDialogAnswer answer;
    answer.file = Out("trace.pdf");
    printerDialogs.Expect(platform::testing::PrinterDialog::FileName, answer);
    s.Choose(kFileMenu, {}, CmFilePrintId);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(printerDialogs.Pending(), 0u);
  }
  const std::string printed = testing_support::PdfText(Out("trace.pdf"));
  for (const std::string& e : {"File Name : " + Data("SAVED.SOR"), std::string("Label : span 7 searched"),
                               std::string("<< Marker Information >>"), std::string("<< Event List >>")})
    EXPECT_NE(printed.find(e), std::string::npos) << e << " in\n" << printed;

  // ---- View > Color: trace 1 in purple, at once on the screen.
  {
    ScriptedDialogs script;
    script.Expect(kColorDlgTemplateId, [](DialogDriver& d) {
      d.ChooseFromList(kFirstTraceColourCombo, kPurple);
      d.Click(kIdDlgOk);
    }, 1);
    s.Choose(kViewMenu, {}, CmColorId);
  }
  EXPECT_EQ(gAppData->WaveformColor[0], kPurple);
  const Shot recoloured = s.GraphShot("recoloured");
  EXPECT_GT(recoloured.Count(ZeltoResource::GetColor(kPurple)), 100) << "trace 1 in purple";
  EXPECT_EQ(recoloured.Count(ZeltoResource::GetColor(6)), 0) << "no yellow trace is left";
}

// The cable of the report: four cores seen from site 1, named by their numbers as the
// data-file definition wants them.
void WriteCableFiles() {
  std::filesystem::create_directories(SiteDir());
  for (int32_t core = 0; core < kCableCores; ++core) {
    ZeltoOtdrData t;
    BuildSyntheticTrace(calc_testing::FibreOf(core, 0, calc_testing::CableOptions{}), t);
    ASSERT_EQ(DataFileRW().Save((SiteDir() + "/" + std::to_string(core + 1) + ".VTD").c_str(), t), 1);
  }
}

// The master distances of the cable's events as the master window shows them (km, three decimals).
std::vector<std::string> MasterDistances() {
  const SyntheticTraceSetup s = calc_testing::FibreOf(0, 0, calc_testing::CableOptions{});
  const double k = ZeltoOtdrData::GetDistanceFactor(1.48);
  std::vector<std::string> out;
  for (int32_t index : {calc_testing::kConnectorAt, calc_testing::kSplice1At, calc_testing::kSplice2At,
                        calc_testing::kEndAt})
    out.push_back(MasterDistanceText(static_cast<int32_t>(PositionOfIndex(s, index) * k + 0.5)));
  return out;
}

// Each value cell of the table's data pane as the screen shows it: text where the table has a
// value, red where the value is NG, nothing else. Returns the number of NG cells.
int32_t CheckTableCells(TteDataEdit& pane, const ReportData& r, const std::string& png) {
  const Shot shot = e2e::GrabFromScreen(pane, png);
  const TteData& d = pane.GetTteData();
  const int32_t w = 8 * d.GetCellWidth() + 8, h = d.GetRowHeight();
  const platform::Colour black{0, 0, 0}, red = ZeltoResource::GetColor(4);
  int32_t ng = 0, filled = 0;
  for (int32_t row = 0; row < kCableCores; ++row)
    for (int32_t col = 0; col < 8; ++col) {
      const TteCell cell = pane.CellAt(col, row);
      if (!TteCellExists(cell)) continue;
      const platform::Rect inner{col * w + 2, row * h + 2, (col + 1) * w - 1, (row + 1) * h - 1};
      if (inner.right > shot.Width() || inner.bottom > shot.Height()) continue;  // scrolled out of sight
      std::string text = TteCellShownText(r, cell, TteKmPerUnit());
      text.erase(0, text.find_first_not_of(' '));
      const bool cellNg = IsTteCellNg(r, cell);
      SCOPED_TRACE("core " + std::to_string(row + 1) + " column " + std::to_string(col) + " \"" + text + "\"");
      EXPECT_EQ(shot.CountIn(inner, black) > 3, !text.empty()) << "its text on the screen";
      if (cellNg) EXPECT_GT(shot.CountIn(inner, red), (w - 8) * (h - 8) / 3) << "an NG cell is red";
      else EXPECT_EQ(shot.CountIn(inner, red), 0) << "an OK cell is not red";
      ng += cellNg;
      filled += !text.empty();
    }
  EXPECT_GT(filled, kCableCores * 2) << "the table shows values";
  return ng;
}

// Report > Total Table on the four cores: the data files defined, the master by reference
// distances typed in its window, the automatic calculation, then the table's limits, printout,
// CSV and End.
void ReportSteps(Session& s) {
  gOtdrDataList->CloseAll();
  gZeltoLib->BroadcastUpdate(UpdTraceList);
  WindowDriver::Drain();
  ScriptedDialogs script;
  script.ExpectWindow("ReportDlg", [](DialogDriver& d) {
    d.Paste(kReportCores, std::to_string(kCableCores));
    d.Paste(kReportEvents, "3");
    d.ChooseFromList(kReportFileType, kReportVtdEntry);
    EXPECT_EQ(d.Text(kReportDirection), "1 Way");
    d.Click(kReportDataNext);
    DialogDriver site(*gReportDlg->SitePane(1));
    site.Click(kSiteCoreButton0);
    WindowDriver::ProcessEvents();
    site.Click(kSiteNext);
  }, 1);
  // The core button's open dialog starts in the home folder: into S1, and its first file.
  script.Expect(kOpenDlgTemplateId, [](DialogDriver& o) {
    const std::vector<std::string> dirs = o.Items(kOpenDlgDirectories);
    int32_t row = -1;
    for (size_t i = 0; i < dirs.size(); ++i)
      if (dirs[i].find("S1") != std::string::npos) row = static_cast<int32_t>(i);
    ASSERT_GE(row, 0) << "no S1 below the home folder";
    o.Select(kOpenDlgDirectories, row);
    o.PressEnter();
    EXPECT_EQ(o.Items(kOpenDlgFiles), (std::vector<std::string>{"1.VTD", "2.VTD", "3.VTD", "4.VTD"}));
    o.Select(kOpenDlgFiles, 0);
    o.Click(kIdDlgOk);
  }, 1);
  script.Expect(kSelectMasterModeDlgTemplateId, [](DialogDriver& d) {
    d.Click(kReferenceDistanceChoice);
    d.Click(kIdDlgOk);
  }, 1);
  s.Choose(kReportMenu, {}, CmTotalTableId);
  ReportData& r = *GlobalReportData();
  EXPECT_EQ(r.NumberOfCore, kCableCores);
  EXPECT_STREQ(r.GetSiteDirectory(0), SiteDir().c_str());
  for (int32_t core = 0; core < kCableCores; ++core) EXPECT_EQ(std::string(r.GetDataFileName(0, core)), std::to_string(core + 1));
  MasterEditWindow* w = OpenMasterEditWindow();
  ASSERT_NE(w, nullptr) << "the master window";

  // The master: the site's traces loaded, the connector's type, each distance typed.
  MakeMasterWindow& site = w->SitePage(1);
  DialogDriver page(site);
  page.Click(kMmLoadTrace);
  ASSERT_EQ(site.Traces().GetCount(), kCableCores);
  page.ChooseFromList(kMmType, 1);  // reflective
  const int32_t cw = w->CellWidth(), ch = w->CellHeight(), rh = ch + ch / 2;
  WindowDriver(site).Click({2 * cw + 12 * cw + 5 * cw, 3 * ch + 2 * rh + rh / 2 - 2});
  ASSERT_TRUE(page.IsVisible(kMmDistance));
  const std::vector<std::string> distances = MasterDistances();
  for (size_t i = 0; i < distances.size(); ++i) {
    page.Paste(kMmDistance, distances[i]);
    page.Key(i + 1 < distances.size() ? platform::kVkTab : platform::kVkReturn);
  }
  for (size_t i = 0; i < distances.size(); ++i) EXPECT_EQ(MasterDistanceText(site.Distance(static_cast<int32_t>(i))), distances[i]);
  const Shot masterShot = e2e::GrabFromScreen(site, Out("master.png"));
  EXPECT_GT(masterShot.Count(platform::Colour{0, 0, 0}), 200) << "the master table's texts";

  // Next, past the check, to the calculation.
  script.Expect(kAutoCalcOkDlgTemplateId, [](DialogDriver& d) { d.Click(kIdDlgOk); }, 1);
  script.Expect(kExecutingDlgTemplate, [](DialogDriver& d) {
    WindowDriver e(d.Target());
    for (int32_t pass = 0; pass < 1000000 && e.HasTimer(kExecutingTimer); ++pass) WindowDriver::ProcessEvents();
  }, 1);
  page.Click(kMmNext);
  WindowDriver::Drain();
  std::printf("master window after Next: %s, page %d\n", OpenMasterEditWindow() ? "open" : "closed",
              OpenMasterEditWindow() ? w->GetPage() : -1);
  if (OpenMasterEditWindow() && w->GetPage() == MasterPageCheck) {
    DialogDriver(w->CheckPage()).Click(kCmNext);
    WindowDriver::Drain();
  }
  EXPECT_EQ(OpenMasterEditWindow(), nullptr);
  auto* editor = dynamic_cast<TotalTableEdit*>(gMdiClient->GetActiveChild());
  ASSERT_NE(editor, nullptr) << "the total table";
  ReportData& table = editor->GetTteData().GetReportData();
  for (int32_t core = 0; core < kCableCores; ++core) {
    const double extra = calc_testing::kPerCore * core;
    EXPECT_NEAR(table.GetLoss(0, core, 0) * 0.001, calc_testing::kConnectorLoss + extra, 0.03) << core;
    EXPECT_NEAR(table.GetLoss(0, core, 2) * 0.001, calc_testing::kSplice2Loss + extra, 0.03) << core;
  }

  // The table on the screen; then limits of 0.25 dB make the larger losses NG, in red.
  auto* preview = dynamic_cast<TtePreview*>(editor->GetClient().GetPreview());
  ASSERT_NE(preview, nullptr);
  TteDataEdit& cells = preview->GetDataEdit();
  EXPECT_EQ(CheckTableCells(cells, table, Out("table.png")), 0) << "no NG under the default limits";
  auto* panel = dynamic_cast<TteOperate*>(editor->GetClient().GetOperate());
  ASSERT_NE(panel, nullptr);
  script.Expect(kRptRequireDlgTemplateId, [](DialogDriver& d) {
    for (const RptRequireRowIds& row : kRptRequireRowIds) d.Paste(row.Splice, "0.25");
    d.Click(kIdDlgOk);
  }, 1);
  DialogDriver(*panel).Click(kTteLimits);
  const int32_t ng = CheckTableCells(cells, table, Out("table-limits.png"));
  std::printf("total table: %d NG cells under limits of 0.25 dB\n", ng);
  EXPECT_GE(ng, kCableCores * 2) << "the connector and the first splice of every core";

  // Printout to a PDF file, and CSV Store.
  table.SetTableTitle("Cable 4 acceptance");
  script.Expect(kReportDlgTemplateId, [](DialogDriver& d) { d.Click(kIdDlgOk); }, 1);
  {
    platform::testing::ScriptedPrinterDialogs printerDialogs;
    platform::testing::PrinterDialogAnswer answer;
    answer.file = Out("table.pdf");
    printerDialogs.Expect(platform::testing::PrinterDialog::FileName, answer);
    DialogDriver(*panel).Click(kTtePrintout);
    EXPECT_EQ(printerDialogs.Pending(), 0u);
  }
  std::string compact;
  for (char c : testing_support::PdfText(Out("table.pdf")))
    if (c != ' ') compact += c;
  for (const char* e : {"Cable4acceptance", "Limits", "0.25"})
    EXPECT_NE(compact.find(e), std::string::npos) << e << " in\n" << compact;
  const std::string csv = Out("table.csv");
  script.Expect(gZeltoLib->ResourceIdOf(37), [](DialogDriver& d) {
    d.Paste(kSaveDlgName, "table.csv");
    SettleFocus(d, kSaveDlgName);
    d.Click(kIdDlgOk);
  }, 1);
  table.SetCsvFile(csv.c_str());
  DialogDriver(*panel).Click(kTteCsvStore);
  std::string expected;
  ASSERT_EQ(table.WriteCsv(expected, *gZeltoLib), 1);
  EXPECT_EQ(testing_support::ReadFileBytes(csv), expected);

  // End: the edited table becomes the report, the run ends.
  DialogDriver(*panel).Click(kTteEnd);
  WindowDriver::Drain();
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_EQ(gAppData->ReportRunning, 0);
  EXPECT_EQ(GlobalReportData()->GetSpliceLimit(0, 0), 250);
}

TEST(XcbEndToEnd, FirstRun) {
  ASSERT_TRUE(e2e::OnXcbPlatform());
  ASSERT_FALSE(RunDir().empty()) << "ZELTO_E2E_DIR names the run's folder";
  ASSERT_TRUE(testing_support::HavePdfTools()) << "pdftotext is missing: scripts/setup installs poppler-utils";
  WriteTraceFiles();
  WriteCableFiles();
  std::filesystem::create_directories(ProgramDir());
  std::filesystem::create_directories(RunDir() + "/out");
  platform::testing::ScopedPrinterList printers{{}};  // no CUPS printer: the PDF printer prints
  ScriptedMessageBoxes boxes;
  bool ran = false;
  auto script = [&](ZeltoApp& app) {
    platform::testing::RunSoon([&] {
      Session s(app);
      gAppData->SetDataDirectory(DataDir().c_str());
      // The frame made as large as the screen: the report's windows need the room.
      s.frame.MoveWindow(0, 0, 1000, 740);
      WindowDriver::Drain();
      // View > Default > Memory keeps that layout for the next start.
      {
        ScriptedDialogs question;
        question.Expect(kMessageDlgTemplateId, [](DialogDriver& m) { m.Click(kIdDlgOk); }, 1);
        s.Choose(kViewMenu, {kDefaultPopup}, CmDefaultMemoryId);
        EXPECT_EQ(question.Pending(), 0u);
      }
      TraceSteps(s);
      if (!::testing::Test::HasFatalFailure()) ReportSteps(s);
      ran = true;
      // File > Exit: the changed traces and settings are asked about first.
      boxes.Expect(gZeltoLib->GetText(135), platform::kMbOkCancel | platform::kMbIconQuestion, platform::kIdOk);
      s.Choose(kFileMenu, {}, CmExitId);
    });
  };
  EXPECT_EQ(apptest::RunOwlMain(ProgramDir(), "E2eFirst", script), 0);
  EXPECT_TRUE(ran);
  EXPECT_EQ(boxes.Pending(), 0u);
}

TEST(XcbEndToEnd, SecondRun) {
  ASSERT_TRUE(e2e::OnXcbPlatform());
  ASSERT_FALSE(RunDir().empty());
  ScriptedMessageBoxes boxes;
  bool ran = false;
  auto script = [&](ZeltoApp& app) {
    platform::testing::RunSoon([&] {
      Session s(app);
      EXPECT_EQ(gOtdrDataList->GetCount(), 0) << "traces are remembered only in debug mode";
      EXPECT_EQ(s.frame.GetPlacement().right - s.frame.GetPlacement().left, 1000) << "as large as the first run left it";
      EXPECT_EQ(std::string(gAppData->DataDirectory), DataDir());
      EXPECT_EQ(gAppData->WaveformColor[0], kPurple);
      EXPECT_EQ(GlobalReportData()->NumberOfCore, kCableCores) << "the report as the first run ended it";
      EXPECT_EQ(GlobalReportData()->GetSpliceLimit(0, 0), 250);
      EXPECT_STREQ(GlobalReportData()->GetSiteDirectory(0), SiteDir().c_str());
      // File > Open shows the folder and the type of the last run; the saved VTD opens in the
      // colour chosen then.
      {
        ScriptedDialogs script;
        script.Expect(kOpenDlgTemplateId, [](DialogDriver& d) {
          EXPECT_EQ(d.Selection(kOpenDlgTypes), std::vector<int32_t>{4}) << "no extension, as last chosen";
          EXPECT_NE(d.Text(kOpenDlgDirectoryLine).find("data"), std::string::npos) << d.Text(kOpenDlgDirectoryLine);
          d.ChooseFromList(kOpenDlgTypes, 6);
          const std::vector<std::string> files = d.Items(kOpenDlgFiles);
          EXPECT_EQ(files, (std::vector<std::string>{"FIBRE.VTD", "SAVED.VTD"}));
          d.Select(kOpenDlgFiles, 1);
          d.Click(kIdDlgOk);
        }, 1);
        s.Choose(kFileMenu, {}, CmFileOpenId);
      }
      ASSERT_EQ(gOtdrDataList->GetCount(), 1);
      EXPECT_EQ(gOtdrDataList->CurrentTrace->UsedEventCount(), 5);
      const Shot shot = s.GraphShot("second-run");
      EXPECT_GT(shot.Count(ZeltoResource::GetColor(kPurple)), 100) << "trace 1 in the colour the first run chose";
      EXPECT_EQ(shot.Count(ZeltoResource::GetColor(6)), 0) << "not in the default yellow";
      ran = true;
      // The type chosen is a changed setting: File > Exit asks.
      boxes.Expect(gZeltoLib->GetText(135), platform::kMbOkCancel | platform::kMbIconQuestion, platform::kIdOk);
      s.Choose(kFileMenu, {}, CmExitId);
    });
  };
  EXPECT_EQ(apptest::RunOwlMain(ProgramDir(), "E2eSecond", script), 0);
  EXPECT_TRUE(ran);
  EXPECT_EQ(boxes.Pending(), 0u);
}

}  // namespace
