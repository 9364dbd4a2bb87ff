#include "pelmora/setdlg/ExposureColorParam.h"

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <limits>

#include "pelmora/settings/ColorText.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora {

namespace gdi = platform::gdi;

namespace {

constexpr const char* kExposureSection = "EXPOSURE_COLOR";
constexpr int32_t kLastLuma = 255;

const gdi::COLORREF kDefaultBandColours[kExposureDefaultBandCount] = {
    0x000000, 0x393C39, 0x4A4808, 0x7B7920, 0x830808, 0xB43839, 0x730873, 0x8B248B,
    0x080883, 0x3938B4, 0x088508, 0x39B639, 0x08B2B4, 0x39E2E6, 0xCDCDCD, 0xFFFFFF};

// Pixel layouts of the pictures the conversions take.
constexpr int kBgr24[4] = {3, 2, 1, 0};  // bytes, red, green, blue offsets
constexpr int kRgb24[4] = {3, 0, 1, 2};
// A 32-bit word 0xAARRGGBB in memory: blue first on a little-endian host.
constexpr bool kLittleEndianHost = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
constexpr int kArgb32Word[4] = {4, kLittleEndianHost ? 2 : 1, kLittleEndianHost ? 1 : 2,
                                kLittleEndianHost ? 0 : 3};

// Walks the rows with the layout fixed at compile time, so the inner loop is a multiply-add,
// a lookup or comparison and three byte stores per pixel.
template <int Bytes, int R, int G, int B>
void ColourRowsT(uint8_t* bits, int32_t width, int32_t height, size_t stride,
                 const uint8_t (&table)[256][3]) {
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* p = bits + static_cast<size_t>(y) * stride;
    uint8_t* const end = p + static_cast<size_t>(width) * Bytes;
    for (; p != end; p += Bytes) {
      const uint8_t* c = table[ExposureLuma(p[R], p[G], p[B])];
      p[B] = c[0];
      p[G] = c[1];
      p[R] = c[2];
    }
  }
}

template <int Bytes, int R, int G, int B>
void OverRowsT(uint8_t* bits, int32_t width, int32_t height, size_t stride, int threshold) {
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* p = bits + static_cast<size_t>(y) * stride;
    uint8_t* const end = p + static_cast<size_t>(width) * Bytes;
    for (; p != end; p += Bytes) {
      if (ExposureLuma(p[R], p[G], p[B]) >= threshold) {
        p[B] = 0;
        p[G] = 0;
        p[R] = 255;
      }
    }
  }
}

template <int Bytes, int R, int G, int B>
void RowsT(uint8_t* bits, int32_t width, int32_t height, size_t stride, bool colour,
           const uint8_t (&table)[256][3], int threshold) {
  if (colour) {
    ColourRowsT<Bytes, R, G, B>(bits, width, height, stride, table);
  } else {
    OverRowsT<Bytes, R, G, B>(bits, width, height, stride, threshold);
  }
}

bool SameLayout(int bytes, int r, int g, int b, const int (&l)[4]) {
  return bytes == l[0] && r == l[1] && g == l[2] && b == l[3];
}

// The trace line every conversion writes with its duration.
class ConversionTimer {
 public:
  explicit ConversionTimer(const char* name) : name_(name), start_(std::chrono::steady_clock::now()) {}
  ~ConversionTimer() {
    if (!ulvo::DebugOutputEnabled()) return;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start_);
    ulvo::DebugOutput("CExposureColorParam::%s(%d)\n", name_, static_cast<int>(ms.count()));
  }
  ConversionTimer(const ConversionTimer&) = delete;
  ConversionTimer& operator=(const ConversionTimer&) = delete;

 private:
  const char* name_;
  std::chrono::steady_clock::time_point start_;
};

const char* TraceName(bool colour, bool fast) {
  if (colour) return fast ? "ConvertExposureColor_Fast" : "ConvertExposureColor";
  return fast ? "ConvertOverExposure_Fast" : "ConvertOverExposure";
}

}  // namespace

CExposureColorParam::CExposureColorParam() {
  for (uint32_t i = 0; i < kExposureDefaultBandCount; ++i) {
    defaultBounds_.push_back(static_cast<int32_t>(15 + 16 * i));
    defaultColours_.push_back(kDefaultBandColours[i]);
  }
  bounds_ = defaultBounds_;
  colours_ = defaultColours_;
}

int CExposureColorParam::Load(const std::string& iniPath) {
  iniPath_ = iniPath;
  return LoadSettings();
}

