// The page drawer: the print-layout graph, the wave area and the marks drawn on it.
#include "drawing/DrawWaveForm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/TraceFiles.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "drawing/DrawWaveFormShared.h"
#include "drawing/DspCursor.h"
#include "drawing/DspEventMarker.h"
#include "drawing/DspFPMask.h"
#include "drawing/DspGridLine.h"
#include "drawing/DspMarker.h"
#include "drawing/DspReference.h"
#include "drawing/DspSlopeFit.h"
#include "drawing/DspWave.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/gdi/Dc.h"
#include "report/ReportData.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"

namespace pagedraw {

platform::Pen BlackPen(platform::PenStyle style, int32_t width) {
  return platform::Pen{style, width, ZeltoResource::GetColor(0)};
}

platform::Pen ResourcePen() {
  return gZeltoResource ? gZeltoResource->GetPen(0) : BlackPen(platform::PenStyle::Solid, 1);
}

platform::Brush ResourceBrush() {
  return gZeltoResource ? gZeltoResource->GetBrush(0) : platform::Brush{platform::BrushStyle::Solid, ZeltoResource::GetColor(0)};
}

// Without gZeltoLib the requested height and width go into the font unchanged.
platform::FontSpec MakeCellFont(const platform::Dc& dc, int32_t height, int32_t width) {
  platform::FontSpec font;
  if (gZeltoLib) {
    gZeltoLib->MakePrintFont(font, dc, height, width);
  } else {
    font.height = height;
    font.width = width;
  }
  return font;
}

const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ""; }

ZeltoOtdrData* ListCurrent() { return gOtdrDataList ? gOtdrDataList->GetTrace(-1) : nullptr; }

// Keeps the divisions by zoom defined: a zoom of zero or less counts as 1.
double UsableZoom(double zoom) { return zoom > 0.0 ? zoom : 1.0; }

void CellText(platform::Dc& dc, int32_t x, int32_t y, const char* text, int32_t maxCount) {
  if (gZeltoLib && text) gZeltoLib->DrawCellText(dc, x, y, text, false, maxCount);
}

void AlignedText(platform::Dc& dc, int32_t x, int32_t y, const char* text, uint32_t horizontal) {
  const uint32_t old = dc.SetTextAlign(horizontal | platform::kAlignTop);
  dc.TextOut({x, y}, text, -1);
  dc.SetTextAlign(old);
}

// Rectangle fills its inside with the current brush, so a null brush is selected to leave what
// lies under the box visible.
void Box(platform::Dc& dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const platform::Brush old = dc.SelectBrush(platform::Brush{platform::BrushStyle::Null, {}});
  dc.Rectangle({left, top, right, bottom});
  dc.SelectBrush(old);
}

void Line(platform::Dc& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  dc.MoveTo({x1, y1});
  dc.LineTo({x2, y2});
}

// One tenth of the visible span, matching the 10 given to DspGridLine. The division is on
// integers: a range of 10008 at zoom 2 gives 5004, then 500, and only then is the distance factor
// applied and the result rounded.
int32_t DistancePerDivision(const ZeltoOtdrData& trace) {
  const int32_t span = RoundToInt(trace.Header->DistanceRange / UsableZoom(trace.ViewState.XZoom)) / 10;
  return RoundToInt(ZeltoOtdrData::GetDistanceFactor(trace.GetIor()) * span);
}

double DbPerDivision(const ZeltoOtdrData& trace) {
  return RoundToInt(trace.DbRange / UsableZoom(trace.ViewState.YZoom) * 1000.0) * 0.125 * 0.001;
}

// A negative fixed point means that no reference is set; position 0 is a valid one.
bool HasReference(const ZeltoOtdrData* trace) {
  return trace && trace->Header && trace->Header->FixedPoints[FixedPointRef] >= 0;
}

}  // namespace pagedraw

using namespace pagedraw;

// ---- DcStateKeeper ----

