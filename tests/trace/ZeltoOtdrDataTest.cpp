/*
 * Exercises a trace record with GoogleTest: conversions between raw samples and levels, positions
 * and indices, and positions and lengths, then its setters, texts, deep copies, differences and
 * local dates. Many tests walk a table and build a fresh record per row, so nothing one row sets
 * can reach the next; others reuse one record where the state left by an earlier call matters.
 * Small builders supply samples or events with known values. The table numbers are the contract:
 * they pin rounding, clamping and what comes back when a spacing, an IOR or the block is absent.
 */
#include "trace/ZeltoOtdrData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// A trace with n samples of the given raw values at 1 m spacing (Resolution 10000 -> 1000 units).
void FillSamples(ZeltoOtdrData& t, int32_t n, uint16_t (*raw)(int32_t)) {
  // n must fit both the 16-bit counts and the Samples array, since the loop writes without a
  // check. GetSampleCount follows Sampling->SampleCount, so without this line GetLevel would treat
  // the filled samples as out of range.
  t.Sampling->SampleCount = static_cast<uint16_t>(n);
  t.Header->NumberOfData = static_cast<uint16_t>(n);
  for (int32_t i = 0; i < n; ++i) t.Samples[i] = raw(i);
}

// Pins the state other tests start from without setting it, such as an Ior of 1480000 (1.48 times
// 1000000), encoding 1 and a LevelOffset of 12041. Entry 101 of the sections and events is probed
// to show that the defaults reach far into the arrays, not just the first entry.
TEST(ZeltoOtdrData, FreshRecordDefaults) {
  ZeltoOtdrData t;
  ASSERT_TRUE(t.HasBlock());
  EXPECT_EQ(t.Ior, 1480000);
  EXPECT_DOUBLE_EQ(t.SectionIors[0], 1.48);
  EXPECT_DOUBLE_EQ(t.SectionIors[101], 1.48);
  EXPECT_DOUBLE_EQ(t.DbRange, 70.0);
  EXPECT_EQ(t.LevelEncoding, 1);
  EXPECT_EQ(t.LevelOffset, 12041);
  EXPECT_EQ(t.FileType, 6);
  EXPECT_STREQ(t.LanguageCode, "JA");
  EXPECT_EQ(t.SelectedEvent, -1);
  EXPECT_EQ(t.CurrentEvent, -1);
  EXPECT_EQ(t.SearchStartPosition, -1);
  EXPECT_EQ(t.AutoSearchEnabled, 1);
  EXPECT_EQ(t.PerSectionIor, 1);
  EXPECT_EQ(t.Modified, 0);
  EXPECT_EQ(t.GetSampleCount(), 0);
  EXPECT_EQ(t.GetRawImageSize(), 0);
  EXPECT_EQ(t.ViewState, ViewState{});
  const OtdrEventData& e = t.Events[101];
  EXPECT_EQ(e.Markers[1], -1);
  EXPECT_EQ(e.Markers[2], -1);
  EXPECT_EQ(e.SpliceLoss, NoValue);
  EXPECT_EQ(e.ReturnLossExact, 1);
  EXPECT_EQ(e.ExtraCodes[2], -1);
  EXPECT_STREQ(e.Comment, "");
  EXPECT_EQ(t.Header->Cursor, -1);
  EXPECT_EQ(t.Sampling->AverageDoneLog2, 10);
  EXPECT_EQ(t.GetLevel(0), 0);  // no samples: nothing is read
}

