#include "movie/Avi.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>

#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace movie {

using namespace platform::vfw;

bool IsFinishedAviFile(const std::string& path) {
  std::error_code ec;
  const uintmax_t length = std::filesystem::file_size(path, ec);
  if (ec || length < 12) return false;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return false;
  uint8_t h[12] = {};
  const bool read = std::fread(h, 1, sizeof h, in) == sizeof h;
  std::fclose(in);
  const uint64_t size = h[4] | h[5] << 8 | h[6] << 16 | uint64_t{h[7]} << 24;
  return read && std::memcmp(h, "RIFF", 4) == 0 && std::memcmp(h + 8, "AVI ", 4) == 0 && size + 8 == length;
}

// ---- CMovie ----

int CMovie::ConvertToDib24(const uint8_t* lpdbmi, void*, uint8_t* destination, uint32_t* size) {
  if (lpdbmi == nullptr || destination == nullptr) return 0;
  const VideoFormatInfo h = ReadVideoFormat(lpdbmi, 40);
  if (h.biBitCount > 24) return 0;
  const int32_t width = h.biWidth, height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  if (h.biBitCount == 24) {
    std::memcpy(destination, lpdbmi, 40);
    std::memcpy(destination + h.biSize, lpdbmi + h.biSize, h.biSizeImage);
    if (size != nullptr) *size = h.biSizeImage + h.biSize;
    return 1;
  }
  const uint32_t entries = PaletteEntries(h);
  const uint8_t* palette = lpdbmi + h.biSize;
  const uint8_t* pixels = palette + 4 * static_cast<size_t>(entries);
  const size_t row = ((static_cast<size_t>(width) * h.biBitCount + 31) / 32) * 4;
  const Format header = MakeDibFormat(width, height, 24);
  std::memcpy(destination, header.data(), 40);
  PutLE32(destination + 20, static_cast<uint32_t>(width * height * 3));
  uint8_t* out = destination + 40;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* src = pixels + static_cast<size_t>(y) * row;
    for (int32_t x = 0; x < width; ++x, out += 3) {
      if (h.biBitCount == 16) {
        const uint16_t v = GetLE16(src + 2 * x);
        out[0] = static_cast<uint8_t>((v & 31) * 8);
        out[1] = static_cast<uint8_t>(((v >> 5) & 31) * 8);
        out[2] = static_cast<uint8_t>(((v >> 10) & 31) * 8);
        continue;
      }
      uint32_t index = 0;
      if (h.biBitCount == 8) index = src[x];
      else if (h.biBitCount == 4) index = (src[x / 2] >> (x % 2 ? 0 : 4)) & 15;
      else if (h.biBitCount == 1) index = (src[x / 8] >> (7 - x % 8)) & 1;
      const uint8_t* q = index < entries ? palette + 4 * index : palette;
      out[0] = q[0];
      out[1] = q[1];
      out[2] = q[2];
    }
  }
  if (size != nullptr) *size = 40 + static_cast<uint32_t>(width * height * 3);
  return 1;
}

// ---- CAvi ----

CAvi::CAvi() { AVIFileInit(); }

CAvi::CAvi(PAVIFILE handle) : file_(handle) { AVIFileInit(); }

CAvi::CAvi(const std::string& fileName, uint32_t mode) {
  AVIFileInit();
  const HRESULT hr = Open(fileName, mode);
  if (hr == AVIERR_OK) return;
  const char* text = "Fail to AVIFileOpen. unknown error  ";
  switch (static_cast<uint32_t>(hr)) {
    case 0x80040154u: text = "Fail to AVIFileOpen. file open error"; break;
    case 0x80044066u: text = "Fail to AVIFileOpen. AVI bad format "; break;
    case 0x80044067u: text = "Fail to AVIFileOpen. memory error   "; break;
    case 0x8004406Du: text = "Fail to AVIFileOpen. file read error"; break;
    case 0x8004406Fu: text = "Fail to AVIFileOpen. file open error"; break;
  }
  AVIFileExit();
  throw CMovieException{hr, text};
}

CAvi::~CAvi() {
  ReleaseStreams();
  if (file_ != nullptr) {
    const uint32_t left = AVIFileRelease(file_);
    ulvo::DebugOutput("AVIFileRelease:%ld\n", static_cast<long>(left));
  }
  AVIFileExit();
}

HRESULT CAvi::Open(const std::string& fileName, uint32_t mode) {
  fileName_ = fileName;
  if (mode & OF_CREATE) {
    std::error_code ec;
    std::filesystem::remove(fileName, ec);
  }
  if (file_ != nullptr) {
    AVIFileRelease(file_);
    file_ = nullptr;
  }
  return AVIFileOpen(&file_, fileName, mode);
}

