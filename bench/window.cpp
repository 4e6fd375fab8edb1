// Repainting a window's retained surface: the whole 1280 x 1024 client area, and a small
// invalidated rectangle, each through the window's paint path (erase, Paint, copy to the screen)
// on the offscreen platform. Paint draws what a trace pane draws: a dotted grid, a trace of
// one point per column and a cursor line.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/Application.h"
#include "platform/Window.h"
#include "platform/gdi/Dc.h"
#include "platform/testing/WindowDriver.h"

namespace {

constexpr int32_t kWidth = 1280, kHeight = 1024;

class TracePane : public platform::Window {
 public:
  TracePane() {
    SetStyle(platform::kWsPopup | platform::kWsVisible);
    SetPlacement(0, 0, kWidth, kHeight);
    SetBkgndColour(platform::Colour(0, 0, 0));
    unsigned seed = 12345;
    for (int32_t x = 0; x < kWidth; ++x) {
      seed = seed * 1103515245u + 12345u;
      trace_.push_back(platform::Point{x, 100 + x * 700 / kWidth + static_cast<int32_t>((seed >> 16) & 15)});
    }
  }
  void Paint(platform::Dc& dc, bool, const platform::Rect&) override {
    dc.SelectPen(platform::Pen{platform::PenStyle::Dot, 0, platform::Colour(96, 96, 96)});
    for (int32_t i = 1; i < 10; ++i) {
      dc.MoveTo({kWidth * i / 10, 0});
      dc.LineTo({kWidth * i / 10, kHeight});
    }
    for (int32_t i = 1; i < 8; ++i) {
      dc.MoveTo({0, kHeight * i / 8});
      dc.LineTo({kWidth, kHeight * i / 8});
    }
    dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 0, platform::Colour(255, 255, 0)});
    dc.Polyline(trace_.data(), trace_.size());
    dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 0, platform::Colour(255, 255, 255)});
    dc.MoveTo({640, 0});
    dc.LineTo({640, kHeight});
  }

 private:
  std::vector<platform::Point> trace_;
};

TracePane& Pane() {
  static TracePane* pane = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::Application::Ensure();
    auto* p = new TracePane;
    p->Create();
    platform::testing::WindowDriver::ProcessEvents();  // shown and exposed
    p->UpdateWindow();
    return p;
  }();
  return *pane;
}

void BM_RepaintWholeSurface(benchmark::State& state) {
  TracePane& pane = Pane();
  for (auto _ : state) {
    pane.Invalidate(true);
    pane.UpdateWindow();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_RepaintWholeSurface)->Unit(benchmark::kMicrosecond);

void BM_RepaintSmallRectangle(benchmark::State& state) {
  TracePane& pane = Pane();
  // A marker cell's worth: 64 x 24 pixels around the cursor.
  const platform::Rect cell{608, 500, 672, 524};
  for (auto _ : state) {
    pane.InvalidateRect(cell, true);
    pane.UpdateWindow();
  }
}
BENCHMARK(BM_RepaintSmallRectangle)->Unit(benchmark::kMicrosecond);

}  // namespace
