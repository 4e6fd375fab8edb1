// What the event and marker operations of a trace record need of the program around it: the
// settings record (the reference start of the last search), the current trace of the trace
// list, the marker placement of the loss reading, the message boxes, the update broadcast and
// the analysis engine. The services object of the program installs its implementation at
// start-up; until then, and in tests that install nothing, a quiet fallback with its own
// settings record answers. A thread that works on traces of its own (a report calculation
// worker) sets services for itself alone, so that nothing it does reaches shared state.
#pragma once

#include <cstdint>
#include <memory>

class ZeltoAppData;
class ZeltoOtdrData;
class EventAnalyzer;
struct AnalysisContext;

class TraceServices {
 public:
  TraceServices();
  virtual ~TraceServices();
  TraceServices(const TraceServices&) = delete;
  TraceServices& operator=(const TraceServices&) = delete;

  // The settings record whose RefStartOverride the search sets and the engine reads.
  virtual ZeltoAppData& Settings() = 0;
  // The current trace of the trace list; null when none.
  virtual const ZeltoOtdrData* CurrentTrace() = 0;
  // The trace the report calculation works on while a report runs; null when none.
  virtual const ZeltoOtdrData* ReportTrace() { return nullptr; }
  // Places M1, M2, Y2 and M3 around the trace's cursor for a loss reading.
  virtual void PlaceLossMarkers(ZeltoOtdrData& trace) = 0;
  // Shows a text of the text table in an error box.
  virtual void ShowError(int32_t textId) = 0;
  // Shows two texts of the text table joined by a line break in a warning box (a reader's
  // notice); nothing by default.
  virtual void ShowWarning(int32_t, int32_t) {}
  virtual void BroadcastUpdate(int32_t code) = 0;
  // The engine the trace operations analyse with, reused from call to call: one per
  // services object, made on first use.
  virtual EventAnalyzer& Engine();

 private:
  std::unique_ptr<EventAnalyzer> engine_;
};

// The calling thread's own services, else the installed ones, else the fallback.
TraceServices& GetTraceServices();
// Installs services for every thread without its own (null restores the fallback); returns
// what was installed before.
TraceServices* SetTraceServices(TraceServices* services);
// Services for the calling thread alone (null: back to the installed ones); returns the
// thread's previous ones.
TraceServices* SetThreadTraceServices(TraceServices* services);
// The engine's view of the program for an analysis of a trace: the reference start of the
// settings and the current (or report) trace for the saturation test.
AnalysisContext MakeTraceAnalysisContext();
