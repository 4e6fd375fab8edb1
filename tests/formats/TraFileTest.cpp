/*
 * Tests the reader and writer of the TRA and TRB block files. Images are built in memory from
 * numbered blocks, read into a ZeltoOtdrData record and compared field by field; the record keeps
 * the image as RawImage, and writing rebuilds that image from the edited record instead of
 * starting afresh. For this reason the writing tests read first, then rebuild, and split the
 * result into blocks or read it again. The free functions take paths and leave a status behind for
 * each format, while TraFile works on images directly. The last tests go through DataFileRW, which
 * picks the format by the file name.
 */
#include "formats/TraFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/NumericHelpers.h"
#include "formats/DataFileRW.h"
#include "platform/Clock.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TraFileBuilder.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using testing_support::BlockFileBuilder;
using testing_support::BodyBuilder;
using testing_support::CheckBlockSums;
using testing_support::FileBlock;
using testing_support::SplitBlocks;
using testing_support::TempDir;
using Bytes = std::vector<uint8_t>;
// The canonical files and their block bodies.
using namespace testing_support;

void WriteBytes(const std::string& path, const Bytes& bytes) {
  testing_support::WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
}

Bytes ReadBytes(const std::string& path) {
  std::string s = testing_support::ReadFileBytes(path);
  return {s.begin(), s.end()};
}

struct Loaded {
  int32_t result = 0;
  int32_t status = -1;
  ZeltoOtdrData record;
};

// File type 1 selects the TRB functions and anything else the TRA ones. The status is fetched
// straight after the read, from the getter of the same format, since a later call may change it.
void ReadFile(const std::string& path, int32_t fileType, Loaded& out, const TraFileContext& context = {}) {
  out.result = fileType == 1 ? ReadTrbFile(path.c_str(), out.record, context)
                             : ReadTraFile(path.c_str(), out.record, context);
  out.status = fileType == 1 ? GetTrbStatus() : GetTraStatus();
}

// One file of a format and version, with the summary blocks it is built with.
struct ImageCase {
  const char* name;
  BlockFileBuilder file;
  int32_t fileType;
  // Held by reference, so the list has to outlive the case; the tests pass the shared summary
  // lists, which do.
  const std::vector<int32_t>& summary;
};

class TraFileTest : public ::testing::Test {
 protected:
  // A second call with the same name in one test replaces the earlier file.
  std::string Put(const Bytes& bytes, const std::string& name = "t.TRA") {
    std::string path = dir.File(name);
    WriteBytes(path, bytes);
    return path;
  }
  TempDir dir;
};

// ---- reading ----

TEST_F(TraFileTest, VersionOneFileFillsTheRecord) {
  std::string path = Put(TraV1().Build(kSummaryV1));
  Loaded l;
  ReadFile(path, 0, l);
  ASSERT_EQ(l.result, 1);
  EXPECT_EQ(l.status, TraStatusDone);
  const ZeltoOtdrData& r = l.record;
  const OtdrHeader& h = *r.Header;
  EXPECT_EQ(r.LayoutVersion, 1);
  EXPECT_EQ(r.FileType, 0);
  EXPECT_STREQ(r.Path, path.c_str());
  // A direct read leaves the record marked as modified. A load through DataFileRW ends with the
  // flag at 0, as the dispatcher test at the end expects.
  EXPECT_EQ(r.Modified, 1);
  EXPECT_STREQ(r.Label, "FIBRE-A 12");
  EXPECT_STREQ(r.GetOtdrModel(), "KX5810/5820");
  // Conditions, field by field, with the narrowed threshold widened and the levels shifted.
  EXPECT_STREQ(h.ModeTexts[0], "ON");
  EXPECT_STREQ(h.ModeTexts[2], "AUT");
  EXPECT_EQ(h.Wavelength, 13100);
  EXPECT_EQ(h.PulseWidth, 500);
  EXPECT_EQ(h.NumberOfData, 100);
  EXPECT_EQ(h.DistanceRange, 2000000);
  EXPECT_EQ(h.DisplayTopLevel, 48041 - 8000);  // from the display block, not the conditions
  EXPECT_EQ(h.DisplayRange, 1500000);
  EXPECT_EQ(h.StartPoint, -2000);
  EXPECT_EQ(h.Resolution, 20000);
  EXPECT_STREQ(h.RangeText, "2k");
  EXPECT_EQ(h.InstrumentWords[2], 3);
  EXPECT_EQ(h.Cursor, 12345);
  EXPECT_EQ(h.Markers[HdrM1], 100);
  EXPECT_EQ(h.Markers[HdrY3], 600);
  EXPECT_EQ(h.FixedPoints[0], 0);
  EXPECT_EQ(h.FixedPoints[FixedPointRef], 5000);
  EXPECT_EQ(h.FixedPoints[23], 230);
  EXPECT_STREQ(h.ApproximationMethod, "TPA");
  EXPECT_EQ(h.InstrumentWord180, 7);
  EXPECT_EQ(h.SpliceLossThreshold, 150);
  EXPECT_EQ(h.ReturnLossThreshold, 45000);
  EXPECT_EQ(h.BackscatterLevels[0], 50100);
  EXPECT_EQ(h.BackscatterLevels[3], 50400);
  EXPECT_EQ(h.FiberEndThreshold, 2500);
  EXPECT_EQ(h.TotalRlCoefficient, -12);
  // Sampling: the block's own fields kept, the copies taken from the header.
  const OtdrSampling& s = *r.Sampling;
  EXPECT_EQ(s.DistanceRange, 2000000);
  // These copies have to agree with the header values checked above, as the sampling data repeats
  // range, pulse width, start, resolution and count.
  EXPECT_EQ(s.PulseWidth, 500);
  EXPECT_EQ(s.StartOffset, -2000);
  EXPECT_EQ(s.Resolution, 20000);
  EXPECT_EQ(s.SampleCount, 100);
  EXPECT_EQ(s.FormatFlag, 1);
  EXPECT_EQ(s.Reserved26, 77);
  EXPECT_EQ(s.Reserved48[10], 99);
  EXPECT_EQ(r.AverageDone, 512);
  // 512 is 2 to the 9th. The set count of 32 below gives 5 in the same way.
  EXPECT_EQ(s.AverageDoneLog2, 9);
  // IOR block: IOR, every section IOR, the set count as a power of two.
  EXPECT_EQ(r.Ior, 1468000);
  EXPECT_DOUBLE_EQ(r.SectionIors[0], 1.468);
  EXPECT_DOUBLE_EQ(r.SectionIors[101], 1.468);
  EXPECT_EQ(r.AverageSet, 32);
  EXPECT_EQ(h.AverageSetLog2, 5);
  EXPECT_EQ(r.ApproximationApplied, 0);
  // Display block.
  EXPECT_EQ(r.ViewState.XOffset, 12340);
  EXPECT_DOUBLE_EQ(r.ViewState.YZoom, 35.0 / 16.0);
  EXPECT_DOUBLE_EQ(r.ViewState.XZoom, 20000.0);
  // The offset follows from the display top level checked above: 40041 - 32000 = 8041.
  EXPECT_EQ(r.ViewState.YOffset, 40041 - 32000);
  // Samples.
  EXPECT_EQ(r.LevelEncoding, LevelEncodingPlain0);
  EXPECT_EQ(r.Samples[0], 1000);
  // The samples block holds 120 samples though the header counts 100. Those past the count are
  // loaded too.
  EXPECT_EQ(r.Samples[119], 1000 + 3 * 119);
  EXPECT_EQ(r.FiberType, 0);
  // Event entries from the tables, with their comments.
  ASSERT_EQ(r.EventCount, 3);
  EXPECT_EQ(r.Events[0].Role, EventRoleStart);
  EXPECT_EQ(r.Events[0].Markers[3], 2);
  // The start entry has no row in the tables, so its position is worked out from its marker: 2
  // steps of 2000 plus the start point of -2000 give 2000. The later entries take theirs from the
  // result table, which is why entry 1 has 40000 and not the 38000 its marker 20 would give.
  EXPECT_EQ(r.Events[0].Position, 2 * 2000 - 2000);
  EXPECT_EQ(r.Events[0].SpliceLoss, NoValue);
  EXPECT_EQ(r.Events[1].Role, EventRoleEvent);
  EXPECT_EQ(r.Events[1].Code, 4);
  EXPECT_EQ(r.Events[1].Markers[0], 10);
  EXPECT_EQ(r.Events[1].Markers[3], 20);
  EXPECT_EQ(r.Events[1].Markers[4], 25);
  EXPECT_EQ(r.Events[1].Markers[5], 30);
  EXPECT_EQ(r.Events[1].Position, 40000);
  EXPECT_EQ(r.Events[1].SpliceLoss, 120);
  EXPECT_EQ(r.Events[1].ReturnLoss, NoValue);  // 0 in the table is no value
  EXPECT_EQ(r.Events[1].CumulativeLoss, 300);
  EXPECT_STREQ(r.Events[1].Comment, "first");
  EXPECT_EQ(r.Events[2].Role, EventRoleEnd);
  EXPECT_EQ(r.Events[2].Code, 11);
  EXPECT_EQ(r.Events[2].Markers[3], 90);
  EXPECT_EQ(r.Events[2].Position, 180000);
  EXPECT_EQ(r.Events[2].SpliceLoss, 555);
  EXPECT_EQ(r.Events[2].ReturnLoss, 14000);
  EXPECT_EQ(r.Events[2].ReturnLossExact, 0);
  EXPECT_STREQ(r.Events[2].Comment, "second");
  EXPECT_STREQ(r.Events[0].Comment, "");
}

