// BMP files are outside input: any bytes give a bitmap or a refusal, never a bad access.
#include <cstddef>
#include <cstdint>

#include "platform/gdi/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Bitmap bitmap;
  if (platform::DecodeBmp(data, size, bitmap)) {
    volatile uint32_t sink = bitmap.PixelAt(bitmap.Width() - 1, bitmap.Height() - 1).Value();
    (void)sink;
  }
  return 0;
}
