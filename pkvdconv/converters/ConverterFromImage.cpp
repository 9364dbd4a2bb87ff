// The image files of the numbered-image sources: BMP, JPEG (one or two fields) and TIFF.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "pkvdconv/converters/ConverterFromSeq.h"
#include "platform/gdi/BmpFile.h"
#include "platform/gdi/Dib.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/ulvoException.h"
#include "ulvolib/image/JpegCodec.h"
#include "ulvolib/image/TiffFile.h"

namespace pkvdconv {

namespace gdi = platform::gdi;

namespace {

constexpr uint32_t kInfoHeader = gdi::kInfoHeaderSize;
constexpr uint32_t kGreyTable = 256 * 4;

// Hands a packed frame out: copies it when the buffer holds it; a null buffer only asks.
bool HandOut(const std::vector<uint8_t>& packed, uint8_t* buffer, uint32_t& size) {
  const uint32_t capacity = size;
  size = static_cast<uint32_t>(packed.size());
  if (buffer == nullptr) return true;
  if (capacity < packed.size()) return false;
  std::memcpy(buffer, packed.data(), packed.size());
  return true;
}

// A whole file of at most kLargestImageFile bytes; false when it cannot be read.
bool ReadWholeFile(const std::string& file, std::vector<uint8_t>& data) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!f) {
    ulvo::DebugOutput("Open Error=%d ConverterFromJpeg::ReadFrame()\n", errno);
    return false;
  }
  if (std::fseek(f.get(), 0, SEEK_END) != 0) return false;
  const long long length = ftello(f.get());
  if (length <= 0 || static_cast<uint64_t>(length) > kLargestImageFile || std::fseek(f.get(), 0, SEEK_SET) != 0)
    return false;
  data.resize(static_cast<size_t>(length));
  return std::fread(data.data(), 1, data.size(), f.get()) == data.size();
}

// Width and height a frame of the suite may have (they travel as 16-bit numbers).
bool UsableSize(uint64_t width, uint64_t height, int bitCount) {
  return width >= 1 && height >= 1 && width <= 0xFFFF && height <= 0xFFFF &&
         gdi::dibStride(static_cast<int32_t>(width), bitCount) * height <= gdi::kMaxDibBytes;
}

gdi::BITMAPINFOHEADER Header(int32_t width, int32_t height, int bitCount, uint32_t image) {
  gdi::BITMAPINFOHEADER h{};
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<uint16_t>(bitCount);
  h.biCompression = gdi::BI_RGB;
  h.biSizeImage = image;
  return h;
}

}  // namespace

// ---- BMP ----

ConverterFromBmp::ConverterFromBmp(std::string baseName) : ConverterFromSeq("bmp", std::move(baseName)) {
  sourceType = kSourceBmpSeq;
}

namespace {

// The file as a 24-bit bottom-up packed frame.
bool LoadBmp(const std::string& file, std::vector<uint8_t>& packed) {
  gdi::Dib dib;
  if (gdi::readBmpFile(file, dib) != gdi::BmpStatus::Ok) return false;
  try {
    if (dib.bitCount() != 24 || !dib.isBottomUp()) dib = dib.convertTo(24);
  } catch (const std::exception&) {
    return false;
  }
  if (!UsableSize(static_cast<uint64_t>(dib.width()), static_cast<uint64_t>(dib.height()), 24)) return false;
  packed = dib.toPacked();
  return true;
}

}  // namespace

bool ConverterFromBmp::ReadImageFile(const std::string& file, uint8_t* buffer, uint32_t& size) {
  std::vector<uint8_t> packed;
  if (!LoadBmp(file, packed)) return false;
  return HandOut(packed, buffer, size);
}

bool ConverterFromBmp::ReadImageHeader(const std::string& file) {
  std::vector<uint8_t> packed;
  if (!LoadBmp(file, packed)) return false;
  const gdi::BITMAPINFOHEADER h = gdi::decodeInfoHeader(packed.data());
  width = static_cast<uint16_t>(h.biWidth);
  height = static_cast<uint16_t>(h.biHeight);
  frameSize = static_cast<uint32_t>(packed.size());
  return true;
}

// ---- JPEG ----

ConverterFromJpeg::ConverterFromJpeg(std::string baseName) : ConverterFromSeq("jpg", std::move(baseName)) {
  sourceType = kSourceJpegSeq;
}

namespace {

// The JPEG's size; false for a file that is no usable JPEG.
bool JpegSize(const std::vector<uint8_t>& data, ulvo::JpegInfo& info) {
  if (ulvo::JpegReadHeader(data.data(), data.size(), info) != 0) return false;
  return (info.components == 1 || info.components == 3) && UsableSize(info.width, info.height, 24);
}

}  // namespace

