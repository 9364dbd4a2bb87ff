#include "pkvdconv/converters/ConverterFromAvi.h"

#include <algorithm>
#include <cstring>

#include "pkvdconv/ConvErrInfo.h"
#include "platform/com/dispatch_driver.h"
#include "platform/gdi/Dib.h"
#include "platform/vfw/riff.h"

namespace pkvdconv {

namespace com = platform::com;

namespace {

// The longest information text taken from a file.
constexpr int32_t kLargestStreamText = 16 << 20;

}  // namespace

ConverterFromAvi::ConverterFromAvi() : driver_(std::make_unique<CAVIFilterDriver>()) {
  sourceType = kSourceAvi;
  driver_->CreateDispatch(kAviFilterProgId);
}

ConverterFromAvi::~ConverterFromAvi() { Close(); }

bool ConverterFromAvi::Open(const std::string& p) {
  try {
    if (!driver_->IsAttached()) {
      const com::HRESULT hr = driver_->CreateDispatch(kAviFilterProgId);
      if (!driver_->IsAttached()) {
        ErrorList().Set(kErrImageWrite, static_cast<int32_t>(hr), std::string(kAviFilterProgId) + " cannot be created");
        return false;
      }
    }
    driver_->Open(p);
    int32_t first = 0, end = 0, bytes = 0, w = 0, h = 0;
    driver_->GetRange(0, &first, &end);
    driver_->GetBitmapSize(0, &bytes);
    driver_->GetImageSize(&w, &h);
    if (bytes <= 0 || static_cast<uint64_t>(bytes) > platform::gdi::kMaxDibBytes + platform::gdi::kInfoHeaderSize ||
        w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF || end <= first) {
      ErrorList().Set(kErrImageWrite, 0, p + ": no frames of a size that can be converted");
      driver_->Close();
      return false;
    }
    streamFirst_ = first;
    frameSize = static_cast<uint32_t>(bytes);
    width = static_cast<uint16_t>(w);
    height = static_cast<uint16_t>(h);
    frameBuffer_.assign(frameSize, 0);
    const bool opened = ConverterFromBase::Open(p);
    // The frames are the file's own, whatever range the text recorded.
    firstFrame = first;
    lastFrame = end - 1;
    currentFrame = first;
    int32_t frame = currentFrame;
    uint32_t size = frameSize;
    ReadFrame(frame, frameBuffer_.data(), size);
    return opened;
  } catch (const com::ComException& e) {
    ErrorList().Set(kErrImageWrite, static_cast<int32_t>(e.hr()), p + ": " + e.what());
  }
  return false;
}

bool ConverterFromAvi::Close() {
  if (driver_ && driver_->IsAttached()) {
    try {
      driver_->Close();
    } catch (const com::ComException&) {
      // A file that never opened has nothing to close.
    }
    driver_->ReleaseDispatch();
  }
  frameBuffer_.clear();
  frameBuffer_.shrink_to_fit();
  return true;
}

bool ConverterFromAvi::ReadFrame(int32_t& frame, uint8_t* buffer, uint32_t& size) {
  const uint32_t capacity = size;
  size = 0;
  if (buffer == nullptr || !driver_->IsAttached()) return false;
  int32_t bytes = static_cast<int32_t>(std::min<uint32_t>(capacity, INT32_MAX));
  try {
    driver_->GetBitmap(frame - streamFirst_, buffer, &bytes);
  } catch (const com::ComException&) {
    return false;
  }
  currentFrame = frame;
  if (bytes <= 0 || static_cast<uint32_t>(bytes) > capacity) return false;
  size = static_cast<uint32_t>(bytes);
  return true;
}

std::string ConverterFromAvi::ReadStreamText() const {
  if (!driver_->IsAttached()) return {};
  const int32_t chunk = static_cast<int32_t>(platform::vfw::kFccTxts);
  try {
    int32_t length = 0;
    driver_->GetStreamOptionData(chunk, nullptr, &length);
    if (length <= 0 || length > kLargestStreamText) return {};
    std::vector<uint8_t> text(static_cast<size_t>(length) + 1, 0);
    driver_->GetStreamOptionData(chunk, text.data(), &length);
    const size_t n = std::min<size_t>(static_cast<size_t>(std::max(length, 0)), text.size() - 1);
    return std::string(reinterpret_cast<const char*>(text.data()), strnlen(reinterpret_cast<const char*>(text.data()), n));
  } catch (const com::ComException&) {
    return {};
  }
}

std::string ConverterFromAvi::ReadInfoText() const {
  std::string text = ReadStreamText();
  if (!text.empty()) return text;
  return ConverterFromBase::ReadInfoText();
}

}  // namespace pkvdconv
