// The page drawer's trace cells: a wave area with its range indicators and the measurement
// conditions and marker values on a fixed character grid, in the standard layout and in the
// two instrument-screen layouts.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/GlobalObject.h"
#include "core/KeywordTable.h"
#include "core/NumericHelpers.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "drawing/DrawWaveForm.h"
#include "drawing/DrawWaveFormShared.h"
#include "drawing/DspWave.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/gdi/Dc.h"
#include "report/ReportData.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"

using namespace pagedraw;

// Selects the wave and indicator geometry and the set of texts in DrawCell. CellKX5850 also
// switches CellValues to its own number formats and adds a small second wave with a frame for the
// shown section.
enum CellKind : int32_t { CellNormal = 0, CellKX4340 = 1, CellKX5850 = 2 };

// The grid one cell is divided into. Texts, lines and boxes are placed by fixed column and row
// numbers, so a change of Columns or Rows means moving those numbers in the matching text function
// and in DrawCell too.
struct DrawWaveForm::CellLayout {
  CellKind Kind;
  int32_t Columns;
  int32_t Rows;
  // With 64 columns, 20 rows and 0.625, a rectangle 640 wide gives characters 10 wide and 640 *
  // 0.625 / 20 = 20 high.
  double Aspect;     // grid height to grid width
  // About 1 / Aspect: 1.6 for 0.625 and 1.333 for 0.75. Keep the two in step, or the cell changes
  // its proportions when the height starts to decide.
  double BackRatio;  // cell width from cell height when the height decides
};

