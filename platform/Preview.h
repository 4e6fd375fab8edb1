// Print preview: a page of a printout drawn into an image as the printer would print it. The
// context answers as the printer page (size, resolution) and the fonts are made as for the
// printer, so the page lays out as it prints; the page is then scaled onto the image.
#pragma once

#include <cstdint>

#include "platform/gdi/DrawTypes.h"

namespace platform {

class Bitmap;
class Printout;

// Draws page `page` of the printout over the whole bitmap (white first). The printout is run
// as for a print of that one page: SetPrintParams with the printer page, BeginPrinting,
// BeginDocument (page, page), PrintPage when HasPage (page), EndDocument, EndPrinting.
// False when the printout has no such page or the bitmap is empty.
bool RenderPreviewPage(Printout& printout, const DeviceCaps& printerPage, int32_t page, Bitmap& image);

}  // namespace platform
