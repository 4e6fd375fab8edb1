/*
 * Keeps pixels in a QImage behind a pointer, where null stands for an empty bitmap, and converts
 * them to and from BMP bytes. Saving encodes the bitmap and hands the bytes to an atomic file
 * write; loading reads a file up to a size limit and decodes it. SizeAllowed gates both the sized
 * constructor and the decoder, so a header with excessive dimensions is refused before pixel
 * memory is allocated.
 */
#include "platform/gdi/Bitmap.h"

#include <QImage>

#include "platform/Bytes.h"
#include "platform/Files.h"
#include "platform/gdi/ScreenMetrics.h"

namespace platform {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint16_t kBmpMagic = 0x4D42;  // "BM"
// A BMP file is read whole; the largest one we accept is a 32-bit image at the pixel limit.
constexpr size_t kMaxBmpFileSize = static_cast<size_t>(kMaxBitmapPixels) * 4 + 1024;

// Takes 64-bit values so that the product cannot overflow and a negated 32-bit height fits.
bool SizeAllowed(int64_t w, int64_t h) {
  return w >= 1 && h >= 1 && w <= kMaxBitmapSide && h <= kMaxBitmapSide && w * h <= kMaxBitmapPixels;
}

}  // namespace

Bitmap::Bitmap() = default;

Bitmap::Bitmap(int32_t width, int32_t height) {
  if (!SizeAllowed(width, height)) return;
  // Format_RGB32 stores one QRgb per pixel, which the scan line casts in EncodeBmp and DecodeBmp
  // depend on.
  auto image = std::make_unique<QImage>(width, height, QImage::Format_RGB32);
  // Qt returns a null image when allocation fails; the bitmap then stays empty.
  if (image->isNull()) return;
  image->fill(0xFFFFFFFFu);
  image_ = std::move(image);
}

// Copies the pixels at once, so the two bitmaps share no pixel memory.
Bitmap::Bitmap(const Bitmap& other) {
  if (other.image_) image_ = std::make_unique<QImage>(other.image_->copy());
}

Bitmap& Bitmap::operator=(const Bitmap& other) {
  if (this != &other) image_ = other.image_ ? std::make_unique<QImage>(other.image_->copy()) : nullptr;
  return *this;
}

// Defaulted here and not in the header, because unique_ptr needs the complete QImage type to
// destroy it. A moved-from bitmap is empty.
Bitmap::Bitmap(Bitmap&&) noexcept = default;
Bitmap& Bitmap::operator=(Bitmap&&) noexcept = default;
Bitmap::~Bitmap() = default;

bool Bitmap::IsValid() const { return image_ != nullptr; }
int32_t Bitmap::Width() const { return image_ ? image_->width() : 0; }
int32_t Bitmap::Height() const { return image_ ? image_->height() : 0; }

Colour Bitmap::PixelAt(int32_t x, int32_t y) const {
  if (!image_ || x < 0 || y < 0 || x >= image_->width() || y >= image_->height()) return Colour();
  QRgb p = image_->pixel(x, y);
  return Colour(static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)), static_cast<uint8_t>(qBlue(p)));
}

QImage& Bitmap::Image() {
  if (!image_) image_ = std::make_unique<QImage>();
  return *image_;
}

const QImage& Bitmap::Image() const {
  static const QImage empty;
  return image_ ? *image_ : empty;
}

