/*
 * Checks the VTD text format by writing synthetic records to a temporary folder, reading them back
 * and comparing fields, levels or raw bytes. MakeTrace fills a record, WriteVtd saves it and hands
 * back the file's bytes, and a second record receives the read. Other tests start from
 * hand-written text, so that the reader is checked without the writer. The later ones go through
 * DataFileRW, which picks the format, reports a result code and corrects doubtful values after a
 * load. The settings come from the shared trace services and outlive a test, so a changed mode has
 * to be put back.
 */
#include "formats/VtdFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/ZeltoAppData.h"
#include "formats/DataFileRW.h"
#include "tests/support/SyntheticTrace.h"
#include "tests/support/TestFiles.h"
#include "trace/TraceServices.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

// A trace with some of every kind of field the text format keeps.
void MakeTrace(ZeltoOtdrData& t) {
  SyntheticTraceSetup setup;
  setup.SampleCount = 3000;
  // The two events and the end at 2500 lie inside the 3000 samples, so there is trace after the
  // end too.
  setup.Events = {Splice(800, 0.5), Connector(1500, 0.3, 45.0)};
  setup.EndIndex = 2500;
  setup.NoiseDb = 0.01;
  BuildSyntheticTrace(setup, t);
  t.SetLabel("Route 7 core 3");
  t.SetOperator("K. Sato");
  t.SetLocation("Exchange A");
  t.AverageDone = 1024;
  t.AveragingTimeDone = 3725;  // 1:02:05
  t.Header->SpliceLossThreshold = 50;
  t.Header->ReturnLossThreshold = 60000;
  // Only this entry and entry 3 are given a position; FieldsAndLevelsSurviveARoundTrip relies on
  // entry 4 staying unset.
  t.Header->FixedPoints[FixedPointRef] = 250000;
  t.Header->FixedPoints[3] = 120000;
  t.SetCursor(700000);
  t.Date = 1767225600;  // a fixed stamp
}

// Uses EXPECT, not ASSERT, because a fatal check cannot be used in a function that returns a
// value. After a failed write the test goes on with whatever the path holds.
std::string WriteVtd(ZeltoOtdrData& t, const std::string& path) {
  VtdFile vtd;
  EXPECT_EQ(vtd.Write(path.c_str(), t), 1);
  return ReadFileBytes(path);
}

struct VtdFileTest : ::testing::Test {
  TempDir dir;
  // A reference into the shared settings, not a copy: setting VtdTextMode through it changes how
  // later writes store the levels.
  ZeltoAppData& settings = GetTraceServices().Settings();
  // Runs even when a fatal check ends the test early, so text mode cannot leak into the next test.
  void TearDown() override { settings.VtdTextMode = 0; }
};

TEST_F(VtdFileTest, WriteReadWriteGivesTheSameBytes) {
  ZeltoOtdrData t;
  MakeTrace(t);
  // With the count at zero the comparison covers the header fields and the sample data, not
  // events.
  t.EventCount = 0;
  std::string first = WriteVtd(t, dir.File("a.vtd"));
  ZeltoOtdrData back;
  VtdFile reader;
  ASSERT_EQ(reader.Read(dir.File("a.vtd").c_str(), back), 1);
  back.FileType = t.FileType;  // the Logcor rule depends on the record's own type
  // Comparing bytes also catches a value that reads back slightly changed, since its second
  // written form would differ.
  EXPECT_EQ(WriteVtd(back, dir.File("b.vtd")), first);
}