bool ConverterFromJpeg::ReadImageFile(const std::string& file, uint8_t* buffer, uint32_t& size) {
  std::vector<uint8_t> data;
  ulvo::JpegInfo info;
  if (!ReadWholeFile(file, data) || !JpegSize(data, info)) return false;
  const size_t stride = gdi::dibStride(info.width, 24);
  const uint32_t image = static_cast<uint32_t>(stride * static_cast<size_t>(info.height));
  const uint32_t capacity = size;
  size = kInfoHeader + image;
  if (buffer == nullptr) return true;
  if (capacity < size) return false;
  gdi::encodeInfoHeader(Header(info.width, info.height, 24, image), buffer);
  uint8_t* rows = buffer + kInfoHeader;
  if (info.components == 3) {
    const ulvo::JpegDecodeResult r = ulvo::JpegDecodeFrame(data.data(), data.size(), rows, image, ulvo::kJpegDctIslow);
    if (r.code != 0) {
      ulvo::DebugOutput("Error=%d ConverterFromJpeg::ReadFrame()\n", r.code);
      return false;
    }
    return true;
  }
  // A grey image: one byte a pixel decoded, then spread to the three colours.
  std::vector<uint8_t> grey(info.DibSize());
  const ulvo::JpegDecodeResult r = ulvo::JpegDecodeFrame(data.data(), data.size(), grey.data(), grey.size(),
                                                         ulvo::kJpegDctIslow);
  if (r.code != 0) {
    ulvo::DebugOutput("Error=%d ConverterFromJpeg::ReadFrame()\n", r.code);
    return false;
  }
  const size_t greyStride = gdi::dibStride(info.width, 8);
  for (int y = 0; y < info.height; ++y) {
    const uint8_t* src = grey.data() + static_cast<size_t>(y) * greyStride;
    uint8_t* dst = rows + static_cast<size_t>(y) * stride;
    for (int x = 0; x < info.width; ++x) dst[3 * x] = dst[3 * x + 1] = dst[3 * x + 2] = src[x];
    std::memset(dst + 3 * static_cast<size_t>(info.width), 0, stride - 3 * static_cast<size_t>(info.width));
  }
  return true;
}

bool ConverterFromJpeg::ReadImageHeader(const std::string& file) {
  std::vector<uint8_t> data;
  ulvo::JpegInfo info;
  if (!ReadWholeFile(file, data) || !JpegSize(data, info)) return false;
  width = static_cast<uint16_t>(info.width);
  height = static_cast<uint16_t>(info.height);
  frameSize = kInfoHeader + static_cast<uint32_t>(gdi::dibStride(info.width, 24) * static_cast<size_t>(info.height));
  return true;
}

// ---- TIFF ----

ConverterFromTiff::ConverterFromTiff(std::string baseName) : ConverterFromSeq("tif", std::move(baseName)) {}

namespace {

// The file as a packed frame: rows padded to four bytes, 8-bit images with a grey colour table,
// the bitmap's width and height signed by the orientation tag. False for a file that is no
// uncompressed TIFF, or whose image data is shorter than its size and depth tell.
bool LoadTiff(const std::string& file, std::vector<uint8_t>& packed) {
  try {
    ulvo::TiffFile tiff;
    if (tiff.Read(file, 1) != 1) return false;
    const uint32_t compression = tiff.GetCompression();
    if (compression != 1 && compression != ulvo::TiffFile::kNone) return false;
    const uint64_t w = tiff.GetImageWidth(), h = tiff.GetImageLength(), bits = tiff.GetBitsPerPixel();
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32 && bits != 48) return false;
    if (!UsableSize(w, h, static_cast<int>(bits))) return false;
    // The data must hold the image its size and depth tell: StripByteCounts alone proves nothing.
    const uint64_t row = w * bits / 8;
    if (row * h > tiff.ImageData().size()) return false;
    const size_t stride = gdi::dibStride(static_cast<int32_t>(w), static_cast<int>(bits));
    const uint32_t image = static_cast<uint32_t>(stride * h);
    const uint32_t table = bits == 8 ? kGreyTable : 0;
    int32_t signW = 1, signH = -1;
    switch (tiff.GetOrientation()) {
      case 2: case 6: signW = -1, signH = -1; break;
      case 3: case 7: signW = -1, signH = 1; break;
      case 4: signW = 1, signH = 1; break;
      default: break;
    }
    packed.assign(kInfoHeader + table + image, 0);
    gdi::BITMAPINFOHEADER header =
        Header(signW * static_cast<int32_t>(w), signH * static_cast<int32_t>(h), static_cast<int>(bits), image);
    if (table != 0) header.biClrUsed = 256;
    gdi::encodeInfoHeader(header, packed.data());
    for (uint32_t i = 0; i < table / 4; ++i) {
      uint8_t* entry = packed.data() + kInfoHeader + 4 * i;
      entry[0] = entry[1] = entry[2] = static_cast<uint8_t>(i);
    }
    for (uint64_t y = 0; y < h; ++y)
      std::memcpy(packed.data() + kInfoHeader + table + y * stride, tiff.ImageData().data() + y * row, static_cast<size_t>(row));
    return true;
  } catch (const ulvo::ulvoException&) {
    ulvo::DebugOutput("Error CBmpDoc::ReadFrame\n");
  } catch (const std::exception&) {
    ulvo::DebugOutput("Error CBmpDoc::ReadFrame\n");
  }
  return false;
}

}  // namespace

bool ConverterFromTiff::ReadImageFile(const std::string& file, uint8_t* buffer, uint32_t& size) {
  std::vector<uint8_t> packed;
  if (!LoadTiff(file, packed)) return false;
  return HandOut(packed, buffer, size);
}

bool ConverterFromTiff::ReadImageHeader(const std::string& file) {
  std::vector<uint8_t> packed;
  if (!LoadTiff(file, packed)) return false;
  const gdi::BITMAPINFOHEADER h = gdi::decodeInfoHeader(packed.data());
  width = static_cast<uint16_t>(h.biWidth < 0 ? -h.biWidth : h.biWidth);
  height = static_cast<uint16_t>(gdi::dibRows(h.biHeight));
  frameSize = static_cast<uint32_t>(packed.size());
  return true;
}

}  // namespace pkvdconv
