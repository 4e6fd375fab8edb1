// *.4 and *.5 files: header fields into the record, the layout errors, positions, the event area,
// the writer's refreshed fields, checksum and event rows, and the label reader.
#include "formats/Kx4340File.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "tests/support/Kx4340FileBuilder.h"
#include "tests/support/SyntheticTrace.h"
#include "tests/support/TestFiles.h"
#include "trace/ZeltoOtdrData.h"

using testing_support::FileImage;
using testing_support::MakeDot4Image;
using testing_support::ReadFileBytes;
using testing_support::RecordingReaderHost;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {

// Put writes an image into the fixture's temporary directory, and Read passes that path straight
// to the *.4 reader, overwriting trace.4 each time, so one test can read many images in turn. The
// host records each computation the reader asks for and supplies the zoom mode. It is declared
// before the reader because members are constructed in declaration order and the reader is built
// from it.
class Dot4Test : public ::testing::Test {
 protected:
  std::string Put(const FileImage& f, const std::string& name = "trace.4") {
    std::string path = dir_.File(name);
    WriteFileBytes(path, f.Str());
    return path;
  }
  int32_t Read(const FileImage& f, ZeltoOtdrData& trace) { return file_.ReadDot4File(Put(f).c_str(), trace); }

  TempDir dir_;
  RecordingReaderHost host_;
  Kx4340File file_{host_};
};

// Sets nearly every header field to a value that differs from its neighbours, so a field taken
// from the wrong offset shows up in the record.
TEST_F(Dot4Test, ReadsTheHeaderIntoTheRecord) {
  FileImage f = MakeDot4Image(300);
  // The codes are indexes into value lists: range 3 is 40000000, pulse 4 is 200 and resolution 2
  // is 2500. Attenuator 8 means 8 steps of 1.25 dB, and the start of 160 file units of 62.5 is
  // 10000.
  f.I16(0, 2).I16(2, 3).I16(4, 1).I16(6, 3).I16(8, 4).I16(10, 8).I16(12, 2).I32(14, 160);
  // Factor code 3 is 2 to the power 3 and multiplier code 2 is 5, which gives the horizontal zoom
  // of 40. The view begins at sample 10, and 10 x 250 past the start at 10000 is 12500.
  f.I16(18, 3).I16(20, 2).I16(22, 10).U16(24, 2);
  // Neighbouring samples lie a tenth of the resolution apart, here 250. The cursor's 240 units are
  // 15000, which is sample (15000 - 10000) / 250 = 20. 1360 units are 85000, sample 300, one past
  // the last.
  f.I32(44, 240).I32(48, 0).I32(52, 560).I32(56, 1360).I32(72, 400).I32(76, 241);
  // The explicit length of 12 keeps the zero byte and the text behind it; without it the string
  // would end at the zero and the cut in the reader would go untested.
  f.Text(160, std::string("Span A-B\0xyz", 12));
  // 60000 and 54321 do not fit a signed 16-bit value, so they show that these fields are read as
  // unsigned.
  f.I16(224, 0).I16(226, 1).U16(230, 250).U16(232, 60000).U16(236, 54321);
  f.I16(238, 12).I16(240, 20).I16(242, 1).I16(244, 0).I16(276, -500).I16(268, 1);
  ZeltoOtdrData t;
  const std::string path = Put(f);
  ASSERT_EQ(file_.ReadDot4File(path.c_str(), t), 1);
  EXPECT_EQ(file_.GetDot4Status(), InstrumentStatusDone);

  EXPECT_STREQ(t.GetOtdrModel(), "KX-4340C/D");
  EXPECT_STREQ(t.GetUnitModel(), "KX-4344A");
  EXPECT_EQ(t.Header->Wavelength, 15500);
  EXPECT_EQ(t.FiberType, 0);
  EXPECT_EQ(t.Header->BackscatterLevels[1], 54321);
  EXPECT_EQ(t.Header->DistanceRange, 40000000);
  EXPECT_EQ(t.Header->PulseWidth, 200);
  EXPECT_EQ(t.Header->Attenuator, 10000);
  EXPECT_EQ(t.Header->Resolution, 2500);
  EXPECT_EQ(t.Header->StartPoint, 10000);
  EXPECT_EQ(t.Sampling->StartOffset, 10000);
  EXPECT_EQ(t.Header->NumberOfData, 300);
  EXPECT_EQ(t.Sampling->SampleCount, 300);
  EXPECT_EQ(t.Ior, 1468000);  // the IOR of wavelength code 1
  EXPECT_DOUBLE_EQ(t.SectionIors[0], 1.468);
  EXPECT_DOUBLE_EQ(t.SectionIors[101], 1.468);
  // Positions: sample 20, before the start (unset), sample 100, past the last sample (unset).
  EXPECT_EQ(t.Header->Cursor, 15000);
  EXPECT_EQ(t.Header->Markers[HdrM1], -1);
  EXPECT_EQ(t.Header->Markers[HdrM2], 35000);
  EXPECT_EQ(t.Header->Markers[HdrM3], -1);
  EXPECT_EQ(t.Header->Markers[HdrY1], -1);
  EXPECT_EQ(t.Header->FixedPoints[FixedPointRef], 25000);
  // 241 units are 15062.5, a quarter of a sample past sample 20, and the reader moves the position
  // onto that sample.
  EXPECT_EQ(t.Header->FixedPoints[0], 15000);  // 241 units lie nearest sample 20
  EXPECT_EQ(t.Header->FixedPoints[FixedPointFrontMask], -1);
  EXPECT_STREQ(t.Label, "Span A-B");
  EXPECT_STREQ(t.Header->ApproximationMethod, "TPA");
  EXPECT_EQ(t.GetReturnLossMode(), 1);
  EXPECT_EQ(t.Header->SpliceLossThreshold, 250);
  EXPECT_EQ(t.Header->ReturnLossThreshold, 60000);
  // Each averaging count is kept twice, as the number and as its power of two: 131072 is 2 to the
  // 17th.
  EXPECT_EQ(t.AverageSet, 131072);
  EXPECT_EQ(t.Header->AverageSetLog2, 17);
  EXPECT_EQ(t.AverageDone, 1 << 24);
  EXPECT_EQ(t.Sampling->AverageDoneLog2, 24);
  EXPECT_NEAR(t.InitialDisplayTop, 47.66, 1e-9);
  EXPECT_EQ(t.LevelStepData.Count, 0);
  // -500 becomes 65536 - 500 = 65036.
  EXPECT_EQ(t.LevelStepData.Heights[0], 65036);  // a negative height is kept as its 16 bits
  EXPECT_EQ(t.Sampling->FormatFlag, 1);
  EXPECT_DOUBLE_EQ(t.ViewState.XZoom, 40.0);
  EXPECT_EQ(t.ViewState.XOffset, 12500);
  // Scale code 2 shows 8 dB of the whole 70 dB.
  EXPECT_DOUBLE_EQ(t.ViewState.YZoom, 70.0 / 8);
  EXPECT_EQ(t.ViewState.YOffset, 0);  // load zoom mode 0
  EXPECT_EQ(t.Samples[0], 1000);
  EXPECT_EQ(t.Samples[299], 1299);
  EXPECT_EQ(t.LevelEncoding, LevelEncodingPlain0);
  EXPECT_EQ(t.FileType, kDot4FileType);
  EXPECT_STREQ(t.Path, path.c_str());
  EXPECT_EQ(t.GetRawImageSize(), kDot4HeaderSize + 600);
  EXPECT_TRUE(host_.Modes.empty());  // no event area
}

// Walks each code list from 0 to its last entry, so a shifted or reordered list fails at the code
// concerned.
TEST_F(Dot4Test, CodeListsGiveTheirValues) {
  const int32_t pulses[] = {3, 10, 20, 100, 200, 500, 1000, 4000, 10000};
  const int32_t ranges[] = {5000000, 10000000, 20000000, 40000000, 80000000, 160000000, 240000000};
  const int32_t resolutions[] = {625, 1250, 2500, 5000, 10000, 20000, 40000, 80000, 160000, 320000};
  for (int16_t c = 0; c < 9; ++c) {
    ZeltoOtdrData t;
    ASSERT_EQ(Read(MakeDot4Image().I16(8, c), t), 1);
    EXPECT_EQ(t.Header->PulseWidth, pulses[c]);
  }
  for (int16_t c = 0; c < 7; ++c) {
    ZeltoOtdrData t;
    ASSERT_EQ(Read(MakeDot4Image().I16(6, c), t), 1);
    EXPECT_EQ(t.Header->DistanceRange, ranges[c]);
  }
  for (int16_t c = 0; c < 10; ++c) {
    ZeltoOtdrData t;
    ASSERT_EQ(Read(MakeDot4Image().I16(12, c), t), 1);
    EXPECT_EQ(t.Header->Resolution, resolutions[c]);
  }
  // Attenuator steps of 1.25 dB; zoom codes outside their lists count as 1.
  struct Zoom { int16_t factor, multiplier; double zoom; };
  // 10 and 5 are the last codes of their lists: 1024 x 40 = 40960. A code outside its list drops
  // out of the product without failing the read, so -1 with multiplier code 3 leaves 10.
  const Zoom zooms[] = {{0, 0, 1}, {10, 5, 40960}, {11, 0, 1}, {-1, 3, 10}, {4, 6, 16}};
  for (const Zoom& z : zooms) {
    ZeltoOtdrData t;
    ASSERT_EQ(Read(MakeDot4Image().I16(18, z.factor).I16(20, z.multiplier).I16(10, 18), t), 1);
    EXPECT_DOUBLE_EQ(t.ViewState.XZoom, z.zoom) << z.factor << "/" << z.multiplier;
    // 18 steps of 1.25 dB, the highest attenuator code accepted, kept in thousandths of a dB.
    EXPECT_EQ(t.Header->Attenuator, 22500);
  }
  // Level scales: 70 dB over 8 divisions, never below 1.
  const double yZooms[] = {1.75, 4.375, 8.75, 17.5, 43.75, 87.5};
  for (uint16_t c = 0; c < 6; ++c) {
    ZeltoOtdrData t;
    ASSERT_EQ(Read(MakeDot4Image().U16(24, c), t), 1);
    EXPECT_DOUBLE_EQ(t.ViewState.YZoom, yZooms[c]);
  }
  // Unnamed mainframe and unit codes leave the models unset.
  for (int16_t c : {-1, 5, 6, 9, 10, 19}) {
    ZeltoOtdrData t;
    // The same code goes into both fields, so one pass checks the mainframe list and the unit
    // list.
    ASSERT_EQ(Read(MakeDot4Image().I16(0, c).I16(2, c), t), 1);
    EXPECT_STREQ(t.GetUnitModel(), "") << c;
    EXPECT_STREQ(t.GetOtdrModel(), "") << c;
  }
}

// Each case spoils a single field of a valid image, mostly with the first value outside its range:
// there are seven range codes, 0 to 6, so 7 is refused. The level scale at 24 is strict too,
// unlike the horizontal zoom codes, which fall back to 1.
TEST_F(Dot4Test, FieldsOutsideTheirListsAreLayoutErrors) {
  struct Case { size_t off; int width; int32_t value; };
  const Case cases[] = {
      {4, 2, 2},       {4, 2, -1},     {6, 2, 7},       {8, 2, 9},       {8, 2, -1},     {10, 2, 19},
      {12, 2, 10},     {34, 2, 0},     {34, 2, 20001},  {34, 2, -5},     {36, 4, 99999}, {36, 4, 200000},
      {224, 2, 2},     {226, 2, 2},    {238, 2, 6},     {238, 2, 20},    {240, 2, -1},   {240, 2, 21},
      {268, 2, 2},     {24, 2, 6},
  };
  for (const Case& c : cases) {
    FileImage f = MakeDot4Image(100);
    // The width matters because a 4-byte write to a 2-byte field would also overwrite the next
    // field, and the refusal could then come from that one.
    if (c.width == 2) {
      f.I16(c.off, static_cast<int16_t>(c.value));
    } else {
      f.I32(c.off, c.value);
    }
    ZeltoOtdrData t;
    EXPECT_EQ(Read(f, t), 0) << c.off << "=" << c.value;
    EXPECT_EQ(file_.GetDot4Status(), InstrumentStatusLayout) << c.off << "=" << c.value;
  }
  // The IOR checked is the one of the file's wavelength code.
  ZeltoOtdrData t;
  // The image's default wavelength code is 0, whose index is stored at 36, so the bad value at 40
  // goes unnoticed until the code is set to 1.
  EXPECT_EQ(Read(MakeDot4Image().I32(40, 5), t), 1);
  EXPECT_EQ(Read(MakeDot4Image().I16(4, 1).I32(40, 5), t), 0);
}

TEST_F(Dot4Test, ShortFilesAreLayoutErrorsAndUnreadableFilesLeaveTheRecord) {
  FileImage full = MakeDot4Image(100);
  // 100 samples need 200 bytes after the 928-byte header, so the last size is one byte short and
  // the two before it lie on either side of the header's end.
  for (size_t size : {size_t{0}, size_t{2}, size_t{927}, size_t{928}, size_t{928 + 199}}) {
    FileImage f = full;
    f.Bytes.resize(size);
    ZeltoOtdrData t;
    EXPECT_EQ(Read(f, t), 0) << size;
    EXPECT_EQ(file_.GetDot4Status(), InstrumentStatusLayout) << size;
    // A layout error comes after the bytes have been taken in, so the record already holds the
    // image and the file type although the read returned 0.
    EXPECT_EQ(t.GetRawImageSize(), static_cast<int32_t>(size));
    EXPECT_EQ(t.FileType, kDot4FileType);
  }
  // More bytes than the samples need are kept.
  FileImage longer = full;
  longer.Resize(928 + 200 + 17);
  ZeltoOtdrData t;
  EXPECT_EQ(Read(longer, t), 1);
  EXPECT_EQ(t.GetRawImageSize(), 928 + 217);

  FileImage huge = full;
  huge.Resize(65536);
  // A missing file, a file of 65536 bytes and a directory all count as unreadable. Unlike a layout
  // error, they leave the record's type, path and image as they were.
  for (const std::string& path : {dir_.File("missing.4"), Put(huge, "huge.4"), dir_.Path()}) {
    ZeltoOtdrData u;
    EXPECT_EQ(file_.ReadDot4File(path.c_str(), u), 0);
    EXPECT_EQ(file_.GetDot4Status(), InstrumentStatusIoFailed);
    EXPECT_EQ(u.FileType, 6);
    EXPECT_STREQ(u.Path, "");
    EXPECT_EQ(u.GetRawImageSize(), 0);
    EXPECT_EQ(u.Modified, 0);
  }
}

// With mainframes 0 and 2 a known unit overrides the wavelength code; unit 4, for instance, gives
// 8500 for either code. Other units and mainframe 3 fall back to the code. The backscatter slot
// follows the code in every case, even where the unit changes the wavelength.
TEST_F(Dot4Test, WavelengthAndFibreTypeFollowTheUnit) {
  struct Case { int16_t wavelengthCode, unit, mainframe; int32_t wavelength, fiber; int32_t slot; };
  const Case cases[] = {
      {1, 2, 2, 13000, 1, 1},   // the level was stored for 1550 nm: slot 1
      {0, 4, 2, 8500, 1, 0},    {1, 4, 2, 8500, 1, 1},
      {0, 3, 2, 15500, 0, 0},   {1, 1, 2, 13100, 0, 1},  {0, 7, 2, 16500, 0, 0},
      {0, 13, 0, 15500, 0, 0},  {1, 12, 0, 13100, 0, 1}, {0, 0, 2, 13100, 0, 0},
      {1, 18, 2, 15500, 0, 1},  {1, 2, 3, 15500, 0, 1},  {0, 4, 3, 13100, 0, 0},  // mainframe 3: by code
  };
  for (const Case& c : cases) {
    ZeltoOtdrData t;
    ASSERT_EQ(Read(MakeDot4Image().I16(4, c.wavelengthCode).I16(2, c.unit).I16(0, c.mainframe), t), 1);
    EXPECT_EQ(t.Header->Wavelength, c.wavelength) << c.unit;
    EXPECT_EQ(t.FiberType, c.fiber) << c.unit;
    EXPECT_EQ(t.Header->BackscatterLevels[c.slot], c.wavelengthCode == 0 ? 51000 : 53000) << c.unit;
  }
}

// Both flags, at 242 and 244, must be 1 for any step to count. Counting stops at the first
// position that is not positive, so 100, 200, 0, 300, 400 gives 2.
TEST_F(Dot4Test, LevelStepsCountLeadingPositivePositions) {
  struct Case { int16_t a, b; int32_t positions[5]; int32_t count; };
  const Case cases[] = {
      {1, 1, {100, 200, 0, 300, 400}, 2}, {1, 1, {1, 2, 3, 4, 5}, 5}, {1, 1, {-7, 2, 3, 4, 5}, 0},
      {1, 0, {1, 2, 3, 4, 5}, 0},         {0, 1, {1, 2, 3, 4, 5}, 0},
  };
  for (const Case& c : cases) {
    FileImage f = MakeDot4Image();
    f.I16(242, c.a).I16(244, c.b);
    // Positions are 4 bytes each from 246 and heights 2 bytes each from 276.
    for (int k = 0; k < 5; ++k) f.I32(246 + 4 * static_cast<size_t>(k), c.positions[k]).I16(276 + 2 * static_cast<size_t>(k), static_cast<int16_t>(10 * k));
    ZeltoOtdrData t;
    ASSERT_EQ(Read(f, t), 1);
    EXPECT_EQ(t.LevelStepData.Count, c.count);
    // Positions and heights behind the counted ones are still copied: in the first case the count
    // is 2 and position 3 holds 300.
    EXPECT_EQ(t.LevelStepData.Positions[3], c.positions[3]);
    EXPECT_EQ(t.LevelStepData.Heights[4], 40);
  }
}

// The offset is the top level less the visible height, in thousandths of a dB: 30000 - 8000 =
// 22000 for scale code 2. The top stored in the file is not used for code 5.
TEST_F(Dot4Test, VerticalOffsetOnlyInLoadZoomMode) {
  struct Case { int32_t mode; uint16_t scale; int32_t top; int32_t offset; };
  const Case cases[] = {
      {1, 0, 30000, 0},        // 30 dB top less the 40 dB visible: negative, so 0
      {1, 2, 30000, 22000},    // 30 dB less 8 dB
      {1, 5, 30000, 47360},    // code 5 takes 48.16 dB less 0.8 dB
      {0, 2, 30000, 0},
  };
  for (const Case& c : cases) {
    // The reader works out the offset during the read, so the mode has to be set first.
    host_.ZoomMode = c.mode;
    ZeltoOtdrData t;
    ASSERT_EQ(Read(MakeDot4Image().U16(24, c.scale).I32(26, c.top), t), 1);
    EXPECT_EQ(t.ViewState.YOffset, c.offset) << c.mode << "/" << c.scale;
  }
}

// A record whose samples lie at the given resolution and start, for the position conversions.
ZeltoOtdrData PositionTrace(int32_t resolution, int32_t start, int32_t count) {
  // Samples lie a tenth of the resolution apart, so 10000 puts them 1000 apart.
  ZeltoOtdrData t;
  t.Header->Resolution = resolution;
  t.Sampling->StartOffset = start;
  t.Sampling->SampleCount = static_cast<uint16_t>(count);
  t.Header->NumberOfData = static_cast<uint16_t>(count);
  return t;
}

// Covers the finest spacing, 62.5 at resolution 625, which equals one file unit, so every sample
// still has a value of its own. Record positions are whole numbers and cannot hold 62.5, and a
// start of 62 is no whole number of units. The round trip therefore works only if both directions
// go to the nearest sample.
TEST(Dot4Positions, EverySamplePositionSurvivesAWriteAndARead) {
  for (int32_t resolution : {625, 1250, 2500, 10000, 320000}) {
    for (int32_t start : {0, 62, 10000}) {
      const ZeltoOtdrData t = PositionTrace(resolution, start, 400);
      for (int32_t i = 0; i < 400; ++i) {
        const int32_t p = t.IndexToDistance(i);
        const int32_t v = Kx4340File::Dot4PositionFromRecord(t, p);
        ASSERT_GE(v, 0);
        ASSERT_EQ(Kx4340File::Dot4PositionToRecord(t, v), p) << resolution << " " << start << " " << i;
      }
    }
  }
}

TEST(Dot4Positions, OutsideTheSamplesIsUnset) {
  const ZeltoOtdrData t = PositionTrace(10000, 10000, 100);  // samples at 10000 .. 109000
  // 175 units are 10937.5, nearest sample 1 at 11000. 159 units are 9937.5 and are refused,
  // although sample 0 is the nearest, because they lie before the start. 1759 units are 109937.5
  // and round to sample 100, which does not exist.
  struct Case { int32_t value; int32_t position; };
  const Case toRecord[] = {{-1, -1}, {0, -1}, {159, -1}, {160, 10000}, {175, 11000}, {1744, 109000},
                           {1759, -1}, {1760, -1}, {INT32_MAX, -1}};
  for (const Case& c : toRecord) EXPECT_EQ(Kx4340File::Dot4PositionToRecord(t, c.value), c.position) << c.value;
  // 10400 is 0.4 samples past the start and goes back to sample 0, 160 units; 109600 rounds up to
  // sample 100 and is unset.
  const Case fromRecord[] = {{-1, -1}, {4000, -1}, {10000, 160}, {10400, 160}, {109000, 1744}, {109600, -1}};
  for (const Case& c : fromRecord)
    EXPECT_EQ(Kx4340File::Dot4PositionFromRecord(t, c.value), c.position) << c.value;
  // With no samples even position 0, which equals the start, has nothing to refer to.
  const ZeltoOtdrData empty = PositionTrace(10000, 0, 0);
  EXPECT_EQ(Kx4340File::Dot4PositionToRecord(empty, 0), -1);
  EXPECT_EQ(Kx4340File::Dot4PositionFromRecord(empty, 0), -1);
}

// The bytes are little-endian words. Their sum 0x11234 loses its carry, leaving 0x1234, and the
// complement is 0xEDCB. The carry is not added back in, which would give another result.
TEST(Dot4Checksum, IsTheOnesComplementOfTheWordSum) {
  const uint8_t words[] = {0x01, 0x00, 0xFF, 0xFF, 0x34, 0x12};
  EXPECT_EQ(CalcDot4Checksum(words, 3), static_cast<uint16_t>(~(0x0001 + 0xFFFF + 0x1234)));
  EXPECT_EQ(CalcDot4Checksum(words, 0), 0xFFFF);
}

// Samples with a splice at 500 and the fibre end at 1500, in a *.4 file with that event area.
FileImage EventFile(int16_t rows) {
  SyntheticTraceSetup setup;
  setup.SampleCount = 2000;
  setup.Events = {Splice(500, 0.5)};
  setup.EndIndex = 1500;
  const std::vector<uint16_t> samples = MakeSyntheticSamples(setup);
  FileImage f = MakeDot4Image(2000);
  for (size_t i = 0; i < samples.size(); ++i) f.U16(928 + 2 * i, samples[i]);
  // Row count, start index and end index; the word at 518 belongs to none of them, and the rows
  // begin at 520.
  f.I16(512, rows).U16(514, 10).U16(516, 1500).U16(518, 0xBEEF);
  // 60 rows run to byte 1000, past the header's end at 928, and so replace the first 36 samples.
  // This must follow the sample loop, or the samples would hide the extra rows and a reader that
  // goes too far would not be noticed.
  for (int k = 0; k < 60; ++k) {
    const size_t at = 520 + 8 * static_cast<size_t>(k);
    f.U16(at, static_cast<uint16_t>(480 + k)).U16(at + 2, static_cast<uint16_t>(500 + k));
    f.U16(at + 4, static_cast<uint16_t>(520 + k)).U16(at + 6, static_cast<uint16_t>(700 + k));
  }
  // The splice's own row: its fits clear of the step, which spreads over the pulse width.
  f.U16(520, 300).U16(522, 500).U16(524, 650).U16(526, 900);
  return f;
}

// One row goes through the whole chain: file row, event table, computed result.
TEST_F(Dot4Test, EventAreaFillsTheTableAndTheResults) {
  ZeltoOtdrData t;
  ASSERT_EQ(Read(EventFile(1), t), 1);
  const OtdrEventTable& e = *t.EventTable;
  EXPECT_EQ(e.Count, 1);
  EXPECT_EQ(e.StartIndex, 10);
  EXPECT_EQ(e.EndIndex, 1500);
  EXPECT_EQ(e.LastIndex, 1999);
  EXPECT_EQ(e.Rows[0].Code, 2);
  EXPECT_EQ(e.Rows[0].M1, 300);
  EXPECT_EQ(e.Rows[0].M2, 500);
  EXPECT_EQ(e.Rows[0].Y2, 650);
  EXPECT_EQ(e.Rows[0].M3, 900);
  // The results were computed before the entries were built from them.
  ASSERT_EQ(host_.Modes, std::vector<int32_t>{1});
  EXPECT_EQ(host_.ResultCountAtLoad, 1);
  EXPECT_EQ(t.ResultTable->Rows[0].Position, t.IndexToDistance(500));
  // The synthetic splice is 0.5 dB, 500 in thousandths; the tolerance allows for the fitting.
  EXPECT_NEAR(t.ResultTable->Rows[0].SpliceLoss, 500, 100);
}

// The header has room for (928 - 520) / 8 = 51 rows, and larger counts are cut to that. A negative
// count gives no rows and no computation, a count of 0 still computes, and an end index of 0 keeps
// the rows but skips the computation.
TEST_F(Dot4Test, EventAreaRowsStayInsideTheHeader) {
  struct Case { int16_t count; uint16_t end; int32_t rows; bool computed; };
  const Case cases[] = {{-1, 1500, 0, false}, {0, 1500, 0, true}, {3, 0, 3, false}, {51, 1500, 51, true},
                        {60, 1500, 51, true}, {32767, 1500, 51, true}};
  for (const Case& c : cases) {
    // The host outlives the cases and keeps adding to its list, so the list is emptied before each
    // read.
    host_.Modes.clear();
    FileImage f = EventFile(c.count);
    f.U16(516, c.end);
    ZeltoOtdrData t;
    ASSERT_EQ(Read(f, t), 1) << c.count;
    EXPECT_EQ(t.EventTable->Count, c.rows) << c.count;
    EXPECT_EQ(host_.Modes.size(), c.computed ? 1u : 0u) << c.count;
    // Row 50 is the last one the header holds; nothing is taken from the samples.
    if (c.rows == 51) {
      EXPECT_EQ(t.EventTable->Rows[50].M2, 550);
      EXPECT_EQ(host_.ResultCountAtLoad, 51);
    }
  }
}

// Both types share one layout and one status; only the file type and the unset unit model differ,
// on success and on a layout error alike.
TEST_F(Dot4Test, Dot5HasNoUnitModel) {
  ZeltoOtdrData t;
  ASSERT_EQ(file_.ReadDot5File(Put(MakeDot4Image().I16(2, 1), "a.5").c_str(), t), 1);
  EXPECT_EQ(t.FileType, kDot5FileType);
  EXPECT_STREQ(t.GetUnitModel(), "");
  EXPECT_EQ(t.Header->Wavelength, 13100);  // the unit still gives the wavelength
  ZeltoOtdrData bad;
  EXPECT_EQ(file_.ReadDot5File(Put(MakeDot4Image().I16(8, 99), "b.5").c_str(), bad), 0);
  EXPECT_EQ(file_.GetDot4Status(), InstrumentStatusLayout);
  EXPECT_EQ(bad.FileType, kDot5FileType);
  EXPECT_STREQ(bad.GetUnitModel(), "");
}

// ---- writing ----

void SetEntries(ZeltoOtdrData& t, int32_t events) {
  // The first entry stands for the start and the last for the fibre end, so there are two more
  // entries than event rows.
  t.EventCount = events + 2;
  for (int32_t i = 0; i < t.EventCount; ++i) {
    OtdrEventData& e = t.Events[i];
    e.Markers[0] = 100 + 10 * i;  // M1
    e.Markers[1] = 7;             // Y1, never written
    e.Markers[3] = 103 + 10 * i;  // M2
    e.Markers[4] = 105 + 10 * i;  // Y2
    e.Markers[5] = 108 + 10 * i;  // M3
  }
}

class Dot4WriteTest : public Dot4Test {
 protected:
  // Wavelength code 1 makes the fields at 40 and 236 the ones a write refreshes. Resolution code 4
  // and 16 start units put sample i at 1000 + 1000 i. The text at 600 and the words at 518 and 920
  // are marks in the event area that show what a write touches. If the read fails here, the test
  // body does not run.
  void SetUp() override {
    original_ = MakeDot4Image(1000);
    original_.I16(4, 1).I16(12, 4).I32(14, 16).I32(44, 176).Text(160, "OLD LABEL").Text(600, "rows beyond");
    original_.U16(518, 0x1234).U16(920, 0xCAFE);
    path_ = Put(original_);
    ASSERT_EQ(file_.ReadDot4File(path_.c_str(), trace_), 1);
  }
  // Reads the file back from disk, so the checks see what was stored and not the record's own
  // image.
  FileImage Written() {
    FileImage f;
    const std::string s = ReadFileBytes(path_);
    f.Bytes.assign(s.begin(), s.end());
    return f;
  }

  FileImage original_;
  std::string path_;
  ZeltoOtdrData trace_;
};

TEST_F(Dot4WriteTest, RefreshesOnlyItsFieldsAndTheChecksum) {
  // Samples at 1000 + 1000 i; file units of 62.5.
  trace_.SetCursor(trace_.IndexToDistance(20));
  trace_.Header->Markers[HdrM1] = trace_.IndexToDistance(3);
  trace_.Header->Markers[HdrY3] = trace_.IndexToDistance(999);
  // Samples end at index 999, so this position is written as -1.
  trace_.Header->Markers[HdrM3] = trace_.IndexToDistance(1000);  // beyond the samples
  trace_.Header->FixedPoints[FixedPointRef] = trace_.IndexToDistance(5);
  trace_.Header->FixedPoints[0] = 99999;  // masks are written as read
  trace_.SetLabel("0123456789");
  trace_.SetIor(1.47123);
  trace_.SetApproximationMethod(1);
  trace_.Header->SpliceLossThreshold = 321;
  // Too large for the 16-bit field, which keeps the low bits, 4464.
  trace_.Header->ReturnLossThreshold = 70000;
  trace_.SetBackscatterLevel(49999);
  SetEntries(trace_, 5);

  ASSERT_EQ(file_.WriteDot4File(path_.c_str(), trace_), 1);
  EXPECT_EQ(file_.GetDot4Status(), InstrumentStatusDone);
  EXPECT_EQ(trace_.Modified, 0);
  const FileImage w = Written();
  ASSERT_EQ(w.Bytes.size(), original_.Bytes.size());

  uint32_t sum = 0;
  // The 256 words include the checksum at 510. They sum to 0xFFFF only if it was worked out after
  // the last change to the first 512 bytes; the event area from 512 on is not covered.
  for (size_t i = 0; i < 256; ++i) sum += w.GetU16(2 * i);
  EXPECT_EQ(sum & 0xFFFF, 0xFFFFu);
  EXPECT_EQ(w.GetI32(40), 147123);
  EXPECT_EQ(w.GetI32(36), 146500);  // the other wavelength's IOR stays
  EXPECT_EQ(w.GetI32(44), 336);
  EXPECT_EQ(w.GetI32(48), 64);
  EXPECT_EQ(w.GetI32(56), -1);
  EXPECT_EQ(w.GetI32(68), 16000);
  EXPECT_EQ(w.GetI32(72), 96);
  EXPECT_EQ(w.GetI32(76), -1);
  EXPECT_EQ(std::string(w.Bytes.begin() + 160, w.Bytes.begin() + 192), "0123456789" + std::string(22, ' '));
  EXPECT_EQ(w.GetI16(224), 0);
  EXPECT_EQ(w.GetU16(230), 321);
  EXPECT_EQ(w.GetU16(232), 70000 & 0xFFFF);
  EXPECT_EQ(w.GetU16(236), 49999);
  // The level of the other wavelength code stays as it was read.
  EXPECT_EQ(w.GetU16(234), 51000);
  // Event area: five rows of entries 1..5, the start's and the end's M2.
  EXPECT_EQ(w.GetI16(512), 5);
  EXPECT_EQ(w.GetU16(514), 103);
  // The last of the seven entries is entry 6: 103 + 10 x 6 = 163.
  EXPECT_EQ(w.GetU16(516), 163);
  for (int k = 0; k < 5; ++k) {
    const size_t at = 520 + 8 * static_cast<size_t>(k);
    // Row k comes from entry k + 1, since entry 0 is the start.
    EXPECT_EQ(w.GetU16(at), 110 + 10 * k);
    EXPECT_EQ(w.GetU16(at + 2), 113 + 10 * k);
    EXPECT_EQ(w.GetU16(at + 4), 115 + 10 * k);
    EXPECT_EQ(w.GetU16(at + 6), 118 + 10 * k);
  }

  std::set<size_t> refreshed;
  auto mark = [&](size_t from, size_t n) { for (size_t i = from; i < from + n; ++i) refreshed.insert(i); };
  // The 32 bytes from 44 are the cursor, six markers and the reference point. The 48 from 512 are
  // the 8 bytes before the rows and five rows of 8.
  mark(40, 4); mark(44, 32); mark(160, 32); mark(224, 2); mark(230, 4); mark(236, 2); mark(510, 2); mark(512, 48);
  for (size_t i = 0; i < w.Bytes.size(); ++i)
    if (!refreshed.count(i)) {
      // Fatal, so that one shifted byte does not report the rest of the file.
      ASSERT_EQ(w.Bytes[i], original_.Bytes[i]) << "byte " << i;
    }

  // Read back: the positions land where they were, the label keeps its blanks.
  ZeltoOtdrData back;
  ASSERT_EQ(file_.ReadDot4File(path_.c_str(), back), 1);
  EXPECT_EQ(back.Header->Cursor, trace_.Header->Cursor);
  EXPECT_EQ(back.Header->Markers[HdrM1], trace_.Header->Markers[HdrM1]);
  EXPECT_EQ(back.Header->Markers[HdrY3], trace_.Header->Markers[HdrY3]);
  EXPECT_EQ(back.Header->FixedPoints[FixedPointRef], trace_.Header->FixedPoints[FixedPointRef]);
  EXPECT_STREQ(back.Label, ("0123456789" + std::string(22, ' ')).c_str());
}

// Rows stop at 50, one fewer than the reader accepts, so the bytes of row 50 at 920 keep their
// mark. The end index still comes from the last entry: with 60 events it is 103 + 10 x 61 = 713.
TEST_F(Dot4WriteTest, EventRowsByEntryCount) {
  struct Case { int32_t events; int16_t rows; };
  const Case cases[] = {{60, 50}, {50, 50}, {0, 0}};
  for (const Case& c : cases) {
    SetEntries(trace_, c.events);
    ASSERT_EQ(file_.WriteDot4File(path_.c_str(), trace_), 1);
    const FileImage w = Written();
    EXPECT_EQ(w.GetI16(512), c.rows);
    EXPECT_EQ(w.GetU16(514), 103);
    EXPECT_EQ(w.GetU16(516), 103 + 10 * (c.events + 1));
    if (c.rows == 50) {
      EXPECT_EQ(w.GetU16(520 + 8 * 49 + 2), 103 + 10 * 50);
    }
    EXPECT_EQ(w.GetU16(920), 0xCAFE);  // a 51st row is never written
  }
  // A trace without entries leaves the indexes as read.
  trace_.EventCount = 0;
  ASSERT_EQ(file_.WriteDot4File(path_.c_str(), trace_), 1);
  const FileImage w = Written();
  EXPECT_EQ(w.GetI16(512), -2);
  EXPECT_EQ(w.GetU16(514), 103);
  EXPECT_EQ(w.GetU16(516), 103 + 10 * 1);
}

TEST_F(Dot4WriteTest, LongLabelsAreCutAndFailuresAreReported) {
  trace_.SetLabel("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  ASSERT_EQ(file_.WriteDot4File(path_.c_str(), trace_), 1);
  const FileImage w = Written();
  EXPECT_EQ(std::string(w.Bytes.begin() + 160, w.Bytes.begin() + 192), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
  // The byte just after the 32-byte field shows that the cut label neither runs on nor gets a
  // terminator in the file.
  EXPECT_EQ(w.Bytes[192], original_.Bytes[192]);

  const std::string before = ReadFileBytes(path_);
  const std::string bad = dir_.File("no/such/dir/x.4");
  // A failed write still moves the record to the new path and leaves it marked as modified.
  EXPECT_EQ(file_.WriteDot4File(bad.c_str(), trace_), 0);
  EXPECT_EQ(file_.GetDot4Status(), InstrumentStatusIoFailed);
  EXPECT_EQ(trace_.Modified, 1);
  EXPECT_STREQ(trace_.Path, bad.c_str());

  // A record that holds no *.4 image writes nothing.
  ZeltoOtdrData fresh;
  // The existing file has to keep its contents, so the refusal must come before the file is opened
  // for writing. The entry count shows that nothing was left behind either.
  EXPECT_EQ(file_.WriteDot4File(path_.c_str(), fresh), 0);
  EXPECT_EQ(file_.GetDot4Status(), InstrumentStatusIoFailed);
  EXPECT_EQ(ReadFileBytes(path_), before);
  EXPECT_EQ(dir_.EntryCount(), 1);
}

TEST_F(Dot4Test, LabelReaderTakesTheHeaderLabel) {
  FileImage f = MakeDot4Image(10);
  f.Text(160, std::string("Core 12\0zz", 10));
  EXPECT_STREQ(file_.ReadDot4Label(Put(f).c_str()), "Core 12");
  // 32 characters fill the field and leave no zero byte, so the reader has to end the string
  // itself.
  f.Text(160, std::string(32, 'L'));
  EXPECT_STREQ(file_.ReadDot4Label(Put(f).c_str()), std::string(32, 'L').c_str());
  FileImage shortFile = f;
  // One byte less than the header is refused, although the label at 160 to 191 is all there.
  shortFile.Bytes.resize(927);
  EXPECT_EQ(file_.ReadDot4Label(Put(shortFile, "short.4").c_str()), nullptr);
  EXPECT_EQ(file_.ReadDot4Label(dir_.File("missing.4").c_str()), nullptr);
  EXPECT_EQ(file_.ReadDot4Label(nullptr), nullptr);
}

}  // namespace
