/*
 * Ties an edit and a spin to one number in the caller's double. Setup fills the controls, then the
 * dialog passes its notifications to Notify. A focus loss or a spin step ends in Store, which
 * clamps, formats and shows the number, while a change of text may write the parsed number
 * straight to the caller's double.
 */
#include "dialogs/ZeltoNumericField.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/Dialog.h"
#include "platform/ScrollBar.h"
#include "platform/controls/Control.h"
#include "platform/controls/Edit.h"

namespace {

// The spin only reports its arrows: its thumb sits in the middle of a range of three so that
// neither arrow ever reaches an end.
constexpr int32_t kSpinMiddle = 0;

}  // namespace

ZeltoNumericField::ZeltoNumericField(platform::Dialog& dialog, const NumericFieldSpec& spec, double& value)
    : edit_(new platform::Edit(&dialog, spec.EditId, spec.MaxChars + 1)),
      spin_(new platform::ScrollBar(&dialog, spec.SpinId, 0, 0, 0, 0, false)),
      spec_(spec),
      value_(&value) {}

void ZeltoNumericField::Setup() {
  edit_->SetFilter(spec_.Filter);
  spin_->SetRange(kSpinMiddle - 1, kSpinMiddle + 1);
  spin_->SetPosition(kSpinMiddle);
  edit_->SetText(FormatValue(spec_.Format, *value_).c_str());
}

bool ZeltoNumericField::Notify(int32_t childId, int32_t code) {
  if (childId == spec_.EditId) {
    double v = 0.0;
    if (code == platform::kEnChange && spec_.StoreOnChange && ReadNumber(edit_->GetText(), v)) *value_ = v;
    if (code == platform::kEnKillFocus) Settle();
    return true;
  }
  if (childId != spec_.SpinId) return false;
  if (code == platform::kSbLineUp) Spin(1);
  if (code == platform::kSbLineDown) Spin(-1);
  spin_->SetPosition(kSpinMiddle);
  return true;
}

void ZeltoNumericField::Settle() { Store(Current()); }

void ZeltoNumericField::Spin(int32_t direction) { Store(Current() + direction * spec_.Step); }

void ZeltoNumericField::Store(double v) {
  // The rounded text is read back, so the stored number has no hidden digits: with "%.1f", 2.46
  // shows "2.5" and 2.5 is stored.
  const std::string text = FormatValue(spec_.Format, Clamp(v));
  double shown = 0.0;
  if (ReadNumber(text, shown)) *value_ = shown;
  edit_->SetText(text.c_str());
}

double ZeltoNumericField::Clamp(double v) const {
  // Comparisons with NaN are false, so without its own test NaN would pass through as if in range.
  if (std::isnan(v) || v < spec_.Low) return spec_.Low;
  return v > spec_.High ? spec_.High : v;
}

double ZeltoNumericField::Current() const {
  double v = 0.0;
  return ReadNumber(edit_->GetText(), v) ? v : *value_;
}

bool ZeltoNumericField::ReadNumber(std::string_view text, double& out) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  double v = 0.0;
  const auto r = std::from_chars(first, last, v, std::chars_format::fixed);
  // from_chars also accepts "inf" and "nan", which isfinite turns away; out stays untouched on
  // failure.
  if (r.ec != std::errc() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::string ZeltoNumericField::FormatValue(const char* format, double value) {
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, format, value);
  // Output beyond 63 characters is cut but still terminated.
  return n < 0 ? std::string() : std::string(buffer);
}