namespace {

// Cut towards zero, held inside the 32-bit range (NaN gives 0).
int32_t Trunc(double v) {
  // The three tests come before the cast because converting NaN or a value outside the target
  // range to an integer is undefined.
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// The format must hold exactly one conversion, for a double. Text beyond 63 bytes is cut by
// snprintf.
std::string Format(const char* format, double v) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

// Like Format, but the one conversion must take an int.
std::string FormatInt(const char* format, int32_t v) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

// The name of the trace's file without directory, with or without its extension.
std::string FileNameOf(const ZeltoOtdrData& trace, bool withExtension) {
  // The last dot alone starts the extension: "a.b.dat" becomes "a.b", and a name without a dot
  // stays whole.
  std::string name = platform::PathFileName(trace.Path);
  if (!withExtension) {
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
  }
  return name;
}

// The result is a string of its own, so it stays valid after the local buffer is gone.
std::string LabelOf(const ZeltoOtdrData& trace) {
  char label[kLabelLength + 1];
  return trace.GetLabel(label, sizeof label);
}

// At most count bytes of text, without splitting a double-byte character.
std::string FirstBytes(const std::string& text, size_t count) {
  // With count 3 and two double-byte characters, end goes to 2, the next step would reach 4, and
  // two bytes are returned. A lead byte standing last moves end one past the text, which substr
  // cuts back to the real length.
  size_t end = 0;
  while (end < text.size()) {
    const size_t step = platform::IsCp932LeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
    if (end + step > count) break;
    end += step;
  }
  return text.substr(0, end);
}

// The value texts of a cell, made from the trace as the layouts show them.
class CellValues {
 public:
  // Needs a trace with a header. The distance factor and the resolution class are read once here,
  // so the object has to be built after the last change to the trace's refractive index or
  // resolution.
  CellValues(ZeltoLib& lib, ZeltoOtdrData& trace, bool kx5850)
      : lib_(lib), t_(trace), h_(*trace.Header), kx5850_(kx5850),
        factor_(ZeltoOtdrData::GetDistanceFactor(trace.GetIor())),
        fine_(ZeltoLib::IsFineResolution(trace.Header->Resolution)) {}

  std::string TopLevel() const { return std::string(lib_.FormatLevel(48160 - t_.GetDisplayTop(), 0)) + "dB"; }

  // Three or four digits end in the same column: a trailing zero is dropped and the text
  // starts one column further right.
  std::string Wavelength(bool& shifted) const {
    // 16250 gives "1.625um". 13100 gives "1.310", loses its zero and becomes "1.31um" with shifted
    // set. One zero at most is dropped, so 13000 still shows "1.30um".
    std::string text = Format("%5.3lf", h_.Wavelength * 0.0001);
    shifted = !text.empty() && text.back() == '0';
    if (shifted) text.pop_back();
    return text + "um";
  }

  std::string FiberType() const {
    // The table lookup can yield null for an id, and a std::string must not be made from null.
    const char* text = KeywordTextById(GetKeywordTable(KwFiberType), t_.FiberType);
    return text ? text : "";
  }

  std::string Range() const { return Format("%3.0lfkm", h_.DistanceRange * 1e-6); }

  std::string Resolution() const {
    // r is in metres. A stored 20000 is 2 m; a stored 500 is 0.05 m, shown as "0.05m" on the
    // KX5850 and as 5.0 cm in the other layouts.
    const double r = h_.Resolution * 1e-7 * 1000.0;
    if (kx5850_) return r >= 1.0 ? Format("%1.0lfm", r) : Format("%4.2lfm", r);
    return r >= 1.0 ? Format("%5.0lfm", r) : Format("%4.1lfcm", r * 100.0);
  }

  std::string PulseWidth(const char* prefix) const {
    const int32_t p = h_.PulseWidth;
    // The prefix becomes part of the format string, so it must not contain a percent sign; the
    // same holds for Ior and Attenuator.
    std::string format = prefix;
    // The integer division picks the unit: 500 stays "500ns", while 20000 becomes " 20us".
    if (p / 1000 != 0) return FormatInt((format + "%3dus").c_str(), p / 1000);
    return FormatInt((format + "%3dns").c_str(), p);
  }

  std::string Ior(const char* prefix) const { return Format((std::string(prefix) + "%7.5lf").c_str(), t_.GetIor()); }

  std::string Attenuator(const char* prefix) const {
    // The header holds thousandths of a dB: 12500 is shown as "12.50dB".
    return Format((std::string(prefix) + "%5.2lfdB").c_str(), h_.Attenuator * 0.001);
  }

  std::string DbPerDivisionText() const { return Format(kx5850_ ? "%3.1lf" : "%4.1lfdB/", DbPerDivision(t_)); }

  std::string DistancePerDivisionText() const {
    // The value is in 10^-6 km, which is millimetres. Decimals go down as the value goes up, so
    // the text keeps its width: 2500000 is "2.50km/", 25000000 is "25.0km/", and 500000 falls
    // through to metres as "500.0m/".
    const int32_t l = DistancePerDivision(t_);
    if (l >= 100000000) return Format(kx5850_ ? "%8.0lfkm/" : "%4.0lfkm/", l * 1e-6);
    if (l >= 10000000) return Format(kx5850_ ? "%8.1lfkm/" : "%4.1lfkm/", l * 1e-6);
    if (l >= 1000000) return Format(kx5850_ ? "%8.2lfkm/" : "%4.2lfkm/", l * 1e-6);
    return Format(kx5850_ ? "%8.1lf m/" : "%5.1lfm/", l * 0.001);
  }

  // A distance measured from REF when it is set, in km.
  int32_t FromReference(int32_t position) const {
    // An unset REF counts as 0, the start of the trace. The subtraction is done in double so that
    // it can't overflow, and a position left of REF gives a negative distance.
    const int32_t ref = HasReference(&t_) ? h_.FixedPoints[FixedPointRef] : 0;
    return RoundToInt((static_cast<double>(position) - ref) * factor_);
  }

  std::string Edge(int32_t position) const {
    // Both formats give 13 characters with the decimal point in the same column. The fixed text
    // positions and the KX5850 box rely on that width.
    return Format(fine_ ? "%10.5lf km" : "%8.3lf   km", FromReference(position) * 1e-6);
  }

  // Empty while the cursor is not set.
  std::string Cursor() const {
    if (h_.Cursor < 0) return "";
    const char* format = kx5850_ ? (fine_ ? ": %10.5lf" : ": %8.3lf") : (fine_ ? "%10.5lf" : "%8.3lf");
    return Format(format, FromReference(h_.Cursor) * 1e-6);
  }

  // Spans are marker to marker, never from REF. Empty without a value.
  std::string Span(int32_t span) const {
    if (span == NoValue) return "";
    // A span is a difference, so a reference point would cancel out; only the factor is applied.
    // 2000000 with factor 1 gives 2.000.
    return Format(fine_ ? "%10.5lf" : "%8.3lf", RoundToInt(span * factor_) * 1e-6);
  }

  std::string Loss(int32_t v) const { return v == NoValue ? "" : lib_.FormatLevel(v, 0); }

  std::string UnitLoss(int32_t v) const {
    // Loss per length changes inversely to the length: when the factor halves the distances, a
    // stored 200 becomes 400. The factor test also keeps the division from hitting zero.
    if (v == NoValue || factor_ <= 0.0) return "";
    return lib_.FormatLevel(RoundToInt(v / factor_), 0);
  }

  // The return loss, "<" in front when it is only a bound. alwaysShown: the dashes of a
  // missing value are drawn; prefix goes in front of the value.
  std::string ReturnLoss(bool alwaysShown, const char* prefix) {
    const int32_t v = t_.GetReturnLoss();
    if (v == NoValue && !alwaysShown) return "";
    std::string text = std::string(prefix) + lib_.FormatLevel(v, 0);
    const size_t at = std::strlen(prefix);
    // The "<" replaces the first character of the formatted value instead of being inserted, so
    // the text keeps its length and the unit's fixed column still fits. The size test covers an
    // empty value, where nothing follows the prefix.
    if (!t_.IsReturnLossExact() && v != NoValue && text.size() > at) text[at] = '<';
    return text;
  }

  std::string SpliceLoss(bool alwaysShown, const char* prefix) {
    // Same display rule as ReturnLoss, without the bound sign. An empty result tells the caller to
    // leave out the unit as well.
    const int32_t v = t_.GetSpliceLoss();
    if (v == NoValue && !alwaysShown) return "";
    return std::string(prefix) + lib_.FormatLevel(v, 0);
  }

  const char* MethodText() const { return Text(t_.IsTwoPointMethod() ? 93 : 92); }

  // The level at a marker (the sample nearest to it) and its distance from the trace start.
  std::string MarkerLevel(int32_t kind) const {
    // A negative position means the marker is not set. It must be caught before the conversion to
    // a sample index.
    const int32_t p = t_.GetMarker(kind);
    return p < 0 ? "" : lib_.FormatLevel(t_.GetLevel(t_.DistanceToIndex(p)), 0);
  }
  std::string MarkerDistance(int32_t kind) const {
    const int32_t p = t_.GetMarker(kind);
    return p < 0 ? "" : Format(fine_ ? "%10.5lf" : "%8.3lf", RoundToInt(p * factor_) * 1e-6);
  }

 private:
  ZeltoLib& lib_;
  ZeltoOtdrData& t_;
  // Refers into the trace's header, so neither the trace nor its header may be replaced while this
  // object is in use.
  const OtdrHeader& h_;
  bool kx5850_;
  double factor_;
  bool fine_;
};

// The character grid of one cell on a device context.
class CellPage {
 public:
  CellPage(platform::Dc& dc, int32_t left, int32_t top, int32_t cw, int32_t ch)
      : dc_(dc), left_(left), top_(top), cw_(cw), ch_(ch) {}

  // Column and row numbers are zero-based cell edges, so the number of columns itself gives the
  // right edge: with left 100 and cells 10 wide, Col(64) is 740.
  int32_t Col(int32_t k) const { return left_ + k * cw_; }
  int32_t Row(int32_t r) const { return top_ + r * ch_; }
  // Row r and a quarter.
  int32_t RowQ(int32_t r) const { return Row(r) + ch_ / 4; }
  int32_t Cw() const { return cw_; }
  int32_t Ch() const { return ch_; }
  platform::Dc& Dc() { return dc_; }

  void TextAt(int32_t x, int32_t y, const std::string& text, int32_t maxCount = -1) {
    // The value functions return an empty text for a missing value, and this is where it draws
    // nothing.
    if (!text.empty()) CellText(dc_, x, y, text.c_str(), maxCount);
  }
  void Text(int32_t column, int32_t row, const std::string& text, int32_t maxCount = -1) {
    TextAt(Col(column), Row(row), text, maxCount);
  }
  // A text in a box one row high and as wide as the text.
  void BoxedAt(int32_t x, int32_t y, const std::string& text) {
    TextAt(x, y, text);
    Box(dc_, x, y, x + static_cast<int32_t>(text.size()) * cw_, y + ch_);
  }
  // Counts bytes, so a double-byte character takes two cells.
  int32_t Width(const std::string& text) const { return static_cast<int32_t>(text.size()) * cw_; }

 private:
  platform::Dc& dc_;
  int32_t left_, top_, cw_, ch_;
};

// The marker symbol of the KX4340 panel: a ringed number on a short stem.
void MarkerSymbol(CellPage& page, int32_t column, const char* label) {
  platform::Dc& dc = page.Dc();
  // With cells 10 by 18, r is 5 and g is 12. The ring then runs from 16 to 4 pixels above the top
  // of row 18, and its stem ends 2 pixels below that top.
  const int32_t r = page.Cw() / 2;
  const int32_t g = page.Ch() * 2 / 3;
  const platform::FontSpec old = dc.SelectFont(MakeCellFont(dc, g, page.Cw() / 2));
  const int32_t cx = Trunc(page.Col(column) + r + r * 0.5);
  const int32_t cy = Trunc(page.Row(18) + r * 0.5);
  dc.TextOut({cx - r / 2, cy - g / 2 - g}, label, -1);
  // The ring is drawn after the number, so a filled ellipse would cover it. The null brush leaves
  // the inside untouched.
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush{platform::BrushStyle::Null, {}});
  dc.Ellipse({cx - r, cy - g / 2 - g, cx + r, cy - g / 2});
  dc.SelectBrush(oldBrush);
  Line(dc, cx, cy - g / 2, cx, cy);
  // The caller goes on writing values on the same device context and needs the cell font back.
  dc.SelectFont(old);
}

// Conditions stand in columns 0 to 11, left of the wave area that DrawCell puts at column 12, rows
// 3 to 19. The title lies above it and the two edge distances below.
void NormalTexts(CellPage& page, ZeltoOtdrData& t, CellValues& v) {
  const std::string title = "TRACE FILE:" + FileNameOf(t, false) + ":" + LabelOf(t);
  // 52 is what remains of the 64 columns from column 12 on, so a long file name or label can't run
  // out of the cell.
  page.Text(12, 0, title, 52);
  page.Text(9, 1, v.TopLevel());
  page.Text(0, 2, v.FiberType());
  bool shifted = false;
  const std::string wavelength = v.Wavelength(shifted);
  // The shortened text starts one column later, so its last digit and the unit end where the
  // longer one ends: 2 + 7 and 3 + 6 are both 9.
  page.Text(shifted ? 3 : 2, 2, wavelength);
  page.Text(4, 3, v.Range());
  page.Text(3, 4, v.Resolution());
  page.Text(4, 5, v.PulseWidth(""));
  page.Text(2, 6, v.Ior(""));
  page.Text(2, 7, v.Attenuator(""));
  page.Text(2, 9, v.DbPerDivisionText());
  page.Text(2, 10, v.DistancePerDivisionText());
  if (HasReference(&t)) page.Text(2, 12, Text(327));
  if (t.ApproximationApplied == 1) page.Text(6, 12, Text(326));
  // The average count appears as a power of two: 1024 gives "AVE 2^10".
  page.Text(1, 13, FormatInt("AVE 2^%d", IntLog2(ZeltoLib::GetAverageCount(t))));
  page.Text(6, 14, v.MethodText());
  page.Text(8, 19, v.Edge(t.GetDisplayLeft()));
  // 51 plus the 13 characters of an edge text is 64, flush with the right side of the wave area.
  page.Text(51, 19, v.Edge(t.GetDisplayRight()));
}

// Conditions fill columns 0 to 7 beside the wave area, row 16 holds the edge distances, and rows
// 17 to 19 form a panel of three boxes split at columns 14 and 27.
void KX4340Texts(CellPage& page, ZeltoOtdrData& t, CellValues& v) {
  platform::Dc& dc = page.Dc();
  if (gZeltoLib) gZeltoLib->DrawCellText(dc, page.Col(16), page.Row(0), LabelOf(t).c_str(), true, 24);
  page.Text(5, 1, v.TopLevel());
  page.Text(16, 1, "FILE F:" + FileNameOf(t, false) + "W");
  page.Text(0, 2, v.FiberType());
  bool shifted = false;
  const std::string wavelength = v.Wavelength(shifted);
  page.Text(shifted ? 1 : 0, 3, wavelength);
  page.Text(2, 4, v.Range());
  page.Text(1, 5, v.Resolution());
  page.Text(2, 6, v.PulseWidth(""));
  page.Text(0, 7, v.Ior(""));
  page.Text(0, 8, v.Attenuator(""));
  page.Text(0, 9, v.DbPerDivisionText());
  page.Text(0, 10, v.DistancePerDivisionText());
  if (HasReference(&t)) page.Text(0, 12, Text(327));
  if (t.ApproximationApplied == 1) page.Text(4, 12, Text(326));
  page.Text(0, 15, v.MethodText());
  page.Text(8, 16, v.Edge(t.GetDisplayLeft()));
  // While averaging runs, the average count takes the place of the right edge distance. Both use
  // row 16 and would overlap if drawn together.
  if (gAppData && gAppData->Average) {
    page.Text(33, 16, "AVE 2");
    // The exponent is set in half-size characters from the top of the row, directly after the five
    // characters of "AVE 2", so it reads as a superscript.
    const platform::FontSpec old = dc.SelectFont(MakeCellFont(dc, page.Ch() / 2, page.Cw() / 2));
    page.Text(38, 16, FormatInt("%d", IntLog2(ZeltoLib::GetAverageCount(t))));
    dc.SelectFont(old);
  } else {
    page.Text(27, 16, v.Edge(t.GetDisplayRight()));
  }
  const std::string cursor = v.Cursor();
  if (!cursor.empty()) {
    page.Text(1, 17, cursor);
    page.Text(12, 17, "km");
  }
  // The mode decides both the loss in the left box and the contents of the other two: level and
  // distance of markers 1 and 2, or the losses and spans between neighbouring markers.
  const bool returnLossMode = t.GetReturnLossMode() != 0;
  page.Text(0, 18, Text(returnLossMode ? 437 : 330));
  const std::string loss = returnLossMode ? v.ReturnLoss(false, "") : v.SpliceLoss(false, "");
  if (!loss.empty()) {
    page.Text(4, 19, loss);
    page.Text(12, 19, "dB");
  }

  Box(dc, page.Col(0), page.Row(17), page.Col(40), page.Row(20));
  Line(dc, page.Col(14), page.Row(17), page.Col(14), page.Row(20));
  Line(dc, page.Col(27), page.Row(17), page.Col(27), page.Row(20));
  auto pair = [&](int32_t column, int32_t row, const std::string& value, int32_t unitColumn, const char* unit) {
    // A missing value suppresses its unit too, so no unit stands alone in the panel.
    if (value.empty()) return;
    page.Text(column, row, value);
    page.Text(unitColumn, row, unit);
  };
  if (returnLossMode) {
    const struct {
      int32_t column;
      int32_t kind;
      const char* label;
    } kBoxes[2] = {{14, MarkerM1, "1"}, {27, MarkerM2, "2"}};
    for (const auto& b : kBoxes) {
      MarkerSymbol(page, b.column, b.label);
      // The unit offset of 11 gives columns 25 and 38, the same unit columns as in the other
      // branch.
      pair(b.column, 17, v.MarkerLevel(b.kind), b.column + 11, "dB");
      pair(b.column, 18, v.MarkerDistance(b.kind), b.column + 11, "km");
    }
  } else {
    pair(14, 17, v.Loss(t.GetLoss12()), 25, "dB");
    pair(14, 18, v.Span(t.GetMarkerSpan12()), 25, "km");
    // "dB/km" starts three columns before "dB" and "km" so that all units end at the box edge: 22
    // + 5 and 25 + 2 are both 27.
    pair(14, 19, v.UnitLoss(t.GetUnitLoss12()), 22, "dB/km");
    pair(27, 17, v.Loss(t.GetLoss23()), 38, "dB");
    pair(27, 18, v.Span(t.GetMarkerSpan23()), 38, "km");
    pair(27, 19, v.UnitLoss(t.GetUnitLoss23()), 35, "dB/km");
  }
}

// The wave area lies in the upper part, with its scale values around it. Rows 19 to 24 are a table
// of conditions and results, whose columns 52 to 65 stay empty for the overview that DrawCell adds
// afterwards.
void KX5850Texts(CellPage& page, ZeltoOtdrData& t, CellValues& v) {
  platform::Dc& dc = page.Dc();
  page.BoxedAt(page.Col(0), page.Row(0), v.TopLevel());
  std::string title = FileNameOf(t, true) + ":";
  // The limit counts bytes, and FirstBytes keeps it from leaving half a character at the end of
  // the title.
  title += FirstBytes(LabelOf(t), 36);
  page.Text(17, 0, title);
  page.Text(61, 0, v.Range());

  // The quarter-row offset matches the top of the wave area, which starts at RowQ(2). The
  // three-character value and "dB/" below it share one box of three columns and two rows.
  page.TextAt(page.Col(0), page.RowQ(2), v.DbPerDivisionText());
  page.TextAt(page.Col(0), page.RowQ(3), "dB/");
  Box(dc, page.Col(0), page.RowQ(2), page.Col(3), page.RowQ(4));
  page.Text(0, 12, v.MethodText());
  if (t.ApproximationApplied == 1) page.Text(0, 16, Text(326));
  if (HasReference(&t)) page.Text(0, 17, Text(327));
  page.BoxedAt(page.Col(0), page.Row(18), v.Edge(t.GetDisplayLeft()));
  // The division text is 11 characters in each of its formats and a resolution below 1 m adds
  // five, so 16 characters stand in the 17 columns of the box.
  page.Text(28, 18, v.DistancePerDivisionText() + v.Resolution());
  Box(dc, page.Col(28), page.Row(18), page.Col(45), page.Row(19));
  if (gAppData && gAppData->Average) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %3d%%  ", Text(500), RoundToInt(t.GetAveragingProgress() * 100.0));
    // Right-aligned by subtracting the text's width from column 66. The two blanks at the end of
    // the format keep the percent sign two cells off the edge.
    page.TextAt(page.Col(66) - page.Width(text), page.Row(18), text);
  }

