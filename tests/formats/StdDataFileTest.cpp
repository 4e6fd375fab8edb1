/*
 * Checks StdDataFile, a text format of key=value lines, through real files in a temporary
 * directory that lasts for one test. A read goes ReadKey, then ReadValue: the tag on the key sets
 * ByteMode or EncloseMode, which tells ReadValue how to take what follows, and the tests clear the
 * mode before asking for the next key. Writing mirrors this, with the mode set before WriteKey,
 * and an old file stays in place unless the writer is closed.
 */
#include "formats/StdDataFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace {

class StdDataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so the template must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/stddatafile.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  // The same name serves each call, so a second Write in a test replaces the first file. The
  // temporary stream is destroyed at the end of its statement, which flushes and closes the file
  // before the path is handed out.
  std::string Write(const std::string& bytes) {
    std::string path = dir_ + "/t.vtd";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string dir_;
};

struct KeyValue {
  std::string key;
  std::string value;
  int32_t ok;
};

std::vector<KeyValue> ReadAll(StdDataFile& f) {
  std::vector<KeyValue> out;
  char key[256];
  char value[256];
  // An empty key marks the end of the data. The bound keeps a reader that stops advancing from
  // hanging the test.
  for (int guard = 0; guard < 100; ++guard) {
    f.ReadKey(key, sizeof key);
    if (!key[0]) break;
    f.ReadValue(value, sizeof value);
    // Raw bytes may contain NUL, so their length comes from WordCount, which counts two-byte
    // words, and not from a terminator.
    out.push_back({key, f.ByteMode ? std::string(value, f.WordCount * 2) : std::string(value), f.Ok});
    f.ByteMode = 0;
    f.EncloseMode = 0;
  }
  return out;
}

TEST_F(StdDataFileTest, PlainLinesAndEdgeCases) {
  struct Case {
    const char* file;
    std::vector<KeyValue> expect;
  };
  // The cases also fix that a blank before a key is dropped, while blanks inside one stay, and
  // that a line without an equals sign is skipped.
  const Case kCases[] = {
      {" Label=abc\r\n", {{"Label", "abc", 1}}},
      {"Label=\r\nNext=x1\r\n", {{"Label", "", 0}, {"Next", "x1", 1}}},  // empty value: Ok 0
      {"A=x\nB=yz\r\n", {{"A", "", 0}, {"B", "yz", 1}}},                   // one character and LF alone reads empty
      {"A=1\r\nno equals here\r\nTest Site 1=2\r\n", {{"A", "1", 1}, {"Test Site 1", "2", 1}}},
      {"A=last", {{"A", "", 0}}},  // a value without its line end is not complete
      {"", {}},
  };
  for (const auto& c : kCases) {
    StdDataFile f(Write(c.file).c_str(), StdDataFile::kReadMode);
    ASSERT_EQ(f.Ok, 1);
    auto got = ReadAll(f);
    ASSERT_EQ(got.size(), c.expect.size()) << c.file;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].key, c.expect[i].key) << c.file;
      EXPECT_EQ(got[i].value, c.expect[i].value) << c.file;
      EXPECT_EQ(got[i].ok, c.expect[i].ok) << c.file;
    }
  }
}

TEST_F(StdDataFileTest, ByteTagReadsRawBytes) {
  // The raw bytes hold line ends on purpose: the reader has to go by the count of 8 and not stop
  // at the first CR LF.
  std::string raw("\r\n\x01\x02\x03\x04\x05\n", 8);
  StdDataFile f(Write("Data<Byte=8>=" + raw + "\r\nAfter=1\r\n").c_str(), StdDataFile::kReadMode);
  char key[256];
  char value[256];
  f.ReadKey(key, sizeof key);
  EXPECT_STREQ(key, "Data");
  EXPECT_EQ(f.ByteMode, 1);
  EXPECT_EQ(f.WordCount, 4);
  f.ReadValue(value, sizeof value);
  EXPECT_EQ(f.Ok, 1);
  EXPECT_EQ(std::string(value, 8), raw);
  f.ByteMode = 0;
  f.ReadKey(key, sizeof key);
  EXPECT_STREQ(key, "After");
}

TEST_F(StdDataFileTest, ByteTagLargerThanBufferOrFileIsRefused) {
  char key[256];
  char value[16];
  {
    StdDataFile f(Write("Data<Byte=32>=" + std::string(32, 'x') + "\r\n").c_str(), StdDataFile::kReadMode);
    f.ReadKey(key, sizeof key);
    f.ReadValue(value, sizeof value);  // 32 bytes into 16
    EXPECT_EQ(f.Ok, 0);
  }
  {
    StdDataFile f(Write("Data<Byte=12>=abc").c_str(), StdDataFile::kReadMode);
    f.ReadKey(key, sizeof key);
    f.ReadValue(value, sizeof value);  // the file ends first
    EXPECT_EQ(f.Ok, 0);
  }
  {
    // The count is above 2^64, so it overflows a 64-bit integer while being parsed.
    StdDataFile f(Write("Data<Byte=99999999999999999999>=ab\r\n").c_str(), StdDataFile::kReadMode);
    f.ReadKey(key, sizeof key);
    f.ReadValue(value, sizeof value);  // a count no file may hold
    EXPECT_EQ(f.Ok, 0);
  }
}

