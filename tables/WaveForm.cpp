/*
 * Lays out and prints the waveform pages of a report: trace graphs in cells, with headings, a page
 * header, a page number and, at one cell per page, a list of events. The free functions work on a
 * WaveShape, a snapshot of the report's settings, and turn a page number into cells and lines
 * without drawing. WaveForm keeps that snapshot and the character-cell metrics, and Paint sets
 * both before its helpers, which place everything by them. Page counting and page drawing are
 * separate calculations that must agree, or the printer would stop too early or get blank pages.
 */
#include "tables/WaveForm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/TraceFiles.h"
#include "core/ZeltoLib.h"
#include "drawing/DrawWaveForm.h"
#include "drawing/DspEventList.h"
#include "drawing/DspMarkerInfo.h"
#include "formats/DataFileRW.h"
#include "platform/Printer.h"
#include "platform/Text.h"
#include "platform/gdi/Dc.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoApp.h"

namespace {

constexpr int32_t kTextEventList = 132;
// A heading column with this value stays blank but keeps its place.
constexpr int32_t kCoreNoNone = 9;
// The same for a slot of the page header.
constexpr int32_t kHeaderItemNone = 19;

// Rounds up, so 5 cells at 2 per page need 3 pages. A zero or negative argument gives 0, which the
// callers read as no pages.
int32_t CeilDiv(int32_t a, int32_t b) { return b > 0 && a > 0 ? (a + b - 1) / b : 0; }

// Cuts toward zero on both sides: 2.7 gives 2 and -2.7 gives -2.
int32_t Trunc(double v) { return RoundToInt(v >= 0 ? std::floor(v) : std::ceil(v)); }

// The text cut to at most count bytes, not inside a double-byte character.
std::string Cut(const char* text, int32_t count) {
  std::string s = text ? text : "";
  size_t end = 0;
  while (end < s.size()) {
    const size_t step = platform::IsCp932LeadByte(static_cast<unsigned char>(s[end])) ? 2 : 1;
    // Stops before a character that would cross the limit: three double-byte characters cut to 5
    // bytes leave 4.
    if (end + step > static_cast<size_t>(std::max(count, 0))) break;
    end += step;
  }
  s.resize(end);
  return s;
}

void CellText(platform::Dc& dc, int32_t x, int32_t y, const std::string& text) {
  if (!text.empty() && gZeltoLib) gZeltoLib->DrawCellText(dc, x, y, text.c_str(), true, -1);
}

void Underline(platform::Dc& dc, int32_t x0, int32_t x1, int32_t y) {
  dc.MoveTo({x0, y});
  dc.LineTo({x1, y});
}

// The whole-trace cells of the traces of a cell page.
void TraceCells(const WaveShape& s, int32_t g, std::vector<WaveCell>& out) {
  // With one cell per page, g numbers traces, and the two directions of a core are neighbours:
  // two-way, g = 5 is core 2, direction 1.
  const int32_t q = s.PerPage;
  if (q == 1) {
    const int32_t core = s.TwoWay ? g / 2 : g;
    if (core < s.Cores) out.push_back({core, s.TwoWay ? g % 2 : 0, -1, false});
    return;
  }
  const int32_t perCore = s.TwoWay ? 2 : 1;
  // Two-way with 4 cells, page 3 starts at core 6 and shows cores 6 and 7 in both directions. The
  // product is 64-bit so that a large g cannot wrap round into the valid cores.
  const int64_t first = int64_t{q / perCore} * g;
  for (int32_t i = 0; i < q; ++i) {
    const int64_t core = first + i / perCore;
    if (core >= s.Cores) break;
    out.push_back({static_cast<int32_t>(core), i % perCore, -1, false});
  }
}

// Whether entry n of the direction's reference trace can be shown as an event cell; 0 is the
// whole trace that heads a core's run.
bool HasCounterpart(const WaveShape& s, int32_t direction, int32_t n) {
  // The last entry of the reference trace is left out, so with 6 entries the numbers 1 to 4 are
  // events that can be shown.
  return n == 0 || (n > 0 && n < s.RefEntries[direction] - 1);
}

// An entry without a counterpart still takes a cell, flagged Empty, so that the two directions of
// an event stay side by side.
WaveCell EventCell(const WaveShape& s, int32_t core, int32_t direction, int32_t n) {
  if (HasCounterpart(s, direction, n)) return {core, direction, n, false};
  return {core, direction, 0, true};
}

}  // namespace