  page.Text(0, 19, Text(6));
  const std::string cursor = v.Cursor();
  if (!cursor.empty()) {
    page.Text(10, 19, cursor);
    page.Text(22, 19, "km");
  }
  page.Text(29, 19, Text(7));
  // Unlike the KX4340 panel, the losses here are requested even without a value, and so their
  // units are drawn unconditionally.
  page.Text(40, 19, v.SpliceLoss(true, ":"));
  page.Text(49, 19, "dB");
  page.Text(0, 20, Text(9));
  page.Text(10, 20, ":");
  bool shifted = false;
  const std::string wavelength = v.Wavelength(shifted);
  page.Text(shifted ? 12 : 11, 20, wavelength);
  page.Text(19, 20, v.FiberType());
  page.Text(29, 20, Text(8));
  page.Text(40, 20, v.ReturnLoss(true, ":"));
  page.Text(49, 20, "dB");
  page.Text(0, 21, Text(10));
  page.Text(10, 21, v.PulseWidth(":  "));
  char heading[64];
  std::snprintf(heading, sizeof heading, "%s 1-2", Text(15));
  // Column 31 is the middle of the box from 24 to 38, and column 45 the middle of the box from 38
  // to 52.
  AlignedText(dc, page.Col(31), page.Row(21), heading, platform::kAlignCenter);
  std::snprintf(heading, sizeof heading, "%s 2-3", Text(15));
  AlignedText(dc, page.Col(45), page.Row(21), heading, platform::kAlignCenter);
  page.Text(0, 22, Text(11));
  page.Text(10, 22, v.Ior(":"));
  page.Text(0, 23, Text(12));
  page.Text(10, 23, v.Attenuator(":"));
  auto pair = [&](int32_t column, int32_t row, const std::string& value, int32_t unitColumn, const char* unit) {
    // As in the KX4340 panel, a missing value takes its unit with it.
    if (value.empty()) return;
    page.Text(column, row, value);
    page.Text(unitColumn, row, unit);
  };
  pair(25, 22, v.Loss(t.GetLoss12()), 36, "dB");
  pair(39, 22, v.Loss(t.GetLoss23()), 50, "dB");
  pair(25, 23, v.Span(t.GetMarkerSpan12()), 36, "km");
  pair(39, 23, v.Span(t.GetMarkerSpan23()), 50, "km");
  pair(25, 24, v.UnitLoss(t.GetUnitLoss12()), 33, "dB/km");
  pair(39, 24, v.UnitLoss(t.GetUnitLoss23()), 47, "dB/km");

