/*
 * Writes small bitmaps as BMP data and checks the result both byte by byte and by reading it back,
 * then feeds the decoder damaged copies and tries sizes outside the limits. The tests share one
 * sample picture whose corners differ, so a flipped or mirrored image or swapped colour channels
 * would be noticed. The screen metrics are global and end up in the file header, so the layout
 * test sets them before writing and resets them afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GdiTestSupport.h"
#include "platform/Bytes.h"
#include "platform/Files.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ImageDc.h"
#include "platform/gdi/ScreenMetrics.h"

namespace {

using platform::Bitmap;
using platform::Colour;
using gditest::TempDir;


// 7 x 5: an odd width, so every row carries padding.
Bitmap Sample() {
  // The pixels not set here stay white, the colour of a new bitmap; the read-back test relies on
  // that at (3, 2).
  Bitmap bmp(7, 5);
  platform::ImageDc dc(bmp);
  dc.SetPixel({0, 0}, Colour(255, 0, 0));
  dc.SetPixel({6, 0}, Colour(0, 255, 0));
  dc.SetPixel({0, 4}, Colour(0, 0, 255));
  dc.SetPixel({6, 4}, Colour(12, 34, 56));
  return bmp;
}

TEST(BmpFile, WrittenFileHasTheLayoutAndReadsBack) {
  // Fixes the resolution, because the header stores it: 96 per inch divided by 0.0254 is 3779.5,
  // written as 3780.
  platform::SetScreenMetrics(platform::ScreenMetrics{1024, 768, 96, 96});
  TempDir dir;
  const std::string path = dir.File("page.bmp");
  ASSERT_TRUE(platform::WriteBmpFile(path.c_str(), Sample()));
  platform::ResetScreenMetrics();

  std::vector<uint8_t> bytes;
  ASSERT_EQ(platform::ReadWholeFile(path.c_str(), bytes, 1 << 20), platform::ReadResult::Ok);
  const size_t rowBytes = 24;  // 7 x 3 = 21, padded to 24
  // 54 bytes of headers and five rows of 24 bytes make 174.
  ASSERT_EQ(bytes.size(), 54 + rowBytes * 5);
  platform::ByteReader in(bytes);
  uint16_t u16 = 0;
  int32_t i32 = 0;
  EXPECT_TRUE(in.PeekU16At(0, u16) && u16 == 0x4D42);
  EXPECT_TRUE(in.PeekI32At(2, i32) && i32 == static_cast<int32_t>(bytes.size()));
  EXPECT_TRUE(in.PeekI32At(10, i32) && i32 == 54);
  EXPECT_TRUE(in.PeekI32At(14, i32) && i32 == 40);
  EXPECT_TRUE(in.PeekI32At(18, i32) && i32 == 7);
  EXPECT_TRUE(in.PeekI32At(22, i32) && i32 == 5);  // positive: bottom-up
  EXPECT_TRUE(in.PeekU16At(28, u16) && u16 == 24);
  EXPECT_TRUE(in.PeekI32At(38, i32) && i32 == 3780);  // 96 per inch in pixels per metre
  // The first stored row is the bottom one, blue first: (0, 4) is pure blue.
  EXPECT_EQ(bytes[54], 255);
  EXPECT_EQ(bytes[55], 0);
  EXPECT_EQ(bytes[56], 0);

  Bitmap back;
  ASSERT_TRUE(platform::ReadBmpFile(path.c_str(), back));
  ASSERT_EQ(back.Width(), 7);
  ASSERT_EQ(back.Height(), 5);
  EXPECT_EQ(back.PixelAt(0, 0), Colour(255, 0, 0));
  EXPECT_EQ(back.PixelAt(6, 0), Colour(0, 255, 0));
  EXPECT_EQ(back.PixelAt(0, 4), Colour(0, 0, 255));
  EXPECT_EQ(back.PixelAt(6, 4), Colour(12, 34, 56));
  EXPECT_EQ(back.PixelAt(3, 2), Colour(255, 255, 255));
}

TEST(BmpFile, BadDataIsRefusedAndLeavesTheBitmapAlone) {
  const std::vector<uint8_t> good = platform::EncodeBmp(Sample());
  // Changes a fresh copy, so the cases do not add up. Four bytes are written whatever the field's
  // size: at offset 0 that covers the two magic bytes and also the lower half of the file size.
  auto patched = [&](size_t off, int32_t v) {
    std::vector<uint8_t> b = good;
    platform::ByteWriter w(b.data(), b.size());
    w.Seek(off);
    w.WriteI32(v);
    return b;
  };
  struct Case { const char* name; std::vector<uint8_t> bytes; };
  std::vector<Case> cases = {
      {"empty", {}},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 54)},
      {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"bad magic", patched(0, 0x4D43)},
      {"pixel offset past the end", patched(10, 1 << 30)},
      {"huge width", patched(18, 0x7FFFFFFF)},
      {"zero height", patched(22, 0)},
      {"most negative height", patched(22, INT32_MIN)},
      {"compressed", patched(30, 1)},
  };
  for (const Case& c : cases) {
    // Starts as a valid 2 x 2 bitmap, so a decoder that resized it before refusing the data would
    // be caught.
    Bitmap out(2, 2);
    EXPECT_FALSE(platform::DecodeBmp(c.bytes.data(), c.bytes.size(), out)) << c.name;
    EXPECT_EQ(out.Width(), 2) << c.name;
  }
  // A top-down file (negative height) is read the right way up.
  std::vector<uint8_t> topDown = patched(22, -5);
  Bitmap flipped;
  ASSERT_TRUE(platform::DecodeBmp(topDown.data(), topDown.size(), flipped));
  // With height -5 the first stored row counts as the top one. That row holds the sample's bottom
  // line, so its blue corner moves from (0, 4) to (0, 0).
  EXPECT_EQ(flipped.PixelAt(0, 0), Colour(0, 0, 255));
}

TEST(BmpFile, SizesOutsideTheLimitsGiveNoBitmapAndNoFile) {
  // Zero, negative, one side too long, and two sides that multiply to 400 million pixels.
  const int32_t kBad[][2] = {{0, 5}, {5, -1}, {40000, 1}, {20000, 20000}};
  for (const auto& s : kBad) EXPECT_FALSE(Bitmap(s[0], s[1]).IsValid()) << s[0] << "x" << s[1];
  EXPECT_TRUE(Bitmap(640, 400).IsValid());
  TempDir dir;
  EXPECT_FALSE(platform::WriteBmpFile(dir.File("none.bmp").c_str(), Bitmap()));
  EXPECT_FALSE(platform::FileExists(dir.File("none.bmp").c_str()));
  EXPECT_FALSE(platform::WriteBmpFile(dir.File("missing/dir.bmp").c_str(), Sample()));
}

}  // namespace
