// Feeds arbitrary bytes to the *.WAV reader (with its event area) and to its label reader.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "formats/NoExtWavFile.h"
#include "trace/ZeltoOtdrData.h"

namespace {
class FuzzHost : public Kx4340FileHost {
 public:
  int32_t GetLoadZoomMode() override { return 0; }
  AnalysisContext GetAnalysisContext() override { return {}; }
  int32_t LoadEventsFromTables(ZeltoOtdrData&, int32_t) override { return 0; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/dev/shm/wav_fuzz." + std::to_string(getpid());
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  FuzzHost host;
  NoExtWavFile file(host);
  ZeltoOtdrData trace;
  file.ReadWavFile(path.c_str(), trace);
  file.ReadWavLabel(path.c_str());
  return 0;
}