  const int32_t count = ZeltoLib::GetAverageCount(t);
  // Mode 0 shows the number of averages with its power of two; other modes show the averaging
  // time.
  if (t.AveragingMode == 0) {
    page.Text(0, 24, Text(13));
    char text[64];
    std::snprintf(text, sizeof text, ":%s(2^%d)", FormatSiNumber(count), IntLog2(count));
    page.Text(10, 24, text);
  } else {
    page.Text(0, 24, Text(14));
    const int32_t seconds = ZeltoLib::GetAveragingTime(t);
    char text[64];
    // 3725 seconds become ":1:02:05". Minutes and seconds are reduced modulo 60, while the hours
    // simply grow.
    std::snprintf(text, sizeof text, ":%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    std::string padded = text;
    // Filled with blanks to 13 characters, so the field ends at column 23, just before the
    // dividing line.
    if (padded.size() < 13) padded.append(13 - padded.size(), ' ');
    page.Text(10, 24, padded);
  }

  Box(dc, page.Col(0), page.Row(19), page.Col(66), page.Row(25));
  Line(dc, page.Col(24), page.Row(19), page.Col(24), page.Row(25));
  Line(dc, page.Col(52), page.Row(19), page.Col(52), page.Row(25));
  Line(dc, page.Col(38), page.Row(21), page.Col(38), page.Row(25));
  Line(dc, page.Col(0), page.Row(20), page.Col(24), page.Row(20));
  Line(dc, page.Col(24), page.Row(21), page.Col(52), page.Row(21));
}

// The height of a level in a box standing for the trace's whole dB range; false when the
// range has no height.
bool LevelY(const ZeltoOtdrData& t, const platform::Rect& box, int32_t level, int32_t& y) {
  // Levels are in thousandths of a dB and count up from the bottom. With a DbRange of 40 and a box
  // from 100 to 500, level 10000 is a quarter of the range and gives y = 400. On failure y keeps
  // the caller's value.
  const int32_t range = RoundToInt(t.DbRange * 1000.0);
  if (range <= 0) return false;
  y = Trunc(box.bottom - static_cast<double>(level) / range * (box.bottom - box.top));
  return true;
}

bool PositionX(const ZeltoOtdrData& t, const platform::Rect& box, int32_t position, int32_t& x) {
  // The horizontal counterpart of LevelY, from the left edge: position 5000000 of a range of
  // 20000000 in a box from 100 to 500 gives x = 200. A result outside the box is possible, as
  // nothing is clamped.
  const int32_t range = t.Header->DistanceRange;
  if (range <= 0) return false;
  x = Trunc(box.left + static_cast<double>(position) / range * (box.right - box.left));
  return true;
}

}  // namespace