DcStateKeeper::DcStateKeeper(platform::Dc& dc)
    : dc_(dc),
      pen_(dc.CurrentPen()),
      brush_(dc.CurrentBrush()),
      font_(dc.CurrentFont()),
      textColour_(dc.TextColour()),
      backMode_(dc.GetBackMode()),
      align_(dc.TextAlign()),
      clip_(dc.GetClipBox()) {
  // The context tells only its clip box; a box that covers the whole device means unclipped.
  const platform::DeviceCaps caps = dc.GetDeviceCaps();
  // The clip box is in logical units, so the device area is converted before the two are compared.
  // A mapping that flips an axis swaps its edges, hence the reordering.
  platform::Rect device = platform::DeviceToLogical(dc, platform::Rect{0, 0, caps.widthPixels, caps.heightPixels});
  if (device.left > device.right) std::swap(device.left, device.right);
  if (device.top > device.bottom) std::swap(device.top, device.bottom);
  unclipped_ = clip_.left == device.left && clip_.top == device.top && clip_.right == device.right &&
               clip_.bottom == device.bottom;
}

DcStateKeeper::~DcStateKeeper() {
  dc_.SelectPen(pen_);
  dc_.SelectBrush(brush_);
  dc_.SelectFont(font_);
  dc_.SetTextColour(textColour_);
  dc_.SetBackMode(backMode_);
  dc_.SetTextAlign(align_);
  RestoreClip();
}

// An unclipped context gets its clip removed, not replaced by a rectangle of the same size, so no
// clip is left behind on the caller's context.
void DcStateKeeper::RestoreClip() {
  if (unclipped_) {
    dc_.ResetClip();
  } else {
    dc_.SetClipRect(clip_);
  }
}

// Intersects r with the caller's clip. Where they do not meet, the result is empty and not
// inverted: r from 0 to 100 with a clip from 120 to 200 gives left 120 and right 100, which is
// then raised to 120.
platform::Rect DcStateKeeper::WithinCallerClip(const platform::Rect& r) const {
  platform::Rect out{std::max(r.left, clip_.left), std::max(r.top, clip_.top), std::min(r.right, clip_.right),
                     std::min(r.bottom, clip_.bottom)};
  if (out.right < out.left) out.right = out.left;
  if (out.bottom < out.top) out.bottom = out.top;
  return out;
}

// Saves and restores the pen itself, because DrawTraceGraph calls it before creating its
// DcStateKeeper.
void DrawEmptyFrame(platform::Dc& dc, const platform::Rect& rect) {
  const platform::Pen old = dc.SelectPen(BlackPen(platform::PenStyle::Solid, 1));
  Box(dc, rect.left, rect.top, rect.right, rect.bottom);
  dc.SelectPen(old);
}

// ---- DrawWaveForm ----

DrawWaveForm::DrawWaveForm() = default;
DrawWaveForm::~DrawWaveForm() = default;

// The name is kept even when loading fails, cut to the size of FileName if it is longer.
// DrawMasterEvents later takes the test site from its directory. A file that loads but holds no
// data block also gives null.
std::unique_ptr<ZeltoOtdrData> DrawWaveForm::LoadTrace(const char* fileName) {
  std::snprintf(FileName, sizeof FileName, "%s", fileName);
  auto trace = std::make_unique<ZeltoOtdrData>();
  if (!MakeTraceFileIo()->Load(fileName, *trace) || !trace->HasBlock()) return nullptr;
  return trace;
}