// ---- Paging

int32_t WaveCellsPerPage(int32_t waveFormat) {
  static const int32_t kPerPage[5] = {1, 2, 4, 6, 8};
  // An unknown format falls back to one cell per page, so the result is at least 1.
  return waveFormat >= 0 && waveFormat < 5 ? kPerPage[waveFormat] : 1;
}

// Takes everything paging depends on out of the report, with the switches reduced to 0 or 1 and
// the core count held within its limits.
WaveShape WaveShapeOf(const ReportData& r) {
  WaveShape s;
  s.Cores = std::clamp(r.NumberOfCore, 0, kMaxReportCores);
  s.TwoWay = r.GetMeasMode() == 1 ? 1 : 0;
  s.PerPage = WaveCellsPerPage(r.GetWaveFormat());
  s.EventPrint = r.GetEventPrint() == 1 ? 1 : 0;
  s.Order = r.GetWaveOrder() == 1 ? 1 : 0;
  s.MasterEvents = r.GetEventCount(0);
  for (int32_t d = 0; d < 2; ++d) {
    const ZeltoOtdrData* ref = r.GetRefTrace(d);
    // Without a loaded reference trace the count is 0, and one-way event paging then yields no
    // cells.
    s.RefEntries[d] = ref && ref->HasBlock() ? ref->UsedEventCount() : 0;
  }
  return s;
}

// At one cell per page the event setting has no effect, because that layout prints the event list
// under the graph instead.
bool HasEventCells(const WaveShape& s) { return s.EventPrint == 1 && s.PerPage != 1; }

// Counts cells including the unused ones that fill up the last page of each core or event, so that
// dividing by the cells per page gives whole pages. The ranges must match those in WavePageCells.
int32_t CountWaveCells(const WaveShape& s) {
  const int32_t k = s.Cores, q = std::max(s.PerPage, 1), e = s.MasterEvents, r = s.RefEntries[0];
  if (!HasEventCells(s)) return s.TwoWay ? 2 * k : k;
  int64_t n = 0;
  if (s.Order == 1) {
    // Each event starts on a new page.
    if (s.TwoWay)
      n = int64_t{CeilDiv(2 * k, q)} * q * std::max(e - 1, 0);
    else
      n = int64_t{std::max(r - 2, 0)} * CeilDiv(k, q) * q;
  } else {
    // Each core starts on a new page.
    if (s.TwoWay)
      n = int64_t{2} * k * CeilDiv(e, q / 2) * (q / 2);
    else
      n = int64_t{k} * CeilDiv(r - 1, q) * q;
  }
  // The products are formed in 64 bits and then limited to what the return type holds.
  return static_cast<int32_t>(std::clamp<int64_t>(n, 0, INT32_MAX));
}

int32_t CountCellPages(const WaveShape& s) {
  // An empty report still has one page.
  return std::max(CeilDiv(CountWaveCells(s), std::max(s.PerPage, 1)), 1);
}

