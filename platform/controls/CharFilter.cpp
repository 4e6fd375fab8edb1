#include "platform/controls/CharFilter.h"

#include <algorithm>
#include <vector>

#include "platform/Text.h"

namespace platform {
namespace {

// Byte length of the CP932 character that starts at s[i].
size_t CharLength(std::string_view s, size_t i) {
  return IsCp932LeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

// Length of the longest common start of a and b that ends on a character boundary.
size_t CommonStart(std::string_view a, std::string_view b) {
  size_t i = 0;
  while (i < a.size() && i < b.size()) {
    const size_t n = CharLength(a, i);
    if (n != CharLength(b, i) || a.substr(i, n) != b.substr(i, n)) break;
    i += n;
  }
  return i;
}

// Byte offsets of the character boundaries of s, 0 and s.size() included.
template <typename F>
void ForEachBoundary(std::string_view s, F f) {
  size_t i = 0;
  f(i);
  while (i < s.size()) {
    i += CharLength(s, i);
    f(i);
  }
}

}  // namespace

CharFilter::CharFilter(std::string_view chars) : empty_(chars.empty()) {
  for (size_t i = 0; i < chars.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(chars[i]);
    if (i + 2 < chars.size() && chars[i + 1] == '-') {
      const unsigned char to = static_cast<unsigned char>(chars[i + 2]);
      for (unsigned v = std::min(c, to); v <= std::max(c, to); ++v) set_.set(v);
      i += 2;
    } else {
      set_.set(c);
    }
  }
}

bool CharFilter::AcceptsText(std::string_view cp932) const {
  if (empty_) return true;
  for (size_t i = 0; i < cp932.size(); i += CharLength(cp932, i)) {
    if (CharLength(cp932, i) != 1 || !set_.test(static_cast<unsigned char>(cp932[i]))) return false;
  }
  return true;
}

bool AcceptsTyping(std::string_view before, std::string_view after, int32_t limit, const CharFilter& filter) {
  const size_t start = CommonStart(before, after);
  // The common end, on a character boundary of `after` and no further back than the start.
  std::vector<bool> beforeBoundary(before.size() + 1, false);
  ForEachBoundary(before, [&](size_t b) { beforeBoundary[b] = true; });
  size_t end = after.size();
  const size_t room = std::min(before.size(), after.size()) - start;
  ForEachBoundary(after.substr(start), [&](size_t b) {
    const size_t tail = after.size() - start - b;
    if (start + b < end && tail <= room && beforeBoundary[before.size() - tail] &&
        after.substr(start + b) == before.substr(before.size() - tail))
      end = start + b;
  });
  const std::string_view inserted = after.substr(start, end - start);
  if (inserted.empty()) return true;
  if (!filter.AcceptsText(inserted)) return false;
  return limit <= 0 || after.size() + 1 <= static_cast<size_t>(limit);
}

}  // namespace platform
