// Arbitrary bytes as a *.VTD file through the dispatcher, then written back: a bad file gives
// a result code, never a crash or an access outside a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "formats/DataFileRW.h"
#include "trace/ZeltoOtdrData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = "/dev/shm/vtd_fuzz." + std::to_string(getpid());
  static const bool made = (std::system(("mkdir -p " + dir).c_str()), true);
  (void)made;
  const std::string in = dir + "/in.vtd";
  FILE* f = std::fopen(in.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  ZeltoOtdrData trace;
  DataFileRW rw;
  if (rw.Load(in.c_str(), trace)) rw.Save((dir + "/out.vtd").c_str(), trace);
  return 0;
}
