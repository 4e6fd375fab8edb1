/*
 * Checks the master of a report from its parts up to its text file: the tolerance with its unit,
 * the bounded event array, then writing, reading and the line and token helpers. The tests that
 * touch files as a MasterFile run in a fixture that installs two global hooks, one giving the
 * distance unit and one taking error texts, and removes them afterwards. Read works against the
 * current master: direction mode and event count have to be set before it, and a file that differs
 * from them changes nothing. Event distances are whole numbers of 10^-6 km in memory, whatever
 * unit the file uses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "report/MasterFile.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

// A value is kept in km, or as a fraction for %, next to the unit it was given in. Unit -1 stands
// for the value's own unit, and a default value is 3 %.
TEST(ToleranceValue, ConvertsAndClampsAcrossUnits) {
  ToleranceValue def;
  EXPECT_EQ(def.GetUnit(), 0);
  EXPECT_DOUBLE_EQ(def.GetValue(-1), 3.0);
  EXPECT_STREQ(def.GetUnitName(-1), "%");

  struct Case {
    double value;
    int32_t unit;
    double stored;  // km, or a fraction for %
    int32_t readUnit;
    double read;
  };
  // The upper limit depends on the unit given, not on the stored km: km go up to 100, while 2000
  // feet are cut to 1000 feet, about 0.3048 km. Reading converts from the stored value, so 500 m
  // gives 0.5 in km and 500 in m.
  const Case kCases[] = {
      {500, 2, 0.5, 1, 0.5},          // 500 m
      {500, 2, 0.5, 2, 500},
      {0.001, 1, 0.01, 1, 0.01},      // below the minimum
      {200, 0, 1.0, 0, 100},          // above the maximum: 100 %
      {1, 5, 1.609344, 1, 1.609344},  // one mile
      {1, 3, 0.3048, 4, 1000},        // one kf is a thousand feet
      {2000, 4, 1000 / 3280.839895013123, 4, 1000},  // feet clamp at 1000
      {NAN, 1, 0.01, 1, 0.01},        // no number: the minimum
  };
  for (const auto& c : kCases) {
    ToleranceValue t(c.value, c.unit);
    EXPECT_EQ(t.GetUnit(), c.unit);
    EXPECT_NEAR(t.StoredValue(), c.stored, 1e-12) << c.value << " " << c.unit;
    EXPECT_NEAR(t.GetValue(c.readUnit), c.read, 1e-9) << c.value << " " << c.unit;
  }

  ToleranceValue t(2, 1);
  t.Set(300, -1);  // the own unit (km), clamped at 100
  EXPECT_DOUBLE_EQ(t.GetValue(-1), 100);
  ToleranceValue copy;
  // Assign takes the unit along with the value; 100 km read in unit 2 gives 100000 m.
  copy.Assign(t);
  EXPECT_EQ(copy.GetUnit(), 1);
  EXPECT_DOUBLE_EQ(copy.GetValue(2), 100000);
}

// The event number is the index of the last event, so the count is one more: number 1 means two
// events. A one-way master counts none for the second direction.
TEST(MasterFileData, DefaultsAndBoundedEvents) {
  auto m = std::make_unique<MasterFileData>();
  EXPECT_EQ(m->GetEventNum(), 1);
  EXPECT_EQ(m->GetEventCount(0), 2);
  EXPECT_EQ(m->GetEventCount(1), 0);
  EXPECT_EQ(m->GetDirectionCount(), 1);
  EXPECT_EQ(m->Event[151].Used[1], 1);
  EXPECT_EQ(m->Event[151].Point[0], -1);

  MasterEventData ev;
  ev.Distance[0] = 42;
  // Emptied first: the two default events would otherwise take two places, and the last two adds
  // would fail.
  m->SetEventCount(0, 0);
  for (int32_t i = 0; i < kMaxMasterEvents; ++i) ASSERT_EQ(m->AddEvent(ev), 1) << i;
  EXPECT_EQ(m->GetEventCount(0), kMaxMasterEvents);
  EXPECT_EQ(m->AddEvent(ev), 0);  // full: nothing is written past the array
  EXPECT_EQ(m->GetEventCount(0), kMaxMasterEvents);
  // Number 500 would mean 501 events, so it is cut until the count fits the array. A negative
  // count is bounded at the other end and leaves event number 0.
  m->SetEventNum(500);
  EXPECT_EQ(m->GetEventCount(0), kMaxMasterEvents);
  m->SetEventCount(-4, 0);
  EXPECT_EQ(m->GetEventNum(), 0);
  // An index one past the last event reads as 0 and does not touch memory behind the array.
  EXPECT_EQ(m->GetEventDistance(0, kMaxMasterEvents), 0);
}

// The hooks are functions without a context argument, so what they return or collect has to live
// at file level. SetUp resets both values for each test.
int32_t g_unit = 0;
int32_t TestUnit() { return g_unit; }
std::string g_errors;
// Appends, so a comparison with a single message also proves that it was reported only once.
void CollectError(const char* text) { g_errors += text; }

class MasterFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_unit = 0;
    g_errors.clear();
    SetMasterDistanceUnitSource(TestUnit);
    SetReportErrorSink(CollectError);
  }
  // The hooks outlive the fixture unless they are cleared; a later test would still read its unit
  // and send its errors here.
  void TearDown() override {
    SetMasterDistanceUnitSource(nullptr);
    SetReportErrorSink(nullptr);
  }

  // The one-way master of three events the file layout is known by.
  static std::unique_ptr<MasterFile> CableA() {
    // Event number 2 gives the indexes 0 to 2. Distance 1250000 is written as 1.250000 km,
    // Connector as C, Used 0 as a star after the type, and End as the word End.
    auto m = std::make_unique<MasterFile>();
    m->SetLabel("Cable A");
    m->SetEventNum(2);
    m->Event[0].Distance[0] = 1250000;
    m->Event[0].Connector[0] = 1;
    m->Event[1].Distance[0] = 2000000;
    m->Event[1].Used[0] = 0;
    m->Event[2].Distance[0] = 3512300;
    m->Event[2].End[0] = 1;
    return m;
  }

  TempDir dir_;
};

// Keys are padded to 16 columns and each distance is 10 wide after the tab. The two tolerances are
// the defaults, since CableA sets none.
const char kCableA[] =
    "Label           Cable A\r\n"
    "MeasMode        1Way\r\n"
    "UpDownDiff      3.00%\r\n"
    "M2Y2Diff        3.00%\r\n"
    "DistanceUnit    km\r\n"
    "Data\r\n"
    "{\r\n"
    "\t  1.250000 C\r\n"
    "\t  2.000000 N *\r\n"
    "\t  3.512300 End\r\n"
    "}\r\n";

TEST_F(MasterFileTest, WritesTheKnownLayoutByteForByte) {
  auto m = CableA();
  std::string path = dir_.File("a.STD");
  ASSERT_EQ(m->Write(path.c_str()), 1);
  EXPECT_EQ(ReadFileBytes(path), kCableA);
  EXPECT_STREQ(m->GetPath(), path.c_str());

  // Two way, another unit and tolerances: both distances, the unit's name after the value.
  m->SetMeasMode(1);
  // In miles the first event becomes 1.25 / 1.609344 = 0.776714 and 1.000000, the line looked for
  // below.
  m->Event[0].Distance[1] = 1609344;  // one mile
  m->SetUpDownDiff(ToleranceValue(0.5, 5));
  m->SetM2Y2Diff(ToleranceValue(25, 2));
  // The distance unit has its own numbering: 1 is the mile here, while in a ToleranceValue 1 is km
  // and 5 is the mile.
  g_unit = 1;
  ASSERT_EQ(m->Write(nullptr), 1);  // null: the master's own path
  std::string text = ReadFileBytes(path);
  EXPECT_NE(text.find("MeasMode        2Way\r\n"), std::string::npos);
  EXPECT_NE(text.find("UpDownDiff      0.50mile\r\n"), std::string::npos);
  EXPECT_NE(text.find("M2Y2Diff        25.00m\r\n"), std::string::npos);
  EXPECT_NE(text.find("DistanceUnit    mile\r\n"), std::string::npos);
  EXPECT_NE(text.find("\t  0.776714   1.000000 C\r\n"), std::string::npos);
}

// State 0 is a master taken over, 1 a readable file whose direction mode or event count differs, 2
// a file that can't be opened or parsed. Only state 0 may replace label, path and events.
TEST_F(MasterFileTest, ReadTakesOnlyAMatchingMaster) {
  std::string path = dir_.File("a.STD");
  WriteFileBytes(path, kCableA);
  struct Case {
    const char* name;
    int32_t measMode;
    int32_t eventNum;
    const char* path;
    int32_t result;
    int32_t state;
  };
  const Case kCases[] = {
      {"matching", 0, 2, path.c_str(), 1, 0},
      {"more events", 0, 3, path.c_str(), 0, 1},
      {"fewer events", 0, 1, path.c_str(), 0, 1},
      {"two way", 1, 2, path.c_str(), 0, 1},
      {"missing file", 0, 2, "/nonexistent/a.STD", 0, 2},
  };
  for (const auto& c : kCases) {
    auto m = std::make_unique<MasterFile>();
    m->SetMeasMode(c.measMode);
    m->SetEventNum(c.eventNum);
    // The old path and the cleared flag are there to be seen: after a refused Read both must still
    // stand, after a good one both must have changed.
    m->SetPath("/old.STD");
    m->SetModified(0);
    EXPECT_EQ(m->Read(c.path), c.result) << c.name;
    EXPECT_EQ(m->GetReadState(), c.state) << c.name;
    if (c.result) {
      EXPECT_STREQ(m->GetLabel(), "Cable A");
      EXPECT_STREQ(m->GetPath(), path.c_str());
      EXPECT_EQ(m->GetModified(), 1);
      EXPECT_EQ(m->Event[0].Distance[0], 1250000);
      EXPECT_EQ(m->Event[0].Connector[0], 1);
      EXPECT_EQ(m->Event[1].Used[0], 0);
      EXPECT_EQ(m->Event[1].Connector[0], 0);
      EXPECT_EQ(m->Event[2].End[0], 1);
      EXPECT_EQ(m->Event[2].Distance[0], 3512300);
    } else {
      EXPECT_STREQ(m->GetLabel(), "") << c.name;
      EXPECT_STREQ(m->GetPath(), "/old.STD") << c.name;
      EXPECT_EQ(m->GetModified(), 0) << c.name;
      EXPECT_EQ(m->Event[0].Distance[0], 0) << c.name;
    }
  }
}

TEST_F(MasterFileTest, ParseRulesAndFailures) {
  struct Case {
    const char* name;
    const char* text;
    int32_t measMode;  // of the current master
    int32_t eventNum;
    int32_t state;
  };
  // The cases with a bad header value carry no Data block. The default two events would match, as
  // the empty file shows, so their state 2 comes from that value alone. Event lines are judged by
  // the mode known when they are read, but the match with the current master is made at the end;
  // that is why 2Way after a one-way block still fits a two-way master. On a one-way line a second
  // number is taken for the type and refused.
  const Case kCases[] = {
      {"unknown keys and empty lines skipped", "# note\r\n\r\nFoo 1\r\nData\r\n{\r\n\t1.0 N\r\n\t2.0 End\r\n}\r\n", 0, 1, 0},
      {"LF line ends", "Data\n{\n\t1.0 N\n\t2.0 End\n}\n", 0, 1, 0},
      {"unknown direction mode", "MeasMode        3Way\r\n", 0, 1, 2},
      {"tolerance without a number", "UpDownDiff      abc\r\n", 0, 1, 2},
      {"tolerance of an unknown unit", "M2Y2Diff        3yard\r\n", 0, 1, 2},
      {"unknown distance unit", "DistanceUnit    furlong\r\n", 0, 1, 2},
      {"unknown event type", "Data\r\n{\r\n\t1.0 X\r\n\t2.0 End\r\n}\r\n", 0, 1, 2},
      {"event line without a type", "Data\r\n{\r\n\t1.0\r\n\t2.0 End\r\n}\r\n", 0, 1, 2},
      {"empty line inside the block", "Data\r\n{\r\n\r\n\t2.0 End\r\n}\r\n", 0, 1, 2},
      {"two distances on a one-way line", "Data\r\n{\r\n\t1.0 1.0 N\r\n\t2.0 End\r\n}\r\n", 0, 1, 2},
      {"block without its closing brace", "Data\r\n{\r\n\t1.0 N\r\n\t2.0 End\r\n", 0, 1, 0},
      {"direction mode after the block", "Data\r\n{\r\n\t1.0 N\r\n\t2.0 End\r\n}\r\nMeasMode 2Way\r\n", 1, 1, 0},
      {"empty file", "", 0, 1, 0},  // holds the default two events
  };
  for (const auto& c : kCases) {
    std::string path = dir_.File("p.STD");
    WriteFileBytes(path, c.text);
    auto m = std::make_unique<MasterFile>();
    m->SetMeasMode(c.measMode);
    m->SetEventNum(c.eventNum);
    EXPECT_EQ(m->Read(path.c_str()), c.state == 0 ? 1 : 0) << c.name;
    EXPECT_EQ(m->GetReadState(), c.state) << c.name;
  }

  // More event lines than a master holds is refused, never written past the array.
  std::string many = "Data\r\n{\r\n";
  // One line more than fits, because of the <=. The result is state 2, a parse failure, and not
  // the state 1 of a differing event count.
  for (int i = 0; i <= kMaxMasterEvents; ++i) many += "\t1.0 N\r\n";
  std::string path = dir_.File("many.STD");
  WriteFileBytes(path, many + "}\r\n");
  auto m = std::make_unique<MasterFile>();
  EXPECT_EQ(m->Read(path.c_str()), 0);
  EXPECT_EQ(m->GetReadState(), 2);
}

TEST_F(MasterFileTest, EventFlagsTolerancesAndUnitsAreRead) {
  // A tolerance without a unit is in %. The unit line comes before the block, so 1.000000 kf turns
  // into 304800. A missing second distance becomes 0, and blanks before the closing brace are
  // allowed.
  const char kText[] =
      "MeasMode        2Way\r\n"
      "UpDownDiff      2\r\n"
      "M2Y2Diff        0.50mile\r\n"
      "DistanceUnit    kf\r\n"
      "Data\r\n"
      "{\r\n"
      "\t1.000000 2.000000 N *\r\n"
      "\t3.000000 *\r\n"           // the second distance missing, the type * alone
      "\t4.000000 5.000000 C\r\n"
      "\t6.000000 End\r\n"
      "   }\r\n";
  std::string path = dir_.File("k.STD");
  WriteFileBytes(path, kText);
  auto m = std::make_unique<MasterFile>();
  m->SetMeasMode(1);
  m->SetEventNum(3);
  ASSERT_EQ(m->Read(path.c_str()), 1);
  EXPECT_EQ(m->GetUpDownDiff().GetUnit(), 0);
  EXPECT_DOUBLE_EQ(m->GetUpDownDiff().GetValue(0), 2.0);
  EXPECT_EQ(m->GetM2Y2Diff().GetUnit(), 5);
  EXPECT_NEAR(m->GetM2Y2Diff().GetValue(5), 0.5, 1e-12);
  EXPECT_EQ(m->Event[0].Distance[0], 304800);  // 1 kf = 0.3048 km
  EXPECT_EQ(m->Event[0].Distance[1], 609600);
  EXPECT_EQ(m->Event[0].Used[0], 0);
  EXPECT_EQ(m->Event[0].Connector[0], 0);
  EXPECT_EQ(m->Event[1].Used[0], 0);
  EXPECT_EQ(m->Event[1].Distance[1], 0);
  EXPECT_EQ(m->Event[2].Connector[0], 1);
  EXPECT_EQ(m->Event[2].Used[0], 1);
  EXPECT_EQ(m->Event[3].End[0], 1);
}

TEST_F(MasterFileTest, DistancesSurviveAWriteAndReadInEveryUnit) {
  for (int32_t unit = 0; unit < 3; ++unit) {
    g_unit = unit;
    auto m = std::make_unique<MasterFile>();
    m->SetMeasMode(1);
    // A full master, so the last place in the array makes the round trip too.
    m->SetEventCount(kMaxMasterEvents, 0);
    for (int32_t n = 0; n < kMaxMasterEvents; ++n) {
      // Distances a unit apart and far apart, where reading by truncation loses a unit.
      m->Event[n].Distance[0] = 1234567 + n * 7919;
      m->Event[n].Distance[1] = 99999999 - n * 104729;
    }
    std::string path = dir_.File("r.STD");
    ASSERT_EQ(m->Write(path.c_str()), 1);
    auto back = std::make_unique<MasterFile>();
    // Read would refuse the file with state 1 if the mode and the count were not the same as those
    // written.
    back->SetMeasMode(1);
    back->SetEventCount(kMaxMasterEvents, 0);
    ASSERT_EQ(back->Read(path.c_str()), 1) << unit;
    for (int32_t n = 0; n < kMaxMasterEvents; ++n) {
      if (unit == 0) {  // km distances are written exactly and read back exactly
        EXPECT_EQ(back->Event[n].Distance[0], m->Event[n].Distance[0]) << n;
        EXPECT_EQ(back->Event[n].Distance[1], m->Event[n].Distance[1]) << n;
      } else {  // another unit keeps 10^-6 of that unit: within one unit of 10^-6 km
        // A millionth of a mile is about 1.609 units of 10^-6 km. Rounding the text to the nearest
        // one is off by up to 0.8, which can become one whole unit when the distance is rounded
        // again.
        EXPECT_NEAR(back->Event[n].Distance[0], m->Event[n].Distance[0], 1) << unit << " " << n;
        EXPECT_NEAR(back->Event[n].Distance[1], m->Event[n].Distance[1], 1) << unit << " " << n;
      }
    }
    // Written again, the master gives the same file: the read lost nothing of what was written.
    std::string again = dir_.File("r2.STD");
    // The unit source still gives the same unit, so the two files can be compared byte for byte.
    ASSERT_EQ(back->Write(again.c_str()), 1);
    EXPECT_EQ(ReadFileBytes(again), ReadFileBytes(path)) << unit;
  }
}

TEST_F(MasterFileTest, FailedWriteIsReportedAndLeavesTheOldFile) {
  auto m = CableA();
  std::string path = dir_.File("keep.STD");
  WriteFileBytes(path, "old master");
  m->SetPath(path.c_str());
  {
    // Sixteen bytes are fewer than the Label line alone, so the write must break off. The limit
    // ends with the block, before the file is checked.
    testing_support::ScopedFileSizeLimit limit(16);
    // Without a working limit the write would succeed and the test would say nothing about
    // failure.
    ASSERT_TRUE(limit.Active());
    EXPECT_EQ(m->Write(nullptr), 0);
  }
  EXPECT_EQ(ReadFileBytes(path), "old master");
  // Only the old file is in the folder: a failed write leaves no partial file beside it.
  EXPECT_EQ(dir_.EntryCount(), 1);
  EXPECT_EQ(g_errors, "Disk is full.");

  g_errors.clear();
  // A folder that doesn't exist gives the same message as a full disk, and the master keeps its
  // former path.
  EXPECT_EQ(m->Write("/nonexistent/dir/x.STD"), 0);
  EXPECT_STREQ(m->GetPath(), path.c_str());
  EXPECT_EQ(g_errors, "Disk is full.");
}

TEST_F(MasterFileTest, LabelOnlyRead) {
  struct Case {
    const char* text;
    const char* label;
  };
  // The first Label line counts, wherever it stands. Blanks before the text are dropped, those
  // inside and after it are kept. A missing label or file gives an empty string.
  const Case kCases[] = {
      {kCableA, "Cable A"},
      {"MeasMode        1Way\r\nLabel  \t two  words \r\nLabel second\r\n", "two  words "},
      {"MeasMode        1Way\r\n", ""},
      {"Label\r\n", ""},
  };
  for (const auto& c : kCases) {
    std::string path = dir_.File("l.STD");
    WriteFileBytes(path, c.text);
    EXPECT_STREQ(MasterFile::ReadLabel(path.c_str()), c.label);
  }
  EXPECT_STREQ(MasterFile::ReadLabel("/nonexistent/l.STD"), "");
}

// The rest of an overlong line is skipped, not returned as a line of its own: after 257 of the 300
// characters the next call gives "short". A last line without a line end still counts, and only
// then is 0 returned.
TEST(MasterFileLines, ReadTextLineKeepsAtMost257Bytes) {
  std::string text = std::string(300, 'x') + "\r\nshort\r\nlast";
  const char* cursor = text.data();
  size_t remaining = text.size();
  char line[kFileLineSize];
  ASSERT_EQ(ReadTextLine(cursor, remaining, line, sizeof line), 1);
  EXPECT_EQ(std::string(line), std::string(257, 'x'));
  ASSERT_EQ(ReadTextLine(cursor, remaining, line, sizeof line), 1);
  EXPECT_STREQ(line, "short");
  ASSERT_EQ(ReadTextLine(cursor, remaining, line, sizeof line), 1);
  EXPECT_STREQ(line, "last");
  EXPECT_EQ(ReadTextLine(cursor, remaining, line, sizeof line), 0);

  // Eight bytes hold seven characters and the terminating zero.
  char token[8];
  const char* rest = ReadToken(" \t abcdefghijk rest", token, sizeof token);
  EXPECT_STREQ(token, "abcdefg");  // cut to the buffer, the position past the whole token
  EXPECT_STREQ(SkipBlanks(rest), "rest");
}

}  // namespace
