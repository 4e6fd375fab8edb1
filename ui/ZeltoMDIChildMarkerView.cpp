/*
 * Paints a fixed character grid of texts and invalidates just the cells that an update code
 * touches. UpdateView takes its cell rectangles from MarkerViewCellsOf and scales them by cw_ and
 * ch_, which Paint stores from the font of kind 0. The column and row numbers in MarkerViewCellsOf
 * therefore have to agree with the ones Paint and DrawSection write to; moving a text means
 * changing both. SetupWindow enters the window in the receiver registry that Open reads, and
 * CleanupWindow or the destructor takes it out again.
 */
#include "ui/ZeltoMDIChildMarkerView.h"

#include <cstdio>
#include <cstring>

#include "core/GlobalObject.h"
#include "core/PaintGuard.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "drawing/DspMarkerInfo.h"
#include "platform/MdiClient.h"
#include "platform/gdi/Dc.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoMDIClient.h"

namespace {

constexpr int32_t kBlack = 0;
constexpr int32_t kWhite = 15;
constexpr int32_t kMarkerViewTitle = 5;  // "Marker View"
constexpr int32_t kDistanceText = 6;
constexpr int32_t kSpliceLossText = 7;
constexpr int32_t kReturnLossText = 8;
constexpr int32_t kMarkerText = 15;
// The frame's two vertical lines, in cells.
constexpr int32_t kFirstColumn = 26;
constexpr int32_t kSecondColumn = 43;

const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ""; }

void Broadcast(int32_t code) {
  if (gZeltoLib) gZeltoLib->BroadcastUpdate(code);
}

// Draws texts on the character grid of one paint.
class CellWriter {
 public:
  CellWriter(platform::Dc& dc, int32_t w, int32_t h) : dc_(dc), w_(w), h_(h) {}

  // x and row are cells, while the length passed on is a byte count. Left alignment is the resting
  // state: another alignment is undone at once, so code that draws after this can rely on it.
  void At(int32_t x, int32_t row, const char* text, uint32_t align = platform::kAlignLeft) {
    dc_.SetTextAlign(align);
    dc_.TextOut({x * w_, row * h_}, text, static_cast<int32_t>(std::strlen(text)));
    if (align != platform::kAlignLeft) dc_.SetTextAlign(platform::kAlignLeft);
  }
  void Right(int32_t x, int32_t row, const char* text) { At(x, row, text, platform::kAlignRight); }
  // A label, its colon and the value ending at valueEnd.
  void Labelled(int32_t row, int32_t label, int32_t textId, int32_t colon, int32_t valueEnd, const char* value) {
    At(label, row, Text(textId));
    At(colon, row, ":");
    Right(valueEnd, row, value);
  }

 private:
  platform::Dc& dc_;
  int32_t w_, h_;
};

// The section columns: the loss, the length with its overflow and the loss per length.
void DrawSection(CellWriter& out, int32_t valueEnd, const char* title, const char* loss, const char* lossUnit,
                 const char* span, const char* spanOverflow, const char* spanUnit, const char* unitLoss,
                 const char* unitLossUnit) {
  // Columns are counted from valueEnd. For the first section that is 34: values end there, units
  // end at 42, one cell short of the line at 43. For the second, 51 and 59.
  out.At(valueEnd, 2, title, platform::kAlignCenter);
  out.Right(valueEnd, 4, loss);
  out.Right(valueEnd + 8, 4, lossUnit);
  out.Right(valueEnd, 5, span);
  out.Right(valueEnd + 8, 5, spanUnit);
  // Two blanks wipe an overflow mark left by an earlier paint. UpdMarker repaints these two cells
  // (34 to 36, 51 to 53) without erasing, so an empty string would leave the old mark standing.
  out.At(valueEnd, 5, *spanOverflow ? spanOverflow : "  ");
  out.Right(valueEnd, 6, unitLoss);
  out.Right(valueEnd + 8, 6, unitLossUnit);
}

}  // namespace