TEST(ZeltoOtdrData, LevelEncodings) {
  struct Case { int32_t encoding; int32_t raw; int32_t level; };
  // In encodings 0 and 1 a raw 0 stays level 0 instead of becoming 12041, while any other raw
  // value gets the offset: 1 gives 12042. Encoding 2 has no such exception and subtracts 20727, so
  // raw 0 is -20727 and raw 20727 is level 0.
  const Case kFromRaw[] = {{1, 0, 0},     {1, 1, 12042},      {0, 0, 0},       {0, 40000, 52041},
                           {1, 65535, 77576}, {2, 0, -20727}, {2, 20727, 0}, {2, 65535, 44808}};
  for (const auto& c : kFromRaw) {
    ZeltoOtdrData t;
    t.LevelEncoding = c.encoding;
    EXPECT_EQ(t.LevelFromRaw(c.raw), c.level) << c.encoding << " raw " << c.raw;
  }
  struct Back { int32_t encoding; int32_t level; int32_t raw; };
  // The result is held to 0..53494 in encodings 0 and 1, and to 1..53494 in encoding 2. For
  // example 70000 - 12041 = 57959 is cut to 53494, and -30000 + 20727 = -9273 is raised to 1. The
  // INT32 limits show that the arithmetic must not wrap before the clamp.
  const Back kToRaw[] = {{1, 11000, 0},  {1, 12041, 0},    {1, 12042, 1}, {1, 70000, 53494},
                         {0, 65535, 53494}, {1, INT32_MIN, 0}, {2, -30000, 1}, {2, 0, 20727},
                         {2, 40000, 53494}, {2, INT32_MAX, 53494}, {2, INT32_MIN, 1}};
  for (const auto& c : kToRaw) {
    ZeltoOtdrData t;
    t.LevelEncoding = c.encoding;
    EXPECT_EQ(t.RawFromLevel(c.level), c.raw) << c.encoding << " level " << c.level;
  }
  // The raw conversion always takes the fixed offset off, whatever LevelOffset holds.
  ZeltoOtdrData t;
  t.LevelOffset = 0;
  EXPECT_EQ(t.RawFromLevel(20000), 20000 - 12041);
  // Reading does follow LevelOffset, so with an offset of 0 raw 5 is level 5. The two conversions
  // therefore undo one another in the plain encodings only while LevelOffset is 12041.
  EXPECT_EQ(t.LevelFromRaw(5), 5);
}

// The run conversion must agree with the single one value for value, so a change to either has to
// be made in both. Raw 0 stands first and again near the end, to catch a loop that treats its
// start and its tail differently, and the values around 20727 cross the sign change of the
// difference encoding.
TEST(ZeltoOtdrData, RunOfLevelsMatchesEachLevel) {
  const uint16_t kRaw[] = {0, 1, 2, 12041, 20726, 20727, 20728, 40000, 65534, 65535, 0, 7};
  const int32_t kCount = static_cast<int32_t>(std::size(kRaw));
  // The two extreme offsets push the sum outside 32 bits, for instance INT32_MAX plus raw 1. The
  // test fixes no particular level there, only that both conversions give the same one.
  const int32_t kOffsets[] = {12041, 0, -12041, INT32_MAX, INT32_MIN};
  for (const int32_t encoding : {LevelEncodingPlain0, LevelEncodingPlain, LevelEncodingDifference}) {
    for (const int32_t offset : kOffsets) {
      ZeltoOtdrData t;
      t.LevelEncoding = encoding;
      t.LevelOffset = offset;
      int32_t levels[std::size(kRaw)] = {};
      t.LevelsFromRaw(kRaw, kCount, levels);
      for (int32_t i = 0; i < kCount; ++i)
        EXPECT_EQ(levels[i], t.LevelFromRaw(kRaw[i])) << encoding << " offset " << offset << " raw " << kRaw[i];
    }
  }
}

TEST(ZeltoOtdrData, LevelAccessChecksTheIndex) {
  ZeltoOtdrData t;
  FillSamples(t, 10, [](int32_t i) { return static_cast<uint16_t>(100 + i); });
  EXPECT_EQ(t.GetLevel(0), 12141);
  EXPECT_EQ(t.GetLevel(9), 12150);
  EXPECT_EQ(t.GetLevel(10), 0);
  EXPECT_EQ(t.GetLevel(-1), 0);
  EXPECT_EQ(t.SetLevel(3, 20000), 20000 - 12041);
  EXPECT_EQ(t.Samples[3], 20000 - 12041);
  // A refused write returns 0, but so does a level stored as raw 0, so the return value alone does
  // not prove a refusal. The array is looked at as well: sample 10 lies just past the count and
  // must still be 0.
  EXPECT_EQ(t.SetLevel(10, 20000), 0);
  EXPECT_EQ(t.Samples[10], 0);
  EXPECT_EQ(t.SetLevel(-5, 20000), 0);
  // A file's count beyond the array is read as the array.
  t.Sampling->SampleCount = 65535;
  EXPECT_EQ(t.GetSampleCount(), kMaxSamples);
  EXPECT_EQ(t.GetLevel(kMaxSamples), 0);
  EXPECT_EQ(t.SetLevel(kMaxSamples, 1), 0);
  EXPECT_EQ(t.SetLevel(kMaxSamples - 1, 12042), 1);
}

