/*
 * Assembles block images for tests and takes them apart again. Field setters fill a body, the
 * builder queues bodies in call order, and Build writes each behind a 14-byte little-endian
 * header: id at 0, variant at 2, body length at 4, an uninterpreted word at 8 and the body sum at
 * 12. CheckBlockSums and SplitBlocks walk an image by those lengths, so a change to the layout has
 * to be made in all three.
 */
#include "tests/support/BlockFileBuilder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testing_support {

namespace {

// Adds the bytes and keeps the low 16 bits: 300 bytes of 0xFF add up to 76500, which gives 10964.
uint16_t Sum16(const uint8_t* p, size_t n) {
  uint32_t s = 0;
  for (size_t i = 0; i < n; ++i) s += p[i];
  return static_cast<uint16_t>(s);
}

void Put16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
  v[at] = static_cast<uint8_t>(x);
  v[at + 1] = static_cast<uint8_t>(x >> 8);
}

void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

uint32_t Get32(const std::vector<uint8_t>& v, size_t at) {
  uint32_t x = 0;
  for (int i = 3; i >= 0; --i) x = (x << 8) | v[at + i];
  return x;
}

uint16_t Get16(const std::vector<uint8_t>& v, size_t at) { return static_cast<uint16_t>(v[at] | (v[at + 1] << 8)); }

