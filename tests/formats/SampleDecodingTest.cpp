// The samples of a trace file, every one of a full-length trace, as the readers decode them in
// one run: byte order, the whole 16-bit range and the old formats' level base.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formats/DataFileRW.h"
#include "formats/NoExtWavFile.h"
#include "platform/Bytes.h"
#include "tests/support/Kx4340FileBuilder.h"
#include "tests/support/TestFiles.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using testing_support::FileImage;

TEST(SampleDecoding, ParseSamplesTakesLittleEndianWordsOrNothing) {
  const std::vector<uint8_t> bytes = {0x34, 0x12, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x01};
  uint16_t s[5] = {7, 7, 7, 7, 7};
  platform::ByteReader in(bytes);
  ASSERT_TRUE(ParseSamples(in, s, 4));
  EXPECT_EQ(s[0], 0x1234);
  EXPECT_EQ(s[1], 0x00FF);
  EXPECT_EQ(s[2], 0xFF00);
  EXPECT_EQ(s[3], 0xFFFF);
  EXPECT_EQ(s[4], 7);
  EXPECT_EQ(in.Position(), 8u);
  // Too few bytes: nothing read, nothing moved.
  platform::ByteReader shortIn(bytes);
  ASSERT_TRUE(shortIn.Skip(2));
  uint16_t t[4] = {7, 7, 7, 7};
  EXPECT_FALSE(ParseSamples(shortIn, t, 4));
  EXPECT_EQ(shortIn.Position(), 2u);
  EXPECT_EQ(t[0], 7);
  EXPECT_TRUE(ParseSamples(shortIn, t, 0));
}

// A pattern that runs through every byte value in both halves of the word.
uint16_t Pattern(int32_t i) { return static_cast<uint16_t>((i * 40503 + 17) & 0xFFFF); }

TEST(SampleDecoding, EverySampleOfAFullTraceThroughTheDispatcher) {
  const int32_t n = kMaxSamples;
  struct Case {
    const char* name;
    FileImage image;
    size_t offset;  // of the first sample
    bool oldBase;   // stored as level + 12041, at or below it no signal
  };
  const Case kCases[] = {
      {"t.4", testing_support::MakeDot4Image(n), static_cast<size_t>(kDot4HeaderSize), false},
      {"t.5", testing_support::MakeDot4Image(n), static_cast<size_t>(kDot4HeaderSize), false},
      {"t", testing_support::MakeNoExtImage(n), static_cast<size_t>(kNoExtHeaderSize), true},
      {"t.wav", testing_support::MakeWavImage(n), static_cast<size_t>(kWavHeaderSize), true},
  };
  testing_support::TempDir dir;
  for (const Case& c : kCases) {
    FileImage f = c.image;
    for (int32_t i = 0; i < n; ++i) f.U16(c.offset + 2 * static_cast<size_t>(i), Pattern(i));
    testing_support::WriteFileBytes(dir.File(c.name), f.Str());
    ZeltoOtdrData t;
    DataFileRW rw;
    ASSERT_EQ(rw.Load(dir.File(c.name).c_str(), t), 1) << c.name;
    ASSERT_EQ(t.GetSampleCount(), n) << c.name;
    int32_t wrong = 0;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t v = Pattern(i);
      const int32_t expected = !c.oldBase ? v : v <= kOldFormatLevelBase ? 0 : v - kOldFormatLevelBase;
      if (t.Samples[i] != expected && wrong++ < 3) ADD_FAILURE() << c.name << " sample " << i << ": " << t.Samples[i];
    }
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

}  // namespace
