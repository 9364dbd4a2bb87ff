#pragma once
// The two exposure views of a displayed frame:
// - exposure colour: every pixel takes the colour of the brightness band its luma falls into
//   (a 256-entry false-colour table built from a few bands, section EXPOSURE_COLOR of the
//   options file);
// - over exposure: every pixel whose luma reaches the threshold becomes pure red.
// Luma = (19595 R + 38470 G + 7471 B) >> 16, truncated.
//
// The program holds one instance, owned by the exposure colour bar; documents reach it through
// ExposureViews() (ExposureViews.h). Conversions run in place, row by row, and allocate
// nothing when the picture's pixels can be reached at 24 or 32 bits. A picture that cannot be
// converted in place is copied once into a 24-bit picture; when even that is impossible the
// source is handed back untouched, so a frame is never lost.

#include <QImage>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/Bitmap.h"

namespace pelmora {

inline constexpr int kOverExposureDefaultThreshold = 240;
inline constexpr uint32_t kExposureDefaultBandCount = 16;
inline constexpr uint32_t kExposureDefaultBrightnessRange = 255;

// The luma of one pixel, 0 to 255.
constexpr int ExposureLuma(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<int>((19595u * r + 38470u * g + 7471u * b) >> 16);
}

class CExposureColorParam {
 public:
  using COLORREF = platform::gdi::COLORREF;  // 0x00BBGGRR

  CExposureColorParam();
  virtual ~CExposureColorParam() = default;
  CExposureColorParam(const CExposureColorParam&) = delete;
  CExposureColorParam& operator=(const CExposureColorParam&) = delete;

  // Stores the path and reads the bands from it; 1.
  int Load(const std::string& iniPath);
  // Reads section EXPOSURE_COLOR of the stored path: TABLE (band count), BRIGHTNESS_PARTITION,
  // ExPosureColor1..n and ExPosurePitch1..n. The bands are taken only when every colour and
  // bound is present and the last bound is 255; the colour table is built in any case. 1.
  int LoadSettings();
  // Builds the 256-entry table from the current bands; false (table left empty) when the
  // bands do not give exactly 256 entries.
  bool BuildColorTable();
  // Luma range lo..hi and colour of band n; false when n is no band or the band spans fewer
  // than two lumas. `colour` is set only when the table is valid, otherwise kept.
  bool GetPartition(uint32_t n, int& lo, int& hi, COLORREF& colour) const;
  bool GetLevelRange(uint32_t n, int& lo, int& hi, COLORREF& colour) const {
    return GetPartition(n, lo, hi, colour);
  }

  const std::string& IniPath() const { return iniPath_; }
  bool IsTableValid() const { return table_.size() == 256; }
  const std::vector<COLORREF>& ColorTable() const { return table_; }
  uint32_t BandCount() const { return bandCount_; }
  const std::vector<int32_t>& BandBounds() const { return bounds_; }
  const std::vector<COLORREF>& BandColors() const { return colours_; }
  // The number of brightness levels the colour bar's scale spans (BRIGHTNESS_PARTITION).
  uint32_t BrightnessRange() const { return brightnessRange_; }
  // Replaces the bands (for the bar's tests and callers that set bands in code); the table is
  // rebuilt. False when the two lists differ in length.
  bool SetBands(std::vector<int32_t> bounds, std::vector<COLORREF> colours);

  // The over-exposure threshold: read once at the start of each over-exposure conversion from
  // the source set here (the over-exposure bar's slider), 240 without one; limited to 0..255.
  void SetThresholdSource(const std::atomic<int>* source) { thresholdSource_ = source; }
  int Threshold() const;

  // In place on QImages of formats RGB888, BGR888, RGB32 and ARGB32 (alpha kept); false
  // (picture untouched) for any other format or a null picture.
  bool ConvertExposureColor_Fast(QImage& image) const;
  bool ConvertOverExposure_Fast(QImage& image) const;
  // Any picture: in place when the fast form can, otherwise a 24-bit copy, converted. A picture
  // that cannot be copied comes back as it was.
  QImage ConvertExposureColor(QImage image) const;
  QImage ConvertOverExposure(QImage image) const;

  // The same for frame bitmaps: 24- and 32-bit DIBs in place (the same bitmap comes back),
  // other depths through a 24-bit copy (the passed bitmap is released). A bitmap that cannot be
  // converted (null, empty, or no copy possible) is handed back untouched.
  platform::gdi::BitmapPtr ConvertExposureColor(platform::gdi::BitmapPtr bitmap) const;
  platform::gdi::BitmapPtr ConvertOverExposure(platform::gdi::BitmapPtr bitmap) const;
  // In place only; false (untouched) for a bitmap that is not a 24- or 32-bit DIB.
  bool ConvertExposureColor_Fast(platform::gdi::Bitmap& bitmap) const;
  bool ConvertOverExposure_Fast(platform::gdi::Bitmap& bitmap) const;

  // Rows of blue, green, red pixels `stride` bytes apart (any row order), as composers hold
  // them. Nothing happens for a size below 1 or a stride shorter than a row.
  void ConvertExposureColorBgr24(uint8_t* bits, int32_t width, int32_t height, size_t stride) const;
  void ConvertOverExposureBgr24(uint8_t* bits, int32_t width, int32_t height, size_t stride) const;

 private:
  // Byte offsets of red, green and blue within a pixel of `bytes` bytes.
  struct Layout {
    int bytes, r, g, b;
  };
  void ConvertRows(uint8_t* bits, int32_t width, int32_t height, size_t stride,
                   const Layout& layout, bool colour) const;
  bool ConvertQImage(QImage& image, bool colour) const;
  bool ConvertBitmap(platform::gdi::Bitmap& bitmap, bool colour) const;
  platform::gdi::BitmapPtr ConvertBitmapAny(platform::gdi::BitmapPtr bitmap, bool colour) const;
  void RebuildPixelTable();

  std::string iniPath_;
  std::vector<COLORREF> table_;
  uint32_t bandCount_ = kExposureDefaultBandCount;
  std::vector<int32_t> bounds_;
  std::vector<COLORREF> colours_;
  std::vector<int32_t> defaultBounds_;
  std::vector<COLORREF> defaultColours_;
  uint32_t brightnessRange_ = kExposureDefaultBrightnessRange;
  // The table as blue, green, red bytes, so a pixel is three byte stores.
  uint8_t pixelTable_[256][3] = {};
  const std::atomic<int>* thresholdSource_ = nullptr;
};

}  // namespace pelmora