HRESULT CAvi::Create(const std::string& fileName) { return Open(fileName, OF_CREATE | OF_WRITE); }

HRESULT CAvi::GetInfo(AVIFILEINFO* info) const { return AVIFileInfo(file_, info, sizeof(AVIFILEINFO)); }

HRESULT CAvi::WriteData(FOURCC ckid, const void* data, int32_t size) {
  return AVIFileWriteData(file_, ckid, data, size);
}

HRESULT CAvi::EnumStreams(const AVIFILEINFO& fileInfo, std::vector<std::unique_ptr<CAviStream>>& list,
                          FOURCC fccType) {
  HRESULT last = AVIERR_OK;
  for (uint32_t n = 0; n < fileInfo.dwStreams; ++n) {
    auto s = std::make_unique<CAviStream>(&file_, static_cast<int32_t>(n));
    AVISTREAMINFO info;
    last = s->GetInfo(&info);
    if (last != AVIERR_OK || (fccType != 0 && info.fccType != fccType)) continue;
    list.push_back(std::move(s));
  }
  return last;
}

void CAvi::Close() {
  ReleaseStreams();
  if (file_ != nullptr) AVIFileRelease(file_);
  file_ = nullptr;
}

// ---- size guard ----

bool CSizeLimitAviBase::FitsSizeLimit(uint64_t x) const {
  const uint64_t sum = headerAllowance_ + x;
  return sum >= headerAllowance_ && sum <= limit_;
}

HRESULT CSizeLimitAviBase::WriteFrame(int32_t position, const void* data, int32_t size,
                                      int32_t* samplesWritten, int32_t* bytesWritten,
                                      uint64_t* fileSize) {
  CAviStream* s = FrameStream();
  if (s == nullptr) return AVIERR_BADHANDLE;
  int32_t samples = 0, bytes = 0;
  const HRESULT hr = s->WriteEx(position, data, size, &samples, &bytes, AVIIF_KEYFRAME);
  if (samplesWritten) *samplesWritten = samples;
  if (bytesWritten) *bytesWritten = bytes;
  if (hr != AVIERR_OK) return hr;
  bytes_ += static_cast<uint64_t>(static_cast<int64_t>(bytes));
  const HRESULT result = FitsSizeLimit(frameAllowance_ + bytes_) ? AVIERR_OK : kSizeLimitReached;
  if (fileSize) *fileSize = headerAllowance_ + bytes_;
  return result;
}

HRESULT CSizeLimitAviBase::Write(int32_t position, const void* data, int32_t size) {
  return WriteFrame(position, data, size, nullptr, nullptr, nullptr);
}

// ---- CVideoAvi ----

CVideoAvi::~CVideoAvi() { ReleaseStreams(); }

void CVideoAvi::ReleaseStreams() {
  compressed_.reset();
  raw_.reset();
}

HRESULT CVideoAvi::OpenStream(const AVISTREAMINFO* streamInfo, const AVICOMPRESSOPTIONS* options,
                              int32_t width, int32_t height) {
  ReleaseStreams();
  raw_ = std::make_unique<CAviStream>(&file_);
  AVISTREAMINFO info = *streamInfo;
  HRESULT hr = raw_->CreateStream(&info);
  if (hr != AVIERR_OK) return hr;
  headerAllowance_ = ChunkBytes(0);
  frameAllowance_ = static_cast<uint64_t>(width) * height * 3;
  options_ = *options;
  try {
    compressed_ = std::make_unique<CCompressedStream>(&file_, raw_->GetHandle(), &options_);
  } catch (const CMovieException& e) {
    return e.code;
  }
  // A 24-bit picture of whole rows (each padded to four bytes).
  const uint32_t image = static_cast<uint32_t>(platform::gdi::dibStride(width, 24) * static_cast<uint64_t>(height));
  const std::vector<uint8_t> f = CBitmapInfoHeader(width, height, image, 1, 24, 0).Bytes();
  return compressed_->SetFormat(f.data(), static_cast<int32_t>(f.size()), 0);
}

HRESULT CVideoAvi::Create(const std::string& fileName, const AVISTREAMINFO* streamInfo,
                          const AVICOMPRESSOPTIONS* options, int32_t width, int32_t height) {
  const HRESULT hr = CAvi::Create(fileName);
  if (hr != AVIERR_OK) return hr;
  return OpenStream(streamInfo, options, width, height);
}

HRESULT CVideoAvi::WriteStreamData(FOURCC ckid, const void* data, int32_t size) {
  if (raw_ == nullptr) return AVIERR_BADHANDLE;
  const HRESULT hr = raw_->WriteData(ckid, data, size);
  if (hr == AVIERR_OK) headerAllowance_ = ChunkBytes(static_cast<uint64_t>(size));
  return hr;
}

