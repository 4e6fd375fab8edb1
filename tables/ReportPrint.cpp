/*
 * Prints the total loss table, one page per Paint call: a table page for one group of cores and
 * one group of columns, or the limits summary as the last page. SetupWindow must run before the
 * first Paint, since it resets the page counters and gathers the statistics. Each further Paint
 * moves to the next column group and, after the last one, to the next core group.
 * AccumulateReportStatistics supplies the averages and ranges for the limits box and the summary,
 * and the verdicts for the quality column. Cell size, header height and column width are members
 * set early in a page and read by the methods that draw after that.
 */
#include "tables/ReportPrint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/ZeltoLib.h"
#include "platform/Printer.h"
#include "platform/gdi/Dc.h"
#include "report/ReportData.h"
#include "tables/TteCell.h"
#include "ui/ZeltoApp.h"

namespace {

// In device units, unlike the grid sizes below, which count character cells.
constexpr int32_t kLeftMargin = 90;
constexpr int32_t kGridColumns = 104;
constexpr int32_t kGridColumnsWithQuality = 106;  // the quality column takes two more widths
constexpr int32_t kGridRows = 63;
constexpr int32_t kMaxPrintSize = 32000;
constexpr int32_t kHeaderSlotsPerColumn = 6;
constexpr int32_t kHeaderValueCells = 50;
constexpr int32_t kSummaryCellWidth = 16;  // character widths

enum : int32_t {
  kTextCore = 167, kTextNo = 168, kTextType = 169, kTextDist = 170, kTextLossType = 171,
  kTextConnectionLoss = 172, kTextLossAndReflection = 173, kTextLoss = 174, kTextReflect = 177,
  kTextAverage = 179, kTextLimits = 180, kTextMax = 181, kTextMin = 182, kTextConnectorLoss = 183,
  kTextConnectorReflect = 184, kTextFusionLoss = 185, kTextOk = 492, kTextOr = 493, kTextNg = 494,
  kTextCoreNg = 495, kTextCoreOk = 496, kTextDistance = 508, kTextLengthLoss = 509,
  kTextSpliceLoss = 542, kTextReflectRow = 543, kTextLossAndReturnLoss = 562, kTextReturnLoss = 563,
  kTextConnectorReturnLoss = 565, kTextReturnLossRow = 566,
};

bool IsTwoSub(const ReportData& r) { return IsTteTwoSubColumns(r); }
bool IsOdd(int32_t v) { return v % 2 != 0; }
// Event and core counts are held to the fixed maxima, so loops over them stay within the report's
// tables.
int32_t Events(const ReportData& r) { return std::clamp(r.GetEventCount(0), 0, kMaxMasterEvents); }
int32_t Cores(const ReportData& r) { return std::clamp(r.NumberOfCore, 0, kMaxReportCores); }
int32_t Length(const char* text) { return static_cast<int32_t>(std::strlen(text)); }
// A table with two sub-columns has one more heading line, which names the two values.
int32_t HeadingRows(const ReportData& r) { return IsTwoSub(r) ? 5 : 4; }
// The limits are printed once: in a box under the table pages, or on the summary page when there
// is one.
bool LimitsUnderPages(const ReportData& r) { return r.GetRequirePrint() == 1 && !r.HasLimitsSummaryPage(); }

const char* TextOf(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ""; }

// Values are stored in thousandths: 1234 with "%7.2lf" prints as 1.23 behind three blanks.
std::string Value2(int32_t v, const char* format) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, format, v * 0.001);
  return buffer;
}

// The standard value a judged column's values count under.
int32_t SlotOf(int32_t code, int32_t kind, bool connector) {
  // Codes from 3 up pair off, so 3 gives slot 2 and 5 gives slot 3. Below 3, a connector or a
  // second value counts under slot 1 and anything else under slot 0.
  if (code >= 3) return (code - 1) / 2 + 1;
  return kind == 1 || connector ? 1 : 0;
}

// What the columns of the printed table are: the cell rules say what a column holds; the End
// column of A1/B holds no cell but still has its heading.
enum class PrintColumn { Spacer, Event, End, Ref1, Ref2, FiberLength, TotalLoss, LengthAndLoss };

