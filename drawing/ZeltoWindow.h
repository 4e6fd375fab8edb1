// The single-trace print layout: a window that is never shown and paints one printer page per
// Paint on a grid of 86 columns by 65 rows: the header, on page 1 the chosen blocks (all
// traces, the current trace, the marker information), then the event table, which runs on
// over the later pages. The page geometry is pure arithmetic (below) so that any page paints
// the same whatever page was painted before it: a preview may show the pages in any order.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Window.h"
#include "platform/gdi/DrawTypes.h"

class ZeltoOtdrData;

inline constexpr int32_t kPrintColumns = 86;
inline constexpr int32_t kPrintRows = 65;
inline constexpr int32_t kPrintLeftMargin = 90;
inline constexpr int32_t kPrintHeaderRows = 9;

// What page 1 prints above the event table, and whether the table is printed.
struct TracePrintBlocks {
  bool MultiTrace = false;
  bool CurrentTrace = true;
  bool MarkerInformation = true;
  bool EventTable = true;
};
// The row below the header and the blocks of page 1.
int32_t RowAfterBlocks(const TracePrintBlocks& blocks);

// The page range and where page 1's event table starts.
struct TracePrintPlan {
  int32_t MaxPage = 1;
  int32_t TableRow = 0;  // kPrintRows when the table begins on page 2
};
// row: the row after the blocks of page 1; lines: the table's lines (events and comments).
TracePrintPlan PlanTracePrint(int32_t row, int32_t lines, bool eventTable);

// One event entry as the table lays it out.
struct PrintedEvent {
  bool Skipped = false;  // the start event has no line
  bool Comment = false;  // a comment line follows the event's line
};
std::vector<PrintedEvent> PrintedEventsOf(const ZeltoOtdrData& trace);
// The lines the page count reckons with: the events from the first one that belongs to the
// table (event 0 only while the reference point lies on or before it), each with its comment.
int32_t PrintedLineCount(const ZeltoOtdrData& trace);

// The event table of one page from event `first`, its title at `row`: place(event, row,
// comment) for each line in order. Returns the event the next page begins with
// (events.size() once the table is done).
template <typename Place>
int32_t LayEventTablePage(const std::vector<PrintedEvent>& events, int32_t first, int32_t row, Place&& place);
// The event page `page` begins its table with.
int32_t FirstEventOfPage(const std::vector<PrintedEvent>& events, int32_t tableRow, int32_t page);

class ZeltoWindow : public platform::Window {
 public:
  explicit ZeltoWindow(platform::Window* parent);

  // While the application prints the page may take the size of a printer page.
  void EvGetMinMaxInfo(platform::MinMaxInfo& info) override;
  // One page: the page number is the printer's From page.
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;

 private:
  void PaintHeader(platform::Dc& dc, const platform::Rect& rect);
  void PaintTraceGraph(platform::Dc& dc, const platform::Rect& rect, bool allTraces);
  void PaintMarkerInfo(platform::Dc& dc);
  void PaintEventTable(platform::Dc& dc, const ZeltoOtdrData* trace);
  int32_t X(int32_t column) const { return LeftMargin + column * ColumnWidth; }
  int32_t Y(int32_t row) const { return row * RowHeight; }

  platform::FontSpec Font;
  int32_t ColumnWidth = 0;
  int32_t RowHeight = 0;
  int32_t LeftMargin = kPrintLeftMargin;
  int32_t RightMargin = 0;
  int32_t Page = 1;
  int32_t Row = 0;
  int32_t NextEvent = 0;
};

template <typename Place>
int32_t LayEventTablePage(const std::vector<PrintedEvent>& events, int32_t first, int32_t row, Place&& place) {
  const int32_t count = static_cast<int32_t>(events.size());
  if (row >= kPrintRows - 1) return first;
  row += 4;  // the caption and the two title lines
  int32_t next = first < 0 ? 0 : first;
  for (; next < count; ++next) {
    const PrintedEvent& e = events[static_cast<size_t>(next)];
    if (e.Skipped) continue;
    if (row >= kPrintRows) break;  // this event begins the next page
    place(next, row++, false);
    if (e.Comment) place(next, row++, true);
  }
  return next;
}
