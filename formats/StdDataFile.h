// The line engine under the program's own text trace format: lines of key "=" value CR LF,
// where a key may carry one tag: <Byte=N> (the value is N raw bytes) or <Enclose=On> (the
// value is a block of lines between "{" and "}"). It reads and writes one key and one value
// at a time and never interprets values.
//
// Reading takes the whole file into memory once. Writing collects the file in memory and
// Close() puts it in place atomically, so a write that fails or is abandoned (destroyed
// without Close) leaves the previous file untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class StdDataFile {
 public:
  static constexpr int32_t kReadMode = 1;
  // Files larger than this are not text traces of ours; they are refused at open.
  static constexpr size_t kMaxFileSize = 8u * 1024 * 1024;
  // The largest raw value a byte tag may announce.
  static constexpr int32_t kMaxByteCount = 65535;

  // mode 1 opens path for reading; any other mode prepares a new file to be written at Close.
  // Ok is 0 when the file could not be read (or, for writing, its directory does not exist).
  StdDataFile(const char* path, int32_t mode);
  ~StdDataFile() = default;
  StdDataFile(const StdDataFile&) = delete;
  StdDataFile& operator=(const StdDataFile&) = delete;

  // Reads the next key (at most size - 1 bytes are kept) and parses its tag. An empty key
  // means the end of the file. Returns buffer.
  char* ReadKey(char* buffer, size_t size);
  // Reads the current key's value. In byte mode WordCount x 2 raw bytes are read; when they do
  // not fit the buffer or the file, Ok is 0. Text values are cut at size - 1 bytes. Ok is 1
  // only when a value was complete. Returns buffer.
  char* ReadValue(char* buffer, size_t size);

  // Write side. Each returns 1 when everything was written, else 0.
  int32_t WriteKey(const char* key, int32_t length, int32_t lineEnd);
  int32_t WriteValue(const void* value, int32_t count, int32_t noLineEnd);
  // Write mode: writes the collected file atomically; 1 on success. Read mode: returns Ok.
  int32_t Close();

  // Read mode: the offset of the next byte to read.
  size_t Position() const { return pos_; }

  int32_t ByteMode = 0;
  int32_t EncloseMode = 0;
  int32_t WordCount = 0;
  int32_t Ok = 1;
  int32_t PointMaskBlock = 0;

 private:
  void ParseTag(char* key);
  bool AtEnd() const { return pos_ >= data_.size(); }

  std::string path_;
  bool reading_ = false;
  bool closed_ = false;
  std::vector<uint8_t> data_;  // the file read, or the file being written
  size_t pos_ = 0;
};
