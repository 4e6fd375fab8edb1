#include "platform/Text.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace platform {
namespace {

// One iconv pass; on a sequence it cannot convert it appends the replacement and skips
// `skipBad` input bytes (one character's worth) before going on.
std::string Convert(const char* to, const char* from, std::string_view in, const std::string& replacement,
                    bool fromIsCp932) {
  std::string out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  out.reserve(in.size() * 2);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  std::vector<char> buf(4096);
  while (srcLeft > 0) {
    char* dst = buf.data();
    size_t dstLeft = buf.size();
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf.data(), buf.size() - dstLeft);
    if (r != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL (truncated): replace one character and resynchronise.
    out += replacement;
    size_t skip = 1;
    if (fromIsCp932) {
      if (IsCp932LeadByte(static_cast<unsigned char>(*src)) && srcLeft >= 2) skip = 2;
    } else {
      unsigned char c = static_cast<unsigned char>(*src);
      if (c >= 0xF0) skip = 4;
      else if (c >= 0xE0) skip = 3;
      else if (c >= 0xC0) skip = 2;
      if (skip > srcLeft) skip = srcLeft;
      for (size_t i = 1; i < skip; ++i) {
        if ((static_cast<unsigned char>(src[i]) & 0xC0) != 0x80) { skip = i; break; }
      }
    }
    src += skip;
    srcLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  char* dst = buf.data();
  size_t dstLeft = buf.size();
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  out.append(buf.data(), buf.size() - dstLeft);
  iconv_close(cd);
  return out;
}

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  if (IsAscii(cp932)) return std::string(cp932);
  return Convert("UTF-8", "CP932", cp932, "\xEF\xBF\xBD", true);
}

std::string Utf8ToCp932(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  return Convert("CP932", "UTF-8", utf8, std::string(1, kCp932Replacement), false);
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
