/*
 * Checks the file layer on a real temporary folder: limited reads, atomic writes, directory
 * listing, name patterns, path pieces and the buffered reader. Paths go in and come out as CP932
 * while the names on disk are UTF-8; Put, Get and RawNames use the standard library directly, so
 * they show what is truly on disk. The main rule for writing is that the old file stays intact
 * until the new one is complete, with no temporary file left over. Special files such as FIFOs
 * must be refused without blocking.
 */
#include "platform/Files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/Text.h"
#include "platform/testing/TempDir.h"

namespace {

using platform::testing::TempDir;

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// when this returns.
void Put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string Get(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Names in a directory other than "." and "..", to find left-over temporary files.
std::vector<std::string> RawNames(const std::string& dir) {
  // The iterator gives names in no fixed order, hence the sort; hidden names are included.
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(PlatformFiles, WholeFileReadHonoursTheLimit) {
  TempDir t;
  ASSERT_TRUE(t.Ok());
  Put(t.File("a"), std::string(100, 'x'));
  Put(t.File("empty"), "");
  // Starts with contents, so that a read which appends instead of replacing would show in the
  // size.
  std::vector<uint8_t> out = {1, 2};
  EXPECT_EQ(platform::ReadWholeFile(t.File("a").c_str(), out, 100), platform::ReadResult::Ok);
  EXPECT_EQ(out.size(), 100u);
  // The limit is inclusive: 100 bytes fit into 100 but not into 99. A refused read also empties
  // the output, so no part of the file is mistaken for the whole.
  EXPECT_EQ(platform::ReadWholeFile(t.File("a").c_str(), out, 99), platform::ReadResult::TooLarge);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(platform::ReadWholeFile(t.File("empty").c_str(), out, 10), platform::ReadResult::Ok);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(platform::ReadWholeFile(t.File("none").c_str(), out, 10), platform::ReadResult::NotFound);
  EXPECT_EQ(platform::ReadWholeFile(t.Path().c_str(), out, 10), platform::ReadResult::Failed);  // a directory
  // A FIFO without a writer would block an ordinary open: refused at once.
  ASSERT_EQ(mkfifo(t.File("fifo").c_str(), 0600), 0);
  EXPECT_EQ(platform::ReadWholeFile(t.File("fifo").c_str(), out, 10), platform::ReadResult::Failed);
}

TEST(PlatformFiles, Cp932PathsReachUtf8Names) {
  TempDir t;
  ASSERT_TRUE(t.Ok());
  // "日本.TRA" in CP932 is stored under its UTF-8 name and listed back in CP932.
  const std::string cp932Name = "\x93\xFA\x96\x7B.TRA";
  const std::string cp932Path = t.Path() + "/" + cp932Name;
  ASSERT_TRUE(platform::WriteFileAtomic(cp932Path.c_str(), "abc", 3));
  // Read through the UTF-8 name, which shows that the bytes of the CP932 name were converted and
  // not stored as they were.
  EXPECT_EQ(Get(t.File("\xE6\x97\xA5\xE6\x9C\xAC.TRA")), "abc");
  EXPECT_TRUE(platform::FileExists(cp932Path.c_str()));
  std::vector<std::string> names;
  // The pattern is in small letters and the stored ending in capitals, so the match has to ignore
  // case.
  ASSERT_TRUE(platform::ListDirectory(t.Path().c_str(), "*.tra", platform::ListKind::Files, names));
  EXPECT_EQ(names, std::vector<std::string>{cp932Name});
  // A path that CP932 cannot convert opens nothing instead of a file with a replacement name.
  const std::string bad = t.Path() + "/\x81\x20x";
  EXPECT_FALSE(platform::WriteFileAtomic(bad.c_str(), "abc", 3));
  // Still just the one file: the refused path has created nothing.
  EXPECT_EQ(RawNames(t.Path()).size(), 1u);
}

TEST(PlatformFiles, AtomicWriteReplacesOnlyWhenComplete) {
  TempDir t;
  ASSERT_TRUE(t.Ok());
  const std::string target = t.File("trace.ini");
  Put(target, "old contents");
  // A mode unlike the 0644 that a new file gets under the usual umask, so keeping it cannot happen
  // by chance.
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  ASSERT_TRUE(platform::WriteFileAtomic(target.c_str(), "new", 3));
  EXPECT_EQ(Get(target), "new");
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file's permissions stay
  EXPECT_EQ(RawNames(t.Path()), std::vector<std::string>{"trace.ini"});

  // A writer that is dropped, or whose write failed, leaves the old file and no temporary one.
  {
    // The writer goes out of scope after a successful Write but without being finished, so its
    // destructor has to discard the seven bytes.
    platform::AtomicFileWriter w;
    ASSERT_TRUE(w.Open(target.c_str()));
    ASSERT_TRUE(w.Write("partial", 7));
  }
  EXPECT_EQ(Get(target), "new");
  EXPECT_EQ(RawNames(t.Path()), std::vector<std::string>{"trace.ini"});
  EXPECT_FALSE(platform::WriteFileAtomic(t.File("missing-dir/x").c_str(), "a", 1));

  // A read-only file is not replaced (a privileged user may write it anyway).
  ASSERT_EQ(chmod(target.c_str(), 0440), 0);
  // Access is asked first because a privileged user passes even with mode 0440, and then the
  // refusal cannot be tested.
  if (access(target.c_str(), W_OK) != 0) {
    EXPECT_FALSE(platform::WriteFileAtomic(target.c_str(), "other", 5));
    EXPECT_EQ(Get(target), "new");
  }
}

// Failures from the system while an old file is in place: each must leave it byte-identical.
TEST(PlatformFiles, FailedAtomicWriteKeepsThePreviousFile) {
  TempDir t;
  ASSERT_TRUE(t.Ok());
  const std::string target = t.File("report.ini");
  const std::string old = "[Report]\r\nNumberOfCore=12\r\n";
  // At 64 KB it is well above the 4096 byte limit in the first case, so that write breaks off
  // part-way.
  const std::string big(64 * 1024, 'z');

  struct Case {
    const char* what;
    int resource;  // -1: make the directory read-only instead
    rlim_t limit;
  };
  const Case kCases[] = {
      {"the file system refuses the size (write fails half-way)", RLIMIT_FSIZE, 4096},
      {"no temporary file can be made", RLIMIT_NOFILE, 0},
      {"the directory is read-only", -1, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // Written anew in each round, while no restriction is in force yet.
    Put(target, old);
    rlimit saved {};
    // Undoes the restriction of the current case. It captures by reference, so it sees the limits
    // that getrlimit fills in later.
    auto restore = [&] {
      if (c.resource >= 0) setrlimit(c.resource, &saved);
      else chmod(t.Path().c_str(), 0700);
    };
    if (c.resource >= 0) {
      ASSERT_EQ(getrlimit(c.resource, &saved), 0);
      rlimit lower = saved;
      // Only the soft limit is lowered; the hard one stays, so that an ordinary user may raise it
      // again in restore.
      lower.rlim_cur = c.resource == RLIMIT_NOFILE ? 3 : c.limit;  // stdin, stdout, stderr only
      // By default this signal ends the process when a write passes the size limit. Ignored, the
      // write returns an error instead, which is the case under test.
      if (c.resource == RLIMIT_FSIZE) std::signal(SIGXFSZ, SIG_IGN);
      ASSERT_EQ(setrlimit(c.resource, &lower), 0);
    } else {
      // Read and search only: names can be found in the folder, but none can be added or replaced.
      ASSERT_EQ(chmod(t.Path().c_str(), 0500), 0);
      // A privileged user writes into a read-only directory anyway: nothing to test then.
      FILE* probe = std::fopen(t.File("probe").c_str(), "w");
      if (probe) {
        std::fclose(probe);
        std::remove(t.File("probe").c_str());
        // Restored here as well, because continue skips the normal call below.
        restore();
        continue;
      }
    }
    const bool ok = platform::WriteFileAtomic(target.c_str(), big.data(), big.size());
    // Comes before the checks, since Get and RawNames need to open files and the descriptor limit
    // would stop them.
    restore();
    EXPECT_FALSE(ok);
    EXPECT_EQ(Get(target), old);
    EXPECT_EQ(RawNames(t.Path()), std::vector<std::string>{"report.ini"});
  }
  std::signal(SIGXFSZ, SIG_DFL);
}

// A folder where the file should go is refused before anything is written, so the caller can
// tell "cannot be made" from a write that failed half-way.
TEST(PlatformFiles, AFolderAsTheTargetIsRefusedAtOpen) {
  TempDir t;
  ASSERT_TRUE(t.Ok());
  const std::string folder = t.File("trace.vtd");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  // A file inside makes any removal or replacement of the folder visible.
  Put(folder + "/inside", "kept");
  platform::AtomicFileWriter w;
  EXPECT_FALSE(w.Open(folder.c_str()));
  EXPECT_FALSE(platform::WriteFileAtomic(folder.c_str(), "x", 1));
  EXPECT_EQ(RawNames(t.Path()), std::vector<std::string>{"trace.vtd"});
  EXPECT_EQ(Get(folder + "/inside"), "kept");
}

TEST(PlatformFiles, WritingThroughALinkKeepsTheLink) {
  TempDir t;
  ASSERT_TRUE(t.Ok());
  Put(t.File("real.ini"), "old");
  // The target is relative, so it is looked up from the folder of the link and not from the
  // current directory.
  ASSERT_EQ(symlink("real.ini", t.File("link.ini").c_str()), 0);
  ASSERT_TRUE(platform::WriteFileAtomic(t.File("link.ini").c_str(), "new", 3));
  struct stat st {};
  // lstat looks at the link itself; stat would follow it and could not tell whether the link had
  // been replaced by a file.
  ASSERT_EQ(lstat(t.File("link.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Get(t.File("real.ini")), "new");
}

TEST(PlatformFiles, PatternTable) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // A pattern ending in a dot takes only names without any dot, so "a." does not match "*.". In
  // the katakana row the second bytes are 0x61 and 0x41, the ASCII codes of a and A; folding byte
  // by byte would wrongly make them equal.
  const Case kCases[] = {
      {"*.TRA", "a.tra", true},
      {"*.TRA", "A.TRA", true},
      {"*.TRA", "a.trb", false},
      {"*.TRA", "a.tra.bak", false},
      {"*.TRA", "tra", false},
      {"*.4", "x.4", true},
      {"*.4", "x.45", false},
      {"*.", "NOEXT", true},
      {"*.", "a.b", false},
      {"*.", "a.", false},
      {"*.*", "a.b", true},
      {"*.*", "NOEXT", true},
      {"*.*", "..", true},
      {"*", "anything.at.all", true},
      {"?.SOR", "a.sor", true},
      {"?.SOR", "ab.sor", false},
      {"?.SOR", ".sor", false},
      {"\x93\xFA?.TRA", "\x93\xFA\x96\x7B.tra", true},  // '?' takes a whole double-byte character
      {"?.TRA", "\x96\x7B.TRA", true},
      {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXbYY", false},
      {"\x83\x61*", "\x83\x41x", false},  // trail bytes do not fold: different katakana
      {"DATA*.*", "data", true},          // "x.*" also takes a name without extension
      {"*.VTD", "", false},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(platform::MatchFilePattern(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}

TEST(PlatformFiles, ListingSortsFiltersAndNeverBlocks) {
  TempDir t;
  ASSERT_TRUE(t.Ok());
  // The listing for *.TRA leaves out d.trb and NOEXT by pattern, and .hidden.tra although its
  // ending fits.
  for (const char* n : {"b.TRA", "a.tra", "C.Tra", "d.trb", "NOEXT", ".hidden.tra"}) Put(t.File(n), "x");
  ASSERT_EQ(mkdir(t.File("Sub").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(t.File("alpha").c_str(), 0700), 0);
  ASSERT_EQ(mkfifo(t.File("pipe.tra").c_str(), 0600), 0);
  ASSERT_EQ(symlink("b.TRA", t.File("link.tra").c_str()), 0);
  // A link counts as what it leads to: link.tra reaches a regular file and is listed, while this
  // one reaches a FIFO and is not.
  ASSERT_EQ(symlink("pipe.tra", t.File("pipelink.tra").c_str()), 0);
  // A name that CP932 cannot hold (an emoji) is left out: the program could not open it.
  Put(t.File("\xF0\x9F\x98\x80.tra"), "x");

  // A steady clock, so that a change of the system time cannot upset the measurement.
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::string> names;
  ASSERT_TRUE(platform::ListDirectory(t.Path().c_str(), "*.TRA", platform::ListKind::Files, names));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // Sorted without regard to case; in byte order C.Tra would come before a.tra.
  EXPECT_EQ(names, (std::vector<std::string>{"a.tra", "b.TRA", "C.Tra", "link.tra"}));

  ASSERT_TRUE(platform::ListDirectory(t.Path().c_str(), "*.", platform::ListKind::Files, names));
  EXPECT_EQ(names, std::vector<std::string>{"NOEXT"});
  ASSERT_TRUE(platform::ListDirectory(t.Path().c_str(), "*.*", platform::ListKind::Directories, names));
  // The parent entry comes first and "." is left out. Files such as NOEXT are missing because only
  // directories were asked for.
  EXPECT_EQ(names, (std::vector<std::string>{"..", "alpha", "Sub"}));
  ASSERT_TRUE(platform::ListDirectory("/", "*.*", platform::ListKind::Directories, names));
  EXPECT_TRUE(std::find(names.begin(), names.end(), "..") == names.end());  // nothing above the root
  EXPECT_FALSE(platform::ListDirectory(t.File("none").c_str(), "*.*", platform::ListKind::Files, names));
  // An existing path that is not a directory fails just like a missing one.
  EXPECT_FALSE(platform::ListDirectory(t.File("pipe.tra").c_str(), "*.*", platform::ListKind::Files, names));
}

TEST(PlatformFiles, PathPieces) {
  struct Case {
    const char* path;
    const char* dir;
    const char* name;
    const char* ext;
  };
  // A dot counts for the extension only in the last piece, so /dir.x/NOEXT has none. A file
  // directly under the root keeps "/" as its directory, while a bare name has an empty one, and a
  // trailing slash gives an empty name.
  const Case kCases[] = {
      {"/data/trace.TRA", "/data", "trace.TRA", "TRA"},
      {"/trace", "/", "trace", ""},
      {"trace.4", "", "trace.4", "4"},
      {"/dir.x/NOEXT", "/dir.x", "NOEXT", ""},
      {"/a/b/", "/a/b", "", ""},
      {"/a/\x93\xFA\x96\x7B.SOR", "/a", "\x93\xFA\x96\x7B.SOR", "SOR"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(platform::PathDirectory(c.path), c.dir) << c.path;
    EXPECT_EQ(platform::PathFileName(c.path), c.name) << c.path;
    EXPECT_EQ(platform::PathExtension(c.path), c.ext) << c.path;
  }
  EXPECT_EQ(platform::JoinPath("/data", "a.TRA"), "/data/a.TRA");
  // No second slash is added after the root, and an empty directory adds none, so a relative name
  // stays relative.
  EXPECT_EQ(platform::JoinPath("/", "a.TRA"), "/a.TRA");
  EXPECT_EQ(platform::JoinPath("", "a.TRA"), "a.TRA");

  char cwd[4096];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  // getcwd returns the bytes used on disk, while FullPath answers in CP932, so the folder is
  // converted before the two are compared.
  EXPECT_EQ(platform::FullPath("x.TRA"), platform::JoinPath(platform::Utf8ToCp932(cwd), "x.TRA"));
  // Resolved from the text alone, as these folders need not exist: ".." removes b, and "." and the
  // double slash vanish. Going above the root stays at the root.
  EXPECT_EQ(platform::FullPath("/a/./b//../c.TRA"), "/a/c.TRA");
  EXPECT_EQ(platform::FullPath("/../.."), "/");
  // The program directory is where this test executable lies.
  EXPECT_TRUE(platform::FileExists(platform::JoinPath(platform::ProgramDirectory(), "test_platform").c_str()));
}

TEST(PlatformFiles, FileFactsAndIdentity) {
  TempDir t;
  ASSERT_TRUE(t.Ok());
  Put(t.File("a"), "12345");
  ASSERT_EQ(link(t.File("a").c_str(), t.File("hard").c_str()), 0);
  // Equal in contents but a separate file, so IsSameFile must not go by size or bytes. The hard
  // link is the opposite case: another name for the same file.
  Put(t.File("copy"), "12345");
  int64_t size = 0, when = 0;
  EXPECT_TRUE(platform::GetFileSize(t.File("a").c_str(), size));
  EXPECT_EQ(size, 5);
  ASSERT_TRUE(platform::GetFileWriteTime(t.File("a").c_str(), when));
  // A wide margin, since the clock of the file system and that of the process may differ a little.
  EXPECT_LE(std::llabs(when - static_cast<int64_t>(time(nullptr))), 60);
  EXPECT_FALSE(platform::GetFileSize(t.Path().c_str(), size));
  EXPECT_TRUE(platform::IsSameFile(t.File("a").c_str(), t.File("hard").c_str()));
  EXPECT_TRUE(platform::IsSameFile(t.File("a").c_str(), (t.Path() + "/./a").c_str()));
  EXPECT_FALSE(platform::IsSameFile(t.File("a").c_str(), t.File("copy").c_str()));
  EXPECT_FALSE(platform::IsSameFile(t.File("a").c_str(), t.File("none").c_str()));

  EXPECT_TRUE(platform::MakeDirectory(t.File("d").c_str()));
  EXPECT_TRUE(platform::DirectoryExists(t.File("d").c_str()));
  // The folder exists by now, and making it again counts as a failure, so a caller can tell new
  // from old.
  EXPECT_FALSE(platform::MakeDirectory(t.File("d").c_str()));
  EXPECT_FALSE(platform::DeleteFile(t.File("d").c_str()));  // never a directory
  EXPECT_TRUE(platform::DeleteFile(t.File("copy").c_str()));
  EXPECT_FALSE(platform::FileExists(t.File("copy").c_str()));
  EXPECT_FALSE(platform::DeleteFile(t.File("copy").c_str()));
}

TEST(PlatformFiles, ReaderGoesByteByByteAcrossItsBuffer) {
  TempDir t;
  ASSERT_TRUE(t.Ok());
  std::string bytes;
  // The pattern passes through every byte value. At i = 73 it gives 511, stored as 0xFF: ReadByte
  // must return 255 there, because -1 would end the loop below early.
  for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i * 7);
  Put(t.File("big"), bytes);
  platform::FileReader r;
  ASSERT_TRUE(r.Open(t.File("big").c_str()));
  std::string got;
  char block[5];
  // A block read comes first and single bytes follow, so both ways must share one position in the
  // file.
  ASSERT_EQ(r.Read(block, 5), 5u);
  got.append(block, 5);
  for (int c; (c = r.ReadByte()) >= 0;) got += static_cast<char>(c);
  EXPECT_EQ(got, bytes);
  // The negative result that ended the loop was the end of the file, not an error; only this call
  // tells them apart.
  EXPECT_FALSE(r.Failed());
  EXPECT_EQ(r.Read(block, 5), 0u);

  ASSERT_EQ(mkfifo(t.File("fifo").c_str(), 0600), 0);
  EXPECT_FALSE(r.Open(t.File("fifo").c_str()));
  EXPECT_FALSE(r.Open(t.File("none").c_str()));
  // After the failed opens the reader no longer gives bytes of the earlier file.
  EXPECT_EQ(r.ReadByte(), -1);
}

}  // namespace
