#include "pkvdconv/SuperimposeItems.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "pkvdconv/BlockList.h"
#include "pkvdconv/Dev2Pnam.h"
#include "pkvdconv/image/BmpFiles.h"
#include "platform/gdi/DeviceContext.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/WordList.h"
#include "ulvolib/image/JpegCodec.h"

namespace pkvdconv {

namespace gdi = platform::gdi;
using pelmora::FramePos;

namespace {

// Item indexes of the shared item set.
enum Item : int {
  kEventMark = 0,
  kFrame = 1,
  kTriggerTime = 2,
  kTrigger = 3,
  kScene = 4,
  kId = 5,
  kLogo = 6,
  kShutter = 7,
  kRec = 8,
  kCid = 9,
  kNickname = 10,
  kComment = 11,
};

constexpr gdi::COLORREF kGreyLabel = 0xA0A0A0;
constexpr gdi::COLORREF kWhite = 0xFFFFFF;
constexpr gdi::COLORREF kBlack = 0x000000;
// Picture files are read whole; a larger file is no picture.
constexpr std::streamsize kMaxPictureFile = 256 << 20;

bool EndsWithBmp(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".bmp";
}

// A JPEG file decoded into a 24-bit bottom-up bitmap; null on any failure (reported on the
// debug output only).
gdi::BitmapPtr DecodeJpegFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary | std::ios::ate);
  if (!in) return nullptr;
  const std::streamsize length = in.tellg();
  if (length <= 0 || length > kMaxPictureFile) return nullptr;
  std::vector<uint8_t> data(static_cast<size_t>(length));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(data.data()), length)) return nullptr;
  ulvo::JpegInfo info;
  if (ulvo::JpegReadHeader(data.data(), data.size(), info) != 0 || info.width <= 0 || info.height <= 0 ||
      info.width > kMaxPictureSide || info.height > kMaxPictureSide) {
    ulvo::DebugOutput("LoadPicture: %s is no JPEG picture of at most %d x %d\n", name.c_str(), kMaxPictureSide,
                      kMaxPictureSide);
    return nullptr;
  }
  std::vector<uint8_t> bits(info.DibSize());
  const ulvo::JpegDecodeResult r = ulvo::JpegDecodeFrame(data.data(), data.size(), bits.data(), bits.size(),
                                                         ulvo::kJpegDctIslow);
  if (r.code != 0) {
    ulvo::DebugOutput("LoadPicture: %s cannot be decoded (%d)\n", name.c_str(), r.code);
    return nullptr;
  }
  gdi::Dib dib(info.width, info.height, 24);
  const size_t stride = ulvo::JpegDibStride(info.width, info.components);
  for (int y = 0; y < info.height; ++y) {
    const uint8_t* s = bits.data() + stride * static_cast<size_t>(y);
    uint8_t* d = dib.bits() + dib.stride() * static_cast<size_t>(y);
    if (info.components == 3) {
      std::memcpy(d, s, static_cast<size_t>(info.width) * 3);
    } else {
      for (int x = 0; x < info.width; ++x) d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = s[x];
    }
  }
  return std::make_unique<gdi::Bitmap>(std::move(dib));
}

}  // namespace

SpiManager::SpiManager() = default;
SpiManager::~SpiManager() {
  pictureDc_.reset();  // the context lets go of the picture before it goes
}

void SpiManager::ApplyColourScheme(bool colour) {
  items_.ResetColours();
  items_.SetEventSignalsMonochrome(!colour);
  if (colour) return;
  for (int i : {kFrame, kTriggerTime, kTrigger, kScene, kId, kShutter, kRec, kCid, kNickname, kComment})
    items_.SetItemColours(i, kGreyLabel, kBlack, kWhite, kBlack);
  items_.SetItemColours(kLogo, kBlack, kWhite, kBlack, kWhite);
  items_.SetItemColours(kEventMark, kBlack, kBlack, kBlack, kWhite);
}