TEST(ZeltoOtdrData, PositionIndexConversions) {
  struct Case { int32_t start; int32_t resolution; int32_t position; int32_t index; double exact; };
  // The index is (position - start) * 10 / resolution, rounded with halves going away from zero:
  // 1500 gives 1.5 and then 2, and -1500 gives -2. With start -2000 and resolution 4000, position
  // 0 is 2000 * 10 / 4000 = 5. Indices before the first sample come back negative rather than
  // being clamped.
  const Case kCases[] = {
      {0, 10000, 0, 0, 0.0},        {0, 10000, 1000, 1, 1.0},    {0, 10000, 1500, 2, 1.5},
      {0, 10000, -1500, -2, -1.5},  {0, 10000, 1499, 1, 1.499},  {0, 10000, -1499, -1, -1.499},
      {5000, 10000, 5500, 1, 0.5},  {5000, 10000, 4500, -1, -0.5}, {-2000, 4000, 0, 5, 5.0},
      {0, 0, 123456, 0, 0.0},       {7, 0, -99, 0, 0.0},  // no spacing: every position is sample 0
  };
  for (const auto& c : kCases) {
    ZeltoOtdrData t;
    t.Sampling->StartOffset = c.start;
    t.Header->Resolution = c.resolution;
    EXPECT_DOUBLE_EQ(t.DistanceToIndexExact(c.position), c.exact) << c.position << " res " << c.resolution;
    EXPECT_EQ(t.DistanceToIndex(c.position), c.index) << c.position << " res " << c.resolution;
  }
  struct Back { int32_t start; int32_t resolution; int32_t index; int32_t position; };
  // The way back is start + index * resolution / 10, rounded by the same rule: 100 - 2 * 1000 =
  // -1900. The last row reaches 4000000000000, which does not fit 32 bits and is held at
  // INT32_MAX.
  const Back kBack[] = {{0, 10000, 3, 3000},   {0, 5, 1, 1},          {0, 5, -1, -1},  // 0.5 -> 1, -0.5 -> -1
                        {100, 10000, -2, -1900}, {0, 0, 500, 0},      {0, 2000000000, 20000, INT32_MAX}};
  for (const auto& c : kBack) {
    ZeltoOtdrData t;
    t.Sampling->StartOffset = c.start;
    t.Header->Resolution = c.resolution;
    EXPECT_EQ(t.IndexToDistance(c.index), c.position) << c.index << " res " << c.resolution;
  }
}

TEST(ZeltoOtdrData, DistanceFactorAndIor) {
  EXPECT_DOUBLE_EQ(ZeltoOtdrData::GetDistanceFactor(1.48), 1.49896229 / 1.48);
  EXPECT_EQ(ZeltoOtdrData::GetDistanceFactor(0.0), 0.0);   // no IOR, no length
  EXPECT_EQ(ZeltoOtdrData::GetDistanceFactor(-1.5), 0.0);
  ZeltoOtdrData t;
  struct Case { double ior; int32_t stored; };
  // The IOR is stored as an integer in millionths, with halves rounded away from zero: 1.4999995
  // becomes 1499999.5 and then 1500000. Truncation would store 1499999 instead.
  const Case kCases[] = {{1.4677, 1467700}, {1.4999995, 1500000}, {1.0000004, 1000000}, {-1.0000005, -1000001}};
  for (const auto& c : kCases) {
    t.Modified = 0;
    t.SetIor(c.ior);
    EXPECT_EQ(t.Ior, c.stored) << c.ior;
    EXPECT_EQ(t.Modified, 1);
  }
  t.Ior = 0;
  EXPECT_EQ(t.GetLengthBetween(0, 100000), 0.0);  // a file without IOR gives lengths of 0, not infinity
}

// Three events at 10000, 20000 and 30000 with their own section IORs.
ZeltoOtdrData SectionTrace() {
  ZeltoOtdrData t;
  t.EventCount = 3;
  // An event closes its section: SectionIors[i] applies from the previous event up to and
  // including event i. Beyond the last event the record's own Ior of 1.48 takes over. The IORs 1,
  // 2 and 4 differ enough that a length computed with the wrong section is clearly off.
  const int32_t pos[3] = {10000, 20000, 30000};
  const double ior[3] = {1.0, 2.0, 4.0};
  for (int i = 0; i < 3; ++i) {
    t.Events[i].Position = pos[i];
    t.SectionIors[i] = ior[i];
  }
  t.Ior = 1480000;
  return t;
}

