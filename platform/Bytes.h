// Little-endian field access over a byte buffer. File layouts are read and written field by
// field with explicit offsets; a read or write past the end is reported, never performed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

class ByteReader {
 public:
  ByteReader() = default;
  ByteReader(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}
  explicit ByteReader(const std::vector<uint8_t>& v) : ByteReader(v.data(), v.size()) {}

  size_t Size() const { return size_; }
  size_t Position() const { return pos_; }
  size_t Remaining() const { return size_ - pos_; }
  const uint8_t* Data() const { return data_; }
  // Moves to an absolute offset; fails (position unchanged) past the end.
  bool Seek(size_t pos) {
    if (pos > size_) return false;
    pos_ = pos;
    return true;
  }
  bool Skip(size_t n) { return n <= Remaining() ? (pos_ += n, true) : false; }

  bool ReadU8(uint8_t& v) { return Take(&v, 1); }
  bool ReadI8(int8_t& v) { uint8_t u; if (!ReadU8(u)) return false; v = static_cast<int8_t>(u); return true; }
  bool ReadU16(uint16_t& v) {
    uint8_t b[2];
    if (!Take(b, 2)) return false;
    v = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return true;
  }
  bool ReadI16(int16_t& v) { uint16_t u; if (!ReadU16(u)) return false; v = static_cast<int16_t>(u); return true; }
  bool ReadU32(uint32_t& v) {
    uint8_t b[4];
    if (!Take(b, 4)) return false;
    v = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
        (static_cast<uint32_t>(b[3]) << 24);
    return true;
  }
  bool ReadI32(int32_t& v) { uint32_t u; if (!ReadU32(u)) return false; v = static_cast<int32_t>(u); return true; }
  bool ReadF64(double& v) {
    uint8_t b[8];
    if (!Take(b, 8)) return false;
    uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = (u << 8) | b[i];
    std::memcpy(&v, &u, 8);
    return true;
  }
  // Copies n raw bytes.
  bool ReadBytes(void* out, size_t n) { return Take(out, n); }
  // A fixed-size text field of n bytes; out gets the bytes up to the first NUL (or all n)
  // and is always NUL-terminated. out must hold n + 1 bytes.
  bool ReadFixedText(char* out, size_t n) {
    if (n > Remaining()) return false;
    size_t len = 0;
    while (len < n && data_[pos_ + len] != 0) ++len;
    std::memcpy(out, data_ + pos_, len);
    out[len] = 0;
    pos_ += n;
    return true;
  }
  // A NUL-terminated text of at most maxLen bytes before its NUL. Fails when no NUL comes
  // before the end or within maxLen + 1 bytes; out must hold maxLen + 1 bytes.
  bool ReadCString(char* out, size_t maxLen) {
    size_t len = 0;
    while (pos_ + len < size_ && data_[pos_ + len] != 0) {
      if (len == maxLen) return false;
      ++len;
    }
    if (pos_ + len >= size_) return false;
    std::memcpy(out, data_ + pos_, len);
    out[len] = 0;
    pos_ += len + 1;
    return true;
  }

  // Reads at an absolute offset without moving.
  bool PeekU16At(size_t off, uint16_t& v) const { ByteReader r(*this); return r.Seek(off) && r.ReadU16(v); }
  bool PeekI32At(size_t off, int32_t& v) const { ByteReader r(*this); return r.Seek(off) && r.ReadI32(v); }

 private:
  bool Take(void* out, size_t n) {
    if (n > Remaining()) return false;
    if (n) std::memcpy(out, data_ + pos_, n);
    pos_ += n;
    return true;
  }
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
};

// Writes into a fixed-size buffer (a layout of known size) or a growing vector.
class ByteWriter {
 public:
  // Fixed buffer: writes past `size` fail.
  ByteWriter(void* data, size_t size) : fixed_(static_cast<uint8_t*>(data)), size_(size) {}
  // Growing buffer appended to `v`.
  explicit ByteWriter(std::vector<uint8_t>& v) : vec_(&v), size_(SIZE_MAX) { pos_ = v.size(); }

  size_t Position() const { return pos_; }
  bool Seek(size_t pos) {
    if (vec_) {
      if (pos > vec_->size()) vec_->resize(pos, 0);
    } else if (pos > size_) {
      return false;
    }
    pos_ = pos;
    return true;
  }

  bool WriteU8(uint8_t v) { return Put(&v, 1); }
  bool WriteI8(int8_t v) { return WriteU8(static_cast<uint8_t>(v)); }
  bool WriteU16(uint16_t v) {
    uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    return Put(b, 2);
  }
  bool WriteI16(int16_t v) { return WriteU16(static_cast<uint16_t>(v)); }
  bool WriteU32(uint32_t v) {
    uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                    static_cast<uint8_t>(v >> 24)};
    return Put(b, 4);
  }
  bool WriteI32(int32_t v) { return WriteU32(static_cast<uint32_t>(v)); }
  bool WriteF64(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(u >> (8 * i));
    return Put(b, 8);
  }
  bool WriteBytes(const void* p, size_t n) { return Put(p, n); }
  // A fixed text field of n bytes: the text cut to n bytes, the rest filled with NULs.
  bool WriteFixedText(const char* text, size_t n) {
    size_t len = text ? strnlen(text, n) : 0;
    if (!Put(text, len)) return false;
    for (size_t i = len; i < n; ++i)
      if (!WriteU8(0)) return false;
    return true;
  }
  // The text and its terminating NUL.
  bool WriteCString(const char* text) {
    size_t len = text ? std::strlen(text) : 0;
    return Put(text, len) && WriteU8(0);
  }

 private:
  bool Put(const void* p, size_t n) {
    if (vec_) {
      if (vec_->size() < pos_ + n) vec_->resize(pos_ + n);
      if (n) std::memcpy(vec_->data() + pos_, p, n);
    } else {
      if (n > size_ - pos_) return false;
      if (n) std::memcpy(fixed_ + pos_, p, n);
    }
    pos_ += n;
    return true;
  }
  uint8_t* fixed_ = nullptr;
  std::vector<uint8_t>* vec_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
};

}  // namespace platform
