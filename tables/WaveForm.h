// The waveform report pages: a window that is never shown and paints one printer page per Paint
// while the application prints or previews. A page has the header (title and twelve items),
// the page number and 1, 2, 4, 6 or 8 trace cells, each a trace graph with a three-item heading.
// Cells show whole traces, or one master event each (in the order of cores or of events); with
// one cell a page the trace's event list follows the graph and runs on over the next pages.
//
// Which cells a page holds is pure arithmetic on the report's shape (below), so any page paints
// the same whatever was painted before it: the preview shows pages in any order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "platform/gdi/DrawTypes.h"

class DrawWaveForm;
class ReportData;
class ZeltoOtdrData;

inline constexpr int32_t kWaveGridColumns = 104;
inline constexpr int32_t kWaveGridLines = 80;
inline constexpr int32_t kWaveLeftMargin = 90;
// The event list of the one-cell format: its caption, titles and first row on a trace's first
// page, rows from line 1 on its later pages, and the last line that is still on the page.
inline constexpr int32_t kEventListCaptionLine = 45;
inline constexpr int32_t kEventListFirstLine = 49;
inline constexpr int32_t kEventListLastLine = kWaveGridLines - 1;

// What the paging depends on.
struct WaveShape {
  int32_t Cores = 0;         // NumberOfCore
  int32_t TwoWay = 0;        // the master measures both directions
  int32_t PerPage = 1;       // cells a page: 1, 2, 4, 6 or 8
  int32_t EventPrint = 0;    // cells of one master event each
  int32_t Order = 0;         // per-event cells: 0 in the order of cores, 1 of events
  int32_t MasterEvents = 0;  // the master's event count (E)
  int32_t RefEntries[2] = {0, 0};  // event entries of the reference trace of each site (R: site 1)
};
WaveShape WaveShapeOf(const ReportData& report);
// Cells a page for the layout's page format 0..4 (out of range: 1).
int32_t WaveCellsPerPage(int32_t waveFormat);
// Whether the cells show master events rather than whole traces.
bool HasEventCells(const WaveShape& s);
// The cells of the whole report; never negative.
int32_t CountWaveCells(const WaveShape& s);
// Cell pages: the cells in pages of PerPage, at least 1 (a report without cells still shows a
// page). With one cell a page each trace is a cell page, which its event list may extend.
int32_t CountCellPages(const WaveShape& s);

// One cell of a page. Event -1: the whole trace; 0: the whole trace heading an event run;
// above 0: that event entry of the trace. Empty: the event has no counterpart in that
// direction, and the cell is an empty frame.
struct WaveCell {
  int32_t Core = 0;
  int32_t Direction = 0;
  int32_t Event = -1;
  bool Empty = false;
  friend bool operator==(const WaveCell&, const WaveCell&) = default;
};
// The cells of cell page g (0-based) in cell order; fewer than PerPage where the report ends.
std::vector<WaveCell> WavePageCells(const WaveShape& s, int32_t g);

// The one-cell format: the pages of a trace whose event list rows take one line, or two with
// a comment, and the rows page k (0-based) of that trace prints with their lines.
struct EventListLine {
  int32_t Row = 0;
  int32_t Line = 0;
  bool Comment = false;
  friend bool operator==(const EventListLine&, const EventListLine&) = default;
};
int32_t EventListPageCount(const std::vector<bool>& rowHasComment);
std::vector<EventListLine> LayEventListPage(const std::vector<bool>& rowHasComment, int32_t page);

// A document page of the one-cell format: which trace (cell page) and which of its pages.
struct WaveDocumentPage {
  int32_t CellPage = 0;
  int32_t PageOfTrace = 0;
};
// pagesPerTrace: the page count of each trace in order; d 1-based. Past the end: the last page.
WaveDocumentPage LocateWavePage(const std::vector<int32_t>& pagesPerTrace, int32_t d);

// Cell i of a page of perPage cells: page the client rectangle (its origin at 0, 0), header the
// header height, h the line height. The heading lies in its top 6 heading widths.
platform::Rect WaveCellRect(const platform::Rect& page, int32_t header, int32_t h, int32_t perPage, int32_t i);

// The trace file of a cell of the report: "" for an empty cell.
std::string WaveCellPath(const ReportData& report, const WaveCell& cell);
// The trace's rows as the one-cell event list shows them: the file's own events, or in master
// mode the master's events with the report's values and the master's names. false when the
// file does not load.
bool LoadEventListTrace(const ReportData& report, const WaveCell& cell, ZeltoOtdrData& trace);
// The heading text of item kind (CoreNoItemKind) for a cell; "" for kind 9 (none).
std::string WaveHeadingText(const ReportData& report, const WaveCell& cell, int32_t kind);
// The page number text as the layout prints it.
std::string WavePageNumberText(const ReportData& report, int32_t number);

class WaveForm : public platform::Window {
 public:
  // first, last: 1-based document pages of a range print; 0, 0 for the whole document (and a
  // preview page).
  WaveForm(platform::Window* parent, int32_t firstPage, int32_t lastPage);
  ~WaveForm() override;

  // Cells a page, and the printer's page range (Min 1, Max the page count).
  void SetupWindow() override;
  // One page: the page is the printer's From page (-1 reads as 1), rect the page.
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  // While printing the window may be as large as 32000 x 32000.
  void EvGetMinMaxInfo(platform::MinMaxInfo& info) override;

  int32_t CountCells() const;
  // The pages of the document (not of the range).
  int32_t DocumentPageCount();
  // The pages the printer is to print: the range, or the document.
  int32_t PrintedPageCount();
  const WaveShape& Shape() const { return shape_; }

  // The document page painted last and its header height.
  int32_t LastDocumentPage() const { return documentPage_; }
  int32_t HeaderHeight() const { return headerHeight_; }

 private:
  void PaintHeader(platform::Dc& dc, const platform::Rect& rect);
  void PaintPageNumber(platform::Dc& dc, const platform::Rect& rect, int32_t number);
  void PaintTraceCells(platform::Dc& dc, const platform::Rect& rect, int32_t cellPage, int32_t pageOfTrace);
  void PaintEventCells(platform::Dc& dc, const platform::Rect& rect, int32_t cellPage);
  void PaintCell(platform::Dc& dc, const platform::Rect& rect, int32_t index, const WaveCell& cell, bool withGraph,
                 bool withHeading);
  void PaintCellHeading(platform::Dc& dc, const WaveCell& cell);
  void PaintEventList(platform::Dc& dc, const WaveCell& cell, int32_t pageOfTrace);
  // The one-cell format's pages of each trace, read from the files once.
  const std::vector<int32_t>& PagesPerTrace();
  WaveDocumentPage Locate(int32_t documentPage);

  std::unique_ptr<DrawWaveForm> drawer_;
  platform::FontSpec font_;
  int32_t w_ = 0;
  int32_t h_ = 0;
  int32_t headerHeight_ = 0;
  int32_t firstPage_ = 0;
  int32_t lastPage_ = 0;
  int32_t documentPage_ = 0;
  WaveShape shape_;
  std::vector<int32_t> pagesPerTrace_;
  bool pagesRead_ = false;
  // The cell being painted: its rectangle and heading character width.
  platform::Rect cell_;
  int32_t cw_ = 0;
};