// A length is summed piece by piece, each piece with the IOR of its section. From 5000 to 15000
// that is k * 5000 / 1.0 + k * 5000 / 2.0 = k * 7500. Positions before 0 still belong to the first
// section, and swapping the two ends only flips the sign.
TEST(ZeltoOtdrData, LengthsUseSectionIors) {
  const ZeltoOtdrData t = SectionTrace();
  const double k = 1.49896229;
  struct Case { int32_t a; int32_t b; double length; };
  const Case kCases[] = {
      {0, 10000, k * 10000 / 1.0},
      {5000, 15000, k * 5000 / 1.0 + k * 5000 / 2.0},
      {10000, 20000, k * 10000 / 2.0},
      {0, 40000, k * 10000 / 1.0 + k * 10000 / 2.0 + k * 10000 / 4.0 + k * 10000 / 1.48},
      {35000, 45000, k * 10000 / 1.48},
      {-10000, 0, k * 10000 / 1.0},
      {12000, 12000, 0.0},
  };
  for (const auto& c : kCases) {
    EXPECT_NEAR(t.GetLengthBetween(c.a, c.b), c.length, 1e-6) << c.a << ".." << c.b;
    EXPECT_NEAR(t.GetLengthBetween(c.b, c.a), -c.length, 1e-6) << c.b << ".." << c.a;
  }
  struct Section { int32_t position; int32_t section; double ior; };
  const Section kSections[] = {{0, 0, 1.0}, {10000, 0, 1.0}, {10001, 1, 2.0}, {30000, 2, 4.0}, {30001, -1, 1.48}};
  for (const auto& c : kSections) {
    EXPECT_EQ(t.FindSection(c.position), c.section) << c.position;
    EXPECT_DOUBLE_EQ(t.GetSectionIor(c.position), c.ior) << c.position;
  }
}

TEST(ZeltoOtdrData, LengthsWithoutSectionsOrWithABadCount) {
  ZeltoOtdrData t = SectionTrace();
  // With sections switched off the stored section IORs must be ignored: position 5000 would
  // otherwise report 1.0 instead of 1.48.
  t.PerSectionIor = 0;
  const double plain = ZeltoOtdrData::GetDistanceFactor(1.48) * 40000;
  EXPECT_NEAR(t.GetLengthBetween(0, 40000), plain, 1e-6);
  EXPECT_NEAR(t.GetLengthBetween(40000, 0), -plain, 1e-6);
  EXPECT_DOUBLE_EQ(t.GetSectionIor(5000), 1.48);
  // A count beyond the entries reads only the entries there are.
  t.PerSectionIor = 1;
  t.EventCount = 5000;
  // Putting the entries all at INT32_MAX makes the first one close a section that contains every
  // position, so the search stops at 0. The full span from INT32_MIN to INT32_MAX is 4294967295
  // wide, more than a 32-bit difference can hold, hence the check for a finite length.
  for (auto& e : t.Events) e.Position = INT32_MAX;
  EXPECT_EQ(t.FindSection(INT32_MAX), 0);
  EXPECT_TRUE(std::isfinite(t.GetLengthBetween(INT32_MIN, INT32_MAX)));
  // A negative count reads as no events, so the position lies beyond the last section and the
  // result is -1.
  t.EventCount = -4;
  EXPECT_EQ(t.FindSection(0), -1);
}

TEST(ZeltoOtdrData, BackscatterGroupsByWavelength) {
  struct Case { int16_t wavelength; int32_t slot; };  // slot -1: no group
  const Case kCases[] = {{8500, 0}, {13100, 0}, {16250, 0}, {16500, 0}, {13000, 1}, {15500, 1}, {14900, -1}, {0, -1}};
  for (const auto& c : kCases) {
    ZeltoOtdrData t;
    t.Header->Wavelength = c.wavelength;
    // The expected value is read before the setter runs. For a wavelength in no group the getter
    // returns 0 and the setter changes no level, yet it still sets Modified.
    const int32_t expected = c.slot < 0 ? 0 : t.Header->BackscatterLevels[c.slot];
    EXPECT_EQ(t.GetBackscatterLevel(), expected) << c.wavelength;
    t.SetBackscatterLevel(44444);
    EXPECT_EQ(t.Modified, 1) << c.wavelength;
    EXPECT_EQ(t.GetBackscatterLevel(), c.slot < 0 ? 0 : 44444) << c.wavelength;
    EXPECT_EQ(t.Header->BackscatterLevels[2], 53000);
    EXPECT_EQ(t.Header->BackscatterLevels[3], 51000);
    if (c.slot < 0) {
      EXPECT_EQ(t.Header->BackscatterLevels[0], 50000);
      EXPECT_EQ(t.Header->BackscatterLevels[1], 52000);
    }
  }
}

