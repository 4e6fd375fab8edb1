#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/Text.h"

namespace platform {
namespace {

bool StatNative(const char* cp932Path, struct stat& st) {
  std::string path = NativePath(cp932Path);
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// Writes all of it, going on after interruptions and short writes.
bool WriteAll(int fd, const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Flushes the directory entry of a rename to disk, so that a crash keeps the new file.
void SyncDirectory(const std::string& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  ::close(fd);
}

// One character of a CP932 text: two bytes for a lead byte with its trail, else one.
size_t CharLength(std::string_view s, size_t i) {
  return IsCp932LeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

bool SameChar(std::string_view a, size_t i, size_t na, std::string_view b, size_t j, size_t nb) {
  if (na != nb) return false;
  if (na == 2) return a[i] == b[j] && a[i + 1] == b[j + 1];
  return CompareNoCase(a.substr(i, 1), b.substr(j, 1)) == 0;
}

// '*' and '?' over CP932 characters, iterative with one back-track point.
bool GlobMatch(std::string_view p, std::string_view s) {
  size_t pi = 0, si = 0;
  size_t starP = std::string_view::npos, starS = 0;
  while (si < s.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = ++pi;
      starS = si;
      continue;
    }
    size_t ns = CharLength(s, si);
    if (pi < p.size()) {
      size_t np = CharLength(p, pi);
      if ((p[pi] == '?' && np == 1) || SameChar(p, pi, np, s, si, ns)) {
        pi += np;
        si += ns;
        continue;
      }
    }
    if (starP == std::string_view::npos) return false;
    // Let the last '*' take one more character and try again.
    starS += CharLength(s, starS);
    si = starS;
    pi = starP;
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

}  // namespace

std::string NativePath(const char* cp932Path) {
  std::string out;
  if (!cp932Path || !Cp932ToUtf8Exact(cp932Path, out)) return "";
  return out;
}

ReadResult ReadWholeFile(const char* cp932Path, std::vector<uint8_t>& out, size_t maxSize) {
  out.clear();
  std::string path = NativePath(cp932Path);
  if (path.empty()) return ReadResult::Failed;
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
  bool error = false;
  while (got < buf.size()) {
    ssize_t n = ::read(fd, buf.data() + got, buf.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = true;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  // A file that grew since fstat: read on so that nothing past maxSize is accepted.
  uint8_t extra;
  ssize_t more = error ? 0 : ::read(fd, &extra, 1);
  ::close(fd);
  if (error || got != buf.size()) return ReadResult::Failed;
  if (more > 0) return ReadResult::TooLarge;
  out.swap(buf);
  return ReadResult::Ok;
}

bool WriteFileAtomic(const char* cp932Path, const void* data, size_t size) {
  AtomicFileWriter w;
  return w.Open(cp932Path) && w.Write(data, size) && w.Commit();
}

bool FileExists(const char* cp932Path) {
  struct stat st {};
  return StatNative(cp932Path, st) && S_ISREG(st.st_mode);
}

bool DirectoryExists(const char* cp932Path) {
  struct stat st {};
  return StatNative(cp932Path, st) && S_ISDIR(st.st_mode);
}

bool GetFileSize(const char* cp932Path, int64_t& size) {
  struct stat st {};
  if (!StatNative(cp932Path, st) || !S_ISREG(st.st_mode)) return false;
  size = static_cast<int64_t>(st.st_size);
  return true;
}

bool GetFileWriteTime(const char* cp932Path, int64_t& seconds) {
  struct stat st {};
  if (!StatNative(cp932Path, st) || !S_ISREG(st.st_mode)) return false;
  seconds = static_cast<int64_t>(st.st_mtim.tv_sec);
  return true;
}

bool DeleteFile(const char* cp932Path) {
  std::string path = NativePath(cp932Path);
  struct stat st {};
  if (path.empty() || ::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlink(path.c_str()) == 0;
}

bool MakeDirectory(const char* cp932Path) {
  std::string path = NativePath(cp932Path);
  return !path.empty() && ::mkdir(path.c_str(), 0777) == 0;
}

bool IsSameFile(const char* cp932PathA, const char* cp932PathB) {
  struct stat a {}, b {};
  return StatNative(cp932PathA, a) && StatNative(cp932PathB, b) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsSameVolume(const char* cp932PathA, const char* cp932PathB) {
  struct stat a {}, b {};
  return StatNative(cp932PathA, a) && StatNative(cp932PathB, b) && a.st_dev == b.st_dev;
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

std::string FullPath(const std::string& cp932Path) {
  std::string in = cp932Path;
  if (in.empty() || in[0] != '/') {
    char cwd[PATH_MAX];
    std::string dir;
    // A current directory that CP932 cannot name: the relative name still opens the right file.
    if (!getcwd(cwd, sizeof cwd) || !Utf8ToCp932Exact(cwd, dir)) return cp932Path;
    in = JoinPath(dir, in);
  }
  // '/' never occurs as a trail byte of CP932, so splitting the bytes on it is safe.
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= in.size()) {
    size_t j = in.find('/', i);
    if (j == std::string::npos) j = in.size();
    std::string piece = in.substr(i, j - i);
    if (piece == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!piece.empty() && piece != ".") {
      parts.push_back(piece);
    }
    i = j + 1;
  }
  std::string out;
  for (const auto& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

std::string ProgramDirectory() {
  char buf[PATH_MAX + 1];
  ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
  if (n <= 0) return "";
  buf[n] = 0;
  std::string exe(buf);
  // The link names a replaced executable with this suffix; the directory is still the right one.
  const std::string deleted = " (deleted)";
  if (exe.size() > deleted.size() && exe.compare(exe.size() - deleted.size(), deleted.size(), deleted) == 0)
    exe.resize(exe.size() - deleted.size());
  std::string dir;
  if (!Utf8ToCp932Exact(PathDirectory(exe), dir)) return "";
  return dir;
}

bool MatchFilePattern(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*" || pattern == "*") return true;
  // "x.*" also takes a name without any extension, as "*.*" does.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      GlobMatch(pattern.substr(0, pattern.size() - 2), name))
    return true;
  // A trailing dot asks for a name without an extension.
  if (!pattern.empty() && pattern.back() == '.' && pattern != "." && pattern != "..") {
    if (name.find('.') != std::string_view::npos) return false;
    return GlobMatch(pattern.substr(0, pattern.size() - 1), name);
  }
  return GlobMatch(pattern, name);
}

bool ListDirectory(const char* cp932Dir, const char* pattern, ListKind kind, std::vector<std::string>& names) {
  names.clear();
  std::string dir = NativePath(cp932Dir);
  if (dir.empty()) return false;
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  const int dfd = dirfd(d);
  const std::string pat = pattern ? pattern : "*.*";
  struct stat self {}, root {};
  const bool atRoot = fstat(dfd, &self) == 0 && ::stat("/", &root) == 0 && self.st_dev == root.st_dev &&
                      self.st_ino == root.st_ino;
  while (dirent* e = readdir(d)) {
    std::string_view raw(e->d_name);
    if (raw == ".") continue;
    if (raw == "..") {
      if (kind != ListKind::Directories || atRoot) continue;
    } else if (raw[0] == '.') {
      continue;
    }
    bool isDir = false, isFile = false;
    if (e->d_type == DT_DIR) isDir = true;
    else if (e->d_type == DT_REG) isFile = true;
    else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
      // stat follows a link without opening anything, so a FIFO behind it cannot block.
      struct stat st {};
      if (fstatat(dfd, e->d_name, &st, 0) == 0) {
        isDir = S_ISDIR(st.st_mode);
        isFile = S_ISREG(st.st_mode);
      }
    }
    if (kind == ListKind::Files ? !isFile : !isDir) continue;
    // A name that CP932 cannot hold could never be opened again by the program.
    std::string name;
    if (!Utf8ToCp932Exact(raw, name)) continue;
    if (!MatchFilePattern(pat, name)) continue;
    names.push_back(std::move(name));
  }
  closedir(d);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    int c = CompareNoCase(a, b);
    return c != 0 ? c < 0 : a < b;
  });
  return true;
}

// ---- Places

namespace {

std::optional<std::string> g_testMounts;
std::string g_testHome;

// A mounts-table field: blanks, tabs, new lines and backslashes come as three octal digits.
std::string UnescapeMountField(std::string_view field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string_view digits = field.substr(i + 1, 3);
      if (digits.find_first_not_of("01234567") == std::string_view::npos) {
        out += static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

// A file system of a device or a network share; images (a squashfs of a packaged program) and
// the kernel's own file systems hold nothing the user keeps traces in.
bool IsRealFileSystem(const std::string& source, const std::string& type) {
  if (type == "squashfs" || type == "nsfs" || type == "autofs") return false;
  const bool device = source.rfind("/dev/", 0) == 0;
  const bool share = source.rfind("//", 0) == 0 || source.find(':') != std::string::npos;
  return device || share;
}

// A place once, and only when CP932 can name it.
void AddPlace(std::vector<std::string>& places, const std::string& native) {
  if (native.empty() || native[0] != '/') return;
  std::string place;
  if (!Utf8ToCp932Exact(FullPath(native), place)) return;
  for (const std::string& p : places)
    if (p == place) return;
  places.push_back(std::move(place));
}

std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "";
}

}  // namespace

std::string UserHomeDirectory() {
  std::string home;
  return Utf8ToCp932Exact(HomeDirectory(), home) ? home : std::string();
}

std::vector<std::string> PlacesFromMounts(std::string_view mountsText, std::string_view home) {
  std::vector<std::string> places;
  AddPlace(places, std::string(home));
  AddPlace(places, "/");
  size_t at = 0;
  while (at < mountsText.size()) {
    size_t end = mountsText.find('\n', at);
    if (end == std::string_view::npos) end = mountsText.size();
    const std::string_view line = mountsText.substr(at, end - at);
    at = end + 1;
    std::vector<std::string_view> fields;
    for (size_t i = 0; i < line.size() && fields.size() < 3;) {
      const size_t b = line.find_first_not_of(" \t", i);
      if (b == std::string_view::npos) break;
      const size_t e = std::min(line.find_first_of(" \t", b), line.size());
      fields.push_back(line.substr(b, e - b));
      i = e;
    }
    if (fields.size() < 3) continue;
    const std::string source = UnescapeMountField(fields[0]);
    const std::string point = UnescapeMountField(fields[1]);
    if (!IsRealFileSystem(source, std::string(fields[2]))) continue;
    // A single file mounted over another (a container's host files) is no place to browse.
    struct stat st {};
    if (::stat(point.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) continue;
    AddPlace(places, point);
  }
  return places;
}

std::vector<std::string> ListPlaces() {
  if (g_testMounts) return PlacesFromMounts(*g_testMounts, g_testHome);
  std::vector<uint8_t> mounts;
  // The kernel's table reports a size of 0: read it through a file stream.
  if (FILE* f = std::fopen("/proc/self/mounts", "re")) {
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) mounts.insert(mounts.end(), buf, buf + n);
    std::fclose(f);
  }
  return PlacesFromMounts(std::string_view(reinterpret_cast<const char*>(mounts.data()), mounts.size()),
                          HomeDirectory());
}

void SetPlacesSourceForTesting(const char* mountsText, const char* home) {
  if (mountsText) g_testMounts = mountsText;
  else g_testMounts.reset();
  g_testHome = home ? home : "";
}

// ---- FileReader

FileReader::~FileReader() { Close(); }

bool FileReader::Open(const char* cp932Path) {
  Close();
  std::string path = NativePath(cp932Path);
  if (path.empty()) return false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  failed_ = false;
  pos_ = len_ = 0;
  buf_.resize(65536);
  return true;
}

void FileReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  pos_ = len_ = 0;
}

bool FileReader::Fill() {
  if (fd_ < 0 || failed_) return false;
  for (;;) {
    ssize_t n = ::read(fd_, buf_.data(), buf_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed_ = true;
    if (n <= 0) return false;
    pos_ = 0;
    len_ = static_cast<size_t>(n);
    return true;
  }
}

size_t FileReader::Read(void* out, size_t n) {
  uint8_t* dst = static_cast<uint8_t*>(out);
  size_t done = 0;
  while (done < n) {
    if (pos_ == len_ && !Fill()) break;
    size_t take = std::min(n - done, len_ - pos_);
    std::memcpy(dst + done, buf_.data() + pos_, take);
    pos_ += take;
    done += take;
  }
  return done;
}

// ---- AtomicFileWriter

bool AtomicFileWriter::Open(const char* cp932Path) {
  Abandon();
  std::string target = NativePath(cp932Path);
  if (target.empty() || target.back() == '/') return false;
  // Writing through a link replaces the file it points at and keeps the link.
  struct stat lst {};
  if (::lstat(target.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    char resolved[PATH_MAX];
    if (!realpath(target.c_str(), resolved)) return false;
    target = resolved;
  }
  // A file the user made read-only stays as it is, as it would on the original platform.
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) return false;
  // A folder of that name can never be replaced: say so now, as a file that cannot be made,
  // rather than after the whole write, where it would read as a full disk.
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
  std::string dir = PathDirectory(target);
  std::string tmpl = JoinPath(dir.empty() ? "." : dir, "." + PathFileName(target) + ".XXXXXX");
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back(0);
  int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return false;
  fd_ = fd;
  failed_ = false;
  target_ = target;
  temp_ = name.data();
  return true;
}

bool AtomicFileWriter::Write(const void* data, size_t size) {
  if (fd_ < 0 || failed_) return false;
  if (!WriteAll(fd_, data, size)) failed_ = true;
  return !failed_;
}

bool AtomicFileWriter::Commit() {
  if (fd_ < 0) return false;
  bool ok = !failed_;
  // Keep the permissions of the file being replaced; a new file gets the usual 0666 & ~umask.
  if (ok) {
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0) {
      ok = fchmod(fd_, st.st_mode & 07777) == 0;
    } else {
      mode_t mask = umask(0);
      umask(mask);
      ok = fchmod(fd_, 0666 & ~mask) == 0;
    }
  }
  if (ok) ok = fsync(fd_) == 0;
  if (::close(fd_) != 0) ok = false;
  fd_ = -1;
  if (ok) ok = ::rename(temp_.c_str(), target_.c_str()) == 0;
  if (!ok) {
    ::unlink(temp_.c_str());
  } else {
    SyncDirectory(PathDirectory(target_));
  }
  temp_.clear();
  return ok;
}

void AtomicFileWriter::Abandon() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(temp_.c_str());
  fd_ = -1;
  temp_.clear();
}

}  // namespace platform
