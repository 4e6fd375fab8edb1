#include "trace/ProgramTraceServices.h"

#include "core/GlobalObject.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "platform/MessageBox.h"
#include "trace/OtdrDataList.h"
#include "trace/TraceServices.h"

namespace {

class GlobalTraceServices final : public TraceServices {
 public:
  // The settings of the run; a record of its own stands in while there is none (the global
  // object installs these services only after the settings exist).
  ZeltoAppData& Settings() override { return gAppData ? *gAppData : spare_; }
  const ZeltoOtdrData* CurrentTrace() override { return gOtdrDataList ? gOtdrDataList->GetTrace(-1) : nullptr; }
  void PlaceLossMarkers(ZeltoOtdrData& trace) override {
    if (gZeltoLib) gZeltoLib->PlaceLossMarkers(trace);
  }
  void ShowError(int32_t textId) override {
    if (gZeltoLib) gZeltoLib->ShowMessage(gZeltoLib->GetText(textId), platform::kMbOk | platform::kMbIconError);
  }
  void BroadcastUpdate(int32_t code) override {
    if (gZeltoLib) gZeltoLib->BroadcastUpdate(code);
  }

 private:
  ZeltoAppData spare_;
};

}  // namespace

TraceServices& ProgramTraceServices() {
  static GlobalTraceServices services;
  return services;
}
