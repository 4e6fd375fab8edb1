// Feeds arbitrary bytes to the tagged key/value reader the way the text trace reader walks a file.
#include <cstdint>
#include <string>

#include "formats/StdDataFile.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzInputPath("stddatafile_fuzz");
  if (!WriteFuzzInput(path, data, size)) return 0;
  StdDataFile f(path.c_str(), StdDataFile::kReadMode);
  char key[256];
  static char value[65536];
  for (int i = 0; i < 100000 && f.Ok; ++i) {
    f.ReadKey(key, sizeof key);
    if (!key[0]) break;
    f.ReadValue(value, f.ByteMode ? sizeof value : 256);
    f.ByteMode = 0;
    if (f.EncloseMode && i % 3 == 0) f.EncloseMode = 0;
  }
  return 0;
}
