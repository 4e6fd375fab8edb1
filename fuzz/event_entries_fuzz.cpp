// The event and result tables of a block come from files: build the entries from them, store
// them back and run the marker bookkeeping on what came out, whatever the counts and indexes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Bytes.h"
#include "trace/ZeltoOtdrData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ZeltoOtdrData* trace = new ZeltoOtdrData();
  ZeltoOtdrData& t = *trace;
  std::vector<uint8_t> bytes(OtdrDataBlock::kSize + 8, 0);
  if (size) std::memcpy(bytes.data(), data, size < bytes.size() ? size : bytes.size());
  platform::ByteReader in(bytes);
  if (!t.Block->Parse(in)) return 0;
  const uint8_t mode = bytes[OtdrDataBlock::kSize];
  const uint8_t edit = bytes[OtdrDataBlock::kSize + 1];
  t.EventCount = 0;
  t.TraceKind = mode & 2 ? TraceKindBothEnds : TraceKindNormal;

  volatile int64_t sink = t.LoadEventsFromTables(mode & 1);
  for (int32_t i = -1; i <= t.EventCount; ++i) sink = sink + t.GetEventKind(i);
  t.StoreEventsToTables();
  sink = sink + t.LoadEventsFromTables(0);
  t.FitEventMarkers(mode >> 7);
  for (int32_t k = 0; k <= kMarkerKindCount; ++k) sink = sink + t.CanPlaceMarker(k, t.Header->Cursor);
  switch (edit % 4) {
    case 1: sink = sink + t.DeleteEvents(edit >> 2, (edit >> 2) + (mode & 7)); break;
    case 2: sink = sink + t.MoveEndToMarker(); break;
    case 3: sink = sink + t.MoveStartToMarker(); break;
    default: break;
  }
  (void)sink;
  return 0;
}
