#include "reelscope/AviReaders.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/Dib.h"

namespace reelscope {

using namespace platform::vfw;

WinAvi::WinAvi() { AVIFileInit(); }

WinAvi::~WinAvi() {
  CloseFile();
  AVIFileExit();
}

void WinAvi::CloseFile() {
  decodeBitmap_.clear();
  if (getter_ != nullptr) AVIStreamGetFrameClose(getter_);
  getter_ = nullptr;
  for (PAVISTREAM s : all_) AVIStreamRelease(s);
  all_.clear();
  video_.clear();
  videoInfo_.clear();
  if (file_ != nullptr) AVIFileRelease(file_);
  file_ = nullptr;
  width_ = height_ = 0;
  scale_ = rate_ = 0;
  lastError_ = 0;
  openedStream_ = -1;
}

int WinAvi::OpenFile(const std::string& fileName) {
  CloseFile();
  const HRESULT hr = AVIFileOpen(&file_, fileName, OF_READ | OF_SHARE_DENY_WRITE);
  if (hr != AVIERR_OK) {
    lastError_ = hr;
    file_ = nullptr;
    return 0;
  }
  return ScanStreams();
}

int WinAvi::ScanStreams() {
  AVIFILEINFO info;
  HRESULT hr = AVIFileInfo(file_, &info, sizeof info);
  if (hr != AVIERR_OK) {
    lastError_ = hr;
    return 0;
  }
  scale_ = info.dwScale;
  rate_ = info.dwRate;
  // The frame rate is handed out as whole frames per second: a header whose rate does not fit
  // is damaged.
  if (!WholeFrameRate(FrameRate(true), nullptr)) {
    lastError_ = AVIERR_BADFORMAT;
    return 0;
  }
  width_ = static_cast<int32_t>(info.dwWidth);
  height_ = static_cast<int32_t>(info.dwHeight);
  if (info.dwStreams == 0 || (info.dwFlags & 0x20000)) {
    lastError_ = 0;
    return 0;
  }
  for (uint32_t i = 0; i < info.dwStreams; ++i) {
    PAVISTREAM s = nullptr;
    hr = AVIFileGetStream(file_, &s, 0, static_cast<int32_t>(i));
    if (hr != AVIERR_OK) {
      lastError_ = hr;
      return 0;
    }
    AVISTREAMINFO si;
    if (AVIStreamInfo(s, &si, sizeof si) != AVIERR_OK) {
      AVIStreamRelease(s);
      continue;
    }
    all_.push_back(s);
    if (si.fccType == streamtypeVIDEO) {
      video_.push_back(s);
      videoInfo_.push_back(si);
    }
  }
  return 1;
}

int WinAvi::OpenStream(int index) {
  if (video_.empty()) {
    lastError_ = kNoVideoStream;
    return 0;
  }
  if (index < 0 || static_cast<size_t>(index) >= video_.size() || video_.size() != videoInfo_.size()) {
    lastError_ = kListMismatch;
    return 0;
  }
  PAVISTREAM s = video_[index];
  int32_t size = 0;
  AVIStreamReadFormat(s, 0, nullptr, &size);
  if (getter_ != nullptr) AVIStreamGetFrameClose(getter_);
  getter_ = nullptr;
  if (size < 40) {
    lastError_ = kNoFileOrDecoder;
    return 0;
  }
  Format format(static_cast<size_t>(size));
  if (AVIStreamReadFormat(s, 0, format.data(), &size) != AVIERR_OK) return 0;
  const VideoFormatInfo f = ReadVideoFormat(format);
  width_ = f.biWidth;
  height_ = FrameRows(f);
  compression_ = f.biCompression;
  const bool mjpeg = videoInfo_[index].fccHandler == kFccMJPG || f.biCompression == kFccMJPG ||
                     f.biCompression == kFccVMJG;
  if (!(mjpeg && softJpeg_ == 1)) {
    softJpeg_ = 0;
    getter_ = AVIStreamGetFrameOpen(s, nullptr);
    if (getter_ != nullptr) {
      openedStream_ = index;
      return 1;
    }
  }
  softJpeg_ = mjpeg ? 1 : 0;
  if (!mjpeg || width_ <= 0 || height_ <= 0 || width_ > 16384 || height_ > 16384) {
    lastError_ = kNoFileOrDecoder;
    return 0;
  }
  // The decode bitmap: header, colour table, rows padded to 4 bytes.
  const uint32_t entries = std::min<uint32_t>(PaletteEntries(f), 256);
  decodePixels_ = 40 + 4 * static_cast<size_t>(entries);
  const size_t row = (static_cast<size_t>(width_) * 3 + 3) / 4 * 4;
  if (row * static_cast<uint64_t>(height_) > platform::gdi::kMaxDibBytes) {
    lastError_ = kNoFileOrDecoder;  // larger than the largest image
    return 0;
  }
  decodeBitmap_.assign(decodePixels_ + row * static_cast<size_t>(height_), 0);
  std::memcpy(decodeBitmap_.data(), format.data(), 40);
  PutLE32(decodeBitmap_.data(), 40);
  PutLE16(decodeBitmap_.data() + 14, 24);
  PutLE32(decodeBitmap_.data() + 16, 0);
  PutLE32(decodeBitmap_.data() + 20, static_cast<uint32_t>(row * height_));
  openedStream_ = index;
  return 1;
}

int WinAvi::StreamRange(int index, int32_t* first, int32_t* end) const {
  if (index < 0 || static_cast<size_t>(index) >= video_.size()) return 0;
  *first = AVIStreamStart(video_[index]);
  *end = *first + AVIStreamLength(video_[index]);
  return 1;
}

const uint8_t* WinAvi::GetFrame(int index, int32_t frame, uint32_t* imageSize) {
  if (index < 0 || static_cast<size_t>(index) >= video_.size()) return nullptr;
  if (softJpeg_) {
    if (decodeBitmap_.empty()) return nullptr;
    int32_t bytes = 0, samples = 0;
    PAVISTREAM s = video_[index];
    if (AVIStreamRead(s, frame, AVISTREAMREAD_CONVENIENT, nullptr, 0, &bytes, &samples) != AVIERR_OK ||
        bytes <= 0 || samples <= 0)
      return nullptr;
    std::vector<uint8_t> sample(static_cast<size_t>(bytes));
    if (AVIStreamRead(s, frame, 1, sample.data(), bytes, &bytes, &samples) != AVIERR_OK) return nullptr;
    uint8_t* pixels = decodeBitmap_.data() + decodePixels_;
    const size_t n = decodeBitmap_.size() - decodePixels_;
    std::memset(pixels, 0, n);
    ulvo::JpegDecode(sample.data(), pixels, sample.size(), ulvo::kJpegDctIfast, n);
    if (imageSize != nullptr) *imageSize = GetLE32(decodeBitmap_.data() + 20);
    return decodeBitmap_.data();
  }
  if (getter_ == nullptr) return nullptr;
  const uint8_t* dib = AVIStreamGetFrame(getter_, frame);
  if (dib != nullptr && imageSize != nullptr) *imageSize = GetLE32(dib + 20);
  return dib;
}

int WinAvi::ReadStreamData(int index, uint32_t ckid, void* buffer, int32_t* length) {
  if (file_ == nullptr) {
    lastError_ = kNoFileOrDecoder;
    return 0;
  }
  if (index < 0 || static_cast<size_t>(index) >= video_.size()) {
    lastError_ = kNoVideoStream;
    return 0;
  }
  const HRESULT hr = AVIStreamReadData(video_[index], ckid, buffer, length);
  lastError_ = hr;
  return hr == AVIERR_OK;
}

bool WholeFrameRate(double rate, int32_t* whole) {
  if (!(rate >= 0 && rate < 2147483648.0)) return false;
  if (whole != nullptr) *whole = static_cast<int32_t>(rate);
  return true;
}

double WinAvi::FrameRate(bool round) const {
  if (scale_ == 0) return 0;
  return static_cast<double>(rate_) / scale_ + (round ? 0.5 : 0.0);
}

// ---- CarsAvi ----

CarsAvi::~CarsAvi() { CloseFile(); }

bool CarsAvi::ReadLast(uint32_t type, bool needLength, std::vector<uint8_t>& out) {
  PAVISTREAM s = nullptr;
  if (AVIFileGetStream(file_, &s, type, 0) != AVIERR_OK) return false;
  AVISTREAMINFO info;
  bool ok = AVIStreamInfo(s, &info, sizeof info) == AVIERR_OK;
  if (ok && needLength && info.dwLength == 0) {
    lastError_ = kListMismatch;
    ok = false;
  }
  if (ok) {
    const int32_t last = static_cast<int32_t>(info.dwStart + info.dwLength) - 1;
    int32_t bytes = 0, samples = 0;
    ok = info.dwLength > 0 && AVIStreamRead(s, last, 1, nullptr, 0, &bytes, &samples) == AVIERR_OK;
    if (ok) {
      out.assign(static_cast<size_t>(bytes), 0);
      ok = AVIStreamRead(s, last, 1, out.data(), bytes, &bytes, &samples) == AVIERR_OK;
    }
  }
  AVIStreamRelease(s);
  return ok;
}

int CarsAvi::ScanStreams() {
  if (!WinAvi::ScanStreams()) return 0;
  ownFormat_ = 1;
  const bool note = ReadLast(mmioFOURCC('N', 'O', 'T', 'E'), true, note_);
  const bool status = ReadLast(mmioFOURCC('C', 'S', 'T', 'S'), false, status_);
  if (!note || !status) ownFormat_ = 0;
  return 1;
}

int CarsAvi::ReadOwnFrame(int index, int32_t frame, uint8_t* destination, size_t capacity,
                          const uint8_t** header, uint32_t* size) {
  uint32_t image = 0;
  const uint8_t* dib = GetFrame(index, frame, &image);
  if (dib == nullptr) return 0;
  const VideoFormatInfo h = ReadVideoFormat(dib, 40);
  const int32_t w = h.biWidth, hh = FrameRows(h);
  const uint32_t frameBytes = static_cast<uint32_t>(FrameBytes({40, w, hh, 1, 24, 0, 0, 0}));
  std::memcpy(ownHeader_, dib, 40);
  PutLE32(ownHeader_ + 20, frameBytes);
  if (header != nullptr) *header = ownHeader_;
  if (size != nullptr) *size = frameBytes;
  if (destination == nullptr) return 1;
  if (capacity < frameBytes) return 0;
  std::memset(destination, 0, frameBytes);
  const uint32_t entries = PaletteEntries(h);
  const uint8_t* pixels = dib + 40 + 4 * static_cast<size_t>(std::min<uint32_t>(entries, 256));
  if (compression_ != 0 && compression_ != kFccDIB) {
    // A codec (VMJP) already decoded the frame.
    if (h.biBitCount != 24) return 0;
    std::memcpy(destination, pixels, std::min<size_t>(image, frameBytes));
    return 1;
  }
  // Frames stored as "uncompressed" whose bytes are one JPEG image with two scans: re-label
  // the scans as two field images and decode them.
  if (!ParseTwoField(pixels, image, true)) return 0;
  work_.assign(2 * static_cast<size_t>(image) + 2048, 0);
  const size_t n = MakeTwoFieldImages(work_.data(), work_.size(), false);
  if (n == 0) return 0;
  return ulvo::JpegDecodeToDib(work_.data(), destination, n, ulvo::kJpegDctIfast, capacity) == 0;
}

}  // namespace reelscope
