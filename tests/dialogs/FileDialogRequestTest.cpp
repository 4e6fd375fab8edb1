// The pure parts of the file dialogs: the path from a directory and the name text, the name
// text's limit, the places from a mounts table, whole-character cuts, the label rows' form and
// the request a dialog prepares.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/FileDialogRequest.h"
#include "dialogs/ZeltoLabelOpenDlg.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "tests/core/GlobalFixture.h"
#include "tests/support/TestFiles.h"

namespace {

const std::string kKanji = "\x93\xfa";  // one double-byte character in CP932

TEST(ComposeFileDialogPath, JoinsNamesAsTypedAndRefusesWhatWouldNameAnotherFile) {
  // 2031 bytes with the slash. A separator and a 16-byte name make 2048, which is still composed;
  // a 17-byte name makes 2049 and is refused.
  const std::string deep = "/" + std::string(2030, 'd');
  struct Case {
    std::string directory;
    std::string names;
    bool composed;
    std::string path;
  };
  // A single name is appended after a slash, which the root directory does not double. With
  // several names the directory becomes the first item of a semicolon list, so "/" and "a;b" give
  // "/;a;b". One bad name anywhere in the list refuses the whole request.
  const Case kCases[] = {
      {"/data", "t.sor", true, "/data/t.sor"},
      {"/data", "A.TRA;b.tra", true, "/data;A.TRA;b.tra"},
      {"/data", "Mixed Case.sor", true, "/data/Mixed Case.sor"},
      {"/data", "", true, "/data/"},
      {"/", "t.sor", true, "/t.sor"},
      {"/", "", true, "/"},
      {"/", "a;b", true, "/;a;b"},
      {"/data", "\x93\xfa.vtd", true, "/data/\x93\xfa.vtd"},
      {deep, std::string(2047 - deep.size(), 'n'), true, deep + "/" + std::string(2047 - deep.size(), 'n')},
      {deep, std::string(2048 - deep.size(), 'n'), false, ""},
      {deep, "a;" + std::string(2048 - deep.size(), 'n'), false, ""},
      {"/data", "../x", false, ""},
      {"/data", "sub/x.sor", false, ""},
      {"/data", "..", false, ""},
      {"/data", ".", false, ""},
      {"/data", "a.sor;..;b.sor", false, ""},
  };
  for (const Case& c : kCases) {
    FileDialogRequest r;
    std::snprintf(r.Directory, sizeof r.Directory, "%s", c.directory.c_str());
    // The old value shows that a refusal empties Path, so a caller cannot go on with an earlier
    // choice.
    std::snprintf(r.Path, sizeof r.Path, "%s", "/stale/path");
    EXPECT_EQ(ComposeFileDialogPath(r, c.names), c.composed) << c.names;
    EXPECT_EQ(std::string(r.Path), c.path) << c.names;
  }
}

TEST(DialogNameText, KeepsWholeNamesWithinTheLimit) {
  const std::string name250(250, 'a');
  struct Case {
    std::string edit;
    std::string text;
  };
  // The limit is 255 bytes. 250 + 1 + 4 fits exactly; with one byte more the last name goes
  // together with its semicolon instead of being cut into the name of another file. A single name
  // that is too long leaves nothing.
  const Case kCases[] = {
      {"a.sor;b.sor", "a.sor;b.sor"},
      {std::string(255, 'x'), std::string(255, 'x')},
      {name250 + ";bbbb", name250 + ";bbbb"},
      {name250 + ";bbbbb", name250},
      {std::string(256, 'x'), ""},
  };
  for (const Case& c : kCases) EXPECT_EQ(DialogNameText(c.edit), c.text) << c.edit.size();
}

TEST(CutToCharacters, NeverSplitsADoubleByteCharacter) {
  struct Case {
    std::string text;
    size_t limit;
    std::string cut;
  };
  // The limit counts bytes. A limit of 3 would keep just the lead byte of the kanji, so the cut
  // falls back to 2. A lone lead byte at the end is dropped even when the limit is not reached.
  const Case kCases[] = {
      {"abc", 2, "ab"},
      {"ab" + kKanji, 3, "ab"},
      {"ab" + kKanji, 4, "ab" + kKanji},
      {"ab" + kKanji.substr(0, 1), 10, "ab"},
      {"\xb1\xb2", 1, "\xb1"},  // half-width katakana are one byte each
  };
  for (const Case& c : kCases) EXPECT_EQ(CutToCharacters(c.text, c.limit), c.cut) << c.text;
}

TEST(PlacesFromMounts, HomeRootAndTheRealFileSystemsEachOnce) {
  testing_support::TempDir dir;
  ASSERT_TRUE(dir.Ok());
  // A real plain file used as a mount point below: its row has an ordinary device and type, so the
  // file itself has to exist to be recognised as no directory.
  testing_support::WriteFileBytes(dir.File("hosts"), "x");
  const std::string mounts =
      "proc /proc proc rw,nosuid 0 0\n"
      "sysfs /sys sysfs rw 0 0\n"
      "tmpfs /run tmpfs rw 0 0\n"
      "/dev/sda1 / ext4 rw 0 0\n"
      "/dev/sdb1 /media/usb vfat rw 0 0\n"
      "//server/share /mnt/share cifs rw 0 0\n"
      "host:/export /mnt/nfs nfs4 rw 0 0\n"
      "/dev/loop3 /snap/core squashfs ro 0 0\n"
      "/dev/sdc1 /media/My\\040Disk vfat rw 0 0\n"
      "/dev/sdb1 /media/usb vfat rw 0 0\n"
      "/dev/sda1 " + dir.File("hosts") + " ext4 rw 0 0\n"
      "/dev/sdd1 /media/\xf0\x9f\x98\x80 vfat rw 0 0\n"
      "short line\n";
  // Home comes first without its trailing slash, then the root, then the mounts in table order.
  // The octal escape \040 becomes a blank, and the second row for /media/usb adds nothing.
  EXPECT_EQ(platform::PlacesFromMounts(mounts, "/home/user/"),
            (std::vector<std::string>{"/home/user", "/", "/media/usb", "/mnt/share", "/mnt/nfs", "/media/My Disk"}));
  // A home directory of "/" is the root itself and is listed once.
  EXPECT_EQ(platform::PlacesFromMounts("", "/"), std::vector<std::string>{"/"});
  EXPECT_EQ(platform::PlacesFromMounts("", ""), std::vector<std::string>{"/"});
  // A home directory that CP932 cannot name is no place.
  EXPECT_EQ(platform::PlacesFromMounts("", "/home/\xf0\x9f\x98\x80"), std::vector<std::string>{"/"});

  platform::SetPlacesSourceForTesting("/dev/sdb1 /media/usb vfat rw 0 0\n", "/home/u");
  EXPECT_EQ(platform::ListPlaces(), (std::vector<std::string>{"/home/u", "/", "/media/usb"}));
  // The replacement source outlives this test, so it is cleared before the system's own table is
  // read and before other tests run.
  platform::SetPlacesSourceForTesting(nullptr, nullptr);
  const std::vector<std::string> system = platform::ListPlaces();
  EXPECT_NE(std::find(system.begin(), system.end(), "/"), system.end());
}

TEST(FormatLabelRow, ColumnsOfTheNameTheLabelAndTheDate) {
  // The name is padded to the given 12 columns and the label to 70, with a blank after each:
  // "Span" takes 4, which leaves 66 blanks before the separator.
  EXPECT_EQ(FormatLabelRow("a.sor", 12, "Span", "03.05.'24"),
            "a.sor        Span" + std::string(66, ' ') + " 03.05.'24");
  const std::string row = FormatLabelRow("long-name-of-a-trace.sor", 24, std::string(80, 'L'), "00.00.00");
  EXPECT_EQ(row, "long-name-of-a-trace.sor " + std::string(70, 'L') + " 00.00.00");
  // 69 bytes and a two-byte character would end at 71. The character is dropped whole and a blank
  // fills column 70, so two blanks precede the date. substr(13) skips the name column and its
  // separator.
  EXPECT_EQ(FormatLabelRow("k.sor", 12, std::string(69, 'x') + kKanji, "d").substr(13), std::string(69, 'x') + "  d");
}

TEST(FileDateText, MonthDayAndYearOfTheLastWriteOrZerosWhenUnreadable) {
  testing_support::TempDir dir;
  ASSERT_TRUE(dir.Ok());
  const std::string file = dir.File("t.sor");
  testing_support::WriteFileBytes(file, "x");
  platform::LocalTime t;
  t.year = 2024;
  t.month = 3;
  t.day = 5;
  t.hour = 12;
  int64_t seconds = 0;
  // Building the time stamp from local fields keeps the expected date the same in whatever time
  // zone the test runs.
  ASSERT_TRUE(platform::FromLocalTime(t, seconds));
  const utimbuf times{static_cast<time_t>(seconds), static_cast<time_t>(seconds)};
  ASSERT_EQ(utime(file.c_str(), &times), 0);
  EXPECT_EQ(FileDateText(file.c_str()), "03.05.'24");
  EXPECT_EQ(FileDateText(dir.File("missing.sor").c_str()), "00.00.00");
  EXPECT_EQ(FileDateText(dir.Path().c_str()), "00.00.00") << "a directory is no file";
}

class PrepareFileDialogRequestTest : public GlobalFixture {};

TEST_F(PrepareFileDialogRequestTest, EmptiesThePathBuildsTheFilterAndPicksTheHelpTopic) {
  // The stored type decides which filter entry is preselected: 12 is at position 2 of the list
  // below.
  Settings().FileType = 12;
  FileDialogRequest r;
  // The -1 ends the list, so the four types before it give four filter entries in the same order.
  const int32_t types[] = {0, 10, 12, 6, -1};
  std::memcpy(r.FileTypes, types, sizeof types);
  std::snprintf(r.Path, sizeof r.Path, "%s", "/old/choice");
  EXPECT_EQ(PrepareFileDialogRequest(r, 26), 26);
  EXPECT_EQ(std::string(r.Path), "");
  EXPECT_STREQ(r.FilterText, "KX5810/20 (*.TRA)|VTD (*.VTD)|SOR (*.SOR)|ALL (*.*)");
  EXPECT_EQ(r.SelectedType, 2);
  EXPECT_EQ(FileDialogTypeOf(r, 2), 12);
  // Position 4 holds the end mark, which comes back as type 0 rather than -1.
  EXPECT_EQ(FileDialogTypeOf(r, 4), 0) << "past the list";

  // A caller's own filter stays, with its own selection and help topic.
  FileDialogRequest own;
  std::snprintf(own.FilterText, sizeof own.FilterText, "%s", "Master (*.STD)");
  own.SelectedType = 0;
  own.HelpIndex = 60;
  // The request's own HelpIndex of 60 wins over the topic passed in; the first request set none
  // and got 26 back.
  EXPECT_EQ(PrepareFileDialogRequest(own, 26), 60);
  EXPECT_STREQ(own.FilterText, "Master (*.STD)");
  EXPECT_EQ(FileDialogTypeOf(own, 0), 0) << "no type list: type 0 for the label reader";
}

}  // namespace