// Finds the cells of zero-based cell page g. A page outside the document gives an empty list, and
// the last page of a group may give fewer than q cells.
std::vector<WaveCell> WavePageCells(const WaveShape& s, int32_t g) {
  std::vector<WaveCell> out;
  const int32_t q = std::max(s.PerPage, 1);
  if (g < 0) return out;
  if (!HasEventCells(s)) {
    TraceCells(s, g, out);
    return out;
  }
  if (s.Order == 0) {
    // Two-way printing counts by the master's events, which a direction's reference trace may
    // lack; EventCell marks those cells Empty. One-way printing counts by the reference trace
    // itself, less its last entry.
    const int32_t n = s.TwoWay ? s.MasterEvents : s.RefEntries[0] - 1;  // events of one core and site
    const int32_t perPage = s.TwoWay ? q / 2 : q;
    const int32_t pages = CeilDiv(n, perPage);
    if (pages <= 0) return out;
    // Each core owns a run of equal length. With 3 pages per core and 2 events per page, g = 4 is
    // core 1, second page, and starts at event 2.
    const int32_t core = g / pages;
    if (core >= s.Cores) return out;
    const int32_t first = (g % pages) * perPage;
    for (int32_t i = 0; i < q; ++i) {
      const int32_t event = first + (s.TwoWay ? i / 2 : i);
      if (event >= n) break;
      out.push_back(EventCell(s, core, s.TwoWay ? i % 2 : 0, event));
    }
    return out;
  }
  const int32_t events = s.TwoWay ? s.MasterEvents - 1 : s.RefEntries[0] - 2;
  const int32_t pages = CeilDiv(s.TwoWay ? 2 * s.Cores : s.Cores, q);
  if (pages <= 0 || g / pages >= events) return out;
  // Here the event is the outer loop and starts at 1, since the whole trace at 0 is not printed in
  // this order. With 3 pages per event, g = 7 is event 3, second page.
  const int32_t event = g / pages + 1;
  // A two-way page holds half as many cores as cells, so with 4 cells that second page starts at
  // core 2.
  const int32_t first = (g % pages) * (s.TwoWay ? q / 2 : q);
  for (int32_t i = 0; i < q; ++i) {
    const int32_t core = first + (s.TwoWay ? i / 2 : i);
    if (core >= s.Cores) break;
    out.push_back(EventCell(s, core, s.TwoWay ? i % 2 : 0, event));
  }
  return out;
}

// ---- The one-cell event list

std::vector<EventListLine> LayEventListPage(const std::vector<bool>& rowHasComment, int32_t page) {
  // Walks all rows from the start for every page, because where a page begins depends on the
  // comments before it. The breaking rule must stay the same as in EventListPageCount.
  std::vector<EventListLine> out;
  int32_t current = 0;
  int32_t line = kEventListFirstLine;
  const int32_t rows = static_cast<int32_t>(rowHasComment.size());
  for (int32_t row = 0; row < rows; ++row) {
    const bool comment = rowHasComment[static_cast<size_t>(row)];
    const int32_t need = comment ? 2 : 1;
    // A row and its comment stay on one page.
    if (line + need - 1 > kEventListLastLine) {
      ++current;
      // Later pages carry no graph or titles, so their rows start at the top line instead of
      // kEventListFirstLine.
      line = 1;
    }
    if (current > page) break;
    if (current == page) {
      out.push_back({row, line, false});
      if (comment) out.push_back({row, line + 1, true});
    }
    line += need;
  }
  return out;
}

int32_t EventListPageCount(const std::vector<bool>& rowHasComment) {
  // An empty list still counts as one page, the one with the graph.
  int32_t pages = 1;
  int32_t line = kEventListFirstLine;
  for (bool comment : rowHasComment) {
    const int32_t need = comment ? 2 : 1;
    if (line + need - 1 > kEventListLastLine) {
      ++pages;
      line = 1;
    }
    line += need;
  }
  return pages;
}

// Turns one-based document page d into a trace and a page within it. For traces of 2, 1 and 3
// pages, page 4 is the first page of trace 2.
WaveDocumentPage LocateWavePage(const std::vector<int32_t>& pagesPerTrace, int32_t d) {
  WaveDocumentPage at;
  int32_t left = std::max(d, 1) - 1;
  const int32_t traces = static_cast<int32_t>(pagesPerTrace.size());
  for (int32_t t = 0; t < traces; ++t) {
    const int32_t pages = std::max(pagesPerTrace[static_cast<size_t>(t)], 1);
    // The last trace takes whatever is left over, so a page number past the end shows that trace's
    // last page: page 9 of the example gives page 2 of trace 2, counted from 0.
    if (left < pages || t == traces - 1) {
      at.CellPage = t;
      at.PageOfTrace = std::min(left, pages - 1);
      return at;
    }
    left -= pages;
  }
  at.CellPage = left;  // no traces: the empty cell page
  return at;
}

// ---- Texts and files of a cell

