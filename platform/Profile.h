// The INI profile store: named sections of key=value lines in CP932 files, read and written
// key by key. Section and key names match without regard to ASCII case; blanks around names
// and values are ignored; every other line of a file keeps its place when a key is written.
// Each file is parsed once and kept until it changes on disk, so many reads cost one parse.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// Copies the value of `key` in `section` of `file` into out (`size` bytes), or `def` (with its
// trailing blanks dropped; null is "") when the file, the section or the key is missing.
// A longer value is cut to size - 1 bytes, never between the two bytes of a double-byte
// character; out is always NUL-terminated when size > 0. Returns the number of bytes copied.
int32_t GetProfileString(const char* section, const char* key, const char* def, char* out, int32_t size,
                         const char* file);

// Sets `key` in `section` of `file` to `value`; a null value deletes the key. A missing file or
// section is made. The whole file is written through the atomic writer, so a failed write
// leaves it as it was. False when the write failed, the file exists but cannot be read, or a
// name or value would break the line structure (a line break, '=' in a key, ']' in a section).
bool WriteProfileString(const char* section, const char* key, const char* value, const char* file);

// Gathers many writes to one file and stores them with a single atomic write, so that a save
// that fails part way leaves the file exactly as it was. Writes follow the rules of
// WriteProfileString; the file is read when the batch is made and written only by Commit.
class ProfileBatch {
 public:
  explicit ProfileBatch(const char* file);
  ~ProfileBatch();
  ProfileBatch(const ProfileBatch&) = delete;
  ProfileBatch& operator=(const ProfileBatch&) = delete;

  // False when the name or value is refused or the existing file could not be read.
  bool Write(const char* section, const char* key, const char* value);
  // Writes the file when a write changed it; false when that failed (the file is then
  // untouched) or the existing file could not be read.
  bool Commit();

 private:
  struct Pending;
  std::unique_ptr<Pending> pending_;
};

// Forgets every parsed file; the next access reads from disk again.
void FlushProfileCache();

}  // namespace platform
