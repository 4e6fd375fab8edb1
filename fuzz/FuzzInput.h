// The readers open files by name: the fuzz input is written to a file of this process first.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

// A file under /dev/shm named after the target and this process.
inline std::string FuzzInputPath(const char* target) { return std::string("/dev/shm/") + target + "." + std::to_string(getpid()); }

// A folder of its own, for a target whose reader picks the file type by the file's name.
inline std::string FuzzWorkDir(const char* target) {
  const std::string dir = FuzzInputPath(target);
  ::mkdir(dir.c_str(), 0700);
  return dir;
}

// The input as the whole content of path; false when the file cannot be made.
inline bool WriteFuzzInput(const std::string& path, const uint8_t* data, size_t size) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  return true;
}