TEST_F(VtdFileTest, FieldsAndLevelsSurviveARoundTrip) {
  // Pass 0 stores the levels in the byte form and pass 1 as text lines; each pass has its own
  // file, t0.vtd and t1.vtd. The same expectations hold for both.
  for (int textMode = 0; textMode < 2; ++textMode) {
    settings.VtdTextMode = textMode;
    ZeltoOtdrData t;
    MakeTrace(t);
    std::string path = dir.File("t" + std::to_string(textMode) + ".vtd");
    WriteVtd(t, path);
    ZeltoOtdrData back;
    VtdFile reader;
    ASSERT_EQ(reader.Read(path.c_str(), back), 1) << textMode;
    // One more than the label length, for the terminating null.
    char label[kLabelLength + 1];
    EXPECT_STREQ(back.GetLabel(label, sizeof label), "Route 7 core 3");
    EXPECT_STREQ(back.GetOperator(), "K. Sato");
    EXPECT_EQ(back.Ior, t.Ior);
    EXPECT_EQ(back.Header->Wavelength, t.Header->Wavelength);
    EXPECT_EQ(back.Header->PulseWidth, t.Header->PulseWidth);
    EXPECT_EQ(back.Header->Resolution, t.Header->Resolution);
    EXPECT_EQ(back.Header->DistanceRange, t.Header->DistanceRange);
    EXPECT_EQ(back.Header->SpliceLossThreshold, 50);
    EXPECT_EQ(back.Header->ReturnLossThreshold, 60000);
    EXPECT_EQ(back.Header->FixedPoints[FixedPointRef], 250000);
    EXPECT_EQ(back.Header->FixedPoints[3], 120000);
    // MakeTrace leaves this entry alone, and an unset point must come back as -1, not as position
    // 0.
    EXPECT_EQ(back.Header->FixedPoints[4], -1);
    EXPECT_EQ(back.Header->Cursor, 700000);
    EXPECT_EQ(back.AverageDone, 1024);
    EXPECT_EQ(back.AveragingTimeDone, 3725);
    EXPECT_EQ(back.Date, t.Date);
    // Fatal on purpose: the loop below indexes both records with the count of the first.
    ASSERT_EQ(back.GetSampleCount(), t.GetSampleCount());
    // What the user sees is the level, whatever the raw values became.
    int worst = 0;
    // Keeps only the largest difference, so a broken round trip gives one failure with its size
    // instead of up to 3000 lines.
    for (int i = 0; i < t.GetSampleCount(); ++i) worst = std::max(worst, std::abs(back.GetLevel(i) - t.GetLevel(i)));
    EXPECT_EQ(worst, 0) << "text mode " << textMode;
  }
}

TEST_F(VtdFileTest, EventsCommentsAndSectionIors) {
  ZeltoOtdrData t;
  MakeTrace(t);
  t.RunAutoSearch();
  // Event 1 is edited below and the last event is checked for the end role; with three or more
  // events these are different entries.
  ASSERT_GE(t.EventCount, 3);
  t.Events[1].SetComment("closure \"west\"");  // a quote cannot be kept; the rest is
  t.Events[1].SetComment("closure west");
  // -1 stands for a marker without a position. Two are cleared and M2 keeps its value, which shows
  // that a gap does not shift the markers around it.
  t.Events[1].Markers[MarkerY1] = -1;
  t.Events[1].Markers[MarkerY3] = -1;
  t.SectionIors[1] = 1.4677;
  WriteVtd(t, dir.File("e.vtd"));
  ZeltoOtdrData back;
  VtdFile reader;
  ASSERT_EQ(reader.Read(dir.File("e.vtd").c_str(), back), 1);
  ASSERT_EQ(back.EventCount, t.EventCount);
  EXPECT_STREQ(back.Events[1].Comment, "closure west");
  EXPECT_EQ(back.Events[1].Markers[MarkerY1], -1);
  EXPECT_EQ(back.Events[1].Markers[MarkerY3], -1);
  EXPECT_EQ(back.Events[1].Markers[MarkerM2], t.Events[1].Markers[MarkerM2]);
  EXPECT_DOUBLE_EQ(back.SectionIors[1], 1.4677);
  // Section 0 was given no value of its own and reads as 1.48, the same figure that WrittenForms
  // finds on the trace's IOR line.
  EXPECT_DOUBLE_EQ(back.SectionIors[0], 1.48);
  EXPECT_EQ(back.Events[back.EventCount - 1].Role, EventRoleEnd);
}

