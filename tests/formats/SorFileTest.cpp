/*
 * Tests the reading, writing, checksumming and relabelling of SOR trace files by SorFile, partly
 * against demo files on disk and partly against small images put together byte by byte. The image
 * helpers write one block at a time, and MakeImage puts a map of names and sizes in front of them;
 * a test then spoils a block, a map entry or the length and checks the result code. ParseImage
 * hands such an image to the parser in memory, while the read and write tests go through a
 * temporary directory. RecordingHost answers the calls SorFile makes to its host and keeps what it
 * was told, so warnings and load steps can be checked afterwards. For writing, MakeWritableTrace
 * fills a record whose events and result rows must agree with each other, since the expected
 * values depend on both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ZeltoAppData.h"
#include "formats/SorFile.h"
#include "platform/Bytes.h"
#include "tests/support/TestFiles.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using testing_support::TempDir;
using Bytes = std::vector<uint8_t>;

// Stands in for the record's own building of event entries from its tables, so that a trace
// read here can be written again: start, events, fibre end; 0 and 999999 read as no value.
int32_t BuildEntriesFromTables(ZeltoOtdrData& t) {
  // The two tables run in parallel: row j of the event table and row j of the result table
  // describe the same event. The row after the last event belongs to the fibre end, so four event
  // rows give six entries: start, rows 0 to 3, and the end from row 4.
  const OtdrEventTable& et = *t.EventTable;
  const OtdrResultTable& rt = *t.ResultTable;
  // Without a fibre end there are no entries at all, not even the start. The writer then has no
  // events to put out, which is how a file loaded without its events stays without them.
  if (rt.EndPosition <= 0) return t.EventCount = 0;
  // Losses only; positions, codes and markers are taken as they are, because 0 is a real value for
  // them.
  auto value = [](int32_t v) { return v == 0 || v == 999999 ? NoValue : v; };
  auto fill = [&](OtdrEventData& e, const OtdrEventRow& row, const OtdrResultRow& res) {
    e.Code = row.Code;
    e.Markers[0] = row.M1;
    e.Markers[3] = row.M2;
    e.Markers[4] = row.Y2;
    e.Markers[5] = row.M3;
    e.Position = res.Position;
    e.SpliceLoss = value(res.SpliceLoss);
    e.ReturnLoss = value(res.ReturnLoss);
    e.CumulativeLoss = value(res.CumulativeLoss);
    e.LossPerDistance = value(res.LossPerDistance);
    e.ReturnLossExact = res.ReturnLossBound == 0 ? 1 : 0;
    e.Role = EventRoleEvent;
  };
  OtdrEventData& start = t.Events[0];
  start.Markers[3] = et.StartIndex;
  start.Position = t.IndexToDistance(et.StartIndex);
  start.Role = EventRoleStart;
  // The limit leaves one row free behind the events, so that reading Rows[j] for the fibre end
  // below stays inside the tables even when they are full.
  const int32_t n = std::min<int32_t>({et.Count, rt.Count, kEventRowCount - 1});
  int32_t j = 0;
  for (; j < n; ++j) fill(t.Events[j + 1], et.Rows[j], rt.Rows[j]);
  OtdrEventData& end = t.Events[j + 1];
  // Takes the code, the markers and the splice loss from the row after the events. The assignments
  // that follow replace the marker, position and losses that the tables keep in End fields of
  // their own, so they must come after this call.
  fill(end, et.Rows[j], rt.Rows[j]);
  end.Markers[3] = et.EndIndex;
  end.Position = rt.EndPosition;
  end.ReturnLoss = value(rt.EndReturnLoss);
  end.CumulativeLoss = value(rt.EndCumulativeLoss);
  end.LossPerDistance = value(rt.EndLossPerDistance);
  end.ReturnLossExact = rt.EndReturnLossBound == 0 ? 1 : 0;
  end.Role = EventRoleEnd;
  // j events plus the start and the fibre end.
  return t.EventCount = j + 2;
}

// Host for the parser and writer that shows no windows: warnings and event load modes are stored
// in call order, approximations are only counted. A test sets settings and loadZoomMode before the
// call under test and looks at the records after it. One host used for several parses goes on
// adding to the same records.
class RecordingHost : public SorFileHost {
 public:
  ZeltoAppData& AppData() override { return settings; }
  void ShowWarning(int32_t first, int32_t second) override { warnings.emplace_back(first, second); }
  int32_t GetLoadZoomMode() override { return loadZoomMode; }
  // Wavelengths are in tenths of a nanometre, so 13000 is 1300 nm. The 1310 nm and 1550 nm traces
  // of these tests, 13100 and 15500, both give type 0.
  int32_t FiberTypeForWavelength(int32_t wavelength) override { return wavelength <= 13000 ? 1 : 0; }
  int32_t LoadEventsFromTables(ZeltoOtdrData& trace, int32_t mode) override {
    loadEventModes.push_back(mode);
    return BuildEntriesFromTables(trace);
  }
  void ApplyApproximation(ZeltoOtdrData&) override { ++approximations; }

  ZeltoAppData settings;
  std::vector<std::pair<int32_t, int32_t>> warnings;
  std::vector<int32_t> loadEventModes;
  int32_t loadZoomMode = 0;
  int32_t approximations = 0;
};

// ZELTO_SHARED_DIR has to be defined by the build as a string. The folder may be absent, so tests
// that use it check with SKIP_WITHOUT_SHARED first.
std::string SharedSor(const char* name) { return std::string(ZELTO_SHARED_DIR) + "/fixtures/sor/" + name; }

Bytes ReadBytes(const std::string& path) {
  std::string s = testing_support::ReadFileBytes(path);
  // Chooses the vector's iterator constructor, as string iterators do not convert to bytes. The
  // bytes are copied one for one, zeros included.
  return {s.begin(), s.end()};
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  testing_support::WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
}

// GTEST_SKIP returns from the function it stands in, so this has to be used directly in a test
// body and not in a helper. Checks made before it still count; what follows, including the
// remaining rounds of a loop, is not run. An empty file is treated like a missing one.
#define SKIP_WITHOUT_SHARED(path)                                                   \
  if (!testing_support::ReadFileBytes(path).size()) GTEST_SKIP() << "no " << path

// ---- images made by hand ----

struct Block {
  // Written into the map together with its NUL; it does not appear again in front of the block's
  // bytes.
  std::string name;
  Bytes bytes;
  // Changes the map entry alone. With 54 real bytes and a delta of 2 the map says 56, and the
  // following block still starts after 54.
  int32_t sizeDelta = 0;  // what the map claims beyond the real size
};

// Lays out the map, then the blocks in the same order with no gaps. Nothing is checked, so names
// may repeat, be unknown or have sizes that do not fit, which is what the tests of broken files
// rely on.
Bytes MakeImage(const std::vector<Block>& blocks) {
  // The map's own head is 2 bytes of version, 4 of size and 2 of block count. An entry adds the
  // name, its NUL and 6 bytes for version and size. The five blocks of SmallFile give 8 + 39 + 5 +
  // 30 = 82.
  size_t mapSize = 8;
  for (const Block& b : blocks) mapSize += b.name.size() + 1 + 6;
  Bytes image;
  platform::ByteWriter out(image);
  out.WriteI16(100);
  out.WriteI32(static_cast<int32_t>(mapSize));
  // The map counts itself as a block, so five blocks are stored as 6.
  out.WriteI16(static_cast<int16_t>(blocks.size() + 1));
  for (const Block& b : blocks) {
    out.WriteCString(b.name.c_str());
    out.WriteI16(100);
    out.WriteI32(static_cast<int32_t>(b.bytes.size()) + b.sizeDelta);
  }
  for (const Block& b : blocks) out.WriteBytes(b.bytes.data(), b.bytes.size());
  return image;
}

// The comment has to stay the last field: one test overwrites the final byte to take away its NUL,
// and the label test cuts the block in front of it. With the comment "label" the block has 40
// bytes and the comment begins at byte 34.
Bytes GenParamsBytes(const std::string& comment) {
  Bytes v;
  platform::ByteWriter out(v);
  out.WriteBytes("EN", 2);
  for (const char* t : {"cable", "fibre"}) out.WriteCString(t);
  out.WriteI16(1550);
  for (const char* t : {"A", "B", "code"}) out.WriteCString(t);
  out.WriteBytes("BC", 2);
  // Comes back multiplied by 20: 100 here is a REF point of 2000 in the record.
  out.WriteI32(100);  // user offset
  out.WriteCString("op");
  out.WriteCString(comment.c_str());
  return v;
}

// units must have at least two characters, as exactly two are copied. With one pulse width the
// block has 54 bytes; a further pulse width adds 10 and moves everything behind it.
Bytes FxdParamsBytes(const char* units, int16_t pulses = 1) {
  Bytes v;
  platform::ByteWriter out(v);
  out.WriteI32(0);
  out.WriteBytes(units, 2);
  out.WriteI16(15500);
  out.WriteI32(0);
  // The count and the entries written below agree, so a refusal of eleven pulse widths is due to
  // their number and not to a block that is too short.
  out.WriteI16(pulses);
  for (int16_t i = 0; i < pulses; ++i) {
    out.WriteI16(100);
    // The reader divides the spacing by 50: 500000 / 50 = 10000.
    out.WriteU32(500000);  // resolution 10000
    out.WriteI32(100);
  }
  out.WriteI32(146800);
  out.WriteI16(800);
  for (int32_t v32 : {16, 100000, 0}) out.WriteI32(v32);
  // The fifth value, 60000, lies at byte 50 of a block with one pulse width. It needs an unsigned
  // field, being above 32767.
  for (uint16_t v16 : {0, 1000, 0, 200, 60000, 3000}) out.WriteU16(v16);
  return v;
}

// One key event as stored in the file. Numbers are expected to run 1, 2, 3 and so on; the last
// event of a list is read as the fibre end whatever its code says.
struct Event {
  int16_t number;
  int32_t time;
  // Must have at least six characters, because exactly six are copied. The first gives the kind of
  // reflection, the second is E or F.
  const char* code;
  const char* comment;
  // Has the opposite sign of the return loss in the record: -40000 is read as a return loss of
  // 40000.
  int32_t reflectance = -40000;
};

// Means "write the true number of events". It lies outside the 16 bits of the count field, so it
// cannot be mistaken for a false count a test wants written, such as -2.
constexpr int32_t kCountOfEvents = INT32_MIN;

// count replaces only the number at the front; the events written are always those of the list. An
// event takes 22 bytes plus its comment and the comment's NUL, and the technique is the same for
// the whole block.
Bytes KeyEventsBytes(const std::vector<Event>& events, int32_t count = kCountOfEvents, const char* technique = "LS") {
  Bytes v;
  platform::ByteWriter out(v);
  out.WriteI16(static_cast<int16_t>(count == kCountOfEvents ? static_cast<int32_t>(events.size()) : count));
  for (const Event& e : events) {
    out.WriteI16(e.number);
    out.WriteI32(e.time);
    out.WriteI16(300);
    out.WriteI16(150);
    out.WriteI32(e.reflectance);
    out.WriteBytes(e.code, 6);
    out.WriteBytes(technique, 2);
    out.WriteCString(e.comment);
  }
  // The closing fields take 22 bytes and follow the last event directly, without a marker. A
  // reader finds them only by having counted the events correctly.
  for (int32_t v32 : {5000, 0, 0}) out.WriteI32(v32);
  out.WriteU16(30000);
  for (int32_t v32 : {0, 0}) out.WriteI32(v32);
  return v;
}

// Writes the n samples once per scale factor. With one scale the first sample is at byte 12, after
// 4 + 2 bytes for the block and 4 + 2 for the scale. No scale leaves just the 6 bytes of the
// block's head, though n is still claimed.
Bytes DataPtsBytes(int32_t n, int16_t scales = 1) {
  Bytes v;
  platform::ByteWriter out(v);
  out.WriteI32(n);
  out.WriteI16(scales);
  for (int16_t s = 0; s < scales; ++s) {
    out.WriteI32(n);
    out.WriteI16(1000);
    // The cast keeps the low 16 bits, so long lists wrap: sample 4553 is 65530 and sample 4554 is
    // 4. Tests with 20000 samples look at the result code, not at the values.
    for (int32_t i = 0; i < n; ++i) out.WriteU16(static_cast<uint16_t>(20000 + 10 * i));
  }
  return v;
}

// Fixed bytes, not computed from the image. Tests that need a true checksum use a file made by the
// writer or the demo file.
Bytes CksumBytes() { return {0x12, 0x34}; }

// Gives n events numbered from 1, 100 time units apart, with a reflection and a blank comment. As
// the last one becomes the fibre end, Events(3) leaves two rows in the tables.
std::vector<Event> Events(int32_t n) {
  std::vector<Event> v;
  for (int32_t i = 0; i < n; ++i) v.push_back({static_cast<int16_t>(i + 1), 100 * i, "1F9999", " "});
  return v;
}

// Tests replace blocks by index: 0 general, 1 fixed parameters, 2 samples, 3 key events, 4
// checksum. A change of order here has to be carried through to them.
std::vector<Block> SmallFile(const std::vector<Event>& events) {
  return {{"GenParams", GenParamsBytes("label")}, {"FxdParams", FxdParamsBytes("km")},
          {"DataPts", DataPtsBytes(50)},          {"KeyEvents", KeyEventsBytes(events)},
          {"Cksum", CksumBytes()}};
}

// Runs the parser on a copy of the image, without a file. The SorFile is gone on return, so a test
// that needs GetSorStatus makes its own.
int32_t ParseImage(const Bytes& image, ZeltoOtdrData& trace, RecordingHost& host) {
  SorFile sor(host);
  trace.RawImage = image;
  return sor.ParseSorFile(trace);
}

// The offset of a block of an image as its map gives it.
size_t BlockOffset(const Bytes& image, const std::string& name) {
  // Walks the map and adds up the sizes of the blocks in front of the one wanted. The results of
  // the reads are not looked at, so this is for images whose map is intact. In a SmallFile image
  // GenParams is at 82 and FxdParams at 82 + 40 = 122.
  platform::ByteReader in(image);
  int32_t mapSize = 0;
  int16_t blocks = 0;
  in.Skip(2);
  in.ReadI32(mapSize);
  in.ReadI16(blocks);
  size_t offset = static_cast<size_t>(mapSize);
  // Starts at 1 because the count includes the map, which has no entry of its own.
  for (int32_t i = 1; i < blocks; ++i) {
    std::string n(reinterpret_cast<const char*>(image.data() + in.Position()));
    // Steps over the name, its NUL and the 2 bytes of version, and so stops at the size.
    in.Skip(n.size() + 3);
    int32_t size = 0;
    in.ReadI32(size);
    // The first match wins. Where a name occurs twice this is not the block the parser takes,
    // which is the last.
    if (n == name) return offset;
    offset += static_cast<size_t>(size);
  }
  // Cannot be a real offset, since the map lies at the start of the image.
  return 0;
}

// ---- a trace to write ----

void MakeWritableTrace(ZeltoOtdrData& t) {
  t.Header->Wavelength = 13100;
  t.Header->PulseWidth = 500;
  t.Header->Resolution = 20000;
  t.Header->DistanceRange = 10000000;
  // -1 stands for a REF point that is not set; the file has no such state and gets 0.
  t.Header->FixedPoints[FixedPointRef] = -1;
  t.Header->ReturnLossThreshold = 70000;  // wider than the file's field
  // Stored in units of 20, so 40 becomes 2 and comes back as 40. A value that is no multiple of 20
  // would not survive the round trip.
  t.Sampling->StartOffset = 40;
  t.Sampling->SampleCount = t.Header->NumberOfData = 300;
  t.LevelOffset = 0;
  // Falls from 40000 to 34020, which stays within 16 bits, so no value is clipped on writing with
  // the level offset of 0.
  for (int32_t i = 0; i < 300; ++i) t.Samples[i] = static_cast<uint16_t>(40000 - 20 * i);
  t.SetIor(1.4682);
  t.SetBackscatterLevel(51000);
  t.AverageDone = 256;
  t.Date = 1700000000;
  t.SetLabel("fibre 12");
  t.SetCableId("C-7");
  t.SetSupplierName("Maker");
  t.SetOtherInfo("two\nlines");
  // Start, three events, fibre end; the tables carry what the writer reads from them.
  const int32_t positions[] = {40, 100000, 250000, 400000, 560000};
  // One value per entry, start first. NoValue gives a code beginning with 0, a value gives 1, and
  // a value together with the bound flag gives 2.
  const int32_t returnLosses[] = {NoValue, 45000, NoValue, 30000, 14000};
  const char* comments[] = {"", "", "splice A", " ", ""};
  t.EventCount = 5;
  for (int32_t i = 0; i < 5; ++i) {
    OtdrEventData& e = t.Events[i];
    e.Position = positions[i];
    e.ReturnLoss = returnLosses[i];
    e.SpliceLoss = i == 0 ? NoValue : 100 * i;
    e.LossPerDistance = 350;
    std::strcpy(e.Comment, comments[i]);
    e.Role = i == 0 ? EventRoleStart : (i == 4 ? EventRoleEnd : EventRoleEvent);
  }
  // Counts the events between start and fibre end. Entry i goes with row i - 1, so the end, entry
  // 4, has row 3, just behind the counted rows.
  t.ResultTable->Count = 3;
  t.ResultTable->Rows[2].ReturnLossBound = 1;  // entry 3 is a saturated reflection
  t.ResultTable->EndPosition = 560000;
  t.ResultTable->TotalLoss = 2500;
  t.ResultTable->TotalReturnLoss = 41000;
}

// ---- checksum ----

TEST(SorChecksum, CheckValueAndTheValueStoredInARealFile) {
  const char* check = "123456789";
  // 0x29B1 is the published check value of the CRC-16 with polynomial 0x1021 and start value
  // 0xFFFF for these nine digits. No input leaves the start value unchanged, as the next check
  // shows.
  EXPECT_EQ(CalcSorCrc16(reinterpret_cast<const uint8_t*>(check), 9), 0x29B1);
  EXPECT_EQ(CalcSorCrc16(nullptr, 0), 0xFFFF);

  const std::string path = SharedSor("demo_ab.sor");
  SKIP_WITHOUT_SHARED(path);
  Bytes demo = ReadBytes(path);
  ASSERT_GE(demo.size(), 2u);
  // The checksum is the last two bytes, low byte first: AB 97 on disk is 0x97AB. It covers the
  // file without these two bytes.
  const uint16_t stored = static_cast<uint16_t>(demo[demo.size() - 2] | (demo[demo.size() - 1] << 8));
  EXPECT_EQ(stored, 0x97AB);
  EXPECT_EQ(CalcSorCrc16(demo.data(), demo.size() - 2), stored);
}

// ---- a real file ----

TEST(SorRead, DemoFileFieldsMatchAnIndependentReading) {
  const std::string path = SharedSor("demo_ab.sor");
  SKIP_WITHOUT_SHARED(path);
  RecordingHost host;
  // Any value other than 0 would do; it shows that the unit really is set by the file's "mt".
  host.settings.DistanceUnit = 2;
  SorFile sor(host);
  ZeltoOtdrData t;
  ASSERT_EQ(sor.ReadSorFile(path.c_str(), t), 1);
  EXPECT_EQ(sor.GetSorStatus(), 0);
  EXPECT_EQ(t.FileType, 12);
  EXPECT_STREQ(t.Path, path.c_str());
  EXPECT_EQ(t.GetRawImageSize(), 25708);
  EXPECT_TRUE(host.warnings.empty());
  // The events are built exactly once, with mode 1.
  EXPECT_EQ(host.loadEventModes, std::vector<int32_t>{1});
  EXPECT_EQ(host.settings.DistanceUnit, 0);  // "mt"

  struct Text {
    const char* field;
    std::string actual;
    const char* expected;
  };
  const Text kTexts[] = {
      {"language", t.LanguageCode, "EN"},
      {"cable ID", t.GetCableId(), "K1 AB"},
      {"fiber ID", t.GetFiberId(), " "},
      {"location A", t.GetOriginatingLocation(), " "},
      {"location B", t.GetTerminatingLocation(), " "},
      {"cable code", t.GetCableCode(), " "},
      {"build condition", t.GetDataFlag(), "CC"},
      {"operator", t.GetInfoOperator(), "HP "},
      {"comments", t.Label, "HP Emulation SW"},
      {"supplier", t.GetSupplierName(), "Hewlett Packard"},
      {"OTDR", t.GetOtdrModel(), "E6000A "},
      {"OTDR S/N", t.GetMainframeSerial(), "3617G00108 "},
      {"module", t.GetUnitModel(), "E6008A "},
      {"module S/N", t.GetModuleSerial(), "DE37300051 "},
      {"software", t.GetSoftwareRevision(), "3.0"},
      {"other", t.GetOtherInfo(), "A3717-00051\n28.01.98 "},
  };
  for (const Text& c : kTexts) EXPECT_EQ(c.actual, c.expected) << c.field;

  struct Number {
    const char* field;
    int64_t actual;
    int64_t expected;
  };
  const Number kNumbers[] = {
      {"wavelength 1310.0 nm", t.Header->Wavelength, 13100},
      {"pulse width 1000 ns", t.Header->PulseWidth, 1000},
      // 0.02499999 us between samples: data spacing 2499999, resolution 2499999 / 50 rounded
      {"sample spacing", t.Header->Resolution, 50000},
      {"num data points", t.Sampling->SampleCount, 11776},
      {"num data points (header)", t.Header->NumberOfData, 11776},
      {"index 1.471100", t.Ior, 1471100},
      {"date/time", t.Date, 886668374},
      {"num averages", t.AverageDone, 30},
      {"averages log2", t.Sampling->AverageDoneLog2, 4},
      {"acquisition offset", t.Sampling->StartOffset, 0},
      {"start point", t.Header->StartPoint, 0},
      {"user offset", t.Header->FixedPoints[FixedPointRef], 0},
      {"loss thr 0.000 dB", t.Header->SpliceLossThreshold, 0},
      {"refl thr 0.000 dB", t.Header->ReturnLossThreshold, 0},
      {"EOT thr 5.000 dB", t.Header->FiberEndThreshold, 5000},
      {"BC -81.50 dB", t.GetBackscatterLevel(), 815 * 100 - 30000},
      {"level offset", t.LevelOffset, 0},
      {"fibre type of 1310 nm", t.FiberType, 0},
      {"key events - 1", t.EventTable->Count, 4},
      {"result rows", t.ResultTable->Count, 4},
      {"total loss 0.0", t.ResultTable->TotalLoss, 0},
      {"ORL 0.0", t.ResultTable->TotalReturnLoss, 0},
      {"entries: start, four events, end", t.EventCount, 6},
  };
  for (const Number& c : kNumbers) EXPECT_EQ(c.actual, c.expected) << c.field;
  EXPECT_STREQ(t.Header->ApproximationMethod, "LSA");
  EXPECT_DOUBLE_EQ(t.SectionIors[5], 1.4711);

  // 5.0947 m between samples, 59.995 km over all of them.
  const double kmPerUnit = ZeltoOtdrData::GetDistanceFactor(1.4711) * 1e-6;
  // Resolution counts tenths of a distance unit: 50000 is 5000 units per sample, and at this index
  // a unit is about 1.0189 mm, which gives 5.0947 m.
  EXPECT_NEAR(t.Header->Resolution * 0.1 * kmPerUnit * 1000, 5.094696792927346, 5e-5);  // spacing / 50, rounded
  // 11776 is one past the last sample, so this is the length of the whole trace.
  EXPECT_NEAR(t.IndexToDistance(11776) * kmPerUnit, 59.99515, 0.0005);
  // Samples are 65535 minus the stored values: 65.535 dB above the offset at most, 15.829 dB at least.
  const uint16_t* s = t.Samples;
  EXPECT_EQ(*std::min_element(s, s + 11776), 65535 - 65535);
  EXPECT_EQ(*std::max_element(s, s + 11776), 65535 - 15829);

  struct KeyEvent {
    double km;
    int32_t splice, returnLoss, slope;
    const char* comment;
  };
  // Five events in the file, of which the loop below checks the first four against the rows. The
  // last is the fibre end and is checked separately, as its values are kept in the End fields.
  const KeyEvent kEvents[] = {
      {0.000, 0, 50000, 0, ""},          {12.711, 209, 0, 344, ""}, {25.351, 87, 51514, 342, ""},
      {38.047, 149, 0, 344, ""},         {50.728, 13232, 16726, 344, " "},  // the fibre end keeps its blank
  };
  for (int32_t k = 0; k < 4; ++k) {
    const OtdrResultRow& row = t.ResultTable->Rows[k];
    const KeyEvent& e = kEvents[k];
    EXPECT_NEAR(row.Position * kmPerUnit, e.km, 0.0005) << k;
    EXPECT_EQ(row.SpliceLoss, e.splice) << k;
    EXPECT_EQ(row.ReturnLoss, e.returnLoss) << k;
    EXPECT_EQ(row.ReturnLossBound, 0) << k;
    EXPECT_EQ(row.LossPerDistance, e.slope) << k;
    // Entry 0 is the start, so row k belongs to entry k + 1.
    EXPECT_STREQ(t.Events[k + 1].Comment, e.comment) << k;
    EXPECT_EQ(t.EventTable->Rows[k].M2, t.DistanceToIndex(row.Position)) << k;
    EXPECT_EQ(t.EventTable->Rows[k].Code, 0) << k;
  }
  const OtdrResultTable& rt = *t.ResultTable;
  EXPECT_NEAR(rt.EndPosition * kmPerUnit, kEvents[4].km, 0.0005);
  // The splice loss has no End field; it stays in the row behind the four counted ones.
  EXPECT_EQ(rt.Rows[4].SpliceLoss, kEvents[4].splice);
  EXPECT_EQ(rt.EndReturnLoss, kEvents[4].returnLoss);
  EXPECT_EQ(rt.EndLossPerDistance, kEvents[4].slope);
  EXPECT_STREQ(t.Events[5].Comment, kEvents[4].comment);
  EXPECT_EQ(t.EventTable->EndIndex, t.DistanceToIndex(rt.EndPosition));
  EXPECT_EQ(t.EventTable->LastIndex, 11775);
  // Cumulative losses run from the first key event's level.
  EXPECT_EQ(rt.Rows[2].CumulativeLoss, t.GetLevel(t.EventTable->Rows[0].M2) - t.GetLevel(t.EventTable->Rows[2].M2));
}

TEST(SorRead, VersionTwoFilesAreRefusedWithTheLayoutResult) {
  for (const char* name : {"v2-example.sor", "v2-trailing-bytes.sor"}) {
    const std::string path = SharedSor(name);
    SKIP_WITHOUT_SHARED(path);
    RecordingHost host;
    SorFile sor(host);
    ZeltoOtdrData t;
    // Shows that a readable file with a bad layout still clears the record. A file that cannot be
    // read at all leaves it as it was, see FileFailuresLeaveTheRecordAsItWas.
    t.SetOtdrModel("old");
    EXPECT_EQ(sor.ReadSorFile(path.c_str(), t), 0) << name;
    EXPECT_EQ(sor.GetSorStatus(), SorStatusLayout) << name;
    EXPECT_STREQ(t.GetOtdrModel(), "") << name;
    EXPECT_TRUE(host.loadEventModes.empty()) << name;
    EXPECT_TRUE(host.warnings.empty()) << name;
    EXPECT_EQ(sor.ReadSorLabel(path.c_str()), nullptr) << name;
  }
}

// ---- writing ----

TEST(SorWrite, WriteReadWriteGivesTheSameBytesAndTheMapSizes) {
  TempDir dir;
  struct Case {
    const char* name;
    bool events;
    int32_t mapSize;
    int16_t blockCount;
  };
  // The map of seven blocks takes 8 bytes plus 90 for six entries. Leaving out KeyEvents saves its
  // 9 letters, the NUL and 6 bytes: 98 - 16 = 82.
  const Case kCases[] = {{"with key events", true, 98, 7}, {"without key events", false, 82, 6}};
  for (const Case& c : kCases) {
    RecordingHost host;
    host.settings.DistanceUnit = 1;
    SorFile sor(host);
    ZeltoOtdrData t;
    MakeWritableTrace(t);
    if (!c.events) t.EventCount = 0;
    const std::string first = dir.File(std::string("a-") + (c.events ? "1" : "0") + ".sor");
    ASSERT_EQ(sor.WriteSorFile(first.c_str(), t), 1) << c.name;
    EXPECT_EQ(t.Modified, 0) << c.name;
    const Bytes a = ReadBytes(first);
    // After a save the record holds the image just as it went to disk.
    EXPECT_EQ(Bytes(t.RawImage), a) << c.name;
    platform::ByteReader in(a);
    int32_t mapSize = 0;
    int16_t blocks = 0;
    ASSERT_TRUE(in.Skip(2) && in.ReadI32(mapSize) && in.ReadI16(blocks));
    EXPECT_EQ(mapSize, c.mapSize) << c.name;
    EXPECT_EQ(blocks, c.blockCount) << c.name;
    EXPECT_EQ(CalcSorCrc16(a.data(), a.size() - 2), a[a.size() - 2] | (a[a.size() - 1] << 8)) << c.name;

    ZeltoOtdrData back;
    ASSERT_EQ(sor.ReadSorFile(first.c_str(), back), 1) << c.name;
    EXPECT_EQ(host.settings.DistanceUnit, 1) << c.name;  // written "mi", read back as mile
    const std::string second = first + ".again.sor";
    ASSERT_EQ(sor.WriteSorFile(second.c_str(), back), 1) << c.name;
    // Whatever the format cannot hold has to be lost in the first write. A difference here means
    // that a field changes on each save, by rounding or by a default put in its place.
    EXPECT_EQ(ReadBytes(second), a) << c.name;
  }
}

TEST(SorWrite, RealFileSurvivesReadWriteReadWrite) {
  const std::string path = SharedSor("demo_ab.sor");
  SKIP_WITHOUT_SHARED(path);
  TempDir dir;
  RecordingHost host;
  SorFile sor(host);
  ZeltoOtdrData t;
  ASSERT_EQ(sor.ReadSorFile(path.c_str(), t), 1);
  ASSERT_EQ(sor.WriteSorFile(dir.File("a.sor").c_str(), t), 1);
  ZeltoOtdrData back;
  ASSERT_EQ(sor.ReadSorFile(dir.File("a.sor").c_str(), back), 1);
  ASSERT_EQ(sor.WriteSorFile(dir.File("b.sor").c_str(), back), 1);
  // Compares the two written files with each other, not with the demo file, whose bytes the writer
  // is not asked to reproduce.
  EXPECT_EQ(ReadBytes(dir.File("a.sor")), ReadBytes(dir.File("b.sor")));
  EXPECT_EQ(back.ResultTable->Rows[4].SpliceLoss, 13232);  // the fibre end's loss is kept
  EXPECT_STREQ(sor.ReadSorLabel(dir.File("b.sor").c_str()), "HP Emulation SW");
}

TEST(SorWrite, FieldsAsWrittenAndReadBack) {
  TempDir dir;
  RecordingHost host;
  SorFile sor(host);
  ZeltoOtdrData t;
  MakeWritableTrace(t);
  const std::string path = dir.File("t.sor");
  ASSERT_EQ(sor.WriteSorFile(path.c_str(), t), 1);
  const Bytes image = ReadBytes(path);

  // Event codes by reflectance and bound flag, the fibre end marked "E"; an empty comment is
  // written as a blank.
  const size_t key = BlockOffset(image, "KeyEvents");
  ASSERT_NE(key, 0u);
  // In order: return loss 45000, none, 30000 with the bound flag, and the end with 14000. The last
  // two letters are the technique, which directly follows the six of the code.
  const char* kCodes[] = {"1F9999LS", "0F9999LS", "2F9999LS", "1E9999LS"};
  // Skips the event count; at then points to the start of an event.
  size_t at = key + 2;
  for (int32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[at + 14]), 8), kCodes[k]) << k;
    const std::string comment(reinterpret_cast<const char*>(&image[at + 22]));
    EXPECT_EQ(comment, k == 1 ? "splice A" : " ") << k;
    // 22 fixed bytes, the comment and its NUL. The stride differs from event to event, so they
    // have to be walked in order.
    at += 22 + comment.size() + 1;
  }
  const size_t fxd = BlockOffset(image, "FxdParams");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[fxd + 4]), 2), "km");
  // Byte 50 holds only while one pulse width is written. 70000 does not fit into 16 bits and is
  // held at 65535; cut to its low bits it would have been 4464.
  uint16_t reflectanceThreshold = static_cast<uint16_t>(image[fxd + 50] | (image[fxd + 51] << 8));
  EXPECT_EQ(reflectanceThreshold, 65535);

  ZeltoOtdrData back;
  ASSERT_EQ(sor.ReadSorFile(path.c_str(), back), 1);
  struct Number {
    const char* field;
    int64_t actual;
    int64_t expected;
  };
  // Expected values are those set in MakeWritableTrace, apart from three the format changes: the
  // unset REF point, the threshold of 70000 and the missing return loss, which reads as 0 in the
  // table.
  const Number kNumbers[] = {
      {"unset REF is written as 0", back.Header->FixedPoints[FixedPointRef], 0},
      {"resolution", back.Header->Resolution, 20000},
      {"start offset loses what /20 drops", back.Sampling->StartOffset, 40},
      {"range", back.Header->DistanceRange, 10000000},
      {"IOR", back.Ior, 1468200},
      {"back-scatter", back.GetBackscatterLevel(), 51000},
      {"averages", back.AverageDone, 256},
      {"date", back.Date, 1700000000},
      {"return-loss threshold", back.Header->ReturnLossThreshold, 65535},
      {"samples", back.Sampling->SampleCount, 300},
      {"level 150", back.GetLevel(150), 40000 - 20 * 150},
      {"entries", back.EventCount, 5},
      {"bound flag of the saturated reflection", back.ResultTable->Rows[2].ReturnLossBound, 1},
      {"return loss of the saturated reflection", back.ResultTable->Rows[2].ReturnLoss, 30000},
      {"no reflection", back.ResultTable->Rows[1].ReturnLoss, 0},
      {"end position", back.ResultTable->EndPosition, 560000},
      {"end return loss", back.ResultTable->EndReturnLoss, 14000},
      {"total loss", back.ResultTable->TotalLoss, 2500},
      {"total return loss", back.ResultTable->TotalReturnLoss, 41000},
  };
  for (const Number& c : kNumbers) EXPECT_EQ(c.actual, c.expected) << c.field;
  // Blank comments read back empty, except at the fibre end, which keeps the blank.
  const char* kComments[] = {"", "splice A", "", " "};
  for (int32_t i = 0; i < 4; ++i) EXPECT_STREQ(back.Events[i + 1].Comment, kComments[i]) << i;
  EXPECT_STREQ(back.Label, "fibre 12");
  EXPECT_STREQ(back.GetOtherInfo(), "two\nlines");
  EXPECT_STREQ(back.LanguageCode, "JA");
}

// The fibre end's code takes its first character by the same rule as every other event.
TEST(SorWrite, TheFibreEndIsMarkedEWhateverItsReflection) {
  struct Case {
    int32_t returnLoss;
    int16_t bound;
    const char* code;
  };
  // The second character stays E throughout; only the first follows the return loss and the bound
  // flag.
  const Case kCases[] = {{NoValue, 0, "0E9999"}, {14000, 0, "1E9999"}, {14000, 1, "2E9999"}};
  for (const Case& c : kCases) {
    RecordingHost host;
    SorFile sor(host);
    ZeltoOtdrData t;
    MakeWritableTrace(t);
    t.Events[4].ReturnLoss = c.returnLoss;
    t.ResultTable->Rows[3].ReturnLossBound = c.bound;  // the end's row follows the three events
    // Builds the image in the record alone, so no directory is needed.
    ASSERT_EQ(sor.BuildSorImage(t), 1) << c.code;
    const Bytes& image = t.RawImage;
    size_t at = BlockOffset(image, "KeyEvents") + 2;
    for (int32_t k = 0; k < 4; ++k) {
      const std::string code(reinterpret_cast<const char*>(&image[at + 14]), 6);
      // For the three events before the end only the F9999 part is checked; the first character is
      // compared with itself.
      EXPECT_EQ(code, k == 3 ? std::string(c.code) : code.substr(0, 1) + "F9999") << c.code << " " << k;
      at += 22 + std::strlen(reinterpret_cast<const char*>(&image[at + 22])) + 1;
    }
  }
}

TEST(SorWrite, SampleValuesByLevelKindAreHeldInSixteenBits) {
  struct Case {
    const char* name;
    int32_t encoding, levelOffset, steps, fileType;
    uint16_t raw;
    uint16_t written;
  };
  // A level L is written as 65535 - L, with L held to 0 to 65535 first. Raw 60000 plus the offset
  // 12041 is 72041 and gives 0. Raw 0 counts as no signal and gives 65535 without the offset being
  // added. With level steps the offset is left out, 65535 - 30000 = 35535, except for file type 1,
  // where it is added: 65535 - 42041 = 23494.
  const Case kCases[] = {
      {"level above a zero offset", LevelEncodingPlain, 0, 0, 12, 30000, 65535 - 30000},
      {"no signal", LevelEncodingPlain, 12041, 0, 0, 0, 65535},
      {"level beyond 16 bits", LevelEncodingPlain, 12041, 0, 0, 60000, 0},
      {"instrument levels lose the offset", LevelEncodingPlain, 12041, 1, 0, 30000, 65535 - 30000},
      {"TRB levels are written whole", LevelEncodingPlain, 12041, 1, 1, 30000, 65535 - 42041},
      {"negative difference", LevelEncodingDifference, 12041, 0, 0, 100, 65535},
  };
  for (const Case& c : kCases) {
    RecordingHost host;
    SorFile sor(host);
    ZeltoOtdrData t;
    t.LevelEncoding = c.encoding;
    t.LevelOffset = c.levelOffset;
    t.LevelStepData.Count = c.steps;
    t.FileType = c.fileType;
    t.Sampling->SampleCount = 1;
    t.Samples[0] = c.raw;
    ASSERT_EQ(sor.BuildSorImage(t), 1) << c.name;
    const Bytes& image = t.RawImage;
    const size_t data = BlockOffset(image, "DataPts");
    // Byte 12 is the first sample, behind the head of the block and that of its single scale.
    EXPECT_EQ(image[data + 12] | (image[data + 13] << 8), c.written) << c.name;
  }
}

TEST(SorWrite, FailuresReportStatusThreeAndWriteNothing) {
  TempDir dir;
  RecordingHost host;
  SorFile sor(host);

  ZeltoOtdrData t;
  MakeWritableTrace(t);
  const std::string missingDir = dir.File("no/such/dir.sor");
  EXPECT_EQ(sor.WriteSorFile(missingDir.c_str(), t), 0);
  EXPECT_EQ(sor.GetSorStatus(), SorStatusIoFailed);
  // After a failed save the trace still counts as changed, though its path is already the new one.
  EXPECT_EQ(t.Modified, 1);
  EXPECT_STREQ(t.Path, missingDir.c_str());
  // 98 bytes is the map alone, so a larger image has its blocks as well.
  EXPECT_GT(t.GetRawImageSize(), 98);  // the image was built and is kept

  // Texts that would make the image larger than a SOR file may be.
  ZeltoOtdrData big;
  MakeWritableTrace(big);
  // A recognisable old image, to show that a refused build does not replace it. This differs from
  // the failure above, where the build worked and only the file could not be written.
  big.RawImage = {1, 2, 3};
  big.SetOtherInfo(std::string(70000, 'x').c_str());
  const std::string path = dir.File("big.sor");
  EXPECT_EQ(sor.WriteSorFile(path.c_str(), big), 0);
  EXPECT_EQ(sor.GetSorStatus(), SorStatusIoFailed);
  EXPECT_EQ(big.RawImage, (Bytes{1, 2, 3}));
  EXPECT_TRUE(testing_support::ReadFileBytes(path).empty());
}

// ---- layout rules on small images ----

TEST(SorRead, DistanceUnitSettingFollowsTheFile) {
  struct Case {
    const char* units;
    int32_t unit;
  };
  const Case kCases[] = {{"km", 0}, {"mt", 0}, {"kf", 2}, {"ft", 2}, {"mi", 1}, {"xx", 7}, {"KM", 7}};
  for (const Case& c : kCases) {
    RecordingHost host;
    // 7 is a value that no unit in the table sets, so finding it afterwards means the setting was
    // left alone. Unknown units do not make the file fail, and upper case is unknown.
    host.settings.DistanceUnit = 7;
    ZeltoOtdrData t;
    std::vector<Block> blocks = SmallFile(Events(3));
    blocks[1].bytes = FxdParamsBytes(c.units);
    ASSERT_EQ(ParseImage(MakeImage(blocks), t, host), 1) << c.units;
    EXPECT_EQ(host.settings.DistanceUnit, c.unit) << c.units;
  }
}

TEST(SorRead, KeyEventCountsAndSequence) {
  struct Case {
    const char* name;
    std::vector<Event> events;
    int32_t count;  // as the block claims
    int32_t parsed;
    int32_t rows;
  };
  std::vector<Event> outOfSequence = Events(5);
  outOfSequence[3].number = 9;
  // The last event is the fibre end and takes no row, so one event gives 0 rows. At most 100 rows
  // are kept: 102 events are still read, 103 are refused.
  const Case kCases[] = {
      {"one event: no rows, but a fibre end", Events(1), kCountOfEvents, 1, 0},
      {"102 events: 100 rows and the end", Events(102), kCountOfEvents, 1, 100},
      {"103 events", Events(103), kCountOfEvents, 0, 0},
      {"a negative count", Events(1), -2, 0, 0},
  };
  for (const Case& c : kCases) {
    RecordingHost host;
    ZeltoOtdrData t;
    std::vector<Block> blocks = SmallFile(c.events);
    blocks[3].bytes = KeyEventsBytes(c.events, c.count);
    EXPECT_EQ(ParseImage(MakeImage(blocks), t, host), c.parsed) << c.name;
    if (c.parsed) {
      EXPECT_EQ(t.EventTable->Count, c.rows) << c.name;
    }
  }

  // An event out of sequence ends the list; the block then has another size than its map
  // says, so its events are dropped with one warning and the file still loads.
  TempDir dir;
  std::vector<Block> blocks = SmallFile(outOfSequence);
  blocks[3].bytes = KeyEventsBytes(outOfSequence);
  WriteBytes(dir.File("seq.sor"), MakeImage(blocks));
  RecordingHost host;
  SorFile sor(host);
  ZeltoOtdrData t;
  // Has to go through ReadSorFile. ParseSorFile alone returns 0 for key events whose size differs
  // from the map, as the table in CorruptedImagesGiveTheLayoutResult shows.
  ASSERT_EQ(sor.ReadSorFile(dir.File("seq.sor").c_str(), t), 1);
  EXPECT_EQ(sor.GetSorStatus(), 0);
  EXPECT_EQ(host.warnings, (std::vector<std::pair<int32_t, int32_t>>{{504, 505}}));
  EXPECT_EQ(t.EventTable->Count, 0);
  EXPECT_EQ(t.EventCount, 0);
  EXPECT_STREQ(t.Label, "label");  // the blocks after it were read
  EXPECT_EQ(t.Sampling->SampleCount, 50);
}

TEST(SorRead, CorruptedImagesGiveTheLayoutResult) {
  struct Case {
    const char* name;
    std::vector<Block> blocks;
    int32_t parsed;
  };
  // Exchanges block i for another, which may have a different name; MakeImage then works out a map
  // that fits it.
  auto with = [](size_t i, Block b) {
    std::vector<Block> v = SmallFile(Events(3));
    v[i] = std::move(b);
    return v;
  };
  // Leaves the bytes intact and makes only the map wrong, so that a failure comes from the
  // comparison of sizes.
  auto sized = [](size_t i, int32_t delta) {
    std::vector<Block> v = SmallFile(Events(3));
    v[i].sizeDelta = delta;
    return v;
  };
  Bytes unterminated = GenParamsBytes("label");
  // The final byte is the comment's NUL. Without it the text would run on into the next block.
  unterminated.back() = 'X';
  Bytes supUnterminated = {'a', 0, 'b'};
  // The limits are tested on both sides: 20000 samples and ten pulse widths pass, one more fails.
  // Putting a block in place of the checksum or the general parameters also shows that a file
  // parses without them. The misspelt genparams passes with two meaningless bytes because a block
  // of unknown name is not looked into.
  const Case kCases[] = {
      {"intact", SmallFile(Events(3)), 1},
      {"comment without its NUL", with(0, {"GenParams", unterminated}), 0},
      {"supplier text without its NUL", with(0, {"SupParams", supUnterminated}), 0},
      {"more data points than a trace holds", with(2, {"DataPts", DataPtsBytes(20001)}), 0},
      {"20000 data points", with(2, {"DataPts", DataPtsBytes(20000)}), 1},
      {"eleven scale factors", with(2, {"DataPts", DataPtsBytes(5, 11)}), 0},
      {"no scale factor", with(2, {"DataPts", DataPtsBytes(5, 0)}), 0},
      {"eleven pulse widths", with(1, {"FxdParams", FxdParamsBytes("km", 11)}), 0},
      {"ten pulse widths", with(1, {"FxdParams", FxdParamsBytes("km", 10)}), 1},
      {"checked block shorter than its map says", sized(1, 2), 0},
      {"last block longer than the file: the walk ends at the file end", sized(4, 2), 1},
      {"key events of another size", sized(3, -2), 0},
      {"negative block size", sized(2, -100000), 0},
      {"unknown block is skipped", with(4, {"Vendor", {1, 2, 3, 4, 5}}), 1},
      {"a block name is case-sensitive", with(0, {"genparams", {9, 9}}), 1},
  };
  for (const Case& c : kCases) {
    RecordingHost host;
    ZeltoOtdrData t;
    SorFile sor(host);
    t.RawImage = MakeImage(c.blocks);
    EXPECT_EQ(sor.ParseSorFile(t), c.parsed) << c.name;
  }
}

TEST(SorRead, TruncatedFilesAndTheMapItself) {
  RecordingHost host;
  ZeltoOtdrData good;
  const Bytes image = MakeImage(SmallFile(Events(3)));
  ASSERT_EQ(ParseImage(image, good, host), 1);
  // Runs from an empty image to one that lacks a single byte, so the cut falls once at every place
  // in the map and in the blocks.
  for (size_t n = 0; n < image.size(); ++n) {
    ZeltoOtdrData t;
    EXPECT_EQ(ParseImage(Bytes(image.begin(), image.begin() + static_cast<long>(n)), t, host), 0) << n;
  }
  Bytes longer = image;
  longer.push_back(0);
  ZeltoOtdrData t;
  EXPECT_EQ(ParseImage(longer, t, host), 0) << "a byte beyond the last block";

  struct Patch {
    const char* name;
    size_t offset;
    std::vector<uint8_t> bytes;
  };
  // The image has 386 bytes and a map of 82. A map size of 255 still lies within the file but past
  // the entries, 20 ends inside the first entry, and 65536 is past the file. The block count at
  // byte 6 should be 6, so 9 asks for entries that are not there.
  const Patch kPatches[] = {
      {"map size beyond its entries", 2, {0xFF, 0, 0, 0}},
      {"map size inside its entries", 2, {20, 0, 0, 0}},
      {"no blocks at all", 6, {0, 0}},
      {"more blocks than the map holds", 6, {9, 0}},
      {"map size beyond the file", 2, {0, 0, 1, 0}},
  };
  for (const Patch& p : kPatches) {
    // A fresh copy for each patch, so that one fault is tested at a time.
    Bytes bad = image;
    std::copy(p.bytes.begin(), p.bytes.end(), bad.begin() + static_cast<long>(p.offset));
    ZeltoOtdrData r;
    EXPECT_EQ(ParseImage(bad, r, host), 0) << p.name;
  }

  // A real file cut anywhere is refused, never read past its end.
  const std::string path = SharedSor("demo_ab.sor");
  SKIP_WITHOUT_SHARED(path);
  const Bytes demo = ReadBytes(path);
  // Steps of 61 bytes keep the number of parses down to 422 for this file of 25708 bytes.
  for (size_t n = 0; n < demo.size(); n += 61) {
    ZeltoOtdrData r;
    EXPECT_EQ(ParseImage(Bytes(demo.begin(), demo.begin() + static_cast<long>(n)), r, host), 0) << n;
  }
  Bytes wrongSum = demo;
  wrongSum.back() ^= 0xFF;
  ZeltoOtdrData r;
  EXPECT_EQ(ParseImage(wrongSum, r, host), 1) << "the checksum is never held against a file";
}

TEST(SorRead, EventCodeAndTechniqueOfTheKeyEvents) {
  // Only a code beginning with 2 and a reflectance make the return loss a bound.
  const std::vector<Event> events = {{1, 0, "2F9999", " ", 0},
                                     {2, 100, "2F9999", " ", -30000},
                                     {3, 200, "1F9999", " ", -30000},
                                     {4, 300, "2E9999", " ", -20000}};
  struct Case {
    const char* technique;
    const char* method;
  };
  // The technique is compared with case: "2P" gives TPA, while "2p" is treated like any other text
  // and gives LSA.
  for (const Case& c : {Case{"2P", "TPA"}, Case{"LS", "LSA"}, Case{"2p", "LSA"}}) {
    RecordingHost host;
    ZeltoOtdrData t;
    std::vector<Block> blocks = SmallFile(events);
    blocks[3].bytes = KeyEventsBytes(events, kCountOfEvents, c.technique);
    ASSERT_EQ(ParseImage(MakeImage(blocks), t, host), 1) << c.technique;
    EXPECT_STREQ(t.Header->ApproximationMethod, c.method) << c.technique;
    const OtdrResultTable& rt = *t.ResultTable;
    // The code begins with 2, but a reflectance of 0 means no reflection, so there is nothing to
    // be a bound.
    EXPECT_EQ(rt.Rows[0].ReturnLossBound, 0) << c.technique;
    EXPECT_EQ(rt.Rows[1].ReturnLossBound, 1) << c.technique;
    EXPECT_EQ(rt.Rows[2].ReturnLossBound, 0) << c.technique;
    EXPECT_EQ(rt.EndReturnLossBound, 1) << c.technique;
    // The fourth event is the fibre end: its -20000 changes sign and goes to the End fields, not
    // to a counted row.
    EXPECT_EQ(rt.EndReturnLoss, 20000) << c.technique;
  }
}

TEST(SorRead, FileFailuresLeaveTheRecordAsItWas) {
  TempDir dir;
  RecordingHost host;
  SorFile sor(host);
  // One byte more than a 16-bit size can express. It is refused with the I/O status and not the
  // layout status that its zeros would otherwise earn.
  WriteBytes(dir.File("huge.sor"), Bytes(65536, 0));
  for (const std::string& path : {dir.File("missing.sor"), dir.File("huge.sor")}) {
    ZeltoOtdrData t;
    t.SetOtdrModel("kept");
    EXPECT_EQ(sor.ReadSorFile(path.c_str(), t), 0) << path;
    EXPECT_EQ(sor.GetSorStatus(), SorStatusIoFailed) << path;
    EXPECT_STREQ(t.GetOtdrModel(), "kept") << path;
    // 6 is what a new record holds; a file that was read sets 12.
    EXPECT_EQ(t.FileType, 6) << path;
    EXPECT_EQ(sor.ReadSorLabel(path.c_str()), nullptr) << path;
    EXPECT_EQ(sor.GetSorStatus(), SorStatusIoFailed) << path;
  }
}

TEST(SorRead, LoadServicesAfterTheWalk) {
  RecordingHost host;
  host.loadZoomMode = 1;
  ZeltoOtdrData t;
  // Makes the load call the host's ApplyApproximation, which is counted below.
  t.ApproximationApplied = 1;
  t.ViewState.YZoom = 2.0;
  t.Header->DisplayTopLevel = 48160;
  ASSERT_EQ(ParseImage(MakeImage(SmallFile(Events(3))), t, host), 1);
  EXPECT_EQ(host.approximations, 1);
  // 48160 - 35000 = 13160. The zoom and the top level are set before the parse and are used by it,
  // so the parse does not reset them.
  EXPECT_EQ(t.ViewState.YOffset, 48160 - 35000);
  EXPECT_EQ(t.FiberType, 0);  // 1550 nm
  EXPECT_EQ(t.Header->FixedPoints[FixedPointRef], 2000);
  EXPECT_EQ(t.Header->Resolution, 10000);

  // Uses the same host, whose zoom mode is still 1; only the record is new.
  ZeltoOtdrData low;
  low.ViewState.YZoom = 1.0;
  ASSERT_EQ(ParseImage(MakeImage(SmallFile(Events(3))), low, host), 1);
  EXPECT_EQ(low.ViewState.YOffset, 0);  // a negative offset is held at 0
}

TEST(SorLabel, CommentOfTheGeneralParameters) {
  TempDir dir;
  RecordingHost host;
  SorFile sor(host);
  struct Case {
    const char* name;
    Bytes image;
    std::optional<std::string> label;  // none: no label
  };
  const std::string longText(300, 'L');
  Bytes cut = MakeImage(SmallFile(Events(3)));
  // Keeps 20 of the block's 40 bytes, which ends the file 14 bytes before the comment begins.
  cut.resize(BlockOffset(cut, "GenParams") + 20);
  const Case kCases[] = {
      {"short", MakeImage(SmallFile(Events(3))), "label"},
      {"long, cut to 255 bytes", MakeImage({{"GenParams", GenParamsBytes(longText)}}), longText.substr(0, 255)},
      {"file ends inside the block", cut, std::nullopt},
  };
  for (const Case& c : kCases) {
    const std::string path = dir.File(std::string(c.name) + ".sor");
    WriteBytes(path, c.image);
    const char* label = sor.ReadSorLabel(path.c_str());
    if (c.label) {
      // Must stop the test here, because the string built on the next line may not be made from a
      // null pointer.
      ASSERT_NE(label, nullptr) << c.name;
      EXPECT_EQ(std::string(label), *c.label) << c.name;
    } else {
      EXPECT_EQ(label, nullptr) << c.name;
    }
  }
}

}  // namespace

namespace {

// A map that lists the general parameters twice: the reader takes the last block, so a new
// label must land there too, or a save under the new label reads back with the old one.
TEST(SorLabel, RelabelChangesTheBlockTheReaderTakes) {
  RecordingHost host;
  std::vector<Block> blocks = SmallFile(Events(3));
  // Goes in front, so the old text "label" is in the last block and "first" in the one that has to
  // be ignored.
  blocks.insert(blocks.begin(), {"GenParams", GenParamsBytes("first")});
  Bytes image = MakeImage(blocks);
  ZeltoOtdrData before;
  ASSERT_EQ(ParseImage(image, before, host), 1);
  EXPECT_STREQ(before.Label, "label");
  // "renamed" is two letters longer than "label". The block has to grow and its size in the map
  // with it, or the blocks behind it would be looked for in the wrong place and the parse below
  // would fail.
  ASSERT_EQ(SorFile::RelabelImage(image, "renamed"), 1);
  ZeltoOtdrData after;
  ASSERT_EQ(ParseImage(image, after, host), 1);
  EXPECT_STREQ(after.Label, "renamed");
}

}  // namespace
