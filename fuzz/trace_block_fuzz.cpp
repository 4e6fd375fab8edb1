// A trace block from a file drives every count, index and divisor of the trace record: parse
// one and run the record's conversions, level access, view operations and difference on it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Bytes.h"
#include "trace/ZeltoOtdrData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ZeltoOtdrData* trace = new ZeltoOtdrData();
  ZeltoOtdrData& t = *trace;
  std::vector<uint8_t> bytes(OtdrDataBlock::kSize + 64, 0);
  if (size) std::memcpy(bytes.data(), data, size < bytes.size() ? size : bytes.size());
  platform::ByteReader in(bytes);
  if (!t.Block->Parse(in)) return 0;
  // The bytes after the block set the working fields a file or the text format could set.
  platform::ByteReader extra(bytes.data() + OtdrDataBlock::kSize, 64);
  int32_t events = 0, encoding = 0, xOffset = 0, yOffset = 0, ior = 0, perSection = 0;
  double xZoom = 0, yZoom = 0, dbRange = 0;
  extra.ReadI32(events);
  extra.ReadI32(encoding);
  extra.ReadI32(xOffset);
  extra.ReadI32(yOffset);
  extra.ReadI32(ior);
  extra.ReadI32(perSection);
  extra.ReadF64(xZoom);
  extra.ReadF64(yZoom);
  extra.ReadF64(dbRange);
  t.EventCount = events;
  t.LevelEncoding = encoding;
  t.ViewState = {xZoom, yZoom, xOffset, yOffset};
  t.Ior = ior;
  t.PerSectionIor = perSection;
  t.DbRange = dbRange;
  for (int32_t i = 0; i < kMaxEventEntries; ++i) {
    t.Events[i].Position = t.IndexToDistance(i < kEventRowCount ? t.EventTable->Rows[i].M2 : 0);
    t.SectionIors[i] = 1.0 + (i % 7) * 0.1;
  }

  const OtdrHeader& h = *t.Header;
  volatile int64_t sink = 0;
  for (int32_t p : {h.Cursor, h.Markers[0], h.Markers[5], h.FixedPoints[21], h.DistanceRange, INT32_MIN, INT32_MAX}) {
    const int32_t index = t.DistanceToIndex(p);
    sink = sink + index + t.GetLevel(index) + t.IndexToDistance(index) + t.FindSection(p);
    sink = sink + static_cast<int64_t>(t.GetLengthBetween(h.Cursor, p)) + static_cast<int64_t>(t.GetSectionIor(p));
    t.SetLevel(index, p);
  }
  sink = sink + t.GetDisplayLeft() + t.GetDisplayRight() + t.GetDisplayBottom() + t.GetDisplayTop();
  sink = sink + static_cast<int64_t>(t.GetAveragingProgress()) + t.GetBackscatterLevel();
  t.StepDistanceZoom(size ? data[0] & 1 : 0, 1.609344);
  t.StepLevelZoom(0);
  t.CenterCursor(12041.0);
  t.SetZoom(xZoom, yZoom);
  ZeltoOtdrData copy(t);
  copy.MakeDifference(t, copy);
  (void)sink;
  return 0;
}
