#include "drawing/ZeltoWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/GlobalObject.h"
#include "core/PaintGuard.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "drawing/DrawWaveForm.h"
#include "drawing/DspEventList.h"
#include "drawing/DspMarkerInfo.h"
#include "platform/Printer.h"
#include "platform/gdi/Dc.h"
#include "trace/OtdrDataList.h"
#include "trace/OtdrEventData.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoApp.h"

namespace {

constexpr int32_t kMaxWindowSize = 32000;
constexpr int32_t kGraphBlockRows = 25;
constexpr int32_t kMarkerBlockRows = 13;
constexpr int32_t kTitleRows = 4;
constexpr int32_t kPageOverhead = 13;  // the header and the table's title on every later page
constexpr int32_t kBlack = 0;

enum Texts : int32_t {
  kProductText = 2,
  kDistanceText = 6,
  kSpliceLossText = 7,
  kReturnLossText = 8,
  kMarkerText = 15,
  kPageText = 126,
  kFileNameText = 127,
  kLabelText = 128,
  kCurrentTraceText = 129,
  kMultiTraceText = 130,
  kMarkerInfoText = 131,
  kEventListText = 132,
};

const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ""; }

// The texts come from the text tables, whose user row only takes texts with exactly the
// conversions of the built-in ones, so each is a format for the argument given.
template <typename Arg>
std::string Formatted(const char* format, Arg arg) {
  const int n = std::snprintf(nullptr, 0, format, arg);
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::snprintf(out.data(), out.size() + 1, format, arg);
  return out;
}

int32_t CeilDiv(int32_t a, int32_t b) { return a <= 0 ? 0 : (a + b - 1) / b; }

bool IsEmpty(const platform::Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

ZeltoOtdrData* Current() { return gOtdrDataList ? gOtdrDataList->GetTrace(-1) : nullptr; }

TracePrintBlocks BlocksOfSettings() {
  TracePrintBlocks b;
  if (gAppData) {
    b.MultiTrace = gAppData->PrintMultiTrace != 0;
    b.CurrentTrace = gAppData->PrintCurrentTrace != 0;
    b.MarkerInformation = gAppData->PrintMarkerInformation != 0;
    b.EventTable = gAppData->PrintEventTable != 0;
  }
  return b;
}

// Texts of the marker block on the page grid: x in columns from the left margin.
class MarkerBlockWriter {
 public:
  MarkerBlockWriter(platform::Dc& dc, int32_t left, int32_t cw, int32_t ch) : dc_(dc), left_(left), cw_(cw), ch_(ch) {}

  void Put(int32_t column, int32_t row, const char* text, uint32_t align = platform::kAlignLeft) {
    dc_.SetTextAlign(align);
    dc_.TextOut({left_ + column * cw_, row * ch_}, text, static_cast<int32_t>(std::strlen(text)));
    if (align != platform::kAlignLeft) dc_.SetTextAlign(platform::kAlignLeft);
  }
  // A label, its colon, and the value ending at valueEnd.
  void Value(int32_t row, int32_t label, int32_t textId, int32_t colon, int32_t valueEnd, const char* value) {
    Put(label, row, Text(textId));
    Put(colon, row, ":");
    Put(valueEnd, row, value, platform::kAlignRight);
  }

 private:
  platform::Dc& dc_;
  int32_t left_, cw_, ch_;
};

}  // namespace

int32_t RowAfterBlocks(const TracePrintBlocks& b) {
  return kPrintHeaderRows + (b.MultiTrace ? kGraphBlockRows : 0) + (b.CurrentTrace ? kGraphBlockRows : 0) +
         (b.MarkerInformation ? kMarkerBlockRows : 0);
}

TracePrintPlan PlanTracePrint(int32_t row, int32_t lines, bool eventTable) {
  TracePrintPlan plan;
  plan.TableRow = row;
  int32_t titles = kTitleRows;
  if (row + kTitleRows > kPrintRows && row < kPrintRows) {
    plan.TableRow = kPrintRows;  // no room for the title: the table begins on page 2
    titles = 0;
  }
  if (!eventTable) lines = titles = 0;
  int32_t t = plan.TableRow + std::max(lines, 0);
  t = t + kPageOverhead * CeilDiv(t, kPrintRows) + titles - kPageOverhead;
  plan.MaxPage = std::max(1, CeilDiv(t, kPrintRows));
  return plan;
}

std::vector<PrintedEvent> PrintedEventsOf(const ZeltoOtdrData& trace) {
  std::vector<PrintedEvent> out;
  for (int32_t i = 0; i < trace.UsedEventCount(); ++i)
    out.push_back({trace.Events[i].Role == EventRoleStart, trace.Events[i].Comment[0] != 0});
  return out;
}

int32_t PrintedLineCount(const ZeltoOtdrData& trace) {
  const int32_t count = trace.UsedEventCount();
  if (count == 0) return 0;
  const int32_t ref = trace.Header ? trace.Header->FixedPoints[FixedPointRef] : -1;
  const int32_t first = ref < 0 || ref > trace.Events[0].Position ? 1 : 0;
  int32_t lines = count - first;
  for (int32_t i = first; i < count; ++i)
    if (trace.Events[i].Comment[0]) ++lines;
  return lines;
}

