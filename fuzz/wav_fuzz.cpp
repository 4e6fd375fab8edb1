// Feeds arbitrary bytes to the *.WAV reader (with its event area) and to its label reader.
#include <cstdint>
#include <string>

#include "formats/NoExtWavFile.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/InstrumentFuzzHost.h"
#include "trace/ZeltoOtdrData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzInputPath("wav_fuzz");
  if (!WriteFuzzInput(path, data, size)) return 0;
  FuzzHost host;
  NoExtWavFile file(host);
  ZeltoOtdrData trace;
  file.ReadWavFile(path.c_str(), trace);
  file.ReadWavLabel(path.c_str());
  return 0;
}
