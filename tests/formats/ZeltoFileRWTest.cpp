/*
 * Checks the file buffer class: whole-file reads and writes, the size limit of 65535 bytes, and
 * who frees the buffer. The constructor argument decides ownership: with 1 the object frees its
 * buffer, with 0 the buffer belongs to someone else. Reading, NewBuffer and Attach put a buffer in
 * place, SetSize may shorten its announced size, and WriteFile stores just that many bytes. A
 * failed read or write must leave the state and the old file alone. Some ownership errors show
 * only when the tests run under a memory sanitizer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/ZeltoFileRW.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::ScopedFileSizeLimit;
using testing_support::TempDir;

// Built from a pair of iterators, so zero bytes in the data do not end the string.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  testing_support::WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::string s = testing_support::ReadFileBytes(path);
  return {s.begin(), s.end()};
}

// The shifted term makes each block of 256 bytes differ from the one before, so misplaced blocks
// are noticed: index 0 gives 0, while index 256 gives 1793, stored as 1. The result depends on the
// length alone, so a second call can serve as the expected value.
std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
  return v;
}

TEST(ZeltoFileRW, ReadsUpToTheSizeLimitAndRefusesBeyond) {
  TempDir dir;
  struct Case {
    size_t size;
    int32_t result;
  };
  // 65535 is the largest size accepted and 65536 the first refused.
  const Case kCases[] = {{0, 1}, {1, 1}, {65535, 1}, {65536, 0}, {200000, 0}};
  for (const auto& c : kCases) {
    std::string path = dir.File("f" + std::to_string(c.size));
    std::vector<uint8_t> bytes = Pattern(c.size);
    WriteBytes(path, bytes);
    // A new object for each case, so that a refused read is seen against an empty state and not
    // against the buffer of an earlier case.
    ZeltoFileRW file(1);
    ASSERT_EQ(file.ReadFile(path.c_str()), c.result) << c.size;
    if (c.result == 1) {
      EXPECT_EQ(file.GetSize(), static_cast<int32_t>(c.size));
      ASSERT_NE(file.GetBuffer(), nullptr);  // an empty file still hands out a buffer
      EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), file.GetBuffer()));
      EXPECT_STREQ(file.GetPath(), path.c_str());
    } else {
      EXPECT_EQ(file.GetBuffer(), nullptr);
      EXPECT_EQ(file.GetSize(), 0);
      EXPECT_STREQ(file.GetPath(), "");
    }
  }
}

TEST(ZeltoFileRW, FailedReadLeavesTheHeldBufferAndPath) {
  TempDir dir;
  std::string good = dir.File("good.bin");
  WriteBytes(good, Pattern(10));
  ZeltoFileRW file(1);
  ASSERT_EQ(file.ReadFile(good.c_str()), 1);
  // The address is kept, not only the contents, so a buffer that was freed and replaced by an
  // equal one would be noticed.
  uint8_t* held = file.GetBuffer();
  // Missing, a directory, a file whose reported size (0) is not what it yields, no path.
  const char* kBad[] = {"/nonexistent/zelto/x.TRA", "/tmp", "/proc/self/status", "", nullptr};
  for (const char* bad : kBad) {
    EXPECT_EQ(file.ReadFile(bad), 0) << (bad ? bad : "(null)");
    EXPECT_EQ(file.GetBuffer(), held);
    EXPECT_EQ(file.GetSize(), 10);
    EXPECT_STREQ(file.GetPath(), good.c_str());
  }
}

TEST(ZeltoFileRW, UnownedBufferPassesToTheReader) {
  TempDir dir;
  std::string path = dir.File("trace.bin");
  WriteBytes(path, Pattern(300));
  uint8_t* taken = nullptr;
  {
    // With 0 the destructor leaves the buffer alone, which is why the pointer can be used after
    // this block.
    ZeltoFileRW file(0);
    ASSERT_EQ(file.ReadFile(path.c_str()), 1);
    taken = file.GetBuffer();
  }
  // The object is gone; the bytes are the receiver's (the sanitizer run checks the free).
  EXPECT_EQ(taken[299], Pattern(300)[299]);
  // Array delete, so the buffer handed out has to come from an array new.
  delete[] taken;
}

TEST(ZeltoFileRW, NewBufferKeepsSizeAndAllocationTogether) {
  ZeltoFileRW file(1);
  struct Case {
    int32_t size;
    bool made;
  };
  // The object is used for all requests in turn. A refused one drops the earlier buffer: after
  // 65535 succeeds, 65536 leaves a null buffer and size 0. A request for 0 bytes still gives a
  // non-null pointer.
  const Case kCases[] = {{100, true}, {0, true}, {65535, true}, {65536, false}, {70000, false}, {-1, false}};
  for (const auto& c : kCases) {
    uint8_t* b = file.NewBuffer(c.size);
    EXPECT_EQ(b != nullptr, c.made) << c.size;
    EXPECT_EQ(file.GetBuffer(), b);
    EXPECT_EQ(file.GetSize(), c.made ? c.size : 0) << c.size;
    if (b && c.size > 0) b[c.size - 1] = 0xA5;  // the whole announced size is writable
  }
}

TEST(ZeltoFileRW, SetSizeOnlyShortens) {
  ZeltoFileRW file(1);
  file.NewBuffer(10);
  // Pairs of the size asked for and the size expected afterwards, applied one after the other.
  // Once cut to 4, asking for 5 is ignored although 10 bytes were allocated.
  const int32_t kSteps[][2] = {{10, 10}, {-1, 10}, {11, 10}, {4, 4}, {5, 4}, {0, 0}};
  for (const auto& s : kSteps) {
    file.SetSize(s[0]);
    EXPECT_EQ(file.GetSize(), s[1]) << s[0];
  }
}

TEST(ZeltoFileRW, AttachFreesOnlyAnOwnedDifferentBuffer) {
  ZeltoFileRW file(1);
  uint8_t* own = file.NewBuffer(8);
  file.Attach(own, 4);  // the same buffer: kept, not freed
  EXPECT_EQ(file.GetBuffer(), own);
  EXPECT_EQ(file.GetSize(), 4);
  own[3] = 1;  // still alive (a use after free shows in the sanitizer run)
  file.Attach(new uint8_t[16], 16);  // the old owned one is freed, the new one owned from now on
  EXPECT_EQ(file.GetSize(), 16);

  // This memory belongs to the vector, and the second pointer below is not even the start of an
  // allocation. Freeing either in Attach or in the destructor would be an error.
  std::vector<uint8_t> outside(5, 9);
  {
    ZeltoFileRW borrower(0);
    borrower.Attach(outside.data(), 5);
    borrower.Attach(outside.data() + 1, 4);
  }
  EXPECT_EQ(outside[0], 9);
}

TEST(ZeltoFileRW, WriteReplacesTheFileWhole) {
  TempDir dir;
  std::string path = dir.File("out.bin");
  WriteBytes(path, Pattern(5000));
  ZeltoFileRW file(1);
  uint8_t* b = file.NewBuffer(64);
  for (int i = 0; i < 64; ++i) b[i] = static_cast<uint8_t>(i);
  // Only 20 of the 64 bytes may reach the file, and nothing of the 5000 older bytes may remain
  // behind them.
  file.SetSize(20);
  ASSERT_EQ(file.WriteFile(path.c_str()), 1);
  EXPECT_STREQ(file.GetPath(), path.c_str());
  std::vector<uint8_t> back = ReadBytes(path);
  ASSERT_EQ(back.size(), 20u);
  EXPECT_EQ(back[19], 19);

  ZeltoFileRW empty(1);
  ASSERT_EQ(empty.WriteFile(path.c_str()), 1);  // no buffer: an empty file
  EXPECT_TRUE(ReadBytes(path).empty());
}

TEST(ZeltoFileRW, FailedWriteLeavesTheOldFileUntouched) {
  TempDir dir;
  std::string path = dir.File("keep.bin");
  const std::vector<uint8_t> old = Pattern(100);
  WriteBytes(path, old);

  ZeltoFileRW file(1);
  // Larger than the 4096 byte limit set below, so the write starts and then fails.
  uint8_t* b = file.NewBuffer(20000);
  std::fill(b, b + 20000, 0x11);

  // Declared outside the block so that the result is checked after the limit is lifted, when files
  // can be read and written normally again.
  int32_t result;
  {
    ScopedFileSizeLimit limit(4096);  // the write fails part-way, as on a full disk
    ASSERT_TRUE(limit.Active());
    result = file.WriteFile(path.c_str());
  }
  EXPECT_EQ(result, 0);
  // The path is taken over only on success; this object has had none, so it stays empty.
  EXPECT_STREQ(file.GetPath(), "");
  EXPECT_EQ(ReadBytes(path), old);
  // No temporary file is left beside it.
  EXPECT_EQ(dir.EntryCount(), 1);

  EXPECT_EQ(file.WriteFile("/nonexistent/zelto/x.bin"), 0);
}

// A buffer whose allocator fails: nothing is taken and nothing changes.
class FailingFileRW : public ZeltoFileRW {
 public:
  FailingFileRW() : ZeltoFileRW(1) {}
  // Both ReadFile and NewBuffer get their memory through this virtual call, so one override makes
  // both fail.
  uint8_t* Alloc(uint32_t) override { return nullptr; }
};

TEST(ZeltoFileRW, FailedAllocationChangesNothing) {
  TempDir dir;
  std::string path = dir.File("a.bin");
  WriteBytes(path, Pattern(10));
  FailingFileRW file;
  EXPECT_EQ(file.ReadFile(path.c_str()), 0);
  EXPECT_EQ(file.GetBuffer(), nullptr);
  EXPECT_STREQ(file.GetPath(), "");
  EXPECT_EQ(file.NewBuffer(10), nullptr);
  EXPECT_EQ(file.GetSize(), 0);
}

}  // namespace
