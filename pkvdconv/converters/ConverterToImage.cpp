// The image files of the numbered-image destinations and of the JPEG icon.
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "pkvdconv/ConvErrInfo.h"
#include "pkvdconv/ConvParam.h"
#include "pkvdconv/converters/ConverterToSeq.h"
#include "pkvdconv/image/BmpFiles.h"
#include "platform/gdi/BmpFile.h"
#include "platform/gdi/Dib.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/image/Jpeg.h"
#include "ulvolib/image/ReplacingFile.h"
#include "ulvolib/image/VeyTiffFile.h"

namespace pkvdconv {

namespace gdi = platform::gdi;

namespace {

// Bytes of the grey BMP file's headers and colour table.
constexpr uint32_t kGreyBmpHeaders = 14 + 40 + 256 * 4;

// Writes a whole file under a temporary name; FileException when it cannot.
void WriteWholeFile(const std::string& file, const void* data, size_t size) {
  ulvo::ReplacingFile out(file);
  if (!out.IsOpen()) throw FileException(file, out.Error() != 0 ? out.Error() : EIO);
  if (!out.Write(data, size) || !out.Commit()) throw FileException(file, out.Error() != 0 ? out.Error() : EIO);
}

void RecordSystemError(const std::string& file) {
  const int error = errno != 0 ? errno : EIO;
  ErrorList().Set(kErrImageWrite, error, file + ": " + std::strerror(error));
}

// The frame's 24-bit rows: a 24-bit frame as it is, another depth through its 24-bit form
// (kept in `converted`). False, with the error recorded, for a buffer that is no frame.
bool Rows24(const std::string& file, const uint8_t* dib, uint32_t size, gdi::Dib& converted,
            int32_t& w, int32_t& h, const uint8_t*& rows) {
  if (dib == nullptr || size < gdi::kInfoHeaderSize || gdi::decodeInfoHeader(dib).biBitCount == 24)
    return ConverterToSeq::FrameOf24(dib, size, w, h, rows);
  gdi::Dib other;
  if (!gdi::Dib::fromPacked(dib, size, other)) {
    ErrorList().Set(kErrImageWrite, 0, file + ": not a frame");
    return false;
  }
  converted = other.convertTo(24);
  w = converted.width();
  h = converted.height();
  rows = converted.bits();
  return true;
}

}  // namespace

int JpegCoderQuality(int32_t quality) {
  if (quality < 1) return 1;
  return quality < 100 ? quality : std::min<int32_t>(quality / 100, 100);
}

bool WriteJpegFile(const std::string& file, const uint8_t* dib, uint32_t size, int32_t quality) {
  int32_t w = 0, h = 0;
  const uint8_t* rows = nullptr;
  gdi::Dib converted;
  if (!Rows24(file, dib, size, converted, w, h, rows)) return false;
  ulvo::CJpeg coder;
  if (coder.Encode(rows, w, h, JpegCoderQuality(quality), 1, ulvo::kJpegDctIslow) != 0 || coder.GetData() == nullptr) {
    ErrorList().Set(kErrImageWrite, 0, file + ": the frame cannot be coded");
    return false;
  }
  WriteWholeFile(file, coder.GetData(), coder.GetLength());
  return true;
}

// ---- BMP ----

bool ConverterToBmp::WriteImageFile(const std::string& file, const uint8_t* dib, uint32_t size) {
  if (imageType != "BW") {
    gdi::Dib picture;
    if (!gdi::Dib::fromPacked(dib, size, picture)) {
      ErrorList().Set(kErrImageWrite, 0, file + ": not a frame");
      return false;
    }
    const std::vector<uint8_t> bytes = gdi::encodeBmp(picture);
    WriteWholeFile(file, bytes.data(), bytes.size());
    return true;
  }
  // Grey: the first byte of each pixel, rows padded to four bytes, in the frame's row order.
  const auto start = std::chrono::steady_clock::now();
  int32_t w = 0, h = 0;
  const uint8_t* rows = nullptr;
  if (!FrameOf24(dib, size, w, h, rows)) return false;
  const size_t frameStride = gdi::dibStride(w, 24), greyStride = gdi::dibStride(w, 8);
  const size_t pixels = greyStride * static_cast<size_t>(h);
  std::vector<uint8_t> out(kGreyBmpHeaders + pixels, 0);
  gdi::BITMAPFILEHEADER fh;
  fh.bfSize = static_cast<uint32_t>(out.size());
  fh.bfOffBits = kGreyBmpHeaders;
  gdi::encodeFileHeader(fh, out.data());
  gdi::BITMAPINFOHEADER ih = gdi::decodeInfoHeader(dib);
  ih.biBitCount = 8;
  ih.biSizeImage = 0;
  gdi::encodeInfoHeader(ih, out.data() + 14);
  for (int i = 0; i < 256; ++i) {
    uint8_t* entry = out.data() + 54 + 4 * i;
    entry[0] = entry[1] = entry[2] = static_cast<uint8_t>(i);
  }
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* src = rows + static_cast<size_t>(y) * frameStride;
    uint8_t* dst = out.data() + kGreyBmpHeaders + static_cast<size_t>(y) * greyStride;
    for (int32_t x = 0; x < w; ++x) dst[x] = src[3 * x];
  }
  WriteWholeFile(file, out.data(), out.size());
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  ulvo::DebugOutput("Mono Convert BMP %u ( msec )\n", static_cast<unsigned>(ms.count()));
  return true;
}

