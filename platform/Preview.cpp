/*
 * Draws one page of a printout into a bitmap through a preview device context, and shows it in a
 * child window. The window keeps the finished image and repaints from it; changes of page, size or
 * content only invalidate, and the drawing itself waits for the next Paint.
 */
#include "platform/Preview.h"

#include <QImage>

#include "platform/Printer.h"
#include "platform/Printout.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/PrinterDc.h"

namespace platform {

bool RenderPreviewPage(Printout& printout, const DeviceCaps& printerPage, int32_t page, Bitmap& image) {
  if (!image.IsValid()) return false;
  image.Image().fill(0xFFFFFFFFu);
  std::unique_ptr<PrinterDc> dc = PrinterDc::CreatePreview(image.Image(), printerPage);
  if (!dc->IsOpen()) return false;
  // The range page to page with one copy of the limit prints a single page; a count of 0 means
  // there is no such page, and the image stays white.
  const bool has = PrintPages(printout, *dc, page, page, 1) > 0;
  dc->EndDocument();
  return has;
}

PreviewPage::PreviewPage(Window* parent, Printout& printout, const Printer& printer, int32_t page)
    : Window(parent), printout_(printout), printer_(printer), page_(page) {
  SetStyle(kWsChild | kWsVisible);
  SetBkgndColour(Colour(255, 255, 255));
}

void PreviewPage::SetPageNumber(int32_t page) {
  if (page == page_) return;
  page_ = page;
  Rebuild();
}

void PreviewPage::Rebuild() {
  stale_ = true;
  Invalidate(false);
}

void PreviewPage::EvSize(uint32_t sizeType, const Extent& clientSize) {
  Window::EvSize(sizeType, clientSize);
  // Only asks for a repaint; Paint compares the sizes itself and redraws the page.
  if (clientSize.cx != image_.Width() || clientSize.cy != image_.Height()) Invalidate(false);
}

void PreviewPage::Paint(Dc& dc, bool, const Rect&) {
  const Rect client = GetClientRect();
  if (stale_ || image_.Width() != client.right || image_.Height() != client.bottom) {
    image_ = Bitmap(client.right, client.bottom);
    RenderPreviewPage(printout_, printer_.PageCaps(), page_, image_);
    // Cleared even when no page was drawn, so a missing page shows as white instead of being tried
    // again at each repaint.
    stale_ = false;
    ++renders_;
  }
  dc.DrawBitmap(Point{0, 0}, image_);
}

}  // namespace platform