// The rectangles mirror the positions used in Paint. Columns 14 to 24 of row 0 hold the distance
// value, which ends at 22, and its overflow mark; the unit at 25 stays untouched. Row 4 is the
// third measurement condition, as the conditions start at row 2, and its value ends at column 19.
std::vector<MarkerViewCells> MarkerViewCellsOf(int32_t code, bool& erase) {
  switch (code) {
    case UpdCursor:
    case UpdReferencePoint:
      erase = true;
      return {{14, 0, 24, 1}, {12, 4, 19, 5}};
    case UpdMarker:
      // No erase is needed for marker moves: Paint writes in opaque mode, so new texts cover the
      // old ones without a blank flash in between.
      erase = false;
      return {{48, 0, 56, 1}, {48, 1, 56, 2}, {26, 4, 34, 7}, {34, 5, 36, 6}, {43, 4, 51, 7}, {51, 5, 53, 6}};
    default: erase = true; return {};
  }
}

ZeltoMDIChildMarkerView::ZeltoMDIChildMarkerView(platform::MdiClient& client, const char* caption)
    : platform::MdiChild(client, caption) {
  // A fixed size: no sizing border and no maximise box.
  SetStyle(Style() & ~(platform::kWsThickFrame | platform::kWsMaximizeBox));
  SetBkgndColour(ZeltoResource::GetColor(kWhite));
  if (gZeltoLib) SetCaption(Text(kMarkerViewTitle));
  SetViewPlacement(*this, ViewMarkerView, false);  // never maximised, even when stored so
}

ZeltoMDIChildMarkerView::~ZeltoMDIChildMarkerView() {
  // The registry slot is cleared only if it still holds this window, so a view registered later
  // keeps its place. Clearing comes before the broadcast, so that Open no longer returns a window
  // under destruction while receivers handle UpdMarkerViewClosed.
  if (GetUpdateReceiver(ReceiverMarkerView) == this) SetUpdateReceiver(ReceiverMarkerView, nullptr);
  Broadcast(UpdMarkerViewClosed);
}

ZeltoMDIChildMarkerView* ZeltoMDIChildMarkerView::Open() {
  // Null when the slot is empty or holds another type. A window is found here from the end of its
  // SetupWindow until its CleanupWindow.
  return dynamic_cast<ZeltoMDIChildMarkerView*>(GetUpdateReceiver(ReceiverMarkerView));
}

void ZeltoMDIChildMarkerView::SetupWindow() {
  platform::MdiChild::SetupWindow();
  SetUpdateReceiver(ReceiverMarkerView, this);
}

void ZeltoMDIChildMarkerView::CleanupWindow() {
  if (GetUpdateReceiver(ReceiverMarkerView) == this) SetUpdateReceiver(ReceiverMarkerView, nullptr);
  platform::MdiChild::CleanupWindow();
}

// The area maximises every child along with a maximised one; this view stays at its size.
void ZeltoMDIChildMarkerView::KeepNormal() {
  if (IsZoomed()) ShowWindow(platform::kSwShowNormal);
}

void ZeltoMDIChildMarkerView::EvShowWindow(bool show, uint32_t status) {
  platform::MdiChild::EvShowWindow(show, status);
  if (show) KeepNormal();
}

void ZeltoMDIChildMarkerView::EvSize(uint32_t sizeType, const platform::Extent& clientSize) {
  platform::MdiChild::EvSize(sizeType, clientSize);
  // The size event caused by this restore carries a different size type, so the handler does not
  // call itself again and again.
  if (sizeType == platform::kSizeMaximized) ShowWindow(platform::kSwShowNormal);
}

void ZeltoMDIChildMarkerView::UpdateView(int32_t code) {
  switch (code) {
    case UpdCursor:
    case UpdReferencePoint:
    case UpdMarker: {
      bool erase = true;
      // Before the first paint cw_ and ch_ are 0 and the rectangles come out empty.
      for (const MarkerViewCells& c : MarkerViewCellsOf(code, erase))
        InvalidateRect(platform::Rect{c.Left * cw_, c.Top * ch_, c.Right * cw_, c.Bottom * ch_}, erase);
      break;
    }
    case UpdLanguage:
      SetCaption(Text(kMarkerViewTitle));
      Invalidate(true);
      break;
    case UpdColor:
    case UpdEventTable:
    case UpdSectionIor:
    case UpdCurrentEvent:
    case UpdAnalysisCondition:
    case UpdUnit:
    case UpdTraceList: Invalidate(true); break;
    default: break;
  }
}