int CExposureColorParam::LoadSettings() {
  const ulvo::RIniFile ini(iniPath_);
  const int n = ini.GetInt(kExposureSection, "TABLE", static_cast<int>(bandCount_));
  brightnessRange_ = static_cast<uint32_t>(
      ini.GetInt(kExposureSection, "BRIGHTNESS_PARTITION", static_cast<int>(brightnessRange_)));
  bool complete = true;
  std::vector<COLORREF> colours;
  std::vector<int32_t> bounds;
  // A count beyond the lumas cannot give consistent bands; nothing is read for it.
  if (n >= 1 && n <= 256) {
    char key[32];
    for (int i = 1; i <= n; ++i) {
      std::snprintf(key, sizeof key, "ExPosureColor%d", i);
      const std::string text = ini.GetString(kExposureSection, key, "");
      const std::optional<ColorRef> colour = text.empty() ? std::nullopt : ParseColorText(text);
      // A text that is no colour counts as missing: the defaults stay.
      if (colour) colours.push_back(*colour & 0x00FFFFFFu);
      else complete = false;
    }
    for (int i = 1; i <= n; ++i) {
      std::snprintf(key, sizeof key, "ExPosurePitch%d", i);
      const int bound = ini.GetInt(kExposureSection, key, -1);
      if (bound == -1) complete = false;
      else bounds.push_back(bound);
    }
  }
  const size_t count = n >= 1 ? static_cast<size_t>(n) : 0;
  if (complete && count > 0 && colours.size() == count && bounds.size() == count &&
      bounds.back() == kLastLuma) {
    bandCount_ = static_cast<uint32_t>(count);
    colours_ = std::move(colours);
    bounds_ = std::move(bounds);
  }
  BuildColorTable();
  return 1;
}

bool CExposureColorParam::BuildColorTable() {
  table_.clear();
  std::vector<COLORREF> table;
  int64_t previous = 0;
  const size_t bands = std::min<size_t>({bandCount_, bounds_.size(), colours_.size()});
  for (size_t i = 0; i < bands; ++i) {
    const COLORREF colour = colours_[i];
    if (i == 0) table.push_back(colour);
    const int64_t add = int64_t{bounds_[i]} - previous;
    // More than the lumas can hold makes the table unusable anyway; stop before growing it.
    if (add > 0) {
      if (static_cast<int64_t>(table.size()) + add > 256) return false;
      table.insert(table.end(), static_cast<size_t>(add), colour);
    }
    previous = bounds_[i];
  }
  if (table.size() != 256) return false;
  table_ = std::move(table);
  RebuildPixelTable();
  return true;
}

void CExposureColorParam::RebuildPixelTable() {
  for (size_t i = 0; i < 256; ++i) {
    const COLORREF c = i < table_.size() ? table_[i] : 0;
    pixelTable_[i][0] = gdi::GetBValue(c);
    pixelTable_[i][1] = gdi::GetGValue(c);
    pixelTable_[i][2] = gdi::GetRValue(c);
  }
}

bool CExposureColorParam::SetBands(std::vector<int32_t> bounds, std::vector<COLORREF> colours) {
  if (bounds.size() != colours.size()) return false;
  bandCount_ = static_cast<uint32_t>(bounds.size());
  bounds_ = std::move(bounds);
  colours_ = std::move(colours);
  BuildColorTable();
  return true;
}

bool CExposureColorParam::GetPartition(uint32_t n, int& lo, int& hi, COLORREF& colour) const {
  lo = 0;
  hi = 0;
  const size_t bands = std::min<size_t>(bandCount_, bounds_.size());
  for (size_t i = 0; i < bands; ++i) {
    hi = bounds_[i];
    if (i == n) break;
    // The next band starts after this one's bound; past the largest value it is empty.
    lo = bounds_[i] < std::numeric_limits<int>::max() ? bounds_[i] + 1 : bounds_[i];
  }
  if (lo >= hi) return false;
  if (lo >= 0 && static_cast<size_t>(lo) < table_.size()) colour = table_[static_cast<size_t>(lo)];
  return true;
}

int CExposureColorParam::Threshold() const {
  const int t = thresholdSource_ ? thresholdSource_->load(std::memory_order_relaxed)
                                 : kOverExposureDefaultThreshold;
  return std::clamp(t, 0, 255);
}

// --- the passes ---

void CExposureColorParam::ConvertRows(uint8_t* bits, int32_t width, int32_t height, size_t stride,
                                      const Layout& l, bool colour) const {
  if (bits == nullptr || width < 1 || height < 1) return;
  if (stride < static_cast<size_t>(width) * static_cast<size_t>(l.bytes)) return;
  // An invalid table leaves the exposure colour view unchanged.
  if (colour && !IsTableValid()) return;
  const int threshold = colour ? 0 : Threshold();
  if (SameLayout(l.bytes, l.r, l.g, l.b, kBgr24)) {
    RowsT<3, 2, 1, 0>(bits, width, height, stride, colour, pixelTable_, threshold);
  } else if (SameLayout(l.bytes, l.r, l.g, l.b, kRgb24)) {
    RowsT<3, 0, 1, 2>(bits, width, height, stride, colour, pixelTable_, threshold);
  } else if (SameLayout(l.bytes, l.r, l.g, l.b, kArgb32Word)) {
    RowsT<4, kArgb32Word[1], kArgb32Word[2], kArgb32Word[3]>(bits, width, height, stride, colour,
                                                              pixelTable_, threshold);
  } else if (l.bytes == 4 && l.r == 2 && l.g == 1 && l.b == 0) {
    // A 32-bit DIB (blue, green, red, unused) on a big-endian host.
    RowsT<4, 2, 1, 0>(bits, width, height, stride, colour, pixelTable_, threshold);
  }
}

