/*
 * Shows the waveform report page by page as it will print, and runs the dialogs that change what
 * is printed. The constructor lays out the controls from the screen size, SetupWindow labels them
 * and builds page 1, and EvCommand sends each button to its handler. Changes to the report, the
 * printer or the zoom end in BuildPage, which makes the WaveForm, the printout and the preview
 * page again; stepping and scrolling keep these objects. The printer's PrintData holds the current
 * page and is shared with real print runs, so PrintPages has to put it back before it rebuilds the
 * preview.
 */
#include "tables/PreviewWindow.h"

#include <algorithm>
#include <cstdio>

#include "core/GlobalObject.h"
#include "drawing/APXPrintOut.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "platform/Cursor.h"
#include "platform/Preview.h"
#include "platform/Printer.h"
#include "platform/ScrollBar.h"
#include "platform/controls/Static.h"
#include "platform/gdi/ScreenMetrics.h"
#include "dialogs/ZeltoPageNumDlg.h"
#include "dialogs/ZeltoReportDlg.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "report/ZeltoItemInputDlg.h"
#include "report/ZeltoNoInputDlg.h"
#include "report/ReportText.h"
#include "tables/WaveForm.h"
#include "ui/ZeltoControls.h"

namespace {

enum : int32_t {
  kTextHelp = 36,
  kTextCaption = 266,
  kTextPrior = 267,
  kTextNext = 268,
  kTextPrinterSetup = 269,
  kTextIdEntry = 270,
  kTextCoreNoEntry = 271,
  kTextPrint = 272,
  kTextClose = 273,
  kTextPageNumber = 481,
  kTextExpansion = 527,
  kTextReduction = 528,
  kHelpTopic = 70,
  kAreaColour = 14,
  kControlColour = 15,
  kCoreNoNone = 9,
  kEightCellsFormat = 4,
};

// The buttons in the keyboard order.
constexpr int32_t kButtonOrder[] = {kPvPrior,   kPvNext,        kPvPrinterSetup, kPvPrint,     kPvClose,    kPvHelp,
                                    kPvIdEntry, kPvCoreNoEntry, kPvPageNumber,   kPvExpansion, kPvReduction};

// Without the library the captions come from ReportText instead of staying empty.
const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ReportText(id); }

}  // namespace

// ---- Placement

platform::Extent PreviewPageExtent(platform::Extent area, platform::Extent page, int32_t zoom) {
  // An empty page or area gives an empty extent, which also keeps the ratios below from dividing
  // by zero.
  if (page.cx <= 0 || page.cy <= 0 || area.cx <= 0 || area.cy <= 0) return {0, 0};
  // The product is formed in 64 bits, since two sizes of 60000 already multiply to 3.6 billion,
  // beyond int32_t. The quotient is cut, not rounded.
  auto ratio = [](int32_t v, int32_t num, int32_t den) {
    return static_cast<int32_t>(static_cast<int64_t>(v) * num / den);
  };
  if (zoom <= 0) {
    // The whole page inside the area, whichever side decides.
    platform::Extent e{area.cx, ratio(area.cx, page.cy, page.cx)};
    // The width is tried first. A 2100 x 2970 page in an 800 x 600 area would be 800 x 1131, too
    // high, so the height decides and the result is 424 x 600.
    if (e.cy > area.cy) e = {ratio(area.cy, page.cx, page.cy), area.cy};
    return e;
  }
  // At zoom 2 a 2970 x 2100 page in an area 600 high becomes 1697 x 1200. A square page is treated
  // as portrait.
  if (page.cy < page.cx) {
    const int32_t height = zoom * area.cy;
    return {ratio(height, page.cx, page.cy), height};
  }
  const int32_t width = zoom * area.cx;
  return {width, ratio(width, page.cy, page.cx)};
}

// ---- The window

