// The names in a data folder are outside input too (copied from other machines, any bytes the
// file system holds). The input is a list of file names, one per line; each is made in an empty
// folder, and the folder is listed for every trace file type as the report's data-file lists do,
// then every listed stem is looked up as the report calculation looks up a core's trace.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/KeywordTable.h"
#include "core/TraceFiles.h"
#include "fuzz/FuzzInput.h"
#include "platform/Files.h"

namespace {

constexpr size_t kMaxNames = 32;

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = FuzzWorkDir("data_file_list_fuzz");
  std::vector<std::string> made;
  std::string name;
  for (size_t i = 0; i <= size && made.size() < kMaxNames; ++i) {
    if (i < size && data[i] != '\n') {
      // A '/' or NUL cannot be in a name; they stand for other bytes.
      const char c = static_cast<char>(data[i]);
      name += c == '/' ? '_' : c == 0 ? '\x81' : c;
      continue;
    }
    if (!name.empty() && name.size() <= 255 && name != "." && name != "..") {
      const std::string path = dir + "/" + name;
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      if (fd >= 0) {
        ::close(fd);
        made.push_back(path);
      }
    }
    name.clear();
  }

  const KeywordTable types = GetKeywordTable(KwFileExtension);
  for (int32_t row = 0; types && types[row].text; ++row) {
    std::vector<std::string> names;
    if (!platform::ListDirectory(dir.c_str(), types[row].text, platform::ListKind::Files, names)) continue;
    for (const std::string& n : names) {
      // A listed name is one the program can open again by that name.
      Check(!n.empty() && n.find('/') == std::string::npos && n[0] != '.');
      Check(platform::FileExists(platform::JoinPath(dir, n).c_str()));
      const std::string stem = n.substr(0, n.find('.'));
      const std::string found = FindTracePath(dir.c_str(), stem.c_str(), types[row].id);
      Check(!found.empty());
    }
  }
  for (const std::string& path : made) ::unlink(path.c_str());
  return 0;
}