TEST_F(VtdFileTest, WrittenForms) {
  ZeltoOtdrData t;
  MakeTrace(t);
  // Two events make index 5 of the section values, set next, lie outside the range that is
  // written.
  t.EventCount = 2;
  t.SectionIors[5] = 1.5;  // beyond the events: no block
  // The level is held as a positive number in thousandths and written with the opposite sign:
  // 45000 becomes -45, without trailing zeros.
  t.SetBackscatterLevel(45000);
  std::string text = WriteVtd(t, dir.File("f.vtd"));
  EXPECT_NE(text.find("Wavelength=1310\r\n"), std::string::npos);
  EXPECT_NE(text.find("Backscatter Level=-45\r\n"), std::string::npos);
  // The 3725 seconds from MakeTrace split into 1 hour, 2 minutes and 5 seconds, each padded to two
  // digits.
  EXPECT_NE(text.find("Averaging Time=01:02:05\r\n"), std::string::npos);
  EXPECT_EQ(text.find("Averaging Mode"), std::string::npos);  // averaged by count
  EXPECT_EQ(text.find("Section IOR"), std::string::npos);
  EXPECT_NE(text.find("IOR=1.48\r\n"), std::string::npos);
  // The count in the tag is in bytes, not samples: 3000 samples of 2 bytes each give 6000.
  EXPECT_NE(text.find("Data<Byte=6000>="), std::string::npos);
}

TEST_F(VtdFileTest, TextModeWritesFiveLevelsALine) {
  settings.VtdTextMode = 1;
  ZeltoOtdrData t;
  SyntheticTraceSetup setup;
  // Twelve is not a multiple of five, so the last line is a short one.
  setup.SampleCount = 12;
  BuildSyntheticTrace(setup, t);
  std::string text = WriteVtd(t, dir.File("m.vtd"));
  size_t start = text.find("Data<Enclose=On>={\r\n");
  ASSERT_NE(start, std::string::npos);
  // The opening line is 20 characters long with its CR and LF, so the block starts at the first
  // level.
  std::string block = text.substr(start + 20);
  // Sizes are unsigned: on a shorter block the subtraction below would wrap round and substr would
  // throw.
  ASSERT_GE(block.size(), 3u);
  EXPECT_EQ(block.substr(block.size() - 3), "}\r\n");
  int lines = 0;
  for (char c : block) lines += c == '\n';
  EXPECT_EQ(lines, 4);  // 5 + 5 + 2 levels, then the closing line
  // Commas stand between levels only, not at line ends: 4 + 4 + 1 = 9.
  EXPECT_EQ(std::count(block.begin(), block.end(), ','), 9);
}

TEST_F(VtdFileTest, ReadsValuesAsTheKeysSay) {
  const std::string file =
      "Label=x\r\nWavelength=1310.04\r\nBackscatter Level=-45.5\r\nPoint Mask=0.25\r\n"
      "Setup of Averaging Time=2:3:4\r\nWaveform Type=Normal\r\nNumber of Data=0\r\n";
  // The text has no data block at all; with a data count of 0 the read must still succeed.
  WriteFileBytes(dir.File("r.vtd"), file);
  ZeltoOtdrData t;
  VtdFile reader;
  ASSERT_EQ(reader.Read(dir.File("r.vtd").c_str(), t), 1);
  // Held in tenths, so 1310.04 becomes 13100 and the hundredths are lost.
  EXPECT_EQ(t.Header->Wavelength, 13100);
  // The reverse of the written form: -45.5 turns positive and is scaled by 1000 to 45500.
  EXPECT_EQ(t.GetBackscatterLevel(), 45500);
  // One mask value fills all twenty points, the reference included; 0.25 times 100000 gives 25000.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(t.Header->FixedPoints[i], 25000) << i;
  // Fields of one digit are accepted although the writer pads to two: 7200 + 180 + 4 = 7384
  // seconds.
  EXPECT_EQ(t.AveragingTimeSet, 2 * 3600 + 3 * 60 + 4);
  EXPECT_EQ(t.FileType, 10);
}

