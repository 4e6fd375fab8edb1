/*
 * Hands the trace operations one services object, looked up on each call: the calling thread's
 * own, then the installed one, then a quiet fallback. The setters only swap a pointer and return
 * the old one, so the caller keeps ownership and can put the previous object back when done.
 */
#include "trace/TraceServices.h"

#include "analysis/AnalysisParams.h"
#include "analysis/EventAnalyzer.h"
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
thread_local TraceServices* t_threadServices = nullptr;

}  // namespace

TraceServices::TraceServices() = default;
TraceServices::~TraceServices() = default;

// Made on first use and kept by this object, so threads with services of their own that use this
// default do not share an engine.
EventAnalyzer& TraceServices::Engine() {
  if (!engine_) engine_ = std::make_unique<EventAnalyzer>();
  return *engine_;
}

TraceServices& GetTraceServices() {
  if (t_threadServices) return *t_threadServices;
  return g_installed ? *g_installed : Fallback();
}

// The object must outlive its installation here, as only its address is kept.
TraceServices* SetThreadTraceServices(TraceServices* services) {
  TraceServices* previous = t_threadServices;
  t_threadServices = services;
  return previous;
}

TraceServices* SetTraceServices(TraceServices* services) {
  TraceServices* previous = g_installed;
  g_installed = services;
  return previous;
}

AnalysisContext MakeTraceAnalysisContext() {
  TraceServices& s = GetTraceServices();
  return MakeAnalysisContext(s.Settings(), s.CurrentTrace(), s.ReportTrace());
}
