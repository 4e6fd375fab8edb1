// Drawing a 20000-sample trace through DspWave into a 1280 x 800 view image: the cache rebuilt
// from the samples and drawn (what a zoom or scroll costs), and the cached points drawn again
// (what a cursor move costs), at zoom 1 (column mode, 16 samples per column) and zoom 16 (the
// view shows 1250 samples: one point per sample).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "drawing/DspWave.h"
#include "platform/Application.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ImageDc.h"
#include "trace/ZeltoOtdrData.h"

namespace {

constexpr int32_t kWidth = 1280, kHeight = 800, kSamples = 20000;

// A falling back-scatter with a step, a reflection, an end into noise and a little noise.
void BuildTrace(ZeltoOtdrData& t) {
  t.Header->Resolution = 10000;
  t.Header->DistanceRange = kSamples * 1000;
  t.Sampling->Resolution = 10000;
  t.Sampling->SampleCount = kSamples;
  t.Header->NumberOfData = kSamples;
  uint32_t seed = 12345;
  for (int32_t i = 0; i < kSamples; ++i) {
    seed = seed * 1103515245u + 12345u;
    const double noise = static_cast<double>((seed >> 16) & 0xFF) / 255.0 - 0.5;
    double level = 30000 - 0.35 * i - (i > 8000 ? 500 : 0) + (i >= 12000 && i < 12010 ? 8000 : 0);
    if (i > 16000) level = 5000 + 3000 * noise;
    t.Samples[i] = static_cast<uint16_t>(std::lround(level + 40 * noise));
  }
}

void DrawTrace(benchmark::State& state, bool rebuild) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // benchmarks run without a display unless told
  platform::Application::Ensure();
  ZeltoOtdrData trace;
  BuildTrace(trace);
  platform::Bitmap bitmap(kWidth, kHeight);
  platform::ImageDc dc(bitmap);
  const platform::Rect view{0, 0, kWidth, kHeight};
  DspWave wave(&trace, view);
  wave.XZoom = static_cast<double>(state.range(0));
  wave.OriginX = kSamples * 1000 / 2;  // the middle of the trace
  wave.Dirty = 1;
  for (auto _ : state) {
    if (rebuild) wave.Dirty = 1;
    wave.Draw(dc, view, 6, 0);
    benchmark::ClobberMemory();
  }
  state.counters["points"] = wave.PointCount;
}

void BM_DspWaveBuildAndDraw(benchmark::State& state) { DrawTrace(state, true); }
void BM_DspWaveDrawCached(benchmark::State& state) { DrawTrace(state, false); }

BENCHMARK(BM_DspWaveBuildAndDraw)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DspWaveDrawCached)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
