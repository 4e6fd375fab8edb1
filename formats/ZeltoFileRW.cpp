#include "formats/ZeltoFileRW.h"

#include <cstring>
#include <new>
#include <vector>

#include "platform/Files.h"

namespace {

void StorePath(char* to, const char* path) {
  size_t len = strnlen(path, kWholeFilePathLength);
  std::memcpy(to, path, len);
  to[len] = 0;
}

uint8_t* NewByteArray(uint32_t size) {
  // The sizes were 16-bit in the file layer this buffer was made for: a larger request is
  // refused instead of wrapping, so that Size never exceeds what was allocated.
  if (size > static_cast<uint32_t>(kMaxWholeFileSize)) return nullptr;
  return new (std::nothrow) uint8_t[size];
}

}  // namespace

FilePackRW::FilePackRW(int32_t owns) : Owns(owns) { Path[0] = 0; }

FilePackRW::~FilePackRW() { ReleaseOwned(); }

void FilePackRW::ReleaseOwned() {
  if (Owns == 1 && Buffer) Free(Buffer);
  Buffer = nullptr;
  Size = 0;
}

int32_t FilePackRW::ReadFile(const char* path) {
  if (!path || !*path) return 0;
  std::vector<uint8_t> bytes;
  if (platform::ReadWholeFile(path, bytes, kMaxWholeFileSize) != platform::ReadResult::Ok) return 0;
  uint8_t* fresh = Alloc(static_cast<uint32_t>(bytes.size()));
  if (!fresh) return 0;
  if (!bytes.empty()) std::memcpy(fresh, bytes.data(), bytes.size());
  if (Owns == 1 && Buffer && Buffer != fresh) Free(Buffer);
  Buffer = fresh;
  Size = static_cast<int32_t>(bytes.size());
  StorePath(Path, path);
  return 1;
}

int32_t FilePackRW::WriteFile(const char* path) {
  if (!path || !*path) return 0;
  if (Size < 0 || (Size > 0 && !Buffer)) return 0;
  if (!platform::WriteFileAtomic(path, Buffer, static_cast<size_t>(Size))) return 0;
  StorePath(Path, path);
  return 1;
}

uint8_t* FilePackRW::NewBuffer(int32_t size) {
  if (Owns == 1 && Buffer) Free(Buffer);
  Buffer = nullptr;
  Size = 0;
  if (size < 0 || size > kMaxWholeFileSize) return nullptr;
  Buffer = Alloc(static_cast<uint32_t>(size));
  if (Buffer) Size = size;
  return Buffer;
}

void FilePackRW::Attach(uint8_t* buffer, int32_t size) {
  if (Owns == 1 && Buffer && Buffer != buffer) Free(Buffer);
  Buffer = buffer;
  Size = size < 0 ? 0 : size;
}

void FilePackRW::SetSize(int32_t size) {
  if (size >= 0 && size < Size) Size = size;
}

uint8_t* FilePackRW::Alloc(uint32_t size) { return NewByteArray(size); }

int32_t FilePackRW::Free(uint8_t* buffer) {
  delete[] buffer;
  return 0;
}

// The base destructor can no longer reach this class's Free, so the owned buffer is
// released here.
ZeltoFileRW::~ZeltoFileRW() { ReleaseOwned(); }

uint8_t* ZeltoFileRW::Alloc(uint32_t size) { return NewByteArray(size); }

int32_t ZeltoFileRW::Free(uint8_t* buffer) {
  delete[] buffer;
  return 0;
}
