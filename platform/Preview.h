// Print preview: a page of a printout drawn into an image as the printer would print it. The
// context answers as the printer page (size, resolution) and the fonts are made as for the
// printer, so the page lays out as it prints; the page is then scaled onto the image.
#pragma once

#include <cstdint>

#include "platform/Window.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DrawTypes.h"

namespace platform {

class Printer;
class Printout;

// Draws page `page` of the printout over the whole bitmap (white first). The printout is run
// as for a print of that one page: SetPrintParams with the printer page, BeginPrinting,
// BeginDocument (page, page), PrintPage when HasPage (page), EndDocument, EndPrinting.
// False when the printout has no such page or the bitmap is empty.
bool RenderPreviewPage(Printout& printout, const DeviceCaps& printerPage, int32_t page, Bitmap& image);

// A child window showing one page of a printout on the printer's page, over its whole client
// area. The page is drawn into an image of the window's size when it is first painted and
// again only when the page number, the window's size or Rebuild asks for it; other repaints
// show the same image. The printout and the printer must outlive the window.
class PreviewPage : public Window {
 public:
  PreviewPage(Window* parent, Printout& printout, const Printer& printer, int32_t page);

  void SetPageNumber(int32_t page);
  int32_t PageNumber() const { return page_; }
  // The next paint draws the page afresh (the printer's set-up or the document changed).
  void Rebuild();
  // How often the page was drawn so far.
  int32_t RenderCount() const { return renders_; }

  void Paint(Dc& dc, bool erase, const Rect& rect) override;
  // A new size is a new scale: the whole page is drawn again.
  void EvSize(uint32_t sizeType, const Extent& clientSize) override;

 private:
  Printout& printout_;
  const Printer& printer_;
  int32_t page_;
  Bitmap image_;
  bool stale_ = true;
  int32_t renders_ = 0;
};

}  // namespace platform