void CExposureColorParam::ConvertExposureColorBgr24(uint8_t* bits, int32_t width, int32_t height,
                                                    size_t stride) const {
  const ConversionTimer timer(TraceName(true, true));
  ConvertRows(bits, width, height, stride, Layout{3, 2, 1, 0}, true);
}

void CExposureColorParam::ConvertOverExposureBgr24(uint8_t* bits, int32_t width, int32_t height,
                                                   size_t stride) const {
  const ConversionTimer timer(TraceName(false, true));
  ConvertRows(bits, width, height, stride, Layout{3, 2, 1, 0}, false);
}

// --- pictures ---

bool CExposureColorParam::ConvertQImage(QImage& image, bool colour) const {
  if (image.isNull()) return false;
  Layout layout{};
  switch (image.format()) {
    case QImage::Format_RGB888: layout = {3, 0, 1, 2}; break;
    case QImage::Format_BGR888: layout = {3, 2, 1, 0}; break;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
      layout = {4, kArgb32Word[1], kArgb32Word[2], kArgb32Word[3]};
      break;
    default: return false;
  }
  const ConversionTimer timer(TraceName(colour, true));
  // bits() detaches a shared picture once; the rows are then written where they are.
  uchar* bits = image.bits();
  ConvertRows(bits, image.width(), image.height(), static_cast<size_t>(image.bytesPerLine()),
              layout, colour);
  return true;
}

bool CExposureColorParam::ConvertExposureColor_Fast(QImage& image) const {
  return ConvertQImage(image, true);
}

bool CExposureColorParam::ConvertOverExposure_Fast(QImage& image) const {
  return ConvertQImage(image, false);
}

QImage CExposureColorParam::ConvertExposureColor(QImage image) const {
  if (ConvertQImage(image, true) || image.isNull()) return image;
  QImage copy = image.convertToFormat(QImage::Format_RGB888);
  if (copy.isNull() || !ConvertQImage(copy, true)) return image;
  return copy;
}

QImage CExposureColorParam::ConvertOverExposure(QImage image) const {
  if (ConvertQImage(image, false) || image.isNull()) return image;
  QImage copy = image.convertToFormat(QImage::Format_RGB888);
  if (copy.isNull() || !ConvertQImage(copy, false)) return image;
  return copy;
}

// --- frame bitmaps ---

bool CExposureColorParam::ConvertBitmap(gdi::Bitmap& bitmap, bool colour) const {
  gdi::Dib& dib = bitmap.dib();
  if (dib.empty() || (dib.bitCount() != 24 && dib.bitCount() != 32)) return false;
  // Pending drawing must be in the pixels before they are read, and drawing goes on from the
  // converted pixels afterwards.
  if (gdi::BitmapObserver* observer = bitmap.observer()) observer->bitmapRead(&bitmap);
  const ConversionTimer timer(TraceName(colour, true));
  const Layout layout = dib.bitCount() == 24 ? Layout{3, 2, 1, 0} : Layout{4, 2, 1, 0};
  // Row order does not matter to a per-pixel pass; the padding after each row is skipped.
  ConvertRows(dib.bits(), dib.width(), dib.height(), dib.stride(), layout, colour);
  if (gdi::BitmapObserver* observer = bitmap.observer()) observer->bitmapWritten(&bitmap);
  return true;
}

bool CExposureColorParam::ConvertExposureColor_Fast(gdi::Bitmap& bitmap) const {
  return ConvertBitmap(bitmap, true);
}

bool CExposureColorParam::ConvertOverExposure_Fast(gdi::Bitmap& bitmap) const {
  return ConvertBitmap(bitmap, false);
}

gdi::BitmapPtr CExposureColorParam::ConvertBitmapAny(gdi::BitmapPtr bitmap, bool colour) const {
  if (!bitmap || bitmap->dib().empty()) return bitmap;
  if (ConvertBitmap(*bitmap, colour)) return bitmap;
  gdi::BitmapPtr copy;
  try {
    if (gdi::BitmapObserver* observer = bitmap->observer()) observer->bitmapRead(bitmap.get());
    copy = std::make_unique<gdi::Bitmap>(bitmap->dib().convertTo(24));
  } catch (const std::exception& e) {
    // No copy: the frame stays as it was rather than being lost.
    ulvo::DebugOutput("CExposureColorParam::%s: no 24-bit copy (%s)\n", TraceName(colour, false),
                      e.what());
    return bitmap;
  }
  if (!ConvertBitmap(*copy, colour)) return bitmap;
  return copy;
}

gdi::BitmapPtr CExposureColorParam::ConvertExposureColor(gdi::BitmapPtr bitmap) const {
  return ConvertBitmapAny(std::move(bitmap), true);
}

gdi::BitmapPtr CExposureColorParam::ConvertOverExposure(gdi::BitmapPtr bitmap) const {
  return ConvertBitmapAny(std::move(bitmap), false);
}

}  // namespace pelmora