// ---- CMjpegAvi ----

CMjpegAvi::~CMjpegAvi() { ReleaseStreams(); }

HRESULT CMjpegAvi::OpenStream(int32_t, int32_t width, int32_t height, uint32_t scale, uint32_t rate,
                              uint32_t quality) {
  CAviStreamInfo h;
  h.InitVideo(width, height, static_cast<uint32_t>(width * height * 3), kFccMJPG, scale, rate);
  h.dwQuality = quality;
  quality_ = quality;
  width_ = width;
  height_ = height;
  coder_.reset();  // a new stream codes with its own size and quality
  stream_ = std::make_unique<CAviStream>(&file_);
  HRESULT hr = stream_->CreateStream(&h);
  if (hr != AVIERR_OK) return hr;
  headerAllowance_ = 1024;
  frameAllowance_ = static_cast<uint64_t>(width) * height * 3;
  const auto f = MakeMjpegFormat(width, height);
  return stream_->SetFormat(f.data(), static_cast<int32_t>(f.size()), 0);
}

HRESULT CMjpegAvi::Create(const std::string& fileName, int32_t reserved, int32_t width, int32_t height,
                          uint32_t rate, uint32_t quality, uint32_t scale) {
  const HRESULT hr = CAvi::Create(fileName);
  if (hr != AVIERR_OK) return hr;
  return OpenStream(reserved, width, height, scale, rate, quality);
}

HRESULT CMjpegAvi::WriteDib(int32_t position, const uint8_t* bits, void*) {
  if (bits == nullptr || width_ <= 0 || height_ <= 0) return AVIERR_COMPRESSOR;
  if (coder_ == nullptr) {
    // One coder for the file: setting libjpeg up and clearing a frame-sized block for every
    // frame cost about a tenth of the coding.
    auto coder = std::make_unique<ulvo::CJpeg2>();
    if (!OpenCoder(*coder, coded_)) return AVIERR_COMPRESSOR;
    coder_ = std::move(coder);
  }
  return WriteCoded(position, coded_.data(), coder_->Compress(bits, coded_.data(), coded_.size()));
}

