#include "drawing/DspEventList.h"

#include <cstdio>
#include <cstring>

#include "core/GlobalObject.h"
#include "core/KeywordTable.h"
#include "core/NumericHelpers.h"
#include "core/TraceFiles.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "platform/Text.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"

namespace {

constexpr int32_t kFirstTitleText = 18;  // line 1 of kind k is text 18 + 2k, line 2 the next
constexpr int32_t kEndText = 332;        // "END"
const char kAssertionText[] = "DspEventList::CSVGetDataStr()";
// The list position whose cell is made even in length, whatever kind it shows.
constexpr int32_t kTypePosition = 6;

// Bounded appending into a caller's buffer; what does not fit is dropped, the text stays
// terminated. wholeChars keeps a double-byte character from being cut in half.
class TextOut {
 public:
  TextOut(char* buffer, size_t size, bool wholeChars = false)
      : buffer_(buffer), size_(size), wholeChars_(wholeChars) {
    buffer_[0] = 0;
  }
  void Append(const char* text) {
    const size_t len = std::strlen(text);
    size_t i = 0;
    while (i < len) {
      size_t step = 1;
      if (wholeChars_ && platform::IsCp932LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < len) step = 2;
      if (length_ + step >= size_) break;
      std::memcpy(buffer_ + length_, text + i, step);
      length_ += step;
      i += step;
    }
    buffer_[length_] = 0;
  }
  void Blanks(int32_t n) {
    for (; n > 0 && length_ + 1 < size_; --n) buffer_[length_++] = ' ';
    buffer_[length_] = 0;
  }
  size_t Length() const { return length_; }

 private:
  char* buffer_;
  size_t size_;
  bool wholeChars_;
  size_t length_ = 0;
};

int32_t Len(const char* s) { return static_cast<int32_t>(std::strlen(s)); }

void AppendPadded(TextOut& out, const char* text, int32_t width, bool right) {
  if (right) out.Blanks(width - Len(text));
  out.Append(text);
  if (!right) out.Blanks(width - Len(text));
}

const ZeltoOtdrData* TraceOrCurrent(const ZeltoOtdrData* trace) {
  if (trace) return trace;
  return gOtdrDataList ? gOtdrDataList->GetTrace(-1) : nullptr;
}

}  // namespace

DspEventList::DspEventList(const int32_t* order) : order_(order) {
  for (int32_t& a : align_) a = kAlignRight;
  BuildTitles();
}

const int32_t* DspEventList::Order() const {
  if (order_) return order_;
  return gAppData ? gAppData->EventListColumnOrder : nullptr;
}

int32_t DspEventList::KindAt(int32_t position) const {
  const int32_t* order = Order();
  if (!order || position < 0 || position >= kPositionCount) return EventColumnNone;
  const int32_t kind = order[position];
  // A kind outside the table (an edited INI file) shows nothing rather than read past it.
  return kind >= EventColumnNumber && kind <= EventColumnNone ? kind : EventColumnNone;
}

int32_t DspEventList::Width(int32_t position) const {
  return position >= 0 && position < kPositionCount ? width_[position] : 0;
}

void DspEventList::BuildTitles() {
  const char* unit = gZeltoLib ? gZeltoLib->DistanceUnitText() : "";
  for (int32_t p = 0; p < kPositionCount; ++p) {
    const int32_t kind = KindAt(p);
    width_[p] = 8;
    // Title texts of the user set may be longer than a slot: they are cut at a whole character.
    TextOut line1(title1_[p], kTitleSize, true);
    TextOut line2(title2_[p], kTitleSize, true);
    if (kind != EventColumnNone && gZeltoLib) {
      line1.Append(gZeltoLib->GetText(kFirstTitleText + 2 * kind));
      line2.Append(gZeltoLib->GetText(kFirstTitleText + 2 * kind + 1));
    }
    switch (kind) {
      case EventColumnDistance:
        line2.Append("(");
        line2.Append(unit);
        line2.Append(")");
        break;
      case EventColumnSpliceLoss:
      case EventColumnReturnLoss:
      case EventColumnCumulativeLoss:
        line2.Append("(dB)");
        break;
      case EventColumnUnitLoss:
        line2.Append("(dB/");
        line2.Append(unit);
        line2.Append(")");
        break;
      case EventColumnNumber: width_[p] = 3; break;
      case EventColumnType: width_[p] = 2; break;
      case EventColumnIor: width_[p] = 7; break;
      default: break;
    }
    if (Len(title1_[p]) > width_[p]) width_[p] = Len(title1_[p]);
    if (Len(title2_[p]) > width_[p]) width_[p] = Len(title2_[p]);
  }
}

