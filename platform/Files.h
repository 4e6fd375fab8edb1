// Files and paths. Every path the program hands in is CP932 bytes; it is converted to the
// file system's UTF-8 here. Writes are atomic: a temporary file in the target's directory is
// renamed over the target only when the whole write succeeded. Nothing here changes the
// process's current directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ReadResult { Ok, NotFound, TooLarge, Failed };

// The CP932 path as the file system's name; "" when the path holds bytes that CP932 cannot
// convert, so that such a path opens nothing rather than a differently named file.
std::string NativePath(const char* cp932Path);

// Reads a whole regular file. A file larger than maxSize is refused with TooLarge
// (nothing is read into out). FIFOs and devices are refused without blocking.
ReadResult ReadWholeFile(const char* cp932Path, std::vector<uint8_t>& out, size_t maxSize);

// Writes size bytes atomically; false when anything failed (the old file is then untouched).
// An existing file that is not writable (read-only) is not replaced.
bool WriteFileAtomic(const char* cp932Path, const void* data, size_t size);

bool FileExists(const char* cp932Path);        // a regular file
bool DirectoryExists(const char* cp932Path);
// Size in bytes and last-write time (seconds since 1970 UTC) of a regular file.
bool GetFileSize(const char* cp932Path, int64_t& size);
bool GetFileWriteTime(const char* cp932Path, int64_t& seconds);
// Deletes a file (never a directory).
bool DeleteFile(const char* cp932Path);
// Makes one directory; false when it exists already or cannot be made.
bool MakeDirectory(const char* cp932Path);
// True when both names lead to the same file (same device and inode).
bool IsSameFile(const char* cp932PathA, const char* cp932PathB);
// True when both existing names lie on the same mounted file system (same device).
bool IsSameVolume(const char* cp932PathA, const char* cp932PathB);
// The user's home directory, CP932; "" when it is unknown or CP932 cannot name it.
std::string UserHomeDirectory();

// Path pieces, split on '/'. The directory keeps no trailing '/' (except the root "/").
std::string PathDirectory(const std::string& path);
std::string PathFileName(const std::string& path);
// The extension without its dot ("" when the name has none); dots in directories don't count.
std::string PathExtension(const std::string& path);
std::string JoinPath(const std::string& dir, const std::string& name);
// An absolute path: a relative name is taken from the current directory; "." and ".."
// pieces and doubled slashes are resolved by the text alone (links are not followed).
std::string FullPath(const std::string& cp932Path);

// The directory of the running executable (from /proc/self/exe), CP932; "" when CP932
// cannot name it.
std::string ProgramDirectory();

// File-type patterns as the program's file lists use them, matched case-insensitively on ASCII
// letters: '*' any run of characters, '?' one character (a double-byte character counts as one);
// "*.*" matches every name, a pattern ending in "." only names without a dot.
bool MatchFilePattern(std::string_view pattern, std::string_view name);

enum class ListKind { Files, Directories };

// Names (CP932, without the directory) of the regular files or of the sub-directories of a
// directory that match the pattern, sorted without regard to ASCII case. The directory list
// holds ".." below the root. Entries are never opened, so a FIFO or device cannot block the
// listing; hidden names (a leading '.') and names that CP932 cannot hold are left out.
// False when the directory cannot be read.
bool ListDirectory(const char* cp932Dir, const char* pattern, ListKind kind, std::vector<std::string>& names);

// The places the file dialogs offer where the original offered drives: the home directory,
// the root "/" and the mount points of the real file systems (on a device or a network share;
// no pseudo or image file systems, no mounted single files), each once, in that order. CP932;
// a place CP932 cannot name is left out.
std::vector<std::string> ListPlaces();
// The same from the text of a mounts table (the form of /proc/self/mounts) and a home directory,
// both as the file system names them (UTF-8).
std::vector<std::string> PlacesFromMounts(std::string_view mountsText, std::string_view home);
// Tests: while set, ListPlaces takes this mounts text and home directory instead of the system's;
// null for the mounts text goes back to the system's.
void SetPlacesSourceForTesting(const char* mountsText, const char* home);

// Reads a regular file front to back, a byte or a block at a time, through its own buffer.
class FileReader {
 public:
  FileReader() = default;
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  ~FileReader();

  // False when the file does not exist, is not a regular file or cannot be opened.
  bool Open(const char* cp932Path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // The next byte (0..255), or -1 at the end of the file or after a read error.
  int ReadByte() {
    if (pos_ == len_ && !Fill()) return -1;
    return buf_[pos_++];
  }
  // Up to n bytes; returns how many were read (fewer only at the end or on an error).
  size_t Read(void* out, size_t n);
  // True when a read failed (as opposed to reaching the end).
  bool Failed() const { return failed_; }

 private:
  bool Fill();
  int fd_ = -1;
  bool failed_ = false;
  size_t pos_ = 0;
  size_t len_ = 0;
  std::vector<uint8_t> buf_;
};

// Writes a file piece by piece into a temporary file beside the target; Commit flushes it to
// disk and renames it over the target. Without a successful Commit (a failed write, an early
// return, a destroyed writer) the target stays exactly as it was and the temporary file is removed.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  ~AtomicFileWriter() { Abandon(); }

  // False when the temporary file cannot be made (a missing or read-only directory).
  bool Open(const char* cp932Path);
  // False when the bytes could not be written; every later Write and Commit then fail too.
  bool Write(const void* data, size_t size);
  bool Commit();
  void Abandon();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  bool failed_ = false;
  std::string target_;
  std::string temp_;
};

}  // namespace platform
