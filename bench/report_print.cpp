// The whole total table of a 1000-core cable with 60 master events printed to a PDF file: the
// page window, its printout and the PDF engine, as the total-table editor's Printout runs them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchProgram.h"
#include "drawing/APXPrintOut.h"
#include "platform/Printer.h"
#include "platform/Printout.h"
#include "platform/gdi/PrinterDc.h"
#include "platform/testing/PrinterSeam.h"
#include "report/ReportData.h"
#include "tables/ReportPrint.h"
#include "ui/ZeltoApp.h"

namespace {

// Fills one report with computed values, then times its printing to a PDF file, three passes over
// the same data. Each pass makes a new page window, wraps it in a printout and sends that to a
// fresh PDF device context; ending the document is timed too. The page count of the last pass is
// then checked against the report's own.
constexpr int32_t kCores = 1000;
constexpr int32_t kEvents = 60;

void Fill(ReportData& r) {
  r.NumberOfCore = kCores;
  r.ReportLossData::Reset(kCores);
  // One less than the count of events: 60 events give 59, also the index of the event that gets
  // the end flag below.
  r.SetEventNum(kEvents - 1);
  for (int32_t j = 0; j < kMaxMasterEvents; ++j) r.Event[j].Init();
  for (int32_t j = 0; j < kEvents; j += 7) r.Event[j].Connector[0] = 1;
  r.Event[kEvents - 1].End[0] = 1;
  r.SetMasterMode(0, 0);
  r.SetTableFormat(1);  // loss and reflection: two texts a cell
  r.SetTableTotalLoss(1);
  r.SetTableAddition(1);
  r.SetRequirePrint(1);
  r.SetTtmChkPage(1);
  for (int32_t c = 0; c < kCores; ++c) {
    // Eleven cores, indexes 5, 102 and so on up to 975, are marked unusable, which leaves 989.
    r.SetCoreUsable(c, c % 97 != 5);
    char name[8];
    std::snprintf(name, sizeof name, "%d", c + 1);
    r.SetCoreName(c, name);
    for (int32_t e = 0; e < kEvents; ++e) {
      // Losses stay within -50 to 349: core index 1 with event index 2 gives 33 % 400 - 50 = -17.
      r.SetLoss(0, c, e, (c * 7 + e * 13) % 400 - 50);
      r.SetReflect(0, c, e, -40000 - (c + e) % 9000);
    }
    r.SetFiberLength(c, 24000000 + c * 10);
    r.SetTotalLoss(c, 9000 + c);
  }
}

void BM_PrintTotalTable(benchmark::State& state) {
  BenchProgram program("report_print");
  // Declared before the application, so the empty printer list is still in place when the
  // application is destroyed.
  platform::testing::ScopedPrinterList printers({});
  ZeltoApp app;
  ReportData report;
  Fill(report);
  const std::string pdf = program.File("table.pdf");
  int32_t pages = 0;
  for (auto _ : state) {
    ReportPrint window(nullptr, report);
    window.Create();
    APXPrintOut printout(app.GetPrinter(), "Total table", &window);
    std::unique_ptr<platform::PrinterDc> dc = platform::PrinterDc::CreatePdf(pdf.c_str(), "Total table");
    ++app.PrintingCount;
    pages = platform::PrintPages(printout, *dc, 1, platform::Printer::kMaxPages, platform::Printer::kMaxPages);
    --app.PrintingCount;
    if (!dc->EndDocument()) state.SkipWithError("the PDF file was not written");
  }
  state.counters["pages"] = pages;
  if (pages != report.GetTotalTablePageCount(1)) state.SkipWithError("not every page was printed");
}
BENCHMARK(BM_PrintTotalTable)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
