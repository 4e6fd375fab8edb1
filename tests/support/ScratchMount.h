// A small tmpfs mounted over a folder for one test: a disk that really fills up, or, once made
// read-only, a folder the kernel refuses to change even for a privileged user. Where the
// machine allows no mount (an unprivileged run, a locked container) Ok is false and the test
// says so and skips.
#pragma once

#include <cstddef>
#include <string>

namespace testing_support {

class ScratchMount {
 public:
  // Mounts a tmpfs of `bytes` over the existing folder.
  ScratchMount(const std::string& folder, size_t bytes);
  ~ScratchMount();
  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;

  bool Ok() const { return mounted_; }
  // From now on every change below the folder fails with EROFS.
  bool MakeReadOnly();
  // Fills the disk with a hidden file so that `room` bytes are left (rounded to whole pages).
  bool FillLeaving(size_t room);

 private:
  std::string folder_;
  bool mounted_ = false;
};

}  // namespace testing_support