// Block 1 has a different length in each version: 694 means version 0, 40 version 1 and 200
// version 2. A block 1 of another length, such as 33, is passed over and the search goes on, so
// {33, 200} gives 2. In {40, 200} the first match wins and gives 1. If nothing matches, the
// version is 1.
TEST_F(TraFileTest, VersionIsTakenFromTheFirstBlockOneOfAKnownLength) {
  struct Case {
    std::vector<size_t> blockOneLengths;  // in file order; 0: no block 1 at all
    int32_t version;
  };
  const Case kCases[] = {
      {{694}, 0}, {{40}, 1}, {{200}, 2}, {{33, 200}, 2}, {{33}, 1}, {{}, 1}, {{40, 200}, 1},
  };
  for (const auto& c : kCases) {
    BlockFileBuilder f;
    f.Add(0, TextBody("x"));
    for (size_t len : c.blockOneLengths) f.Add(1, BodyBuilder(len));
    f.Add(12, BodyBuilder(3));
    Bytes image = f.Build(kSummaryV1);
    EXPECT_EQ(TraFile::ImageVersion(image.data(), image.size()), c.version) << c.blockOneLengths.size();
    ZeltoOtdrData r;
    r.SetRawImage(image.data(), image.size());
    // The version found from the record's kept image has to agree with the one found from the bare
    // bytes, and LayoutVersion with both.
    EXPECT_EQ(TraBlockVersion(r), c.version);
    EXPECT_EQ(r.LayoutVersion, c.version);
  }
  // A block walk that would run backwards stops: the version falls back to 1.
  Bytes bad = BlockFileBuilder().AddClaiming(0, BodyBuilder(4), -14).Add(1, BodyBuilder(200)).Build(kSummaryV1);
  EXPECT_EQ(TraFile::ImageVersion(bad.data(), bad.size()), 1);
}

// The versions differ here in the length of block 1 alone: 694 bytes in place of 40, with the
// display fields still found where version 1 has them.
TEST_F(TraFileTest, VersionZeroReadsLikeVersionOne) {
  Loaded l;
  ReadFile(Put(TraV1(694).Build(kSummaryV1)), 0, l);
  ASSERT_EQ(l.result, 1);
  EXPECT_EQ(l.record.LayoutVersion, 0);
  EXPECT_EQ(l.record.ViewState.XOffset, 12340);
  EXPECT_EQ(l.record.EventCount, 3);
}

TEST_F(TraFileTest, OptionalBlocksMayBeMissing) {
  // Only what carries the samples stays; the rest keeps the record's defaults.
  struct Case {
    const char* name;
    BlockFileBuilder file;
    std::vector<int32_t> removed;
    int32_t fileType;
    int32_t version;
    uint16_t samples;
  };
  const Case kCases[] = {
      {"TRA v1", TraV1(), {1, 2, 4, 5, 7, 8, 9, 10, 11, 12}, 0, 1, 100},
      {"TRA v2", TraV2(), {0, 2, 4, 5, 6, 7, 8, 9, 10, 15, -3}, 0, 2, 50},
      {"TRB v2", TrbV2(), {0, 2, 4, 5, 6, 8, 10}, 1, 2, 40},
  };
  // Taken by value, because Remove changes the builder and the table is const.
  for (auto c : kCases) {
    for (int32_t id : c.removed) c.file.Remove(id);
    const std::vector<int32_t>& summary = c.version == 2 ? kSummaryV2 : kSummaryV1;
    Bytes image = c.file.Build(summary);
    ZeltoOtdrData r;
    ASSERT_EQ(TraFile(c.fileType).ReadImage(image.data(), image.size(), r), 1) << c.name;
    EXPECT_EQ(r.LayoutVersion, c.version) << c.name;
    EXPECT_EQ(r.Ior, kDefaultIor) << c.name;
    EXPECT_EQ(r.ViewState, ::ViewState{}) << c.name;
    EXPECT_EQ(r.EventCount, 0) << c.name;
    EXPECT_EQ(r.Sampling->SampleCount, c.samples) << c.name;
    // The instrument and text blocks are gone in these files, so the model name can only come from
    // the file type.
    EXPECT_STREQ(r.GetOtdrModel(), c.fileType == 1 ? "KX5850" : "KX5810/5820") << c.name;
    if (c.version == 1) {
      // With the display block gone the header keeps 48160; VersionOneFileFillsTheRecord gets
      // 40041 because that block overrides it.
      EXPECT_EQ(r.Header->DisplayTopLevel, 48160) << c.name;
    }
    // And such a file writes back as it was.
    ASSERT_EQ(TraFile(c.fileType).RebuildImage(r), 1) << c.name;
    EXPECT_TRUE(r.RawImage == image) << c.name;
  }
}

TEST_F(TraFileTest, VersionTwoTraFileFillsTheRecord) {
  Loaded l;
  ReadFile(Put(TraV2().Build(kSummaryV2)), 0, l);
  ASSERT_EQ(l.result, 1) << l.status;
  const ZeltoOtdrData& r = l.record;
  EXPECT_EQ(r.LayoutVersion, 2);
  EXPECT_STREQ(r.Label, "V2 LABEL");
  EXPECT_EQ(r.Header->Wavelength, 15500);
  EXPECT_EQ(r.Header->DisplayTopLevel, 47000);
  EXPECT_EQ(r.Header->ReturnLossThreshold, 60000);
  EXPECT_EQ(r.Header->BackscatterLevels[1], 52000);
  EXPECT_EQ(r.AverageSet, 64);
  EXPECT_EQ(r.FiberType, 0);
  // Instrument block.
  EXPECT_STREQ(r.GetOtdrModel(), "KX5820");
  EXPECT_STREQ(r.GetUnitModel(), "KX5825C");
  EXPECT_EQ(r.Ior, 1468500);  // index 1 for 1550 nm
  EXPECT_EQ(r.ViewState.XOffset, 1000 + 500);
  // Both operands are integers and divide to 20 exactly. The expected zoom is then 4000000 / (20 *
  // 500 * 1.49896229 / 1.4685), about 391.87. The small tolerance allows the reader to multiply
  // and divide in another order.
  double q = 100 / 5;
  EXPECT_NEAR(r.ViewState.XZoom, 4000000.0 / (q * 500.0 * 1.49896229 / 1.4685), 1e-9);
  EXPECT_DOUBLE_EQ(r.ViewState.YZoom, 70.0 / 16.0);
  EXPECT_EQ(r.AverageDone, 1000);
  // 1000 is not a power of two: the logarithm is rounded down to 9, as 2 to the 10th would already
  // be 1024.
  EXPECT_EQ(r.Sampling->AverageDoneLog2, 9);
  EXPECT_EQ(r.LevelStepData.Count, 5);  // the file says 7; the record holds five steps
  EXPECT_EQ(r.LevelStepData.Positions[4], 5000);
  EXPECT_EQ(r.LevelStepData.Heights[4], 500);
  EXPECT_DOUBLE_EQ(r.InitialDisplayTop, 45.5);
  EXPECT_EQ(r.AveragingTimeDone, 55);
  EXPECT_EQ(r.AveragingTimeSet, 60);
  EXPECT_EQ(r.AveragingMode, 1);
  // State block: local date, the flag of variant 12.
  platform::LocalTime t;
  t.year = 2025, t.month = 6, t.day = 15, t.hour = 13, t.minute = 45;
  int64_t expected = 0;
  // The file stores calendar fields in local time, so the expected value is converted on the
  // machine running the test. A fixed number would fail in other time zones.
  ASSERT_TRUE(platform::FromLocalTime(t, expected));
  EXPECT_EQ(r.Date, expected);
  EXPECT_EQ(r.PerSectionIor, 0);
  // Section IORs 1 to 101; section 0 keeps the trace IOR.
  EXPECT_DOUBLE_EQ(r.SectionIors[0], 1.4685);
  // The table runs in steps of a millionth from section 1 on, so section 101 must be 0.0001 above
  // it. Checking both ends shows a reader that is off by one entry.
  EXPECT_DOUBLE_EQ(r.SectionIors[1], 1.470001);
  EXPECT_DOUBLE_EQ(r.SectionIors[101], 1.470101);
  EXPECT_EQ(r.EventCount, 3);
  EXPECT_STREQ(r.Events[1].Comment, "c1");
  EXPECT_STREQ(r.Events[2].Comment, "c2");
}

