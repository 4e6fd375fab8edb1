#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

#include "platform/Bytes.h"
#include "platform/Text.h"

namespace {

TEST(PlatformText, Cp932RoundTripOfKatakanaAndKanji) {
  // "ｱｲｳ" half-width katakana and "日本" in CP932.
  const std::string cp932 = "\xB1\xB2\xB3\x93\xFA\x96\x7B";
  std::string utf8 = platform::Cp932ToUtf8(cp932);
  EXPECT_EQ(utf8, "\xEF\xBD\xB1\xEF\xBD\xB2\xEF\xBD\xB3\xE6\x97\xA5\xE6\x9C\xAC");
  EXPECT_EQ(platform::Utf8ToCp932(utf8), cp932);
  EXPECT_EQ(platform::Utf8ToCp932("a\xF0\x9F\x98\x80" "b"), "a?b");  // an emoji has no CP932 form
}

// Every double-byte code CP932 defines, and the half-width katakana, keep their character
// through UTF-8 and back. Codes the code page holds twice (the duplicated extension rows)
// come back as the one code that names the same character.
TEST(PlatformText, EveryCp932CharacterSurvivesTheRoundTrip) {
  int defined = 0, sameBytes = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!platform::IsCp932LeadByte(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (!platform::IsCp932TrailByte(static_cast<unsigned char>(trail))) continue;
      const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
      std::string utf8;
      if (!platform::Cp932ToUtf8Exact(code, utf8)) continue;  // a code the page leaves empty
      ++defined;
      std::string back;
      ASSERT_TRUE(platform::Utf8ToCp932Exact(utf8, back)) << lead << " " << trail;
      ASSERT_EQ(back.size(), 2u) << lead << " " << trail;
      if (back == code) ++sameBytes;
      else EXPECT_EQ(platform::Cp932ToUtf8(back), utf8) << lead << " " << trail;
      EXPECT_EQ(platform::Cp932ToUtf8(code), utf8);
    }
  }
  // JIS rows, the NEC and IBM extensions and the 1880 user-defined codes.
  EXPECT_EQ(defined, 9604);
  EXPECT_GT(sameBytes, 9000);
  for (int c = 0xA1; c <= 0xDF; ++c) {
    const std::string kana(1, static_cast<char>(c));
    std::string utf8 = platform::Cp932ToUtf8(kana);
    EXPECT_EQ(utf8.size(), 3u);
    EXPECT_EQ(platform::Utf8ToCp932(utf8), kana);
  }
  for (int c = 0; c < 0x80; ++c) {
    const std::string ascii(1, static_cast<char>(c));
    EXPECT_EQ(platform::Utf8ToCp932(platform::Cp932ToUtf8(ascii)), ascii);  // '\\' and '~' stay
  }
}

TEST(PlatformText, UnconvertibleBytesAreReplacedOrRefused) {
  struct Case {
    std::string cp932;
    std::string utf8;  // with replacements
  };
  const Case kCases[] = {
      {"a\x81\nb", "a\xEF\xBF\xBD\nb"},  // a lead byte before a line break keeps the break
      {"\x93\xFA\x81", "\xE6\x97\xA5\xEF\xBF\xBD"},  // cut off at the end
      {"\x80x", "\xEF\xBF\xBDx"},            // not a character of the page
      {"\x85\x40z", "\xEF\xBF\xBDz"},       // an empty code takes its trail byte with it
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(platform::Cp932ToUtf8(c.cp932), c.utf8);
    std::string out = "kept";
    EXPECT_FALSE(platform::Cp932ToUtf8Exact(c.cp932, out));
    EXPECT_EQ(out, "kept");
  }
  std::string out;
  EXPECT_FALSE(platform::Utf8ToCp932Exact("a\xF0\x9F\x98\x80", out));
  EXPECT_EQ(platform::Utf8ToCp932("\xC3(x"), "?(x");  // a broken sequence costs one replacement
}