int32_t DrawWaveForm::DrawTraceGraph(platform::Dc& dc, const platform::Rect& rect, const char* fileName,
                                     int32_t allTraces) {
  // Cells have whole sizes, so the graph may end short of rect: 650 units over 80 columns give
  // cells of 8 and a graph 640 wide. The texts and frames below are placed by cell for this
  // reason.
  CharWidth = (rect.right - rect.left) / kGraphColumns;
  CharHeight = (rect.bottom - rect.top) / kGraphRows;
  const int32_t cw = CharWidth;
  const int32_t ch = CharHeight;
  auto col = [&](int32_t k) { return rect.left + k * cw; };
  auto row = [&](int32_t r) { return rect.top + r * ch; };

  // Owns a trace read from a file until the function returns. The plain pointer beside it refers
  // either to this record or to one that belongs to the trace list, and must not be deleted.
  std::unique_ptr<ZeltoOtdrData> loaded;
  ZeltoOtdrData* trace = nullptr;
  if (fileName) {
    loaded = LoadTrace(fileName);
    trace = loaded.get();
    allTraces = 0;
  } else {
    trace = ListCurrent();
  }
  if (!trace || !trace->HasBlock() || !gZeltoLib) {
    DrawEmptyFrame(dc, {rect.left, rect.top, col(kGraphColumns), row(kGraphRows)});
    return 0;
  }
  ZeltoLib& lib = *gZeltoLib;
  const ZeltoAppData* settings = gAppData;
  DcStateKeeper keep(dc);
  dc.SetBackMode(platform::BackMode::Transparent);
  dc.SetTextColour(ZeltoResource::GetColor(0));
  dc.SelectPen(BlackPen(platform::PenStyle::Solid, 1));
  Font = MakeCellFont(dc, ch, cw);
  dc.SelectFont(Font);

  // Leaves seven columns on the left for the scale texts and state marks, row 0 for the range and
  // row 21 for the distances at both ends.
  const platform::Rect wave{col(7), row(1), col(kGraphColumns), row(21)};
  DrawWave(trace, dc, wave, settings && settings->EventEditMode ? EventMarkOwn : EventMarkNone, 1, allTraces, 0);
  dc.SelectFont(Font);

  const std::string unit = lib.DistanceUnitText();
  char text[128];
  // The converted range is a whole number in millionths of the display unit: 20000000 prints as
  // 20, padded to four characters and followed by the unit.
  std::snprintf(text, sizeof text, "%4.0lf%s",
                RoundToInt(lib.KmToUnit(trace->Header->DistanceRange, -1)) * 1e-6, unit.c_str());
  AlignedText(dc, col(kGraphColumns), rect.top - ch / 3, text, platform::kAlignRight);

  DrawMaskStrip(trace, dc, wave);

  std::string left = lib.FormatDistanceFromReference(trace->GetDisplayLeft(), trace, true);
  left += unit;
  CellText(dc, col(4), row(21), left.c_str(), -1);

  std::string right;
  // With averaged display on, the progress takes the place of the distance at the right edge. A
  // progress of 0.256 is rounded to 26 and shown as 26%.
  if (settings && settings->Average) {
    std::snprintf(text, sizeof text, "AVG'NG%3d%%", RoundToInt(trace->GetAveragingProgress() * 100.0));
    right = text;
  } else {
    right = lib.FormatDistanceFromReference(trace->GetDisplayRight(), trace, true);
    right += unit;
  }
  AlignedText(dc, col(kGraphColumns), row(21), right.c_str(), platform::kAlignRight);

  Box(dc, rect.left - 2, row(6) - 2, col(6) + 2, row(8) + 2);
  std::snprintf(text, sizeof text, "%.2lf", DbPerDivision(*trace));
  CellText(dc, rect.left, row(6), text, -1);
  CellText(dc, rect.left, row(7), "dB/div", -1);

  const int32_t perDivision = RoundToInt(lib.KmToUnit(DistancePerDivision(*trace), -1));
  std::snprintf(text, sizeof text, "%.3lf%s/div", perDivision * 1e-6, unit.c_str());
  const int32_t length = static_cast<int32_t>(std::strlen(text));
  // Centres the text under the wave area, counting one cell per byte. With cells 8 wide, the area
  // is 73 * 8 = 584 wide and a text of 11 characters starts 292 - 44 = 248 from its left edge.
  const int32_t x = wave.left + (wave.right - wave.left) / 2 - length * cw / 2;
  const int32_t y = wave.bottom + 5;
  CellText(dc, x, y, text, -1);
  Box(dc, x - 2, y - 2, x + length * cw + 2, wave.bottom + ch + 7);

  // The row advances only when a mark is drawn, so the marks close up without gaps. All five
  // together fill rows 11 to 15, clear of the distance texts in row 21.
  int32_t markRow = 11;
  auto mark = [&](int32_t textId) { CellText(dc, rect.left, row(markRow++), Text(textId), -1); };
  if (settings && settings->CursorLink) mark(328);
  if (settings && settings->SlopeFit) mark(329);
  mark(trace->IsTwoPointMethod() ? 93 : 92);
  if (trace->ApproximationApplied == 1) mark(326);
  if (HasReference(ListCurrent())) mark(327);
  return 1;
}

