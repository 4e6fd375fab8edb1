// Code-page conversion at the program's boundaries: the program's texts are CP932 bytes,
// Qt and the file system speak UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The character put in place of a byte sequence that the other code page cannot hold.
inline constexpr char kCp932Replacement = '?';

// CP932 -> UTF-8. Invalid or unmappable bytes become U+FFFD.
std::string Cp932ToUtf8(std::string_view cp932);
// UTF-8 -> CP932. Characters CP932 cannot hold become kCp932Replacement.
std::string Utf8ToCp932(std::string_view utf8);

// The same conversions, refusing instead of replacing: false (out unchanged) when any byte
// sequence has no form in the other code page. Paths go through these, so that a name is
// never silently turned into a different one.
bool Cp932ToUtf8Exact(std::string_view cp932, std::string& out);
bool Utf8ToCp932Exact(std::string_view utf8, std::string& out);

// True when c starts a double-byte CP932 character (0x81-0x9F, 0xE0-0xFC).
constexpr bool IsCp932LeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// True when c can follow a lead byte as the second byte of a double-byte character.
constexpr bool IsCp932TrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// Case-insensitive comparison that folds ASCII letters only and never folds the trail byte of
// a double-byte character. Returns <0, 0, >0 like strcmp.
int CompareNoCase(std::string_view a, std::string_view b);
inline bool EqualNoCase(std::string_view a, std::string_view b) { return CompareNoCase(a, b) == 0; }

}  // namespace platform