TEST(ZeltoOtdrData, BackscatterLevelIsHeldWithinItsField) {
  struct Case { int32_t level; uint16_t stored; };
  // Clamping matters because the field is 16 bits wide: a plain cast would turn 70000 into 4464
  // and -5 into 65531.
  const Case kCases[] = {{65535, 65535}, {70000, 65535}, {-5, 0}, {0, 0}};
  for (const auto& c : kCases) {
    ZeltoOtdrData t;  // 1310.0 nm: group 0
    t.SetBackscatterLevel(c.level);
    EXPECT_EQ(t.Header->BackscatterLevels[0], c.stored) << c.level;
  }
}

TEST(ZeltoOtdrData, WhichOperationsMarkTheTraceModified) {
  struct Case { const char* name; void (*op)(ZeltoOtdrData&); int32_t modified; };
  const Case kCases[] = {
      {"SetIor", [](ZeltoOtdrData& t) { t.SetIor(1.5); }, 1},
      {"SetCursor", [](ZeltoOtdrData& t) { t.SetCursor(100); }, 1},
      {"SetApproximationMethod", [](ZeltoOtdrData& t) { t.SetApproximationMethod(1); }, 1},
      {"SetBackscatterLevel", [](ZeltoOtdrData& t) { t.SetBackscatterLevel(1); }, 1},
      {"SetCableId", [](ZeltoOtdrData& t) { t.SetCableId("x"); }, 1},
      {"SetDataFlag", [](ZeltoOtdrData& t) { t.SetDataFlag("BC"); }, 1},
      {"SetOtherInfo", [](ZeltoOtdrData& t) { t.SetOtherInfo("x"); }, 1},
      {"SetLabel", [](ZeltoOtdrData& t) { t.SetLabel("x"); }, 0},
      {"SetOtdrModel", [](ZeltoOtdrData& t) { t.SetOtdrModel("x"); }, 0},
      {"SetTemperature", [](ZeltoOtdrData& t) { t.SetTemperature("x"); }, 0},
      {"SetLevel", [](ZeltoOtdrData& t) { t.SetLevel(0, 1); }, 0},
      {"SetUnitType", [](ZeltoOtdrData& t) { t.SetUnitType(3); }, 0},
      {"SetReturnLossMode", [](ZeltoOtdrData& t) { t.SetReturnLossMode(1); }, 0},
      {"IsTwoPointMethod", [](ZeltoOtdrData& t) { t.IsTwoPointMethod(); }, 0},
  };
  for (const auto& c : kCases) {
    ZeltoOtdrData t;
    // One sample makes index 0 valid, so SetLevel gets past its index check here. Its row thus
    // shows that even an accepted write leaves Modified at 0.
    t.Sampling->SampleCount = 1;
    c.op(t);
    EXPECT_EQ(t.Modified, c.modified) << c.name;
  }
}

TEST(ZeltoOtdrData, CursorAndApproximationMethod) {
  ZeltoOtdrData t;
  t.SelectedEvent = 4;
  // The cursor is stored as given, negative values included, and moving it drops the event
  // selection.
  t.SetCursor(-1234);
  EXPECT_EQ(t.Header->Cursor, -1234);
  EXPECT_EQ(t.SelectedEvent, -1);

  struct Case { int32_t method; const char* text; int32_t twoPoint; };
  const Case kCases[] = {{1, "TPA", 1}, {0, "LSA", 0}, {2, "LSA", 0}, {-1, "LSA", 0}};
  for (const auto& c : kCases) {
    t.MarkerResultValid = 1;
    EXPECT_STREQ(t.SetApproximationMethod(c.method), c.text);
    EXPECT_EQ(t.MarkerResultValid, 0);
    // The flag is raised again because IsTwoPointMethod, though it reads like a plain query,
    // clears MarkerResultValid just as the setter does. Calling it therefore has an effect on the
    // record.
    t.MarkerResultValid = 1;
    EXPECT_EQ(t.IsTwoPointMethod(), c.twoPoint) << c.method;
    EXPECT_EQ(t.MarkerResultValid, 0);
  }
}