PreviewWindow::PreviewWindow(platform::Window* parent, platform::Printer& printer)
    : platform::Window(parent), printer_(printer) {
  if (gZeltoResource) {
    cw_ = std::max(1, gZeltoResource->GetCellWidth(1));
    ch_ = std::max(1, gZeltoResource->GetCellHeight(1));
  }
  const platform::ScreenMetrics screen = platform::GetScreenMetrics();
  const int32_t S = screen.widthPixels, bh = ch_ + ch_ / 2;
  SetStyle(platform::kWsPopup | platform::kWsCaption | platform::kWsVisible);
  SetPlacement(0, 0, S, screen.heightPixels);
  SetBkgndColour(ZeltoResource::GetColor(kAreaColour));

  counter_ = new platform::Static(this, kPvCounter, "", 23 * cw_, ch_ / 2, 7 * cw_, bh);
  device_ = new platform::Static(this, kPvDevice, "", 45 * cw_, ch_ / 2, S - 47 * cw_, bh);
  struct Place {
    int32_t id, x, y, width;
  };
  // The button column is 15 cells wide and stands two cells from the right edge.
  const int32_t right = S - 17 * cw_;
  const Place kPlaces[] = {{kPvPrior, 2 * cw_, ch_ / 2, 10 * cw_},        {kPvNext, 12 * cw_, ch_ / 2, 10 * cw_},
                           {kPvPrinterSetup, 32 * cw_, ch_ / 2, 12 * cw_}, {kPvPrint, right, 3 * ch_, 15 * cw_},
                           {kPvClose, right, 5 * ch_, 15 * cw_},          {kPvHelp, right, 7 * ch_, 15 * cw_},
                           {kPvIdEntry, right, 11 * ch_, 15 * cw_},       {kPvCoreNoEntry, right, 13 * ch_, 15 * cw_},
                           {kPvPageNumber, right, 15 * ch_, 15 * cw_},    {kPvExpansion, right, 19 * ch_, 15 * cw_},
                           {kPvReduction, right, 21 * ch_, 15 * cw_}};
  for (const Place& p : kPlaces) new ZeltoTButton(this, p.id, "", p.x, p.y, p.width, bh);

  // Takes off the left margin, the button column, three cells of gaps and the vertical scroll bar.
  // At 1024 pixels and 8 x 16 cells, 848 remain: the area ends at 864, the bar at 880, and the
  // buttons start at 888.
  const int32_t areaWidth = S - 2 * cw_ - 15 * cw_ - 3 * cw_ - ch_;
  const int32_t areaHeight = screen.heightPixels - 6 * ch_;
  // The page becomes a child of this window, so an enlarged page is clipped here and does not
  // cover the buttons.
  area_ = new platform::Window(this);
  area_->SetStyle(platform::kWsChild | platform::kWsVisible);
  area_->SetPlacement(2 * cw_, 3 * ch_, areaWidth, areaHeight);
  area_->SetBkgndColour(ZeltoResource::GetColor(kAreaColour));
  vscroll_ = new platform::ScrollBar(this, kPvVScroll, 2 * cw_ + areaWidth, 3 * ch_, ch_, areaHeight, false);
  hscroll_ = new platform::ScrollBar(this, kPvHScroll, 2 * cw_, 3 * ch_ + areaHeight, areaWidth, ch_, true);
}

PreviewWindow::~PreviewWindow() {
  // The page goes before the printout it shows.
  delete page_;
  delete waveForm_;
}

int32_t PreviewWindow::Execute() { return platform::Window::Execute(); }

