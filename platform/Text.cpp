#include "platform/Text.h"

#include <iconv.h>

#include <cerrno>

namespace platform {
namespace {

// How many input bytes make up the character at src that iconv refused, so that the
// conversion resynchronises on the next character and never swallows a following one.
size_t BadCharLength(const char* src, size_t left, bool fromIsCp932) {
  const unsigned char c = static_cast<unsigned char>(src[0]);
  if (fromIsCp932) {
    // A lead byte takes its trail only when that byte can be a trail: "\x81\n" keeps the line break.
    return IsCp932LeadByte(c) && left >= 2 && IsCp932TrailByte(static_cast<unsigned char>(src[1])) ? 2 : 1;
  }
  size_t n = 1;
  if (c >= 0xF0) n = 4;
  else if (c >= 0xE0) n = 3;
  else if (c >= 0xC0) n = 2;
  if (n > left) n = left;
  for (size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(src[i]) & 0xC0) != 0x80) return i;
  return n;
}

// One iconv pass. An unconvertible character either fails the whole conversion (strict)
// or is replaced by `replacement`.
bool Convert(const char* to, const char* from, std::string_view in, const char* replacement, bool fromIsCp932,
             bool strict, std::string& result) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string out;
  out.reserve(in.size() * 2);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char buf[4096];
  bool ok = true;
  while (srcLeft > 0) {
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf, sizeof buf - dstLeft);
    if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
    // EILSEQ, or EINVAL for a character cut off at the end.
    if (strict) {
      ok = false;
      break;
    }
    out += replacement;
    size_t skip = BadCharLength(src, srcLeft, fromIsCp932);
    src += skip;
    srcLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  char* dst = buf;
  size_t dstLeft = sizeof buf;
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  out.append(buf, sizeof buf - dstLeft);
  iconv_close(cd);
  if (ok) result.swap(out);
  return ok;
}

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

const char kUtf8Replacement[] = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  if (IsAscii(cp932)) return std::string(cp932);
  std::string out;
  if (!Convert("UTF-8", "CP932", cp932, kUtf8Replacement, true, false, out)) return std::string(cp932);
  return out;
}

std::string Utf8ToCp932(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  const char replacement[2] = {kCp932Replacement, 0};
  std::string out;
  if (!Convert("CP932", "UTF-8", utf8, replacement, false, false, out)) return std::string(utf8);
  return out;
}

bool Cp932ToUtf8Exact(std::string_view cp932, std::string& out) {
  if (IsAscii(cp932)) {
    out.assign(cp932);
    return true;
  }
  return Convert("UTF-8", "CP932", cp932, "", true, true, out);
}

bool Utf8ToCp932Exact(std::string_view utf8, std::string& out) {
  if (IsAscii(utf8)) {
    out.assign(utf8);
    return true;
  }
  return Convert("CP932", "UTF-8", utf8, "", false, true, out);
}

int CompareNoCase(std::string_view a, std::string_view b) {
  size_t i = 0;
  bool trail = false;  // the byte at i is the second byte of a double-byte character
  while (i < a.size() && i < b.size()) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[i]);
    if (!trail) {
      if (ca >= 'a' && ca <= 'z') ca = static_cast<unsigned char>(ca - 'a' + 'A');
      if (cb >= 'a' && cb <= 'z') cb = static_cast<unsigned char>(cb - 'a' + 'A');
    }
    if (ca != cb) return ca < cb ? -1 : 1;
    trail = !trail && IsCp932LeadByte(ca);
    ++i;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace platform
