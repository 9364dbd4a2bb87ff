#include "pkvdconv/SuperimposeItems.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/superimpose/PictureFile.h"
#include "pkvdconv/BlockList.h"
#include "pkvdconv/Dev2Pnam.h"
#include "platform/gdi/DeviceContext.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/WordList.h"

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
  gdi::BitmapPtr loaded = pelmora::LoadPictureFile(fileName);
  if (!loaded) {
    ulvo::DebugOutput("LoadPicture: %s gives no picture\n", fileName.c_str());
    return false;
  }
  const int32_t w = loaded->width(), h = loaded->height();
  int32_t target = w;
  switch (pictureSizeMode) {
    case 1: target = mediumWidth; break;
    case 2: target = largeWidth; break;
    case 3: target = w; break;
    default: target = smallWidth; break;
  }
  gdi::BitmapPtr scaled = pelmora::ScalePicture(*loaded, target, pelmora::ScaledPictureHeight(w, h, target));
  if (scaled && !colour) scaled = pelmora::GreyPicture(*scaled);
  if (!scaled) {
    ulvo::DebugOutput("LoadPicture: %s cannot be drawn %d pixels wide\n", fileName.c_str(), target);
    return false;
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
