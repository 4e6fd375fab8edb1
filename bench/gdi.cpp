// Drawing a whole trace into a view-sized image: 20000 samples as one polyline, and as the
// move-to/line-to chain the trace drawer uses.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/Application.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ImageDc.h"

namespace {

constexpr int kWidth = 1280, kHeight = 800, kSamples = 20000;

std::vector<platform::Point> TracePoints() {
  std::vector<platform::Point> pts(kSamples);
  unsigned seed = 12345;
  for (int i = 0; i < kSamples; ++i) {
    seed = seed * 1103515245u + 12345u;
    const double noise = static_cast<double>((seed >> 16) & 0xFF) / 255.0 - 0.5;
    const double level = 60 + 600.0 * i / kSamples + (i > kSamples / 2 ? 80 : 0) + noise * (4 + 40.0 * i / kSamples);
    pts[i] = platform::Point{static_cast<int32_t>(static_cast<int64_t>(i) * kWidth / kSamples),
                             static_cast<int32_t>(level)};
  }
  return pts;
}

void BM_TracePolyline(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // benchmarks run without a display unless told
  platform::Application::Ensure();
  platform::Bitmap bmp(kWidth, kHeight);
  platform::ImageDc dc(bmp);
  dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 1, platform::Colour(0, 0, 255)});
  const std::vector<platform::Point> pts = TracePoints();
  for (auto _ : state) {
    dc.Polyline(pts.data(), pts.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TracePolyline)->Unit(benchmark::kMicrosecond);

void BM_TraceLineTo(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // benchmarks run without a display unless told
  platform::Application::Ensure();
  platform::Bitmap bmp(kWidth, kHeight);
  platform::ImageDc dc(bmp);
  dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 1, platform::Colour(0, 0, 255)});
  const std::vector<platform::Point> pts = TracePoints();
  for (auto _ : state) {
    dc.MoveTo(pts[0]);
    for (size_t i = 1; i < pts.size(); ++i) dc.LineTo(pts[i]);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TraceLineTo)->Unit(benchmark::kMicrosecond);

}  // namespace

// A BMP page's worth of text drawn one character per cell (64 x 20 cells of 10 x 20 pixels).
void BM_CellTextPage(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // benchmarks run without a display unless told
  platform::Application::Ensure();
  platform::Bitmap bmp(640, 400);
  platform::ImageDc dc(bmp);
  platform::FontSpec font;
  font.height = 20;
  font.width = 10;
  font.charset = platform::kShiftJisCharset;
  font.pitchAndFamily = platform::kFixedPitch | platform::kFamilyRoman;
  dc.SelectFont(font);
  dc.SetBackMode(platform::BackMode::Transparent);
  const char text[] = "TRACE FILE:ABCDEFGH:1.31um 100km 0.5m 1us 1.46500 10.00dB";
  for (auto _ : state) {
    for (int row = 0; row < 20; ++row)
      for (int col = 0; col < 64; ++col) dc.TextOut({col * 10, row * 20}, text + (col % (sizeof text - 1)), 1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CellTextPage)->Unit(benchmark::kMillisecond);