PrintColumn PrintColumnOf(const ReportData& r, int32_t core, int32_t column) {
  // Sub-column 0 is enough here, since the kind is wanted for the whole column.
  const TteCell cell = TteCellOf(r, core, column, 0);
  switch (cell.Kind) {
    case TteCellRef1: return PrintColumn::Ref1;
    case TteCellRef2: return PrintColumn::Ref2;
    case TteCellFiberLength: return IsTwoSub(r) ? PrintColumn::LengthAndLoss : PrintColumn::FiberLength;
    case TteCellTotalLoss: return PrintColumn::TotalLoss;
    case TteCellEvent: return r.Event[cell.Event].End[0] == 1 ? PrintColumn::End : PrintColumn::Event;
    default: break;
  }
  // Reached when the column holds no known cell. Taking off REF1 gives the event index; the range
  // test comes before the array is read. An end event still gets its heading, and other columns
  // stay blank.
  const int32_t e = column - r.HasRef1Column();
  return e >= 0 && e < Events(r) && r.Event[e].End[0] == 1 ? PrintColumn::End : PrintColumn::Spacer;
}

// A cell as printed: the screen's text, except that a total loss prints in the two-decimal
// level form and one it cannot show prints as zero.
std::string PrintedCellText(const ReportData& r, const TteCell& cell, double kmPerUnit) {
  // No cell prints nothing, while a cell that exists but cannot be edited prints an asterisk.
  if (!TteCellExists(cell)) return std::string();
  if (!IsTteCellEditable(r, cell)) return "*";
  if (cell.Kind == TteCellFiberLength) return TteCellEditText(r, cell, kmPerUnit);
  if (cell.Kind == TteCellTotalLoss) {
    const int32_t v = TteCellValue(r, cell);
    const char* text = gZeltoLib ? gZeltoLib->FormatLevel(v == kNoValue ? 0 : v, -1) : "";
    // An asterisk can only have come from FormatLevel, so gZeltoLib is not null here.
    if (std::strchr(text, '*')) text = gZeltoLib->FormatLevel(0, -1);
    return text;
  }
  return TteCellShownText(r, cell, kmPerUnit);
}

}  // namespace

// LinesPerPage includes the headings: 20 cores make 24 lines, or 25 with two sub-columns.
TotalTablePageFormat TotalTablePageFormatOf(const ReportData& report) {
  return {HeadingRows(report) + report.GetCoresPerPage(), report.GetColumnsPerPage()};
}

// Sums, counts and extremes are kept per standard-value slot and per kind of value, 0 for the
// first sub-column and 1 for the second. It starts from an empty result, so it can be run again on
// the same object.
void AccumulateReportStatistics(const ReportData& r, ReportStatistics& out) {
  out = ReportStatistics{};
  const bool absolute = r.GetRequireCalcMode() != 0;
  const bool twoSub = IsTwoSub(r);
  const int32_t ref1 = r.HasRef1Column();
  const int32_t events = Events(r);
  // Column -1 of the walk is REF1, `events` REF2.
  const int32_t first = ref1 ? -1 : 0;
  const int32_t last = events + r.HasRef2Column();
  for (int32_t core = 0; core < Cores(r); ++core) {
    // An unusable core adds no value and is not marked as failed.
    if (r.GetCoreUsable(core) == 0) continue;
    for (int32_t p = first; p < last; ++p) {
      const bool isRef = p < 0 || p >= events;
      const int32_t site = p < 0 ? 0 : 1;
      // The fibre end is no joint to be judged.
      if (!isRef && r.Event[p].End[0] == 1) continue;
      const int32_t code = isRef ? r.RefColumnType[site] : r.Event[p].ColumnType;
      // Only odd type codes above 0 count.
      if (code <= 0 || !IsOdd(code)) continue;
      const bool connector = (isRef ? r.RefIsConnector[site] : r.Event[p].Connector[0]) == 1;
      // Turns the walk's index into a table column: with a REF1 column, -1 becomes 0 and event 0
      // becomes 1.
      const int32_t column = p + ref1;
      // Only a connector in a table with two sub-columns has a second value to count.
      for (int32_t k = 0; k < (twoSub && connector ? 2 : 1); ++k) {
        const int32_t t = SlotOf(code, k, connector);
        // A type code from a file may name no standard value.
        if (t < 0 || t >= kStandardValueSlots) continue;
        const TteCell cell = TteCellOf(r, core, column, k);
        // Judged before the test for a missing value, so the verdict does not depend on whether
        // the value is counted.
        if (IsTteCellNg(r, cell)) out.Ng[static_cast<size_t>(core)] = 1;
        const int32_t u = TteCellValue(r, cell);
        if (u == kNoValue) continue;
        const int32_t compared = absolute && u < 0 ? -u : u;  // u is never the no-value mark here
        LimitStatistic& s = out.Value[t][k];
        s.ComparedSum += compared;
        s.Sum += u;
        ++s.Count;
        // The first value of a slot starts its range.
        if (!s.Seen) {
          s.Seen = true;
          s.Min = s.Max = u;
          s.ComparedMin = s.ComparedMax = compared;
        } else if (compared < s.ComparedMin) {
          // Order is decided by the compared value, but the signed one is kept. In absolute mode
          // -300 and 200 give a Min of 200 and a Max of -300.
          s.Min = u;
          s.ComparedMin = compared;
        } else if (compared > s.ComparedMax) {
          s.Max = u;
          s.ComparedMax = compared;
        }
      }
    }
  }
  for (auto& slot : out.Value) {
    for (LimitStatistic& s : slot) {
      // A slot without values shows zeros, and the division below is never reached with a count of
      // 0.
      if (s.Count == 0) {
        s.Average = s.Min = s.Max = 0;
        continue;
      }
      const int64_t magnitude = s.ComparedSum < 0 ? -s.ComparedSum : s.ComparedSum;
      // Rounds halves away from zero on the magnitude: a sum of 7 over 2 gives 16 / 4 = 4, and -7
      // gives -4.
      int64_t average = (magnitude * 2 + s.Count) / (int64_t{s.Count} * 2);
      if (s.ComparedSum < 0) average = -average;
      // In absolute mode the average is one of magnitudes and takes its sign from the plain sum:
      // -300 and 200 give 250, turned into -250 because they add up to -100.
      if (absolute && s.Sum < 0) average = -average;
      s.Average = static_cast<int32_t>(average);
    }
  }
}