void DrawWaveForm::DrawNormalImage(int32_t direction, platform::Dc& dc, const platform::Rect& rect,
                                   const char* fileName, int32_t masterEvents, int32_t eventNumber) {
  // Sixty-four by twenty cells; the fields are kind, columns, rows, aspect and back ratio.
  // DrawCell does the work for all three layouts.
  static const CellLayout kLayout{CellNormal, 64, 20, 0.625, 1.6};
  DrawCell(kLayout, direction, dc, rect, fileName, masterEvents, eventNumber);
}

void DrawWaveForm::DrawKX4340Image(int32_t direction, platform::Dc& dc, const platform::Rect& rect,
                                   const char* fileName, int32_t masterEvents, int32_t eventNumber) {
  static const CellLayout kLayout{CellKX4340, 40, 20, 0.75, 1.333};
  DrawCell(kLayout, direction, dc, rect, fileName, masterEvents, eventNumber);
}

void DrawWaveForm::DrawKX5850Image(int32_t direction, platform::Dc& dc, const platform::Rect& rect,
                                   const char* fileName, int32_t masterEvents, int32_t eventNumber) {
  // The largest grid of the three: 66 by 25 cells, with the same proportions as the KX4340 cell.
  static const CellLayout kLayout{CellKX5850, 66, 25, 0.75, 1.333};
  DrawCell(kLayout, direction, dc, rect, fileName, masterEvents, eventNumber);
}

