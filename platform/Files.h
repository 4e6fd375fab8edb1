// Files and paths. Every path the program hands in is CP932 bytes; it is converted to the
// file system's UTF-8 here. Writes are atomic: a temporary file in the target's directory is
// renamed over the target only when the whole write succeeded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class ReadResult { Ok, NotFound, TooLarge, Failed };

// The CP932 path as the file system's name.
std::string NativePath(const char* cp932Path);

// Reads a whole regular file. A file larger than maxSize is refused with TooLarge
// (nothing is read into out).
ReadResult ReadWholeFile(const char* cp932Path, std::vector<uint8_t>& out, size_t maxSize);

// Writes size bytes atomically; false when anything failed (the old file is then untouched).
bool WriteFileAtomic(const char* cp932Path, const void* data, size_t size);

bool FileExists(const char* cp932Path);        // a regular file
bool DirectoryExists(const char* cp932Path);

// Path pieces, split on '/'. The directory keeps no trailing '/' (except the root "/").
std::string PathDirectory(const std::string& path);
std::string PathFileName(const std::string& path);
// The extension without its dot ("" when the name has none); dots in directories don't count.
std::string PathExtension(const std::string& path);
std::string JoinPath(const std::string& dir, const std::string& name);

// The directory of the running executable (from /proc/self/exe), CP932.
std::string ProgramDirectory();

}  // namespace platform