ReportPrint::ReportPrint(platform::Window* parent, ReportData& report) : platform::Window(parent, ""), report_(report) {}

ReportPrint::~ReportPrint() = default;

void ReportPrint::SetupWindow() {
  platform::Window::SetupWindow();
  // The value 1 tells Paint that the document starts and that it has to set the page range.
  firstPage_ = 1;
  coreGroup_ = 1;
  columnGroup_ = 1;
  pageNumber_ = report_.GetTtmStartPage();
  cores_ = Cores(report_);
  columns_ = TteColumnCount(report_);
  format_ = report_.GetTableFormat();
  quality_ = report_.GetTableAddition() == 1;
  AccumulateStatistics();
}

void ReportPrint::AccumulateStatistics() { AccumulateReportStatistics(report_, stats_); }

void ReportPrint::EvGetMinMaxInfo(platform::MinMaxInfo& info) {
  if (!gZeltoApp || gZeltoApp->PrintingCount == 0) return platform::Window::EvGetMinMaxInfo(info);
  // While printing, the window may grow past the screen, so that it can take the size of a printer
  // page.
  info.maxSize = {kMaxPrintSize, kMaxPrintSize};
  info.maxPosition = {kMaxPrintSize, kMaxPrintSize};
  info.maxTrackSize = {kMaxPrintSize, kMaxPrintSize};
}