std::vector<uint8_t> EncodeBmp(const Bitmap& bitmap) {
  std::vector<uint8_t> out;
  if (!bitmap.IsValid()) return out;
  const QImage& image = bitmap.Image();
  const uint32_t w = static_cast<uint32_t>(image.width());
  const uint32_t h = static_cast<uint32_t>(image.height());
  // Rounds up to a multiple of 4: a width of 5 gives 15 bytes, padded to 16, while a width of 4
  // stays at 12.
  const uint32_t rowBytes = (w * 3 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * h;
  const uint32_t offBits = kFileHeaderSize + kInfoHeaderSize;
  ScreenMetrics screen = GetScreenMetrics();
  out.reserve(offBits + imageBytes);
  ByteWriter wr(out);
  wr.WriteU16(kBmpMagic);
  wr.WriteU32(offBits + imageBytes);
  wr.WriteU16(0);
  wr.WriteU16(0);
  wr.WriteU32(offBits);
  wr.WriteU32(kInfoHeaderSize);
  wr.WriteI32(static_cast<int32_t>(w));
  wr.WriteI32(static_cast<int32_t>(h));  // positive: bottom-up rows
  wr.WriteU16(1);                        // planes
  wr.WriteU16(24);                       // bits per pixel
  wr.WriteU32(0);                        // no compression
  wr.WriteU32(imageBytes);
  // Converts pixels per inch to pixels per metre (an inch is 0.0254 m), with 127 added to round to
  // nearest: 96 gives 960127 / 254 = 3780.
  wr.WriteI32((screen.pixelsPerInchX * 10000 + 127) / 254);
  wr.WriteI32((screen.pixelsPerInchY * 10000 + 127) / 254);
  wr.WriteU32(0);
  wr.WriteU32(0);
  // The new bytes are zero, so the row padding that the loop skips is written as 0.
  out.resize(offBits + imageBytes, 0);
  for (uint32_t y = 0; y < h; ++y) {
    const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(static_cast<int>(h - 1 - y)));
    uint8_t* dst = out.data() + offBits + static_cast<size_t>(y) * rowBytes;
    for (uint32_t x = 0; x < w; ++x) {
      dst[3 * x] = static_cast<uint8_t>(qBlue(src[x]));
      dst[3 * x + 1] = static_cast<uint8_t>(qGreen(src[x]));
      dst[3 * x + 2] = static_cast<uint8_t>(qRed(src[x]));
    }
  }
  return out;
}

bool DecodeBmp(const uint8_t* data, size_t size, Bitmap& out) {
  ByteReader in(data, size);
  uint16_t magic = 0, planes = 0, bits = 0;
  uint32_t fileSize = 0, offBits = 0, infoSize = 0, compression = 0;
  int32_t width = 0, height = 0;
  // The stored file size is read only to step past it; the bounds check further down uses the real
  // buffer size.
  if (!in.ReadU16(magic) || magic != kBmpMagic || !in.ReadU32(fileSize) || !in.Skip(4) || !in.ReadU32(offBits))
    return false;
  // A longer information header is accepted, since the pixels are found through offBits and not by
  // counting header bytes.
  if (!in.ReadU32(infoSize) || infoSize < kInfoHeaderSize || !in.ReadI32(width) || !in.ReadI32(height) ||
      !in.ReadU16(planes) || !in.ReadU16(bits) || !in.ReadU32(compression))
    return false;
  if (planes != 1 || compression != 0 || (bits != 24 && bits != 32)) return false;
  const bool topDown = height < 0;
  // Widened before negating, because the lowest 32-bit value has no positive counterpart in 32
  // bits.
  const int64_t h = topDown ? -static_cast<int64_t>(height) : height;
  if (!SizeAllowed(width, h)) return false;
  const uint64_t bytesPerPixel = bits / 8;
  const uint64_t rowBytes = (static_cast<uint64_t>(width) * bytesPerPixel + 3) & ~uint64_t{3};
  // The offBits > size test must come before the subtraction, which would otherwise wrap around to
  // a huge unsigned value.
  if (offBits < kFileHeaderSize + kInfoHeaderSize || offBits > size || rowBytes * h > size - offBits) return false;

  // Decodes into a local bitmap and moves it out at the end, so a failure leaves the caller's
  // bitmap alone.
  Bitmap bitmap(width, static_cast<int32_t>(h));
  if (!bitmap.IsValid()) return false;
  QImage& image = bitmap.Image();
  for (int64_t row = 0; row < h; ++row) {
    const uint8_t* src = data + offBits + static_cast<size_t>(row * rowBytes);
    int y = static_cast<int>(topDown ? row : h - 1 - row);
    QRgb* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* p = src + x * bytesPerPixel;
      // File bytes run blue, green, red; the fourth byte of a 32-bit pixel is ignored.
      dst[x] = qRgb(p[2], p[1], p[0]);
    }
  }
  out = std::move(bitmap);
  return true;
}

bool WriteBmpFile(const char* cp932Path, const Bitmap& bitmap) {
  std::vector<uint8_t> bytes = EncodeBmp(bitmap);
  // No bytes means an invalid bitmap, and the target file is not touched.
  if (bytes.empty()) return false;
  return WriteFileAtomic(cp932Path, bytes.data(), bytes.size());
}

bool ReadBmpFile(const char* cp932Path, Bitmap& out) {
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(cp932Path, bytes, kMaxBmpFileSize) != ReadResult::Ok) return false;
  return DecodeBmp(bytes.data(), bytes.size(), out);
}

}  // namespace platform