TEST_F(TraFileTest, InstrumentModelsByMainframeAndUnitCode) {
  struct Case {
    int16_t mainframe, unit;
    const char* model;
    const char* unitModel;
  };
  const Case kCases[] = {{0, 0, "KX5810", "KX5815A"}, {1, 0, "KX5820", "KX5825A"}, {0, 3, "KX5810", "KX5813A"},
                         {1, 4, "KX5820", "KX5825B"}, {0, 4, "KX5810", ""},        {2, 1, "", ""},
                         {1, 9, "KX5820", "kept"}};
  for (const auto& c : kCases) {
    BlockFileBuilder f = TraV2();
    // Index 2 is the position of the instrument block in the builder, not a lookup by id, so it
    // depends on the order in which TraV2 adds its blocks.
    f.Blocks()[2].Body = InstrumentBody(c.mainframe, c.unit);
    ZeltoOtdrData r;
    // Set beforehand to tell a cleared name from an untouched one. Unit code 4 with mainframe 0
    // clears the unit name, and so does mainframe 2 with unit 1, while unit code 9 with mainframe
    // 1 leaves "kept" in place.
    r.SetUnitModel("kept");
    Bytes image = f.Build(kSummaryV2);
    ASSERT_EQ(TraFile(0).ReadImage(image.data(), image.size(), r), 1);
    EXPECT_STREQ(r.GetOtdrModel(), c.model) << c.mainframe << "/" << c.unit;
    EXPECT_STREQ(r.GetUnitModel(), c.unitModel) << c.mainframe << "/" << c.unit;
  }
}

// Wavelengths are in tenths of a nanometre, and the index depends on the unit as well. For
// example, 13100 is TRA index 2 with unit 2 but 0 with unit 0, and TRB index 2 with unit 3 but 0
// with unit 8. The unlisted unit 99 still yields an index, so callers get no error for an unknown
// code.
TEST_F(TraFileTest, WavelengthIndexes) {
  struct Case {
    int32_t wavelength, unit, tra, trb;
  };
  // tra: TraIorIndex with the unit code; trb: TrbWavelengthIndex with the unit type.
  const Case kCases[] = {{8500, 2, 0, 0},   {13000, 2, 1, 0},  {13100, 2, 2, 0},  {13100, 0, 0, 0},
                         {15500, 0, 1, 1},  {16250, 0, 2, 2},  {8500, 3, 0, 0},   {13000, 3, 0, 1},
                         {13100, 3, 0, 2},  {16500, 4, 2, 0},  {16510, 5, 2, 1},  {15500, 6, 1, 0},
                         {16250, 6, 2, 1},  {16500, 6, 2, 2},  {13100, 8, 0, 0},  {15500, 8, 1, 1},
                         {16250, 8, 2, 2},  {16500, 8, 2, 3},  {16500, 99, 2, 2}};
  for (const auto& c : kCases) {
    EXPECT_EQ(TraFile::TraIorIndex(c.wavelength, c.unit), c.tra) << c.wavelength << "/" << c.unit;
    EXPECT_EQ(TraFile::TrbWavelengthIndex(c.wavelength, c.unit), c.trb) << c.wavelength << "/" << c.unit;
  }
  // 12345 stands for a wavelength the function does not list: it falls into group 0 with the
  // others.
  for (int32_t wl : {8500, 13100, 16500, 12345}) EXPECT_EQ(TraFile::TraBackscatterIndex(wl), 0) << wl;
  for (int32_t wl : {13000, 15500, 16250}) EXPECT_EQ(TraFile::TraBackscatterIndex(wl), 1) << wl;
  EXPECT_EQ(TraFile::FiberTypeForWavelength(13000), 1);
  EXPECT_EQ(TraFile::FiberTypeForWavelength(13100), 0);
}

TEST_F(TraFileTest, VersionTwoTrbFileFillsTheRecord) {
  Loaded l;
  ReadFile(Put(TrbV2().Build(kSummaryV2), "t.TRB"), 1, l);
  ASSERT_EQ(l.result, 1) << l.status;
  const ZeltoOtdrData& r = l.record;
  EXPECT_EQ(r.FileType, 1);
  EXPECT_STREQ(r.Label, "TRB LABEL");
  EXPECT_STREQ(r.GetOtdrModel(), "KX5850");
  EXPECT_STREQ(r.GetUnitModel(), "KX5851A");
  EXPECT_STREQ(r.GetSoftwareRevision(), "1.02");
  EXPECT_STREQ(r.GetMainframeSerial(), "00001234");
  EXPECT_STREQ(r.GetModuleSerial(), "00056789");
  EXPECT_STREQ(r.GetCableId(), "CABLE-1");
  EXPECT_STREQ(r.GetFiberId(), "F-07");
  EXPECT_STREQ(r.GetOriginatingLocation(), "TOKYO");
  EXPECT_STREQ(r.GetTerminatingLocation(), "OSAKA");
  EXPECT_STREQ(r.GetCableCode(), "CC-9");
  EXPECT_STREQ(r.GetDataFlag(), "OT");
  EXPECT_STREQ(r.GetInfoOperator(), "YAMADA");
  EXPECT_EQ(r.GetUnitType(), 6);
  EXPECT_EQ(r.Ior, 1468500);  // unit type 6, 1625 nm: index 1
  // Back-scatter at 1625 nm by the unit type's index 1: the file's second level, kept in the
  // record's first group.
  EXPECT_EQ(r.Header->BackscatterLevels[0], 52000);
  // The vertical zoom divides by 60 here, where the TRA files divide by 16.
  EXPECT_DOUBLE_EQ(r.ViewState.YZoom, 70.0 / 60.0);
  // Compared as a plain number, without the local-time conversion that the TRA date needs.
  EXPECT_EQ(r.Date, 1700000000);
  EXPECT_EQ(r.LevelOffset, 11000);
  EXPECT_EQ(r.LevelEncoding, LevelEncodingPlain0);
  EXPECT_EQ(r.PerSectionIor, 0);
  EXPECT_EQ(r.EventCount, 3);
  EXPECT_STREQ(r.Events[1].Comment, "trb");
}

TEST_F(TraFileTest, TrbLevelOffsetRuleAndBlockOrder) {
  struct Case {
    int32_t fileOffset;
    const char* revision;
    int32_t levelOffset;
    int32_t encoding;
  };
  const Case kCases[] = {{11000, "1.02", 11000, LevelEncodingPlain0}, {11000, "1.10", 11000, LevelEncodingPlain0},
                         {11000, "1.01", kStandardLevelOffset, LevelEncodingPlain0},
                         {11000, "x1.5", kStandardLevelOffset, LevelEncodingPlain0},
                         {0, "2.00", 0, LevelEncodingPlain}};
  for (const auto& c : kCases) {
    // Samples may come before the block that carries the offset, so the encoding cannot be settled
    // while the samples are read. Both orders must end in the same record.
    for (bool samplesFirst : {false, true}) {
      ZeltoOtdrData r;
      Bytes image = TrbV2(c.fileOffset, samplesFirst, c.revision).Build(kSummaryV2);
      ASSERT_EQ(TraFile(1).ReadImage(image.data(), image.size(), r), 1);
      EXPECT_EQ(r.LevelOffset, c.levelOffset) << c.revision << " samples first " << samplesFirst;
      EXPECT_EQ(r.LevelEncoding, c.encoding) << c.revision << " samples first " << samplesFirst;
      EXPECT_EQ(r.Header->BackscatterLevels[0], 52000) << samplesFirst;
    }
  }
}