void PreviewWindow::SetupWindow() {
  platform::Window::SetupWindow();
  SetCaption(Text(kTextCaption));
  const struct {
    int32_t id, text;
  } kCaptions[] = {{kPvPrior, kTextPrior},         {kPvNext, kTextNext},           {kPvPrinterSetup, kTextPrinterSetup},
                   {kPvPrint, kTextPrint},         {kPvClose, kTextClose},         {kPvHelp, kTextHelp},
                   {kPvIdEntry, kTextIdEntry},     {kPvCoreNoEntry, kTextCoreNoEntry}, {kPvPageNumber, kTextPageNumber},
                   {kPvExpansion, kTextExpansion}, {kPvReduction, kTextReduction}};
  for (const auto& c : kCaptions)
    if (auto* button = dynamic_cast<platform::Control*>(ChildWithId(c.id))) button->SetText(Text(c.text));
  if (gZeltoResource)
    for (platform::Window* child : Children()) child->SetWindowFont(gZeltoResource->GetFont(1));

  const ReportData* r = GlobalReportData();
  // Without a report both entry buttons stay enabled, but their handlers then return at once.
  ChildWithId(kPvIdEntry)->EnableWindow(!r || r->GetWaveFormat() != kEightCellsFormat);
  bool anyItem = false;
  // One part with a kind other than "none" is enough to enable the core-number entry.
  for (int32_t k = 0; k < kCoreNoParts; ++k) anyItem = anyItem || !r || r->GetCoreNoItem(k) != kCoreNoNone;
  ChildWithId(kPvCoreNoEntry)->EnableWindow(anyItem);
  // The window opens at zoom 0, where nothing can be reduced; from then on SetZoom keeps both zoom
  // buttons right.
  ChildWithId(kPvReduction)->EnableWindow(false);
  for (platform::ScrollBar* bar : {vscroll_, hscroll_}) {
    bar->ShowWindow(platform::kSwHide);
    bar->EnableWindow(false);
  }
  const platform::ScreenMetrics screen = platform::GetScreenMetrics();
  const platform::Rect outer = GetWindowRect();
  const int32_t width = outer.right - outer.left, height = outer.bottom - outer.top;
  // A window larger than the screen is put at 0 instead of a negative position, and its size stays
  // the same.
  MoveWindow(std::max(0, (screen.widthPixels - width) / 2), std::max(0, (screen.heightPixels - height) / 2), width,
             height);
  // Has to follow SetCaption, because BuildPage hands the caption to the printout.
  BuildPage(false);
  ChildWithId(kPvPrint)->SetFocus();
}

void PreviewWindow::BuildPage(bool keepPage) {
  // Taken down from user to used: the page refers to the printout, and the printout to the
  // WaveForm. Another order would leave one of them pointing at a deleted object.
  delete page_;
  page_ = nullptr;
  printout_.reset();
  delete waveForm_;
  waveForm_ = new WaveForm(this, 0, 0);
  waveForm_->Create();
  pageSize_ = printer_.PageSize();
  printout_ = std::make_unique<APXPrintOut>(printer_, Caption().c_str(), waveForm_);

  platform::PrintData& data = printer_.Data();
  // With keepPage the page is the one BuildPage or Step last left in FromPage; a value of 0 or
  // less means page 1.
  const int32_t page = keepPage && data.FromPage > 0 ? data.FromPage : 1;
  page_ = new platform::PreviewPage(area_, *printout_, printer_, page);
  data.FromPage = data.ToPage = page;
  PlacePage();
  device_->SetText(printer_.DeviceName().c_str());
  if (!keepPage) {
    current_ = 1;
    // Read after the new page has been created, and held at 1 or more so the counter never shows
    // zero pages. With keepPage the earlier count and button states stay.
    count_ = std::max(data.MaxPage, 1);
    ShowCounter();
    ChildWithId(kPvPrior)->EnableWindow(false);
    ChildWithId(kPvNext)->EnableWindow(count_ > 1);
  }
  // The report counts pages from 0, so a document of 12 pages stores 11.
  if (ReportData* r = GlobalReportData()) r->SetWaveLastPage(count_ - 1);
}

void PreviewWindow::PlacePage() {
  const platform::Rect client = area_->GetClientRect();
  const platform::Extent area{client.right, client.bottom};
  const platform::Extent e = PreviewPageExtent(area, pageSize_, zoom_);
  // The scroll range is the part of the page that does not fit. A page 1131 high in an area 600
  // high gives 531, a line step of 59 and a page step of 177.
  const int32_t vRange = zoom_ == 0 ? 0 : std::max(e.cy - area.cy, 0);
  const int32_t hRange = zoom_ == 0 ? 0 : std::max(e.cx - area.cx, 0);
  vscroll_->SetRange(0, vRange);
  vscroll_->SetLineMagnitude(vRange / 9);
  vscroll_->SetPageMagnitude(vRange / 3);
  hscroll_->SetRange(0, hRange);
  hscroll_->SetLineMagnitude(hRange / 2);
  hscroll_->SetPageMagnitude(hRange / 2);
  // Kept in the area's coordinates, where the offsets are zero or negative once the page is
  // scrolled.
  place_ = {offsetX_, offsetY_, offsetX_ + e.cx, offsetY_ + e.cy};
  if (!page_) return;
  page_->SetStyle(platform::kWsChild | platform::kWsVisible);
  page_->SetPlacement(place_.left, place_.top, e.cx, e.cy);
  page_->Create();
  // When the user scrolls, the page already has its window, and this call moves it to the new
  // place.
  page_->MoveWindow(place_.left, place_.top, e.cx, e.cy);
}

