#include "platform/Profile.h"

#include <sys/stat.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/testing/ProfileProbe.h"

namespace platform {
namespace {

// A profile larger than this is not a settings file; it is left alone.
constexpr size_t kMaxProfileSize = 16u << 20;

enum class LineKind { Other, Section, Key };

struct Line {
  std::string text;  // the line as it stands in the file, without its line end
  LineKind kind = LineKind::Other;
  std::string name;   // section or key name, trimmed
  std::string value;  // key value, trimmed
};

// What tells a changed file apart from the one that was parsed.
struct FileStamp {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{};
  timespec ctime{};
  bool operator==(const FileStamp& o) const {
    return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
  }
};

struct ParsedFile {
  FileStamp stamp;
  std::vector<Line> lines;
  std::string eol = "\r\n";  // the file's own line end; new files get CR LF
};

std::mutex g_mutex;
std::map<std::string, std::shared_ptr<const ParsedFile>> g_cache;  // by native path
int64_t g_parseCount = 0;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The first c in s that is a character of its own, not the trail byte of a double-byte
// character (']' can be one).
size_t FindChar(std::string_view s, char c) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == c) return i;
    if (IsCp932LeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ++i;
  }
  return std::string_view::npos;
}

Line ParseLine(std::string text) {
  Line line;
  std::string_view t = Trim(text);
  if (!t.empty() && t.front() == '[') {
    size_t close = FindChar(t, ']');
    if (close != std::string_view::npos) {
      line.kind = LineKind::Section;
      line.name = Trim(t.substr(1, close - 1));
    }
  } else {
    size_t eq = FindChar(t, '=');
    if (eq != std::string_view::npos && eq > 0) {
      line.kind = LineKind::Key;
      line.name = Trim(t.substr(0, eq));
      line.value = Trim(t.substr(eq + 1));
    }
  }
  line.text = std::move(text);
  return line;
}

void ParseInto(ParsedFile& f, const std::vector<uint8_t>& bytes) {
  std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  size_t lf = all.find('\n');
  if (lf != std::string_view::npos) f.eol = lf > 0 && all[lf - 1] == '\r' ? "\r\n" : "\n";
  size_t i = 0;
  while (i < all.size()) {
    size_t j = all.find('\n', i);
    if (j == std::string_view::npos) j = all.size();
    std::string_view text = all.substr(i, j - i);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    f.lines.push_back(ParseLine(std::string(text)));
    i = j + 1;
  }
}

bool StampOf(const std::string& native, FileStamp& s) {
  struct stat st {};
  if (::stat(native.c_str(), &st) != 0) return false;
  s.dev = st.st_dev;
  s.ino = st.st_ino;
  s.size = st.st_size;
  s.mtime = st.st_mtim;
  s.ctime = st.st_ctim;
  return true;
}

enum class LoadResult { Ok, Missing, Unreadable };

// The parsed file, from the cache when the file on disk is still the one that was parsed.
// Call with g_mutex held.
LoadResult Load(const char* file, std::shared_ptr<const ParsedFile>& out) {
  std::string native = NativePath(file);
  if (native.empty()) return LoadResult::Unreadable;
  FileStamp stamp;
  if (!StampOf(native, stamp)) {
    g_cache.erase(native);
    return LoadResult::Missing;
  }
  auto it = g_cache.find(native);
  if (it != g_cache.end() && it->second->stamp == stamp) {
    out = it->second;
    return LoadResult::Ok;
  }
  std::vector<uint8_t> bytes;
  ReadResult r = ReadWholeFile(file, bytes, kMaxProfileSize);
  if (r == ReadResult::NotFound) {
    g_cache.erase(native);
    return LoadResult::Missing;
  }
  if (r != ReadResult::Ok) {
    g_cache.erase(native);
    return LoadResult::Unreadable;
  }
  // A file that changed while it was read is parsed again next time (no real file has inode 0).
  FileStamp after;
  if (!StampOf(native, after) || !(after == stamp)) stamp = FileStamp{};
  auto parsed = std::make_shared<ParsedFile>();
  parsed->stamp = stamp;
  ParseInto(*parsed, bytes);
  ++g_parseCount;
  g_cache[native] = parsed;
  out = parsed;
  return LoadResult::Ok;
}

// The line index of the section header, or -1.
int FindSection(const ParsedFile& f, std::string_view section) {
  for (size_t i = 0; i < f.lines.size(); ++i)
    if (f.lines[i].kind == LineKind::Section && EqualNoCase(f.lines[i].name, section)) return static_cast<int>(i);
  return -1;
}

// The line index of the key within the section that starts at line `sec`, or -1; `end` gets
// the index just past the section's last key line (where a new key goes).
int FindKey(const ParsedFile& f, int sec, std::string_view key, size_t* end) {
  size_t lastKey = static_cast<size_t>(sec) + 1;
  int found = -1;
  for (size_t i = static_cast<size_t>(sec) + 1; i < f.lines.size(); ++i) {
    const Line& l = f.lines[i];
    if (l.kind == LineKind::Section) break;
    if (l.kind != LineKind::Key) continue;
    lastKey = i + 1;
    if (found < 0 && EqualNoCase(l.name, key)) found = static_cast<int>(i);
  }
  if (end) *end = lastKey;
  return found;
}

// Copies src into out of `size` bytes, cut so that no double-byte character is split.
int32_t CopyCut(std::string_view src, char* out, int32_t size) {
  size_t room = static_cast<size_t>(size) - 1;
  size_t n = 0;
  while (n < src.size()) {
    size_t len = IsCp932LeadByte(static_cast<unsigned char>(src[n])) && n + 1 < src.size() ? 2 : 1;
    if (n + len > room) break;
    n += len;
  }
  std::memcpy(out, src.data(), n);
  out[n] = 0;
  return static_cast<int32_t>(n);
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

std::string Serialize(const ParsedFile& f) {
  std::string out;
  for (const Line& l : f.lines) {
    out += l.text;
    out += f.eol;
  }
  return out;
}

}  // namespace

