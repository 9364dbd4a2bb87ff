// The download conversion's TIFF forms: the composition in set order and the frame takers of
// the 24-bit colour and 8-bit grey forms.
#include <cstdio>
#include <vector>

#include "ulvolib/Utility/LocalTime.h"
#include "ulvolib/image/VeyTiffFile.h"
#include "ulvolib/image/VeyTiffVariants.h"

namespace ulvo {

namespace {

// Header, version, offset, count and 18 entries end at 12 + 12 × 18; 14 zero bytes follow;
// then the date (20 bytes) and the two resolutions (8 each) stand out of line beside the two
// maker texts with their terminating zeros.
constexpr size_t kFormsFixedEnd = 26 + 12 * 18 + 20 + 8 + 8;
constexpr size_t kFormsTextRoom = VeyTiffFile::kImageOffset - kFormsFixedEnd - 2;

struct FormFrame {
  uint32_t width = 0;
  uint32_t height = 0;
  bool bottomUp = true;
};

bool FormFrameOf(const platform::gdi::BITMAPINFOHEADER& header, const void* pixels, FormFrame& g) {
  if (pixels == nullptr || header.biWidth <= 0 || header.biHeight == 0) return false;
  g.width = static_cast<uint32_t>(header.biWidth);
  g.height = static_cast<uint32_t>(header.biHeight < 0 ? -int64_t{header.biHeight} : header.biHeight);
  g.bottomUp = header.biHeight > 0;
  return true;
}

}  // namespace

bool VeyTiffFile::SetImage(uint32_t width, uint32_t height, int samplesPerPixel, int bitsPerPixel,
                           const void* pixels) {
  if (width == 0 || height == 0 || pixels == nullptr || samplesPerPixel < 1 || bitsPerPixel < samplesPerPixel)
    return false;
  const int storedBits = (bitsPerPixel / samplesPerPixel + 7) / 8 * 8;
  RemoveAllEntries();
  AddValue(kNewSubfileType, kLong, 0);
  AddValue(kImageWidth, kLong, width);
  AddValue(kImageLength, kLong, height);
  AddValue(kBitsPerSample, kShort, storedBits);
  AddValue(kCompression, kShort, 1);
  AddValue(kPhotometric, kShort, samplesPerPixel == 3 ? 2 : 1);
  AddValue(kStripOffsets, kLong, kImageOffset);
  AddValue(kSamplesPerPixel, kShort, samplesPerPixel);
  AddValue(kRowsPerStrip, kLong, height);
  AddValue(kPlanarConfiguration, kShort, 1);
  AddValue(kResolutionUnit, kShort, 2);
  const LocalTime t = currentLocalTime();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d:%02d:%02d:%02d:%02d:%02d", t.year % 10000, t.month, t.day, t.hour,
                t.minute, t.second);
  AddText(kDateTime, stamp);
  std::string software = Software(), copyright = Copyright();
  if (software.size() > kFormsTextRoom) software.resize(kFormsTextRoom);
  if (software.size() + copyright.size() > kFormsTextRoom) copyright.resize(kFormsTextRoom - software.size());
  AddText(kSoftware, software);
  AddText(kCopyright, copyright);
  AddValue(kSourceBitDepth, kShort, bitsPerPixel);
  AddValue(kXResolution, kRational, 96);
  AddValue(kYResolution, kRational, 96);
  SetImageData(pixels, static_cast<size_t>(GetImageSize()), storedBits);
  return FinalCheck();
}

bool VeyTiffFile::WriteBits(const platform::gdi::BITMAPINFOHEADER& header, const void* pixels) {
  FormFrame g;
  if (header.biBitCount != 24 || !FormFrameOf(header, pixels, g)) return false;
  const size_t row = size_t{g.width} * 3;
  std::vector<uint8_t> rgb(row * g.height);
  const auto* src = static_cast<const uint8_t*>(pixels);
  for (uint32_t r = 0; r < g.height; ++r) {
    const uint8_t* in = src + (g.bottomUp ? g.height - 1 - r : r) * row;
    uint8_t* out = rgb.data() + r * row;
    for (size_t x = 0; x < row; x += 3) {
      out[x] = in[x + 2];
      out[x + 1] = in[x + 1];
      out[x + 2] = in[x];
    }
  }
  return SetImage(g.width, g.height, 3, 24, rgb.data());
}

bool VeyTiff8File::WriteBits(const platform::gdi::BITMAPINFOHEADER& header, const void* pixels) {
  FormFrame g;
  if ((header.biBitCount != 24 && header.biBitCount != 8) || !FormFrameOf(header, pixels, g)) return false;
  if (header.biBitCount == 8) return SetImage(g.width, g.height, 1, 8, pixels);
  std::vector<uint8_t> grey(size_t{g.width} * g.height);
  const auto* src = static_cast<const uint8_t*>(pixels);
  for (uint32_t r = 0; r < g.height; ++r) {
    const uint8_t* in = src + size_t{g.bottomUp ? g.height - 1 - r : r} * g.width * 3;
    uint8_t* out = grey.data() + size_t{r} * g.width;
    for (uint32_t x = 0; x < g.width; ++x) out[x] = in[3 * x];
  }
  return SetImage(g.width, g.height, 1, 8, grey.data());
}

bool VeyTiff16File::FinalCheck() const { return GetSamplesPerPixel() == 1 && GetBitsPerPixel() == 16; }

bool VeyTiff48File::FinalCheck() const { return GetSamplesPerPixel() == 3 && GetBitsPerPixel() == 48; }

}  // namespace ulvo
