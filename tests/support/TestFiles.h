// File helpers for tests: a temporary directory removed afterwards, whole-file bytes, and
// a file-size limit that makes writes fail part-way as a full disk would.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/testing/TempDir.h"

namespace testing_support {

// The platform's temporary directory, with a count of what is left in it.
class TempDir : public platform::testing::TempDir {
 public:
  // The number of entries in the directory (temporary files left behind show here).
  int EntryCount() const;
};

void WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);
// A SOR file the project ships with its fuzz corpus, so a test on it runs in every checkout.
inline std::string ShippedSor(const char* name) { return std::string(ZELTO_SOURCE_DIR) + "/fuzz/corpus/sor/" + name; }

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

// While alive the process runs as an ordinary user, for whom a read-only file or folder is one
// (a privileged user writes there anyway). Ok is false when the user could not be changed.
class ScopedOrdinaryUser {
 public:
  ScopedOrdinaryUser();
  ~ScopedOrdinaryUser();
  ScopedOrdinaryUser(const ScopedOrdinaryUser&) = delete;
  ScopedOrdinaryUser& operator=(const ScopedOrdinaryUser&) = delete;
  bool Ok() const { return !wasRoot_ || dropped_; }

 private:
  bool wasRoot_;
  bool dropped_ = false;
};

}  // namespace testing_support
