// A document to print: the printer's page loop calls these in order (see Printer::Print), and a
// preview page calls the same ones for the single page it shows.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Geometry.h"
#include "platform/gdi/DrawTypes.h"

namespace platform {

class Dc;
class PrinterDc;

class Printout {
 public:
  // The title (CP932) names the job.
  explicit Printout(const char* title);
  virtual ~Printout();
  Printout(const Printout&) = delete;
  Printout& operator=(const Printout&) = delete;

  const std::string& Title() const { return title_; }

  // The page range the print dialog offers; all 0 (the default) offers none, and the pages
  // then run from 1 while HasPage holds.
  virtual void GetDialogInfo(int32_t& minPage, int32_t& maxPage, int32_t& fromPage, int32_t& toPage);
  // The context the pages are drawn on and the page size in its device units.
  virtual void SetPrintParams(Dc* dc, Extent pageSize);
  virtual void BeginPrinting() {}
  virtual void BeginDocument(int32_t startPage, int32_t endPage, uint32_t flags);
  // Asked afresh before each page; the default is a one-page document.
  virtual bool HasPage(int32_t page);
  // Draws one page; the band is the whole page in device units.
  virtual void PrintPage(int32_t page, Rect& band, uint32_t flags) = 0;
  virtual void EndDocument() {}
  virtual void EndPrinting() {}

  Dc* GetDc() const { return dc_; }
  Extent PageSize() const { return pageSize_; }
  // Pages come as one band each whatever this says; it is kept for the printout's own use.
  void SetBanding(bool on) { banding_ = on; }
  bool Banding() const { return banding_; }

 private:
  std::string title_;
  Dc* dc_ = nullptr;
  Extent pageSize_;
  bool banding_ = false;
};

// The page loop on an open document: SetPrintParams (the context and its page), BeginPrinting,
// BeginDocument, then page after page from `first` while the page is at most `last`, fewer
// than `maxPages` were printed and HasPage holds (asked afresh before each page, so a printout
// that changes its page count while printing is followed), each page one band; then
// EndDocument and EndPrinting. Returns the pages printed, or -1 when a new page could not be
// started.
int32_t PrintPages(Printout& printout, PrinterDc& dc, int32_t first, int32_t last, int32_t maxPages);

}  // namespace platform
