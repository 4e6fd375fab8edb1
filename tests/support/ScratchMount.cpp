/*
 * Mounts a size-limited tmpfs for the lifetime of an object, and can fill it or remount it
 * read-only. Both operations report false without a mount, and the destructor detaches just what
 * the constructor mounted.
 */
#include "tests/support/ScratchMount.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace testing_support {

ScratchMount::ScratchMount(const std::string& folder, size_t bytes) : folder_(folder) {
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

ScratchMount::~ScratchMount() {
  // Detached even when a file below is still open, so the folder can go with its test.
  if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

bool ScratchMount::MakeReadOnly() {
  return mounted_ && ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                             nullptr) == 0;
}

bool ScratchMount::FillLeaving(size_t room) {
  if (!mounted_) return false;
  const std::string filler = folder_ + "/.filler";
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::vector<char> page(4096, 'f');
  off_t written = 0;
  for (;;) {
    const ssize_t n = ::write(fd, page.data(), page.size());
    if (n <= 0) break;
    written += n;
  }
  struct statvfs fs {};
  // No free blocks shows that the loop stopped on a full disk and not on another write error.
  bool ok = ::fstatvfs(fd, &fs) == 0 && fs.f_bavail == 0;
  // Give back whole pages until `room` is free.
  const off_t pages = static_cast<off_t>((room + page.size() - 1) / page.size());
  // Room 5000 takes 2 pages, so with 1048576 bytes written the file is cut to 1040384; keep is
  // negative when more room is asked than was filled.
  const off_t keep = written - pages * static_cast<off_t>(page.size());
  ok = ok && keep >= 0 && ::ftruncate(fd, keep) == 0;
  // close stands first so that the descriptor is released after a failure too.
  ok = ::close(fd) == 0 && ok;
  return ok;
}

}  // namespace testing_support
