// ZeltoMDIClient: the total-table printout. The pages are painted by a window of the client
// that is never shown, through its printout on the program's printer; the report's own print
// dialog chooses the range and no system print dialog is shown.
#include <memory>
#include <string>

#include "core/GlobalObject.h"
#include "dialogs/ZeltoReportDlg.h"
#include "drawing/APXPrintOut.h"
#include "platform/Printer.h"
#include "report/ReportData.h"
#include "tables/ReportPrint.h"
#include "ui/ZeltoApp.h"
#include "ui/ZeltoFrame.h"
#include "ui/ZeltoMDIClient.h"

int32_t ZeltoMDIClient::PrintReport(ReportData& report) {
  if (!gZeltoApp || !IsPrinterReady()) return 0;
  if (ZeltoReportDlg(this, &report).Execute() != 1) return 0;
  platform::Printer& printer = gZeltoApp->GetPrinter();
  auto pages = std::make_unique<ReportPrint>(this, report);
  pages->Create();
  bool printed = false;
  {
    const std::string title = Caption();
    APXPrintOut printout(printer, title.c_str(), pages.get());
    ++gZeltoApp->PrintingCount;
    printed = printer.Print(Frame(), printout, false);
    --gZeltoApp->PrintingCount;
  }
  pages->Destroy();
  // A print that did not reach the printer or its file is no printout.
  return printed ? 1 : 0;
}
