#include "trace/TraceServices.h"

#include "analysis/AnalysisParams.h"
#include "core/ZeltoAppData.h"

namespace {

// Answers when the program has installed nothing: its own settings record, no current trace,
// no markers placed, nothing shown, nobody told.
class QuietTraceServices final : public TraceServices {
 public:
  ZeltoAppData& Settings() override { return settings_; }
  const ZeltoOtdrData* CurrentTrace() override { return nullptr; }
  void PlaceLossMarkers(ZeltoOtdrData&) override {}
  void ShowError(int32_t) override {}
  void BroadcastUpdate(int32_t) override {}

 private:
  ZeltoAppData settings_;
};

QuietTraceServices& Fallback() {
  static QuietTraceServices fallback;
  return fallback;
}

TraceServices* g_installed = nullptr;

}  // namespace

TraceServices& GetTraceServices() { return g_installed ? *g_installed : Fallback(); }

TraceServices* SetTraceServices(TraceServices* services) {
  TraceServices* previous = g_installed;
  g_installed = services;
  return previous;
}

AnalysisContext MakeTraceAnalysisContext() {
  TraceServices& s = GetTraceServices();
  return MakeAnalysisContext(s.Settings(), s.CurrentTrace(), s.ReportTrace());
}
