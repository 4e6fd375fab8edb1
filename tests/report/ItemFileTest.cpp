/*
 * Writes, reads and breaks item files, which keep a label and 20 header item texts as one line per
 * key. The tests go through the global report, which the fixture installs anew and deletes again,
 * and work on files in a temporary directory. Expected files are built by KeyLine from the key
 * table and compared byte for byte. Reading is tested with shuffled, unknown and absent keys, and
 * both directions are tested for what a failure leaves behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "report/ReportData.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

// In file order, with the label first, so key n belongs to item n - 1: "MeasDownSopt" is key 11
// and item 10. The spellings are part of the format and must match exactly.
const char* const kKeys[] = {"Label",          "SectionName", "CableType",   "CableLength", "ConnectNumMaxN",
                             "ConnectNumMaxC", "MeasDate",    "MeasPerson",  "MeasWaveLength", "MeasMachine",
                             "MeasUpSpot",     "MeasDownSopt", "Weather",    "Temperature", "FreeMemo1",
                             "FreeMemo2",      "FreeMemo3",   "FreeMemo4",   "FreeMemo5",   "FreeMemo6",
                             "NotUse"};

std::string KeyLine(const std::string& key, const std::string& value) {
  // Pads the key to 15 characters and adds one blank, so values start in column 17. A key longer
  // than 15 would make the unsigned subtraction wrap; the longest here has 14.
  return key + std::string(15 - key.size(), ' ') + " " + value + "\r\n";
}

// The item texts live in the global report model: each test installs its own.
class ItemFileTest : public ::testing::Test {
 protected:
  // Install returns the report that was there before. Anything but null means that an earlier test
  // left one behind.
  void SetUp() override { ASSERT_EQ(InstallGlobalReportData(new ReportData()), nullptr); }
  // Installing null hands the current report back, and the test deletes it. This also covers a
  // report exchanged during the test.
  void TearDown() override { delete InstallGlobalReportData(nullptr); }
  ReportData& Global() { return *GlobalReportData(); }
  TempDir dir_;
};

TEST_F(ItemFileTest, WritesAll21KeysInOrderEmptyValuesIncluded) {
  Global().SetItemLabel("Route 9");
  Global().SetItemValue(0, "Osaka");
  Global().SetItemValue(10, "Kobe \x95\x5C");  // a trail byte that is a backslash stays as it is
  Global().SetItemValue(19, "unused");
  std::string path = dir_.File("a.ITM");
  ASSERT_EQ(Global().WriteItemFile(path.c_str()), 1);
  EXPECT_STREQ(Global().GetItemFilePath(), path.c_str());

  std::string expected = KeyLine("Label", "Route 9");
  for (int32_t n = 1; n <= 20; ++n) expected += KeyLine(kKeys[n], Global().GetItemValue(n - 1));
  EXPECT_EQ(ReadFileBytes(path), expected);
  EXPECT_NE(expected.find("CableType       \r\n"), std::string::npos);  // an empty value: key, blank
  EXPECT_NE(expected.find("MeasDownSopt    Kobe \x95\x5C\r\n"), std::string::npos);
}

TEST_F(ItemFileTest, ReadTakesKeysInAnyOrderAndCutsValues) {
  const std::string longValue(60, 'v');
  const std::string sjis = "\x93\x8C\x8B\x9E \x95\x5C";  // "東京 表": kept byte for byte
  // Starts with the last key and mixes in an unknown key, a blank line and a tab as separator,
  // none of which may stop the read.
  std::string text = KeyLine("NotUse", "z") + KeyLine("Unknown", "ignored") + "\r\n" +
                     KeyLine("MeasDownSopt", sjis) + KeyLine("Label", "Route 9") +
                     KeyLine("SectionName", longValue) + "FreeMemo6\t  tabbed value\r\n";
  std::string path = dir_.File("b.ITM");
  WriteFileBytes(path, text);
  Global().SetItemValue(5, "kept");
  // Setting the item above may mark the layout as modified. The flag is cleared so that the check
  // at the end sees the effect of the read.
  Global().SetModified(0);
  ASSERT_EQ(Global().ReadItemFile(path.c_str()), 1);
  EXPECT_EQ(Global().ItemFile::GetReadState(), 0);
  EXPECT_STREQ(Global().GetItemLabel(), "Route 9");
  EXPECT_STREQ(Global().GetItemFilePath(), path.c_str());
  // Of the 60 characters, the first 50 are kept.
  EXPECT_EQ(std::string(Global().GetItemValue(0)), longValue.substr(0, 50));
  EXPECT_EQ(std::string(Global().GetItemValue(10)), sjis);
  EXPECT_STREQ(Global().GetItemValue(18), "tabbed value");
  EXPECT_STREQ(Global().GetItemValue(19), "z");
  EXPECT_STREQ(Global().GetItemValue(5), "kept");  // absent keys leave their items
  EXPECT_EQ(Global().RptLayoutData::IsModified(), 1);
}

TEST_F(ItemFileTest, OnlyWeatherSetsOneItemAndEmptiesTheLabel) {
  Global().SetItemLabel("old label");
  Global().SetItemValue(0, "Osaka");
  std::string path = dir_.File("w.ITM");
  WriteFileBytes(path, KeyLine("Weather", "fine"));
  ASSERT_EQ(Global().ReadItemFile(path.c_str()), 1);
  EXPECT_STREQ(Global().GetItemValue(11), "fine");
  EXPECT_STREQ(Global().GetItemValue(0), "Osaka");
  // The label is treated differently from the items: without its key it becomes empty, while
  // absent items keep their texts.
  EXPECT_STREQ(Global().GetItemLabel(), "");
}

TEST_F(ItemFileTest, UnreadableFileChangesNothing) {
  Global().SetItemLabel("old label");
  Global().SetItemFilePath("/old.ITM");
  EXPECT_EQ(Global().ReadItemFile("/nonexistent/x.ITM"), 0);
  // State 2 stands for a file that could not be read, against 0 after a good read. Label and path
  // stay as they were.
  EXPECT_EQ(Global().ItemFile::GetReadState(), 2);
  EXPECT_STREQ(Global().GetItemLabel(), "old label");
  EXPECT_STREQ(Global().GetItemFilePath(), "/old.ITM");
}

TEST_F(ItemFileTest, RoundTripAndLabelOnlyRead) {
  for (int32_t k = 0; k < kHeaderItemKinds; ++k) Global().SetItemValue(k, ("item " + std::to_string(k)).c_str());
  Global().SetItemLabel("Survey 2026");
  std::string path = dir_.File("r.ITM");
  ASSERT_EQ(Global().WriteItemFile(path.c_str()), 1);
  EXPECT_STREQ(ItemFile::ReadLabel(path.c_str()), "Survey 2026");
  EXPECT_STREQ(ItemFile::ReadLabel("/nonexistent/r.ITM"), "");

  // The old report is deleted and an empty one takes its place, so the values checked below can
  // come only from the file.
  delete InstallGlobalReportData(new ReportData());
  ASSERT_EQ(Global().ReadItemFile(path.c_str()), 1);
  for (int32_t k = 0; k < kHeaderItemKinds; ++k)
    EXPECT_EQ(std::string(Global().GetItemValue(k)), "item " + std::to_string(k));
  EXPECT_STREQ(Global().GetItemLabel(), "Survey 2026");
}

TEST_F(ItemFileTest, FailedWriteLeavesTheOldFile) {
  std::string path = dir_.File("keep.ITM");
  WriteFileBytes(path, "old items");
  {
    // Even the first line is too long for 16 bytes: an empty label takes 15 + 1 + 2 = 18. The
    // write therefore has to fail, and the block lifts the limit again before the checks.
    testing_support::ScopedFileSizeLimit limit(16);
    ASSERT_TRUE(limit.Active());
    EXPECT_EQ(Global().WriteItemFile(path.c_str()), 0);
  }
  EXPECT_EQ(ReadFileBytes(path), "old items");
  // One entry means that the failed write left no partial or temporary file beside the old one.
  EXPECT_EQ(dir_.EntryCount(), 1);
  EXPECT_STREQ(Global().GetItemFilePath(), "");
}

}  // namespace