void DrawWaveForm::DrawMaskStrip(ZeltoOtdrData* trace, platform::Dc& dc, const platform::Rect& wave) {
  // DrawWave has already released its wave by now, so the strip needs one of its own. It is
  // released again at the end, because the mark methods take a non-null CurrentWave to mean that a
  // wave area is being drawn.
  CurrentWave = std::make_unique<DspWave>(trace, wave);
  DspFPMask mask(*CurrentWave);
  mask.Left = wave.left;
  mask.BaseY = wave.top;
  mask.Height = CharHeight;
  const platform::Pen old = dc.SelectPen(ResourcePen());
  mask.Draw(dc);
  dc.SelectPen(old);
  CurrentWave.reset();
}

void DrawWaveForm::DrawWave(ZeltoOtdrData* trace, platform::Dc& dc, const platform::Rect& rect, int32_t kind,
                            int32_t markers, int32_t allTraces, int32_t fullRange) {
  if (!trace || !trace->HasBlock()) return;
  const ZeltoAppData* settings = gAppData;
  const double diffShift = settings ? settings->DiffYShift : 0.0;

  DcStateKeeper keep(dc);
  // Drawn before the clip is narrowed to the wave area and before the traces, which therefore lie
  // on top of the grid.
  DrawGrid(dc, rect, fullRange);
  // Nothing is drawn outside what the caller allowed either.
  dc.SetClipRect(keep.WithinCallerClip(rect));

  CurrentWave = std::make_unique<DspWave>(trace, rect);
  // Changes the zoom of this wave object only; the zoom in the trace's ViewState stays as it is.
  if (fullRange) {
    CurrentWave->XZoom = 1.0;
    CurrentWave->YZoom = 1.0;
    CurrentWave->Dirty = 1;
  }
  if (trace->TraceKind == TraceKindDifference) {
    // The shift is a fraction of the trace's level range: 0.25 on a range of 40 dB moves the
    // difference trace by 10 dB.
    CurrentWave->LevelShift = diffShift * trace->DbRange;
    CurrentWave->Dirty = 1;
  }

  if (allTraces && gOtdrDataList) {
    // The span and levels visible for the current trace become the common scale. A range of 20000
    // at zoom 2 shows 10000, so another trace with a range of 40000 gets zoom 4 and also shows
    // 10000.
    const int32_t span = RoundToInt(trace->Header->DistanceRange / UsableZoom(CurrentWave->XZoom));
    const int32_t levels = RoundToInt(trace->DbRange / UsableZoom(CurrentWave->YZoom) * 1000.0);
    const int32_t current = gOtdrDataList->CurrentSlot;
    // CurrentSlot may lie outside the array, so an unknown slot counts as unshifted.
    auto yShift = [&](int32_t slot) {
      return settings && slot >= 0 && slot < ZeltoAppData::kTraceSlots ? settings->YShift[slot] : 0.0;
    };
    const platform::Point origin = CurrentWave->ClampOrigin({CurrentWave->OriginX, CurrentWave->OriginY});
    // Spans of zero (a trace without range) give no scale to share.
    for (int32_t slot = OtdrDataList::kSlotCount - 1; span > 0 && levels > 0 && slot >= 0; --slot) {
      ZeltoOtdrData* other = gOtdrDataList->GetTrace(slot);
      // The drawn trace is left out both by slot and by pointer, since it is drawn last, on top of
      // the others.
      if (slot == current || !other || other == trace || !other->HasBlock()) continue;
      OtherWave = std::make_unique<DspWave>(other, rect);
      OtherWave->KeepInRange = 0;
      OtherWave->XZoom = other->Header->DistanceRange / static_cast<double>(span);
      OtherWave->YZoom = other->DbRange * 1000.0 / levels;
      // Aligns the other trace by the difference of the two shifts. With 20000 levels, shifts of
      // 0.1 for the current slot and 0.25 for this one, an origin of 500 and no level shift, the
      // result is 2000 - 5000 + 500 = -2500. A difference trace uses its own shift alone.
      const double s = other->TraceKind == TraceKindDifference
                           ? -(levels * diffShift)
                           : levels * yShift(current) - levels * yShift(slot) + origin.y +
                                 RoundToInt(CurrentWave->LevelShift * 1000.0);
      // The origin stays with that trace, so the screen shows it aligned afterwards as well.
      other->ViewState.YOffset = RoundToInt(s);
      other->ViewState.XOffset = origin.x;
      OtherWave->OriginX = origin.x;
      OtherWave->OriginY = RoundToInt(s);
      OtherWave->Dirty = 1;
      OtherWave->Draw(dc, rect, 0, 1);
      OtherWave.reset();
    }
  }

  CurrentWave->Draw(dc, rect, 0, 1);

  const ReportData* report = GlobalReportData();
  const int32_t eventPrint = report ? report->GetEventPrint() : 0;
  const int32_t bitmapSet = settings ? settings->BitmapSetInUse : -1;
  // The cursors need markers or allTraces and no event printing, unless bitmap set 0 is in use,
  // which shows them regardless. Without settings the set is -1, so that exception does not apply;
  // without a report, event printing counts as off.
  if (((markers || allTraces) && eventPrint == 0) || bitmapSet == 0) {
    DrawCursor(trace, dc, rect);
    DrawGhostCursor(dc, rect);
  }

  // The labels scale with the width of the wave area and not with the text cells: 700 units give
  // characters 20 high and 10 wide.
  const int32_t markHeight = (rect.right - rect.left) / 35;
  dc.SelectFont(MakeCellFont(dc, markHeight, markHeight / 2));
  if (markers || allTraces) {
    DrawMarkers(trace, dc, rect);
    DrawSlopeFit(dc, rect);
  }
  DrawReference(trace, dc, rect);
  if (kind == EventMarkOwn) DrawEventMarks(trace, dc, rect);
  if (kind == EventMarkMaster) DrawMasterEvents(trace, dc, rect);

  // Released only after the last mark, as every mark method above draws through this wave.
  CurrentWave.reset();
  // The keeper gives back the font and the caller's clip.
}

