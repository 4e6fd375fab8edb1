// The waveform report's print preview: a full-screen modal window showing one report page at a
// time, scaled into its page area, with page stepping, printer set-up, printing a page range,
// the entries of the header items, the core-number texts and the page numbering, and two zoom
// steps with scroll bars. Every page shown is painted by a fresh WaveForm on the printer's page.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Geometry.h"
#include "platform/Window.h"

namespace platform {
class PreviewPage;
class Printer;
class ScrollBar;
class Static;
}  // namespace platform
class APXPrintOut;
class WaveForm;

enum PreviewControlId : int32_t {
  kPvCounter = 100,
  kPvDevice = 101,
  kPvPrior = 102,
  kPvNext = 103,
  kPvPrinterSetup = 104,
  kPvPrint = 105,
  kPvClose = 106,
  kPvHelp = 107,
  kPvIdEntry = 108,
  kPvCoreNoEntry = 109,
  kPvPageNumber = 110,
  kPvExpansion = 111,
  kPvReduction = 112,
  kPvVScroll = 120,
  kPvHScroll = 121,
};

// Where a page of size page lies in an area at a zoom level 0..2: fitted whole at 0; at 1 and
// 2 that many area heights (a landscape page) or widths (a portrait page).
platform::Extent PreviewPageExtent(platform::Extent area, platform::Extent page, int32_t zoom);

class PreviewWindow : public platform::Window {
 public:
  PreviewWindow(platform::Window* parent, platform::Printer& printer);
  ~PreviewWindow() override;

  // Runs the window modally; 2 when closed.
  int32_t Execute();
  void SetupWindow() override;
  bool EvCommand(int32_t id) override;
  void EvChildNotify(int32_t childId, int32_t code) override;
  void EvCtlColor(platform::Window& control, int32_t kind, platform::Colour& text, platform::Colour& back) override;

  // The page objects made afresh for the shown page (keepPage) or for page 1.
  void BuildPage(bool keepPage);
  // Prints document pages first..last (1-based) on the printer; the shown page stays.
  bool PrintPages(int32_t first, int32_t last);

  int32_t Zoom() const { return zoom_; }
  int32_t CurrentPage() const { return current_; }
  int32_t PageCount() const { return count_; }
  platform::PreviewPage* Page() const { return page_; }
  platform::Window* PageArea() const { return area_; }
  // The shown page's place in the page area.
  platform::Rect PagePlace() const { return place_; }

 private:
  void Step(int32_t delta);
  void CmPrinterSetup();
  void CmPrint();
  void CmIdEntry();
  void CmCoreNoEntry();
  void CmPageNumber();
  void SetZoom(int32_t zoom);
  void Navigate(int32_t from, bool back);
  void ShowCounter();
  void PlacePage();

  platform::Printer& printer_;
  int32_t cw_ = 8, ch_ = 16;
  platform::Static* counter_ = nullptr;
  platform::Static* device_ = nullptr;
  platform::Window* area_ = nullptr;
  platform::ScrollBar* vscroll_ = nullptr;
  platform::ScrollBar* hscroll_ = nullptr;
  WaveForm* waveForm_ = nullptr;
  std::unique_ptr<APXPrintOut> printout_;
  platform::PreviewPage* page_ = nullptr;
  platform::Extent pageSize_;
  platform::Rect place_;
  int32_t zoom_ = 0;
  int32_t offsetX_ = 0, offsetY_ = 0;
  int32_t current_ = 1;
  int32_t count_ = 1;
};
