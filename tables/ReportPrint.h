// The printed total table: a window that is never shown and paints one printer page per Paint
// while the application prints. Pages run across the column pages of a group of cores, then
// down to the next group; each page has the header block, the page number and the table, with
// the limits box under it, or is the limits summary page at the end of the document. The cells
// show what the editor's cells show (tables/TteCell.h).
#pragma once

#include <array>
#include <cstdint>

#include "platform/Window.h"
#include "platform/gdi/DrawTypes.h"
#include "report/ReportLossData.h"

class ReportData;

// Lines and columns a page of a table format (0 A1, 1 A2, 2 A3, 3 B) holds; the lines are the
// heading rows and the core rows.
struct TotalTablePageFormat {
  int32_t LinesPerPage = 0;
  int32_t ColumnsPerPage = 0;
};
TotalTablePageFormat TotalTablePageFormatOf(const ReportData& report);

inline constexpr int32_t kStandardValueSlots = 10;

// The values of one standard value and kind, in 0.001 dB. Minimum and maximum keep the value as
// measured; they are compared by magnitude in the absolute mode.
struct LimitStatistic {
  int32_t Count = 0;
  int64_t Sum = 0;
  int64_t ComparedSum = 0;
  bool Seen = false;
  int32_t ComparedMin = 0;
  int32_t ComparedMax = 0;
  int32_t Min = 0;
  int32_t Max = 0;
  int32_t Average = 0;
};

struct ReportStatistics {
  LimitStatistic Value[kStandardValueSlots][2];  // [slot][0 loss, 1 reflection or return loss]
  std::array<uint8_t, kMaxReportCores> Ng{};     // a core with a value beyond its limit
};
// One pass over the usable cores of the report.
void AccumulateReportStatistics(const ReportData& report, ReportStatistics& out);

class ReportPrint : public platform::Window {
 public:
  // report is not owned; it must outlive the window.
  ReportPrint(platform::Window* parent, ReportData& report);
  ~ReportPrint() override;

  // The counters back to the first page and the statistics made.
  void SetupWindow() override;
  // The next page (the printer's data tells the printout how many there are on the first one).
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  // While printing the window may be as large as 32000 x 32000.
  void EvGetMinMaxInfo(platform::MinMaxInfo& info) override;

  void AccumulateStatistics();
  const ReportStatistics& Statistics() const { return stats_; }

  // The page painted last (1-based groups) and the number the next page prints.
  int32_t ColumnGroup() const { return columnGroup_; }
  int32_t CoreGroup() const { return coreGroup_; }
  int32_t NextPageNumber() const { return pageNumber_; }

 private:
  void PaintHeader(platform::Dc& dc, const platform::Rect& rect);
  void PaintPageNumber(platform::Dc& dc, const platform::Rect& rect, int32_t number);
  void PaintTablePage(platform::Dc& dc);
  void PaintLimitsBox(platform::Dc& dc);
  void PaintSummaryPage(platform::Dc& dc);
  void DrawBoxedText(platform::Dc& dc, int32_t x, int32_t y, int32_t rows, const char* text);
  void Text(platform::Dc& dc, int32_t x, int32_t y, const char* text) const;
  void CentredText(platform::Dc& dc, int32_t centre, int32_t y, const char* text, bool roundUp = false) const;
  void Line(platform::Dc& dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;
  // The page's first table column and first core.
  int32_t FirstColumn() const;
  int32_t FirstCore() const;

  ReportData& report_;
  platform::FontSpec font_;
  int32_t w_ = 0;  // character width
  int32_t h_ = 0;  // line height
  int32_t x0_ = 90;
  int32_t headerHeight_ = 0;
  int32_t firstPage_ = 1;
  int32_t coreGroup_ = 1;
  int32_t columnGroup_ = 1;
  int32_t pageNumber_ = 1;
  int32_t q_ = 0;  // width of one table column
  int32_t cores_ = 0;
  int32_t columns_ = 0;
  int32_t format_ = 0;
  bool quality_ = false;
  TotalTablePageFormat page_;
  ReportStatistics stats_;
};