void DrawWaveForm::DrawGrid(platform::Dc& dc, const platform::Rect& rect, int32_t noGrid) {
  const platform::Pen old = dc.SelectPen(BlackPen(platform::PenStyle::Solid, 1));
  Box(dc, rect.left, rect.top, rect.right, rect.bottom);
  const ZeltoAppData* settings = gAppData;
  if (settings && settings->Grid && !noGrid) {
    // Width 0 keeps the line one pixel wide under any mapping; GDI draws dotted and dashed pens
    // solid when they are wider. The return value is dropped because old already holds the
    // caller's pen.
    dc.SelectPen(BlackPen(platform::PenStyle::Dot, 0));
    DspGridLine(rect.left, rect.top, rect.right, rect.bottom, 10, 8).Draw(dc);
  }
  dc.SelectPen(old);
}

void DrawWaveForm::DrawEventMarks(ZeltoOtdrData* trace, platform::Dc& dc, const platform::Rect&) {
  if (!CurrentWave || !trace || trace->UsedEventCount() < 1) return;
  const platform::Pen oldPen = dc.SelectPen(ResourcePen());
  const platform::Brush oldBrush = dc.SelectBrush(ResourceBrush());
  DspEventMarker marks(*CurrentWave, ListCurrent());
  marks.Draw(dc, -1);
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
}

