// ZeltoMDIClient: the waveform report's print preview.
#include "core/ZeltoLib.h"
#include "tables/PreviewWindow.h"
#include "ui/ZeltoApp.h"
#include "ui/ZeltoMDIClient.h"

int32_t ZeltoMDIClient::PreviewReport() {
  if (!IsPrinterReady()) return 0;
  // The views go while the preview runs (their closes are handled inside its modal run) and
  // come back through the stored layouts.
  for (int32_t kind : {ViewTraceView, ViewMarkerView, ViewOverview, ViewEventList})
    if (platform::Window* view = GetView(kind)) view->PostClose();
  ShowWindow(platform::kSwHide);
  ++gZeltoApp->PrintingCount;
  {
    PreviewWindow preview(this, gZeltoApp->GetPrinter());
    preview.Execute();
  }
  --gZeltoApp->PrintingCount;
  ShowWindow(platform::kSwShow);
  CmDefaultExecute();
  return 1;
}