void ZeltoMDIChildMarkerView::DrawFrame(platform::Dc& dc, const platform::Rect& rect) const {
  // Without the resource object a plain one-pixel pen stands in. The former pen goes back at the
  // end, since the device context belongs to the caller.
  const platform::Pen old = dc.SelectPen(gZeltoResource ? gZeltoResource->GetPen(kBlack)
                                                        : platform::Pen{platform::PenStyle::Solid, 1, {}});
  dc.MoveTo({0, 2 * ch_});
  dc.LineTo({rect.right, 2 * ch_});
  for (int32_t x : {kFirstColumn, kSecondColumn}) {
    dc.MoveTo({x * cw_, 2 * ch_});
    dc.LineTo({x * cw_, rect.bottom});
  }
  dc.SelectPen(old);
}

void ZeltoMDIChildMarkerView::Paint(platform::Dc& dc, bool, const platform::Rect& rect) {
  PaintGuard guard;
  if (gZeltoResource) {
    dc.SelectFont(gZeltoResource->GetFont(0));
    cw_ = gZeltoResource->GetCellWidth(0);
    ch_ = gZeltoResource->GetCellHeight(0);
  }
  dc.SetBackMode(platform::BackMode::Opaque);
  dc.SetTextColour(ZeltoResource::GetColor(kBlack));
  dc.SetBackColour(ZeltoResource::GetColor(kWhite));
  // The lines go down first and again at the end, because the opaque text backgrounds can cut into
  // them.
  DrawFrame(dc, rect);

  ZeltoOtdrData* trace = gOtdrDataList ? gOtdrDataList->GetTrace(-1) : nullptr;
  DspMarkerInfo info(nullptr);
  constexpr size_t n = DspMarkerInfo::kTextSize;
  // These buffers are reused by the calls below: a value has to be written out before the next Get
  // call replaces it.
  char text[n] = {}, overflow[n] = {}, unit[n] = {};
  CellWriter out(dc, cw_, ch_);

  info.GetDistanceText(text, overflow, unit);
  out.Labelled(0, 3, kDistanceText, 13, 22, text);
  out.At(22, 0, overflow);
  out.At(25, 0, unit);
  info.GetSpliceLossText(text, unit);
  out.Labelled(0, 35, kSpliceLossText, 47, 56, text);
  out.At(57, 0, unit);
  info.GetReturnLossText(text, unit);
  out.Labelled(1, 35, kReturnLossText, 47, 56, text);
  out.At(57, 1, unit);

  // The averaging value is the longest: it ends further right.
  int32_t row = 2;
  for (const MarkerCondition& c : MarkerConditionsOf(trace)) {
    (info.*c.Get)(text, unit);
    // The rows follow the order of MarkerConditionsOf: the first condition lands on row 2, the
    // third on row 4. Adding or reordering conditions shifts the row that MarkerViewCellsOf
    // repaints for the cursor codes.
    out.Labelled(row, 1, c.TextId, 11, c.Get == &DspMarkerInfo::GetAveragingText ? 25 : 19, text);
    if (c.HasUnit) out.At(20, row, unit);
    ++row;
  }

  char title[64];
  // A section needs its loss, span and loss per length at the same time for one DrawSection call,
  // so these have buffers apart from text and unit.
  char loss[n], lossUnit[n], unitLoss[n], unitLossUnit[n];
  std::snprintf(title, sizeof title, "%s 1-2", Text(kMarkerText));
  info.GetLoss12Text(loss, lossUnit);
  info.GetSpan12Text(text, overflow, unit);
  info.GetUnitLoss12Text(unitLoss, unitLossUnit);
  DrawSection(out, 34, title, loss, lossUnit, text, overflow, unit, unitLoss, unitLossUnit);
  std::snprintf(title, sizeof title, "%s 2-3", Text(kMarkerText));
  info.GetLoss23Text(loss, lossUnit);
  info.GetSpan23Text(text, overflow, unit);
  info.GetUnitLoss23Text(unitLoss, unitLossUnit);
  DrawSection(out, 51, title, loss, lossUnit, text, overflow, unit, unitLoss, unitLossUnit);

  // The opaque texts may have covered the lines.
  DrawFrame(dc, rect);
}