void DrawWaveForm::DrawMasterEvents(ZeltoOtdrData* trace, platform::Dc& dc, const platform::Rect&) {
  ReportData* report = GlobalReportData();
  if (!CurrentWave || !trace || !trace->HasBlock() || !report) return;

  // The cell's direction is the test site whose data directory holds the drawn file; a file
  // in neither is taken as site 1.
  const std::string directory = platform::PathDirectory(FileName);
  int32_t direction = 0;
  if (!platform::EqualNoCase(directory, report->GetSiteDirectory(0)) &&
      platform::EqualNoCase(directory, report->GetSiteDirectory(1)))
    direction = 1;

  const int32_t mode = gZeltoLib ? gZeltoLib->GetReportMode() : 0;
  const int32_t masterMode = report->GetMasterMode(mode);
  const ZeltoOtdrData* reference = report->GetRefTrace(direction);
  int32_t n = 0;
  // Sets how many labels follow. Master mode 0 takes distances from the report; other modes take
  // events from a reference trace and skip its entry 0. A trace with 5 used events gives n = 4,
  // reads Events[1] to Events[4] and labels them 1, 2, 3 and E.
  if (masterMode == 0) {
    n = report->GetEventNum() + 1;
  } else {
    const ZeltoOtdrData* counted = report->GetRefTrace(mode == 1 ? direction : 0);
    n = counted ? counted->UsedEventCount() - 1 : 0;
  }
  if (n <= 0) return;

  const platform::Pen oldPen = dc.SelectPen(ResourcePen());
  const platform::Brush oldBrush = dc.SelectBrush(ResourceBrush());
  DspEventMarker marker(*CurrentWave, ListCurrent());
  if (HasReference(trace)) marker.DrawLabelAt(dc, trace->Header->FixedPoints[FixedPointRef], "R");
  const double factor = ZeltoOtdrData::GetDistanceFactor(trace->GetIor());
  for (int32_t i = 0; i < n; ++i) {
    int32_t position = 0;
    if (masterMode == 0) {
      // The report holds distances while the marker wants a trace position, so the factor is
      // divided out again. A factor of zero or less would make that meaningless and ends the loop.
      if (factor <= 0.0) break;
      position = RoundToInt(report->GetEventDistance(direction, i) / factor);
    } else {
      // The counted trace may be the other site's; take only entries this one has.
      if (!reference || i + 1 >= reference->UsedEventCount()) break;
      position = reference->Events[i + 1].Position;
    }
    char label[16];
    // The last entry is marked as the end, not numbered, so a single entry shows just E.
    if (i == n - 1) {
      std::snprintf(label, sizeof label, "E");
    } else {
      std::snprintf(label, sizeof label, "%d", i + 1);
    }
    marker.DrawLabelAt(dc, position, label);
  }
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
}

// A negative cursor position means there is no cursor to draw.
void DrawWaveForm::DrawCursor(ZeltoOtdrData* trace, platform::Dc& dc, const platform::Rect&) {
  if (!CurrentWave || !trace || !trace->Header || trace->Header->Cursor < 0) return;
  const platform::Pen old = dc.SelectPen(BlackPen(platform::PenStyle::Solid, 1));
  DspCursor(*CurrentWave).Draw(dc);
  dc.SelectPen(old);
}

void DrawWaveForm::DrawGhostCursor(platform::Dc& dc, const platform::Rect&) {
  if (!CurrentWave || !gAppData || !gAppData->GhostCursor) return;
  const platform::Pen old = dc.SelectPen(BlackPen(platform::PenStyle::Dash, 0));
  DspGhostCursor(*CurrentWave).Draw(dc);
  dc.SelectPen(old);
}

// DrawWave calls this only with markers or allTraces set; the SlopeFit setting has to be on as
// well.
void DrawWaveForm::DrawSlopeFit(platform::Dc& dc, const platform::Rect&) {
  if (!CurrentWave || !gAppData || !gAppData->SlopeFit) return;
  const platform::Pen old = dc.SelectPen(BlackPen(platform::PenStyle::Solid, 1));
  DspSlopeFit(*CurrentWave).Draw(dc);
  dc.SelectPen(old);
}

void DrawWaveForm::DrawMarkers(ZeltoOtdrData* trace, platform::Dc& dc, const platform::Rect&) {
  if (!CurrentWave || !trace || trace->CountMarkers() < 1) return;
  const platform::Pen old = dc.SelectPen(BlackPen(platform::PenStyle::Solid, 1));
  DspMarker(*CurrentWave).Draw(dc, -1);
  dc.SelectPen(old);
}

// Not tied to markers or allTraces: DrawWave calls this for each trace it draws as the main one,
// and the mark appears whenever that trace has a reference set.
void DrawWaveForm::DrawReference(ZeltoOtdrData* trace, platform::Dc& dc, const platform::Rect&) {
  if (!CurrentWave || !HasReference(trace)) return;
  const platform::Pen old = dc.SelectPen(BlackPen(platform::PenStyle::Solid, 1));
  DspReference(*CurrentWave).Draw(dc);
  dc.SelectPen(old);
}
