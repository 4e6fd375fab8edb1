/*
 * Reads and writes whole files for tests, and changes two process-wide settings, the file-size
 * limit and the user ids, in constructors whose destructors put the old state back.
 */
#include "TestFiles.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace testing_support {

int TempDir::EntryCount() const {
  int n = 0;
  for (auto it = std::filesystem::directory_iterator(Path()); it != std::filesystem::directory_iterator(); ++it) ++n;
  return n;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ScopedFileSizeLimit::ScopedFileSizeLimit(uint64_t maxBytes) {
  if (getrlimit(RLIMIT_FSIZE, &saved_) != 0) return;
  // The default action of SIGXFSZ ends the process; once ignored, an oversized write returns an
  // error instead.
  oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = saved_;
  // The hard limit stays as it was, so the destructor can raise the soft one again without
  // privilege.
  limit.rlim_cur = maxBytes;
  active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
  if (active_) setrlimit(RLIMIT_FSIZE, &saved_);
  std::signal(SIGXFSZ, oldHandler_ ? oldHandler_ : SIG_DFL);
}

ScopedOrdinaryUser::ScopedOrdinaryUser() : wasRoot_(geteuid() == 0) {
  // The saved id stays 0, which lets the destructor return to root.
  if (wasRoot_) dropped_ = setresuid(65534, 65534, 0) == 0;
}

ScopedOrdinaryUser::~ScopedOrdinaryUser() {
  if (dropped_ && setresuid(0, 0, 0) != 0) std::abort();  // the rest of the run needs its user back
}

}  // namespace testing_support