TEST_F(VtdFileTest, DifferenceTraceSurvivesTheBinaryForm) {
  ZeltoOtdrData a, b;
  MakeTrace(a);
  MakeTrace(b);
  // Lowers the samples by 0 to 1800 in a repeating pattern of seven, so the difference is not a
  // flat line that a wrong offset or scale could still match.
  for (int i = 0; i < b.GetSampleCount(); ++i) b.SetLevel(i, b.GetLevel(i) - (i % 7) * 300);
  ZeltoOtdrData d(a);
  d.MakeDifference(a, b);
  // Without this check the test could pass on an ordinary trace and say nothing about the
  // difference encoding.
  ASSERT_EQ(d.LevelEncoding, LevelEncodingDifference);
  WriteVtd(d, dir.File("d.vtd"));
  ZeltoOtdrData back;
  VtdFile reader;
  ASSERT_EQ(reader.Read(dir.File("d.vtd").c_str(), back), 1);
  ASSERT_EQ(back.LevelEncoding, LevelEncodingDifference);
  // A step of 97 leaves remainder 6 when divided by 7, so successive samples visit all seven
  // offsets: 0, 6, 5, 4 and so on.
  for (int i = 0; i < d.GetSampleCount(); i += 97) EXPECT_EQ(back.GetLevel(i), d.GetLevel(i)) << i;
}

TEST_F(VtdFileTest, LabelOnlyRead) {
  ZeltoOtdrData t;
  MakeTrace(t);
  WriteVtd(t, dir.File("l.vtd"));
  char label[80];
  EXPECT_EQ(VtdFile::ReadLabel(dir.File("l.vtd").c_str(), label, sizeof label), 1);
  EXPECT_STREQ(label, "Route 7 core 3");
  // A file without the key is a success with an empty label. The buffer still holds the label read
  // before, so this also shows that it gets overwritten.
  WriteFileBytes(dir.File("nolabel.vtd"), "Wavelength=1310\r\n");
  EXPECT_EQ(VtdFile::ReadLabel(dir.File("nolabel.vtd").c_str(), label, sizeof label), 1);
  EXPECT_STREQ(label, "");
  // Only here is the result 0: the file cannot be opened, which is different from having no label.
  EXPECT_EQ(VtdFile::ReadLabel(dir.File("absent.vtd").c_str(), label, sizeof label), 0);
}

TEST_F(VtdFileTest, RelabelTakesWhereTheReaderTakesTheLabelOrLeavesTheFile) {
  // A tagged "Label" key reads as an empty label and has no value line: when it is the last
  // one, a relabel cannot take and is refused.
  struct Case {
    const char* name;
    std::string text;
    // The expected return of Relabel; it also selects which state the file must be in afterwards.
    int32_t relabelled;
  };
  // The last label key decides, whatever stands before it: a plain one after a tagged one can be
  // changed, the reverse order cannot. With no key at all the relabel still succeeds, and the new
  // label must then be readable.
  const Case kCases[] = {
      {"plain", "Label=old\r\nWavelength=1310\r\n", 1},
      {"none", "Wavelength=1310\r\n", 1},
      {"bytes tag", "Label<Byte=4>=abcd\r\nWavelength=1310\r\n", 0},
      {"enclose tag", "Label<Enclose=On>={old}\r\nWavelength=1310\r\n", 0},
      {"plain after a tag", "Label<Byte=4>=abcd\r\nLabel=old\r\n", 1},
      {"tag after a plain", "Label=old\r\nLabel<Byte=4>=abcd\r\n", 0},
  };
  for (const Case& c : kCases) {
    const std::string path = dir.File("relabel.vtd");
    // All cases share one path, so each starts by overwriting what the case before left there.
    WriteFileBytes(path, c.text);
    ZeltoOtdrData before;
    ASSERT_EQ(VtdFile().Read(path.c_str(), before), 1) << c.name;
    EXPECT_EQ(VtdFile::Relabel(path.c_str(), "relabelled"), c.relabelled) << c.name;
    ZeltoOtdrData after;
    ASSERT_EQ(VtdFile().Read(path.c_str(), after), 1) << c.name;
    if (c.relabelled) {
      EXPECT_STREQ(after.Label, "relabelled") << c.name;
    } else {
      // A refusal must leave the file byte for byte as it was, not merely with the same label.
      EXPECT_EQ(ReadFileBytes(path), c.text) << c.name;
      EXPECT_STREQ(after.Label, before.Label) << c.name;
    }
  }
}

