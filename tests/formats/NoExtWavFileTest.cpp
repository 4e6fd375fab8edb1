// Files without extension and *.WAV files: header fields into the record, position records,
// samples, layout errors, the WAV event area, the label-only writers and the label readers.
#include "formats/NoExtWavFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tests/support/Kx4340FileBuilder.h"
#include "tests/support/TestFiles.h"
#include "trace/ZeltoOtdrData.h"

using testing_support::FileImage;
using testing_support::MakeNoExtImage;
using testing_support::MakeWavImage;
using testing_support::ReadFileBytes;
using testing_support::RecordingReaderHost;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {

// One reader object serves both formats, each with its own status. The tests call the read methods
// directly, so the format is set by the method and not by the file name. The host must stay
// declared before the reader that is built from it.
class OldFormatTest : public ::testing::Test {
 protected:
  std::string Put(const FileImage& f, const std::string& name = "TRACE01") {
    std::string path = dir_.File(name);
    WriteFileBytes(path, f.Str());
    return path;
  }
  int32_t ReadNoExt(const FileImage& f, ZeltoOtdrData& t) { return file_.ReadNoExtFile(Put(f).c_str(), t); }
  int32_t ReadWav(const FileImage& f, ZeltoOtdrData& t) { return file_.ReadWavFile(Put(f, "T.WAV").c_str(), t); }

  TempDir dir_;
  RecordingReaderHost host_;
  NoExtWavFile file_{host_};
};

// A position record: set flag, scale code, a, b, sample index, m.
void Record(FileImage& f, size_t at, uint16_t flag, uint16_t code, uint16_t a, uint16_t b, uint16_t index,
            uint16_t m) {
  // A record takes 12 bytes and its position is (m x a + index + b) times the value of the scale
  // code. A flag of 0 leaves the position unset at -1.
  f.U16(at, flag).U16(at + 2, code).U16(at + 4, a).U16(at + 6, b).U16(at + 8, index).U16(at + 10, m);
}

// Fills the header, then the position records: cursor at 40, the markers from 52, the reference
// point at 124 and the 20 masks from 136, each 12 bytes after the one before.
TEST_F(OldFormatTest, NoExtReadsTheHeaderIntoTheRecord) {
  FileImage f = MakeNoExtImage(300);
  f.U16(4, 13).U16(6, 1).U16(8, 2).U16(10, 4).U16(12, 4).U16(14, 0).U16(16, 3).U16(18, 3).U16(20, 2);
  f.U16(22, 1).U16(24, 10).U32(26, 147500).U16(30, 1).U16(32, 1).U16(34, 30000).U16(36, 5);
  Record(f, 40, 1, 4, 10, 3, 20, 2);       // cursor: (2 x 10 + 20 + 3) x 1000
  Record(f, 52, 0, 4, 1, 1, 1, 1);         // M1 not set
  Record(f, 64, 1, 9, 1, 1, 1, 1);         // M2: scale code 9 gives 0
  // After the skip below 290 samples remain, so index 1000 is held at 289: 289 x 62.5 = 18062.5,
  // kept as 18062.
  Record(f, 76, 1, 0, 0, 0, 1000, 0);      // M3: index beyond the samples: the last one, x 1/16
  Record(f, 88, 1, 8, 65535, 0, 0, 65535); // Y1: m x a beyond 32 bits, held at the end
  Record(f, 124, 1, 5, 0, 1, 2, 0);        // REF: 3 x 2000
  // The last of the 20 masks, at 364: index 7 x 1000 = 7000.
  Record(f, 136 + 12 * 19, 1, 4, 0, 0, 7, 0);
  f.Text(388, std::string("NOEXT LABEL\0junk", 16));
  f.U32(422, 100).U16(430, 2500).U16(432, 150).U16(438, 54321).U16(442, 3);
  // Only this mode gives a vertical offset other than 0, so it is set before the read.
  host_.ZoomMode = 1;
  ZeltoOtdrData t;
  const std::string path = Put(f);
  ASSERT_EQ(file_.ReadNoExtFile(path.c_str(), t), 1);
  EXPECT_EQ(file_.GetNoExtStatus(), InstrumentStatusDone);

  EXPECT_STREQ(t.GetOtdrModel(), "KX-4340A/B");
  EXPECT_STREQ(t.GetUnitModel(), "KX-4347A");
  EXPECT_EQ(t.Header->Wavelength, 15500);
  EXPECT_EQ(t.FiberType, 0);
  EXPECT_EQ(t.Header->BackscatterLevels[1], 54321);
  EXPECT_EQ(t.Header->DistanceRange, 40000000);
  EXPECT_EQ(t.Header->PulseWidth, 200);
  EXPECT_EQ(t.Header->Attenuator, 5000);
  EXPECT_EQ(t.Header->Resolution, 625);
  EXPECT_EQ(t.Header->StartPoint, 32625);  // (1 x 512 + 10) x 62.5
  EXPECT_EQ(t.Sampling->StartOffset, 32625);
  EXPECT_EQ(t.Ior, 1475000);
  EXPECT_DOUBLE_EQ(t.SectionIors[57], 1.475);
  EXPECT_STREQ(t.Header->ApproximationMethod, "LSA");
  EXPECT_EQ(t.GetReturnLossMode(), 1);
  EXPECT_EQ(t.Header->Cursor, 43000);
  EXPECT_EQ(t.Header->Markers[HdrM1], -1);
  EXPECT_EQ(t.Header->Markers[HdrM2], 0);
  EXPECT_EQ(t.Header->Markers[HdrM3], 18062);
  EXPECT_EQ(t.Header->Markers[HdrY1], INT32_MAX);
  EXPECT_EQ(t.Header->Markers[HdrY2], -1);
  EXPECT_EQ(t.Header->FixedPoints[FixedPointRef], 6000);
  EXPECT_EQ(t.Header->FixedPoints[19], 7000);
  EXPECT_EQ(t.Header->FixedPoints[0], -1);
  EXPECT_STREQ(t.Label, "NOEXT LABEL");
  // The stored 100 counts in units of 64.
  EXPECT_EQ(t.AverageDone, 6400);
  // The power is rounded down: 6400 lies between 4096 and 8192, so it is 12.
  EXPECT_EQ(t.Sampling->AverageDoneLog2, 12);
  EXPECT_EQ(t.Header->FiberEndThreshold, 2500);
  EXPECT_EQ(t.Header->SpliceLossThreshold, 150);
  EXPECT_EQ(t.AverageSet, 32768);
  EXPECT_EQ(t.Header->AverageSetLog2, 15);
  EXPECT_DOUBLE_EQ(t.ViewState.XZoom, 40.0);
  // Sample 5 from the start: 32625 + 5 x 62.5 = 32937.5, rounded up.
  EXPECT_EQ(t.ViewState.XOffset, 32938);
  EXPECT_DOUBLE_EQ(t.ViewState.YZoom, 17.5);
  EXPECT_EQ(t.ViewState.YOffset, 26000);  // 30 dB top less 4 dB visible
  // The start offset skips 10 samples after the header.
  EXPECT_EQ(t.Sampling->SampleCount, 290);
  EXPECT_EQ(t.Header->NumberOfData, 290);
  // Sample i of the image has level 100 + i, so the first one kept is number 10.
  EXPECT_EQ(t.Samples[0], 110);
  EXPECT_EQ(t.Samples[289], 399);
  EXPECT_EQ(t.LevelEncoding, LevelEncodingPlain0);
  EXPECT_EQ(t.FileType, kNoExtFileType);
  EXPECT_STREQ(t.Path, path.c_str());
  EXPECT_EQ(t.EventCount, 0);
  EXPECT_EQ(t.EventTable->Count, 0);
  EXPECT_TRUE(host_.Modes.empty());
}

TEST_F(OldFormatTest, NoExtHorizontalZoomAndStartPoint) {
  // The zoom depends on the distance range as well as on the two zoom codes. A multiplier code
  // outside the list, such as 7, counts as 1.
  struct Zoom { uint16_t range, scale, multiplier; double zoom; };
  const Zoom zooms[] = {
      {0, 0, 0, 1},        {0, 9, 3, 10},      // s = 13: the span is the range, the zoom the multiplier
      {5, 12, 2, 30720},   {4, 0, 1, 2},       {1, 2, 2, 20},  {3, 0, 7, 1},
  };
  for (const Zoom& z : zooms) {
    ZeltoOtdrData t;
    ASSERT_EQ(ReadNoExt(MakeNoExtImage().U16(8, z.range).U16(18, z.scale).U16(20, z.multiplier), t), 1);
    EXPECT_DOUBLE_EQ(t.ViewState.XZoom, z.zoom) << z.range << "/" << z.scale << "/" << z.multiplier;
  }
  struct Start { uint16_t block, offset, resolution; int32_t start; };
  // 515000 is (2 x 256 + 3) x 1000, while 32625 is (1 x 512 + 10) x 62.5, so a block does not hold
  // the same number of samples at every resolution. The last case exceeds 32 bits and is held at
  // the end.
  const Start starts[] = {{0, 0, 4, 0}, {2, 3, 4, 515000}, {1, 10, 0, 32625}, {65535, 511, 9, INT32_MAX}};
  for (const Start& s : starts) {
    ZeltoOtdrData t;
    // 600 samples, so that even a skip of 511 leaves some to read.
    ASSERT_EQ(ReadNoExt(MakeNoExtImage(600).U16(22, s.block).U16(24, s.offset).U16(14, s.resolution), t), 1);
    EXPECT_EQ(t.Sampling->StartOffset, s.start) << s.block << "/" << s.offset;
    EXPECT_EQ(t.Header->StartPoint, s.start);
  }
}

// The format stores no sample count that is checked here; it follows from the bytes after offset
// 1024, less the skipped samples. An odd last byte is ignored, so 1025 gives none and 1026 gives
// one. 60000 bytes would be 30000 samples, and the reader stops at 20000. A file that ends between
// 476 and 1024 loads without samples.
TEST_F(OldFormatTest, NoExtSamplesFromTheFileSize) {
  struct Case { int32_t size; uint16_t skip; int32_t count; };
  const Case cases[] = {{476, 0, 0}, {1023, 0, 0}, {1024, 0, 0}, {1025, 0, 0}, {1026, 0, 1},
                        {1024 + 20, 10, 0}, {1024 + 22, 10, 1}, {1024 + 60000, 0, 20000}};
  for (const Case& c : cases) {
    FileImage f = MakeNoExtImage(0);
    f.Resize(static_cast<size_t>(c.size)).U16(24, c.skip);
    for (size_t at = 1024; at + 1 < f.Bytes.size(); at += 2) f.U16(at, static_cast<uint16_t>(20000 + at));
    ZeltoOtdrData t;
    ASSERT_EQ(ReadNoExt(f, t), 1) << c.size;
    EXPECT_EQ(t.Sampling->SampleCount, c.count) << c.size;
    if (c.count > 0) {
      // The skip moves the first sample by 2 bytes each, and 12041 is taken off every stored
      // level.
      EXPECT_EQ(t.Samples[0], 20000 + 1024 + 2 * c.skip - 12041) << c.size;
    }
  }
  FileImage f = MakeNoExtImage(4);
  // Values below 12041 must end at 0 and not wrap around in the unsigned sample: 12041 gives 0,
  // 12042 gives 1, and 65535 gives 53494.
  f.U16(1024, 0).U16(1026, 12041).U16(1028, 12042).U16(1030, 65535);
  ZeltoOtdrData t;
  ASSERT_EQ(ReadNoExt(f, t), 1);
  EXPECT_EQ(t.Samples[0], 0);
  EXPECT_EQ(t.Samples[1], 0);
  EXPECT_EQ(t.Samples[2], 1);
  EXPECT_EQ(t.Samples[3], 53494);
  // Without samples a position record's index stands for sample 0.
  FileImage empty = MakeNoExtImage(0);
  // Index 3 counts as 0 here, which leaves b alone: 5 x 1000.
  Record(empty, 40, 1, 4, 0, 5, 3, 0);
  ZeltoOtdrData u;
  ASSERT_EQ(ReadNoExt(empty, u), 1);
  EXPECT_EQ(u.Header->Cursor, 5000);
}

// One spoiled field per read. The skip at 24 must stay below 512, and the averaging count at 422
// must be neither 0 nor as large as 524288.
TEST_F(OldFormatTest, NoExtLayoutErrors) {
  struct Case { size_t off; int width; uint32_t value; };
  const Case cases[] = {{6, 2, 2},       {8, 2, 6},      {10, 2, 9},      {12, 2, 19},      {14, 2, 10},
                        {16, 2, 6},      {24, 2, 512},   {24, 2, 65535},  {26, 4, 99999},   {26, 4, 200000},
                        {30, 2, 2},      {32, 2, 2},     {422, 4, 0},     {422, 4, 524288}, {442, 2, 13}};
  for (const Case& c : cases) {
    FileImage f = MakeNoExtImage(100);
    if (c.width == 2) {
      f.U16(c.off, static_cast<uint16_t>(c.value));
    } else {
      f.U32(c.off, c.value);
    }
    ZeltoOtdrData t;
    EXPECT_EQ(ReadNoExt(f, t), 0) << c.off << "=" << c.value;
    EXPECT_EQ(file_.GetNoExtStatus(), InstrumentStatusLayout) << c.off << "=" << c.value;
  }
  // 475 is one byte short of the smallest file that loads.
  for (size_t size : {size_t{0}, size_t{100}, size_t{475}}) {
    FileImage f = MakeNoExtImage(0);
    f.Bytes.resize(size);
    ZeltoOtdrData t;
    EXPECT_EQ(ReadNoExt(f, t), 0) << size;
    EXPECT_EQ(file_.GetNoExtStatus(), InstrumentStatusLayout);
  }
  ZeltoOtdrData t;
  EXPECT_EQ(file_.ReadNoExtFile(dir_.File("missing").c_str(), t), 0);
  EXPECT_EQ(file_.GetNoExtStatus(), InstrumentStatusIoFailed);
  EXPECT_EQ(t.FileType, 6);
  EXPECT_EQ(t.GetRawImageSize(), 0);
}

// The format names no mainframe, so the unit alone can override the wavelength code; unit 0 leaves
// the choice to the code.
TEST_F(OldFormatTest, NoExtWavelengthByUnitWithoutMainframe) {
  struct Case { uint16_t wavelengthCode, unit; int32_t wavelength, fiber; };
  const Case cases[] = {{0, 2, 13000, 1}, {1, 4, 8500, 1}, {0, 0, 13100, 0}, {1, 0, 15500, 0}, {1, 7, 16500, 0}};
  for (const Case& c : cases) {
    ZeltoOtdrData t;
    ASSERT_EQ(ReadNoExt(MakeNoExtImage().U16(6, c.wavelengthCode).U16(4, c.unit), t), 1);
    EXPECT_EQ(t.Header->Wavelength, c.wavelength) << c.unit;
    EXPECT_EQ(t.FiberType, c.fiber) << c.unit;
  }
}

TEST_F(OldFormatTest, WavReadsTheHeaderIntoTheRecord) {
  FileImage f = MakeWavImage(300);
  f.U16(2, 0).U16(6, 3).U16(8, 4).U16(10, 2).U16(12, 5).U16(14, 2).U32(16, 148000);
  // Nine characters in a 16-byte field: the blanks behind them stay part of the label.
  f.Text(30, "WAV LABEL").U16(46, 44444).U16(54, 120).U16(90, 1).U32(94, 3).U16(100, 45000);
  ZeltoOtdrData t;
  const std::string path = Put(f, "A.WAV");
  ASSERT_EQ(file_.ReadWavFile(path.c_str(), t), 1);
  EXPECT_EQ(file_.GetWavStatus(), InstrumentStatusDone);
  EXPECT_STREQ(t.GetOtdrModel(), "KX-4340A/B");
  // The unit model is set but empty, which the text getter alone could not tell from unset.
  EXPECT_TRUE(t.UnitModel.has_value());
  EXPECT_STREQ(t.GetUnitModel(), "");
  EXPECT_EQ(t.Header->Wavelength, 8500);
  EXPECT_EQ(t.FiberType, 1);
  EXPECT_EQ(t.Header->BackscatterLevels[0], 44444);
  EXPECT_EQ(t.Header->DistanceRange, 80000000);
  EXPECT_EQ(t.Header->PulseWidth, 10000);
  EXPECT_EQ(t.Header->Attenuator, 14000);
  EXPECT_EQ(t.Header->Resolution, 40000);
  EXPECT_EQ(t.Ior, 1480000);
  EXPECT_DOUBLE_EQ(t.SectionIors[101], 1.48);
  EXPECT_STREQ(t.Label, "WAV LABEL       ");
  EXPECT_EQ(t.Header->SpliceLossThreshold, 120);
  EXPECT_EQ(t.Sampling->FormatFlag, 1);
  // The stored 3 counts in units of 32, and the power is rounded down: 96 lies between 64 and 128,
  // so it is 6.
  EXPECT_EQ(t.AverageDone, 96);
  EXPECT_EQ(t.AverageSet, 96);
  EXPECT_EQ(t.Sampling->AverageDoneLog2, 6);
  EXPECT_EQ(t.Header->AverageSetLog2, 6);
  EXPECT_EQ(t.Header->ReturnLossThreshold, 45000);
  EXPECT_EQ(t.Sampling->SampleCount, 300);
  EXPECT_EQ(t.Samples[0], 100);
  EXPECT_EQ(t.Samples[299], 399);
  EXPECT_EQ(t.LevelEncoding, LevelEncodingPlain0);
  EXPECT_EQ(t.FileType, kWavFileType);
  EXPECT_STREQ(t.Path, path.c_str());
  // One step in from the whole 70 dB: 5 dB a division; the top is the initial 48.16 dB.
  EXPECT_DOUBLE_EQ(t.ViewState.YZoom, 1.75);
  // 48160 less the 40000 that eight divisions of 5 dB show.
  EXPECT_EQ(t.ViewState.YOffset, 8160);
  EXPECT_TRUE(host_.Modes.empty());  // no events in the area
}

TEST_F(OldFormatTest, WavWavelengthCodesAndLayoutErrors) {
  struct Wl { uint16_t code; int32_t wavelength, fiber, slot; uint16_t level; };
  // Codes 2 and 3 are the multimode ones. The slot goes with the wavelength region: 13100 and 8500
  // use the first, 15500 and 13000 the second.
  const Wl wls[] = {{0, 13100, 0, 0, 51000}, {1, 15500, 0, 1, 53000}, {2, 13000, 1, 1, 53000}, {3, 8500, 1, 0, 51000}};
  for (const Wl& w : wls) {
    ZeltoOtdrData t;
    host_.ZoomMode = 1;  // the WAV view does not depend on it
    ASSERT_EQ(ReadWav(MakeWavImage().U16(6, w.code), t), 1);
    EXPECT_EQ(t.Header->Wavelength, w.wavelength);
    EXPECT_EQ(t.FiberType, w.fiber);
    EXPECT_EQ(t.Header->BackscatterLevels[w.slot], w.level);
    EXPECT_EQ(t.ViewState.YOffset, 8160);
  }
  struct Case { size_t off; int width; uint32_t value; };
  const Case cases[] = {{6, 2, 4},     {8, 2, 5},          {10, 2, 3},  {12, 2, 6}, {14, 2, 3},
                        {16, 4, 99999}, {16, 4, 200000},   {90, 2, 2},  {94, 4, 0}};
  for (const Case& c : cases) {
    FileImage f = MakeWavImage(10);
    if (c.width == 2) {
      f.U16(c.off, static_cast<uint16_t>(c.value));
    } else {
      f.U32(c.off, c.value);
    }
    ZeltoOtdrData t;
    EXPECT_EQ(ReadWav(f, t), 0) << c.off << "=" << c.value;
    EXPECT_EQ(file_.GetWavStatus(), InstrumentStatusLayout) << c.off << "=" << c.value;
  }
  // A huge averaging count is held at the 32-bit end.
  ZeltoOtdrData big;
  // The count times 32 does not fit 32 bits, so the product has to be formed in a wider type or
  // checked before it is stored.
  ASSERT_EQ(ReadWav(MakeWavImage().U32(94, 0xFFFFFFFFu), big), 1);
  EXPECT_EQ(big.AverageDone, INT32_MAX);
  FileImage tiny = MakeWavImage(0);
  // The shortest file that loads has 102 bytes.
  tiny.Bytes.resize(101);
  ZeltoOtdrData t;
  EXPECT_EQ(ReadWav(tiny, t), 0);
  EXPECT_EQ(file_.GetWavStatus(), InstrumentStatusLayout);
  EXPECT_EQ(file_.ReadWavFile(dir_.File("missing.WAV").c_str(), t), 0);
  EXPECT_EQ(file_.GetWavStatus(), InstrumentStatusIoFailed);
}

TEST_F(OldFormatTest, WavEventAreaOnlyWhereTheFileHoldsIt) {
  // A file without samples gives the engine nothing to compute on, so the short files name no
  // fibre end: their row count shows what the area held.
  struct Case { size_t size; int16_t count; uint16_t end; int32_t rows; bool computed; };
  // The row count is the smallest of the stored count, 51 and the whole rows the file still holds:
  // at 560 bytes (560 - 520) / 8 = 5. A computation needs the area's own words, up to byte 518,
  // and an end index other than 0.
  const Case cases[] = {
      {3072 + 400, 3, 150, 3, true},    // a whole header
      {3072 + 400, 80, 150, 51, true},  // never beyond the area
      {560, 10, 0, 5, false},           // rows end with the file
      {523, 10, 0, 0, false},           // not one whole row
      {517, 10, 0, 0, false},           // the area's own words are cut
      {102, 10, 150, 0, false},
  };
  for (const Case& c : cases) {
    host_.Modes.clear();
    FileImage f = MakeWavImage(200);
    f.I16(512, c.count).U16(514, 2).U16(516, c.end);
    for (int k = 0; k < 60; ++k) {
      const size_t at = 520 + 8 * static_cast<size_t>(k);
      f.U16(at, static_cast<uint16_t>(10 + k)).U16(at + 2, static_cast<uint16_t>(20 + k));
      f.U16(at + 4, static_cast<uint16_t>(30 + k)).U16(at + 6, static_cast<uint16_t>(40 + k));
    }
    // Cutting comes after the rows are filled in, because the writes above need the full image.
    f.Bytes.resize(c.size);
    ZeltoOtdrData t;
    ASSERT_EQ(ReadWav(f, t), 1) << c.size;
    EXPECT_EQ(t.EventTable->Count, c.rows) << c.size;
    EXPECT_EQ(host_.Modes.size(), c.computed ? 1u : 0u) << c.size;
    if (c.computed) {
      // The last row kept still has its own values: with 51 rows its M2 is 20 + 50.
      EXPECT_EQ(t.EventTable->Rows[c.rows - 1].M2, 20 + c.rows - 1) << c.size;
      EXPECT_EQ(t.EventTable->StartIndex, 2);
      EXPECT_EQ(t.EventTable->EndIndex, 150);
    }
  }
}

// The expected file is the input with the label field replaced, compared as a whole, so a change
// to any other byte fails the test.
TEST_F(OldFormatTest, WritersChangeOnlyTheLabel) {
  struct Case { bool wav; size_t offset, width; const char* label; std::string expected; };
  const Case cases[] = {
      {false, 388, 32, "Renamed", "Renamed" + std::string(25, ' ')},
      {false, 388, 32, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0123456789ABCDEFGHIJKLMNOPQRSTUV"},
      {true, 30, 16, "Renamed", "Renamed" + std::string(9, ' ')},
      {true, 30, 16, "0123456789ABCDEFGHIJ", "0123456789ABCDEF"},
      {true, 30, 16, "", std::string(16, ' ')},
  };
  for (const Case& c : cases) {
    FileImage f = c.wav ? MakeWavImage(50) : MakeNoExtImage(50);
    // Scrambling every seventh byte gives unused areas contents that a writer could not rebuild
    // from the record; it would have to keep the bytes it read.
    for (size_t i = 0; i < f.Bytes.size(); i += 7) f.Bytes[i] ^= 0x5A;  // bytes the reader ignores too
    // The scrambling also hits fields the readers check, so these get valid codes again; without
    // that the read would end in a layout error.
    f.U16(6, 0).U16(8, 1).U16(10, 1).U16(12, 0).U16(14, 0);
    if (c.wav) {
      f.U32(16, 146500).U16(90, 0).U32(94, 1);
    } else {
      f.U16(4, 0).U16(16, 0).U16(24, 0).U32(26, 146500).U16(30, 0).U16(32, 0).U32(422, 1).U16(442, 0);
    }
    const std::string path = c.wav ? Put(f, "W.WAV") : Put(f, "NOEXT");
    ZeltoOtdrData t;
    ASSERT_EQ(c.wav ? file_.ReadWavFile(path.c_str(), t) : file_.ReadNoExtFile(path.c_str(), t), 1) << c.label;
    t.SetLabel(c.label);
    // The cursor and the threshold change in the record only and must not reach the file.
    t.SetCursor(12345);
    t.Header->SpliceLossThreshold = 999;
    ASSERT_EQ(c.wav ? file_.WriteWavFile(path.c_str(), t) : file_.WriteNoExtFile(path.c_str(), t), 1);
    EXPECT_EQ(t.Modified, 0);
    std::string expected = f.Str();
    expected.replace(c.offset, c.width, c.expected);
    EXPECT_EQ(ReadFileBytes(path), expected) << c.label;
    // The label comes back at full field width, with the blanks the writer added.
    EXPECT_STREQ(c.wav ? file_.ReadWavLabel(path.c_str()) : file_.ReadNoExtLabel(path.c_str()), c.expected.c_str());
  }
}

TEST_F(OldFormatTest, WriteFailuresAndLabelReaders) {
  const std::string path = Put(MakeNoExtImage(10), "NOEXT");
  ZeltoOtdrData t;
  ASSERT_EQ(file_.ReadNoExtFile(path.c_str(), t), 1);
  const std::string bad = dir_.File("missing/NOEXT");
  EXPECT_EQ(file_.WriteNoExtFile(bad.c_str(), t), 0);
  EXPECT_EQ(file_.GetNoExtStatus(), InstrumentStatusIoFailed);
  // As with *.4 files, a failed write leaves the record modified and pointing at the new path.
  EXPECT_EQ(t.Modified, 1);
  EXPECT_STREQ(t.Path, bad.c_str());
  ZeltoOtdrData fresh;  // holds no image to refresh
  EXPECT_EQ(file_.WriteWavFile(dir_.File("new.WAV").c_str(), fresh), 0);
  EXPECT_EQ(file_.GetWavStatus(), InstrumentStatusIoFailed);
  // Neither refused write has left a file, so only the one from Put remains.
  EXPECT_EQ(dir_.EntryCount(), 1);

  struct Label { bool wav; size_t size; bool found; };
  // The label readers ask for the same minimum as the file readers, 476 and 102 bytes, although
  // the label fields end well before that.
  const Label labels[] = {{false, 476, true}, {false, 475, false}, {true, 102, true}, {true, 101, false}};
  for (const Label& l : labels) {
    FileImage f = l.wav ? MakeWavImage(0) : MakeNoExtImage(0);
    f.Text(l.wav ? 30 : 388, std::string("ab\0cd", 5));
    f.Bytes.resize(l.size);
    const std::string p = Put(f, "L");
    const char* got = l.wav ? file_.ReadWavLabel(p.c_str()) : file_.ReadNoExtLabel(p.c_str());
    if (l.found) {
      // Fatal, since the text comparison that follows needs a string to look at.
      ASSERT_NE(got, nullptr) << l.size;
      EXPECT_STREQ(got, "ab");
    } else {
      EXPECT_EQ(got, nullptr) << l.size;
    }
  }
  EXPECT_EQ(file_.ReadNoExtLabel(dir_.File("none").c_str()), nullptr);
  EXPECT_EQ(file_.ReadWavLabel(dir_.File("none").c_str()), nullptr);
}

}  // namespace