int32_t GetProfileString(const char* section, const char* key, const char* def, char* out, int32_t size,
                         const char* file) {
  if (!out || size <= 0) return 0;
  std::string_view fallback = def ? def : "";
  while (!fallback.empty() && (fallback.back() == ' ' || fallback.back() == '\t')) fallback.remove_suffix(1);
  if (!section || !key || !file) return CopyCut(fallback, out, size);
  std::lock_guard<std::mutex> lock(g_mutex);
  std::shared_ptr<const ParsedFile> f;
  if (Load(file, f) != LoadResult::Ok) return CopyCut(fallback, out, size);
  int sec = FindSection(*f, Trim(section));
  if (sec < 0) return CopyCut(fallback, out, size);
  int k = FindKey(*f, sec, Trim(key), nullptr);
  if (k < 0) return CopyCut(fallback, out, size);
  return CopyCut(f->lines[static_cast<size_t>(k)].value, out, size);
}

namespace {

// A name or value that would read back as a different line structure is refused.
bool IsWritable(std::string_view sec, std::string_view k, const char* section, const char* key, const char* value) {
  return !sec.empty() && !k.empty() && !HasLineBreak(section) && !HasLineBreak(key) &&
         FindChar(sec, ']') == std::string_view::npos && FindChar(k, '=') == std::string_view::npos &&
         k.front() != '[' && !(value && HasLineBreak(value));
}

// Sets or deletes one key in the parsed lines; true when a line changed.
bool ApplyWrite(ParsedFile& f, std::string_view sec, std::string_view k, const char* value) {
  int s = FindSection(f, sec);
  if (s < 0) {
    if (!value) return false;
    if (!f.lines.empty() && !Trim(f.lines.back().text).empty()) f.lines.push_back(ParseLine(""));
    f.lines.push_back(ParseLine("[" + std::string(sec) + "]"));
    s = static_cast<int>(f.lines.size()) - 1;
  }
  size_t end = 0;
  int at = FindKey(f, s, k, &end);
  if (!value) {
    if (at < 0) return false;
    f.lines.erase(f.lines.begin() + at);
    return true;
  }
  std::string name = at >= 0 ? f.lines[static_cast<size_t>(at)].name : std::string(k);
  Line line = ParseLine(name + "=" + value);
  if (at >= 0) {
    if (f.lines[static_cast<size_t>(at)].text == line.text) return false;
    f.lines[static_cast<size_t>(at)] = std::move(line);
  } else {
    f.lines.insert(f.lines.begin() + static_cast<std::ptrdiff_t>(end), std::move(line));
  }
  return true;
}

// Writes the lines over the file atomically and keeps them as its parsed state.
// Call with g_mutex held.
bool StoreFile(const char* file, ParsedFile f) {
  std::string bytes = Serialize(f);
  std::string native = NativePath(file);
  if (!WriteFileAtomic(file, bytes.data(), bytes.size())) {
    g_cache.erase(native);
    return false;
  }
  auto parsed = std::make_shared<ParsedFile>(std::move(f));
  if (StampOf(native, parsed->stamp)) {
    g_cache[native] = std::move(parsed);
  } else {
    g_cache.erase(native);
  }
  return true;
}

}  // namespace

bool WriteProfileString(const char* section, const char* key, const char* value, const char* file) {
  if (!section || !key || !file) return false;
  std::string_view sec = Trim(section), k = Trim(key);
  if (!IsWritable(sec, k, section, key, value)) return false;
  std::lock_guard<std::mutex> lock(g_mutex);
  std::shared_ptr<const ParsedFile> old;
  LoadResult r = Load(file, old);
  if (r == LoadResult::Unreadable) return false;  // never replace a file we could not read
  if (r == LoadResult::Missing && !value) return true;

  ParsedFile f = old ? *old : ParsedFile{};
  if (!ApplyWrite(f, sec, k, value)) return true;  // nothing would change
  return StoreFile(file, std::move(f));
}

struct ProfileBatch::Pending {
  std::string file;
  ParsedFile lines;
  bool readable = true;
  bool changed = false;
};

ProfileBatch::ProfileBatch(const char* file) : pending_(std::make_unique<Pending>()) {
  pending_->file = file ? file : "";
  std::lock_guard<std::mutex> lock(g_mutex);
  std::shared_ptr<const ParsedFile> old;
  LoadResult r = file ? Load(file, old) : LoadResult::Unreadable;
  pending_->readable = r != LoadResult::Unreadable;
  if (old) pending_->lines = *old;
}

ProfileBatch::~ProfileBatch() = default;

bool ProfileBatch::Write(const char* section, const char* key, const char* value) {
  if (!section || !key || !pending_->readable) return false;
  std::string_view sec = Trim(section), k = Trim(key);
  if (!IsWritable(sec, k, section, key, value)) return false;
  if (ApplyWrite(pending_->lines, sec, k, value)) pending_->changed = true;
  return true;
}

bool ProfileBatch::Commit() {
  if (!pending_->readable) return false;
  if (!pending_->changed) return true;
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!StoreFile(pending_->file.c_str(), pending_->lines)) return false;
  pending_->changed = false;
  return true;
}

void FlushProfileCache() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_cache.clear();
}

namespace testing {
int64_t ProfileParseCount() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_parseCount;
}
}  // namespace testing

}  // namespace platform