TEST(ZeltoOtdrData, TextsAndTheirDefaults) {
  ZeltoOtdrData t;
  EXPECT_STREQ(t.GetSupplierName(), "VEKT ELECTRIC CO.,LTD.");
  EXPECT_STREQ(t.GetDataFlag(), "CC");
  EXPECT_STREQ(t.GetCableId(), "");
  EXPECT_STREQ(t.GetOtdrModel(), "");
  t.SetSupplierName("");
  EXPECT_STREQ(t.GetSupplierName(), "");  // an empty text is a text, not unset
  // Passing nullptr unsets the text, which brings the default back, whereas the empty string above
  // replaces the default.
  t.SetSupplierName(nullptr);
  EXPECT_STREQ(t.GetSupplierName(), "VEKT ELECTRIC CO.,LTD.");
  const std::string longText(5000, 'w');
  t.SetWeather(longText.c_str());
  EXPECT_EQ(std::string(t.GetWeather()), longText);  // kept whole
}

TEST(ZeltoOtdrData, CopiesNeverPassTheCallersBuffer) {
  ZeltoOtdrData t;
  t.SetOperator("ABCDEFGHIJ");
  char buf[8];
  std::memset(buf, '#', sizeof buf);
  // The size counts the terminator, so 5 leaves room for four characters. The '#' at index 5 is
  // the first byte past the permitted range and must survive.
  EXPECT_EQ(t.CopyOperator(buf, 5), buf);
  EXPECT_STREQ(buf, "ABCD");
  EXPECT_EQ(buf[5], '#');
  EXPECT_STREQ(t.CopyOperator(buf, sizeof buf), "ABCDEFG");
  buf[0] = '#';
  t.CopyOperator(buf, 0);  // nothing to write into
  EXPECT_EQ(buf[0], '#');
  EXPECT_STREQ(t.CopyUnitModel(buf, sizeof buf), "");  // unset reads as ""

  const std::string label(100, 'L');
  t.SetLabel(label.c_str());
  // Label is cut to 70 characters when it is set, so a reader needs 71 bytes to receive it whole
  // with its terminator.
  EXPECT_EQ(std::strlen(t.Label), 70u);
  char small[11];
  EXPECT_STREQ(t.GetLabel(small, sizeof small), std::string(10, 'L').c_str());
  char whole[71];
  EXPECT_EQ(std::strlen(t.GetLabel(whole, sizeof whole)), 70u);
  t.SetLabel(nullptr);
  EXPECT_STREQ(t.Label, "");
}

TEST(ZeltoOtdrData, RawImageIsBounded) {
  ZeltoOtdrData t;
  std::vector<uint8_t> image(65535, 7);
  EXPECT_TRUE(t.SetRawImage(image.data(), image.size()));
  EXPECT_EQ(t.GetRawImageSize(), 65535);
  image.push_back(8);
  // One byte over the limit is refused outright, not cut, and the image set before stays in place.
  EXPECT_FALSE(t.SetRawImage(image.data(), image.size()));
  EXPECT_EQ(t.GetRawImageSize(), 65535);
  t.FreeBuffers();
  EXPECT_EQ(t.GetRawImageSize(), 0);
  EXPECT_FALSE(t.HasBlock());
  EXPECT_EQ(t.Header, nullptr);
  EXPECT_EQ(t.Samples, nullptr);
}