bool IsSummary(const std::vector<int32_t>& ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

// A field may end exactly where the body ends: four bytes at offset 4 of an 8-byte body pass, at
// offset 5 they abort.
void BodyBuilder::Need(size_t offset, size_t n) const {
  if (offset + n > bytes_.size()) {
    std::fprintf(stderr, "fixture field at %zu (+%zu) outside a body of %zu bytes\n", offset, n, bytes_.size());
    std::abort();
  }
}

BodyBuilder& BodyBuilder::U8(size_t offset, uint8_t v) {
  Need(offset, 1);
  bytes_[offset] = v;
  return *this;
}
BodyBuilder& BodyBuilder::U16(size_t offset, uint16_t v) {
  Need(offset, 2);
  Put16(bytes_, offset, v);
  return *this;
}
BodyBuilder& BodyBuilder::I32(size_t offset, int32_t v) {
  Need(offset, 4);
  Put32(bytes_, offset, static_cast<uint32_t>(v));
  return *this;
}
BodyBuilder& BodyBuilder::F32(size_t offset, float v) {
  uint32_t bits;
  // Copying the bits and storing them through Put32 gives the same file bytes whatever the host's
  // byte order: 1.0f becomes 00 00 80 3F.
  std::memcpy(&bits, &v, 4);
  Need(offset, 4);
  Put32(bytes_, offset, bits);
  return *this;
}
BodyBuilder& BodyBuilder::Text(size_t offset, const std::string& text) {
  Need(offset, text.size());
  std::memcpy(bytes_.data() + offset, text.data(), text.size());
  return *this;
}
BodyBuilder& BodyBuilder::Fill(size_t offset, size_t count, uint8_t v) {
  Need(offset, count);
  std::memset(bytes_.data() + offset, v, count);
  return *this;
}

BlockFileBuilder& BlockFileBuilder::Add(int32_t id, const std::vector<uint8_t>& body, uint16_t variant) {
  blocks_.push_back({id, variant, body, std::nullopt});
  return *this;
}

BlockFileBuilder& BlockFileBuilder::AddClaiming(int32_t id, const std::vector<uint8_t>& body, int64_t claimedLength) {
  blocks_.push_back({id, 0, body, claimedLength});
  return *this;
}

BlockFileBuilder& BlockFileBuilder::Remove(int32_t id) {
  blocks_.erase(std::remove_if(blocks_.begin(), blocks_.end(), [id](const FileBlock& b) { return b.Id == id; }),
                blocks_.end());
  return *this;
}

std::vector<uint8_t> BlockFileBuilder::Build(const std::vector<int32_t>& summaryIds, bool withSums) const {
  std::vector<uint8_t> out;
  uint16_t running = 0;
  for (const FileBlock& b : blocks_) {
    size_t at = out.size();
    out.resize(at + 14 + b.Body.size(), 0);
    Put16(out, at, static_cast<uint16_t>(b.Id));
    Put16(out, at + 2, b.Variant);
    // A claimed length changes only this header field; the body is still written at its real size.
    // A claim of -1 is stored as 0xFFFFFFFF.
    Put32(out, at + 4, static_cast<uint32_t>(b.ClaimedLength.value_or(static_cast<int64_t>(b.Body.size()))));
    Put32(out, at + 8, 0x04030201u);  // the uninterpreted word, kept by the writer
    std::copy(b.Body.begin(), b.Body.end(), out.begin() + static_cast<std::ptrdiff_t>(at + 14));
    if (!withSums) {
      Put16(out, at + 12, 0xBEEF);
      continue;
    }
    // The two summary words lie inside the body, so they must be in place before the body sum is
    // taken. They need six bytes: 2 for the running sum of the earlier blocks and 4 for this
    // block's own offset.
    if (IsSummary(summaryIds, b.Id) && b.Body.size() >= 6) {
      Put16(out, at + 14, running);
      Put32(out, at + 16, static_cast<uint32_t>(at));
    }
    uint16_t bodySum = Sum16(out.data() + at + 14, b.Body.size());
    Put16(out, at + 12, bodySum);
    // The header is added with its body sum already filled in, so this step has to come last. The
    // total then covers every byte written so far, modulo 65536.
    running = static_cast<uint16_t>(running + Sum16(out.data() + at, 14) + bodySum);
  }
  return out;
}

std::string CheckBlockSums(const std::vector<uint8_t>& image, const std::vector<int32_t>& summaryIds) {
  uint16_t running = 0;
  size_t at = 0;
  while (at < image.size()) {
    if (at + 14 > image.size()) return "header cut at " + std::to_string(at);
    int32_t id = static_cast<int16_t>(Get16(image, at));
    uint32_t length = Get32(image, at + 4);
    // The check above guarantees that at + 14 is within the image, so the subtraction cannot wrap,
    // and a huge length such as 0xFFFFFFFF is caught without an overflowing addition.
    if (length > image.size() - at - 14) return "body overruns at " + std::to_string(at);
    uint16_t bodySum = Sum16(image.data() + at + 14, length);
    if (Get16(image, at + 12) != bodySum) return "body sum of block " + std::to_string(id) + " at " + std::to_string(at);
    if (IsSummary(summaryIds, id)) {
      if (length >= 2 && Get16(image, at + 14) != running) return "running sum in block at " + std::to_string(at);
      if (length >= 6 && Get32(image, at + 16) != at) return "offset word in block at " + std::to_string(at);
    }
    running = static_cast<uint16_t>(running + Sum16(image.data() + at, 14) + bodySum);
    at += 14 + length;
  }
  return "";
}

// Sums are neither checked nor returned, and ClaimedLength stays empty. Even an empty body
// advances by the 14 header bytes, so the loop ends.
std::vector<FileBlock> SplitBlocks(const std::vector<uint8_t>& image) {
  std::vector<FileBlock> out;
  size_t at = 0;
  while (at + 14 <= image.size()) {
    uint32_t length = Get32(image, at + 4);
    if (length > image.size() - at - 14) break;
    FileBlock b;
    b.Id = static_cast<int16_t>(Get16(image, at));
    b.Variant = Get16(image, at + 2);
    b.Body.assign(image.begin() + static_cast<std::ptrdiff_t>(at + 14),
                  image.begin() + static_cast<std::ptrdiff_t>(at + 14 + length));
    out.push_back(std::move(b));
    at += 14 + length;
  }
  return out;
}

}  // namespace testing_support
