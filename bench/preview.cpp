// A print preview page: an A4 waveform report page (a header of twelve items and four trace
// cells, each read from its SOR file as the report does) drawn on the printer's page and
// scaled into the preview's image, at zoom 0 (the page fitted into a 1280 x 1000 page area)
// and zoom 2 (twice the area's width).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchProgram.h"
#include "core/ZeltoLib.h"
#include "drawing/DrawWaveForm.h"
#include "formats/DataFileRW.h"
#include "platform/Preview.h"
#include "platform/Printer.h"
#include "platform/Printout.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/ScreenMetrics.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/ZeltoOtdrData.h"

namespace {

constexpr int32_t kAreaWidth = 1280, kAreaHeight = 1000;

// The program's state and four traces on disk, made once.
class Report {
 public:
  static Report& Get() {
    static Report report;
    return report;
  }
  const std::string& TracePath(int i) const { return paths_[i]; }

 private:
  Report() {
    for (int i = 0; i < 4; ++i) {
      SyntheticTraceSetup setup;
      setup.Events = {Connector(3000 + 100 * i, 0.3, 45.0), Splice(6000, 0.5), Splice(12000 - 200 * i, 1.5)};
      setup.EndIndex = 17000;
      setup.NoiseDb = 0.02;
      ZeltoOtdrData trace;
      BuildSyntheticTrace(setup, trace);
      paths_[i] = program_.File("core" + std::to_string(i + 1) + ".sor");
      if (DataFileRW().Save(paths_[i].c_str(), trace) != 1) std::exit(1);
    }
  }
  BenchProgram program_{"preview"};
  std::string paths_[4];
};

// One waveform page laid out as the report lays it: the page in screen pixels on a grid of
// 104 columns and 80 lines, the header items in two columns, four cells in two columns.
class WavePagePrintout : public platform::Printout {
 public:
  WavePagePrintout() : Printout("preview") {}
  void PrintPage(int32_t, platform::Rect&, uint32_t) override {
    platform::Dc& dc = *GetDc();
    const platform::DeviceCaps caps = dc.GetDeviceCaps();
    const platform::ScreenMetrics screen = platform::GetScreenMetrics();
    const int32_t W = PageSize().cx * screen.pixelsPerInchX / caps.pixelsPerInchX;
    const int32_t H = PageSize().cy * screen.pixelsPerInchY / caps.pixelsPerInchY;
    dc.SetMapMode(platform::MapMode::Anisotropic);
    dc.SetWindowExt({W, H});
    dc.SetViewportExt(PageSize());
    dc.SetBackMode(platform::BackMode::Transparent);
    const int32_t m = 90, w = (W - m) / 104, h = H / 80;
    platform::FontSpec font;
    gZeltoLib->MakePrintFont(font, dc, h, w);
    const platform::FontSpec old = dc.SelectFont(font);
    for (int i = 0; i < 12; ++i) {
      const int32_t x = m + (i / 6) * ((W - m) / 2), y = (i % 6) * (h + h / 2) + 3 * h;
      char text[64];
      std::snprintf(text, sizeof text, "Item %-2d    : cable route %d", i + 1, 100 + i);
      gZeltoLib->DrawCellText(dc, x, y, text, true, -1);
      dc.MoveTo({x, y + h});
      dc.LineTo({x + (W - m) / 2 - 2 * w, y + h});
    }
    const int32_t T = (h + h / 2) * 10;
    for (int i = 0; i < 4; ++i) {
      const int32_t left = m + ((W - m) / 2) * (i % 2);
      const int32_t top = T + ((H - T) / 2) * (i / 2) - h;
      const platform::Rect cell{left, top, left + (W - m) / 2 * 95 / 100, top + (H - T) / 2};
      const int32_t cw = (cell.right - cell.left) / 64;
      drawer_.DrawNormalImage(0, dc, platform::Rect{cell.left, cell.top + 6 * cw, cell.right, cell.bottom},
                              Report::Get().TracePath(i).c_str(), 0, -1);
    }
    dc.SelectFont(old);
  }

 private:
  DrawWaveForm drawer_;
};

void BM_PreviewPage(benchmark::State& state) {
  Report::Get();
  platform::Printer printer;  // the PDF printer where CUPS has none: A4 at 600 pixels per inch
  const platform::DeviceCaps page = printer.PageCaps();
  // A portrait page at zoom 0 takes the area's height; at zoom z, z times the area's width.
  const int32_t zoom = static_cast<int32_t>(state.range(0));
  int32_t width, height;
  if (zoom == 0) {
    height = kAreaHeight;
    width = static_cast<int32_t>(int64_t{page.widthPixels} * height / page.heightPixels);
  } else {
    width = zoom * kAreaWidth;
    height = static_cast<int32_t>(int64_t{page.heightPixels} * width / page.widthPixels);
  }
  WavePagePrintout printout;
  for (auto _ : state) {
    platform::Bitmap image(width, height);
    if (!platform::RenderPreviewPage(printout, page, 1, image)) state.SkipWithError("no page");
    benchmark::DoNotOptimize(image.PixelAt(width / 2, height / 2));
  }
  state.SetLabel(std::to_string(width) + " x " + std::to_string(height));
}
BENCHMARK(BM_PreviewPage)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