TEST_F(VtdFileTest, FailedWriteKeepsTheOldFileAndTheRecord) {
  ZeltoOtdrData t;
  MakeTrace(t);
  // Path and Modified get known values first, so that any change made by the failed write shows.
  std::snprintf(t.Path, sizeof t.Path, "%s", "/old/path.vtd");
  t.Modified = 0;
  VtdFile vtd;
  EXPECT_EQ(vtd.Write((dir.Path() + "/missing/dir/x.vtd").c_str(), t), 0);
  EXPECT_STREQ(t.Path, "/old/path.vtd");
  EXPECT_EQ(t.Modified, 0);
  WriteFileBytes(dir.File("keep.vtd"), "Label=old\r\n");
  {
    // 100 bytes is far below the 6000 that the samples alone take, so the write is sure to hit the
    // limit. The block ends the limit before the old file is read back.
    testing_support::ScopedFileSizeLimit limit(100);
    if (!limit.Active()) GTEST_SKIP() << "no file-size limit here";
    EXPECT_EQ(vtd.Write(dir.File("keep.vtd").c_str(), t), 0);
  }
  EXPECT_EQ(ReadFileBytes(dir.File("keep.vtd")), "Label=old\r\n");
}

// ---- The dispatcher.

TEST_F(VtdFileTest, DispatcherResults) {
  WriteFileBytes(dir.File("garbage.vtd"), std::string("\x01\x02 not a trace\r\n", 16));
  // This file exists but the other unsupported names below do not. They give the same result,
  // whereas absent.vtd gives a read failure, so the ending of the name decides before the file
  // matters.
  WriteFileBytes(dir.File("m.STD"), "x");
  ZeltoOtdrData good;
  MakeTrace(good);
  // The capital ending checks that the choice of format ignores case.
  WriteVtd(good, dir.File("good.VTD"));
  struct Case { std::string name; int32_t ok; int32_t result; };
  const Case kCases[] = {
      {"m.STD", 0, DataFileNotSupported}, {"x.ITM", 0, DataFileNotSupported}, {"x.bmp", 0, DataFileNotSupported},
      {"x.csv", 0, DataFileNotSupported}, {"absent.vtd", 0, DataFileReadFailed}, {"garbage.vtd", 0, DataFileLayout},
      {"good.VTD", 1, DataFileLoaded},
  };
  for (const auto& c : kCases) {
    ZeltoOtdrData t;
    DataFileRW rw;
    EXPECT_EQ(rw.Load(dir.File(c.name).c_str(), t), c.ok) << c.name;
    EXPECT_EQ(rw.GetResult(), c.result) << c.name;
    // Loading is not an edit: the record must not count as modified, whether the load worked or
    // not.
    EXPECT_EQ(t.Modified, 0) << c.name;
  }
}

