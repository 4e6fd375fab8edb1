// From start to the first paint of a trace: the run's state made (INI files read), the
// application's main window and instance steps with a SOR file on the command line (the file
// read, the frame and the trace view made), and the trace view painted on the offscreen screen.
// What happens before main (the process, Qt's platform) is not in it; the X end-to-end test
// prints the whole figure.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/GlobalObject.h"
#include "platform/Application.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/WindowDriver.h"
#include "trace/OtdrDataList.h"
#include "ui/TraceViewGraph.h"
#include "ui/ZeltoApp.h"
#include "ui/ZeltoMDIChildTraceView.h"

namespace {

void BM_StartToFirstTracePaint(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::Application::Ensure();
  platform::testing::TempDir dir;
  const std::string sor = std::string(ZELTO_SOURCE_DIR) + "/fuzz/corpus/sor/demo_ab.sor";
  for (auto _ : state) {
    auto global = std::make_unique<GlobalObject>();
    gGlobalObject = global.get();
    global->UseProgramDirectory(dir.Path().c_str());
    global->CreateAll();
    auto app = std::make_unique<ZeltoApp>(std::vector<std::string>{sor});
    app->InitMainWindow();
    app->InitInstance();
    platform::testing::WindowDriver::Drain();
    ZeltoMDIChildTraceView* view = ZeltoMDIChildTraceView::Open();
    if (!view || !view->GetWave(-1) || gOtdrDataList->GetCount() != 1) {
      state.SkipWithError("the trace view does not show the trace");
      break;
    }
    platform::testing::WindowDriver(*view->Graph()).PaintNow();

    state.PauseTiming();
    app.reset();
    platform::testing::WindowDriver::Drain();
    global.reset();
    gGlobalObject = nullptr;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToFirstTracePaint)->Unit(benchmark::kMillisecond);

}  // namespace