int32_t FirstEventOfPage(const std::vector<PrintedEvent>& events, int32_t tableRow, int32_t page) {
  int32_t next = 0;
  for (int32_t p = 1; p < page && next < static_cast<int32_t>(events.size()); ++p)
    next = LayEventTablePage(events, next, p == 1 ? tableRow : kPrintHeaderRows, [](int32_t, int32_t, bool) {});
  return next;
}

ZeltoWindow::ZeltoWindow(platform::Window* parent) : platform::Window(parent) { SetStyle(platform::kWsChild); }

void ZeltoWindow::EvGetMinMaxInfo(platform::MinMaxInfo& info) {
  if (!gZeltoApp || gZeltoApp->PrintingCount == 0) return platform::Window::EvGetMinMaxInfo(info);
  info.maxSize = info.maxTrackSize = platform::Extent{kMaxWindowSize, kMaxWindowSize};
}

void ZeltoWindow::Paint(platform::Dc& dc, bool, const platform::Rect& rect) {
  platform::Printer* printer = gZeltoApp ? gZeltoApp->PeekPrinter() : nullptr;
  if (!printer || gZeltoApp->PrintingCount == 0 || IsEmpty(rect) || !gZeltoLib) return;
  // A message from a text routine waits until the page is drawn.
  PaintGuard guard;
  platform::PrintData& data = printer->Data();
  Row = 0;
  Page = data.FromPage < 1 ? 1 : data.FromPage;
  LeftMargin = kPrintLeftMargin;
  RightMargin = 0;
  ColumnWidth = (rect.right - rect.left) / kPrintColumns;
  RowHeight = (rect.bottom - rect.top) / kPrintRows;
  const platform::BackMode oldMode = dc.SetBackMode(platform::BackMode::Transparent);
  gZeltoLib->MakePrintFont(Font, dc, RowHeight, ColumnWidth);
  const platform::FontSpec oldFont = dc.SelectFont(Font);

  PaintHeader(dc, rect);
  const TracePrintBlocks blocks = BlocksOfSettings();
  ZeltoOtdrData* trace = Current();
  const TracePrintPlan plan =
      PlanTracePrint(RowAfterBlocks(blocks), trace ? PrintedLineCount(*trace) : 0, blocks.EventTable);
  if (Page == 1) {
    if (blocks.MultiTrace) PaintTraceGraph(dc, rect, true);
    if (blocks.CurrentTrace) PaintTraceGraph(dc, rect, false);
    if (blocks.MarkerInformation) PaintMarkerInfo(dc);
    data.MinPage = 1;
    data.MaxPage = plan.MaxPage;
    Row = plan.TableRow;
  }
  if (blocks.EventTable) {
    // Any page finds its first event by the layout alone, never by what was painted last.
    const std::vector<PrintedEvent> events = trace ? PrintedEventsOf(*trace) : std::vector<PrintedEvent>{};
    NextEvent = Page == 1 ? 0 : FirstEventOfPage(events, plan.TableRow, Page);
    PaintEventTable(dc, trace);
  }

  dc.SelectFont(oldFont);
  dc.SetBackMode(oldMode);
}

void ZeltoWindow::PaintHeader(platform::Dc& dc, const platform::Rect& rect) {
  const platform::Colour black = ZeltoResource::GetColor(kBlack);
  const int32_t right = rect.right - RightMargin;
  auto line = [&](int32_t row, int32_t width) {
    const platform::Pen old = dc.SelectPen(platform::Pen{platform::PenStyle::Solid, width, black});
    const int32_t y = Y(row) + RowHeight / 2;
    dc.MoveTo({LeftMargin, y});
    dc.LineTo({right, y});
    dc.SelectPen(old);
  };
  const ZeltoOtdrData* trace = Current();
  line(Row, 2);
  line(Row + 2, 1);
  gZeltoLib->DrawCellText(dc, X(4), Y(Row + 1), Formatted(Text(kProductText), gZeltoLib->GetApplicationName()).c_str(),
                          false, -1);
  gZeltoLib->DrawCellText(dc, X(5), Y(Row + 3), Formatted(Text(kPageText), Page).c_str(), false, -1);
  gZeltoLib->DrawCellText(dc, X(5), Y(Row + 4), Formatted(Text(kFileNameText), trace ? trace->Path : "").c_str(),
                          false, -1);
  gZeltoLib->DrawCellText(dc, X(5), Y(Row + 5), Formatted(Text(kLabelText), trace ? trace->Label : "").c_str(),
                          false, -1);
  line(Row + 6, 2);
  Row += kPrintHeaderRows;
}

