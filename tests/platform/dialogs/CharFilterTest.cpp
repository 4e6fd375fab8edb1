/*
 * Checks which bytes a filter spec accepts and when an edit to a CP932 text is taken.
 * AcceptsTyping gets the whole text before and after the edit, works out what was inserted, and
 * puts only that part to the filter, so text already in the field is not judged again. The byte
 * limit is a separate test on the resulting length. The answer is yes or no for the whole edit, so
 * nothing is ever trimmed to fit.
 */
#include "platform/controls/CharFilter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::AcceptsTyping;
using platform::CharFilter;

TEST(CharFilter, SpecsOfTheNumericFields) {
  struct Case {
    const char* chars;
    const char* accepted;
    const char* refused;
  };
  // A dash between two characters makes a range, but at either end of the spec it stands for
  // itself: "0-9.-" and "-.0-9" accept '-', "0-9" refuses it.
  const Case kCases[] = {
      {"0-9", "0123456789", "-.a +"},
      {"0-9.-", "0123456789.-", "+,e "},
      {".0-9", ".0123456789", "-+e"},
      {"-.0-9", "-.0123456789", "+e"},
  };
  for (const Case& c : kCases) {
    const CharFilter f(c.chars);
    for (const char* p = c.accepted; *p; ++p) EXPECT_TRUE(f.Accepts(static_cast<unsigned char>(*p))) << c.chars << " " << *p;
    for (const char* p = c.refused; *p; ++p) EXPECT_FALSE(f.Accepts(static_cast<unsigned char>(*p))) << c.chars << " " << *p;
  }
  // Full-width digits are double-byte characters: never a digit for a filter.
  EXPECT_FALSE(CharFilter("0-9").AcceptsText("\x82\x50"));
  // The literal is split because a hex escape takes every hex digit after it: unsplit, \x50 would
  // swallow "abc" too.
  EXPECT_TRUE(CharFilter().AcceptsText("\x82\x50" "abc"));
}

TEST(CharFilter, TypingIsTakenWholeOrRefusedWhole) {
  const CharFilter digits("0-9");
  const CharFilter none;
  // "日本" is 4 bytes, "ｱ" 1 byte (half-width katakana).
  const std::string nihon = "\x93\xFA\x96\x7B";
  struct Case {
    std::string before, after;
    int32_t limit;
    const CharFilter* filter;
    bool accepted;
    const char* why;
  };
  // The limit counts the terminator, and 0 means no limit. With limit 4, "123" needs 3 + 1 = 4 and
  // fits, while "1234" needs 5 and is refused. "1235" needs 5 as well but is accepted, because it
  // is shorter than the "12345" before it.
  const Case kCases[] = {
      {"12", "123", 4, &digits, true, "fits: 3 bytes + terminator"},
      {"123", "1234", 4, &digits, false, "one byte over"},
      {"12", "12a", 0, &digits, false, "a letter in a digit field"},
      {"12", "1a2", 0, &digits, false, "inserted in the middle"},
      {"12", "1992", 0, &digits, true, "pasted in the middle"},
      {"12", "19a92", 0, &digits, false, "a paste with one bad character is refused whole"},
      {"1234", "124", 4, &digits, true, "deleting"},
      {"12345", "1235", 4, &digits, true, "deleting while over the limit set from code"},
      {"ab", "ab" + nihon, 7, &none, true, "two double-byte characters: 6 bytes + terminator"},
      {"ab", "ab" + nihon, 6, &none, false, "one byte short: refused, not cut inside a character"},
      {"ab", "a\xB1" "b", 4, &none, true, "half-width katakana is one byte"},
      {"", nihon.substr(0, 2), 3, &none, true, "one double-byte character in a 2-byte field"},
      {"1" + nihon, "1" + nihon + "2", 0, &digits, true, "a digit after Japanese text set from code"},
      {"x\x83\x41", "xA\x83\x41", 0, &none, true, "an ASCII letter before a character whose trail byte is 'A'"},
  };
  for (const Case& c : kCases) EXPECT_EQ(AcceptsTyping(c.before, c.after, c.limit, *c.filter), c.accepted) << c.why;
}

TEST(CharFilter, TheChangeIsFoundOnCharacterBoundaries) {
  // "ア" is 0x83 0x41: replacing it by "A" leaves an 'A' that equals its trail byte. The change
  // is still the replacement, which a digit filter refuses.
  const CharFilter digits("0-9");
  EXPECT_FALSE(AcceptsTyping("1\x83\x41", "1A", 0, digits));
  EXPECT_TRUE(AcceptsTyping("1\x83\x41", "1", 0, digits));
}

}  // namespace
