/*
 * Supplies a printout's default behaviour and the loop that drives it through a job. PrintPages
 * lends the printer's context to the printout and takes it back at the end.
 */
#include "platform/Printout.h"

#include "platform/gdi/PrinterDc.h"

namespace platform {

Printout::Printout(const char* title) : title_(title ? title : "") {}

Printout::~Printout() = default;

void Printout::GetDialogInfo(int32_t& minPage, int32_t& maxPage, int32_t& fromPage, int32_t& toPage) {
  minPage = maxPage = fromPage = toPage = 0;
}

void Printout::SetPrintParams(Dc* dc, Extent pageSize) {
  dc_ = dc;
  pageSize_ = pageSize;
}

void Printout::BeginDocument(int32_t, int32_t, uint32_t) {}

bool Printout::HasPage(int32_t page) { return page == 1; }

int32_t PrintPages(Printout& printout, PrinterDc& dc, int32_t first, int32_t last, int32_t maxPages) {
  const DeviceCaps caps = dc.GetDeviceCaps();
  printout.SetPrintParams(&dc, Extent{caps.widthPixels, caps.heightPixels});
  printout.BeginPrinting();
  printout.BeginDocument(first, last, 0);
  int32_t printed = 0;
  for (int32_t page = first; page <= last && printed < maxPages && printout.HasPage(page); ++page) {
    // The first page is drawn without NewPage, so three pages call it twice. Asking HasPage first
    // avoids a blank last page.
    if (printed > 0 && !dc.NewPage()) {
      // Leaving by break still runs EndDocument and EndPrinting.
      printed = -1;
      break;
    }
    // Rebuilt for each page because PrintPage may alter it.
    Rect band{0, 0, caps.widthPixels, caps.heightPixels};
    printout.PrintPage(page, band, 0);
    ++printed;
  }
  printout.EndDocument();
  printout.EndPrinting();
  printout.SetPrintParams(nullptr, Extent{});
  return printed;
}

}  // namespace platform