bool CMjpegAvi::OpenCoder(ulvo::CJpeg2& coder, ulvo::JpegBlock& block) const {
  if (width_ <= 0 || height_ <= 0 || !coder.Open(width_, height_, JpegQuality(quality_), ulvo::kJpegDctFloat))
    return false;
  try {
    block.resize(ulvo::JpegBlockSize(width_, height_));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

HRESULT CMjpegAvi::WriteCoded(int32_t position, const uint8_t* data, uint32_t length) {
  if (data == nullptr || length == 0 || length > static_cast<uint32_t>(INT32_MAX)) return AVIERR_COMPRESSOR;
  return Write(position, data, static_cast<int32_t>(length));
}

HRESULT CMjpegAvi::WriteStreamData(FOURCC ckid, const void* data, int32_t size) {
  if (stream_ == nullptr) return AVIERR_BADHANDLE;
  const HRESULT hr = stream_->WriteData(ckid, data, size);
  if (hr == AVIERR_OK) headerAllowance_ = ChunkBytes(static_cast<uint64_t>(size));
  return hr;
}

int CMjpegAvi::ReadNotes(const std::string& fileName, std::vector<CstNote::Bytes>& statusList,
                         std::vector<CstNote::Note>& noteList) {
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    platform::window::messageBox(std::strerror(errno), "Error", platform::window::MB_ICONINFORMATION);
    return -1;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  const off_t fileSize = ::lseek(fd, 0, SEEK_END);
  auto readAt = [&](uint64_t pos, void* data, size_t n) {
    return pos + n <= static_cast<uint64_t>(fileSize) &&
           ::pread(fd, data, n, static_cast<off_t>(pos)) == static_cast<ssize_t>(n);
  };
  uint8_t main[kMainHeaderSize];
  if (!readAt(32, main, sizeof main)) return -1;
  const MainAVIHeader m = DecodeMainHeader(main);
  uint64_t list = 88;
  for (uint32_t s = 0; s < m.dwStreams && s < 100; ++s) {
    uint8_t h[12];
    if (!readAt(list, h, 12)) return -1;
    const uint64_t next = list + GetLE32(h + 4) + 8;
    uint64_t pos = list + 12;
    for (int skip = 0; skip < 2; ++skip) {  // strh, strf
      if (!readAt(pos, h, 8)) return -1;
      pos += 8 + PadEven(GetLE32(h + 4));
    }
    pos += 8;  // the chunk whose data holds the status and note chunks
    CstNote::Bytes payload;
    for (const FOURCC id : {mmioFOURCC('C', 'S', 'T', 'S'), mmioFOURCC('N', 'O', 'T', 'E')}) {
      if (!readAt(pos, h, 8) || GetLE32(h) != id) {
        ulvo::DebugOutput(id == mmioFOURCC('C', 'S', 'T', 'S') ? "Error CSTS chunk!!!\n"
                                                               : "Error NOTES chunk!!!\n");
        return -1;
      }
      const uint32_t size = GetLE32(h + 4);
      if (static_cast<uint64_t>(size) > static_cast<uint64_t>(fileSize)) return -1;
      payload.assign(size, 0);
      if (!readAt(pos + 8, payload.data(), size)) return -1;
      if (id == mmioFOURCC('C', 'S', 'T', 'S')) {
        statusList.push_back(payload);
      } else {
        CstNote::Note note;
        note.Parse(payload.data(), payload.size());
        noteList.push_back(note);
      }
      pos += 8 + PadEven(size);
    }
    list = next;
  }
  return 0;
}

// ---- CCarsAvi ----

CCarsAvi::~CCarsAvi() { ReleaseStreams(); }

void CCarsAvi::ReleaseStreams() {
  video_.clear();
  status_.reset();
  note_.reset();
}

HRESULT CCarsAvi::AddVideoStream(uint32_t rate) {
  CAviStreamInfo h;
  h.InitVideo(640, 480, 921600, kFccVMJP, 1, rate);
  h.dwQuality = 75;
  CAviStream raw(&file_);
  const HRESULT hr = raw.CreateStream(&h);
  if (hr != AVIERR_OK) throw CMovieException{hr, "Failed. Create AVI file stream"};
  videoOptions_ = AVICOMPRESSOPTIONS{};
  videoOptions_.fccType = streamtypeVIDEO;
  auto compressed = std::make_unique<CCompressedStream>(&file_, raw.GetHandle(), &videoOptions_);
  const Format f = MakeDibFormat(640, 480, 24);
  const HRESULT fr = compressed->SetFormat(f.data(), static_cast<int32_t>(f.size()), 0);
  if (fr != AVIERR_OK) throw CMovieException{fr, "Failed. Set AVI stream format"};
  video_.push_back(std::move(compressed));
  return AVIERR_OK;
}

HRESULT CCarsAvi::CreateDataStreams(uint32_t rate) {
  status_ = std::make_unique<CarsStream>(&file_);
  HRESULT hr = status_->CreateDataStream(mmioFOURCC('C', 'S', 'T', 'S'), mmioFOURCC('C', 'S', 'T', 'S'), rate);
  if (hr != AVIERR_OK) return hr;
  note_ = std::make_unique<CarsStream>(&file_);
  return note_->CreateDataStream(mmioFOURCC('N', 'O', 'T', 'E'), mmioFOURCC('N', 'O', 'T', 'E'), rate);
}

HRESULT CCarsAvi::WriteSample(int kind, const void* data, int32_t size, int32_t position,
                              size_t streamIndex) {
  CAviStream* s = nullptr;
  if (kind == kVideo) {
    if (streamIndex >= video_.size()) throw CMovieException{AVIERR_BADPARAM, "no such video stream"};
    s = video_[streamIndex].get();
  } else if (kind == kStatus) {
    s = status_.get();
  } else if (kind == kNote) {
    s = note_.get();
  } else {
    throw CMovieException{AVIERR_BADPARAM, "unknown sample kind"};
  }
  if (s == nullptr || s->GetHandle() == nullptr) throw CMovieException{AVIERR_BADHANDLE, "stream not open"};
  return s->Write(position, data, size, AVIIF_KEYFRAME);
}

int CCarsAvi::OpenStreams() {
  note_.reset();
  status_.reset();
  AVIFILEINFO info;
  GetInfo(&info);
  note_ = std::make_unique<CarsStream>(&file_, mmioFOURCC('N', 'O', 'T', 'E'));
  status_ = std::make_unique<CarsStream>(&file_, mmioFOURCC('C', 'S', 'T', 'S'));
  note_->ReadLastSample();
  status_->ReadLastSample();
  EnumStreams(info, video_, streamtypeVIDEO);
  return 1;
}

int CCarsAvi::GetFrameSize(int32_t position, uint32_t* size, size_t streamIndex) {
  if (streamIndex >= video_.size()) return 0;
  try {
    CAviStream::CGetFrame getter(video_[streamIndex]->GetHandle(), nullptr);
    const uint8_t* frame = getter.GetFrame(position);
    if (frame != nullptr && size != nullptr) *size = ReadVideoFormat(frame, 40).biSizeImage;
  } catch (const CMovieException&) {
  }
  return 0;
}

}  // namespace movie