TEST(PlatformText, CompareNoCaseLeavesTrailBytes) {
  EXPECT_TRUE(platform::EqualNoCase("abc.tra", "ABC.TRA"));
  EXPECT_FALSE(platform::EqualNoCase("abc", "abd"));
  // 0x83 0x61 and 0x83 0x41 are different katakana: the 'a'/'A' trail byte must not fold.
  EXPECT_FALSE(platform::EqualNoCase("\x83\x61", "\x83\x41"));
  EXPECT_LT(platform::CompareNoCase("a", "ab"), 0);
}

TEST(PlatformBytes, ReaderChecksEveryLength) {
  const uint8_t data[] = {0x34, 0x12, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 0, 'c'};
  platform::ByteReader r(data, sizeof data);
  uint16_t u16;
  int32_t i32;
  ASSERT_TRUE(r.ReadU16(u16));
  EXPECT_EQ(u16, 0x1234);
  ASSERT_TRUE(r.ReadI32(i32));
  EXPECT_EQ(i32, INT32_MAX);
  char text[8];
  ASSERT_TRUE(r.ReadCString(text, 7));
  EXPECT_STREQ(text, "ab");
  EXPECT_FALSE(r.ReadCString(text, 7));  // "c" has no NUL before the end
  EXPECT_FALSE(r.ReadU16(u16));          // one byte left
  EXPECT_EQ(r.Remaining(), 1u);
  EXPECT_FALSE(r.Seek(11));
}

TEST(PlatformBytes, FixedTextFieldsAndFailedReadsLeaveThePosition) {
  const uint8_t data[] = {'K', 'X', 0, 'z', 'A', 'B', 'C', 'D', 0x01};
  platform::ByteReader r(data, sizeof data);
  char field[5];
  ASSERT_TRUE(r.ReadFixedText(field, 4));
  EXPECT_STREQ(field, "KX");  // cut at its NUL, the whole field consumed
  EXPECT_EQ(r.Position(), 4u);
  ASSERT_TRUE(r.ReadFixedText(field, 4));
  EXPECT_STREQ(field, "ABCD");  // a full field has no NUL of its own
  uint32_t u32 = 7;
  EXPECT_FALSE(r.ReadU32(u32));
  EXPECT_FALSE(r.ReadFixedText(field, 2));
  EXPECT_FALSE(r.Skip(2));
  EXPECT_EQ(u32, 7u);
  EXPECT_EQ(r.Position(), 8u);
  char text[3];
  platform::ByteReader t(data, sizeof data);
  EXPECT_FALSE(t.ReadCString(text, 1));  // "KX" is longer than the maximum
  EXPECT_EQ(t.Position(), 0u);
  EXPECT_TRUE(t.ReadCString(text, 2));
  EXPECT_STREQ(text, "KX");
}

TEST(PlatformBytes, WriterFixedAndGrowing) {
  uint8_t buf[6] = {};
  platform::ByteWriter w(buf, sizeof buf);
  EXPECT_TRUE(w.WriteI16(-2));
  EXPECT_TRUE(w.WriteFixedText("xyz", 3));
  EXPECT_FALSE(w.WriteU16(1));  // one byte of room left: refused, nothing written
  EXPECT_EQ(buf[0], 0xFE);
  EXPECT_EQ(buf[1], 0xFF);
  EXPECT_EQ(buf[5], 0);
  std::vector<uint8_t> v;
  platform::ByteWriter g(v);
  g.WriteU32(0x01020304);
  g.WriteF64(1.5);
  platform::ByteReader r(v);
  uint32_t u;
  double d;
  ASSERT_TRUE(r.ReadU32(u) && r.ReadF64(d));
  EXPECT_EQ(u, 0x01020304u);
  EXPECT_EQ(d, 1.5);
}

TEST(PlatformApplication, NumericLocaleIsC) {
  // The test main made the application; printf must still use a decimal point.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f", 1.5);
  EXPECT_STREQ(buf, "1.5");
}

}  // namespace
