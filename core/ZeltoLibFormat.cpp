// ZeltoLib: level and distance texts, unit factors, fibre type by wavelength, window titles and
// the default window placement.
#include <algorithm>
#include <cstdio>

#include "core/GlobalObject.h"
#include "core/KeywordTable.h"
#include "core/TraceFiles.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "platform/Window.h"
#include "platform/gdi/ScreenMetrics.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// Limits are in thousandths of a dB, as v is printed times 0.001. Each sits where rounding would
// need a fourth digit before the point: with two decimals 999994 still prints as 999.99, while
// 999995 could round to 1000.00 and widen the column.
struct LevelForm {
  const char* noValue;
  const char* outOfRange;
  int32_t limit;  // allowed: -limit < v < limit
  const char* freeFormat;
  const char* fixedFormat;
};

// By dBScale (0.001, 0.01, 0.1 dB); the two-decimal form stands apart.
const LevelForm kLevelForms[3] = {
    {" ---.---", " ***.***", 1000000, "%.3lf", "%8.3lf"},
    {" ---.-- ", " ***.** ", 999995, "%.2lf ", "%7.2lf "},
    {" ---.-  ", " ***.*  ", 999950, "%.1lf  ", "%6.1lf  "},
};
const LevelForm kTwoDecimals = {" ---.-- ", " ***.** ", 999995, "%.2lf ", "%.2lf "};

}  // namespace

// The text lives in levelText_, which the next call overwrites, so copy or draw it before
// formatting another level. Width mode -1 ignores the scale setting and takes two decimals
// unpadded; 1 drops the padding; other modes pad. With scale 1, v = 12340 gives "  12.34 " padded,
// as wide as the dashes.
const char* ZeltoLib::FormatLevel(int32_t v, int32_t widthMode) {
  const LevelForm* form = &kTwoDecimals;
  if (widthMode != -1) {
    const ZeltoAppData* s = Settings();
    const int32_t scale = s ? s->DbScale : 0;
    // The scale indexes kLevelForms, so a setting outside 0..2 has to leave here, with an empty
    // text.
    if (scale < 0 || scale > 2) {
      levelText_[0] = 0;
      return levelText_;
    }
    form = &kLevelForms[scale];
  }
  const char* text = nullptr;
  // Tested before the limits, so that the no-level mark gets dashes even where its value would
  // count as out of range.
  if (v == kNoLevel) {
    text = form->noValue;
  } else if (v <= -form->limit || v >= form->limit) {
    text = form->outOfRange;
  }
  if (text) {
    std::snprintf(levelText_, sizeof levelText_, "%s", text);
  } else {
    std::snprintf(levelText_, sizeof levelText_, widthMode == 1 ? form->freeFormat : form->fixedFormat, v * 0.001);
  }
  return levelText_;
}

// Kilometres in one unit: 1.609344 for a mile, 0.3048 for a thousand feet. Unit -1 means the one
// in the settings; without settings, or for another number, the factor is 1.
double ZeltoLib::DistanceUnitFactor(int32_t unit) const {
  if (unit == -1) {
    const ZeltoAppData* s = Settings();
    unit = s ? s->DistanceUnit : 0;
  }
  switch (unit) {
    case 1: return 1.609344;
    case 2: return 0.3048;
    default: return 1.0;
  }
}

const char* ZeltoLib::DistanceUnitText() const {
  const ZeltoAppData* s = Settings();
  const char* text = KeywordTextById(::GetKeywordTable(KwDistanceUnit), s ? s->DistanceUnit : 0);
  return text ? text : "";
}

namespace {
// Five decimals need both the caller's wish and a trace of fine resolution. A null trace or header
// gives false, which lets NoDistanceText be called with no trace.
bool FineTrace(const ZeltoOtdrData* trace, bool fine) {
  return fine && trace && trace->Header && ZeltoLib::IsFineResolution(trace->Header->Resolution);
}
}  // namespace

const char* ZeltoLib::FormatDistance(const ZeltoOtdrData* trace, int32_t from, int32_t to, bool fine) {
  char* out = Scratch();
  if (!trace) {
    std::snprintf(out, GlobalObject::kScratchBufferSize, "%s", NoDistanceText(nullptr, fine));
    return out;
  }
  // The length arrives in millimetres: 2500000 becomes 2.5 km before the conversion to the unit
  // set.
  const double km = trace->GetLengthBetween(from, to) * 1e-6;
  double value = KmToUnit(km, -1);
  if (FineTrace(trace, fine)) {
    // A value out of range shows the nearest limit, not asterisks as a level does. The limits fill
    // the field exactly: -999.99999 has the 10 characters of %10.5lf, and -999.999 below the 8 of
    // %8.3lf.
    value = std::clamp(value, -999.99999, 999.99999);
    std::snprintf(out, GlobalObject::kScratchBufferSize, "%10.5lf", value);
  } else {
    value = std::clamp(value, -999.999, 999.999);
    std::snprintf(out, GlobalObject::kScratchBufferSize, "%8.3lf", value);
  }
  return out;
}

const char* ZeltoLib::FormatDistanceFromReference(int32_t position, const ZeltoOtdrData* trace, bool fine) {
  int32_t ref = 0;
  // A negative reference point means none is set; the distance then counts from position 0.
  if (trace && trace->Header && trace->Header->FixedPoints[FixedPointRef] >= 0)
    ref = trace->Header->FixedPoints[FixedPointRef];
  return FormatDistance(trace, ref, position, fine);
}

