#include "tables/TteData.h"

#include <cmath>
#include <cstring>

#include "platform/ScrollBar.h"
#include "ui/ZeltoControls.h"

TteData::TteData(TteNotifyTarget* owner, ReportData& data, int32_t cellWidth, int32_t cellHeight)
    : owner_(owner), data_(&data), cellWidth_(cellWidth), cellHeight_(cellHeight) {}

int32_t TteData::GetColumnsPerPage() const { return data_->GetColumnsPerPage(); }

// A page of columns is always 64 cells and 64 pixels wide, in 4 or 8 columns.
int32_t TteData::GetColumnWidth() const {
  return GetColumnsPerPage() == 4 ? 16 * cellWidth_ + 16 : 8 * cellWidth_ + 8;
}

int32_t TteData::GetPageNumber() const {
  return page_.RowPage * data_->GetColumnPageCount() + page_.ColumnPage;
}

int32_t TteData::CenterOffset(const char* text, int32_t width) const {
  const int64_t length = text != nullptr ? static_cast<int64_t>(std::strlen(text)) * cellWidth_ : 0;
  return length <= width ? static_cast<int32_t>((width - length) / 2) : 0;
}

void TteData::SetPage(int32_t n) {
  page_ = data_->GetPagePosition(n);
  pageNg_ = data_->CountNgOnPage(page_);
  Notify(TteNotifyDataChanged);
}

int32_t TteData::GetPageNgCount() {
  if (pageNgValid_ == 0) {
    pageNgValid_ = 1;
    pageNg_ = data_->CountNgOnPage(page_);
  }
  return pageNg_;
}

int32_t TteData::GetTotalNgCount() {
  if (totalNgValid_ == 0) {
    totalNgValid_ = 1;
    totalNg_ = CountTotalNg();
  }
  return totalNg_;
}

int32_t TteData::CountTotalNg() const {
  int32_t total = 0;
  const int32_t pages = GetPageCount();
  for (int32_t n = 0; n < pages; ++n) total += data_->CountNgOnPage(data_->GetPagePosition(n));
  return total;
}

void TteData::RecountNg() {
  pageNg_ = data_->CountNgOnPage(page_);
  totalNg_ = CountTotalNg();
}

void TteData::InvalidateNg() {
  pageNg_ = totalNg_ = 0;
  pageNgValid_ = totalNgValid_ = 0;
}

int32_t TteData::Notify(int32_t code) const { return owner_ != nullptr ? owner_->Notify(code) : 0; }

void TteData::SetFocusIndex(int32_t index) {
  if (index == focus_ || index < 0 || index >= kTteFocusCount) return;
  focus_ = index;
  Notify(TteNotifyFocus);
}

void TteData::FocusNext() { SetFocusIndex(focus_ + 1 < kTteFocusCount ? focus_ + 1 : 0); }

void TteData::FocusPrevious() { SetFocusIndex(focus_ > 0 ? focus_ - 1 : kTteFocusCount - 1); }

int32_t TteData::HandleTabKey(int32_t eventKind) {
  if (eventKind == CeTab) {
    FocusNext();
    return 1;
  }
  if (eventKind == CeShiftTab) {
    FocusPrevious();
    return 1;
  }
  return 0;
}

double TteData::GetScrollFraction(int32_t index) const {
  const TteScrollState& s = scroll_[ClampScrollIndex(index)];
  if (s.Maximum == s.Minimum) return s.Minimum;
  return (static_cast<double>(s.Position) - s.Minimum) / (static_cast<double>(s.Maximum) - s.Minimum);
}

int32_t TteData::SetScrollFraction(int32_t index, double x) {
  TteScrollState& s = scroll_[ClampScrollIndex(index)];
  double v = (static_cast<double>(s.Maximum) - s.Minimum) * x + s.Minimum;
  v = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
  if (std::isnan(v)) v = 0;
  s.Position = v < INT16_MIN ? INT16_MIN : v > INT16_MAX ? INT16_MAX : static_cast<int32_t>(v);
  return s.Position;
}

void TteData::ReadScrollBar(const platform::ScrollBar& bar, int32_t index) {
  TteScrollState& s = scroll_[ClampScrollIndex(index)];
  bar.GetRange(s.Minimum, s.Maximum);
  s.Position = bar.GetPosition();
  s.LineStep = bar.LineMagnitude();
  s.PageStep = bar.PageMagnitude();
}

// Only what differs reaches the bar, so a bar that already stands right is not redrawn.
void TteData::ApplyScrollState(platform::ScrollBar& bar, int32_t index) const {
  const TteScrollState& s = scroll_[ClampScrollIndex(index)];
  int32_t min = 0, max = 0;
  bar.GetRange(min, max);
  if (min != s.Minimum || max != s.Maximum) bar.SetRange(s.Minimum, s.Maximum);
  if (bar.GetPosition() != s.Position) bar.SetPosition(s.Position);
  if (bar.PageMagnitude() != s.PageStep) bar.SetPageMagnitude(s.PageStep);
  if (bar.LineMagnitude() != s.LineStep) bar.SetLineMagnitude(s.LineStep);
}