void ReportPrint::Paint(platform::Dc& dc, bool, const platform::Rect& rect) {
  page_ = TotalTablePageFormatOf(report_);
  platform::Printer* printer = gZeltoApp ? gZeltoApp->PeekPrinter() : nullptr;
  // Outside a print run the method leaves before any counter moves, so a screen repaint cannot
  // skip a page.
  if (!printer || gZeltoApp->PrintingCount == 0 || !gZeltoLib) return;
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  dc.SetBackMode(platform::BackMode::Transparent);

  x0_ = kLeftMargin;
  // Cut to whole units: 5200 units beside the margin give 50 per character, or 49 with the quality
  // column.
  w_ = (rect.right - rect.left - kLeftMargin) / (quality_ ? kGridColumnsWithQuality : kGridColumns);
  h_ = (rect.bottom - rect.top) / kGridRows;
  gZeltoLib->MakePrintFont(font_, dc, h_, w_);
  const platform::FontSpec oldFont = dc.SelectFont(font_);

  const int32_t columnPages = std::max(report_.GetColumnPageCount(), 1);
  const int32_t total = report_.GetTotalTablePageCount(1);
  platform::PrintData& data = printer->Data();
  if (firstPage_ == 1) {
    data.MinPage = 1;
    data.MaxPage = total;
    if (report_.GetTablePrintPages() == 1) {
      // A stored range is held inside the document.
      const int32_t from = std::clamp(report_.GetTablePrintFrom() + 1, 1, std::max(total, 1));
      // Never below the start, so at least one page is printed.
      const int32_t to = std::clamp(report_.GetTablePrintTo() + 1, from, std::max(total, 1));
      // Pages run across the columns first. With 4 column pages, page 6 is column group 2 of core
      // group 2.
      columnGroup_ = (from - 1) % columnPages + 1;
      coreGroup_ = (from - 1) / columnPages + 1;
      // MaxPage is now the number of pages to print, not the last page number: 3..5 gives 3.
      data.MaxPage = to - from + 1;
      // The pages keep the numbers they have in the whole document.
      pageNumber_ = report_.GetTtmStartPage() + from - 1;
    }
  } else if (columnGroup_ >= columnPages) {
    // The columns of this core group are finished, so the next cores start again at the first
    // columns.
    columnGroup_ = 1;
    ++coreGroup_;
  } else {
    ++columnGroup_;
  }

  // Comes before the table or summary, because it sets headerHeight_, where they begin.
  PaintHeader(dc, rect);
  PaintPageNumber(dc, rect, pageNumber_);
  ++pageNumber_;
  // Works out the page's place in the whole document: with 4 column pages, core group 3 and column
  // group 1 make page 9. The summary is the page whose place equals the total.
  if (report_.HasLimitsSummaryPage() && (coreGroup_ - 1) * columnPages + columnGroup_ == total)
    PaintSummaryPage(dc);
  else
    PaintTablePage(dc);
  ++firstPage_;
  // font_ belongs to this object, so the context gets its former font back.
  dc.SelectFont(oldFont);
}

void ReportPrint::Text(platform::Dc& dc, int32_t x, int32_t y, const char* text) const {
  // Blanks around a text print nothing; the printer is spared a glyph for each.
  int32_t lead = 0;
  while (text[lead] == ' ') ++lead;
  // A text of blanks only gives 0 here and is not drawn. Leading blanks are not lost, as x moves
  // right by one character width for each.
  int32_t n = Length(text + lead);
  while (n > 0 && text[lead + n - 1] == ' ') --n;
  if (n > 0) gZeltoLib->DrawCellText(dc, x + lead * w_, y, text + lead, false, n);
}

void ReportPrint::CentredText(platform::Dc& dc, int32_t centre, int32_t y, const char* text, bool roundUp) const {
  // Blanks count in the length, so values formatted to the same width keep their decimal points in
  // line. Five characters start 2 cells left of the centre, or 3 with roundUp.
  const int32_t n = Length(text);
  Text(dc, centre - (roundUp ? (n + 1) / 2 : n / 2) * w_, y, text);
}

void ReportPrint::Line(platform::Dc& dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
  dc.MoveTo({x0, y0});
  dc.LineTo({x1, y1});
}

void ReportPrint::PaintHeader(platform::Dc& dc, const platform::Rect& rect) {
  const int32_t width = rect.right - x0_;
  platform::FontSpec title;
  title.height = static_cast<int32_t>(h_ * 1.2);
  title.width = static_cast<int32_t>(w_ * 1.5);
  title.weight = 400;
  title.charset = platform::kDefaultCharset;
  title.outPrecision = platform::kOutTrueTypePrecision;
  title.quality = platform::kDraftQuality;
  title.pitchAndFamily = platform::kFixedPitch | platform::kFamilyRoman;
  dc.SelectFont(title);
  const char* text = report_.GetTableTitle();
  // Centred with the title's own character width, which is one and a half times w_.
  Text(dc, x0_ + static_cast<int32_t>((width - Length(text) * w_ * 1.5) / 2), h_, text);
  dc.SelectFont(font_);

  const int32_t nameLength = RptLayoutData::GetMaxItemNameLength();
  for (int32_t i = 0; i < kHeaderSlots; ++i) {
    const int32_t kind = report_.GetTableItem(i);
    const int32_t itemClass = RptLayoutData::GetItemClass(kind);
    if (itemClass == 2) continue;
    // Slots 0..5 go down the left half and 6..11 down the right, one and a half lines apart. Slot
    // 7 is the second on the right, at about 4.5 * h_.
    const int32_t y = (i % kHeaderSlotsPerColumn) * (h_ + h_ / 2) + 3 * h_;
    const int32_t x = x0_ + (i / kHeaderSlotsPerColumn) * (width / 2);
    // This class prints its value without a name, over the full 50 cells. Otherwise the value
    // starts one cell behind the longest name, so that all values line up.
    if (itemClass == 1) {
      gZeltoLib->DrawCellText(dc, x, y, report_.GetItemValue(kind), false, kHeaderValueCells);
    } else {
      Text(dc, x, y, RptLayoutData::GetItemName(kind));
      gZeltoLib->DrawCellText(dc, x + (nameLength + 1) * w_, y, report_.GetItemValue(kind), false,
                              std::max(kHeaderValueCells - nameLength, 0));
    }
    Line(dc, x, y + h_, x + width / 2 - 2 * w_, y + h_);
  }
  // About 15 lines; the last slot's underline lies near 11.5 * h_, which leaves room above the
  // table.
  headerHeight_ = (h_ + h_ / 2) * 10;
}

