// Trace services for tests: a settings record of their own, a current trace the test names,
// a simple loss-marker placement around the cursor, and a log of the error texts and update
// codes. Installed for the lifetime of the object.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ZeltoAppData.h"
#include "trace/TraceServices.h"
#include "trace/ZeltoOtdrData.h"

class RecordingTraceServices : public TraceServices {
 public:
  RecordingTraceServices() : previous_(SetTraceServices(this)) {}
  ~RecordingTraceServices() override { SetTraceServices(previous_); }
  RecordingTraceServices(const RecordingTraceServices&) = delete;
  RecordingTraceServices& operator=(const RecordingTraceServices&) = delete;

  ZeltoAppData& Settings() override { return settings; }
  const ZeltoOtdrData* CurrentTrace() override { return current; }
  // M1 and M3 Spread position units either side of the cursor, Y2 a quarter of it after.
  void PlaceLossMarkers(ZeltoOtdrData& trace) override {
    ++placeCalls;
    const int32_t x = trace.Header->Cursor;
    if (x < 0) return;
    trace.SetMarker(MarkerM1, x - Spread);
    trace.SetMarker(MarkerM3, x + Spread);
    trace.SetMarker(MarkerY2, x + Spread / 4);
    trace.SetMarker(MarkerM2, x);
  }
  void ShowError(int32_t textId) override { errors.push_back(textId); }
  void BroadcastUpdate(int32_t code) override { broadcasts.push_back(code); }

  ZeltoAppData settings;
  const ZeltoOtdrData* current = nullptr;
  int32_t Spread = 300000;
  int placeCalls = 0;
  std::vector<int32_t> errors;
  std::vector<int32_t> broadcasts;

 private:
  TraceServices* previous_;
};
