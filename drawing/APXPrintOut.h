// The printout of a page window: for each page the window is made as large as the printer
// page in screen pixels (without being shown, redrawn or activated), the page is mapped onto
// it, and the window's Paint runs once with the printer's From and To page set to that page.
// The page window fixes the page range in the printer's data while it paints page 1.
#pragma once

#include <cstdint>

#include "platform/Geometry.h"
#include "platform/Printout.h"
#include "platform/gdi/DrawTypes.h"

namespace platform {
class Printer;
class Window;
}  // namespace platform

class APXPrintOut : public platform::Printout {
 public:
  APXPrintOut(platform::Printer& printer, const char* title, platform::Window* window, bool scale = true,
              platform::MapMode mapMode = platform::MapMode::Anisotropic);

  // No page range to offer.
  void GetDialogInfo(int32_t& minPage, int32_t& maxPage, int32_t& fromPage, int32_t& toPage) override;
  // A first guess of the page range from the window's largest size; page 1 sets the real one.
  void BeginPrinting() override;
  // Read again for every page: the window may change the range while it prints.
  bool HasPage(int32_t page) override;
  void PrintPage(int32_t page, platform::Rect& band, uint32_t flags) override;

  // The line height BeginPrinting reckoned with (for tests of the guess).
  int32_t LineHeight() const { return lineHeight_; }

 private:
  // Sizes the window to the page and maps the page onto it; client: the new client area.
  void FitWindowToPage(platform::Rect& client);
  void RestoreWindow();

  platform::Window* window_;
  bool scale_;
  platform::Printer& printer_;
  platform::MapMode mapMode_;
  platform::MapMode oldMapMode_ = platform::MapMode::Text;
  platform::Extent oldViewportExt_;
  platform::Extent oldWindowExt_;
  platform::Rect oldWindowRect_;
  int32_t lineHeight_ = 0;
};
