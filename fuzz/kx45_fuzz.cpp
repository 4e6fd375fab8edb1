// Feeds arbitrary bytes to the *.4 and *.5 readers, then refreshes the header of whatever was
// read as the writer would, without writing a file.
#include <cstdint>
#include <string>

#include "formats/Kx4340File.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/InstrumentFuzzHost.h"
#include "trace/ZeltoOtdrData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzInputPath("kx45_fuzz");
  if (!WriteFuzzInput(path, data, size)) return 0;
  FuzzHost host;
  host.ZoomMode = size > 1 ? data[size - 1] & 1 : 0;
  Kx4340File file(host);
  ZeltoOtdrData trace;
  const bool dot5 = size > 0 && (data[0] & 0x80);
  const int32_t ok = dot5 ? file.ReadDot5File(path.c_str(), trace) : file.ReadDot4File(path.c_str(), trace);
  if (ok) {
    // Entries as the event-entry builder would leave them, from the rows just read.
    const int32_t rows = trace.EventTable->UsedRows();
    trace.EventCount = size > 2 && (data[1] & 1) ? 0 : rows + 2;
    for (int32_t i = 0; i < trace.EventCount && i < kMaxEventEntries; ++i)
      trace.Events[i].Markers[3] = i == 0 ? trace.EventTable->StartIndex : trace.EventTable->Rows[i - 1].M2;
    Kx4340File::RefreshDot4Header(trace);
  }
  file.ReadDot4Label(path.c_str());
  return 0;
}