std::string WaveCellPath(const ReportData& r, const WaveCell& cell) {
  // Empty cells and cells outside the two directions have no file; callers take the empty path as
  // nothing to load.
  if (cell.Empty || cell.Core < 0 || cell.Direction < 0 || cell.Direction > 1 || !gZeltoLib) return "";
  char dir[kSiteDirectoryLength + 1];
  char name[kDataFileNameLength + 1];
  r.GetSiteDirectory(cell.Direction, dir);
  r.GetDataFileName(cell.Direction, cell.Core, name);
  if (!name[0]) return "";
  // The file as it lies on the disk: the extension may be in either case.
  std::string found = FindTracePath(dir, name, r.GetFileType());
  // If no file is found, the path is still built from the report's names, so a non-empty result
  // does not mean that the file exists.
  return found.empty() ? gZeltoLib->MakePath(dir, name, r.GetFileType()) : found;
}

// Loads the cell's trace and, in master mode, replaces its events with the report's. PagesPerTrace
// and PaintEventList both read through here, so the counted pages and the printed rows come from
// the same events.
bool LoadEventListTrace(const ReportData& r, const WaveCell& cell, ZeltoOtdrData& trace) {
  const std::string path = WaveCellPath(r, cell);
  if (path.empty()) return false;
  DataFileRW rw;
  if (rw.Load(path.c_str(), trace) != 1 || !trace.HasBlock()) return false;
  if (r.GetMasterMode(1) != 1) return true;
  // The master's events at the master's distances, with the values the report holds.
  const int32_t d = cell.Direction;
  // Entry 0 keeps what the file holds, so one slot fewer is available for the master's events.
  const int32_t events = std::min(r.GetEventCount(0), kMaxEventEntries - 1);
  for (int32_t j = 0; j < events; ++j) {
    OtdrEventData& e = trace.Events[j + 1];
    // Clears the file's event first, so that fields not set below do not carry over.
    e = OtdrEventData{};
    e.Position = r.GetMasterEventPoint(d, j, trace);
    e.SpliceLoss = r.GetLoss(d, cell.Core, j);
    e.ReturnLoss = r.GetReflect(d, cell.Core, j);
    e.ReturnLossExact = r.GetReflectMeasured(d, cell.Core, j) == 0 ? 0 : 1;
    e.CumulativeLoss = r.GetValue3(d, cell.Core, j);
    e.LossPerDistance = r.GetValue4(d, cell.Core, j);
    // The last event copied ends the trace even if the report marks no end.
    e.Role = r.Event[j].End[0] == 1 || j == events - 1 ? EventRoleEnd : EventRoleEvent;
    e.SetComment(r.Event[j].GetEventName(d));
  }
  // Counts entry 0 as well; file entries beyond the master's events drop out of use.
  trace.EventCount = events + 1;
  return true;
}

namespace {

// The total loss of the cell's trace file, kNoValue when it does not load or has none.
int32_t TotalLossOf(const ReportData& r, const WaveCell& cell) {
  const std::string path = WaveCellPath(r, cell);
  if (path.empty()) return kNoValue;
  ZeltoOtdrData trace;
  if (DataFileRW().Load(path.c_str(), trace) != 1 || !trace.HasBlock()) return kNoValue;
  // Either the loss stored in the trace or one computed from the marker distance and the loss per
  // distance, as the report chooses.
  if (r.GetWaveTotalLossCalc() != 1) return trace.GetLoss12();
  const DspMarkerInfo info(&trace);
  const int32_t distance = info.GetDistance();
  const int32_t unitLoss = info.GetUnitLoss12();
  if (distance == kNoValue || unitLoss == kNoValue) return kNoValue;
  // The factor scales the product back to the unit of the loss: 2000000 and 350 give 700.
  return RoundToInt(distance * 0.000001 * unitLoss);
}

}  // namespace

std::string WaveHeadingText(const ReportData& r, const WaveCell& cell, int32_t kind) {
  char text[256];
  const char* name = r.GetCoreNoItemName(kind, 0);
  switch (kind) {
    case 0:
      std::snprintf(text, sizeof text, "%s %s%d", name, r.GetCoreNoText(0), r.GetCoreNo(cell.Core));
      break;
    case 1: std::snprintf(text, sizeof text, "%s %s", name, r.GetCoreNoText2(cell.Direction)); break;
    case 2: {
      const int32_t loss = TotalLossOf(r, cell);
      // A trace without a usable loss prints dashes, so the heading keeps its shape.
      const char* value = loss == kNoValue || !gZeltoLib ? "-.---" : gZeltoLib->FormatLevel(loss, 1);
      std::snprintf(text, sizeof text, "%s %sdB", name, value);
      break;
    }
    case 3:
      // A whole-trace cell has event 0 or -1 and gets the text without a number.
      if (cell.Event > 0)
        std::snprintf(text, sizeof text, "%s %s%d", name, r.GetCoreNoText(3), cell.Event);
      else
        std::snprintf(text, sizeof text, "%s %s", name, r.GetCoreNoText(3));
      break;
    // Passed through a format of its own, so that a percent sign in the report's text prints as it
    // stands.
    case 4: case 5: case 6: case 7: case 8: std::snprintf(text, sizeof text, "%s", r.GetCoreNoText(kind)); break;
    default: return "";
  }
  return text;
}

