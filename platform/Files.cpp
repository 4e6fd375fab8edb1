#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/Text.h"

namespace platform {

std::string NativePath(const char* cp932Path) { return Cp932ToUtf8(cp932Path ? cp932Path : ""); }

ReadResult ReadWholeFile(const char* cp932Path, std::vector<uint8_t>& out, size_t maxSize) {
  out.clear();
  std::string path = NativePath(cp932Path);
  // O_NONBLOCK so that a FIFO never blocks the open; only regular files are read.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::NotFound : ReadResult::Failed;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return ReadResult::Failed;
  }
  if (static_cast<uint64_t>(st.st_size) > maxSize) {
    ::close(fd);
    return ReadResult::TooLarge;
  }
  std::vector<uint8_t> buf(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < buf.size()) {
    ssize_t n = ::read(fd, buf.data() + got, buf.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  // A file that grew since fstat: read on so that nothing past maxSize is accepted.
  uint8_t extra;
  ssize_t more = ::read(fd, &extra, 1);
  ::close(fd);
  if (got != buf.size()) return ReadResult::Failed;
  if (more > 0) return ReadResult::TooLarge;
  out.swap(buf);
  return ReadResult::Ok;
}

bool WriteFileAtomic(const char* cp932Path, const void* data, size_t size) {
  std::string target = NativePath(cp932Path);
  if (target.empty()) return false;
  std::string dir = PathDirectory(target);
  std::string tmpl = JoinPath(dir.empty() ? "." : dir, "." + PathFileName(target) + ".XXXXXX");
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back(0);
  int fd = mkstemp(name.data());
  if (fd < 0) return false;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  size_t left = size;
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) { ok = false; break; }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // Keep the permissions of the file being replaced; new files get the usual 0666 & ~umask.
  struct stat st {};
  if (ok) {
    if (::stat(target.c_str(), &st) == 0) {
      ok = fchmod(fd, st.st_mode & 07777) == 0;
    } else {
      mode_t mask = umask(0);
      umask(mask);
      ok = fchmod(fd, 0666 & ~mask) == 0;
    }
  }
  if (ok) ok = fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok) ok = ::rename(name.data(), target.c_str()) == 0;
  if (!ok) ::unlink(name.data());
  return ok;
}

bool FileExists(const char* cp932Path) {
  struct stat st {};
  return ::stat(NativePath(cp932Path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const char* cp932Path) {
  struct stat st {};
  return ::stat(NativePath(cp932Path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string PathDirectory(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string PathFileName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PathExtension(const std::string& path) {
  std::string name = PathFileName(path);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : name.substr(dot + 1);
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

std::string ProgramDirectory() {
  char buf[PATH_MAX + 1];
  ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
  if (n <= 0) return "";
  buf[n] = 0;
  return Utf8ToCp932(PathDirectory(buf));
}

}  // namespace platform