TEST_F(StdDataFileTest, EncloseTagReadsBlockLines) {
  // The line ends are mixed: "3,4" ends in LF alone and must still read as a full line, unlike a
  // plain value.
  StdDataFile f(Write("Event Marker<Enclose=On>={\r\n 1,2\r\n3,4\n}\r\nPoint Mask<Enclose=On>={\r\n5\r\n}\r\n").c_str(),
                StdDataFile::kReadMode);
  char key[256];
  char value[256];
  f.ReadKey(key, sizeof key);
  EXPECT_STREQ(key, "Event Marker");
  EXPECT_EQ(f.EncloseMode, 1);
  EXPECT_EQ(f.PointMaskBlock, 0);
  f.ReadValue(value, sizeof value);
  EXPECT_STREQ(value, " 1,2");  // blanks at a block line's start belong to the value
  f.ReadValue(value, sizeof value);
  EXPECT_STREQ(value, "3,4");
  f.EncloseMode = 0;
  f.ReadKey(key, sizeof key);
  EXPECT_STREQ(key, "Point Mask");
  EXPECT_EQ(f.PointMaskBlock, 1);
}

TEST_F(StdDataFileTest, LongKeysAndValuesStopAtTheBuffer) {
  std::string longKey(600, 'k');
  std::string longValue(600, 'v');
  StdDataFile f(Write(longKey + "=" + longValue + "\r\nB=1\r\n").c_str(), StdDataFile::kReadMode);
  char key[32];
  char value[32];
  f.ReadKey(key, sizeof key);
  EXPECT_EQ(std::string(key), std::string(31, 'k'));
  f.ReadValue(value, sizeof value);
  EXPECT_EQ(std::string(value), std::string(31, 'v'));
  // The 569 characters of the value that did not fit must have been skipped, or they would turn up
  // here as a key.
  f.ReadKey(key, sizeof key);
  EXPECT_STREQ(key, "B");
}

TEST_F(StdDataFileTest, WriteThenReadBack) {
  std::string path = dir_ + "/w.vtd";
  {
    StdDataFile w(path.c_str(), 0);
    ASSERT_EQ(w.Ok, 1);
    EXPECT_EQ(w.WriteKey("Label", 5, 0), 1);
    EXPECT_EQ(w.WriteValue("trace 1", 0, 0), 1);
    // Both must be set before WriteKey, which puts the byte count in the tag: 2 words give Byte=4.
    w.ByteMode = 1;
    w.WordCount = 2;
    EXPECT_EQ(w.WriteKey("Data", 4, 0), 1);
    EXPECT_EQ(w.WriteValue("\x01\x00\xFF\n", 4, 0), 1);
    w.ByteMode = 0;
    w.EncloseMode = 1;
    EXPECT_EQ(w.WriteKey("Comment", 7, 1), 1);
    EXPECT_EQ(w.WriteValue("first", 0, 0), 1);
    EXPECT_EQ(w.WriteValue("}", 0, 0), 1);
    EXPECT_EQ(w.Close(), 1);
  }
  std::vector<uint8_t> bytes;
  ASSERT_EQ(platform::ReadWholeFile(path.c_str(), bytes, 1 << 20), platform::ReadResult::Ok);
  static const char kExpected[] = "Label=trace 1\r\nData<Byte=4>=\x01\x00\xFF\n\r\nComment<Enclose=On>={\r\nfirst\r\n}\r\n";
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string(kExpected, sizeof kExpected - 1));
  StdDataFile r(path.c_str(), StdDataFile::kReadMode);
  auto got = ReadAll(r);
  // ReadAll takes just "first" from the block. With EncloseMode cleared, the closing brace is a
  // line without an equals sign, so no fourth key appears.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[1].value, std::string("\x01\x00\xFF\n", 4));
}

TEST_F(StdDataFileTest, AbandonedOrFailedWriteLeavesOldFile) {
  std::string path = Write("Old=1\r\n");
  {
    StdDataFile w(path.c_str(), 0);
    w.WriteKey("New", 3, 0);
    w.WriteValue("2", 0, 0);
  }  // destroyed without Close: nothing replaces the file
  std::vector<uint8_t> bytes;
  platform::ReadWholeFile(path.c_str(), bytes, 1 << 20);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "Old=1\r\n");

  StdDataFile missing((dir_ + "/no/such/dir/x.vtd").c_str(), 0);
  EXPECT_EQ(missing.Ok, 0);
  EXPECT_EQ(missing.Close(), 0);
  StdDataFile absent((dir_ + "/absent.vtd").c_str(), StdDataFile::kReadMode);
  EXPECT_EQ(absent.Ok, 0);
}

}  // namespace