// Numbers are padded to four places: page 7 of chapter 2 gives "   2 -    7". PaintPageNumber
// counts this padding in the width.
std::string WavePageNumberText(const ReportData& r, int32_t number) {
  char text[64];
  if (r.GetWaveChkChapter() != 0)
    std::snprintf(text, sizeof text, "%4d - %4d", r.GetWaveChapterNum(), number);
  else
    std::snprintf(text, sizeof text, "%4d", number);
  return text;
}

// ---- The window

WaveForm::WaveForm(platform::Window* parent, int32_t firstPage, int32_t lastPage)
    : platform::Window(parent), drawer_(std::make_unique<DrawWaveForm>()), firstPage_(firstPage), lastPage_(lastPage) {
  SetStyle(platform::kWsChild);
  // An invalid range becomes 0, which the paging methods take as the whole document.
  if (firstPage_ < 1 || lastPage_ < firstPage_) firstPage_ = lastPage_ = 0;
  if (const ReportData* r = GlobalReportData()) shape_ = WaveShapeOf(*r);
}

// Defined where DrawWaveForm is a complete type, as the unique_ptr needs in order to delete it.
WaveForm::~WaveForm() = default;

void WaveForm::SetupWindow() {
  platform::Window::SetupWindow();
  // Read again, since the report may have been set or changed after construction.
  if (const ReportData* r = GlobalReportData()) shape_ = WaveShapeOf(*r);
  platform::Printer* printer = gZeltoApp ? gZeltoApp->PeekPrinter() : nullptr;
  if (!printer) return;
  printer->Data().MinPage = 1;
  printer->Data().MaxPage = PrintedPageCount();
}

int32_t WaveForm::CountCells() const { return CountWaveCells(shape_); }

// Builds the page count of each trace on first use and keeps it, because it means loading a trace
// file per entry. It is used at one cell per page, where cell page t is trace t.
const std::vector<int32_t>& WaveForm::PagesPerTrace() {
  if (pagesRead_) return pagesPerTrace_;
  pagesRead_ = true;
  pagesPerTrace_.clear();
  const ReportData* r = GlobalReportData();
  if (!r) return pagesPerTrace_;
  const int32_t traces = CountWaveCells(shape_);
  pagesPerTrace_.reserve(static_cast<size_t>(traces));
  for (int32_t t = 0; t < traces; ++t) {
    const std::vector<WaveCell> cells = WavePageCells(shape_, t);
    ZeltoOtdrData trace;
    std::vector<bool> comments;
    if (!cells.empty() && LoadEventListTrace(*r, cells[0], trace))
      for (int32_t i = 0; i < trace.UsedEventCount(); ++i) comments.push_back(trace.Events[i].Comment[0] != 0);
    // A trace that cannot be loaded still takes its page.
    pagesPerTrace_.push_back(comments.empty() ? 1 : EventListPageCount(comments));
  }
  return pagesPerTrace_;
}

int32_t WaveForm::DocumentPageCount() {
  if (shape_.PerPage != 1) return CountCellPages(shape_);
  int32_t pages = 0;
  for (int32_t p : PagesPerTrace()) pages += p;
  return std::max(pages, 1);
}

// A valid range gives its own length, so pages 3 to 5 print as 3 pages.
int32_t WaveForm::PrintedPageCount() {
  if (firstPage_ > 0) return lastPage_ - firstPage_ + 1;
  return DocumentPageCount();
}