bool SpiManager::LoadPicture(const std::string& fileName, bool colour) {
  gdi::BitmapPtr loaded;
  try {
    if (EndsWithBmp(fileName)) {
      loaded = LoadBmpBitmap(fileName);
      if (loaded && loaded->bitCount() != 24) loaded = std::make_unique<gdi::Bitmap>(loaded->dib().convertTo(24));
    } else {
      loaded = DecodeJpegFile(fileName);
    }
  } catch (const std::exception& e) {
    ulvo::DebugOutput("LoadPicture: %s: %s\n", fileName.c_str(), e.what());
    loaded.reset();
  }
  if (!loaded) return false;
  const int32_t w = loaded->width(), h = loaded->height();
  int32_t target = w;
  switch (pictureSizeMode) {
    case 1: target = mediumWidth; break;
    case 2: target = largeWidth; break;
    case 3: target = w; break;
    default: target = smallWidth; break;
  }
  const float factor = static_cast<float>(target) / static_cast<float>(w);
  const int32_t th = static_cast<int32_t>(static_cast<float>(h) * factor);
  gdi::BitmapPtr scaled;
  if (target == w || target <= 0 || th <= 0) {
    scaled = std::move(loaded);
  } else {
    gdi::BITMAPINFOHEADER header;
    header.biWidth = target;
    header.biHeight = th;
    header.biBitCount = 24;
    scaled = gdi::CreateDIBSection(header, nullptr, nullptr);
    if (!scaled) return false;
    gdi::DC from, to;
    from.SelectObject(loaded.get());
    to.SelectObject(scaled.get());
    to.SetStretchBltMode(gdi::HALFTONE);
    to.StretchBlt(0, 0, target, th, &from, 0, 0, w, h, gdi::SRCCOPY);
    to.SelectObject(static_cast<gdi::Bitmap*>(nullptr));
    from.SelectObject(static_cast<gdi::Bitmap*>(nullptr));
  }
  if (!colour) {
    gdi::Dib& dib = scaled->dib();
    for (int32_t y = 0; y < dib.height(); ++y) {
      uint8_t* p = dib.scanLine(y);
      for (int32_t x = 0; x < dib.width(); ++x, p += 3) {
        const uint8_t grey = static_cast<uint8_t>((p[2] * 19595u + p[1] * 38470u + p[0] * 7471u) >> 16);
        p[0] = p[1] = p[2] = grey;
      }
    }
  }
  pictureDc_.reset();
  picture_ = std::move(scaled);
  pictureDc_ = std::make_unique<gdi::DC>();
  pictureDc_->SelectObject(picture_.get());
  return true;
}

void SpiManager::SetShutterValue(const std::string& text) {
  pelmora::SiRItem* item = items_.Item(kShutter);
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value >= 1000) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%dus", static_cast<int>(value > 99999 ? 99999 : value));
    item->SetValueText(buffer);
  } else {
    item->SetValueText(text);
  }
}

void SpiManager::SetCameraType(const std::string& deviceCode) {
  std::string name;
  dev2pnam(deviceCode, name);
  items_.Item(kLogo)->SetValueText(name.empty() ? "***" : name);
}

void SpiManager::LoadEventPositions(const std::string& text) {
  events_.clear();
  for (const std::string& word : ulvo::cmdarg(text).words)
    events_.insert(FramePos{0, static_cast<int32_t>(std::strtol(word.c_str(), nullptr, 10))});
}

bool SpiManager::EventPassed(const FramePos& n, const SBILIST& blocks, int direction) {
  FramePos first{}, end{};
  if (!blocks.items.empty()) {
    const int16_t lo = blocks.minValidBlock, hi = blocks.maxValidBlock;
    switch (blocks.kind) {
      case 0:
        first = {0, blocks.GetBlock(0).recStart};
        end = {0, blocks.GetBlock(0).recEnd};
        break;
      case 1:
        first = {0, blocks.GetBlock(lo).recStart};
        end = {0, blocks.GetBlock(hi).recEnd};
        break;
      default:
        first = {lo, blocks.GetBlock(lo).recStart};
        end = {hi, blocks.GetBlock(hi).recEnd};
        break;
    }
  }
  const FramePos l = last_;
  bool passed = false;
  const auto inRecording = [&](const FramePos& e) { return first <= e && e <= end; };
  if (direction > 0 && l > n) {
    for (const FramePos& e : events_) passed = passed || (inRecording(e) && (e > l || e < n));
  } else if (direction < 0 && l < n) {
    for (const FramePos& e : events_) passed = passed || (inRecording(e) && (e < l || e > n));
  } else {
    for (const FramePos& e : events_) {
      const bool between = direction >= 0 ? (l < e && e <= n) : (n <= e && e < l);
      if (!between) continue;
      if (blocks.kind == 2) {
        SBIITEM item;
        if (!blocks.GetBlockByNumber(e.block, item) || e.frame < item.recStart || e.frame > item.recEnd) continue;
      }
      passed = true;
      break;
    }
  }
  last_ = n;
  return passed;
}

void SpiManager::Draw(gdi::DC& dc, int32_t width, int32_t height) {
  dc_ = &dc;
  frameWidth = width;
  frameHeight = height;
  items_.imageWidth = width;
  items_.imageHeight = height;
  items_.SetDcAndLayout(nullptr, width, height);
  items_.Compose();
  items_.Primitives().DrawAll(&dc);
  DrawPicture();
  pelmora::SpiEventInfo& indicator = items_.EventSignals();
  indicator.lampOn = eventValue == "1";
  indicator.SetImageSize(width, height);
  indicator.Draw(dc);
  dc.Flush();
}

void SpiManager::DrawPicture() {
  if (!pictureShown || !picture_ || frameWidth <= 0 || frameHeight <= 0 || !dc_) return;
  const int32_t pw = picture_->width(), ph = picture_->height();
  if (pw > frameWidth || ph > frameHeight) return;
  const int32_t x = pictureCorner == 1 || pictureCorner == 2 ? pictureMargin : frameWidth - pw - pictureMargin;
  const int32_t y = pictureCorner == 1 || pictureCorner == 3 ? pictureMargin : frameHeight - ph - pictureMargin;
  dc_->BitBlt(x, y, pw, ph, pictureDc_.get(), 0, 0, gdi::SRCCOPY);
}

}  // namespace pkvdconv
