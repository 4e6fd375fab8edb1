// The profile store over arbitrary file bytes: reading never runs past a buffer, and a key
// written into any file reads back as written while the other keys keep their values.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Files.h"
#include "platform/Profile.h"
#include "platform/Text.h"

namespace {

const std::string& ScratchFile() {
  static const std::string path = [] {
    char dir[] = "/tmp/zelto-profile-fuzz-XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    return std::string(dir) + "/fuzz.ini";
  }();
  return path;
}

// Names as the store compares them: blanks around them dropped, ASCII case ignored.
bool SameName(const std::string& a, const char* b) {
  size_t s = a.find_first_not_of(" \t\r"), e = a.find_last_not_of(" \t\r");
  return s != std::string::npos && platform::EqualNoCase(std::string_view(a).substr(s, e - s + 1), b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& ini = ScratchFile();
  if (!platform::WriteFileAtomic(ini.c_str(), data, size)) return 0;
  // Names taken from the input itself, so that sections and keys of the file are hit.
  std::string section = "S", key = "K";
  if (size >= 4) {
    section.assign(reinterpret_cast<const char*>(data), data[0] % 4 + 1);
    key.assign(reinterpret_cast<const char*>(data + 1), data[1] % 3 + 1);
  }
  char small[3], big[512];
  platform::GetProfileString(section.c_str(), key.c_str(), "d", small, sizeof small, ini.c_str());
  platform::GetProfileString(section.c_str(), key.c_str(), "d", big, sizeof big, ini.c_str());
  const std::string before(big);
  char other[512];
  platform::GetProfileString("Other", "Key", "none", other, sizeof other, ini.c_str());

  if (platform::WriteProfileString("Other", "Key", "Value 1", ini.c_str())) {
    platform::GetProfileString("Other", "Key", "", big, sizeof big, ini.c_str());
    if (std::strcmp(big, "Value 1") != 0) std::abort();
    platform::GetProfileString(section.c_str(), key.c_str(), "d", big, sizeof big, ini.c_str());
    // The write touched one key only (unless the fuzzed names are that key).
    if (!SameName(section, "Other") && !SameName(key, "Key") && before != big) std::abort();
    if (!platform::WriteProfileString("Other", "Key", nullptr, ini.c_str())) std::abort();
    platform::GetProfileString("Other", "Key", "gone", big, sizeof big, ini.c_str());
    // A file may hold the key twice: deleting removes the one written, a later twin may remain.
    if (std::strcmp(big, "Value 1") == 0) std::abort();
  }
  return 0;
}