WaveDocumentPage WaveForm::Locate(int32_t documentPage) {
  // With several cells no trace runs over to further pages, so PageOfTrace is 0 and every page
  // gets the header.
  if (shape_.PerPage != 1) return {documentPage - 1, 0};
  return LocateWavePage(PagesPerTrace(), documentPage);
}

void WaveForm::EvGetMinMaxInfo(platform::MinMaxInfo& info) {
  if (!gZeltoApp || gZeltoApp->PrintingCount == 0) return platform::Window::EvGetMinMaxInfo(info);
  // While printing, the window may have to grow to the size of a printer page, beyond the usual
  // screen limits.
  info.maxSize = {32000, 32000};
  info.maxPosition = {32000, 32000};
  info.maxTrackSize = {32000, 32000};
}

// Draws the one page that the print data names in FromPage, and does nothing outside printing. The
// shape and the metrics come first, since Locate and the painting helpers read them.
void WaveForm::Paint(platform::Dc& dc, bool, const platform::Rect& rect) {
  platform::Printer* printer = gZeltoApp ? gZeltoApp->PeekPrinter() : nullptr;
  const ReportData* r = GlobalReportData();
  if (!printer || gZeltoApp->PrintingCount == 0 || !r || !gZeltoLib) return;
  if (rect.right - rect.left <= 0 || rect.bottom - rect.top <= 0) return;
  shape_ = WaveShapeOf(*r);
  dc.SetBackMode(platform::BackMode::Transparent);
  platform::PrintData& data = printer->Data();
  const int32_t p = data.FromPage < 1 ? 1 : data.FromPage;

  const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
  w_ = (width - kWaveLeftMargin) / kWaveGridColumns;
  h_ = height / kWaveGridLines;
  gZeltoLib->MakePrintFont(font_, dc, h_, w_);
  const platform::FontSpec oldFont = dc.SelectFont(font_);
  // Up to six cells leave room for ten lines at one and a half line heights; with eight there is
  // room for the title alone.
  headerHeight_ = shape_.PerPage < 7 ? (h_ + h_ / 2) * 10 : 3 * h_;

  data.MinPage = 1;
  data.MaxPage = PrintedPageCount();
  // Range pages are the document's pages from the first one on: the cells, the page number and
  // the pages of a trace all follow from the document page.
  documentPage_ = firstPage_ > 0 ? firstPage_ - 1 + p : p;
  const WaveDocumentPage at = Locate(documentPage_);

  // The continuation pages of an event list go without the header.
  if (at.PageOfTrace == 0) PaintHeader(dc, rect);
  PaintPageNumber(dc, rect, r->GetWaveStartPage() + documentPage_ - 1);
  if (HasEventCells(shape_))
    PaintEventCells(dc, rect, at.CellPage);
  else
    PaintTraceCells(dc, rect, at.CellPage, at.PageOfTrace);
  dc.SelectFont(oldFont);
}

void WaveForm::PaintHeader(platform::Dc& dc, const platform::Rect& rect) {
  const ReportData& r = *GlobalReportData();
  const int32_t x0 = kWaveLeftMargin, width = rect.right - rect.left;
  platform::FontSpec title;
  gZeltoLib->MakePrintFont(title, dc, Trunc(h_ * 1.2), Trunc(w_ * 1.5));
  const platform::FontSpec old = dc.SelectFont(title);
  const std::string text = Cut(r.GetWaveTitle(), kTitleLength);
  const int32_t length = static_cast<int32_t>(text.size());
  // Centres the title by its byte count, as a double-byte character takes two columns; the factor
  // 1.5 matches the wider title font.
  CellText(dc, x0 + Trunc(((width - x0) - length * w_ * 1.5) / 2), h_, text);
  dc.SelectFont(old);
  if (shape_.PerPage >= 7) return;  // eight cells: the title alone

  const int32_t m = RptLayoutData::GetMaxItemNameLength();
  for (int32_t i = 0; i < kHeaderSlots; ++i) {
    const int32_t kind = r.GetWaveItem(i);
    if (kind == kHeaderItemNone) continue;
    // Slots fill the left column from top to bottom, six to a column: slot 7 is the second line on
    // the right.
    const int32_t x = x0 + (i / 6) * ((width - x0) / 2);
    const int32_t y = (i % 6) * (h_ + h_ / 2) + 3 * h_;
    if (RptLayoutData::GetItemClass(kind) == 1) {
      CellText(dc, x, y, Cut(r.GetItemValue(kind), kHeaderItemValueLength));
    } else {
      CellText(dc, x, y, RptLayoutData::GetItemName(kind));
      // Values start one column after the longest item name, so they line up, and are cut shorter
      // by that name width.
      CellText(dc, x + (m + 1) * w_, y, Cut(r.GetItemValue(kind), kHeaderItemValueLength - m));
    }
    Underline(dc, x, x + (width - x0) / 2 - 2 * w_, y + h_);
  }
}

