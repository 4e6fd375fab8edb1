// A number of a settings dialog: an edit that lets only some characters in, a small vertical
// scroll bar beside it used as a spin, a range, a step and a display format. The number lives in
// a caller's double, which the field keeps equal to what the edit shows once it has settled.
//
// - Fields that follow every change store the number the edit reads after each change of its
//   text, unclamped; text that holds no number ("", "-", ".") leaves the stored value alone.
// - A focus loss, and the dialog's OK, settle the field: the number read (or the stored value
//   when the edit holds none) is clamped to the range, written back in the format and stored as
//   the number that text reads, so OK always returns what the user sees.
// - The spin's up arrow adds one step, the down arrow takes one off, starting from that same
//   number, then the field settles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class Dialog;
class Edit;
class ScrollBar;
}  // namespace platform

struct NumericFieldSpec {
  int32_t EditId = -1;
  int32_t SpinId = -1;
  const char* Filter = "";  // the characters the user may type
  const char* Format = "%lf";
  int32_t MaxChars = 0;     // bytes the edit takes
  double Low = 0.0;
  double High = 0.0;
  double Step = 0.0;
  bool StoreOnChange = false;
};

class ZeltoNumericField {
 public:
  // Binds an edit and a scroll bar to the template controls of the spec's ids; value must
  // outlive the dialog.
  ZeltoNumericField(platform::Dialog& dialog, const NumericFieldSpec& spec, double& value);

  // From the dialog's SetupWindow: the filter, the value in the format.
  void Setup();
  // Before Setup or at any time; the value is clamped to it at the next settling.
  void SetHigh(double high) { spec_.High = high; }
  double High() const { return spec_.High; }

  // A notification the dialog received; true when it was for this field's edit or spin.
  bool Notify(int32_t childId, int32_t code);
  // Read, clamp, rewrite and store: what a focus loss does.
  void Settle();
  // One spin step up (+1) or down (-1), then settled.
  void Spin(int32_t direction);

  // The number at the start of text, as the C library reads a decimal number (leading blanks
  // skipped, a trailing part that does not belong to it ignored: "1.2.3" reads 1.2). False when
  // the text starts with no number.
  static bool ReadNumber(std::string_view text, double& out);
  // The value in a printf format of one double conversion.
  static std::string FormatValue(const char* format, double value);

 private:
  double Clamp(double v) const;
  // Clamped, in the format, into the edit; the value becomes the number that text reads.
  void Store(double v);
  // The number the edit holds, or the stored value when it holds none.
  double Current() const;

  platform::Edit* edit_;
  platform::ScrollBar* spin_;
  NumericFieldSpec spec_;
  double* value_;
};
