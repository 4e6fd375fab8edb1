// The whole-file byte buffer: every binary file (instrument traces, SOR, master and item
// files) is read into one heap buffer and written from one. Files larger than
// kMaxWholeFileSize are never accepted.
#pragma once

#include <cstdint>

inline constexpr int32_t kMaxWholeFileSize = 65535;
inline constexpr int32_t kWholeFilePathLength = 2048;

class FilePackRW {
 public:
  // owns 1: the buffer is freed by NewBuffer, Attach, ReadFile and the destructor; any other
  // value: the buffer belongs to whoever took it (a trace record's kept file image).
  explicit FilePackRW(int32_t owns);
  virtual ~FilePackRW();
  FilePackRW(const FilePackRW&) = delete;
  FilePackRW& operator=(const FilePackRW&) = delete;

  // Loads the whole file into a new buffer. 1 when exactly the file's bytes were read (an
  // empty file gives Size 0 and a non-null buffer); 0 for a missing, unreadable or
  // oversized file or a failed allocation, with every field unchanged.
  int32_t ReadFile(const char* path);
  // Writes Size bytes of Buffer atomically: 1 when all were written; on 0 an existing file
  // at the path is left as it was.
  int32_t WriteFile(const char* path);

  // A fresh buffer of size bytes (contents undefined). A size outside 0..kMaxWholeFileSize
  // or a failed allocation leaves no buffer and Size 0 and returns null.
  uint8_t* NewBuffer(int32_t size);
  // Takes an outside buffer of size bytes; a negative size is taken as 0.
  void Attach(uint8_t* buffer, int32_t size);
  uint8_t* GetBuffer() const { return Buffer; }
  int32_t GetSize() const { return Size; }
  // Shortens only: 0 <= size < Size; anything else is ignored.
  void SetSize(int32_t size);
  const char* GetPath() const { return Path; }

  // Allocation hooks. Alloc gives an array of exactly size bytes, or null for a size above
  // kMaxWholeFileSize; arrays are made with new[] so that a receiver may delete[] them.
  virtual uint8_t* Alloc(uint32_t size);
  virtual int32_t Free(uint8_t* buffer);

 protected:
  // Frees the held buffer when this object owns it; used by the destructors.
  void ReleaseOwned();

  char Path[kWholeFilePathLength + 1];
  uint8_t* Buffer = nullptr;
  int32_t Size = 0;
  int32_t Owns;
};

class ZeltoFileRW : public FilePackRW {
 public:
  explicit ZeltoFileRW(int32_t owns) : FilePackRW(owns) {}
  ~ZeltoFileRW() override;
  uint8_t* Alloc(uint32_t size) override;
  int32_t Free(uint8_t* buffer) override;
};