// Version 1 has a closed set of block ids, and an id outside it, such as 13 or -1, fails the whole
// read. Version 2 passes over ids it does not know, negative ones included.
TEST_F(TraFileTest, VersionOneBlockIdsAndUnknownVersionTwoIds) {
  struct Case {
    int32_t id;
    bool v2;
    int32_t result;
  };
  const Case kCases[] = {{2, false, 1}, {5, false, 1}, {10, false, 1}, {12, false, 1}, {13, false, 0},
                         {-1, false, 0}, {11, true, 1}, {300, true, 1}, {-7, true, 1}};
  for (const auto& c : kCases) {
    BlockFileBuilder f = c.v2 ? TraV2() : TraV1();
    f.Add(c.id, BodyBuilder(8));
    f.Add(12, BodyBuilder(2));  // not interpreted in either version
    ZeltoOtdrData r;
    Bytes image = f.Build(c.v2 ? kSummaryV2 : kSummaryV1);
    EXPECT_EQ(TraFile(0).ReadImage(image.data(), image.size(), r), c.result) << c.id;
  }
}

TEST_F(TraFileTest, CommentsBlockTextsAreCutAtSixtyBytesAndReachEntry101) {
  // Text i is "t" followed by i + 1, so a text found in the wrong entry shows how far it has
  // moved. Splitting the first text in two shifts the rest by one: "t2" lands in entry 3 and
  // "t100" in entry 101.
  std::vector<std::string> texts(101);
  for (int i = 0; i < 101; ++i) texts[static_cast<size_t>(i)] = "t" + std::to_string(i + 1);
  texts[0] = std::string(60, 'A') + "B";  // 61 bytes: 60 for entry 1, "B" for entry 2
  BlockFileBuilder f = TraV1();
  f.Blocks()[9].Body = CommentsBody(texts, 101);
  ZeltoOtdrData r;
  Bytes image = f.Build(kSummaryV1);
  ASSERT_EQ(TraFile(0).ReadImage(image.data(), image.size(), r), 1);
  EXPECT_EQ(std::string(r.Events[1].Comment), std::string(60, 'A'));
  EXPECT_STREQ(r.Events[2].Comment, "B");
  EXPECT_STREQ(r.Events[3].Comment, "t2");
  EXPECT_STREQ(r.Events[101].Comment, "t100");
  // A body that ends without a NUL ends its last text there.
  f.Blocks()[9].Body = {'x', 0, 'y', 'z'};
  image = f.Build(kSummaryV1);
  // The record is reused on purpose. Entry 3 still holds "t2" from the read before, so the last
  // check shows that a new read clears comments the new file does not supply.
  ASSERT_EQ(TraFile(0).ReadImage(image.data(), image.size(), r), 1);
  EXPECT_STREQ(r.Events[1].Comment, "x");
  EXPECT_STREQ(r.Events[2].Comment, "yz");
  EXPECT_STREQ(r.Events[3].Comment, "");
}

TEST_F(TraFileTest, LoadZoomModeSetsTheVerticalOffsetFromTheDisplayTop) {
  Bytes image = TraV2().Build(kSummaryV2);
  ZeltoOtdrData off, on;
  // The first member of the context switches the load zoom mode: off here, on in the next call.
  // Everything else is the same for both reads.
  ASSERT_EQ(TraFile(0).ReadImage(image.data(), image.size(), off, {0, 1}), 1);
  ASSERT_EQ(TraFile(0).ReadImage(image.data(), image.size(), on, {1, 1}), 1);
  EXPECT_EQ(off.ViewState.YOffset, 0);
  // The zoom of 70/16 turns 70 back into 16, which makes 16000 in level units. The offset is
  // therefore 47000 - 16000 = 31000.
  EXPECT_EQ(on.ViewState.YOffset, 47000 - RoundToInt(70.0 / (70.0 / 16.0) * 1000.0));
  // Never below zero.
  BlockFileBuilder low = TraV2();
  Bytes header = HeaderBody(15500, 50);
  // Overwrites the four bytes of the display top, lowest byte first. The offset would come to 100
  // - 16000 = -15900, which has to be held at zero.
  header[24] = 100, header[25] = header[26] = header[27] = 0;  // display top 100
  low.Blocks()[1].Body = header;
  image = low.Build(kSummaryV2);
  ZeltoOtdrData r;
  ASSERT_EQ(TraFile(0).ReadImage(image.data(), image.size(), r, {1, 1}), 1);
  EXPECT_EQ(r.ViewState.YOffset, 0);
}

// The approximation overwrites the working samples, so the measured ones must be set aside first.
TEST_F(TraFileTest, ApproximationFlagApproximatesAndKeepsTheMeasuredSamples) {
  BlockFileBuilder f = TraV1();
  f.Blocks()[10].Body = IorBody(1);
  Bytes image = f.Build(kSummaryV1);
  ZeltoOtdrData r;
  ASSERT_EQ(TraFile(0).ReadImage(image.data(), image.size(), r), 1);
  EXPECT_EQ(r.ApproximationApplied, 1);
  // The copy covers the 100 samples the header counts, not the 120 in the block.
  ASSERT_EQ(r.SavedSamples.size(), 100u);
  EXPECT_EQ(r.SavedSamples[0], 1000);
  EXPECT_EQ(r.SavedSamples[99], 1000 + 3 * 99);
}

// ---- malformed files ----

TEST_F(TraFileTest, MalformedFilesGiveTheLayoutError) {
  auto v1 = [] { return TraV1(); };
  // The builder comes in by value, so each case starts from an untouched file and spoils a single
  // block in it.
  auto withBody = [](BlockFileBuilder f, int32_t id, const Bytes& body) {
    for (auto& b : f.Blocks())
      if (b.Id == id) b.Body = body;
    return f.Build(kSummaryV1);
  };
  auto v2WithBody = [](int32_t id, const Bytes& body, bool trb = false) {
    BlockFileBuilder f = trb ? TrbV2() : TraV2();
    for (auto& b : f.Blocks())
      if (b.Id == id) b.Body = body;
    return f.Build(kSummaryV2);
  };
  Bytes good = v1().Build(kSummaryV1);
  Bytes trailing = good;
  trailing.insert(trailing.end(), {1, 2, 3});
  Bytes trailingBlockHeader = good;
  trailingBlockHeader.resize(good.size() + 14, 0);  // a last block with an empty body
  Bytes truncated(good.begin(), good.end() - 1);
  // The real body has 4 bytes in the next three images and only the claimed length is wrong: below
  // zero, one byte too many, and the largest 32-bit value, where adding the 14-byte header in
  // 32-bit arithmetic would overflow.
  Bytes negative = BlockFileBuilder().Add(0, TextBody("x")).AddClaiming(12, BodyBuilder(4), -4).Build(kSummaryV1);
  Bytes overlong = BlockFileBuilder().Add(0, TextBody("x")).AddClaiming(12, BodyBuilder(4), 5).Build(kSummaryV1);
  Bytes huge = BlockFileBuilder().Add(0, TextBody("x")).AddClaiming(12, BodyBuilder(4), 0x7FFFFFFF).Build(kSummaryV1);
  struct Case {
    const char* name;
    Bytes image;
    int32_t fileType = 0;
  };
  // Many of the sizes lie close to a limit. 40002 bytes are 20001 two-byte samples, one more than
  // the 20000 allowed, and a header count of 121 asks for one more sample than the 120 in the
  // block. Entries that name no file type are read as TRA, since the member defaults to 0.
  const Case kCases[] = {
      {"empty file", {}},
      {"only a header", Bytes(14, 0)},
      {"trailing bytes", trailing},
      {"empty last body", trailingBlockHeader},
      {"truncated", truncated},
      {"negative length", negative},
      {"overlong length", overlong},
      {"huge length", huge},
      {"conditions too short", withBody(v1(), 3, BodyBuilder(197))},
      {"sampling too long", withBody(v1(), 4, BodyBuilder(71))},
      {"samples over 20000", withBody(v1(), 6, BodyBuilder(40002))},
      {"event table short", withBody(v1(), 7, BodyBuilder(1016))},
      {"result table long", withBody(v1(), 8, BodyBuilder(2258))},
      {"IOR block short", withBody(v1(), 11, BodyBuilder(75))},
      {"display block short", withBody(v1(), 1, BodyBuilder(29))},
      {"sample count over 20000", withBody(v1(), 3, ConditionsBody(20001))},
      {"sample count beyond the samples", withBody(v1(), 3, ConditionsBody(121))},
      {"no samples block", [&] { BlockFileBuilder f = v1(); f.Remove(6); return f.Build(kSummaryV1); }()},
      {"v2 header short", v2WithBody(1, BodyBuilder(199))},
      {"v2 instrument long", v2WithBody(2, BodyBuilder(161))},
      {"v2 samples over 20000", v2WithBody(3, BodyBuilder(40001))},
      {"v2 event table", v2WithBody(4, BodyBuilder(100))},
      {"v2 result table", v2WithBody(5, BodyBuilder(100))},
      {"v2 section IORs", v2WithBody(9, BodyBuilder(400))},
      {"TRB text record short", v2WithBody(0, BodyBuilder(300), true), 1},
  };
  for (const auto& c : kCases) {
    std::string path = Put(c.image, c.fileType == 1 ? "bad.TRB" : "bad.TRA");
    Loaded l;
    ReadFile(path, c.fileType, l);
    EXPECT_EQ(l.result, 0) << c.name;
    // The layout status tells a file that was read but is malformed from one that could not be
    // read, which gives TraStatusFailed in the next test.
    EXPECT_EQ(l.status, TraStatusLayout) << c.name;
  }
  // A file with wrong sums and no summary words reads all the same.
  Loaded l;
  ReadFile(Put(v1().Build(kSummaryV1, false)), 0, l);
  EXPECT_EQ(l.result, 1);
}