void WaveForm::PaintPageNumber(platform::Dc& dc, const platform::Rect& rect, int32_t number) {
  const ReportData& r = *GlobalReportData();
  if (r.GetWaveChkPage() != 1) return;
  const std::string text = WavePageNumberText(r, number);
  const int32_t length = static_cast<int32_t>(text.size());
  const int32_t width = rect.right - rect.left;
  // One and a half lines above the lower edge, or at the very top.
  const int32_t y = r.GetWavePositionAB() == 1 ? Trunc(rect.bottom - 1.5 * h_) : 0;
  int32_t x = 0;
  switch (r.GetWavePositionRCL()) {
    case 0: x = rect.right - length * w_; break;
    case 1: x = kWaveLeftMargin + Trunc(((width - kWaveLeftMargin) - length * w_ * 1.5) / 2); break;
    case 2: x = kWaveLeftMargin; break;
    default: break;
  }
  CellText(dc, x, y, text);
}

platform::Rect WaveCellRect(const platform::Rect& page, int32_t header, int32_t h, int32_t perPage, int32_t i) {
  const int32_t W = page.right - page.left, H = page.bottom - page.top, m = kWaveLeftMargin, T = header;
  const int32_t q = std::max(perPage, 1);
  platform::Rect c;
  // Four or more cells stand in two columns with q / 2 rows. With six cells and 2400 units below
  // the header, rows are 800 high and cell 3 is the right cell of the second row. The width is cut
  // to 95 percent to leave a gap between columns.
  if (q >= 4) {
    c.left = m + ((W - m) / 2) * (i % 2);
    c.top = T + ((H - T) / (q / 2)) * ((i % q) / 2) - h;
    c.right = c.left + Trunc(((W - m) / 2) * 0.95);
    c.bottom = c.top + (H - T) / (q / 2);
  } else {
    // One or two cells are centred at two thirds of the width and half the height. A single cell
    // thus leaves the lower half free for the event list.
    c.left = m + (W - m) / 6;
    c.top = T + ((H - T) / 2) * i;
    c.right = c.left + ((W - m) / 3) * 2;
    c.bottom = c.top + (H - T) / 2;
  }
  return c;
}

void WaveForm::PaintTraceCells(platform::Dc& dc, const platform::Rect& rect, int32_t cellPage, int32_t pageOfTrace) {
  const std::vector<WaveCell> cells = WavePageCells(shape_, cellPage);
  for (size_t i = 0; i < cells.size(); ++i) {
    // Further pages of a trace continue its event list without graph or heading.
    PaintCell(dc, rect, static_cast<int32_t>(i), cells[i], pageOfTrace == 0, pageOfTrace == 0);
    if (shape_.PerPage == 1) PaintEventList(dc, cells[i], pageOfTrace);
  }
}

void WaveForm::PaintEventCells(platform::Dc& dc, const platform::Rect& rect, int32_t cellPage) {
  const int32_t image = GlobalReportData()->GetWaveImage();
  // Event cells draw their graph for the odd image kinds; for the others just the heading is
  // printed.
  const bool markers = image == 1 || image == 3 || image == 5;
  const std::vector<WaveCell> cells = WavePageCells(shape_, cellPage);
  for (size_t i = 0; i < cells.size(); ++i) PaintCell(dc, rect, static_cast<int32_t>(i), cells[i], markers, true);
}

