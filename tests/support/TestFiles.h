// File helpers for tests: a temporary directory removed afterwards, whole-file bytes, and
// a file-size limit that makes writes fail part-way as a full disk would.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // The number of entries in the directory (temporary files left behind show here).
  int EntryCount() const;

 private:
  std::string path_;
};

void WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);

// While alive, no file can grow beyond maxBytes (writes beyond fail with EFBIG).
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(uint64_t maxBytes);
  ~ScopedFileSizeLimit();
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;
  bool Active() const { return active_; }

 private:
  struct rlimit saved_ {};
  void (*oldHandler_)(int) = nullptr;
  bool active_ = false;
};

}  // namespace testing_support