// Fits the grid, gets the trace, adjusts it, then draws wave, masks, indicators and texts. The
// adjustments must precede the drawing, because wave, indicators and texts read them from the
// trace. CharWidth, CharHeight and Font are members that each call sets anew.
void DrawWaveForm::DrawCell(const CellLayout& layout, int32_t direction, platform::Dc& dc,
                            const platform::Rect& rect, const char* fileName, int32_t masterEvents,
                            int32_t eventNumber) {
  // 1. The grid, fitted by width unless the rectangle is too low for it.
  CharWidth = (rect.right - rect.left) / layout.Columns;
  // For the 64 by 20 grid in a rectangle of 1000 by 500, the width gives 15 by 30, and 20 rows
  // would need 600. So the height decides: 25 high, and 25 * 20 * 1.6 / 64 = 12.5, cut to 12 wide.
  // The cell stays at the top left, and the rest of the rectangle is left over.
  CharHeight = Trunc(static_cast<double>(CharWidth) * layout.Columns * layout.Aspect / layout.Rows);
  if (rect.bottom - rect.top < CharHeight * layout.Rows) {
    CharHeight = (rect.bottom - rect.top) / layout.Rows;
    CharWidth = Trunc(static_cast<double>(CharHeight) * layout.Rows * layout.BackRatio / layout.Columns);
  }
  CellPage page(dc, rect.left, rect.top, CharWidth, CharHeight);

  // 2. The trace.
  std::unique_ptr<ZeltoOtdrData> loaded;
  // A trace loaded from a file belongs to loaded and lives until this function returns. Without a
  // file name this points at the list's own trace, and the changes in step 3 then stay in it.
  ZeltoOtdrData* trace = nullptr;
  if (fileName) {
    loaded = LoadTrace(fileName);
    trace = loaded.get();
  } else {
    trace = ListCurrent();
  }
  if (!trace || !trace->HasBlock() || !gZeltoLib) {
    // The frame has the size of the fitted grid rather than of the rectangle, so an empty cell
    // takes the same space as a filled one.
    DrawEmptyFrame(dc, {rect.left, rect.top, page.Col(layout.Columns), page.Row(layout.Rows)});
    return;
  }
  ZeltoLib& lib = *gZeltoLib;

  // 3. Prepare the trace: the only change a cell makes.
  const int32_t bitmapSet = gAppData ? gAppData->BitmapSetInUse : -1;
  // Missing application data counts as a report page too, since bitmapSet is -1 then.
  if (bitmapSet == -1) {
    // A report page: the report's analysis settings; in waveform print against the master,
    // distances count from the master's reference point of this direction; a per-event cell
    // shows its event's markers and zoom.
    ReportData* report = GlobalReportData();
    if (report) report->ApplyAnalysisSettings(*trace);
    // The range test on direction must stand before RefSet[direction] in this condition, because
    // direction is the index there.
    if (report && direction >= 0 && direction < 2 && lib.GetReportMode() == 1 && report->GetMasterMode(1) == 1 &&
        report->RefSet[direction]) {
      trace->Header->FixedPoints[FixedPointRef] = report->RefPosition[direction];
      trace->Modified = 1;
    }
    if (report && eventNumber > 0 && direction >= 0 && direction < 2)
      report->SetEventCellView(eventNumber, *trace, direction, 0);
  } else if (bitmapSet == 0) {
    // Save As draws what the user sees: the reloaded trace takes the view's marks.
    const ZeltoOtdrData* current = ListCurrent();
    // When the cell draws the list's current trace itself, there is nothing to copy.
    if (current && current != trace && current->HasBlock()) {
      trace->SetApproximationMethod(current->Header->ApproximationMethod[0] == 'T' ? 1 : 0);
      // Copied after the method is set, so the view's state is what stands, whatever the setter
      // does to the flag.
      trace->ApproximationApplied = current->ApproximationApplied;
      trace->Header->FixedPoints[FixedPointRef] = current->Header->FixedPoints[FixedPointRef];
      trace->Modified = 1;
      trace->Header->Cursor = current->Header->Cursor;
      const int32_t kOrder[kMarkerKindCount] = {MarkerM1, MarkerM2, MarkerM3, MarkerY1, MarkerY2, MarkerY3};
      // Positions are copied as they are, so a marker the view has not set replaces one that came
      // with the file.
      for (int32_t kind : kOrder) trace->SetMarker(kind, current->GetMarker(kind));
    }
  }

  DcStateKeeper keep(dc);
  // 4. Transparent text in the cell font.
  dc.SetBackMode(platform::BackMode::Transparent);
  dc.SetTextColour(ZeltoResource::GetColor(0));
  dc.SelectPen(BlackPen(platform::PenStyle::Solid, 1));
  Font = MakeCellFont(dc, CharHeight, CharWidth);
  dc.SelectFont(Font);

  // The wave area and the two range indicators of the layout.
  const int32_t cw = CharWidth;
  platform::Rect wave, levelBox, distanceBox;
  switch (layout.Kind) {
    case CellNormal:
      // The level indicator is the single column left of the wave area; the distance indicator
      // lies above it and is one character width high.
      wave = {page.Col(12), page.Row(3), page.Col(64), page.Row(19)};
      levelBox = {page.Col(11), wave.top, page.Col(12), wave.bottom};
      distanceBox = {wave.left, page.Row(2), wave.right, page.Row(2) + cw};
      break;
    case CellKX4340:
      wave = {page.Col(8), page.Row(3), page.Col(40), page.Row(16)};
      // Integer arithmetic: with cells 10 wide, cw / 3 * 2 is 6. The same thickness is used for
      // both indicators.
      levelBox = {page.Col(8) - cw / 3 * 2, wave.top, page.Col(8), wave.bottom};
      distanceBox = {wave.left, page.Row(2), wave.right, page.Row(2) + cw / 3 * 2};
      break;
    case CellKX5850:
      wave = {page.Col(5), page.RowQ(2), page.Col(66), page.Row(18)};
      // One cell wide and moved left by half a cell, which leaves a gap of half a cell to the wave
      // area. The distance indicator keeps the same thickness and half-cell gap, measured from row
      // 2.
      levelBox = {page.Col(4) - cw / 2, wave.top, page.Col(5) - cw / 2, wave.bottom};
      distanceBox = {wave.left, page.Row(2) - cw - cw / 2, wave.right, page.Row(2) - cw / 2};
      break;
  }

  // 5. The wave, 6. the masks.
  DrawWave(trace, dc, wave, masterEvents == 1 ? EventMarkMaster : EventMarkNone, 1, 0, 0);
  // Drawing the wave uses the same device context, so the cell font is selected again before
  // anything else is drawn.
  dc.SelectFont(Font);
  DrawMaskStrip(trace, dc, wave);

  // 7. Level indicator: the shown levels within the whole dB range.
  const platform::Brush black = ResourceBrush();
  Box(dc, levelBox.left, levelBox.top, levelBox.right, levelBox.bottom);
  int32_t yTop = 0, yBottom = 0;
  // The bar needs both ends; a trace without a dB range gets the empty outline alone. A higher
  // level gives a smaller y, so the display top is the upper edge.
  if (LevelY(*trace, levelBox, trace->GetDisplayTop(), yTop) &&
      LevelY(*trace, levelBox, trace->GetDisplayBottom(), yBottom))
    dc.FillRect({levelBox.left, yTop, levelBox.right, yBottom}, black);

  // 8. Distance indicator: the shown span within the whole range, ticks at the first sample
  // and past the last one.
  Box(dc, distanceBox.left, distanceBox.top, distanceBox.right, distanceBox.bottom);
  int32_t xLeft = 0, xRight = 0, xTick = 0;
  if (PositionX(*trace, distanceBox, trace->GetDisplayLeft(), xLeft) &&
      PositionX(*trace, distanceBox, trace->GetDisplayRight(), xRight)) {
    dc.FillRect({xLeft, distanceBox.top, xRight, distanceBox.bottom}, black);
    // The result needs no test: PositionX fails on the range alone, and that has just passed for
    // both display edges.
    PositionX(*trace, distanceBox, trace->Sampling->StartOffset, xTick);
    Line(dc, xTick, distanceBox.top, xTick, distanceBox.bottom);
    // The sample count used as an index is one past the last sample. Its tick appears once the
    // shown span reaches that far.
    const int32_t end = trace->IndexToDistance(trace->GetSampleCount());
    if (trace->GetDisplayRight() >= end) {
      PositionX(*trace, distanceBox, end, xTick);
      Line(dc, xTick, distanceBox.top, xTick, distanceBox.bottom);
    }
  }

  // 9. Texts and panel.
  CellValues values(lib, *trace, layout.Kind == CellKX5850);
  switch (layout.Kind) {
    case CellNormal: NormalTexts(page, *trace, values); break;
    case CellKX4340: KX4340Texts(page, *trace, values); break;
    case CellKX5850: {
      KX5850Texts(page, *trace, values);
      // The part of the table that KX5850Texts leaves free, between the line at column 52 and the
      // right border.
      const platform::Rect overview{page.Col(52), page.Row(19), page.Col(66), page.Row(25)};
      DrawWave(trace, dc, overview, EventMarkNone, 0, 0, 1);
      dc.SelectFont(Font);
      int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
      // Marks the shown section on the overview with the same scaling as the indicators. The sides
      // are moved in by one pixel, so at full range they don't fall on the table's border lines.
      if (PositionX(*trace, overview, trace->GetDisplayLeft(), x1) &&
          PositionX(*trace, overview, trace->GetDisplayRight(), x2) &&
          LevelY(*trace, overview, trace->GetDisplayTop(), y1) &&
          LevelY(*trace, overview, trace->GetDisplayBottom(), y2))
        Box(dc, x1 + 1, y1, x2 - 1, y2);
      break;
    }
  }
}
