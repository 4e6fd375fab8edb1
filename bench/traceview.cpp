// Painting the trace view's graph pane at 1280 x 800 with 1 and with 8 traces of 20000 samples,
// grid, cursor, ghost cursor, markers, REF, slope fit and event labels: with the point caches
// built (a repaint after a cursor move) and after a change of the shown range (every cache
// rebuilt from the samples first, as a zoom or scroll costs).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/GlobalObject.h"
#include "core/UpdateBroadcast.h"
#include "core/ZeltoAppData.h"
#include "platform/Application.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ImageDc.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/WindowDriver.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/TraceViewGraph.h"

namespace {

constexpr int32_t kWidth = 1280, kHeight = 800;

// The run's objects, eight traces and a pane of the size in a window of its own.
struct Scene {
  Scene() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::Application::Ensure();
    global = std::make_unique<GlobalObject>();
    gGlobalObject = global.get();
    global->UseProgramDirectory(dir.Path().c_str());
    global->CreateAll();
    gAppData->GhostCursor = 1;
    gAppData->SlopeFit = 1;
    gAppData->EventEditMode = 1;
    for (int32_t slot = 0; slot < 8; ++slot) {
      SyntheticTraceSetup setup;
      setup.Events = {Splice(3000 + 500 * slot, 0.4), Connector(9000, 0.3, 45.0)};
      setup.EndIndex = 16000 + 200 * slot;
      setup.NoiseDb = 0.05;
      setup.Seed = static_cast<uint32_t>(slot + 1);
      auto* t = new ZeltoOtdrData;
      t->AllocateDataBlock();
      BuildSyntheticTrace(setup, *t);
      t->Header->Cursor = PositionOfIndex(setup, 9000);
      t->Header->FixedPoints[FixedPointRef] = PositionOfIndex(setup, 1000);
      t->SetMarker(MarkerM1, PositionOfIndex(setup, 5000));
      t->SetMarker(MarkerM2, PositionOfIndex(setup, 8000));
      t->EventCount = 3;
      t->Events[0].Role = EventRoleStart;
      t->Events[0].Markers[MarkerM2] = 0;
      t->Events[1].Markers[MarkerM2] = 3000 + 500 * slot;
      t->Events[2].Markers[MarkerM2] = 9000;
      traces[slot] = t;
    }
    host.SetStyle(platform::kWsPopup | platform::kWsVisible);
    host.SetPlacement(0, 0, kWidth, kHeight);
    pane = new TraceViewGraph(&host);
    pane->SetPlacement(0, 0, kWidth, kHeight);
    host.Create();
    platform::testing::WindowDriver::Drain();
  }
  // Puts the first n traces into the list, slot 0 current.
  void Use(int32_t n) {
    gOtdrDataList->Owns = 0;
    gOtdrDataList->DetachAll();
    for (int32_t slot = n - 1; slot >= 0; --slot) gOtdrDataList->Attach(traces[slot], slot);
    pane->Rebuild();
  }

  platform::testing::TempDir dir;
  std::unique_ptr<GlobalObject> global;
  ZeltoOtdrData* traces[8] = {};
  platform::Window host;
  TraceViewGraph* pane = nullptr;
};

Scene& TheScene() {
  static Scene* scene = new Scene;  // lives to the end of the run, as the program's objects do
  return *scene;
}

void PaintPane(benchmark::State& state, bool rebuild) {
  Scene& scene = TheScene();
  scene.Use(static_cast<int32_t>(state.range(0)));
  platform::Bitmap bitmap(kWidth, kHeight);
  platform::ImageDc dc(bitmap);
  const platform::Rect all{0, 0, kWidth, kHeight};
  const platform::Brush background{platform::BrushStyle::Solid, scene.pane->Background()};
  scene.pane->Paint(dc, true, all);  // the caches are built by the first paint
  for (auto _ : state) {
    if (rebuild) scene.pane->UpdateView(UpdDisplayRange);
    dc.FillRect(all, background);
    scene.pane->Paint(dc, true, all);
    benchmark::ClobberMemory();
  }
}

void BM_TraceViewPaintCachesBuilt(benchmark::State& state) { PaintPane(state, false); }
void BM_TraceViewPaintAfterRangeChange(benchmark::State& state) { PaintPane(state, true); }

BENCHMARK(BM_TraceViewPaintCachesBuilt)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TraceViewPaintAfterRangeChange)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