void WaveForm::PaintCell(platform::Dc& dc, const platform::Rect& rect, int32_t index, const WaveCell& cell,
                         bool withGraph, bool withHeading) {
  const ReportData& r = *GlobalReportData();
  cell_ = WaveCellRect(rect, headerHeight_, h_, shape_.PerPage, index);
  // The heading is measured in 64ths of the cell width, so it scales with the cell.
  cw_ = (cell_.right - cell_.left) / 64;
  if (withHeading) PaintCellHeading(dc, cell);
  if (!withGraph) return;
  // The heading takes the top six units, and its underline lies at five.
  const platform::Rect graph{cell_.left, cell_.top + 6 * cw_, cell_.right, cell_.bottom};
  const std::string path = WaveCellPath(r, cell);
  const int32_t image = r.GetWaveImage();
  const int32_t masterEvents = image % 2 == 1 ? r.GetCoreUsable(cell.Core) : 0;
  // Entry 0 and the whole-trace value both become -1 for the drawer.
  const int32_t event = cell.Event > 0 ? cell.Event : -1;
  if (image == 2 || image == 3)
    drawer_->DrawKX4340Image(cell.Direction, dc, graph, path.c_str(), masterEvents, event);
  else if (image == 4 || image == 5)
    drawer_->DrawKX5850Image(cell.Direction, dc, graph, path.c_str(), masterEvents, event);
  else
    drawer_->DrawNormalImage(cell.Direction, dc, graph, path.c_str(), masterEvents, event);
  // Later text on the page relies on this font, whatever the drawer selected.
  dc.SelectFont(font_);
}

void WaveForm::PaintCellHeading(platform::Dc& dc, const WaveCell& cell) {
  const ReportData& r = *GlobalReportData();
  platform::FontSpec font;
  gZeltoLib->MakePrintFont(font, dc, 2 * cw_, cw_);
  const platform::FontSpec old = dc.SelectFont(font);
  // Whole-trace cells and event cells have separate sets of heading items.
  const bool firstSet = cell.Event <= 0;
  for (int32_t k = 0; k < kCoreNoParts; ++k) {
    const int32_t kind = firstSet ? r.GetCoreNoItem(k) : r.GetCoreNoItem2(k);
    if (kind == kCoreNoNone) continue;
    // Columns start 22 units apart and are underlined for 20, so column 2 ends at 64, the full
    // cell width.
    const int32_t x = cell_.left + 22 * k * cw_, y = cell_.top + 3 * cw_;
    CellText(dc, x, y, WaveHeadingText(r, cell, kind));
    Underline(dc, x, x + 20 * cw_, y + 2 * cw_);
  }
  dc.SelectFont(old);
}

void WaveForm::PaintEventList(platform::Dc& dc, const WaveCell& cell, int32_t pageOfTrace) {
  const ReportData& r = *GlobalReportData();
  ZeltoOtdrData trace;
  // If the trace does not load, the space below the graph stays blank.
  if (!LoadEventListTrace(r, cell, trace)) return;
  DspEventList list(nullptr);
  list.BuildTitles();
  // The caption and titles fill lines just above kEventListFirstLine; later pages use that space
  // for rows.
  if (pageOfTrace == 0) {
    CellText(dc, kWaveLeftMargin, kEventListCaptionLine * h_, gZeltoLib->GetText(kTextEventList));
    char line1[DspEventList::kLineSize], line2[DspEventList::kLineSize];
    list.GetTitleLines(line1, line2);
    CellText(dc, kWaveLeftMargin, (kEventListFirstLine - 2) * h_, line1);
    CellText(dc, kWaveLeftMargin, (kEventListFirstLine - 1) * h_, line2);
  }
  std::vector<bool> comments;
  // Must test comments just as PagesPerTrace does, or rows would fall on pages that were not
  // counted.
  for (int32_t i = 0; i < trace.UsedEventCount(); ++i) comments.push_back(trace.Events[i].Comment[0] != 0);
  for (const EventListLine& l : LayEventListPage(comments, pageOfTrace)) {
    char row[DspEventList::kLineSize], comment[DspEventList::kCommentSize];
    // Fetches both texts each time, as a row and its comment arrive as two separate lines.
    list.GetRowText(row, comment, l.Row, &trace);
    if (l.Comment)
      CellText(dc, kWaveLeftMargin + 6 * w_, l.Line * h_, comment);
    else
      CellText(dc, kWaveLeftMargin, l.Line * h_, row);
  }
}