const char* ZeltoLib::NoDistanceText(const ZeltoOtdrData* trace, bool fine) const {
  // Both texts are as wide as the numbers FormatDistance prints, 10 and 8 characters, so columns
  // stay aligned.
  return FineTrace(trace, fine) ? " ---.-----" : " ---.---";
}

int32_t ZeltoLib::GetAverageCount(const ZeltoOtdrData& trace) { return std::max(trace.AverageDone, trace.AverageSet); }

int32_t ZeltoLib::GetAveragingTime(const ZeltoOtdrData& trace) {
  return std::max(trace.AveragingTimeDone, trace.AveragingTimeSet);
}

int32_t ZeltoLib::FiberTypeForWavelength(int32_t wavelength) { return FiberTypeOfWavelength(wavelength); }

// ---- Window titles

void ZeltoLib::SetWindowCaption(platform::Window& window, const char* title) {
  char caption[kWindowCaptionLength + 1];
  const ZeltoOtdrData* current = gOtdrDataList ? gOtdrDataList->GetTrace(-1) : nullptr;
  window.SetCaption(MakeWindowCaption(title, current, caption, sizeof caption));
}

// ---- Window placement

WindowLayout ZeltoLib::GetWindowLayout(int32_t kind) {
  const ZeltoAppData* s = Settings();
  // Cleared first, so that an unknown kind or absent settings cannot return the placement of the
  // previous call.
  layout_ = WindowLayout{};
  if (s && kind >= 0 && kind < ZeltoAppData::kWindowLayoutCount) layout_ = s->WindowLayouts[kind];
  return CheckWindowLayout(kind, layout_);
}

WindowLayout ZeltoLib::CheckWindowLayout(int32_t kind, const WindowLayout& layout) {
  // A view kept for a larger screen may lie wholly beyond the client now, where nobody could
  // reach it: it takes its default place as well. The client may grow up to the screen (and is
  // still growing while the main window is maximised at start), so a view only beyond the
  // client's present size but on the screen is kept.
  bool outside = false;
  if (kind >= ViewTraceView && kind <= ViewEventList && clientArea_) {
    const MdiClientArea area = clientArea_();
    const platform::ScreenMetrics screen = platform::GetScreenMetrics();
    // The larger of client and screen is the bound: on a 1920 wide screen with a 1200 wide client,
    // a view at X = 1900 is kept and one at X = 1920 gets its default.
    const int32_t width = std::max(area.Width, screen.widthPixels);
    const int32_t height = std::max(area.Height, screen.heightPixels);
    // A client without a size yet proves nothing, so the view is not judged. The sums are 64-bit
    // because a stored position plus size could overflow int32_t.
    outside = area.Width > 0 && area.Height > 0 &&
              (layout.X >= width || layout.Y >= height || int64_t{layout.X} + layout.Width <= 0 ||
               int64_t{layout.Y} + layout.Height <= 0);
  }
  if (layout.Width > 0 && layout.Height > 0 && !outside) return layout;
  WindowLayout out;
  DefaultWindowLayout(kind, &out);
  return out;
}

WindowLayout* ZeltoLib::DefaultWindowLayout(int32_t kind, WindowLayout* out) {
  // Without out the result goes to defaultLayout_, which the next such call overwrites.
  if (!out) out = &defaultLayout_;
  *out = WindowLayout{};
  if (kind < ViewTraceView || kind > ViewEventList) {
    out->X = 10;
    out->Y = 10;
    out->Width = 600;
    out->Height = 360;
    return out;
  }
  const MdiClientArea area = clientArea_ ? clientArea_() : MdiClientArea{};
  const int32_t w = area.Width - 2;
  const int32_t h = area.Height - 2;
  const int32_t cw = gZeltoResource ? gZeltoResource->GetCellWidth(0) : 8;
  const int32_t ch = gZeltoResource ? gZeltoResource->GetCellHeight(0) : 16;
  const int32_t markerWidth = 60 * cw + area.BorderWidth;
  const int32_t markerHeight = 7 * ch + area.CaptionHeight + 7;
  // The trace view gets the height left above the marker row, but at least two thirds of 50 cells.
  // A client 700 high with 8 by 16 cells and a 20 high caption gives a marker height of 139, a
  // trace height of 557 and a width of 835.
  const int32_t traceHeight = std::max(h - markerHeight - 2, static_cast<int32_t>(50 * cw * 2.0 / 3.0));
  const int32_t traceWidth = std::max(static_cast<int32_t>(1.5 * traceHeight), 50 * cw);
  switch (kind) {
    case ViewTraceView:
      out->Width = traceWidth;
      out->Height = traceHeight;
      break;
    case ViewMarkerView:
      // The marker view and the overview share the row below the trace view, so both start at
      // traceHeight.
      out->Y = traceHeight;
      out->Width = markerWidth;
      out->Height = markerHeight;
      break;
    case ViewOverview:
      out->X = markerWidth;
      out->Y = traceHeight;
      out->Width = w - markerWidth - 2;
      out->Height = markerHeight;
      break;
    default:  // the event list
      out->X = traceWidth;
      // At least 18 cells wide, even if the list then reaches past the client's right edge.
      out->Width = std::max(w - traceWidth - 2, 18 * cw);
      out->Height = traceHeight;
      break;
  }
  return out;
}
