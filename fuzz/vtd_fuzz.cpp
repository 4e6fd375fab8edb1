// Arbitrary bytes as a *.VTD file through the dispatcher, then written back and relabelled: a
// bad file gives a result code, never a crash or an access outside a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "formats/DataFileRW.h"
#include "formats/VtdFile.h"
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
  if (!rw.Load(in.c_str(), trace)) return 0;
  rw.Save((dir + "/out.vtd").c_str(), trace);
  // A file the reader takes reads again after a relabelling, with the new label.
  if (VtdFile::Relabel(in.c_str(), "relabelled")) {
    ZeltoOtdrData again;
    if (!rw.Load(in.c_str(), again) || std::strcmp(again.Label, "relabelled") != 0) abort();
  }
  return 0;
}