TEST(ZeltoOtdrData, ACopyIsIndependentOfItsSource) {
  // The source lives on the heap so that it can be destroyed later in the test while the copy is
  // still in use.
  auto src = std::make_unique<ZeltoOtdrData>();
  FillSamples(*src, 4, [](int32_t i) { return static_cast<uint16_t>(1000 + i); });
  src->SavedSamples = {1, 2, 3, 4};
  src->SetCableId("cable");
  src->SetLabel("label");
  const uint8_t image[3] = {1, 2, 3};
  src->SetRawImage(image, 3);
  src->EventCount = 2;
  std::strcpy(src->Events[1].Comment, "end");
  src->ViewState.XZoom = 4.0;
  src->Spare3[5] = 0x55;
  src->Logcor = 9;

  ZeltoOtdrData copy(*src);
  ASSERT_TRUE(copy.HasBlock());
  EXPECT_NE(copy.Block.get(), src->Block.get());
  // The part pointers are the copy's own.
  EXPECT_EQ(copy.Header, &copy.Block->Header);
  EXPECT_EQ(copy.Samples, copy.Block->Samples);
  EXPECT_EQ(copy.Spare3, copy.Block->Spare3);
  EXPECT_EQ(copy.Spare3[5], 0x55);
  EXPECT_EQ(copy.GetLevel(3), 1003 + 12041);
  EXPECT_STREQ(copy.GetCableId(), "cable");
  EXPECT_STREQ(copy.Label, "label");
  EXPECT_EQ(copy.GetRawImageSize(), 3);
  EXPECT_STREQ(copy.Events[1].Comment, "end");
  EXPECT_EQ(copy.ViewState.XZoom, 4.0);
  EXPECT_EQ(copy.Logcor, 9);

  // Changing the copy (an undo of the approximation writes the saved samples back) leaves the source alone.
  copy.SavedSamples[0] = 99;
  std::copy(copy.SavedSamples.begin(), copy.SavedSamples.end(), copy.Samples);
  copy.SetCableId("other");
  copy.Header->Cursor = 5;
  EXPECT_EQ(src->SavedSamples[0], 1);
  EXPECT_EQ(src->Samples[0], 1000);
  EXPECT_STREQ(src->GetCableId(), "cable");
  EXPECT_EQ(src->Header->Cursor, -1);

  // And the copy outlives its source.
  src.reset();
  EXPECT_EQ(copy.GetLevel(1), 2 + 12041);
  EXPECT_STREQ(copy.GetCableId(), "other");

  // Assignment copies deep too, and a record without a block copies as one without.
  ZeltoOtdrData assigned;
  assigned = copy;
  EXPECT_NE(assigned.Samples, copy.Samples);
  EXPECT_EQ(assigned.Samples[0], 99);
  ZeltoOtdrData empty;
  empty.FreeBuffers();
  // The target held a block before, so assignment must drop it and clear the part pointers too.
  // Level and position queries then have to answer 0 without reaching through those null pointers.
  assigned = empty;
  EXPECT_FALSE(assigned.HasBlock());
  EXPECT_EQ(assigned.Sampling, nullptr);
  EXPECT_EQ(assigned.GetLevel(0), 0);
  EXPECT_EQ(assigned.DistanceToIndex(1000), 0);
}

TEST(ZeltoOtdrData, AveragingProgress) {
  struct Case { int32_t mode; int32_t done; int32_t set; int32_t timeDone; int32_t timeSet; double progress; };
  // Mode 0 divides the counts and mode 1 the times: 512 / 1024 = 0.5 and 30 / 120 = 0.25. Results
  // above 1 are held at 1.0, and a target of 0 counts as finished instead of dividing by zero. In
  // mode 1 the counts are ignored even when no time is set.
  const Case kCases[] = {{0, 512, 1024, 0, 0, 0.5}, {0, 2048, 1024, 0, 0, 1.0}, {0, 5, 0, 0, 0, 1.0},
                         {1, 0, 0, 30, 120, 0.25}, {1, 512, 1024, 0, 0, 1.0}, {1, 0, 0, 200, 100, 1.0}};
  for (const auto& c : kCases) {
    ZeltoOtdrData t;
    t.AveragingMode = c.mode;
    t.AverageDone = c.done;
    t.AverageSet = c.set;
    t.AveragingTimeDone = c.timeDone;
    t.AveragingTimeSet = c.timeSet;
    EXPECT_DOUBLE_EQ(t.GetAveragingProgress(), c.progress) << c.mode << " " << c.done << "/" << c.set;
  }
}

TEST(ZeltoOtdrData, MeasuredSamplesPreferTheSavedOnes) {
  ZeltoOtdrData t;
  // Addresses are compared, not contents: with nothing saved the live array itself is returned.
  EXPECT_EQ(t.GetMeasuredSamples(), t.GetSamples());
  t.SavedSamples = {5, 6};
  EXPECT_EQ(t.GetMeasuredSamples(), t.SavedSamples.data());
}