void DspEventList::GetTitleLines(char* line1, char* line2) const {
  TextOut out1(line1, kLineSize);
  TextOut out2(line2, kLineSize);
  for (int32_t p = 0; p < kPositionCount; ++p) {
    const int32_t kind = KindAt(p);
    if (kind == EventColumnNone) continue;
    const bool numberColumn = kind == EventColumnNumber;
    out1.Blanks(1);
    AppendPadded(out1, title1_[p], width_[p], numberColumn);
    out2.Blanks(1);
    AppendPadded(out2, title2_[p], width_[p], true);
  }
}

char* DspEventList::CSVGetDataStr(char* cell, char* comment, int32_t index, int32_t position,
                                  const ZeltoOtdrData* trace) {
  trace = TraceOrCurrent(trace);
  if (!trace) return nullptr;
  cell[0] = 0;
  comment[0] = 0;
  if (position >= 0 && position < kPositionCount) align_[position] = kAlignRight;
  // An index past the entries names no event.
  if (index < 0 || index >= trace->UsedEventCount() || !gZeltoLib) return comment;
  ZeltoLib& lib = *gZeltoLib;
  const OtdrEventData& e = trace->Events[index];
  const char* text = "";
  char number[kCellSize];
  switch (KindAt(position)) {
    case EventColumnNumber:
      switch (e.Role) {
        case EventRoleEvent:
          std::snprintf(number, sizeof number, "%03d", index);
          text = number;
          break;
        case EventRoleStart: text = "SRT"; break;
        case EventRoleEnd: text = lib.GetText(kEndText); break;
        case EventRoleRefStart: text = "REF"; break;
        default: lib.ShowMessageOnce(kAssertionText); break;
      }
      break;
    case EventColumnDistance:
      text = e.Position == NoValue ? lib.NoDistanceText(trace, false)
                                   : lib.FormatDistanceFromReference(e.Position, trace, false);
      break;
    case EventColumnSpliceLoss:
      text = lib.FormatLevel(e.SpliceLoss, 0);
      break;
    case EventColumnReturnLoss: {
      std::snprintf(number, sizeof number, "%s", lib.FormatLevel(e.ReturnLoss, 0));
      // A bound, not a measured value; the replaced character is the field's leading blank.
      if (e.ReturnLossExact == 0 && e.ReturnLoss != NoValue && number[0]) number[0] = '<';
      text = number;
      break;
    }
    case EventColumnCumulativeLoss: {
      // A SOR file's own cumulative losses are not shown until our search has run on it.
      const bool unsearchedSor = trace->FileType == FileTypeSor && trace->SearchStartPosition == -1;
      text = lib.FormatLevel(unsearchedSor ? NoValue : e.CumulativeLoss, 0);
      break;
    }
    case EventColumnUnitLoss: {
      int32_t v = e.LossPerDistance;
      if (v != NoValue) {
        // A section IOR that is not positive (file data) has no length to divide by.
        const double factor = ZeltoOtdrData::GetDistanceFactor(trace->SectionIors[index]);
        v = factor > 0.0 ? RoundToInt(lib.UnitToKm(v / factor, -1)) : NoValue;
      }
      text = lib.FormatLevel(v, 0);
      break;
    }
    case EventColumnType: {
      const char* kind = KeywordTextById(GetKeywordTable(KwEventKind), trace->GetEventKind(index));
      text = kind ? kind : "";
      if (position >= 0 && position < kPositionCount) align_[position] = kAlignCentre;
      break;
    }
    case EventColumnIor:
      std::snprintf(number, sizeof number, "%7.5lf", trace->SectionIors[index]);
      text = number;
      break;
    default:
      break;
  }
  TextOut(cell, kCellSize).Append(text);

  // The stored comment may fill its field without a terminator.
  const size_t len = strnlen(e.Comment, kEventCommentLength);
  if (!(len == 1 && e.Comment[0] == ' ')) {
    std::memcpy(comment, e.Comment, len);
    comment[len] = 0;
  }
  return comment;
}

void DspEventList::GetRowText(char* row, char* comment, int32_t index, const ZeltoOtdrData* trace) {
  TextOut out(row, kLineSize);
  comment[0] = 0;
  for (int32_t p = 0; p < kPositionCount; ++p) {
    char cell[kCellSize + 1];
    if (!CSVGetDataStr(cell, comment, index, p, trace)) {
      row[0] = 0;
      comment[0] = 0;
      return;
    }
    // The type column keeps an even length so that its text centres evenly.
    if (p == kTypePosition && Len(cell) % 2 == 1) std::strcat(cell, " ");
    if (KindAt(p) == EventColumnNone) continue;
    out.Blanks(1);
    if (align_[p] == kAlignCentre) {
      const int32_t before = (width_[p] - Len(cell)) / 2;
      out.Blanks(before);
      out.Append(cell);
      out.Blanks(width_[p] - (before > 0 ? before : 0) - Len(cell));
    } else {
      AppendPadded(out, cell, width_[p], true);
    }
  }
}
