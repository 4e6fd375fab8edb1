#include "trace/ProgramTraceServices.h"

#include "analysis/EventAnalyzer.h"
#include "core/GlobalObject.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "platform/MessageBox.h"
#include "report/ReportData.h"
#include "trace/OtdrDataList.h"
#include "trace/TraceServices.h"

namespace {

class GlobalTraceServices final : public TraceServices {
 public:
  // The settings of the run; a record of its own stands in while there is none (the global
  // object installs these services only after the settings exist).
  ZeltoAppData& Settings() override { return gAppData ? *gAppData : spare_; }
  const ZeltoOtdrData* CurrentTrace() override { return gOtdrDataList ? gOtdrDataList->GetTrace(-1) : nullptr; }
  // During a report: the reference trace of the direction the report works on, when loaded.
  const ZeltoOtdrData* ReportTrace() override {
    const ReportData* report = GlobalReportData();
    const ZeltoOtdrData* ref = report ? report->GetRefTrace(report->CurrentDirection) : nullptr;
    return ref && ref->GetSampleCount() > 0 ? ref : nullptr;
  }
  void PlaceLossMarkers(ZeltoOtdrData& trace) override {
    if (gZeltoLib) gZeltoLib->PlaceLossMarkers(trace);
  }
  void ShowError(int32_t textId) override {
    if (gZeltoLib) gZeltoLib->ShowMessage(gZeltoLib->GetText(textId), platform::kMbOk | platform::kMbIconError);
  }
  void ShowWarning(int32_t first, int32_t second) override {
    if (gZeltoLib) gZeltoLib->ShowMessage(gZeltoLib->JoinTexts(first, second), platform::kMbOk | platform::kMbIconWarning);
  }
  void BroadcastUpdate(int32_t code) override {
    if (gZeltoLib) gZeltoLib->BroadcastUpdate(code);
  }
  // The run's engine while it exists.
  EventAnalyzer& Engine() override { return gEventAnalyzer ? *gEventAnalyzer : TraceServices::Engine(); }

 private:
  ZeltoAppData spare_;
};

}  // namespace

TraceServices& ProgramTraceServices() {
  static GlobalTraceServices services;
  return services;
}
