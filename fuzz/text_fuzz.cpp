// Code-page conversion and the name helpers over arbitrary bytes: no out-of-bounds access,
// and what converts exactly converts back to the same character.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Files.h"
#include "platform/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::string utf8 = platform::Cp932ToUtf8(in);
  const std::string cp932 = platform::Utf8ToCp932(in);
  std::string exact, back;
  if (platform::Cp932ToUtf8Exact(in, exact)) {
    if (exact != utf8) std::abort();
    if (!platform::Utf8ToCp932Exact(exact, back)) std::abort();
    std::string again;
    if (!platform::Cp932ToUtf8Exact(back, again) || again != exact) std::abort();
  }
  // Split the input into a pattern and a name.
  const size_t cut = size ? data[0] % (size + 1) : 0;
  const std::string_view pattern = in.substr(0, cut), name = in.substr(cut);
  platform::MatchFilePattern(pattern, name);
  if (platform::CompareNoCase(pattern, name) != -platform::CompareNoCase(name, pattern)) std::abort();
  platform::FullPath(std::string(in));
  platform::PathExtension(std::string(in));
  return 0;
}
