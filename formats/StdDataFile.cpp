/*
 * Keeps the whole file in one byte buffer and works on it key by key. Reading alternates ReadKey
 * and ReadValue over a single cursor: the tag in the key sets ByteMode, EncloseMode and WordCount,
 * and these public fields decide how ReadValue takes its bytes. On the write side the same fields
 * choose the tag that WriteKey appends. Nothing here sets the two modes back to 0, so a mode stays
 * in force until the caller clears it.
 */
#include "formats/StdDataFile.h"

#include <cstdio>
#include <cstring>

#include "platform/Files.h"

StdDataFile::StdDataFile(const char* path, int32_t mode) : path_(path ? path : "") {
  reading_ = mode == kReadMode;
  if (reading_) {
    Ok = platform::ReadWholeFile(path_.c_str(), data_, kMaxFileSize) == platform::ReadResult::Ok ? 1 : 0;
  } else {
    std::string dir = platform::PathDirectory(path_);
    // A bare file name has no directory part and is accepted; nothing touches the disk before
    // Close.
    Ok = !path_.empty() && (dir.empty() || platform::DirectoryExists(dir.c_str())) ? 1 : 0;
  }
}

char* StdDataFile::ReadKey(char* buffer, size_t size) {
  Ok = 1;
  if (!buffer || size == 0) return buffer;
  size_t len = 0;
  bool started = false;
  bool inTag = false;
  bool tagEqualSeen = false;
  bool ended = false;
  while (!ended) {
    if (AtEnd()) {  // the whole key is empty at the end of the file
      len = 0;
      break;
    }
    char c = static_cast<char>(data_[pos_++]);
    if (c == '\n') {  // a line without "=" is dropped
      len = 0;
      continue;
    }
    if (!started) {
      if (c == ' ') continue;
      started = true;
    }
    // "Data<Byte=10>=" is kept as "Data<Byte10>": the first "=" belongs to the tag, the second
    // ends the key.
    if (c == '=') {
      if (!inTag) {
        ended = true;
        continue;
      }
      if (!tagEqualSeen) {  // "<Byte=N>": the tag's own "=" is not stored
        tagEqualSeen = true;
        continue;
      }
      ended = true;
      continue;
    }
    if (c == '<') inTag = true;
    // Characters beyond the buffer are consumed but not kept, so the cursor still arrives at the
    // "=".
    if (len + 1 < size) buffer[len++] = c;
  }
  buffer[len] = 0;
  ParseTag(buffer);
  return buffer;
}

void StdDataFile::ParseTag(char* key) {
  PointMaskBlock = 0;
  char* lt = std::strchr(key, '<');
  if (!lt) return;
  *lt = 0;
  const char* p = lt + 1;
  char name[16];
  size_t n = 0;
  for (; *p && *p != '>'; ++p) {
    // Digits are left out of the tag name; once "Byte" is complete they are collected separately,
    // so "Byte10>" gives 10 and a WordCount of 5.
    if (*p >= '0' && *p <= '9') continue;
    if (n + 1 >= sizeof name) break;
    name[n++] = *p;
    name[n] = 0;
    if (std::strcmp(name, "Enclose") == 0) {
      EncloseMode = 1;
      if (std::strcmp(key, "Point Mask") == 0) PointMaskBlock = 1;
      return;
    }
    if (std::strcmp(name, "Byte") == 0) {
      ByteMode = 1;
      int64_t number = 0;
      for (const char* q = p + 1; *q; ++q) {
        if (*q < '0' || *q > '9') continue;
        // Past the largest count a file may hold the exact figure no longer matters.
        if (number <= kMaxByteCount) number = number * 10 + (*q - '0');
      }
      // The held value 65536 becomes 32768 words, which ReadValue turns back into 65536 bytes and
      // refuses as above kMaxByteCount.
      if (number > kMaxByteCount + 1) number = kMaxByteCount + 1;
      WordCount = static_cast<int32_t>(number / 2);
      return;
    }
  }
}

char* StdDataFile::ReadValue(char* buffer, size_t size) {
  Ok = 0;
  if (!buffer || size == 0) return buffer;
  buffer[0] = 0;
  if (ByteMode == 1) {
    size_t want = static_cast<size_t>(WordCount) * 2;
    size_t left = data_.size() - pos_;
    // A negative WordCount converts to a huge size and fails this test too.
    if (want > static_cast<size_t>(kMaxByteCount) || want > size || want > left) {
      // More than the field or the file holds: a layout error; never read past either.
      pos_ += want < left ? want : left;
      return buffer;
    }
    if (want) std::memcpy(buffer, data_.data() + pos_, want);
    pos_ += want;
    Ok = 1;
    return buffer;
  }
  size_t len = 0;
  size_t count = 0;
  while (!AtEnd()) {
    char c = static_cast<char>(data_[pos_++]);
    ++count;
    if (c == '\n' && count == 2) {  // an empty value written as CR LF
      buffer[0] = 0;
      return buffer;
    }
    // A brace discards what was collected, so a block comes out one non-empty line per call.
    if (EncloseMode == 1 && (c == '{' || c == '}')) {
      len = 0;
      buffer[0] = 0;
      continue;
    }
    if (c == '\r') continue;
    if (c == '\n') {
      if (len > 0) {
        Ok = 1;
        return buffer;
      }
      continue;
    }
    if (len + 1 < size) {
      buffer[len++] = c;
      buffer[len] = 0;
    }
  }
  // Text that reaches the end of the file without a line feed is not a complete value: it is
  // dropped and Ok stays 0.
  buffer[0] = 0;
  return buffer;
}

int32_t StdDataFile::WriteKey(const char* key, int32_t length, int32_t lineEnd) {
  if (reading_ || closed_ || !key) return 0;
  std::string k(key, length > 0 ? strnlen(key, static_cast<size_t>(length)) : std::strlen(key));
  std::string line = k;
  if (ByteMode == 1) {
    line += "<Byte=" + std::to_string(WordCount * 2) + ">=";
  } else if (EncloseMode == 1) {
    line += "<Enclose=On>={";
  } else {
    line += "=";
  }
  data_.insert(data_.end(), line.begin(), line.end());
  if (lineEnd == 1) {
    data_.push_back('\r');
    data_.push_back('\n');
  }
  return 1;
}

int32_t StdDataFile::WriteValue(const void* value, int32_t count, int32_t noLineEnd) {
  if (reading_ || closed_) return 0;
  if (ByteMode == 1) {
    // The count must match the WordCount x 2 announced by WriteKey, or a reader takes the wrong
    // number of bytes.
    size_t n = static_cast<uint32_t>(count) % 65536u;
    if (n && !value) return 0;
    const uint8_t* p = static_cast<const uint8_t*>(value);
    data_.insert(data_.end(), p, p + n);
  } else if (value) {
    const char* p = static_cast<const char*>(value);
    data_.insert(data_.end(), p, p + std::strlen(p));
  }
  if (noLineEnd != 1) {
    data_.push_back('\r');
    data_.push_back('\n');
  }
  return 1;
}

int32_t StdDataFile::Close() {
  if (reading_ || closed_) return Ok;
  // Marked before the write, so a second Close returns the first result and writes nothing.
  closed_ = true;
  if (!Ok) return 0;
  Ok = platform::WriteFileAtomic(path_.c_str(), data_.data(), data_.size()) ? 1 : 0;
  return Ok;
}