// Raw values fall by 10 per sample from 30000, so a shift between two ramps shows up as a constant
// difference. Keep n at 3001 or less, or the value drops below 0 and wraps in 16 bits.
ZeltoOtdrData Ramp(int32_t n, int32_t start) {
  ZeltoOtdrData t;
  t.Sampling->StartOffset = start;
  FillSamples(t, n, [](int32_t i) { return static_cast<uint16_t>(30000 - 10 * i); });
  return t;
}

TEST(ZeltoOtdrData, DifferenceOfATraceWithItselfIsZero) {
  const ZeltoOtdrData t = Ramp(50, 0);
  ZeltoOtdrData d(t);
  // Leftovers of an applied approximation are planted so that the call has something to clear. If
  // the saved samples stayed, GetMeasuredSamples would go on returning them instead of the
  // difference.
  d.SavedSamples = {1, 2, 3};
  d.ApproximationApplied = 1;
  d.MakeDifference(t, t);
  EXPECT_EQ(d.LevelEncoding, LevelEncodingDifference);
  EXPECT_EQ(d.TraceKind, TraceKindDifference);
  EXPECT_TRUE(d.SavedSamples.empty());
  EXPECT_EQ(d.ApproximationApplied, 0);
  for (int32_t i = 0; i < 50; ++i) {
    EXPECT_EQ(d.Samples[i], 20727) << i;
    EXPECT_EQ(d.GetLevel(i), 0) << i;
  }
  // The record may itself be the first trace: its levels are read before it becomes a difference.
  ZeltoOtdrData self = Ramp(50, 0);
  self.MakeDifference(self, self);
  for (int32_t i = 0; i < 50; ++i) EXPECT_EQ(self.Samples[i], 20727) << i;
}

TEST(ZeltoOtdrData, DifferenceCoversOnlyTheCommonRange) {
  // The second trace starts 10 samples later and is 20 samples long; sample spacing 1000.
  ZeltoOtdrData first = Ramp(40, 0);
  ZeltoOtdrData second = Ramp(20, 10000);
  ZeltoOtdrData d(first);
  // The order of arguments sets the sign, as the first trace is subtracted from the second. At i =
  // 15 the raw values are 29850 and 29950, giving 100; at i = 30 the second trace has ended and
  // the level is 0.
  d.MakeDifference(first, second);
  for (int32_t i = 0; i < 40; ++i) {
    // Inside both: second's sample i-10 minus first's sample i, in raw steps of 10.
    const int32_t expected = (i >= 10 && i < 30) ? 100 : 0;
    EXPECT_EQ(d.GetLevel(i), expected) << i;
  }
}

TEST(ZeltoOtdrData, LocalDateGoesThroughTheClock) {
  const char* old = std::getenv("TZ");
  // The value is copied into a string because the setenv below may invalidate the pointer that
  // getenv returned.
  const std::string saved = old ? old : "";
  // In POSIX notation the sign is reversed: JST-9 means nine hours ahead of UTC. A fixed zone
  // keeps the expected hours independent of the machine's own setting.
  setenv("TZ", "JST-9", 1);
  ZeltoOtdrData t;
  platform::LocalTime lt;
  EXPECT_EQ(t.GetLocalDate(lt), 0);  // unset
  t.Date = 86400;                    // 1970-01-02 00:00 UTC = 09:00 in Japan
  ASSERT_EQ(t.GetLocalDate(lt), 1);
  EXPECT_EQ(lt.day, 2);
  EXPECT_EQ(lt.hour, 9);
  platform::LocalTime in;
  in.year = 2024;
  in.month = 3;
  in.day = 1;
  in.hour = 9;
  ASSERT_EQ(t.SetLocalDate(in), 1);
  EXPECT_EQ(t.Date, 1709251200);  // 2024-03-01 00:00 UTC
  in.year = 2100;                 // beyond the 32-bit stamp: refused, Date kept
  EXPECT_EQ(t.SetLocalDate(in), 0);
  EXPECT_EQ(t.Date, 1709251200);
  // An unset TZ and an empty one mean different things to the C library, so the variable is
  // removed if it was not there before.
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  // Makes the C library reread TZ, so later tests in the same process do not go on with the
  // Japanese zone.
  tzset();
}

}  // namespace