void ReportPrint::PaintPageNumber(platform::Dc& dc, const platform::Rect& rect, int32_t number) {
  if (report_.GetTtmChkPage() != 1) return;
  char text[32];
  if (report_.GetTtmChkChapter() != 0)
    std::snprintf(text, sizeof text, "%4d - %4d", report_.GetTtmChapterNum(), number);
  else
    std::snprintf(text, sizeof text, "%4d", number);
  const int32_t n = Length(text);
  const int32_t y = report_.GetTtmPositionAB() == 1 ? 62 * h_ : 0;
  int32_t x = 0;
  switch (report_.GetTtmPositionRCL()) {
    case 0: x = rect.right - n * w_; break;
    case 1: x = x0_ + static_cast<int32_t>(((rect.right - x0_) - n * w_ * 1.5) / 2); break;
    case 2: x = kLeftMargin; break;
    default: break;
  }
  Text(dc, x, y, text);
}

int32_t ReportPrint::FirstColumn() const { return (columnGroup_ - 1) * page_.ColumnsPerPage; }

int32_t ReportPrint::FirstCore() const { return (coreGroup_ - 1) * report_.GetCoresPerPage(); }

void ReportPrint::PaintTablePage(platform::Dc& dc) {
  const ReportData& r = report_;
  const bool two = IsTwoSub(r);
  const bool b1 = !two;  // A1 and B
  const int32_t x0 = x0_, y0 = headerHeight_, h = h_, w = w_;
  const int32_t L = page_.LinesPerPage;
  // One column for the core numbers and eight for values, with a tenth for the verdict if quality
  // is on.
  const int32_t n = quality_ ? 10 : 9;
  const int32_t q = kGridColumns * w / n;
  q_ = q;
  const int32_t rest = kGridColumns * w % n;
  // The quality column also takes the two extra widths and the remainder of the division. With w
  // 50, ten columns of 520 and 100 more make 5300, exactly the 106 widths of that grid.
  const int32_t xR = x0 + n * q + (quality_ ? 2 * w + rest : 0);

  // The grid.
  Line(dc, x0, y0, x0, y0 + L * h);
  if (quality_) Line(dc, xR, y0, xR, y0 + L * h);
  Line(dc, x0 + q, y0, x0 + q, y0 + 3 * h);
  // With two sub-columns a heading spans a pair, so only the odd lines, where a pair begins, are
  // drawn.
  for (int32_t k = 2; k <= 8; ++k)
    if (k % 2 == 1 || b1) Line(dc, x0 + k * q, y0 + h, x0 + k * q, y0 + 3 * h);
  Line(dc, x0 + 9 * q, y0, x0 + 9 * q, y0 + L * h);
  // Distances are printed centred on the boundary between columns, so the lines of this row stand
  // in the middle of a column or pair and not on its edge.
  if (b1) {
    for (int32_t k = 1; k <= 9; ++k) Line(dc, x0 + k * q - q / 2, y0 + 3 * h, x0 + k * q - q / 2, y0 + 4 * h);
  } else {
    Line(dc, x0 + q - q / 2, y0 + 3 * h, x0 + q - q / 2, y0 + 4 * h);
    for (int32_t k = 2; k <= 8; k += 2) Line(dc, x0 + k * q, y0 + 3 * h, x0 + k * q, y0 + 4 * h);
  }
  for (int32_t k = 1; k <= 9; ++k) Line(dc, x0 + k * q, y0 + 4 * h, x0 + k * q, y0 + L * h);
  Line(dc, x0, y0, xR, y0);
  Line(dc, x0 + q, y0 + h, x0 + 9 * q, y0 + h);
  Line(dc, x0, y0 + 2 * h, x0 + 9 * q, y0 + 2 * h);
  Line(dc, x0, y0 + 3 * h, x0 + 9 * q, y0 + 3 * h);
  if (two) Line(dc, x0, y0 + 4 * h, x0 + 9 * q, y0 + 4 * h);
  for (int32_t i = b1 ? 4 : 5; i <= L; ++i) Line(dc, x0, y0 + i * h, xR, y0 + i * h);

  // The fixed headings.
  CentredText(dc, x0 + q / 2, y0, TextOf(kTextCore));
  CentredText(dc, x0 + q / 2, y0 + h, TextOf(kTextNo));
  CentredText(dc, x0 + q / 2, y0 + 2 * h, TextOf(kTextType));
  CentredText(dc, x0 + q / 4, y0 + 3 * h, TextOf(kTextDist));
  const int32_t over = format_ == 1 ? kTextLossAndReflection : format_ == 2 ? kTextLossAndReturnLoss : kTextConnectionLoss;
  CentredText(dc, x0 + 5 * q, y0, TextOf(over));
  int32_t ax = 0;
  const int32_t ay = y0 + 4 * h;
  if (two) {
    CentredText(dc, x0 + q / 2, y0 + 4 * h, TextOf(kTextLossType));
    // All sub-headings start at one fixed offset in their column, taken from the length of this
    // one text; the loop below adds whole columns to it.
    ax = x0 + q + q / 2 - Length(TextOf(kTextLossType)) / 2 * w;
  }
  if (quality_) {
    const int32_t ids[3] = {kTextOk, kTextOr, kTextNg};
    for (int32_t k = 0; k < 3; ++k) {
      const char* text = TextOf(ids[k]);
      // Only the first of the three texts rounds its half length up.
      const int32_t t = k == 0 ? (Length(text) + 1) / 2 : Length(text) / 2;
      Text(dc, x0 + 9 * q + (2 * w + q) / 2 - t * w, y0 + (k + 1) * h, text);
    }
  }

  // The core names.
  const int32_t coresPerPage = r.GetCoresPerPage();
  for (int32_t i = 4; i < L; ++i) {
    const int32_t k = FirstCore() + i - 4;
    if (k >= kMaxReportCores) break;
    // The names start one line lower with two sub-columns, so the loop stops one line earlier and
    // stays inside the table.
    if (two && i >= L - 1) break;
    Text(dc, x0 + q / 2 - 2 * w, y0 + (two ? i + 1 : i) * h, r.GetCoreName(k));
  }

  // The columns of the page and their values.
  const int32_t s = FirstColumn();
  // Zero or less when no columns remain; then neither values nor verdicts are drawn.
  const int32_t m = std::min(page_.ColumnsPerPage, columns_ - s);
  int32_t rows = coresPerPage;
  // The last core group may be short: 45 cores at 20 per page leave 5 rows on its page.
  if (coreGroup_ * coresPerPage > cores_) rows = std::max(cores_ - FirstCore(), 0);
  const int32_t x1 = x0 + q, y1 = y0 + 4 * h;
  const int32_t span = two ? 2 * q : q;
  const double kmPerUnit = gZeltoLib->DistanceUnitFactor(-1);
  // Column kinds are asked of the page's first core, held to the last core there is, or 0 without
  // cores.
  const int32_t probeCore = std::min(FirstCore(), std::max(cores_ - 1, 0));
  char label[64];
  for (int32_t i = 0; i < m; ++i) {
    const int32_t column = s + i;
    const PrintColumn kind = PrintColumnOf(r, probeCore, column);
    // The position is computed from i, so a skipped column leaves its gap and does not pull the
    // next ones to the left.
    if (kind == PrintColumn::Spacer) continue;
    const int32_t left = x1 + i * span;
    const int32_t centre = left + span - span / 2;
    CentredText(dc, centre, y0 + h, r.GetColumnLabel(column), true);
    CentredText(dc, left, y0 + 3 * h, r.GetColumnDistanceText(column));
    const char* type = nullptr;
    switch (kind) {
      case PrintColumn::Ref1:
      case PrintColumn::Ref2: {
        const int32_t site = kind == PrintColumn::Ref1 ? 0 : 1;
        type = r.GetRefColumnLabel(site, r.GetEventTypeIndex(-1, r.RefIsConnector[site] == 1 ? 1 : 0), label,
                                   sizeof label);
        break;
      }
      case PrintColumn::FiberLength: type = TextOf(kTextDistance); break;
      case PrintColumn::TotalLoss: type = TextOf(kTextLengthLoss); break;
      case PrintColumn::Event: type = r.GetEventLabel(column - r.HasRef1Column(), label, sizeof label); break;
      // The end column and the combined length and loss column have no type text, so type stays
      // null.
      default: break;
    }
    if (type) CentredText(dc, centre, y0 + 2 * h, type);
    if (two) {
      const bool lengthAndLoss = kind == PrintColumn::LengthAndLoss;
      // The first sub-column is headed distance or loss; the second follows from the column's kind
      // and the table format.
      Text(dc, ax + 2 * i * q, ay, TextOf(lengthAndLoss ? kTextDistance : kTextLoss));
      if (lengthAndLoss)
        Text(dc, ax + (2 * i + 1) * q, ay, TextOf(kTextLengthLoss));
      else if (format_ == 1)
        Text(dc, ax + (2 * i + 1) * q, ay, TextOf(kTextReflect));
      else
        Text(dc, ax + (2 * i + 1) * q - w, ay, TextOf(kTextReturnLoss));
    }
    for (int32_t j = 0; j < rows; ++j) {
      const int32_t core = FirstCore() + j;
      const int32_t y = y1 + (two ? j + 1 : j) * h;
      for (int32_t sub = 0; sub < (two ? 2 : 1); ++sub) {
        // Asked for each core and sub-column separately, so cells of one column can differ in
        // being missing, starred or filled.
        const std::string text = PrintedCellText(r, TteCellOf(r, core, column, sub), kmPerUnit);
        if (!text.empty()) CentredText(dc, left + sub * q + q - q / 2, y, text.c_str());
      }
    }
  }

  if (quality_ && m > 0) {
    for (int32_t j = 0; j < rows; ++j) {
      const int32_t core = FirstCore() + j;
      const int32_t y = y1 + (two ? j + 1 : j) * h;
      // The rows stop at the last core, so the index stays inside the verdicts. The verdict covers
      // the core's columns on all pages, not just those shown here.
      Text(dc, x1 + 9 * q - q / 2, y, TextOf(stats_.Ng[static_cast<size_t>(core)] ? kTextCoreNg : kTextCoreOk));
    }
  }

  // Must come after the grid, since the box is laid out with q_ set above.
  if (LimitsUnderPages(r)) PaintLimitsBox(dc);
}

