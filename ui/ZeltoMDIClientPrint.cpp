// ZeltoMDIClient: File > Print. The current trace is printed by the single-trace page layout,
// a window of the client that is never shown, through its printout on the program's printer;
// the command's own dialog chooses what page 1 holds and no system print dialog is shown.
#include <memory>
#include <string>

#include "core/GlobalObject.h"
#include "core/ZeltoAppData.h"
#include "dialogs/ZeltoPrintDlg.h"
#include "drawing/APXPrintOut.h"
#include "drawing/ZeltoWindow.h"
#include "platform/Printer.h"
#include "ui/ZeltoApp.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoFrame.h"
#include "ui/ZeltoMDIClient.h"

namespace {

// The page windows paint only while the application prints.
class PrintingScope {
 public:
  explicit PrintingScope(ZeltoApp& app) : app_(app) { ++app_.PrintingCount; }
  ~PrintingScope() { --app_.PrintingCount; }
  PrintingScope(const PrintingScope&) = delete;
  PrintingScope& operator=(const PrintingScope&) = delete;

 private:
  ZeltoApp& app_;
};

}  // namespace

void ZeltoMDIClient::CmFilePrint() {
  if (!gZeltoApp || !MayRun(&ZeltoMDIClient::CeFilePrint, CmFilePrintId)) return;
  platform::Printer& printer = gZeltoApp->GetPrinter();
  // A child of the client for the one command; it is never shown.
  auto pages = std::make_unique<ZeltoWindow>(this);
  pages->Create();
  {
    const std::string title = Caption();
    APXPrintOut printout(printer, title.c_str(), pages.get());
    PrintingScope printing(*gZeltoApp);
    ZeltoPrintDlg dialog(this);
    if (dialog.Execute() == 1) {
      gAppData->SetPrintMultiTrace(dialog.MultiTrace());
      gAppData->SetPrintCurrentTrace(dialog.CurrentTrace());
      gAppData->SetPrintMarkerInformation(dialog.MarkerInformation());
      gAppData->SetPrintEventTable(dialog.EventTable());
      printer.Print(Frame(), printout, false);
    }
  }
  pages->Destroy();
}