void ZeltoWindow::PaintTraceGraph(platform::Dc& dc, const platform::Rect& rect, bool allTraces) {
  gZeltoLib->DrawCellText(dc, X(0), Y(Row), Text(allTraces ? kMultiTraceText : kCurrentTraceText), false, -1);
  DrawWaveForm drawer;
  drawer.DrawTraceGraph(dc, platform::Rect{X(1), Y(Row + 2), rect.right - RightMargin, Y(Row + 22)}, nullptr,
                        allTraces ? 1 : 0);
  dc.SelectFont(Font);
  Row += kGraphBlockRows;
}

void ZeltoWindow::PaintMarkerInfo(platform::Dc& dc) {
  const int32_t r = Row;
  gZeltoLib->DrawCellText(dc, X(0), Y(r), Text(kMarkerInfoText), false, -1);
  const ZeltoOtdrData* trace = Current();
  DspMarkerInfo info(nullptr);
  constexpr size_t n = DspMarkerInfo::kTextSize;
  char text[n] = {}, overflow[n] = {}, unit[n] = {};
  MarkerBlockWriter out(dc, LeftMargin, ColumnWidth, RowHeight);

  info.GetDistanceText(text, overflow, unit);
  out.Value(r + 2, 3, kDistanceText, 15, 24, text);
  out.Put(24, r + 2, overflow);
  out.Put(28, r + 2, unit);
  info.GetSpliceLossText(text, unit);
  out.Value(r + 2, 36, kSpliceLossText, 48, 57, text);
  out.Put(58, r + 2, unit);
  info.GetReturnLossText(text, unit);
  out.Value(r + 3, 36, kReturnLossText, 48, 57, text);
  out.Put(58, r + 3, unit);

  int32_t row = r + 5;
  for (const MarkerCondition& c : MarkerConditionsOf(trace)) {
    (info.*c.Get)(text, unit);
    out.Value(row, 1, c.TextId, 13, c.Get == &DspMarkerInfo::GetAveragingText ? 31 : 24, text);
    if (c.HasUnit) out.Put(25, row, unit);
    ++row;
  }

  struct Section {
    const char* title;
    int32_t valueEnd;
    void (DspMarkerInfo::*loss)(char*, char*) const;
    void (DspMarkerInfo::*span)(char*, char*, char*) const;
    void (DspMarkerInfo::*unitLoss)(char*, char*) const;
  };
  const Section sections[] = {
      {"%s 1-2", 39, &DspMarkerInfo::GetLoss12Text, &DspMarkerInfo::GetSpan12Text, &DspMarkerInfo::GetUnitLoss12Text},
      {"%s 2-3", 56, &DspMarkerInfo::GetLoss23Text, &DspMarkerInfo::GetSpan23Text, &DspMarkerInfo::GetUnitLoss23Text},
  };
  for (const Section& s : sections) {
    const int32_t end = s.valueEnd, unitEnd = s.valueEnd + 8;
    out.Put(end, r + 5, Formatted(s.title, Text(kMarkerText)).c_str(), platform::kAlignCenter);
    (info.*s.loss)(text, unit);
    out.Put(end, r + 7, text, platform::kAlignRight);
    out.Put(unitEnd, r + 7, unit, platform::kAlignRight);
    (info.*s.span)(text, overflow, unit);
    out.Put(end, r + 8, text, platform::kAlignRight);
    out.Put(end, r + 8, overflow);
    out.Put(unitEnd, r + 8, unit, platform::kAlignRight);
    (info.*s.unitLoss)(text, unit);
    out.Put(end, r + 9, text, platform::kAlignRight);
    out.Put(unitEnd, r + 9, unit, platform::kAlignRight);
  }
  Row += kMarkerBlockRows;
}

void ZeltoWindow::PaintEventTable(platform::Dc& dc, const ZeltoOtdrData* trace) {
  if (Row >= kPrintRows - 1) return;
  DspEventList list(nullptr);
  list.BuildTitles();
  char title1[DspEventList::kLineSize] = {}, title2[DspEventList::kLineSize] = {};
  list.GetTitleLines(title1, title2);
  gZeltoLib->DrawCellText(dc, X(0), Y(Row), Text(kEventListText), false, -1);
  gZeltoLib->DrawCellText(dc, X(0), Y(Row + 2), title1, false, -1);
  gZeltoLib->DrawCellText(dc, X(0), Y(Row + 3), title2, false, -1);
  if (!trace) {
    Row += kTitleRows;
    return;
  }
  const std::vector<PrintedEvent> events = PrintedEventsOf(*trace);
  char line[DspEventList::kLineSize] = {}, comment[DspEventList::kCommentSize] = {};
  int32_t last = Row + kTitleRows;
  NextEvent = LayEventTablePage(events, NextEvent, Row, [&](int32_t event, int32_t row, bool isComment) {
    if (!isComment) {
      list.GetRowText(line, comment, event, trace);
      gZeltoLib->DrawCellText(dc, X(0), Y(row), line, false, -1);
    } else {
      gZeltoLib->DrawCellText(dc, X(6), Y(row), comment, false, -1);
    }
    last = row + 1;
  });
  Row = last;
}