void PreviewWindow::ShowCounter() {
  // Two int32_t values take at most 11 characters each, so with the slash and the terminator 24
  // bytes are enough.
  char text[32];
  std::snprintf(text, sizeof text, "%2d/%2d", current_, count_);
  counter_->SetText(text);
}

void PreviewWindow::Step(int32_t delta) {
  const int32_t next = current_ + delta;
  // A step past either end changes nothing.
  if (next < 1 || next > count_ || !page_) return;
  platform::PrintData& data = printer_.Data();
  // Recorded in PrintData as well, so that a later BuildPage(true) comes back to this page and not
  // to an older one.
  data.FromPage = data.ToPage = next;
  current_ = next;
  ChildWithId(kPvPrior)->EnableWindow(current_ > 1);
  ChildWithId(kPvNext)->EnableWindow(current_ < count_);
  ShowCounter();
  page_->SetPageNumber(current_);
}

void PreviewWindow::CmPrinterSetup() {
  printer_.Setup(this);
  // Rebuilt whatever the outcome of the set-up, since page size and device name are read again
  // only in BuildPage.
  BuildPage(true);
}

bool PreviewWindow::PrintPages(int32_t first, int32_t last) {
  platform::PrintData& data = printer_.Data();
  // The preview's page is saved because the print run works on the same PrintData.
  const int32_t from = data.FromPage, to = data.ToPage;
  bool printed = false;
  {
    platform::WaitCursor wait;
    // A WaveForm of its own covers the range, so the previewed one is not disturbed. Declared
    // before the printout, it is destroyed after it.
    WaveForm pages(this, first, last);
    pages.Create();
    APXPrintOut printout(printer_, Caption().c_str(), &pages);
    printed = printer_.Print(this, printout, false);
  }
  // Must come before BuildPage, which takes the page to show from FromPage.
  data.FromPage = from;
  data.ToPage = to;
  BuildPage(true);
  return printed;
}

void PreviewWindow::CmPrint() {
  ReportData* r = GlobalReportData();
  if (!r) return;
  int32_t result = 0;
  {
    ZeltoReportDlg dialog(this, r);
    result = dialog.Execute();
  }
  // "All" stores the whole document as the range.
  if (result == 1) PrintPages(r->GetWavePrintFrom() + 1, r->GetWavePrintTo() + 1);
}

void PreviewWindow::CmIdEntry() {
  ReportData* r = GlobalReportData();
  if (!r) return;
  // The dialog works on this copy, so cancelling leaves the report untouched. Longer values are
  // cut to the slot's size.
  ItemTextBlock block = {};
  for (int32_t i = 0; i < kHeaderSlots; ++i)
    std::snprintf(block[i], sizeof block[i], "%s", r->GetItemValue(r->GetWaveItem(i)));
  int32_t result = 0;
  {
    ZeltoItemInputDlg dialog(this, &block, gReportFlow->GetMode());
    result = dialog.Execute();
  }
  if (result != 1) return;
  for (int32_t i = 0; i < kHeaderSlots; ++i) r->SetItemValue(r->GetWaveItem(i), block[i]);
  BuildPage(true);
}

void PreviewWindow::CmCoreNoEntry() {
  ReportData* r = GlobalReportData();
  if (!r) return;
  CoreNoTextBlock block = {};
  for (int32_t i = 0; i < kCoreNoItemKinds; ++i) std::snprintf(block[i], sizeof block[i], "%s", r->GetCoreNoText(i));
  // The two site texts have their own getter and sit behind the texts kept by kind.
  std::snprintf(block[kCoreNoSite1Text], sizeof block[0], "%s", r->GetCoreNoText2(0));
  std::snprintf(block[kCoreNoSite2Text], sizeof block[0], "%s", r->GetCoreNoText2(1));
  int32_t result = 0;
  {
    ZeltoNoInputDlg dialog(this, &block);
    result = dialog.Execute();
  }
  if (result != 1) return;
  for (int32_t i = 0; i < kCoreNoItemKinds; ++i) r->SetCoreNoText(i, block[i]);
  r->SetCoreNoText2(0, block[kCoreNoSite1Text]);
  r->SetCoreNoText2(1, block[kCoreNoSite2Text]);
  BuildPage(true);
}

