#include "movie/AviStream.h"

#include <algorithm>
#include <cstring>

namespace movie {

using namespace platform::vfw;

// ---- CAviStream ----

CAviStream::CAviStream(PAVIFILE* file) : file_(file) {}

CAviStream::CAviStream(PAVIFILE* file, int32_t streamNumber) : file_(file) {
  const HRESULT hr = AVIFileGetStream(*file_, &stream_, 0, streamNumber);
  if (hr != AVIERR_OK) throw CMovieException{hr, "Failed. Get AVI file stream"};
  GetInfo(&header_);
}

CAviStream::CAviStream(PAVIFILE* file, FOURCC fccType, bool) : file_(file) {
  const HRESULT hr = AVIFileGetStream(*file_, &stream_, fccType, 0);
  if (hr != AVIERR_OK) throw CMovieException{hr, "Failed. Get AVI file stream"};
  GetInfo(&header_);
}

CAviStream::~CAviStream() {
  if (stream_ != nullptr) AVIStreamRelease(stream_);
}

HRESULT CAviStream::ReadFormat(void* buffer, int32_t* size) {
  return AVIStreamReadFormat(stream_, 0, buffer, size);
}

HRESULT CAviStream::ReadSample(void* buffer, int32_t* size, int32_t position) {
  int32_t bytes = 0, samples = 0;
  const HRESULT hr = AVIStreamRead(stream_, position, 1, buffer, *size, &bytes, &samples);
  *size = bytes;
  return hr;
}

HRESULT CAviStream::CreateStream(const AVISTREAMINFO* header) {
  if (header == nullptr) return AVIERR_BADPARAM;
  header_ = *header;
  return CreateStream();
}

HRESULT CAviStream::CreateStream() {
  if (stream_ != nullptr) {
    AVIStreamRelease(stream_);
    stream_ = nullptr;
  }
  return AVIFileCreateStream(*file_, &stream_, &header_);
}

int CAviStream::ChooseOptions(AVICOMPRESSOPTIONS* options, void* window, uint32_t flags, int) {
  PAVISTREAM streams[] = {stream_};
  AVICOMPRESSOPTIONS* list[] = {options};
  const int result = AVISaveOptions(window, flags, 1, streams, list);
  if (result != 1) return result;
  const HRESULT hr = AVISaveOptionsFree(1, list);
  return hr == AVIERR_OK ? 1 : hr;
}

HRESULT CAviStream::SetFormat(const void* format, int32_t size, int32_t position) {
  return AVIStreamSetFormat(stream_, position, format, size);
}

HRESULT CAviStream::Write(int32_t position, const void* data, int32_t size, uint32_t flags) {
  return AVIStreamWrite(stream_, position, 1, data, size, flags, nullptr, nullptr);
}

HRESULT CAviStream::WriteEx(int32_t position, const void* data, int32_t size,
                            int32_t* samplesWritten, int32_t* bytesWritten, uint32_t flags) {
  return AVIStreamWrite(stream_, position, 1, data, size, flags, samplesWritten, bytesWritten);
}

HRESULT CAviStream::WriteData(FOURCC ckid, const void* data, int32_t size) {
  return AVIStreamWriteData(stream_, ckid, data, size);
}

HRESULT CAviStream::GetInfo(AVISTREAMINFO* header) const {
  return AVIStreamInfo(stream_, header, sizeof(AVISTREAMINFO));
}

int32_t CAviStream::GetSampleSize(int32_t position) const {
  int32_t bytes = 0, samples = 0;
  const HRESULT hr = AVIStreamRead(stream_, position, 1, nullptr, 0, &bytes, &samples);
  if (hr != AVIERR_OK) throw CMovieException{hr, "cannot get stream length"};
  return bytes;
}

int32_t CAviStream::GetFormatSize() const {
  int32_t size = 0;
  const HRESULT hr = AVIStreamReadFormat(stream_, 0, nullptr, &size);
  if (hr != AVIERR_OK) throw CMovieException{hr, "cannot get stream format length"};
  return size;
}

// ---- frame getters ----

CAviStream::CGetFrame::CGetFrame(PAVISTREAM stream, const uint8_t* format) : stream_(stream) {
  getter_ = AVIStreamGetFrameOpen(stream_, format);
  if (getter_ == nullptr) throw CMovieException{1, "Failed GetFrameOpen. not codec."};
}

CAviStream::CGetFrame::~CGetFrame() { AVIStreamGetFrameClose(getter_); }

const uint8_t* CAviStream::CGetFrame::GetFrame(int32_t position) {
  return AVIStreamGetFrame(getter_, position);
}

CAviStream::CGetFrameSoftMJPEG::CGetFrameSoftMJPEG(PAVISTREAM stream, const uint8_t* format)
    : stream_(stream) {
  getter_ = AVIStreamGetFrameOpen(stream_, format);
  if (getter_ != nullptr) return;
  int32_t size = 0;
  if (AVIStreamReadFormat(stream_, 0, nullptr, &size) != AVIERR_OK || size < 40)
    throw CMovieException{1, "Failed GetFrameOpen. not codec."};
  Format f(static_cast<size_t>(size));
  AVIStreamReadFormat(stream_, 0, f.data(), &size);
  const VideoFormatInfo h = ReadVideoFormat(f);
  if (h.biCompression != kFccMJPG && h.biCompression != kFccVMJG)
    throw CMovieException{1, "Failed GetFrameOpen. not codec."};
  if (h.biWidth <= 0 || h.biHeight <= 0 || h.biWidth > 16384 || h.biHeight > 16384)
    throw CMovieException{1, "Failed GetFrameOpen. not codec."};
  software_ = true;
  const uint32_t entries = std::min<uint32_t>(PaletteEntries(h), 256);
  pixels_ = 40 + 4 * static_cast<size_t>(entries);
  // Rows padded to 4 bytes (the decoder's layout); for widths that are a multiple of 4 this is
  // width × height × 3.
  const uint64_t image = FrameBytes({40, h.biWidth, h.biHeight, 1, 24, 0, 0, 0});
  bitmap_.assign(pixels_ + static_cast<size_t>(image), 0);
  std::memcpy(bitmap_.data(), f.data(), 40);
  PutLE32(bitmap_.data(), 40);
  PutLE16(bitmap_.data() + 14, 24);
  PutLE32(bitmap_.data() + 16, 0);
  PutLE32(bitmap_.data() + 20, static_cast<uint32_t>(image));
}

CAviStream::CGetFrameSoftMJPEG::~CGetFrameSoftMJPEG() {
  if (getter_ != nullptr) AVIStreamGetFrameClose(getter_);
}

const uint8_t* CAviStream::CGetFrameSoftMJPEG::GetFrame(int32_t position) {
  if (!software_) return AVIStreamGetFrame(getter_, position);
  if (bitmap_.empty()) return nullptr;
  int32_t bytes = 0, samples = 0;
  if (AVIStreamRead(stream_, position, AVISTREAMREAD_CONVENIENT, nullptr, 0, &bytes, &samples) !=
          AVIERR_OK ||
      bytes <= 0 || samples <= 0)
    return nullptr;
  std::vector<uint8_t> sample(static_cast<size_t>(bytes));
  if (AVIStreamRead(stream_, position, 1, sample.data(), bytes, &bytes, &samples) == AVIERR_OK) {
    uint8_t* pixels = bitmap_.data() + pixels_;
    const size_t n = bitmap_.size() - pixels_;
    std::memset(pixels, 0, n);
    ulvo::JpegDecode(sample.data(), pixels, sample.size(), ulvo::kJpegDctIfast, n);
  }
  return bitmap_.data();
}

// ---- editable streams ----

CAviStream::CEditableStream::CEditableStream(PAVISTREAM source) : source_(source) {
  const HRESULT hr = CreateEditableStream(&editable_, source_);
  if (hr != AVIERR_OK) throw CMovieException{hr, "Failed CreateEditableStream"};
}

HRESULT CAviStream::CEditableStream::Clone(PAVISTREAM* result) { return EditStreamClone(editable_, result); }
HRESULT CAviStream::CEditableStream::Cut(int32_t* start, int32_t* length, PAVISTREAM* result) {
  return EditStreamCut(editable_, start, length, result);
}
HRESULT CAviStream::CEditableStream::Copy(int32_t* start, int32_t* length, PAVISTREAM* result) {
  return EditStreamCopy(editable_, start, length, result);
}
HRESULT CAviStream::CEditableStream::Paste(int32_t* position, int32_t* length, PAVISTREAM source,
                                           int32_t start, int32_t sourceLength) {
  return EditStreamPaste(editable_, position, length, source, start, sourceLength);
}
HRESULT CAviStream::CEditableStream::SetInfo(const AVISTREAMINFO* info, int32_t size) {
  return EditStreamSetInfo(editable_, info, size);
}
HRESULT CAviStream::CEditableStream::SetName(const std::string& name) {
  return EditStreamSetName(editable_, name);
}

// ---- compressed streams ----

CCompressedStream::CCompressedStream(PAVIFILE* file, PAVISTREAM source,
                                     const AVICOMPRESSOPTIONS* options)
    : CAviStream(file), source_(source), options_(options) {
  const HRESULT hr = AVIMakeCompressedStream(&stream_, source_, options_);
  if (hr != AVIERR_OK) throw CMovieException{hr, "Failed make compressed stream."};
  GetInfo(&header_);
}

int CCompressedStream::GetCodecInfo(ICINFO* info) {
  if (options_ == nullptr || options_->fccHandler == kFccDIB) return 0;
  HIC hic = ICOpen(ICTYPE_VIDEO, options_->fccHandler, ICMODE_QUERY);
  if (hic == nullptr) return 0;
  const int32_t n = ICGetInfo(hic, info, sizeof(ICINFO));
  ICClose(hic);
  return n;
}

CCompressStream::CCompressStream(PAVIFILE* file, PAVISTREAM source)
    : CAviStream(file), source_(source) {
  stream_ = source_;
  AVIStreamAddRef(stream_);
  GetInfo(&header_);
}

CCompressStream::~CCompressStream() { FreeOptions(); }

int CCompressStream::ChooseOptions(AVICOMPRESSOPTIONS* options, void* window, uint32_t flags,
                                   int streamCount) {
  if (streamCount < 1) return 0;
  const HRESULT hr = FreeOptions();
  if (hr != AVIERR_OK) return hr;
  options_.assign(static_cast<size_t>(streamCount), AVICOMPRESSOPTIONS{});
  for (int i = 0; i < streamCount; ++i) options_[i] = options[i];
  std::vector<PAVISTREAM> streams(static_cast<size_t>(streamCount), stream_);
  std::vector<AVICOMPRESSOPTIONS*> list;
  for (auto& o : options_) list.push_back(&o);
  const int result = AVISaveOptions(window, flags, streamCount, streams.data(), list.data());
  for (int i = 0; i < streamCount; ++i) options[i] = options_[i];
  return result;
}

HRESULT CCompressStream::FreeOptions() {
  if (options_.empty()) return AVIERR_OK;
  std::vector<AVICOMPRESSOPTIONS*> list;
  for (auto& o : options_) list.push_back(&o);
  const HRESULT hr = AVISaveOptionsFree(static_cast<int>(list.size()), list.data());
  options_.clear();
  return hr;
}

// ---- data streams ----

void CarsStream::ReadLastSample() {
  if (RefreshInfo() != AVIERR_OK) return;
  const uint32_t samples = header_.dwLength;
  if (samples < 1) return;
  const int32_t last = static_cast<int32_t>(header_.dwStart + samples - 1);
  int32_t size = GetSampleSize(last);
  std::vector<uint8_t> buffer(static_cast<size_t>(std::max(size, 0)));
  const HRESULT hr = ReadSample(buffer.data(), &size, last);
  if (hr != AVIERR_OK) throw CMovieException{hr, "cannot get stream length"};
  buffer.resize(static_cast<size_t>(size));
  buffer_ = std::move(buffer);
}

HRESULT CarsStream::CreateDataStream(FOURCC fccType, FOURCC fccHandler, uint32_t rate) {
  AVISTREAMINFO h;
  h.fccType = fccType;
  h.fccHandler = fccHandler;
  h.dwScale = 1;
  h.dwRate = rate;
  HRESULT hr = CreateStream(&h);
  if (hr != AVIERR_OK) return hr;
  const uint8_t zero[4] = {};
  return SetFormat(zero, 4, 0);
}

// ---- JFIF sources ----

CJFIFVideoStream::CJFIFVideoStream(CAviStream& source)
    : canvas_(kJfifCanvasBytes, 0),
      handle_(source.GetHandle()),
      getter_(source.GetHandle(), nullptr),
      source_(source) {}

CJFIFVideoStream::~CJFIFVideoStream() = default;

const uint8_t* CJFIFVideoStream::Frame24(int32_t position) {
  const uint8_t* frame = getter_.GetFrame(position);
  if (frame == nullptr) return nullptr;
  const VideoFormatInfo h = ReadVideoFormat(frame, 40);
  return h.biBitCount == 24 ? frame : nullptr;  // other depths are refused
}

const uint8_t* CJFIFVideoStream::FitTo640x480(const uint8_t* bitmap) {
  std::fill(canvas_.begin(), canvas_.end(), 0);
  const VideoFormatInfo h = ReadVideoFormat(bitmap, 40);
  const int width = h.biWidth, height = FrameRows(h);
  const uint8_t* pixels = bitmap + h.biSize;
  const int dx = (640 - width) / 2, dy = (480 - height) / 2;
  const int x0 = std::max(dx, 0), y0 = std::max(dy, 0);
  for (int y = y0; y < 480 - y0; ++y) {
    const int sy = y - dy;
    if (sy < 0 || sy >= height) continue;
    const int first = std::max(x0, dx), last = std::min(640 - x0, dx + width);
    if (last <= first) continue;
    std::memcpy(&canvas_[(static_cast<size_t>(y) * 640 + first) * 3],
                pixels + (static_cast<size_t>(sy) * width + (first - dx)) * 3,
                static_cast<size_t>(last - first) * 3);
  }
  return canvas_.data();
}

const uint8_t* CCarsJFIFStream::GetJFIF(int32_t position, const uint8_t** data, uint32_t* length) {
  const uint8_t* frame = Frame24(position);
  if (frame == nullptr) return nullptr;
  const VideoFormatInfo h = ReadVideoFormat(frame, 40);
  if (!ParseTwoField(frame + 40, h.biSizeImage, true)) return nullptr;
  std::fill(canvas_.begin(), canvas_.end(), 0);
  const size_t n = MakeTwoFieldImages(canvas_.data(), canvas_.size(), true);
  if (n == 0) return nullptr;
  *data = canvas_.data();
  *length = static_cast<uint32_t>(n);
  return frame;
}

const uint8_t* COrvaJFIFStream::GetJFIF(int32_t position, const uint8_t** data, uint32_t* length) {
  const uint8_t* frame = Frame24(position);
  if (frame == nullptr) return nullptr;
  const VideoFormatInfo h = ReadVideoFormat(frame, 40);
  if (h.biWidth == 640 && (h.biHeight == 480 || h.biHeight == -480)) {
    int32_t size = static_cast<int32_t>(kJfifCanvasBytes);
    const HRESULT hr = source_.ReadSample(canvas_.data(), &size, position);
    if (hr != AVIERR_OK) throw CMovieException{hr, "Failed. GetJFIFFrame "};
    *data = canvas_.data();
    *length = static_cast<uint32_t>(size);
    return frame;
  }
  jpeg_.clear();
  uint32_t n = 0;
  if (ulvo::JpegEncodeFields(FitTo640x480(frame), 640, 480, jpeg_, n, 75, ulvo::kJpegDctIslow, 1) != 0)
    return nullptr;
  *data = jpeg_.data();
  *length = n;
  return frame;
}

const uint8_t* CAviJFIFStream::GetJFIF(int32_t position, const uint8_t** data, uint32_t* length) {
  const uint8_t* frame = Frame24(position);
  if (frame == nullptr) return nullptr;
  const VideoFormatInfo h = ReadVideoFormat(frame, 40);
  jpeg_.clear();
  const uint8_t* pixels = h.biWidth == 640 && h.biHeight == 480 ? frame + h.biSize : FitTo640x480(frame);
  uint32_t n = 0;
  if (ulvo::JpegEncodeFields(pixels, 640, 480, jpeg_, n, 75, ulvo::kJpegDctIslow, 1) != 0) return nullptr;
  *data = jpeg_.data();
  *length = n;
  return frame;
}

}  // namespace movie
