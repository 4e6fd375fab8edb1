// What the event and marker operations of a trace record need of the program around it: the
// settings record (the reference start of the last search), the current trace of the trace
// list, the marker placement of the loss reading, the message box and the update broadcast.
// The services object of the program installs its implementation at start-up; until then, and
// in tests that install nothing, a quiet fallback with its own settings record answers.
#pragma once

#include <cstdint>

class ZeltoAppData;
class ZeltoOtdrData;
struct AnalysisContext;

class TraceServices {
 public:
  virtual ~TraceServices() = default;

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
  virtual void BroadcastUpdate(int32_t code) = 0;
};

// The installed services, or the fallback.
TraceServices& GetTraceServices();
// Installs services (null restores the fallback); returns what was installed before.
TraceServices* SetTraceServices(TraceServices* services);
// The engine's view of the program for an analysis of a trace: the reference start of the
// settings and the current (or report) trace for the saturation test.
AnalysisContext MakeTraceAnalysisContext();
