// Trace pages as BMP files: the bitmap size of each layout and magnification, settings out of
// range, a real SOR trace drawn in all three layouts and read back, and writes that fail.
// The pictures of demo_ab.sor are left in the working directory (demo_ab_standard.bmp,
// demo_ab_kx4340.bmp, demo_ab_kx5850.bmp) for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "tests/core/GlobalFixture.h"
#include "core/ZeltoLib.h"
#include "platform/Files.h"
#include "platform/gdi/Bitmap.h"
#include "platform/testing/TempDir.h"
#include "tests/support/TestFiles.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"

namespace {

bool IsInk(const platform::Bitmap& b, int32_t x, int32_t y) {
  const platform::Colour c = b.PixelAt(x, y);
  return c.r < 128 && c.g < 128 && c.b < 128;
}

TEST(BitmapSetup, SizeFollowsLayoutAndMagnificationWithinRange) {
  struct Case {
    int32_t kind, zoom;
    int32_t width, height;
  };
  const Case kCases[] = {
      {0, 100, 640, 400}, {1, 100, 640, 480}, {2, 100, 594, 425}, {0, 50, 320, 200},
      // out of range: held at 20 and 500 percent, an unknown layout at the nearest one
      {0, 5, 128, 80},    {0, 9999, 3200, 2000}, {7, 100, 594, 425}, {-1, 100, 640, 400},
  };
  for (const Case& c : kCases) {
    ZeltoAppData settings;
    settings.BitmapImage[1] = c.kind;
    settings.BitmapZoom[1] = c.zoom;
    settings.BitmapSaveFlag[1] = 3;
    const BitmapSetup setup = ReadBitmapSetup(settings, 1);
    EXPECT_EQ(setup.SaveFlag, 1);
    const platform::Extent size = BitmapSize(setup);
    EXPECT_EQ(size.cx, c.width) << c.kind << " " << c.zoom;
    EXPECT_EQ(size.cy, c.height) << c.kind << " " << c.zoom;
  }
}

class TraceBitmap : public GlobalFixture {};

TEST_F(TraceBitmap, DemoSorInEveryLayoutIsWrittenAndReadsBack) {
  ASSERT_EQ(gOtdrDataList->Open(testing_support::ShippedSor("demo_ab.sor").c_str()), 1);
  ZeltoOtdrData* trace = gOtdrDataList->GetTrace(-1);
  ASSERT_NE(trace, nullptr);
  // The wave area of each layout at 100% (cells 10x20, 16x24 and 9x17 pixels).
  struct Case {
    int32_t kind;
    const char* file;
    int32_t width, height;
    platform::Rect wave;
  };
  const Case kCases[] = {
      {0, "demo_ab_standard.bmp", 640, 400, {120, 60, 640, 380}},
      {1, "demo_ab_kx4340.bmp", 640, 480, {128, 72, 640, 384}},
      {2, "demo_ab_kx5850.bmp", 594, 425, {45, 38, 594, 306}},
  };
  for (const Case& c : kCases) {
    Settings().BitmapImage[1] = c.kind;
    Settings().BitmapZoom[1] = 100;
    Settings().BitmapSaveFlag[1] = 0;
    Settings().Grid = 0;
    OutputResult result = OutputResult::NoImage;
    ASSERT_TRUE(Lib().SaveTraceBitmap(nullptr, c.file, trace, 1, &result)) << c.file;
    EXPECT_EQ(result, OutputResult::Written);
    EXPECT_EQ(Settings().BitmapSetInUse, -1);

    platform::Bitmap back;
    ASSERT_TRUE(platform::ReadBmpFile(c.file, back)) << c.file;
    ASSERT_EQ(back.Width(), c.width) << c.file;
    ASSERT_EQ(back.Height(), c.height) << c.file;
    const platform::Rect& w = c.wave;
    // The frame: the outline of the wave area, its last row and column inside the rectangle.
    for (int32_t x = w.left; x < w.right; x += 7) {
      EXPECT_TRUE(IsInk(back, x, w.top)) << c.file << " top " << x;
      EXPECT_TRUE(IsInk(back, x, w.bottom - 1)) << c.file << " bottom " << x;
    }
    for (int32_t y = w.top; y < w.bottom; y += 7) {
      EXPECT_TRUE(IsInk(back, w.left, y)) << c.file << " left " << y;
      EXPECT_TRUE(IsInk(back, w.right - 1, y)) << c.file << " right " << y;
    }
    // The trace: ink inside the frame in nearly every column, and the paper white above it.
    int32_t inkedColumns = 0;
    for (int32_t x = w.left + 1; x < w.right - 1; ++x) {
      for (int32_t y = w.top + 1; y < w.bottom - 1; ++y) {
        if (IsInk(back, x, y)) {
          ++inkedColumns;
          break;
        }
      }
    }
    EXPECT_GT(inkedColumns, (w.right - w.left - 2) * 8 / 10) << c.file;
    EXPECT_FALSE(IsInk(back, w.right - 3, w.top + 3)) << c.file;
  }
}

TEST_F(TraceBitmap, FailedWritesSayWhyAndLeaveNoFile) {
  platform::testing::TempDir dir;
  ZeltoOtdrData withoutPath;
  struct Case {
    std::string path;
    int32_t set;
    ZeltoOtdrData* trace;
    OutputResult why;
  };
  const Case kCases[] = {
      {dir.File("none.bmp"), 1, &withoutPath, OutputResult::NoTrace},
      {dir.File("none.bmp"), 2, &withoutPath, OutputResult::NoTrace},
      // set 0 shown as displayed: the current trace, and there is none
      {dir.File("none.bmp"), 0, nullptr, OutputResult::NoTrace},
  };
  Settings().BitmapSaveFlag[0] = 1;
  for (const Case& c : kCases) {
    OutputResult result = OutputResult::Written;
    EXPECT_FALSE(Lib().SaveTraceBitmap(nullptr, c.path.c_str(), c.trace, c.set, &result)) << c.set;
    EXPECT_EQ(result, c.why) << c.set;
    EXPECT_FALSE(platform::FileExists(c.path.c_str()));
    EXPECT_EQ(OutputFailureText(result), 140);
  }

  ASSERT_EQ(gOtdrDataList->Open(testing_support::ShippedSor("demo_ab.sor").c_str()), 1);
  const std::string missing = dir.File("no-such-dir/a.bmp");
  OutputResult result = OutputResult::Written;
  EXPECT_FALSE(Lib().SaveTraceBitmap(nullptr, missing.c_str(), gOtdrDataList->GetTrace(-1), 0, &result));
  EXPECT_EQ(result, OutputResult::CannotCreate);
}

}  // namespace