void PreviewWindow::CmPageNumber() {
  ReportData* r = GlobalReportData();
  if (!r) return;
  {
    ZeltoPageNumDlg dialog(this, r);
    dialog.Execute();
  }
  // The dialog's result is not looked at; the page is rebuilt after a cancel too.
  BuildPage(true);
}

void PreviewWindow::SetZoom(int32_t zoom) {
  for (platform::ScrollBar* bar : {vscroll_, hscroll_}) {
    bar->ShowWindow(platform::kSwHide);
    bar->SetPosition(0);
  }
  // Bars and offsets go back to zero together; otherwise the page would stand apart from what the
  // bars show. The new ranges are set by PlacePage, through BuildPage.
  offsetX_ = offsetY_ = 0;
  zoom_ = std::clamp(zoom, 0, 2);
  for (platform::ScrollBar* bar : {vscroll_, hscroll_}) {
    bar->EnableWindow(zoom_ > 0);
    if (zoom_ > 0) bar->ShowWindow(platform::kSwShow);
  }
  ChildWithId(kPvExpansion)->EnableWindow(zoom_ < 2);
  ChildWithId(kPvReduction)->EnableWindow(zoom_ > 0);
  BuildPage(true);
}

void PreviewWindow::Navigate(int32_t from, bool back) {
  std::vector<platform::Window*> ring;
  for (int32_t id : kButtonOrder) ring.push_back(ChildWithId(id));
  // If no next button is found, the focus stays where it is.
  if (platform::Window* next = NextInFocusRing(ring, ChildWithId(from), back)) next->SetFocus();
}

bool PreviewWindow::EvCommand(int32_t id) {
  // Tested first, because a Tab arrives under the button's own id and would otherwise press it.
  if (bool back = false; ReportedTab(*this, id, back)) {
    Navigate(id, back);
    return true;
  }
  switch (id) {
    case kPvPrior: Step(-1); return true;
    case kPvNext: Step(1); return true;
    case kPvPrinterSetup: CmPrinterSetup(); return true;
    case kPvPrint: CmPrint(); return true;
    case kPvClose: EndModal(2); return true;
    case kPvHelp:
      if (gZeltoLib) gZeltoLib->ShowHelp(this, kHelpTopic);
      return true;
    case kPvIdEntry: CmIdEntry(); return true;
    case kPvCoreNoEntry: CmCoreNoEntry(); return true;
    case kPvPageNumber: CmPageNumber(); return true;
    case kPvExpansion:
      // At the last zoom step nothing happens, which spares a needless rebuild.
      if (zoom_ < 2) SetZoom(zoom_ + 1);
      return true;
    case kPvReduction:
      if (zoom_ > 0) SetZoom(zoom_ - 1);
      return true;
    default: return platform::Window::EvCommand(id);
  }
}

void PreviewWindow::EvChildNotify(int32_t childId, int32_t code) {
  // The offset is the negated position: scrolled down by 120, the page's top lies at -120 in the
  // area.
  if (childId == kPvVScroll || childId == kPvHScroll) {
    // The page is the same at every scroll position: it only moves.
    if (childId == kPvVScroll) offsetY_ = -vscroll_->GetPosition();
    else offsetX_ = -hscroll_->GetPosition();
    PlacePage();
    return;
  }
  platform::Window::EvChildNotify(childId, code);
}

void PreviewWindow::EvCtlColor(platform::Window& control, int32_t kind, platform::Colour& text, platform::Colour& back) {
  if (kind == platform::kCtlColorStatic || kind == platform::kCtlColorButton)
    back = ZeltoResource::GetColor(kControlColour);
  else
    platform::Window::EvCtlColor(control, kind, text, back);
}
