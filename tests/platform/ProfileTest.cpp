#include "platform/Profile.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/testing/ProfileProbe.h"
#include "platform/testing/TempDir.h"

namespace {

using platform::GetProfileString;
using platform::WriteProfileString;
using platform::testing::TempDir;

void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Get(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Read(const std::string& file, const char* section, const char* key, const char* def = "<none>",
                 int32_t size = 4096) {
  std::vector<char> buf(static_cast<size_t>(size) + 1, '#');
  int32_t n = GetProfileString(section, key, def, buf.data(), size, file.c_str());
  EXPECT_EQ(static_cast<size_t>(n), std::strlen(buf.data()));
  return buf.data();
}

const char kSample[] =
    "; written by hand\r\n"
    "[View]\r\n"
    "  dBScale =  0.01  \r\n"
    "Grid=On\r\n"
    "Empty=\r\n"
    "\r\n"
    "# a note between sections\r\n"
    "[ Color ]\r\n"
    "Background=Black\r\n"
    "[view]\r\n"
    "Grid=Off\r\n";

TEST(PlatformProfile, ReadsWithTheOriginalRules) {
  TempDir t;
  ASSERT_TRUE(t.Ok());
  const std::string ini = t.File("KX6604B.INI");
  Put(ini, kSample);
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  const Case kCases[] = {
      {"View", "dBScale", "0.01"},       // blanks around name and value go
      {"VIEW", "DBSCALE", "0.01"},       // names match without regard to case
      {"View", "Grid", "On"},            // the first of two sections of one name holds
      {"Color", "Background", "Black"},  // blanks inside the brackets go too
      {"View", "Empty", ""},             // present but empty: not the default
      {"View", "Missing", "<none>"},
      {"Missing", "Grid", "<none>"},
      {"View", "Background", "<none>"},  // keys belong to their own section only
      {"View", "; written by hand", "<none>"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Read(ini, c.section, c.key), c.expected) << c.section << "/" << c.key;
  EXPECT_EQ(Read(t.File("none.ini"), "View", "Grid", "dflt  "), "dflt");  // trailing blanks of the default go
  EXPECT_EQ(Read(t.File("none.ini"), "View", "Grid", nullptr), "");
}

TEST(PlatformProfile, CutsAtTheBufferSize) {
  TempDir t;
  ASSERT_TRUE(t.Ok());
  const std::string ini = t.File("a.ini");
  // "ab" then two double-byte characters.
  Put(ini, "[S]\nK=ab\x93\xFA\x96\x7B\n");
  struct Case {
    int32_t size;
    const char* expected;
  };
  const Case kCases[] = {
      {1, ""}, {3, "ab"}, {4, "ab"}, {5, "ab\x93\xFA"}, {6, "ab\x93\xFA"}, {7, "ab\x93\xFA\x96\x7B"}, {100, "ab\x93\xFA\x96\x7B"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Read(ini, "S", "K", "", c.size), c.expected) << c.size;
  EXPECT_EQ(Read(ini, "S", "None", "default", 4), "def");
  char buf[4] = "xyz";
  EXPECT_EQ(GetProfileString("S", "K", "", buf, 0, ini.c_str()), 0);
  EXPECT_STREQ(buf, "xyz");  // no room: nothing touched
}

TEST(PlatformProfile, WritesKeepEverythingElse) {
  TempDir t;
  ASSERT_TRUE(t.Ok());
  const std::string ini = t.File("KX6604B.INI");
  Put(ini, kSample);
  EXPECT_TRUE(WriteProfileString("view", "GRID", "Off", ini.c_str()));       // changed in place, spelling kept
  EXPECT_TRUE(WriteProfileString("View", "LineType", "Dot", ini.c_str()));   // new key after the section's last
  EXPECT_TRUE(WriteProfileString("Color", "Background", nullptr, ini.c_str()));  // deleted
  EXPECT_TRUE(WriteProfileString("Color", "Gone", nullptr, ini.c_str()));    // deleting a missing key is fine
  EXPECT_TRUE(WriteProfileString("Print", "MultiTrace", "On", ini.c_str()));  // new section at the end
  EXPECT_EQ(Get(ini),
            "; written by hand\r\n"
            "[View]\r\n"
            "  dBScale =  0.01  \r\n"
            "Grid=Off\r\n"
            "Empty=\r\n"
            "LineType=Dot\r\n"
            "\r\n"
            "# a note between sections\r\n"
            "[ Color ]\r\n"
            "[view]\r\n"
            "Grid=Off\r\n"
            "\r\n"
            "[Print]\r\n"
            "MultiTrace=On\r\n");
}

TEST(PlatformProfile, WriteThenReadBackAndFilesStayApart) {
  TempDir t;
  ASSERT_TRUE(t.Ok());
  const std::string a = t.File("KX6604B.INI"), b = t.File("REPORT.INI");
  EXPECT_TRUE(WriteProfileString("Report", "NumberOfCore", "12", a.c_str()));  // the file is made
  EXPECT_TRUE(WriteProfileString("Report", "NumberOfCore", "24", b.c_str()));
  EXPECT_TRUE(WriteProfileString("Item", "Location", "\x93\xFA\x96\x7B", b.c_str()));
  EXPECT_EQ(Read(a, "Report", "NumberOfCore"), "12");
  EXPECT_EQ(Read(b, "Report", "NumberOfCore"), "24");
  EXPECT_EQ(Read(b, "ITEM", "location"), "\x93\xFA\x96\x7B");
  EXPECT_EQ(Read(a, "Item", "Location"), "<none>");
  // "ゾ" ends in the byte of ']': a section of that name is still one section.
  EXPECT_TRUE(WriteProfileString("\x83\x5D", "K", "v", b.c_str()));
  EXPECT_EQ(Read(b, "\x83\x5D", "K"), "v");
  EXPECT_EQ(Get(a), "[Report]\r\nNumberOfCore=12\r\n");
  // An LF-only file keeps its line ends.
  const std::string lf = t.File("lf.ini");
  Put(lf, "[S]\nA=1\n");
  EXPECT_TRUE(WriteProfileString("S", "B", "2", lf.c_str()));
  EXPECT_EQ(Get(lf), "[S]\nA=1\nB=2\n");
  // Deleting from a missing file makes no file.
  EXPECT_TRUE(WriteProfileString("S", "A", nullptr, t.File("never.ini").c_str()));
  EXPECT_EQ(access(t.File("never.ini").c_str(), F_OK), -1);
}

TEST(PlatformProfile, RefusesWritesThatWouldBreakTheFile) {
  TempDir t;
  ASSERT_TRUE(t.Ok());
  const std::string ini = t.File("a.ini");
  Put(ini, "[S]\r\nA=1\r\n");
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  const Case kCases[] = {
      {"S", "A", "1\r\n[Debug]\r\nDebugMode=On"},  // a value must not add lines
      {"S", "A=B", "1"},
      {"S]x", "A", "1"},
      {"S", "", "1"},
      {"", "A", "1"},
      {"S", "[A", "1"},
  };
  for (const auto& c : kCases) EXPECT_FALSE(WriteProfileString(c.section, c.key, c.value, ini.c_str())) << c.key;
  EXPECT_EQ(Get(ini), "[S]\r\nA=1\r\n");
  // A file that exists but cannot be read is never replaced by a fresh one.
  const std::string dir = t.File("dir.ini");
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  EXPECT_FALSE(WriteProfileString("S", "A", "1", dir.c_str()));
  EXPECT_FALSE(WriteProfileString("S", "A", "1", t.File("missing/x.ini").c_str()));
}

TEST(PlatformProfile, ParsesOnceAndNoticesChangesOnDisk) {
  TempDir t;
  ASSERT_TRUE(t.Ok());
  const std::string ini = t.File("a.ini");
  std::string body = "[S]\r\n";
  for (int i = 0; i < 300; ++i) body += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  Put(ini, body);
  const int64_t before = platform::testing::ProfileParseCount();
  for (int i = 0; i < 300; ++i) ASSERT_EQ(Read(ini, "S", ("Key" + std::to_string(i)).c_str()), std::to_string(i));
  EXPECT_EQ(platform::testing::ProfileParseCount() - before, 1);
  // Our own writes keep the parsed state: no parse after them either.
  ASSERT_TRUE(WriteProfileString("S", "Key7", "seven", ini.c_str()));
  EXPECT_EQ(Read(ini, "S", "Key7"), "seven");
  EXPECT_EQ(platform::testing::ProfileParseCount() - before, 1);

  // Changed by someone else: in place with the same size (only the time tells), replaced by
  // another file (a new inode), grown, and removed.
  Put(ini, "[S]\r\nKey1=a\r\n");
  timespec times[2] = {{1000, 0}, {1000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, ini.c_str(), times, 0), 0);
  EXPECT_EQ(Read(ini, "S", "Key1"), "a");
  // File times tick with the kernel's coarse clock: let one tick pass so the change time differs.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  Put(ini, "[S]\r\nKey1=b\r\n");
  ASSERT_EQ(utimensat(AT_FDCWD, ini.c_str(), times, 0), 0);  // same size, same time: the change time tells
  EXPECT_EQ(Read(ini, "S", "Key1"), "b");
  Put(t.File("other"), "[S]\r\nKey1=c\r\n");
  ASSERT_EQ(rename(t.File("other").c_str(), ini.c_str()), 0);
  EXPECT_EQ(Read(ini, "S", "Key1"), "c");
  Put(ini, "[S]\r\nKey1=longer\r\n");
  EXPECT_EQ(Read(ini, "S", "Key1"), "longer");
  ASSERT_EQ(unlink(ini.c_str()), 0);
  EXPECT_EQ(Read(ini, "S", "Key1"), "<none>");
}

TEST(PlatformProfile, BatchStoresEveryWriteAtOnceOrNothing) {
  TempDir t;
  ASSERT_TRUE(t.Ok());
  const std::string ini = t.File("a.ini");
  const std::string old = "; kept\r\n[S]\r\nA=1\r\nGone=x\r\n";
  Put(ini, old);
  {
    platform::ProfileBatch batch(ini.c_str());
    EXPECT_TRUE(batch.Write("S", "A", "2"));
    EXPECT_TRUE(batch.Write("S", "Gone", nullptr));
    EXPECT_TRUE(batch.Write("T", "B", "3"));
    EXPECT_FALSE(batch.Write("S", "C", "1\r\n[X]"));  // refused as by the single write
    EXPECT_EQ(Get(ini), old);                       // nothing on disk before the commit
    EXPECT_TRUE(batch.Commit());
  }
  EXPECT_EQ(Get(ini), "; kept\r\n[S]\r\nA=2\r\n\r\n[T]\r\nB=3\r\n");
  EXPECT_EQ(Read(ini, "T", "B"), "3");  // the cache follows the commit

  // A batch that changes nothing does not touch the file; one never committed leaves it alone.
  struct stat before {}, after {};
  ASSERT_EQ(stat(ini.c_str(), &before), 0);
  {
    platform::ProfileBatch same(ini.c_str());
    EXPECT_TRUE(same.Write("S", "A", "2"));
    EXPECT_TRUE(same.Commit());
    platform::ProfileBatch dropped(ini.c_str());
    EXPECT_TRUE(dropped.Write("S", "A", "9"));
  }
  ASSERT_EQ(stat(ini.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(Read(ini, "S", "A"), "2");

  // A file that exists but cannot be read is never replaced.
  const std::string dir = t.File("dir.ini");
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  platform::ProfileBatch unreadable(dir.c_str());
  EXPECT_FALSE(unreadable.Write("S", "A", "1"));
  EXPECT_FALSE(unreadable.Commit());
  // A commit that cannot write (no such directory) fails.
  platform::ProfileBatch nowhere(t.File("missing/x.ini").c_str());
  EXPECT_TRUE(nowhere.Write("S", "A", "1"));
  EXPECT_FALSE(nowhere.Commit());
}

}  // namespace
