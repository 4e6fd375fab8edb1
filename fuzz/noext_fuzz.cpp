// Feeds arbitrary bytes to the reader of files without extension and to its label reader.
#include <cstdint>
#include <string>

#include "formats/NoExtWavFile.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/InstrumentFuzzHost.h"
#include "trace/ZeltoOtdrData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzInputPath("noext_fuzz");
  if (!WriteFuzzInput(path, data, size)) return 0;
  FuzzHost host;
  host.ZoomMode = size > 1 ? data[size - 1] & 1 : 0;
  NoExtWavFile file(host);
  ZeltoOtdrData trace;
  file.ReadNoExtFile(path.c_str(), trace);
  file.ReadNoExtLabel(path.c_str());
  return 0;
}
