// The print font and text on a character grid, checked on a recording context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GlobalFixture.h"
#include "platform/gdi/RecordingDc.h"

namespace {

class ZeltoLibDraw : public GlobalFixture {
 protected:
  // A context whose current font has cells 8 wide and 16 high.
  void SetUp() override {
    GlobalFixture::SetUp();
    screenFont_.height = 16;
    screenFont_.width = 8;
    dc_.SelectFont(screenFont_);
    dc_.Clear();
  }
  std::vector<platform::DcRecord> Texts() const { return dc_.RecordsOf(platform::DcOp::TextOut); }

  platform::FontSpec screenFont_;
  platform::RecordingDc dc_;
};

// "A", "B", a double-byte character, " " and "C".
const char kMixed[] = "AB\x93\xFA C";

TEST_F(ZeltoLibDraw, DoubleByteCharactersTakeTwoCellsInTheCurrentFont) {
  Lib().DrawCellText(dc_, 100, 50, kMixed, false, -1);
  const std::vector<platform::DcRecord> texts = Texts();
  struct Expect { int32_t x; const char* text; };
  const Expect kExpected[] = {{100, "A"}, {108, "B"}, {116, "\x93\xFA"}, {132, " "}, {140, "C"}};
  ASSERT_EQ(texts.size(), std::size(kExpected));
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].points[0].x, kExpected[i].x) << i;
    EXPECT_EQ(texts[i].points[0].y, 50) << i;
    EXPECT_EQ(texts[i].text, kExpected[i].text) << i;
    EXPECT_EQ(texts[i].font, screenFont_) << i;
  }
  EXPECT_TRUE(dc_.RecordsOf(platform::DcOp::SelectFont).empty());  // the current font throughout
}

TEST_F(ZeltoLibDraw, OwnFontDrawsDoubleByteCharactersInOneHalfWidthCell) {
  Settings().Language = LanguageJapanese;
  Lib().DrawCellText(dc_, 0, 0, kMixed, true, -1);
  const std::vector<platform::DcRecord> texts = Texts();
  struct Expect { int32_t x; const char* text; int32_t fontWidth; };
  const Expect kExpected[] = {{0, "A", 8}, {8, "B", 8}, {16, "\x93\xFA", 4}, {24, " ", 8}, {32, "C", 8}};
  ASSERT_EQ(texts.size(), std::size(kExpected));
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].points[0].x, kExpected[i].x) << i;
    EXPECT_EQ(texts[i].text, kExpected[i].text) << i;
    EXPECT_EQ(texts[i].font.width, kExpected[i].fontWidth) << i;
    EXPECT_EQ(texts[i].font.height, 16) << i;
    EXPECT_EQ(texts[i].font.charset, platform::kShiftJisCharset) << i;
    EXPECT_EQ(texts[i].font.pitchAndFamily, platform::kFixedPitch | platform::kFamilyRoman) << i;
  }
  // Every character restores the font it found.
  EXPECT_EQ(dc_.CurrentFont(), screenFont_);
}

TEST_F(ZeltoLibDraw, MaximumCountCountsCharactersAsTheyAreDrawn) {
  struct Case { bool ownFont; int32_t maxCount; std::string drawn; };
  const Case kCases[] = {
      {false, 0, ""},
      {false, 2, "AB"},
      {false, 3, "AB\x93\xFA"},    // a double-byte character counts 2, and is drawn whole
      {false, 4, "AB\x93\xFA"},
      {false, 5, "AB\x93\xFA "},
      {true, 3, "AB\x93\xFA"},     // with the own font it counts 1
      {true, 4, "AB\x93\xFA "},
      {false, 99, kMixed},
  };
  for (const auto& c : kCases) {
    dc_.Clear();
    Lib().DrawCellText(dc_, 0, 0, kMixed, c.ownFont, c.maxCount);
    std::string drawn;
    for (const auto& r : Texts()) drawn += r.text;
    EXPECT_EQ(drawn, c.drawn) << "own " << c.ownFont << " max " << c.maxCount;
  }
}

TEST_F(ZeltoLibDraw, LeadByteAtTheEndIsOneCharacter) {
  Lib().DrawCellText(dc_, 0, 0, "A\x93", false, -1);
  const std::vector<platform::DcRecord> texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].text, "\x93");
  EXPECT_EQ(texts[1].points[0].x, 8);
  Lib().DrawCellText(dc_, 0, 0, nullptr, false, -1);  // nothing to draw
  EXPECT_EQ(Texts().size(), 2u);
}

TEST_F(ZeltoLibDraw, PrintFontFollowsLanguageFamilyAndDevice) {
  struct Case { int32_t language; int32_t family; uint32_t textCaps; uint8_t charset; uint8_t precision; };
  const Case kCases[] = {
      {LanguageJapanese, 16, 0, platform::kShiftJisCharset, platform::kOutDefaultPrecision},
      {LanguageEnglish, 48, platform::kTextCapCharPrecision, platform::kShiftJisCharset, platform::kOutTrueTypePrecision},
      {LanguageUser, 32, platform::kTextCapStrokeClip, platform::kDefaultCharset, platform::kOutTrueTypePrecision},
      {LanguageEnglish, 0, platform::kTextCapStrokePrecision, platform::kShiftJisCharset, platform::kOutTrueTypePrecision},
      {LanguageEnglish, 16, 0x8, platform::kShiftJisCharset, platform::kOutDefaultPrecision},  // other bits count not
  };
  for (const auto& c : kCases) {
    Settings().Language = c.language;
    Settings().PrintFontFamily = c.family;
    platform::DeviceCaps caps;
    caps.textCaps = c.textCaps;
    platform::RecordingDc printer(caps);
    platform::FontSpec font;
    font.face = "leftover";
    font.italic = true;
    Lib().MakePrintFont(font, printer, 40, 20);
    EXPECT_EQ(font.height, 40);
    EXPECT_EQ(font.width, 20);
    EXPECT_EQ(font.weight, 400);
    EXPECT_FALSE(font.italic);
    EXPECT_FALSE(font.underline);
    EXPECT_FALSE(font.strikeOut);
    EXPECT_EQ(font.charset, c.charset) << c.language;
    EXPECT_EQ(font.outPrecision, c.precision) << c.textCaps;
    EXPECT_EQ(font.quality, platform::kDraftQuality);
    EXPECT_EQ(font.pitchAndFamily, platform::kFixedPitch | c.family) << c.family;
    EXPECT_EQ(font.face, "");
  }
}

}  // namespace
