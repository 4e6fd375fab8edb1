// Builds instrument trace files (*.4/*.5, files without extension, *.WAV) byte by byte from
// their layouts, with valid defaults that a test then changes field by field, and a reader host
// that scripts the load zoom mode and records the event-entry calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/Kx4340File.h"
#include "trace/ZeltoOtdrData.h"

namespace testing_support {

struct FileImage {
  std::vector<uint8_t> Bytes;

  FileImage& U16(size_t off, uint16_t v) {
    Grow(off + 2);
    Bytes[off] = static_cast<uint8_t>(v);
    Bytes[off + 1] = static_cast<uint8_t>(v >> 8);
    return *this;
  }
  FileImage& I16(size_t off, int16_t v) { return U16(off, static_cast<uint16_t>(v)); }
  FileImage& U32(size_t off, uint32_t v) {
    U16(off, static_cast<uint16_t>(v));
    return U16(off + 2, static_cast<uint16_t>(v >> 16));
  }
  FileImage& I32(size_t off, int32_t v) { return U32(off, static_cast<uint32_t>(v)); }
  FileImage& Text(size_t off, const std::string& s) {
    Grow(off + s.size());
    for (size_t i = 0; i < s.size(); ++i) Bytes[off + i] = static_cast<uint8_t>(s[i]);
    return *this;
  }
  FileImage& Resize(size_t n) {
    Bytes.resize(n, 0);
    return *this;
  }
  uint16_t GetU16(size_t off) const { return static_cast<uint16_t>(Bytes[off] | (Bytes[off + 1] << 8)); }
  int16_t GetI16(size_t off) const { return static_cast<int16_t>(GetU16(off)); }
  int32_t GetI32(size_t off) const {
    return static_cast<int32_t>(GetU16(off) | (static_cast<uint32_t>(GetU16(off + 2)) << 16));
  }
  std::string Str() const { return std::string(Bytes.begin(), Bytes.end()); }

 private:
  void Grow(size_t n) {
    if (Bytes.size() < n) Bytes.resize(n, 0);
  }
};

// A valid *.4 file of `samples` samples: KX-4340C/D (code 2) with unit code 0, 1310 nm, range
// code 1, pulse code 6, resolution code 4 (10000), start point 0, IORs 146500 / 146800, every
// position -1, least squares, averaging codes 10 / 12, no level steps, format word 0, level
// scale code 0, and an event area with no events (count 0, end index 0). Sample i is 1000 + i.
inline FileImage MakeDot4Image(int32_t samples = 200) {
  FileImage f;
  f.Resize(static_cast<size_t>(kDot4HeaderSize + 2 * samples));
  f.I16(0, 2).I16(2, 0).I16(4, 0).I16(6, 1).I16(8, 6).I16(10, 0).I16(12, 4).I32(14, 0);
  f.I16(18, 0).I16(20, 0).I16(22, 0).U16(24, 0).I32(26, 0).I16(34, static_cast<int16_t>(samples));
  f.I32(36, 146500).I32(40, 146800);
  for (size_t off = 44; off < 160; off += 4) f.I32(off, -1);
  f.Text(160, std::string(32, ' '));
  f.I16(224, 1).I16(226, 0).U16(230, 100).U16(232, 40000).U16(234, 51000).U16(236, 53000);
  f.I16(238, 10).I16(240, 12).I16(268, 0);
  for (int32_t i = 0; i < samples; ++i) f.U16(static_cast<size_t>(kDot4HeaderSize + 2 * i), static_cast<uint16_t>(1000 + i));
  return f;
}

// A valid file without extension of `samples` samples after its 1024-byte header: unit code 0,
// 1310 nm, range code 0 (10 km), pulse code 6, resolution code 4, level scale 0, horizontal
// codes 0, start 0, IOR 146500, least squares, averaging reached 1 (x 64), averaging set code 0,
// every position record unset. Sample i is stored as 12041 + 100 + i.
inline FileImage MakeNoExtImage(int32_t samples = 200) {
  FileImage f;
  f.Resize(static_cast<size_t>(1024 + 2 * samples));
  f.U16(4, 0).U16(6, 0).U16(8, 0).U16(10, 6).U16(12, 0).U16(14, 4).U16(16, 0).U16(18, 0).U16(20, 0);
  f.U16(22, 0).U16(24, 0).U32(26, 146500).U16(30, 1).U16(32, 0).U16(34, 0).U16(36, 0);
  f.Text(388, std::string(32, ' '));
  f.U32(422, 1).U16(430, 3000).U16(432, 100).U16(436, 51000).U16(438, 53000).U16(442, 0);
  for (int32_t i = 0; i < samples; ++i) f.U16(static_cast<size_t>(1024 + 2 * i), static_cast<uint16_t>(12041 + 100 + i));
  return f;
}

// A valid *.WAV file of `samples` samples after its 3072-byte header: KX-4350 (code 1), 1310 nm,
// range code 1, pulse code 1, attenuator 0, resolution code 0, IOR 146500, averaging 1 (x 32),
// format word 0, and an event area with no events. Sample i is stored as 12041 + 100 + i.
inline FileImage MakeWavImage(int32_t samples = 200) {
  FileImage f;
  f.Resize(static_cast<size_t>(3072 + 2 * samples));
  f.U16(2, 1).U16(6, 0).U16(8, 1).U16(10, 1).U16(12, 0).U16(14, 0).U32(16, 146500);
  f.Text(30, std::string(16, ' '));
  f.U16(46, 51000).U16(48, 53000).U16(54, 100).U16(90, 0).U32(94, 1).U16(100, 40000);
  for (int32_t i = 0; i < samples; ++i) f.U16(static_cast<size_t>(3072 + 2 * i), static_cast<uint16_t>(12041 + 100 + i));
  return f;
}

// Scripts the load zoom mode; records the event-entry calls with the event table they saw.
class RecordingReaderHost : public Kx4340FileHost {
 public:
  int32_t GetLoadZoomMode() override { return ZoomMode; }
  AnalysisContext GetAnalysisContext() override { return {}; }
  int32_t LoadEventsFromTables(ZeltoOtdrData& trace, int32_t mode) override {
    Modes.push_back(mode);
    ResultCountAtLoad = trace.ResultTable ? trace.ResultTable->Count : -1;
    return 0;
  }

  int32_t ZoomMode = 0;
  std::vector<int32_t> Modes;
  int32_t ResultCountAtLoad = -1;
};

}  // namespace testing_support
