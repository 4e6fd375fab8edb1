// The user text file is outside input: any bytes give 0 or 1, never a crash, and every stored
// user text is empty or keeps the English text's printf conversions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/ZeltoString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ZeltoString* strings = new ZeltoString();
  for (int32_t id = 0; id < TextCount; ++id) strings->SetUserText(id, nullptr);
  const int32_t result = strings->ApplyTextOverrides(std::string_view(reinterpret_cast<const char*>(data), size));
  if (result != 0 && result != 1) abort();
  for (int32_t id = 0; id < TextCount; ++id) {
    const char* text = strings->GetText(LanguageUser, id);
    if (*text && !SameFormatConversions(strings->GetText(LanguageEnglish, id), text)) abort();
  }
  return 0;
}
