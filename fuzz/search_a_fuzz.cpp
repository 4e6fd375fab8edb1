// Method A on a header and samples from the input: the header's counts, windows, masks and
// thresholds and the samples drive every index of the search.
//
// Input: 200 header bytes, one mode byte, then the samples: raw little-endian words (mode bit 0
// clear) or a walk in which each byte is a level change followed by seven samples of fibre
// slope (bit 0 set), which reaches the event stages far more often than raw noise does. Mode
// bit 1 makes the header's sample count match the samples.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/AnalysisParams.h"
#include "analysis/EventSearch.h"
#include "platform/Bytes.h"
#include "trace/OtdrDataBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < OtdrHeader::kSize + 1) return 0;
  OtdrHeader header;
  platform::ByteReader in(data, OtdrHeader::kSize);
  if (!header.Parse(in)) return 0;
  const uint8_t mode = data[OtdrHeader::kSize];
  const uint8_t* rest = data + OtdrHeader::kSize + 1;
  const size_t restSize = size - OtdrHeader::kSize - 1;

  std::vector<uint16_t> samples;
  if (mode & 1) {
    int32_t level = 30000;
    for (size_t i = 0; i < restSize && samples.size() < static_cast<size_t>(kMaxSamples); ++i) {
      level = std::clamp(level + static_cast<int8_t>(rest[i]) * 16, 0, 65535);
      for (int k = 0; k < 8; ++k) {
        if (samples.size() % 3 == 0) level = std::max(level - 1, 0);
        samples.push_back(static_cast<uint16_t>(level));
      }
    }
  } else {
    for (size_t i = 0; i + 1 < restSize && samples.size() < static_cast<size_t>(kMaxSamples); i += 2)
      samples.push_back(static_cast<uint16_t>(rest[i] | (rest[i + 1] << 8)));
  }
  if (mode & 2) header.NumberOfData = static_cast<uint16_t>(samples.size());

  const size_t work = samples.size() + 2048;
  std::vector<uint16_t> w1(work);
  std::vector<int16_t> w2(work);
  AnalysisParams params;
  OtdrEventTable table;
  SearchEventsA(header, Samples(samples), w1, w2, table, params);
  // The table must stay walkable: a terminator within the rows.
  if (table.Count > kEventRowCount - 1 || table.Rows[table.Count].Code < kEmptyEventCode) __builtin_trap();
  return 0;
}