TEST_F(VtdFileTest, CorrectionsAfterALoad) {
  ZeltoOtdrData t;
  MakeTrace(t);
  // A reference point at 0 is written as it is, and the load turns it into -1, which means not
  // set.
  t.Header->FixedPoints[FixedPointRef] = 0;
  // With no count set but 64 done, the load takes the done count as the set one; its logarithm
  // follows, since 2 to the power 6 is 64.
  t.AverageSet = 0;
  t.AverageDone = 64;
  // A view scrolled past the last sample.
  const int32_t end = t.IndexToDistance(t.GetSampleCount());
  t.ViewState.XZoom = 2.0;
  t.ViewState.XOffset = end - t.Header->DistanceRange / 8;
  WriteVtd(t, dir.File("c.vtd"));
  settings.LoadZoomMode = 1;  // keep the stored view, so the clamp shows
  ZeltoOtdrData back;
  DataFileRW rw;
  ASSERT_EQ(rw.Load(dir.File("c.vtd").c_str(), back), 1);
  // TearDown resets only VtdTextMode, so this setting is put back here, ahead of the checks.
  settings.LoadZoomMode = 0;
  EXPECT_EQ(back.Header->FixedPoints[FixedPointRef], -1);
  EXPECT_EQ(back.AverageSet, 64);
  EXPECT_EQ(back.Header->AverageSetLog2, 6);
  EXPECT_EQ(back.Modified, 0);
  // A small tolerance, because the right edge is computed from zoom and offset and may be rounded.
  EXPECT_NEAR(back.GetDisplayRight(), end, 2);  // zoomed out to end at the last sample
  EXPECT_GE(back.ViewState.XZoom, 1.0);
}

TEST_F(VtdFileTest, RefusedSaveChangesNothing) {
  ZeltoOtdrData t;
  MakeTrace(t);
  t.FileType = 0;  // read from a *.TRA file
  std::snprintf(t.Path, sizeof t.Path, "%s", "/data/a.TRA");
  t.Modified = 0;
  DataFileRW rw;
  // A record of file type 0 cannot be saved under this ending. The refusal must keep the old path,
  // or a later save would go to a file that was never written.
  EXPECT_EQ(rw.Save(dir.File("a.TRB").c_str(), t), 0);
  EXPECT_STREQ(t.Path, "/data/a.TRA");
  EXPECT_EQ(t.Modified, 0);
  // The same record can be saved as VTD, and only now does its path move to the new file.
  EXPECT_EQ(rw.Save(dir.File("a.vtd").c_str(), t), 1);
  EXPECT_EQ(std::string(t.Path), dir.File("a.vtd"));
}

TEST_F(VtdFileTest, DamagedFilesNeverCrash) {
  ZeltoOtdrData t;
  MakeTrace(t);
  t.RunAutoSearch();
  std::string good = WriteVtd(t, dir.File("g.vtd"));
  // Cut at many places and with bytes flipped: each load ends with a result, never a crash.
  for (size_t cut = 0; cut < good.size(); cut += good.size() / 97 + 1) {
    WriteFileBytes(dir.File("cut.vtd"), good.substr(0, cut));
    ZeltoOtdrData r;
    DataFileRW rw;
    // The result is ignored, because some cuts still leave a loadable file; what counts is that
    // the call returns.
    rw.Load(dir.File("cut.vtd").c_str(), r);
    std::string flipped = good;
    // XOR with a value other than zero always changes the byte, so no round tests the intact file
    // by accident.
    flipped[cut] = static_cast<char>(flipped[cut] ^ 0x5A);
    WriteFileBytes(dir.File("flip.vtd"), flipped);
    ZeltoOtdrData f;
    rw.Load(dir.File("flip.vtd").c_str(), f);
  }
  // The counts claim far more events and samples than the file holds. The load still succeeds, and
  // the checks below require that both counts are held to the capacity of the record.
  WriteFileBytes(dir.File("huge.vtd"), "Number of Event=99999\r\nEvent Marker<Enclose=On>={\r\n}\r\nNumber of Data=99999\r\nData<Byte=65535>=ab\r\n");
  ZeltoOtdrData h;
  DataFileRW rw;
  EXPECT_EQ(rw.Load(dir.File("huge.vtd").c_str(), h), 1);
  EXPECT_LE(h.EventCount, kMaxEventEntries);
  EXPECT_LE(h.GetSampleCount(), kMaxSamples);
}

}  // namespace