void ReportPrint::PaintLimitsBox(platform::Dc& dc) {
  const ReportData& r = report_;
  const int32_t q = q_, h = h_, x0 = x0_;
  // Columns are narrower with the quality column, so the label part takes four of them instead of
  // three.
  const int32_t b = quality_ ? 1 : 0;
  // Leaves two lines free below the table.
  const int32_t y2 = headerHeight_ + (page_.LinesPerPage + 2) * h;
  const int32_t set = r.GetLimitSet();
  const int32_t rows = IsTwoSub(r) ? 4 : 3;
  for (int32_t row = 0; row <= rows; ++row) Line(dc, x0, y2 + row * h, x0 + (b + 7) * q, y2 + row * h);
  Line(dc, x0, y2, x0, y2 + rows * h);
  for (int32_t k = 3; k <= 7; ++k) Line(dc, x0 + (b + k) * q, y2, x0 + (b + k) * q, y2 + rows * h);

  auto cellCentre = [&](int32_t k) { return x0 + (b + 3 + k) * q + q - q / 2; };
  const int32_t headings[4] = {kTextAverage, kTextLimits, kTextMax, kTextMin};
  for (int32_t k = 0; k < 4; ++k) CentredText(dc, cellCentre(k), y2, TextOf(headings[k]));
  auto valueRow = [&](int32_t row, int32_t labelId, const LimitStatistic& s, int32_t limit) {
    const int32_t y = y2 + row * h;
    Text(dc, x0, y, TextOf(labelId));
    const int32_t values[4] = {s.Average, limit, s.Max, s.Min};
    for (int32_t k = 0; k < 4; ++k) CentredText(dc, cellCentre(k), y, Value2(values[k], "%7.2lf").c_str());
  };
  // The box shows slots 0 and 1 only; values of higher type codes appear on the summary page.
  valueRow(1, kTextFusionLoss, stats_.Value[0][0], r.GetSpliceLimit(set, 0));
  valueRow(2, kTextConnectorLoss, stats_.Value[1][0], r.GetSpliceLimit(set, 1));
  if (IsTwoSub(r))
    valueRow(3, format_ == 2 ? kTextConnectorReturnLoss : kTextConnectorReflect, stats_.Value[1][1],
             r.GetReturnLimit(set, 1));
}

