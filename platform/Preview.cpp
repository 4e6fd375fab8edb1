#include "platform/Preview.h"

#include <QImage>

#include "platform/Printout.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/PrinterDc.h"

namespace platform {

bool RenderPreviewPage(Printout& printout, const DeviceCaps& printerPage, int32_t page, Bitmap& image) {
  if (!image.IsValid()) return false;
  image.Image().fill(0xFFFFFFFFu);
  std::unique_ptr<PrinterDc> dc = PrinterDc::CreatePreview(image.Image(), printerPage);
  if (!dc->IsOpen()) return false;
  const bool has = PrintPages(printout, *dc, page, page, 1) > 0;
  dc->EndDocument();
  return has;
}

}  // namespace platform
