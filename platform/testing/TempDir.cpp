/*
 * Creates a uniquely named directory under TMPDIR, or /tmp when that is unset or empty, and
 * deletes the whole tree on destruction. If creation fails, path_ stays empty and the destructor
 * does nothing.
 */
#include "platform/testing/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform::testing {

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/zelto-test-XXXXXX";
  // mkdtemp writes the final name over the X's, so it needs a writable, zero-terminated buffer.
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back(0);
  if (mkdtemp(name.data())) path_ = name.data();
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  namespace fs = std::filesystem;
  std::error_code ec;
  // A test may have made parts read-only; open them again so that everything can go.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Links are skipped because changing permissions follows them and would alter a directory
    // outside the tree.
    if (it->is_directory(ec) && !it->is_symlink(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

}  // namespace platform::testing