// ---- JPEG ----

bool ConverterToJpeg::SetParameters(const CConvParam& param) {
  ConverterToSeq::SetParameters(param);
  quality = param.jpegSeqQuality;
  return true;
}

bool ConverterToJpeg::WriteImageFile(const std::string& file, const uint8_t* dib, uint32_t size) {
  return WriteJpegFile(file, dib, size, quality);
}

// ---- TIFF ----

bool ConverterToTiff::SaveTiff(const std::string& file, uint32_t width, uint32_t height, int samples, int bits,
                               const void* data) {
  ulvo::VeyTiffFile tiff;
  if (!tiff.WriteImage(width, height, samples, bits, data)) {
    ErrorList().Set(kErrImageWrite, 0, file + ": no TIFF image of that size and depth");
    return false;
  }
  errno = 0;
  if (tiff.Save(file) != 1) {
    RecordSystemError(file);
    return false;
  }
  return true;
}

bool ConverterToTiff::WriteImageFile(const std::string& file, const uint8_t* dib, uint32_t size) {
  int32_t w = 0, h = 0;
  const uint8_t* rows = nullptr;
  gdi::Dib converted;
  if (!Rows24(file, dib, size, converted, w, h, rows)) return false;
  const size_t stride = gdi::dibStride(w, 24);
  if (imageType == "BW") {
    // One channel: the first byte of each pixel, the picture's top row first.
    std::vector<uint8_t> grey(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int32_t i = 0; i < h; ++i) {
      const uint8_t* src = rows + static_cast<size_t>(h - 1 - i) * stride;
      uint8_t* dst = grey.data() + static_cast<size_t>(i) * static_cast<size_t>(w);
      for (int32_t x = 0; x < w; ++x) dst[x] = src[3 * x];
    }
    return SaveTiff(file, static_cast<uint32_t>(w), static_cast<uint32_t>(h), 1, 8, grey.data());
  }
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  ulvo::DibToTopDownRgb(rows, static_cast<uint32_t>(w), static_cast<uint32_t>(h), stride, rgb.data());
  return SaveTiff(file, static_cast<uint32_t>(w), static_cast<uint32_t>(h), 3, 24, rgb.data());
}

bool ConverterToCustomTiff::WriteImageFile(const std::string& file, const uint8_t* dib, uint32_t size) {
  if (dib == nullptr || size < gdi::kInfoHeaderSize) {
    ErrorList().Set(kErrImageWrite, 0, file + ": no frame");
    return false;
  }
  const gdi::BITMAPINFOHEADER h = gdi::decodeInfoHeader(dib);
  int samples = 0;
  switch (h.biBitCount) {
    case 8: case 16: samples = 1; break;
    case 24: case 32: case 48: samples = 3; break;
    default:
      ErrorList().Set(kErrImageWrite, 0, file + ": frames of " + std::to_string(h.biBitCount) + " bits are not written");
      return false;
  }
  const uint32_t w = static_cast<uint32_t>(h.biWidth < 0 ? -int64_t{h.biWidth} : h.biWidth);
  const uint32_t ht = static_cast<uint32_t>(h.biHeight < 0 ? -int64_t{h.biHeight} : h.biHeight);
  const int bytesPerSample = (h.biBitCount / samples + 7) / 8;
  const uint64_t need = uint64_t{w} * ht * static_cast<uint64_t>(samples * bytesPerSample);
  if (w == 0 || ht == 0 || need > size - gdi::kInfoHeaderSize) {
    ErrorList().Set(kErrImageWrite, 0, file + ": the frame holds fewer pixels than its header tells");
    return false;
  }
  return SaveTiff(file, w, ht, samples, h.biBitCount, dib + gdi::kInfoHeaderSize);
}

// ---- the JPEG icon ----

bool ConverterToJpegIcon::SetParameters(const CConvParam& param) {
  ConverterToBase::SetParameters(param);
  iconFrame = param.t0Offset;
  quality = param.jpegIconQuality;
  return true;
}

void ConverterToJpegIcon::SetOutputRange(int32_t first, int32_t last) {
  if (iconFrame < first) iconFrame = first;
  if (iconFrame > last) iconFrame = last;
  ConverterToBase::SetOutputRange(iconFrame, iconFrame);
}

bool ConverterToJpegIcon::WriteFrame(int32_t frame, const uint8_t* dib, uint32_t size) {
  currentOutput = frame;
  try {
    return WriteJpegFile(path, dib, size, quality);
  } catch (const FileException& e) {
    ErrorList().Set(kErrImageWrite, e.error(), std::string(e.what()).substr(0, 1023));
    return false;
  }
}

}  // namespace pkvdconv