TEST_F(TraFileTest, FilesThatCannotBeReadGiveStatusTwoAndLeaveTheRecord) {
  // This body makes the file larger than the format allows; WriterRefusesImagesItCannotRebuild
  // shows the same limit from the writing side.
  Bytes big = BlockFileBuilder().Add(0, TextBody("x")).Add(12, BodyBuilder(65600)).Build(kSummaryV1);
  // The last path is the directory itself, which exists but cannot be read as a file.
  const std::string paths[] = {dir.File("missing.TRA"), Put(big, "big.TRA"), dir.Path()};
  for (const auto& path : paths) {
    Loaded l;
    l.record.SetLabel("before");
    l.record.Modified = 0;
    ReadFile(path, 0, l);
    EXPECT_EQ(l.result, 0) << path;
    EXPECT_EQ(l.status, TraStatusFailed) << path;
    // Such a failure comes before any parsing, so the record the user had loaded must survive with
    // its label, flag and image as they were.
    EXPECT_STREQ(l.record.Label, "before");
    EXPECT_EQ(l.record.Modified, 0);
    EXPECT_TRUE(l.record.RawImage.empty());
  }
}

TEST_F(TraFileTest, HugeTableCountsAreHeldAtTheTableSize) {
  BlockFileBuilder f = TraV1();
  // The count is a claim inside a block of fixed size. Used unchecked, 5000 would run past the 100
  // rows of the table and then past the record's event array.
  f.Blocks()[7].Body = EventTableBody(5000);
  f.Blocks()[8].Body = ResultTableBody(30000);
  Bytes image = f.Build(kSummaryV1);
  ZeltoOtdrData r;
  ASSERT_EQ(TraFile(0).ReadImage(image.data(), image.size(), r), 1);
  EXPECT_EQ(r.EventTable->Count, 100);
  EXPECT_EQ(r.ResultTable->Count, 100);
  EXPECT_EQ(r.EventCount, 102);  // start, 100 events, fibre end
  // The dispatcher's "no events" count (0xFFFF, -1 as signed) stays as it is.
  f.Blocks()[7].Body = EventTableBody(0xFFFF);
  f.Blocks()[8].Body = ResultTableBody(-1);
  image = f.Build(kSummaryV1);
  ZeltoOtdrData none;
  ASSERT_EQ(TraFile(0).ReadImage(image.data(), image.size(), none), 1);
  // Holding the count at 100 must not touch this value: read as unsigned, it is far above the
  // table size, yet it means that there are no events.
  EXPECT_EQ(none.EventTable->Count, 0xFFFF);
  EXPECT_EQ(none.EventCount, 2);  // start and fibre end only
}

// A state block may end early, and each field is read only if it lies wholly inside. The
// approximation flag needs 4 bytes and the TRA date 32. The section IOR flag needs 382 bytes in a
// TRA file and 384 in a TRB file. A flag that was not read stays at 1, so the 0 stored in the
// block shows when it was.
TEST_F(TraFileTest, ShortStateBlocksReadOnlyTheFieldsInside) {
  struct Case {
    size_t length;
    uint16_t variant;
    int32_t fileType;
    bool dateRead;
    int32_t perSectionIor;
  };
  const Case kCases[] = {{3, 12, 0, false, 1},  {31, 12, 0, false, 1}, {32, 12, 0, true, 1}, {381, 12, 0, true, 1},
                         {382, 12, 0, true, 0}, {382, 0, 0, true, 1},  {383, 12, 1, false, 1}, {384, 12, 1, false, 0}};
  for (const auto& c : kCases) {
    BlockFileBuilder f = c.fileType == 1 ? TrbV2() : TraV2();
    for (auto& b : f.Blocks())
      if (b.Id == 8) b.Body = StateBody(c.length, 1, 0, 0), b.Variant = c.variant;
    ZeltoOtdrData r;
    Bytes image = f.Build(kSummaryV2);
    ASSERT_EQ(TraFile(c.fileType).ReadImage(image.data(), image.size(), r), 1) << c.length;
    // A TRB record has a date even when its state block is too short for one, so the date check
    // tells something about the TRA cases alone.
    EXPECT_EQ(r.Date != 0, c.dateRead || c.fileType == 1) << c.length;
    EXPECT_EQ(r.PerSectionIor, c.perSectionIor) << c.length;
    EXPECT_EQ(r.ApproximationApplied, c.length >= 4 ? 1 : 0) << c.length;
    // Writing such a block leaves its length and stays inside it.
    ASSERT_EQ(TraFile(c.fileType).RebuildImage(r), 1) << c.length;
    std::vector<FileBlock> blocks = SplitBlocks(r.RawImage);
    for (const auto& b : blocks)
      if (b.Id == 8) {
        EXPECT_EQ(b.Body.size(), c.length);
      }
  }
}

TEST_F(TraFileTest, DisplayBlockWithZeroDivisorsKeepsTheZooms) {
  BlockFileBuilder f = TraV1();
  // Both zooms are quotients, and the values at 24 and 26 are zero. The zooms must stay at their
  // default of 1.0 instead of becoming infinite or not a number.
  f.Blocks()[1].Body = BodyBuilder(40).I32(0, 1000).I16(24, 0).I32(26, 0).F32(16, 10.0f);
  Bytes image = f.Build(kSummaryV1);
  ZeltoOtdrData r;
  ASSERT_EQ(TraFile(0).ReadImage(image.data(), image.size(), r), 1);
  EXPECT_DOUBLE_EQ(r.ViewState.XZoom, 1.0);
  EXPECT_DOUBLE_EQ(r.ViewState.YZoom, 1.0);
}

// ---- writing ----

