/*
 * Prints a window by resizing it to the page for a moment, letting its Paint draw into the
 * printer's context and then putting size and mapping back. BeginPrinting and PrintPage both
 * bracket their work with FitWindowToPage and RestoreWindow, which hand the saved state over in
 * the old... fields. There is one set of these fields, so the pairs must not nest.
 */
#include "drawing/APXPrintOut.h"

#include "platform/Printer.h"
#include "platform/Window.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/ScreenMetrics.h"

namespace {

constexpr int32_t kUnreadableLineHeight = 10;
// With NoMove and NoZOrder set, the position 0, 0 and ZOrder::Top given to SetWindowPos are
// ignored and the size alone changes.
constexpr uint32_t kQuietResize =
    platform::kSwpNoMove | platform::kSwpNoZOrder | platform::kSwpNoRedraw | platform::kSwpNoActivate;

// The font the page guess measures lines in when the window has none of its own.
platform::FontSpec FixedPitchFont() {
  platform::FontSpec font;
  font.weight = 400;
  font.pitchAndFamily = platform::kFixedPitch | platform::kFamilyModern;
  return font;
}

// Multiplies in 64 bits so large page sizes do not overflow. A page 4800 pixels wide at 600 per
// inch becomes 4800 * 96 / 600 = 768 on a 96 per inch screen. A resolution of zero or less returns
// v unchanged instead of dividing by it.
int32_t Scaled(int32_t v, int32_t to, int32_t from) {
  return from > 0 ? static_cast<int32_t>(static_cast<int64_t>(v) * to / from) : v;
}

}  // namespace

APXPrintOut::APXPrintOut(platform::Printer& printer, const char* title, platform::Window* window, bool scale,
                         platform::MapMode mapMode)
    : platform::Printout(title), window_(window), scale_(scale), printer_(printer), mapMode_(mapMode) {}

void APXPrintOut::GetDialogInfo(int32_t& minPage, int32_t& maxPage, int32_t& fromPage, int32_t& toPage) {
  minPage = maxPage = fromPage = toPage = 0;
}

void APXPrintOut::BeginPrinting() {
  SetBanding(true);
  platform::Dc* dc = GetDc();
  platform::PrintData& data = printer_.Data();
  // Set before the early return, so a job without a context or window still has the valid range 1
  // to 1.
  data.MinPage = data.MaxPage = 1;
  if (!dc || !window_) return platform::Printout::BeginPrinting();
  platform::Rect client;
  FitWindowToPage(client);
  const platform::FontSpec* own = window_->WindowFont();
  // Measured after FitWindowToPage, so that the line height and the client height are in the same
  // logical units.
  const platform::FontSpec old = dc->SelectFont(own ? *own : FixedPitchFont());
  const platform::TextMetrics tm = dc->GetTextMetrics();
  lineHeight_ = tm.height > 0 ? tm.height + tm.externalLeading : kUnreadableLineHeight;
  dc->SelectFont(old);
  const int32_t linesPerPage = lineHeight_ > 0 ? (client.bottom - client.top) / lineHeight_ : 0;
  // The largest height the window may take stands for the length of the document. With 66 lines
  // per page and a height of 1000, the guess is 1000 / 66 + 1 = 16 pages.
  const int32_t maxHeight = window_->QueryMinMaxInfo().maxTrackSize.cy;
  // A page shorter than one line is one page.
  data.MaxPage = linesPerPage > 0 ? maxHeight / linesPerPage + 1 : 1;
  RestoreWindow();
  platform::Printout::BeginPrinting();
}

bool APXPrintOut::HasPage(int32_t page) {
  const platform::PrintData& data = printer_.Data();
  return data.MinPage <= page && page <= data.MaxPage;
}

void APXPrintOut::PrintPage(int32_t page, platform::Rect& band, uint32_t) {
  platform::Dc* dc = GetDc();
  if (!dc || !window_) return;
  platform::Rect client;
  FitWindowToPage(client);
  if (scale_) band = platform::DeviceToLogical(*dc, band);
  platform::PrintData& data = printer_.Data();
  // The caller's From and To are put back after Paint. MinPage and MaxPage are left as Paint set
  // them, since HasPage reads them next.
  const int32_t from = data.FromPage, to = data.ToPage;
  data.FromPage = data.ToPage = page;
  window_->Paint(*dc, false, band);
  data.FromPage = from;
  data.ToPage = to;
  // Has to come before RestoreWindow, because the conversion needs the mapping that is still in
  // force.
  if (scale_) band = platform::LogicalToDevice(*dc, band);
  RestoreWindow();
}

void APXPrintOut::FitWindowToPage(platform::Rect& client) {
  platform::Dc& dc = *GetDc();
  const platform::ScreenMetrics screen = platform::GetScreenMetrics();
  const platform::DeviceCaps printer = dc.GetDeviceCaps();
  client = window_->GetClientRect();
  oldWindowRect_ = window_->GetWindowRect();
  // SetWindowPos takes the outer size, so the border is added to the page size. With a window 816
  // wide and a client area of 800, a page of 768 needs a window of 784.
  const int32_t frameX = (oldWindowRect_.right - oldWindowRect_.left) - (client.right - client.left);
  const int32_t frameY = (oldWindowRect_.bottom - oldWindowRect_.top) - (client.bottom - client.top);
  if (scale_) {
    // The map mode goes first, since GDI ignores extents in text mode. A viewport of 4800 over a
    // window extent of 768 then draws each screen pixel 6.25 printer pixels wide.
    oldMapMode_ = dc.SetMapMode(mapMode_);
    oldViewportExt_ = dc.SetViewportExt(PageSize());
    client = platform::Rect{0, 0, Scaled(PageSize().cx, screen.pixelsPerInchX, printer.pixelsPerInchX),
                            Scaled(PageSize().cy, screen.pixelsPerInchY, printer.pixelsPerInchY)};
    oldWindowExt_ = dc.SetWindowExt(platform::Extent{client.right, client.bottom});
  }
  window_->SetRedraw(false);
  window_->SetWindowPos(platform::ZOrder::Top, 0, 0, client.right + frameX, client.bottom + frameY, kQuietResize);
}

// Relies on the values saved by the preceding FitWindowToPage. Redraw comes back on after the old
// size is restored, and the extents are put back before the map mode, while they still take
// effect.
void APXPrintOut::RestoreWindow() {
  window_->SetWindowPos(platform::ZOrder::Top, 0, 0, oldWindowRect_.right - oldWindowRect_.left,
                        oldWindowRect_.bottom - oldWindowRect_.top, kQuietResize);
  window_->SetRedraw(true);
  if (!scale_) return;
  platform::Dc& dc = *GetDc();
  dc.SetWindowExt(oldWindowExt_);
  dc.SetViewportExt(oldViewportExt_);
  dc.SetMapMode(oldMapMode_);
}