void ReportPrint::DrawBoxedText(platform::Dc& dc, int32_t x, int32_t y, int32_t rows, const char* text) {
  // With a null brush the rectangle draws only its outline and covers nothing already printed.
  const platform::Brush old = dc.SelectBrush(platform::Brush{platform::BrushStyle::Null, {}});
  dc.Rectangle({x, y, x + kSummaryCellWidth * w_, y + rows * h_});
  dc.SelectBrush(old);
  Text(dc, x, y, text);
}

void ReportPrint::PaintSummaryPage(platform::Dc& dc) {
  const ReportData& r = report_;
  const int32_t cell = kSummaryCellWidth * w_;
  const int32_t y0 = headerHeight_;
  const int32_t events = Events(r);
  const bool two = IsTwoSub(r);
  const int32_t set = r.GetLimitSet();
  auto left = [&](int32_t k) { return x0_ + k * cell; };
  auto centred = [](const char* text) {
    const int32_t n = Length(text);
    // Centres by leading blanks: a 4-character text gets 6 of them, which Text turns into an
    // offset. A text of 16 or more is left as it is.
    return std::string(n < kSummaryCellWidth ? static_cast<size_t>((kSummaryCellWidth - n) / 2) : 0, ' ') + text;
  };

  const int32_t headings[6] = {kTextType, kTextLossType, kTextAverage, kTextLimits, kTextMax, kTextMin};
  for (int32_t k = 0; k < 6; ++k) DrawBoxedText(dc, left(k), y0, 1, centred(TextOf(headings[k])).c_str());

  // The REF columns and the events but the fibre end: their codes and connector flags.
  struct Judged {
    int32_t code;
    bool connector;
  };
  std::vector<Judged> judged;
  if (r.HasRef1Column()) judged.push_back({r.RefColumnType[0], r.RefIsConnector[0] == 1});
  if (r.HasRef2Column()) judged.push_back({r.RefColumnType[1], r.RefIsConnector[1] == 1});
  // The last event is left out, as it is the fibre end.
  for (int32_t j = 0; j + 1 < events; ++j) judged.push_back({r.Event[j].ColumnType, r.Event[j].Connector[0] == 1});
  auto slotOfCode = [](int32_t code) { return (code - 1) / 2 + 1; };

  int32_t row = 1;
  for (int32_t t = 0; t < kStandardValueSlots; ++t) {
    // Slots 0 and 1 are listed even if no column uses them; higher ones need a column with their
    // code.
    bool listed = t < 2;
    bool reflection = false;
    for (const Judged& j : judged) {
      // For slots 0 and 1 any connector column counts, for the others only a connector with the
      // slot's own code.
      const bool same = t < 2 || slotOfCode(j.code) == t;
      if (slotOfCode(j.code) == t) listed = true;
      if (same && j.connector) reflection = true;
    }
    if (!listed) continue;
    // The second row needs a table with two sub-columns, and slot 0 never has one.
    reflection = reflection && two && t != 0;
    auto valueCells = [&](int32_t y, const LimitStatistic& s, int32_t limit) {
      const int32_t values[4] = {s.Average, limit, s.Max, s.Min};
      for (int32_t k = 0; k < 4; ++k) DrawBoxedText(dc, left(2 + k), y, 1, Value2(values[k], "%14.2lf").c_str());
    };
    const int32_t y = y0 + row * h_;
    // The name's box is two lines high when a second row follows, so it frames both.
    DrawBoxedText(dc, left(0), y, reflection ? 2 : 1, r.GetConnectName(t));
    DrawBoxedText(dc, left(1), y, 1, centred(TextOf(kTextSpliceLoss)).c_str());
    valueCells(y, stats_.Value[t][0], r.GetSpliceLimit(set, t));
    ++row;
    if (!reflection) continue;
    // Computed again after the row count moved on, so the second value lies directly below the
    // first.
    const int32_t y2 = y0 + row * h_;
    DrawBoxedText(dc, left(1), y2, 1, centred(TextOf(format_ == 2 ? kTextReturnLossRow : kTextReflectRow)).c_str());
    valueCells(y2, stats_.Value[t][1], r.GetReturnLimit(set, t));
    ++row;
  }
}