TEST_F(TraFileTest, UneditedResaveGivesTheSameBytes) {
  struct Case {
    const char* name;
    Bytes image;
    int32_t fileType;
  };
  const Case kCases[] = {{"TRA v1", TraV1().Build(kSummaryV1), 0},
                         {"TRA v0", TraV1(694).Build(kSummaryV1), 0},
                         {"TRA v2", TraV2().Build(kSummaryV2), 0},
                         {"TRB v2", TrbV2().Build(kSummaryV2), 1}};
  for (const auto& c : kCases) {
    // The TRB case uses this name as well. The format functions are called directly here and do
    // not go by the extension; only the dispatcher does.
    std::string in = Put(c.image, "in.TRA");
    std::string out = dir.File("out.TRA");
    Loaded l;
    ReadFile(in, c.fileType, l);
    ASSERT_EQ(l.result, 1) << c.name;
    int32_t written = c.fileType == 1 ? WriteTrbFile(out.c_str(), l.record) : WriteTraFile(out.c_str(), l.record);
    ASSERT_EQ(written, 1) << c.name;
    EXPECT_EQ(c.fileType == 1 ? GetTrbStatus() : GetTraStatus(), TraStatusDone);
    // A finished write clears the flag and moves the record to the new path. Both happen on
    // success only, as the refused writes further down show.
    EXPECT_EQ(l.record.Modified, 0);
    EXPECT_STREQ(l.record.Path, out.c_str());
    EXPECT_TRUE(ReadBytes(out) == c.image) << c.name;
  }
}

TEST_F(TraFileTest, ResaveRefreshesSumsLabelAndCommentsThenIsIdempotent) {
  // Non-canonical inputs: wrong sums and summary words, a label without its NUL, comment
  // blocks of other lengths.
  BlockFileBuilder v1 = TraV1();
  // The reader must take the end of the body as the end of the label here, and the writer adds the
  // NUL.
  v1.Blocks()[0].Body = {'L', 'A', 'B'};
  v1.Blocks()[9].Body = CommentsBody({"first"}, 3);
  BlockFileBuilder v2 = TraV2();
  v2.Blocks()[6].Body = CommentsBody({"old1", "old2", "old3"}, 4);
  BlockFileBuilder trb = TrbV2();
  trb.Blocks()[0].Body = TrbTextBody();
  const ImageCase kCases[] = {{"TRA v1", v1, 0, kSummaryV1}, {"TRA v2", v2, 0, kSummaryV2}, {"TRB v2", trb, 1, kSummaryV2}};
  for (const auto& c : kCases) {
    // The second argument leaves out correct sums and summary words, so the sums checked below can
    // only come from the writer.
    Bytes input = c.file.Build(c.summary, false);
    ZeltoOtdrData r;
    TraFile format(c.fileType);
    ASSERT_EQ(format.ReadImage(input.data(), input.size(), r), 1) << c.name;
    std::string first = dir.File("first"), second = dir.File("second");
    ASSERT_EQ(format.Write(first.c_str(), r), 1) << c.name;
    Bytes once = ReadBytes(first);
    EXPECT_EQ(CheckBlockSums(once, c.summary), "") << c.name;
    ZeltoOtdrData again;
    ASSERT_EQ(format.ReadImage(once.data(), once.size(), again), 1) << c.name;
    ASSERT_EQ(format.Write(second.c_str(), again), 1) << c.name;
    // The first write may change the bytes, as it brings the file into its canonical form. A
    // second one must find nothing left to change.
    EXPECT_TRUE(ReadBytes(second) == once) << c.name;
  }
  // What the refresh did to the version 1 file: label with its NUL, 100 comment texts.
  Bytes input = v1.Build(kSummaryV1, false);
  ZeltoOtdrData r;
  ASSERT_EQ(TraFile(0).ReadImage(input.data(), input.size(), r), 1);
  ASSERT_EQ(TraFile(0).RebuildImage(r), 1);
  std::vector<FileBlock> blocks = SplitBlocks(r.RawImage);
  EXPECT_EQ(blocks[0].Body, TextBody("LAB"));
  // The version 1 block had 3 texts and is written with 100, the number of event rows. Version 2
  // keeps the number it finds.
  EXPECT_EQ(blocks[9].Body, CommentsBody({"first"}, 100));
  // Version 2: as many texts as the kept block had NULs; entries past the events are empty.
  Bytes input2 = v2.Build(kSummaryV2, false);
  ZeltoOtdrData r2;
  ASSERT_EQ(TraFile(0).ReadImage(input2.data(), input2.size(), r2), 1);
  ASSERT_EQ(TraFile(0).RebuildImage(r2), 1);
  // The record has 3 entries: start, one event and the end. The block's texts belong to entries 1
  // and 2, so "old3" would be for entry 3, which does not exist, and comes back empty. The number
  // of texts stays 4.
  EXPECT_EQ(SplitBlocks(r2.RawImage)[6].Body, CommentsBody({"old1", "old2"}, 4));
}

TEST_F(TraFileTest, EditedFieldsReadBack) {
  struct Case {
    const char* name;
    Bytes image;
    int32_t fileType;
  };
  const Case kCases[] = {{"TRA v1", TraV1().Build(kSummaryV1), 0},
                         {"TRA v2", TraV2().Build(kSummaryV2), 0},
                         {"TRB v2", TrbV2().Build(kSummaryV2), 1}};
  for (const auto& c : kCases) {
    TraFile format(c.fileType);
    ZeltoOtdrData r;
    ASSERT_EQ(format.ReadImage(c.image.data(), c.image.size(), r), 1) << c.name;
    r.SetLabel("A NEW AND LONGER LABEL");
    r.SetCursor(4242);
    r.Header->Markers[HdrM2] = 3333;
    r.Header->Markers[HdrY3] = -1;
    r.Header->FixedPoints[FixedPointRef] = 999;
    // Switches to whichever method the file does not use, so the edit is a real change in each
    // case. The text is saved on the next line because the comparison needs the new name.
    r.SetApproximationMethod(r.IsTwoPointMethod() ? 0 : 1);
    std::string method = r.Header->ApproximationMethod;
    r.Header->SpliceLossThreshold = 321;
    r.Header->ReturnLossThreshold = 43210;
    r.Header->FiberEndThreshold = 1234;
    r.SetBackscatterLevel(49000);
    r.SetIor(1.4712);
    std::strcpy(r.Events[1].Comment, "edited comment");
    // Table row 0 belongs to entry 1, as entry 0 is the start of the fibre. The edits go into the
    // tables, because the writer stores those, and show up in the entries after the next read.
    r.EventTable->Rows[0].M2 = 21;
    r.ResultTable->Rows[0].Position = 41000;
    r.SectionIors[1] = 1.4655;
    r.PerSectionIor = 1;
    r.SetCableId("CABLE-2");
    r.SetInfoOperator("SUZUKI");
    ASSERT_EQ(format.RebuildImage(r), 1) << c.name;
    ZeltoOtdrData b;
    ASSERT_EQ(format.ReadImage(r.RawImage.data(), r.RawImage.size(), b), 1) << c.name;
    std::string label = b.Label;
    EXPECT_EQ(label, "A NEW AND LONGER LABEL") << c.name;
    EXPECT_EQ(b.Header->Cursor, 4242) << c.name;
    EXPECT_EQ(b.Header->Markers[HdrM2], 3333) << c.name;
    EXPECT_EQ(b.Header->Markers[HdrY3], -1) << c.name;
    EXPECT_EQ(b.Header->FixedPoints[FixedPointRef], 999) << c.name;
    EXPECT_EQ(std::string(b.Header->ApproximationMethod), method) << c.name;
    EXPECT_EQ(b.Header->SpliceLossThreshold, 321) << c.name;
    EXPECT_EQ(b.Header->ReturnLossThreshold, 43210) << c.name;
    EXPECT_EQ(b.Header->FiberEndThreshold, 1234) << c.name;
    EXPECT_EQ(b.GetBackscatterLevel(), 49000) << c.name;
    // 1.4712 times a million, the scaled form the files store.
    EXPECT_EQ(b.Ior, 1471200) << c.name;
    EXPECT_STREQ(b.Events[1].Comment, "edited comment") << c.name;
    EXPECT_EQ(b.Events[1].Markers[3], 21) << c.name;
    EXPECT_EQ(b.Events[1].Position, 41000) << c.name;
    // The cable and operator texts belong to TRB files, so they are not expected back from the
    // other two.
    if (c.fileType == 1) {
      EXPECT_STREQ(b.GetCableId(), "CABLE-2");
      EXPECT_STREQ(b.GetInfoOperator(), "SUZUKI");
      EXPECT_EQ(b.PerSectionIor, 1);
    }
    // The edit of the section IOR value itself is checked for this format alone, though it was
    // made in all three records.
    if (std::string(c.name) == "TRA v2") {
      EXPECT_DOUBLE_EQ(b.SectionIors[1], 1.4655);
      EXPECT_EQ(b.PerSectionIor, 1);
    }
  }
}

