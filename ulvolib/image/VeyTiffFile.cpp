#include "ulvolib/image/VeyTiffFile.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "ulvolib/Utility/LocalTime.h"

namespace ulvo {

namespace {

std::mutex& TextLock() {
  static std::mutex m;
  return m;
}
std::string& SoftwareText() {
  static std::string s = "TORMAVEX";
  return s;
}
std::string& CopyrightText() {
  static std::string s = "Copyright (C) TORMAVEX";
  return s;
}

// The directory of 18 entries with the values of three BitsPerSample, the resolutions, the
// time and the two texts' terminators ends at byte 286: the texts share the rest of 640.
constexpr size_t kTextRoom = 640 - 286;

}  // namespace

void VeyTiffFile::SetMakerTexts(std::string software, std::string copyright) {
  std::lock_guard lock(TextLock());
  SoftwareText() = std::move(software);
  CopyrightText() = std::move(copyright);
}

std::string VeyTiffFile::Software() {
  std::lock_guard lock(TextLock());
  return SoftwareText();
}

std::string VeyTiffFile::Copyright() {
  std::lock_guard lock(TextLock());
  return CopyrightText();
}

int VeyTiffFile::Read(const std::string& path, int bgr) {
  return TiffFile::Read(path, bgr) && FinalCheck() ? 1 : 0;
}

int VeyTiffFile::ParseMemory(uint8_t* data, size_t size) { return Parse(data, size, 1, 1); }

bool VeyTiffFile::WriteImage(uint32_t width, uint32_t height, int samplesPerPixel, int bitsPerPixel,
                             const void* data) {
  if (samplesPerPixel < 1 || bitsPerPixel < 1 || bitsPerPixel / samplesPerPixel < 1 || width == 0 ||
      height == 0)
    return false;
  const int bitsPerSample = bitsPerPixel / samplesPerPixel;
  const int storedBits = (bitsPerSample + 7) / 8 * 8;
  RemoveAllEntries();
  AddValue(kNewSubfileType, kLong, 0);
  AddValue(kImageWidth, kLong, width);
  AddValue(kImageLength, kLong, height);
  std::vector<uint16_t> bits(static_cast<size_t>(samplesPerPixel), static_cast<uint16_t>(storedBits));
  SetValues(kBitsPerSample, kShort, static_cast<uint32_t>(bits.size()), bits.data());
  AddValue(kCompression, kShort, 1);
  AddValue(kPhotometric, kShort, samplesPerPixel == 3 ? 2 : 1);
  AddValue(kStripOffsets, kLong, kImageOffset);
  AddValue(kSamplesPerPixel, kShort, samplesPerPixel);
  AddValue(kRowsPerStrip, kLong, height);
  AddValue(kXResolution, kRational, 96);
  AddValue(kYResolution, kRational, 96);
  AddValue(kPlanarConfiguration, kShort, 1);
  AddValue(kResolutionUnit, kShort, 2);
  std::string software = Software(), copyright = Copyright();
  if (software.size() > kTextRoom) software.resize(kTextRoom);
  if (software.size() + copyright.size() > kTextRoom) copyright.resize(kTextRoom - software.size());
  AddText(kSoftware, software);
  const LocalTime t = currentLocalTime();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d:%02d:%02d %02d:%02d:%02d", t.year % 10000, t.month, t.day, t.hour,
                t.minute, t.second);
  AddText(kDateTime, stamp);
  AddValue(kSourceBitDepth, kShort, bitsPerPixel);
  AddText(kCopyright, copyright);
  SetImageData(data, static_cast<size_t>(GetImageSize()), bitsPerSample);
  return FinalCheck();
}

bool VeyTiffFile::WriteDib(const platform::gdi::BITMAPINFOHEADER& header, const void* bits) {
  if (header.biBitCount != 24 || header.biWidth <= 0 || header.biHeight == 0 || bits == nullptr) return false;
  const uint32_t w = static_cast<uint32_t>(header.biWidth);
  const uint32_t h = static_cast<uint32_t>(header.biHeight < 0 ? -int64_t{header.biHeight} : header.biHeight);
  const size_t stride = platform::gdi::dibStride(w, 24);
  std::vector<uint8_t> rgb(size_t{w} * h * 3);
  if (header.biHeight > 0) {
    DibToTopDownRgb(static_cast<const uint8_t*>(bits), w, h, stride, rgb.data());
  } else {
    // Rows already top-down: only the samples change places.
    for (uint32_t r = 0; r < h; ++r)
      DibToTopDownRgb(static_cast<const uint8_t*>(bits) + r * stride, w, 1, stride, rgb.data() + size_t{r} * w * 3);
  }
  return WriteImage(w, h, 3, 24, rgb.data());
}

bool VeyTiffFile::WriteBitmap(const void* bitmap) {
  if (!platform::gdi::Bitmap::isBitmap(bitmap)) return false;
  const auto* b = static_cast<const platform::gdi::Bitmap*>(bitmap);
  return WriteDib(b->dib().header(), b->dib().bits());
}

}  // namespace ulvo

namespace ulvo {

bool VeyTiffFile::SetImageFromDib(const platform::gdi::BITMAPINFOHEADER& header, const void* bits) {
  if ((header.biBitCount != 24 && header.biBitCount != 8) || header.biWidth <= 0 || header.biHeight == 0 ||
      bits == nullptr)
    return false;
  const uint32_t w = static_cast<uint32_t>(header.biWidth);
  const uint32_t h = static_cast<uint32_t>(header.biHeight < 0 ? -int64_t{header.biHeight} : header.biHeight);
  const size_t stride = platform::gdi::dibStride(w, header.biBitCount);
  const size_t step = header.biBitCount / 8;
  std::vector<uint8_t> grey(size_t{w} * h);
  for (uint32_t r = 0; r < h; ++r) {
    // A bottom-up bitmap holds the picture's last row first.
    const uint32_t memoryRow = header.biHeight > 0 ? h - 1 - r : r;
    const uint8_t* src = static_cast<const uint8_t*>(bits) + memoryRow * stride;
    uint8_t* dst = grey.data() + size_t{r} * w;
    for (uint32_t x = 0; x < w; ++x) dst[x] = src[x * step];
  }
  return WriteImage(w, h, 1, 8, grey.data());
}

bool VeyTiffFile::GetFrameAtDepth(uint32_t& width, uint32_t& height, uint32_t& samplesPerPixel,
                                  uint32_t& bitsPerPixel, uint8_t*& data) {
  width = height = samplesPerPixel = 0;
  const uint32_t spp = GetSamplesPerPixel(), stored = GetBitsPerPixel();
  data = nullptr;
  if (m_image.empty() || spp == 0 || spp == kNone || stored == kNone) return false;
  if (bitsPerPixel / spp < stored / spp) {
    data = ShiftSamplesDown(bitsPerPixel / spp);
  } else {
    data = m_image.data();
    bitsPerPixel = stored;
  }
  width = GetImageWidth();
  height = GetImageLength();
  samplesPerPixel = spp;
  return FinalCheck();
}

}  // namespace ulvo
