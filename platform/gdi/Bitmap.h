// A memory bitmap (24-bit colour, white when made) that an ImageDc draws into, and its
// Windows BMP file form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/DrawTypes.h"

class QImage;

namespace platform {

// Larger sizes are refused: a bitmap's size can come from a user's magnification.
inline constexpr int32_t kMaxBitmapSide = 32767;
inline constexpr int64_t kMaxBitmapPixels = int64_t{64} * 1024 * 1024;

class Bitmap {
 public:
  Bitmap();
  // Empty (IsValid false) when a side is below 1 or the size is over the limits above.
  Bitmap(int32_t width, int32_t height);
  Bitmap(const Bitmap& other);
  Bitmap& operator=(const Bitmap& other);
  Bitmap(Bitmap&&) noexcept;
  Bitmap& operator=(Bitmap&&) noexcept;
  ~Bitmap();

  bool IsValid() const;
  int32_t Width() const;
  int32_t Height() const;
  // Black outside the bitmap.
  Colour PixelAt(int32_t x, int32_t y) const;

  // For the platform's own use (image device contexts, menus, windows).
  QImage& Image();
  const QImage& Image() const;

 private:
  std::unique_ptr<QImage> image_;
};

// The BMP file bytes: file header, 40-byte information header, bottom-up 24-bit rows padded
// to 4 bytes. The resolution is the screen's. Empty for an invalid bitmap.
std::vector<uint8_t> EncodeBmp(const Bitmap& bitmap);
// Reads uncompressed 24- and 32-bit BMP data, bottom-up or top-down; false for anything else,
// for inconsistent sizes and for sizes over the limits (out is then left unchanged).
bool DecodeBmp(const uint8_t* data, size_t size, Bitmap& out);

// Writes the file atomically; false when the bitmap is invalid or the write failed.
bool WriteBmpFile(const char* cp932Path, const Bitmap& bitmap);
bool ReadBmpFile(const char* cp932Path, Bitmap& out);

}  // namespace platform