TEST_F(TraFileTest, TrbTextsAreCutToTheirFields) {
  Bytes image = TrbV2().Build(kSummaryV2);
  ZeltoOtdrData r;
  ASSERT_EQ(TraFile(1).ReadImage(image.data(), image.size(), r), 1);
  std::string longText(50, 'x');
  // A double-byte character across the field's end is dropped whole.
  std::string kanji = std::string(36, 'k') + "\x93\xfa";  // 38 bytes: no room for the NUL
  r.SetCableId(longText.c_str());
  r.SetFiberId(kanji.c_str());
  r.SetDataFlag("LONGFLAG");
  r.SetLabel(std::string(70, 'L').c_str());
  r.SetInfoOperator(std::string(40, 'o').c_str());
  ASSERT_EQ(TraFile(1).RebuildImage(r), 1);
  ZeltoOtdrData b;
  ASSERT_EQ(TraFile(1).ReadImage(r.RawImage.data(), r.RawImage.size(), b), 1);
  // The field has 38 bytes including the NUL. By the same rule the flag keeps 3 of 4 bytes and the
  // label 65 of 66.
  EXPECT_EQ(std::string(b.GetCableId()), std::string(37, 'x'));
  EXPECT_EQ(std::string(b.GetFiberId()), std::string(36, 'k'));
  EXPECT_STREQ(b.GetDataFlag(), "LON");
  EXPECT_EQ(std::string(b.Label), std::string(65, 'L'));
  // The operator field runs from byte 398 to byte 420 of its record: 22 bytes, of which one is for
  // the NUL, leaving 21 characters.
  EXPECT_EQ(std::string(b.GetInfoOperator()), std::string(420 - 398 - 1, 'o'));
  // The neighbours of each field are untouched.
  std::vector<FileBlock> blocks = SplitBlocks(r.RawImage);
  ASSERT_EQ(blocks[0].Body.size(), 308u);
  // The model name starts right behind the 66-byte label field, so a label written one byte too
  // long would damage it.
  EXPECT_STREQ(reinterpret_cast<const char*>(&blocks[0].Body[66]), "KX5850");
  EXPECT_STREQ(reinterpret_cast<const char*>(&blocks[0].Body[152]), std::string(36, 'k').c_str());
}

TEST_F(TraFileTest, TrbWriterStoresTheLanguageCode) {
  for (int32_t language : {0, 1, 2}) {
    Bytes image = TrbV2().Build(kSummaryV2);
    ZeltoOtdrData r;
    ASSERT_EQ(TraFile(1).ReadImage(image.data(), image.size(), r), 1);
    // The second member of the context is the language. Code 0 is stored as "JP", and both 1 and 2
    // as "EN".
    ASSERT_EQ(TraFile(1).RebuildImage(r, {0, language}), 1);
    std::vector<FileBlock> blocks = SplitBlocks(r.RawImage);
    ASSERT_EQ(blocks[2].Id, 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(&blocks[2].Body[136]), language == 0 ? "JP" : "EN");
  }
}

TEST_F(TraFileTest, DifferenceTraceSamplesAreEncodedOthersKept) {
  Bytes image = TraV1().Build(kSummaryV1);
  ZeltoOtdrData r;
  ASSERT_EQ(TraFile(0).ReadImage(image.data(), image.size(), r), 1);
  ZeltoOtdrData plain = r;
  plain.Samples[0] = 7;  // changed in memory only (as an approximation would)
  // An ordinary trace keeps the samples block of its image. If the writer stored the record's
  // samples, an approximation would replace the measurement in the file.
  ASSERT_EQ(TraFile(0).RebuildImage(plain), 1);
  EXPECT_EQ(SplitBlocks(plain.RawImage)[6].Body, SamplesBody(120, 1000));

  // A difference trace is the exception: its samples were computed and are not in the kept image,
  // so the writer has to encode them. It stores level + 26747 and holds the result within 0 to
  // 53494.
  r.TraceKind = TraceKindDifference;
  r.LevelEncoding = LevelEncodingDifference;
  r.Samples[0] = 1;                    // level -20726
  r.Samples[1] = kDifferenceZeroRaw;   // level 0
  // 29273 + 26747 = 56020, which is above the upper bound of 53494.
  r.Samples[2] = 50000;                // level 29273: clamped to 53494
  ASSERT_EQ(TraFile(0).RebuildImage(r), 1);
  Bytes samples = SplitBlocks(r.RawImage)[6].Body;
  ASSERT_EQ(samples.size(), 240u);
  // Joins two bytes into a sample, low byte first.
  auto at = [&](int i) { return samples[2 * i] | (samples[2 * i + 1] << 8); };
  EXPECT_EQ(at(0), 6021);  // -20726 + 26747
  EXPECT_EQ(at(1), 26747);
  EXPECT_EQ(at(2), 53494);
  EXPECT_EQ(at(3), r.GetLevel(3) + 26747);
  // The block keeps its 120 samples while the record counts 100, so the remaining 20 are filled
  // with level 0.
  EXPECT_EQ(at(119), 26747);  // beyond the record's samples: level 0
}

TEST_F(TraFileTest, WriterRefusesImagesItCannotRebuild) {
  Bytes good = TraV1().Build(kSummaryV1);
  auto loaded = [&] {
    ZeltoOtdrData r;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this lambda has
    // to return a record.
    EXPECT_EQ(TraFile(0).ReadImage(good.data(), good.size(), r), 1);
    return r;
  };
  struct Case {
    const char* name;
    ZeltoOtdrData record;
  };
  std::vector<Case> cases;
  {
    ZeltoOtdrData r = loaded();
    const char sor[] = "Map\0\x64\0\x2a\0\0\0\x03\0Map\0";
    // The size is taken from the array, as the text has NUL bytes in it and would end at the first
    // one if copied as a string.
    r.RawImage.assign(sor, sor + sizeof sor);  // an image kept from another format
    cases.push_back({"other format's image", r});
  }
  {
    ZeltoOtdrData r = loaded();
    r.FileType = 1;
    cases.push_back({"record of the other type", r});
  }
  {
    ZeltoOtdrData r = loaded();
    r.RawImage.clear();
    cases.push_back({"no image", r});
  }
  {
    // 65534 bytes kept; the longer label pushes the rebuilt image to the limit.
    BlockFileBuilder f = TraV1();
    // The 14 bytes are the header of the filler block itself, so the whole image comes to exactly
    // 65534 bytes.
    size_t filler = 65534 - f.Build(kSummaryV1).size() - 14;
    f.Add(12, Bytes(filler, 0));
    Bytes big = f.Build(kSummaryV1);
    ASSERT_EQ(big.size(), 65534u);
    ZeltoOtdrData r;
    ASSERT_EQ(TraFile(0).ReadImage(big.data(), big.size(), r), 1);
    // One character longer than "FIBRE-A 12". The rebuilt image would have 65535 bytes, one more
    // than the size just read without complaint.
    r.SetLabel("FIBRE-A 123");
    cases.push_back({"rebuilt image too large", r});
  }
  for (auto& c : cases) {
    std::string path = dir.File("refused.TRA");
    // Kept for the comparison below: a refused rebuild must leave the old image complete, not half
    // replaced.
    std::vector<uint8_t> before = c.record.RawImage;
    EXPECT_EQ(WriteTraFile(path.c_str(), c.record), 0) << c.name;
    EXPECT_EQ(GetTraStatus(), TraStatusFailed) << c.name;
    EXPECT_FALSE(testing_support::ReadFileBytes(path).size()) << c.name;
    EXPECT_EQ(c.record.Modified, 1) << c.name;
    EXPECT_TRUE(c.record.RawImage == before) << c.name;
  }
  // A write that fails keeps the rebuilt image and the modified flag.
  ZeltoOtdrData r = loaded();
  r.SetLabel("NEW");
  std::string nowhere = dir.File("no/such/dir/x.TRA");
  // Unlike the refusals above, the rebuild succeeds here and only the file cannot be created. The
  // image in memory therefore already carries the new label, and the flag stays set so that the
  // record still counts as unsaved.
  EXPECT_EQ(WriteTraFile(nowhere.c_str(), r), 0);
  EXPECT_EQ(GetTraStatus(), TraStatusFailed);
  EXPECT_EQ(r.Modified, 1);
  EXPECT_EQ(SplitBlocks(r.RawImage)[0].Body, TextBody("NEW"));
}

