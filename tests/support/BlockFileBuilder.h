// Builds instrument block files byte by byte for tests: bodies from fields at explicit
// offsets, files from blocks. It knows the block scheme only (14-byte header, body sums,
// summary words), never the reader's tables, so fixtures stay independent of the code they test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A zero-filled body of a fixed length; every setter writes little-endian at its offset and
// grows nothing (a field past the end is a fixture bug and aborts the test run).
class BodyBuilder {
 public:
  explicit BodyBuilder(size_t length) : bytes_(length, 0) {}
  BodyBuilder& U8(size_t offset, uint8_t v);
  BodyBuilder& U16(size_t offset, uint16_t v);
  BodyBuilder& I16(size_t offset, int16_t v) { return U16(offset, static_cast<uint16_t>(v)); }
  BodyBuilder& I32(size_t offset, int32_t v);
  BodyBuilder& F32(size_t offset, float v);
  // The bytes of text (no NUL added) at offset.
  BodyBuilder& Text(size_t offset, const std::string& text);
  BodyBuilder& Fill(size_t offset, size_t count, uint8_t v);
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  operator const std::vector<uint8_t>&() const { return bytes_; }

 private:
  void Need(size_t offset, size_t n) const;
  std::vector<uint8_t> bytes_;
};

struct FileBlock {
  int32_t Id = 0;
  uint16_t Variant = 0;
  std::vector<uint8_t> Body;
  // The length written into the header when it is not the body's own.
  std::optional<int64_t> ClaimedLength;
};

class BlockFileBuilder {
 public:
  BlockFileBuilder& Add(int32_t id, const std::vector<uint8_t>& body, uint16_t variant = 0);
  // A block whose header claims another length than its body has (for malformed files).
  BlockFileBuilder& AddClaiming(int32_t id, const std::vector<uint8_t>& body, int64_t claimedLength);
  // Removes every block with this id.
  BlockFileBuilder& Remove(int32_t id);
  std::vector<FileBlock>& Blocks() { return blocks_; }

  // The file. With sums, every header gets its body sum and every summary block (the ids
  // given) its running sum and offset; without, the sum words stay 0xBEEF and the summary
  // bodies as given.
  std::vector<uint8_t> Build(const std::vector<int32_t>& summaryIds, bool withSums = true) const;

 private:
  std::vector<FileBlock> blocks_;
};

// Checks every body sum and summary word of an image independently of the writer: "" when
// all are right, else a description of the first wrong one.
std::string CheckBlockSums(const std::vector<uint8_t>& image, const std::vector<int32_t>& summaryIds);

// The blocks of an image in order (id and body) for comparisons; stops at the first block
// that does not fit.
std::vector<FileBlock> SplitBlocks(const std::vector<uint8_t>& image);

}  // namespace testing_support
