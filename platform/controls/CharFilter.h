// What an edit box lets the user type: a character filter and a text limit in CP932 bytes.
// Pure rules, so that the edit and its tests share them.
#pragma once

#include <bitset>
#include <cstdint>
#include <string_view>

namespace platform {

// A set of single-byte characters written as in "0-9.-": ranges "a-b" and single characters;
// a '-' at the start or the end stands for itself. The empty filter accepts every character,
// any other never accepts a double-byte one.
class CharFilter {
 public:
  CharFilter() = default;
  explicit CharFilter(std::string_view chars);

  bool IsEmpty() const { return empty_; }
  bool Accepts(unsigned char c) const { return empty_ || set_.test(c); }
  // True when every character of the CP932 text passes.
  bool AcceptsText(std::string_view cp932) const;

 private:
  std::bitset<256> set_;
  bool empty_ = true;
};

// Whether the user may turn `before` into `after` by typing or pasting (CP932 both). The change
// is whatever replaced the part between the common start and the common end; an insertion is
// taken whole or refused whole: refused when a character of it fails the filter, or when the
// result is longer than limit - 1 bytes (limit counts the terminator; 0 means none). Deleting
// is always allowed.
bool AcceptsTyping(std::string_view before, std::string_view after, int32_t limit, const CharFilter& filter);

}  // namespace platform