TEST_F(TraFileTest, RelabelTakesOnlyWhereTheReaderFindsTheLabel) {
  // An image without block 0 reads with an empty label whatever a relabel put into the record:
  // the relabel is refused and leaves record and image as they were.
  const ImageCase kCases[] = {
      {"TRA v0", TraV1(694), 0, kSummaryV1},
      {"TRA v1", TraV1(), 0, kSummaryV1},
      {"TRA v2", TraV2(), 0, kSummaryV2},
      {"TRB v2", TrbV2(), 1, kSummaryV2},
  };
  for (const ImageCase& c : kCases) {
    for (bool withLabel : {true, false}) {
      // A copy, since Remove would otherwise change the case for the other round of the loop.
      BlockFileBuilder f = c.file;
      if (!withLabel) f.Remove(0);
      const Bytes image = f.Build(c.summary);
      const std::string name = std::string(c.name) + (withLabel ? "" : " without block 0");
      TraFile format(c.fileType);
      ZeltoOtdrData r;
      ASSERT_EQ(format.ReadImage(image.data(), image.size(), r), 1) << name;
      const std::string before = r.Label;
      ASSERT_EQ(format.RelabelImage(r, "relabelled"), withLabel ? 1 : 0) << name;
      if (!withLabel) {
        EXPECT_EQ(r.Label, before) << name;
        EXPECT_TRUE(r.RawImage == image) << name;
        continue;
      }
      ZeltoOtdrData again;
      // Read from the changed image and not from the record, which shows that the label went into
      // block 0 and not just into the record's field.
      ASSERT_EQ(format.ReadImage(r.RawImage.data(), r.RawImage.size(), again), 1) << name;
      EXPECT_STREQ(again.Label, "relabelled") << name;
    }
  }
}

// ---- sums and labels ----

TEST_F(TraFileTest, ChecksumIsTheWrappedByteSum) {
  Bytes bytes(300, 0xFF);
  // 300 * 255 = 76500, which wraps at 65536 to 10964. The largest case below gives 65281.
  EXPECT_EQ(TraFile::CalcChecksum(bytes.data(), bytes.size()), static_cast<uint16_t>(300 * 255));
  EXPECT_EQ(TraFile::CalcChecksum(bytes.data(), 0), 0);
  Bytes many(65535, 0xFF);
  EXPECT_EQ(TraFile::CalcChecksum(many.data(), many.size()), static_cast<uint16_t>(65535u * 255u));
}

TEST_F(TraFileTest, LabelReaderTakesTheFirstBlockWhateverItsId) {
  struct Case {
    const char* name;
    Bytes file;
    const char* label;  // null: no label
  };
  Bytes longLabel = BlockFileBuilder().Add(0, TextBody(std::string(80, 'Z'))).Add(12, BodyBuilder(2)).Build(kSummaryV1);
  // The block claims 30 bytes but the file ends much earlier. The reader must give no label at all
  // and not the part it could read.
  Bytes shortRead = BlockFileBuilder().AddClaiming(0, TextBody("cut"), 30).Build(kSummaryV1);
  Bytes negative = BlockFileBuilder().AddClaiming(0, TextBody("neg"), -5).Build(kSummaryV1);
  // Named so that it outlives the table, whose cases hold only a pointer to its characters.
  const std::string seventy(70, 'Z');
  const Case kCases[] = {
      {"label block", TraV1().Build(kSummaryV1), "FIBRE-A 12"},
      {"first block is not 0", BlockFileBuilder().Add(3, TextBody("COND")).Build(kSummaryV1), "COND"},
      {"70 bytes at most", longLabel, seventy.c_str()},
      {"empty body", BlockFileBuilder().Add(0, {}).Add(12, BodyBuilder(2)).Build(kSummaryV1), ""},
      {"read short", shortRead, nullptr},
      {"negative length", negative, nullptr},
      {"shorter than a header", Bytes(10, 0), nullptr},
  };
  for (const auto& c : kCases) {
    std::string path = Put(c.file, "label.TRA");
    // Both readers get the same file. Finding the label depends on the block layout alone, so they
    // must agree whatever the file type.
    const char* tra = ReadTraLabel(path.c_str());
    const char* trb = ReadTrbLabel(path.c_str());
    if (!c.label) {
      EXPECT_EQ(tra, nullptr) << c.name;
      EXPECT_EQ(trb, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(tra, nullptr) << c.name;
    ASSERT_NE(trb, nullptr) << c.name;
    EXPECT_STREQ(tra, c.label) << c.name;
    EXPECT_STREQ(trb, c.label) << c.name;
  }
  EXPECT_EQ(ReadTraLabel(dir.File("missing.TRA").c_str()), nullptr);
  // Each format has its own buffer, overwritten by its next call.
  const char* first = ReadTraLabel(Put(TraV1().Build(kSummaryV1), "a.TRA").c_str());
  const char* trb = ReadTrbLabel(Put(TrbV2().Build(kSummaryV2), "b.TRB").c_str());
  EXPECT_STREQ(first, "FIBRE-A 12");
  EXPECT_STREQ(trb, "TRB LABEL");
  EXPECT_NE(first, trb);
}

}  // namespace

// ---- through the dispatcher ----

TEST_F(TraFileTest, DispatcherLoadsAndWritesBackOnlyAsTheOwnType) {
  std::string path = Put(TraV2().Build(kSummaryV2));
  ZeltoOtdrData t;
  DataFileRW rw;
  ASSERT_EQ(rw.Load(path.c_str(), t), 1);
  EXPECT_EQ(rw.GetResult(), DataFileLoaded);
  EXPECT_EQ(t.FileType, 0);
  EXPECT_EQ(t.Modified, 0);
  EXPECT_EQ(rw.Save(dir.File("t.TRB").c_str(), t), 0);  // not its own type: refused
  // The path is where the trace was loaded from. A refused save must not move the record to a file
  // that was not written.
  EXPECT_EQ(std::string(t.Path), path);
  EXPECT_EQ(rw.Save(dir.File("t.vtd").c_str(), t), 1);   // any trace converts to text
  // Saved after the text export on purpose: the export must leave the file type and the kept image
  // fit for writing the trace as its own type.
  EXPECT_EQ(rw.Save(dir.File("again.TRA").c_str(), t), 1);
  EXPECT_EQ(CheckBlockSums(ReadBytes(dir.File("again.TRA")), kSummaryV2), "");
  ZeltoOtdrData back;
  ASSERT_EQ(rw.Load(dir.File("again.TRA").c_str(), back), 1);
  EXPECT_EQ(back.GetSampleCount(), t.GetSampleCount());
  EXPECT_EQ(back.EventCount, t.EventCount);
}

TEST_F(TraFileTest, FailedDispatcherWriteLeavesTheRecordAsItWas) {
  std::string path = Put(TraV2().Build(kSummaryV2));
  ZeltoOtdrData t;
  DataFileRW rw;
  ASSERT_EQ(rw.Load(path.c_str(), t), 1);
  // The comments block starts with the text for entry 1, so a comment on the start entry has no
  // place in the file. It would be lost if a failed save reloaded the record or emptied what it
  // could not store.
  t.Events[0].SetComment("start");
  EXPECT_EQ(rw.Save(dir.File("missing/a.TRA").c_str(), t), 0);
  EXPECT_EQ(std::string(t.Path), path);
  EXPECT_STREQ(t.Events[0].Comment, "start");
}

TEST_F(TraFileTest, SorCopyLeavesTheTraceWritableAsItsOwnType) {
  std::string path = Put(TraV2().Build(kSummaryV2));
  ZeltoOtdrData t;
  DataFileRW rw;
  ASSERT_EQ(rw.Load(path.c_str(), t), 1);
  ASSERT_EQ(rw.Save(dir.File("copy.sor").c_str(), t), 1);
  // This would be refused if the SOR copy had left its own image in the record, as the writer
  // turns down an image kept from another format.
  ASSERT_EQ(rw.Save(dir.File("again.TRA").c_str(), t), 1);
  EXPECT_EQ(CheckBlockSums(ReadBytes(dir.File("again.TRA")), kSummaryV2), "");
}
