// AVI files of the AVIFile stand-in: the reader (plain idx1 files, OpenDML files, files without
// an index) and the writer (plain RIFF AVI with idx1; headers written when the file is
// finished), and the streams of a file.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>

#include "platform/vfw/vfw.h"

namespace platform::vfw {
namespace {

constexpr uint64_t kMaxHeaderList = 64u << 20;  // a hdrl or file data chunk larger is refused
constexpr uint64_t kMaxChunk = 1u << 30;        // largest sample a stream accepts or reads
constexpr uint32_t kAlign = 2048;
constexpr uint64_t kHeaderReserve = 8192;        // header growth room before the movi list
constexpr uint64_t kPlainLimit = 0xFFFFFFFFull;  // 32-bit RIFF sizes

struct IndexEntry {
  uint64_t offset = 0;  // file position of the data
  uint32_t size = 0;
  uint32_t flags = 0;
};

class AviFileImpl;

class FileStream final : public IAVIStream {
 public:
  FileStream(AviFileImpl* file, int number) : file_(file), number_(number) {}
  uint32_t AddRef() override;
  uint32_t Release() override;
  HRESULT Info(AVISTREAMINFO* info) override;
  HRESULT ReadFormat(int32_t pos, void* format, int32_t* size) override;
  HRESULT SetFormat(int32_t pos, const void* format, int32_t size) override;
  HRESULT Read(int32_t start, int32_t samples, void* buffer, int32_t bufferSize, int32_t* bytes,
               int32_t* samplesRead) override;
  HRESULT Write(int32_t start, int32_t samples, const void* buffer, int32_t size, uint32_t flags,
                int32_t* samplesWritten, int32_t* bytesWritten) override;
  HRESULT ReadData(FOURCC ckid, void* data, int32_t* size) override;
  HRESULT WriteData(FOURCC ckid, const void* data, int32_t size) override;
  bool IsKeyFrame(int32_t pos) override;

  // Samples in the stream (chunks, or bytes / sample size).
  uint32_t Length() const;
  // A stream's positions are 32-bit signed numbers: the stream as its readers see it starts at
  // the header's start, or at the last position when the header names one beyond it, and holds
  // the samples whose positions fit, so that its start plus its length is a position too.
  uint32_t Start() const;
  uint32_t Reachable() const;
  void FinishIndex();

  AviFileImpl* file_;
  int number_;
  uint32_t refs_ = 0;
  AVISTREAMINFO info_{};
  Format format_;
  std::vector<std::pair<FOURCC, std::vector<uint8_t>>> data_;  // strd, txts ... in order
  std::vector<IndexEntry> index_;
  std::vector<uint64_t> firstSample_;  // fixed sample size: samples before each chunk
  uint64_t totalBytes_ = 0;
  uint32_t maxChunk_ = 0;
  FOURCC chunkId_ = 0;
};

class AviFileImpl final : public IAVIFile {
 public:
  ~AviFileImpl() override;
  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override;
  HRESULT Info(AVIFILEINFO* info) override;
  HRESULT GetStream(PAVISTREAM* stream, FOURCC fccType, int32_t lParam) override;
  HRESULT CreateStream(PAVISTREAM* stream, const AVISTREAMINFO* info) override;
  HRESULT WriteData(FOURCC ckid, const void* data, int32_t size) override;
  HRESULT ReadData(FOURCC ckid, void* data, int32_t* size) override;

  HRESULT OpenRead(const std::string& path);
  HRESULT OpenWrite(const std::string& path);

  bool ReadAt(uint64_t pos, void* data, size_t size) const;
  bool WriteAt(uint64_t pos, const void* data, size_t size);
  HRESULT AppendSample(FileStream& s, const void* data, uint32_t size, uint32_t flags);

  int fd_ = -1;
  bool writable_ = false;
  uint32_t refs_ = 1;
  uint64_t fileSize_ = 0;
  MainAVIHeader main_;
  std::vector<std::unique_ptr<FileStream>> streams_;
  std::vector<std::pair<FOURCC, std::vector<uint8_t>>> fileData_;

 private:
  HRESULT ParseHeaderList(const uint8_t* data, size_t size);
  void LoadIdx1(uint64_t moviPos, const std::vector<AVIINDEXENTRY>& entries);
  bool LoadOdml();
  void ScanMovi(uint64_t listData, uint64_t listEnd, int depth);
  std::vector<uint8_t> BuildHeader(uint64_t moviPos) const;
  HRESULT Finish();

  // Writer.
  bool moviStarted_ = false;
  uint64_t moviPos_ = 0;  // position of the movi "LIST"
  uint64_t moviEnd_ = 0;  // end of the written chunks
  std::vector<AVIINDEXENTRY> idx1_;
  bool failed_ = false;
  // Reader: the movi lists (data start, end) for index-less files.
  std::vector<std::pair<uint64_t, uint64_t>> moviLists_;
};

// ---- streams ----

uint32_t FileStream::AddRef() {
  if (refs_++ == 0) file_->AddRef();
  return refs_;
}

uint32_t FileStream::Release() {
  if (refs_ == 0) return 0;
  const uint32_t left = --refs_;
  if (left == 0) file_->Release();  // may destroy this stream
  return left;
}

uint32_t FileStream::Length() const {
  if (info_.dwSampleSize == 0) return static_cast<uint32_t>(index_.size());
  return static_cast<uint32_t>(std::min<uint64_t>(totalBytes_ / info_.dwSampleSize, 0xFFFFFFFFu));
}

uint32_t FileStream::Start() const {
  return std::min<uint32_t>(info_.dwStart, static_cast<uint32_t>(INT32_MAX));
}

uint32_t FileStream::Reachable() const {
  return std::min<uint32_t>(Length(), static_cast<uint32_t>(INT32_MAX) - Start());
}

void FileStream::FinishIndex() {
  firstSample_.clear();
  totalBytes_ = 0;
  maxChunk_ = 0;
  for (const IndexEntry& e : index_) {
    if (info_.dwSampleSize != 0) firstSample_.push_back(totalBytes_ / info_.dwSampleSize);
    totalBytes_ += e.size;
    maxChunk_ = std::max(maxChunk_, e.size);
  }
  info_.dwLength = Length();
}

HRESULT FileStream::Info(AVISTREAMINFO* info) {
  if (info == nullptr) return AVIERR_BADPARAM;
  *info = info_;
  info->dwStart = Start();
  info->dwLength = Reachable();
  if (info->dwSuggestedBufferSize < maxChunk_) info->dwSuggestedBufferSize = maxChunk_;
  return AVIERR_OK;
}

HRESULT FileStream::ReadFormat(int32_t, void* format, int32_t* size) {
  if (size == nullptr) return AVIERR_BADPARAM;
  if (format == nullptr) {
    *size = static_cast<int32_t>(format_.size());
    return AVIERR_OK;
  }
  const size_t n = std::min<size_t>(format_.size(), static_cast<size_t>(std::max(*size, 0)));
  std::memcpy(format, format_.data(), n);
  *size = static_cast<int32_t>(format_.size());
  return n < format_.size() ? AVIERR_BUFFERTOOSMALL : AVIERR_OK;
}

HRESULT FileStream::SetFormat(int32_t pos, const void* format, int32_t size) {
  if (!file_->writable_) return AVIERR_READONLY;
  if (format == nullptr || size <= 0 || static_cast<uint64_t>(size) > kMaxHeaderList)
    return AVIERR_BADPARAM;
  const auto* p = static_cast<const uint8_t*>(format);
  Format f(p, p + size);
  if (!index_.empty() && f != format_) return AVIERR_UNSUPPORTED;  // no format changes
  format_ = std::move(f);
  if (info_.fccType == streamtypeVIDEO) {
    const VideoFormatInfo v = ReadVideoFormat(format_);
    const bool compressed = v.biCompression != 0 && v.biCompression != kFccDIB;
    chunkId_ = ChunkIdFor(number_, compressed ? "dc" : "db");
    if (info_.rcFrame.right == 0 && info_.rcFrame.bottom == 0) {
      info_.rcFrame.right = v.biWidth;
      info_.rcFrame.bottom = FrameRows(v);
    }
  }
  return AVIERR_OK;
}

HRESULT FileStream::Read(int32_t start, int32_t samples, void* buffer, int32_t bufferSize,
                         int32_t* bytes, int32_t* samplesRead) {
  if (bytes) *bytes = 0;
  if (samplesRead) *samplesRead = 0;
  const int64_t rel = static_cast<int64_t>(start) - Start();
  const uint32_t length = Reachable();
  if (rel < 0 || rel >= length) return AVIERR_NODATA;
  uint64_t offset = 0, size = 0;
  int32_t count = 1;
  std::vector<std::pair<uint64_t, uint64_t>> pieces;  // (file position, bytes)
  if (info_.dwSampleSize == 0) {
    const IndexEntry& e = index_[static_cast<size_t>(rel)];
    pieces.push_back({e.offset, e.size});
    size = e.size;
  } else {
    const uint64_t ss = info_.dwSampleSize;
    const auto it = std::upper_bound(firstSample_.begin(), firstSample_.end(),
                                     static_cast<uint64_t>(rel));
    size_t chunk = static_cast<size_t>(it - firstSample_.begin()) - 1;
    uint64_t want = samples == AVISTREAMREAD_CONVENIENT || samples <= 0
                        ? 0
                        : std::min<uint64_t>(static_cast<uint64_t>(samples), length - rel) * ss;
    uint64_t skip = static_cast<uint64_t>(rel) * ss - firstSample_[chunk] * ss;
    if (want == 0) want = index_[chunk].size - std::min<uint64_t>(skip, index_[chunk].size);
    want = std::min<uint64_t>(want, kMaxChunk);
    uint64_t got = 0;
    for (; chunk < index_.size() && got < want; ++chunk, skip = 0) {
      const IndexEntry& e = index_[chunk];
      if (skip >= e.size) continue;
      const uint64_t n = std::min<uint64_t>(e.size - skip, want - got);
      pieces.push_back({e.offset + skip, n});
      got += n;
    }
    size = got - got % ss;
    count = static_cast<int32_t>(size / ss);
  }
  (void)offset;
  if (bytes) *bytes = static_cast<int32_t>(size);
  if (samplesRead) *samplesRead = count;
  if (buffer == nullptr) return AVIERR_OK;
  if (bufferSize < 0 || static_cast<uint64_t>(bufferSize) < size) return AVIERR_BUFFERTOOSMALL;
  auto* out = static_cast<uint8_t*>(buffer);
  uint64_t done = 0;
  for (const auto& [pos, n] : pieces) {
    const uint64_t take = std::min<uint64_t>(n, size - done);
    if (take == 0) break;
    if (!file_->ReadAt(pos, out + done, static_cast<size_t>(take))) return AVIERR_FILEREAD;
    done += take;
  }
  return AVIERR_OK;
}

HRESULT FileStream::Write(int32_t start, int32_t samples, const void* buffer, int32_t size,
                          uint32_t flags, int32_t* samplesWritten, int32_t* bytesWritten) {
  if (samplesWritten) *samplesWritten = 0;
  if (bytesWritten) *bytesWritten = 0;
  if (!file_->writable_) return AVIERR_READONLY;
  if (size < 0 || (buffer == nullptr && size > 0) || static_cast<uint64_t>(size) > kMaxChunk)
    return AVIERR_BADPARAM;
  if (format_.empty() && info_.fccType == streamtypeVIDEO) return AVIERR_BADFORMAT;
  const uint32_t length = Length();
  const int64_t rel = static_cast<int64_t>(start) - info_.dwStart;
  if (rel < static_cast<int64_t>(length)) return AVIERR_UNSUPPORTED;  // no rewriting
  // Positions skipped over become empty samples.
  if (info_.dwSampleSize == 0) {
    for (int64_t p = length; p < rel; ++p) {
      const HRESULT hr = file_->AppendSample(*this, nullptr, 0, 0);
      if (hr != AVIERR_OK) return hr;
    }
  }
  const HRESULT hr = file_->AppendSample(*this, buffer, static_cast<uint32_t>(size), flags);
  if (hr != AVIERR_OK) return hr;
  if (samplesWritten)
    *samplesWritten = info_.dwSampleSize == 0 ? 1 : size / static_cast<int32_t>(info_.dwSampleSize);
  if (bytesWritten) *bytesWritten = size;
  (void)samples;
  return AVIERR_OK;
}

HRESULT FileStream::ReadData(FOURCC ckid, void* data, int32_t* size) {
  if (size == nullptr) return AVIERR_BADPARAM;
  for (const auto& [id, bytes] : data_) {
    if (id != ckid) continue;
    if (data == nullptr) {
      *size = static_cast<int32_t>(bytes.size());
      return AVIERR_OK;
    }
    const size_t n = std::min<size_t>(bytes.size(), static_cast<size_t>(std::max(*size, 0)));
    std::memcpy(data, bytes.data(), n);
    *size = static_cast<int32_t>(bytes.size());
    return n < bytes.size() ? AVIERR_BUFFERTOOSMALL : AVIERR_OK;
  }
  *size = 0;
  return AVIERR_NODATA;
}

HRESULT FileStream::WriteData(FOURCC ckid, const void* data, int32_t size) {
  if (!file_->writable_) return AVIERR_READONLY;
  if (size < 0 || (data == nullptr && size > 0) || static_cast<uint64_t>(size) > kMaxHeaderList)
    return AVIERR_BADPARAM;
  const auto* p = static_cast<const uint8_t*>(data);
  for (auto& [id, bytes] : data_)
    if (id == ckid) {
      bytes.assign(p, p + size);
      return AVIERR_OK;
    }
  data_.push_back({ckid, std::vector<uint8_t>(p, p + size)});
  return AVIERR_OK;
}

bool FileStream::IsKeyFrame(int32_t pos) {
  const int64_t rel = static_cast<int64_t>(pos) - Start();
  if (rel < 0 || rel >= Reachable()) return false;
  if (info_.dwSampleSize != 0) return true;
  return (index_[static_cast<size_t>(rel)].flags & AVIIF_KEYFRAME) != 0;
}

// ---- the file ----

AviFileImpl::~AviFileImpl() {
  if (fd_ >= 0) ::close(fd_);
}

uint32_t AviFileImpl::Release() {
  if (refs_ == 0) return 0;
  const uint32_t left = --refs_;
  if (left == 0) {
    if (writable_) Finish();
    delete this;
  }
  return left;
}

bool AviFileImpl::ReadAt(uint64_t pos, void* data, size_t size) const {
  if (size == 0) return true;
  if (pos > fileSize_ || size > fileSize_ - pos) return false;
  auto* p = static_cast<uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd_, p + done, size - done, static_cast<off_t>(pos + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool AviFileImpl::WriteAt(uint64_t pos, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd_, p + done, size - done, static_cast<off_t>(pos + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  fileSize_ = std::max<uint64_t>(fileSize_, pos + size);
  return true;
}

HRESULT AviFileImpl::Info(AVIFILEINFO* info) {
  if (info == nullptr) return AVIERR_BADPARAM;
  *info = AVIFILEINFO{};
  info->dwMaxBytesPerSec = main_.dwMaxBytesPerSec;
  info->dwFlags = main_.dwFlags;
  info->dwCaps = AVIFILECAPS_CANREAD | (writable_ ? AVIFILECAPS_CANWRITE : 0);
  info->dwStreams = static_cast<uint32_t>(streams_.size());
  info->dwSuggestedBufferSize = main_.dwSuggestedBufferSize;
  info->dwWidth = main_.dwWidth;
  info->dwHeight = main_.dwHeight;
  const FileStream* ref = nullptr;
  for (const auto& s : streams_)
    if (s->info_.fccType == streamtypeVIDEO) {
      ref = s.get();
      break;
    }
  if (ref == nullptr && !streams_.empty()) ref = streams_.front().get();
  if (ref != nullptr) {
    info->dwScale = ref->info_.dwScale;
    info->dwRate = ref->info_.dwRate;
    info->dwLength = ref->Length();
    if (info->dwWidth == 0) {
      info->dwWidth = static_cast<uint32_t>(ref->info_.rcFrame.right - ref->info_.rcFrame.left);
      info->dwHeight = static_cast<uint32_t>(ref->info_.rcFrame.bottom - ref->info_.rcFrame.top);
    }
  }
  std::strcpy(info->szFileType, "AVI");
  return AVIERR_OK;
}

HRESULT AviFileImpl::GetStream(PAVISTREAM* stream, FOURCC fccType, int32_t lParam) {
  if (stream == nullptr) return AVIERR_BADPARAM;
  *stream = nullptr;
  int32_t seen = 0;
  for (const auto& s : streams_) {
    if (fccType != 0 && s->info_.fccType != fccType) continue;
    if (seen++ == lParam) {
      s->AddRef();
      *stream = s.get();
      return AVIERR_OK;
    }
  }
  return AVIERR_NODATA;
}

HRESULT AviFileImpl::CreateStream(PAVISTREAM* stream, const AVISTREAMINFO* info) {
  if (stream == nullptr || info == nullptr) return AVIERR_BADPARAM;
  *stream = nullptr;
  if (!writable_) return AVIERR_READONLY;
  if (streams_.size() >= 100) return AVIERR_UNSUPPORTED;
  auto s = std::make_unique<FileStream>(this, static_cast<int>(streams_.size()));
  s->info_ = *info;
  s->info_.dwLength = 0;
  s->info_.dwEditCount = 0;
  const FOURCC t = info->fccType;
  s->chunkId_ = ChunkIdFor(s->number_, t == streamtypeAUDIO  ? "wb"
                                       : t == streamtypeTEXT ? "tx"
                                       : t == streamtypeVIDEO ? "db"
                                                              : "dc");
  s->AddRef();
  *stream = s.get();
  streams_.push_back(std::move(s));
  return AVIERR_OK;
}

HRESULT AviFileImpl::WriteData(FOURCC ckid, const void* data, int32_t size) {
  if (!writable_) return AVIERR_READONLY;
  if (size < 0 || (data == nullptr && size > 0) || static_cast<uint64_t>(size) > kMaxHeaderList)
    return AVIERR_BADPARAM;
  const auto* p = static_cast<const uint8_t*>(data);
  fileData_.push_back({ckid, std::vector<uint8_t>(p, p + size)});
  return AVIERR_OK;
}

HRESULT AviFileImpl::ReadData(FOURCC ckid, void* data, int32_t* size) {
  if (size == nullptr) return AVIERR_BADPARAM;
  for (const auto& [id, bytes] : fileData_) {
    if (id != ckid) continue;
    if (data == nullptr) {
      *size = static_cast<int32_t>(bytes.size());
      return AVIERR_OK;
    }
    const size_t n = std::min<size_t>(bytes.size(), static_cast<size_t>(std::max(*size, 0)));
    std::memcpy(data, bytes.data(), n);
    *size = static_cast<int32_t>(bytes.size());
    return n < bytes.size() ? AVIERR_BUFFERTOOSMALL : AVIERR_OK;
  }
  *size = 0;
  return AVIERR_NODATA;
}

// ---- reading ----

HRESULT AviFileImpl::OpenRead(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return AVIERR_FILEOPEN;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return AVIERR_FILEREAD;
  fileSize_ = static_cast<uint64_t>(st.st_size);
  uint8_t head[12];
  if (!ReadAt(0, head, 12)) return AVIERR_BADFORMAT;
  if (GetLE32(head) != kFccRIFF || GetLE32(head + 8) != kFccAVI) return AVIERR_BADFORMAT;
  // Top-level chunks of the first RIFF, then the AVIX segments after it.
  uint64_t riffEnd = std::min<uint64_t>(fileSize_, 8 + static_cast<uint64_t>(GetLE32(head + 4)));
  uint64_t pos = 12;
  bool haveHeader = false;
  uint64_t firstMovi = 0;
  std::vector<AVIINDEXENTRY> idx1;
  while (true) {
    while (pos + 8 <= riffEnd) {
      uint8_t h[12];
      if (!ReadAt(pos, h, 8)) return AVIERR_FILEREAD;
      const FOURCC id = GetLE32(h);
      const uint64_t size = GetLE32(h + 4);
      const uint64_t data = pos + 8;
      const uint64_t end = std::min<uint64_t>(data + size, riffEnd);
      if (id == kFccLIST && size >= 4) {
        if (!ReadAt(data, h + 8, 4)) return AVIERR_FILEREAD;
        const FOURCC type = GetLE32(h + 8);
        if (type == kFccHdrl && !haveHeader) {
          if (size > kMaxHeaderList || data + size > fileSize_) return AVIERR_BADFORMAT;
          std::vector<uint8_t> hdrl(static_cast<size_t>(size - 4));
          if (!ReadAt(data + 4, hdrl.data(), hdrl.size())) return AVIERR_FILEREAD;
          const HRESULT hr = ParseHeaderList(hdrl.data(), hdrl.size());
          if (hr != AVIERR_OK) return hr;
          haveHeader = true;
        } else if (type == kFccMovi) {
          if (firstMovi == 0) firstMovi = data;
          moviLists_.push_back({data + 4, end});
        }
      } else if (id == kFccIdx1 && idx1.empty() && firstMovi != 0) {
        const uint64_t n = std::min<uint64_t>(size, fileSize_ - std::min(fileSize_, data));
        std::vector<uint8_t> raw(static_cast<size_t>(n - n % kIdx1EntrySize));
        if (!ReadAt(data, raw.data(), raw.size())) return AVIERR_FILEREAD;
        idx1 = ParseIdx1(raw.data(), raw.size());
      } else if (id != kFccJUNK && id != kFccLIST && size <= kMaxHeaderList &&
                 data + size <= fileSize_) {
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        if (!ReadAt(data, bytes.data(), bytes.size())) return AVIERR_FILEREAD;
        fileData_.push_back({id, std::move(bytes)});
      }
      if (data + size < data) break;  // overflow
      pos = data + PadEven(size);
    }
    // The next RIFF ("AVIX") segment, if any.
    pos = riffEnd + (riffEnd & 1);
    uint8_t h[12];
    if (pos + 12 > fileSize_ || !ReadAt(pos, h, 12) || GetLE32(h) != kFccRIFF ||
        GetLE32(h + 8) != kFccAVIX)
      break;
    riffEnd = std::min<uint64_t>(fileSize_, pos + 8 + static_cast<uint64_t>(GetLE32(h + 4)));
    pos += 12;
  }
  if (!haveHeader) return AVIERR_BADFORMAT;
  if (!LoadOdml()) {
    if (!idx1.empty()) {
      LoadIdx1(firstMovi, idx1);
    } else {
      for (const auto& [start, end] : moviLists_) ScanMovi(start, end, 0);
    }
  }
  for (auto& s : streams_) s->FinishIndex();
  return AVIERR_OK;
}

HRESULT AviFileImpl::ParseHeaderList(const uint8_t* data, size_t size) {
  for (const ChunkRef& c : WalkChunks(data, size)) {
    if (c.id == kFccAvih && c.size >= kMainHeaderSize) {
      main_ = DecodeMainHeader(data + c.offset);
    } else if (c.id == kFccLIST && c.listType == kFccStrl) {
      if (streams_.size() >= 100) break;
      auto s = std::make_unique<FileStream>(this, static_cast<int>(streams_.size()));
      bool haveStrh = false;
      const uint8_t* list = data + c.offset;
      for (const ChunkRef& k : WalkChunks(list, c.size - 4)) {
        const uint8_t* d = list + k.offset;
        if (k.id == kFccStrh) {
          const AVIStreamHeader h = DecodeStreamHeader(d, k.size);
          AVISTREAMINFO& i = s->info_;
          i.fccType = h.fccType;
          i.fccHandler = h.fccHandler;
          i.dwFlags = h.dwFlags;
          i.wPriority = h.wPriority;
          i.wLanguage = h.wLanguage;
          i.dwScale = h.dwScale;
          i.dwRate = h.dwRate;
          i.dwStart = h.dwStart;
          i.dwLength = h.dwLength;
          i.dwInitialFrames = h.dwInitialFrames;
          i.dwSuggestedBufferSize = h.dwSuggestedBufferSize;
          i.dwQuality = h.dwQuality;
          i.dwSampleSize = h.dwSampleSize;
          i.rcFrame = {h.rcLeft, h.rcTop, h.rcRight, h.rcBottom};
          haveStrh = true;
        } else if (k.id == kFccStrf) {
          s->format_.assign(d, d + k.size);
        } else if (k.id == kFccStrn) {
          const size_t n = std::min<size_t>(k.size, sizeof s->info_.szName - 1);
          std::memcpy(s->info_.szName, d, n);
          s->info_.szName[n] = '\0';
          s->data_.push_back({k.id, std::vector<uint8_t>(d, d + k.size)});
        } else if (k.id != kFccJUNK) {
          // A list's data starts at its type (its size counts the type), and is kept with it.
          const uint8_t* whole = k.id == kFccLIST && k.size >= 4 ? d - 4 : d;
          s->data_.push_back({k.id, std::vector<uint8_t>(whole, whole + k.size)});
        }
      }
      if (!haveStrh) continue;
      if (s->info_.fccType == streamtypeVIDEO && s->info_.rcFrame.right == 0 &&
          s->info_.rcFrame.bottom == 0) {
        const VideoFormatInfo v = ReadVideoFormat(s->format_);
        s->info_.rcFrame.right = v.biWidth;
        s->info_.rcFrame.bottom = FrameRows(v);
      }
      streams_.push_back(std::move(s));
    }
  }
  return AVIERR_OK;
}

void AviFileImpl::LoadIdx1(uint64_t moviPos, const std::vector<AVIINDEXENTRY>& entries) {
  // Offsets count from the "movi" type field, or (in some writers) from the file start.
  uint64_t base = moviPos;
  // List entries ("rec ") are recognised by their id: some writers (AVI2 among them) set the
  // list bit on every frame's flags.
  for (const AVIINDEXENTRY& e : entries) {
    if (e.ckid == kFccLIST || e.ckid == kFccRec) continue;
    uint8_t id[4];
    if (ReadAt(moviPos + e.dwChunkOffset, id, 4) && GetLE32(id) == e.ckid) break;
    if (ReadAt(e.dwChunkOffset, id, 4) && GetLE32(id) == e.ckid) base = 0;
    break;
  }
  for (const AVIINDEXENTRY& e : entries) {
    const int n = StreamNumberOf(e.ckid);
    if (n < 0 || static_cast<size_t>(n) >= streams_.size()) continue;
    const uint64_t offset = base + e.dwChunkOffset + 8;
    if (offset > fileSize_ || e.dwChunkLength > fileSize_ - offset) continue;
    streams_[static_cast<size_t>(n)]->index_.push_back({offset, e.dwChunkLength, e.dwFlags});
  }
}

bool AviFileImpl::LoadOdml() {
  bool any = false;
  for (auto& s : streams_) {
    for (const auto& [id, bytes] : s->data_) {
      if (id != kFccIndx) continue;
      SuperIndex super;
      if (!ParseSuperIndex(bytes.data(), bytes.size(), super) || super.bIndexType != 0) break;
      for (const SuperIndexEntry& e : super.entries) {
        uint8_t h[8];
        if (!ReadAt(e.qwOffset, h, 8)) break;
        const uint64_t size = GetLE32(h + 4);
        if (size > kMaxHeaderList || e.qwOffset + 8 + size > fileSize_) break;
        std::vector<uint8_t> raw(static_cast<size_t>(size));
        if (!ReadAt(e.qwOffset + 8, raw.data(), raw.size())) break;
        std::vector<StdIndexEntry> entries;
        if (!ParseStdIndex(raw.data(), raw.size(), entries)) break;
        for (const StdIndexEntry& x : entries) {
          if (x.offset > fileSize_ || x.size > fileSize_ - x.offset) continue;
          s->index_.push_back({x.offset, x.size, x.key ? AVIIF_KEYFRAME : 0u});
        }
      }
      any = true;
      break;
    }
  }
  // Streams without an "indx" in an OpenDML file keep an empty index.
  return any;
}

void AviFileImpl::ScanMovi(uint64_t pos, uint64_t end, int depth) {
  while (pos + 8 <= end) {
    uint8_t h[12];
    if (!ReadAt(pos, h, 8)) return;
    const FOURCC id = GetLE32(h);
    const uint64_t size = GetLE32(h + 4);
    const uint64_t data = pos + 8;
    if (size > end - data) return;
    if (id == kFccLIST) {
      if (depth < 2 && size >= 4) ScanMovi(data + 4, data + size, depth + 1);
    } else {
      const int n = StreamNumberOf(id);
      if (n >= 0 && static_cast<size_t>(n) < streams_.size() &&
          id != ChunkIdFor(n, "ix"))
        streams_[static_cast<size_t>(n)]->index_.push_back(
            {data, static_cast<uint32_t>(size), AVIIF_KEYFRAME});
    }
    pos = data + PadEven(size);
  }
}

// ---- writing ----

HRESULT AviFileImpl::OpenWrite(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) return AVIERR_FILEOPEN;
  writable_ = true;
  fileSize_ = 0;
  return AVIERR_OK;
}

std::vector<uint8_t> AviFileImpl::BuildHeader(uint64_t moviPos) const {
  std::vector<uint8_t> out;
  AppendLE32(out, kFccRIFF);
  AppendLE32(out, 0);  // patched at the end
  AppendLE32(out, kFccAVI);
  const size_t hdrl = AppendListHeader(out, kFccHdrl);
  MainAVIHeader m;
  const FileStream* video = nullptr;
  uint32_t maxChunk = 0;
  for (const auto& s : streams_) {
    maxChunk = std::max(maxChunk, s->maxChunk_);
    if (video == nullptr && s->info_.fccType == streamtypeVIDEO) video = s.get();
  }
  if (video != nullptr) {
    m.dwMicroSecPerFrame = MicroSecPerFrame(video->info_.dwScale, video->info_.dwRate);
    m.dwTotalFrames = video->Length();
    const VideoFormatInfo v = ReadVideoFormat(video->format_);
    m.dwWidth = static_cast<uint32_t>(v.biWidth);
    m.dwHeight = static_cast<uint32_t>(FrameRows(v));
  }
  m.dwFlags = AVIF_HASINDEX | AVIF_TRUSTCKTYPE;
  m.dwStreams = static_cast<uint32_t>(streams_.size());
  m.dwSuggestedBufferSize = maxChunk == 0 ? 0 : maxChunk + 8;
  uint8_t b[kMainHeaderSize];
  EncodeMainHeader(m, b);
  AppendChunk(out, kFccAvih, b, kMainHeaderSize);
  for (const auto& s : streams_) {
    const size_t strl = AppendListHeader(out, kFccStrl);
    AVIStreamHeader h;
    const AVISTREAMINFO& i = s->info_;
    h.fccType = i.fccType;
    h.fccHandler = i.fccHandler;
    h.dwFlags = i.dwFlags;
    h.wPriority = i.wPriority;
    h.wLanguage = i.wLanguage;
    h.dwInitialFrames = i.dwInitialFrames;
    h.dwScale = i.dwScale;
    h.dwRate = i.dwRate;
    h.dwStart = i.dwStart;
    h.dwLength = s->Length();
    h.dwSuggestedBufferSize = std::max(i.dwSuggestedBufferSize, s->maxChunk_);
    h.dwQuality = i.dwQuality;
    h.dwSampleSize = i.dwSampleSize;
    h.rcLeft = static_cast<int16_t>(i.rcFrame.left);
    h.rcTop = static_cast<int16_t>(i.rcFrame.top);
    h.rcRight = static_cast<int16_t>(i.rcFrame.right);
    h.rcBottom = static_cast<int16_t>(i.rcFrame.bottom);
    uint8_t sh[kStreamHeaderSize];
    EncodeStreamHeader(h, sh);
    AppendChunk(out, kFccStrh, sh, kStreamHeaderSize);
    AppendChunk(out, kFccStrf, s->format_.data(), static_cast<uint32_t>(s->format_.size()));
    for (const auto& [id, bytes] : s->data_)
      if (id != kFccStrn) AppendChunk(out, id, bytes.data(), static_cast<uint32_t>(bytes.size()));
    const size_t nameLength = strnlen(i.szName, sizeof i.szName);
    if (nameLength > 0) AppendChunk(out, kFccStrn, i.szName, static_cast<uint32_t>(nameLength + 1));
    PutLE32(out.data() + strl, static_cast<uint32_t>(out.size() - strl - 4));
  }
  PutLE32(out.data() + hdrl, static_cast<uint32_t>(out.size() - hdrl - 4));
  for (const auto& [id, bytes] : fileData_)
    AppendChunk(out, id, bytes.data(), static_cast<uint32_t>(bytes.size()));
  // JUNK up to the movi list.
  if (moviPos >= out.size() + 8) {
    const uint64_t r = moviPos - out.size() - 8;
    AppendLE32(out, kFccJUNK);
    AppendLE32(out, static_cast<uint32_t>(r));
    out.resize(out.size() + static_cast<size_t>(r), 0);
  }
  return out;
}

HRESULT AviFileImpl::AppendSample(FileStream& s, const void* data, uint32_t size, uint32_t flags) {
  if (failed_) return AVIERR_FILEWRITE;
  if (!moviStarted_) {
    const uint64_t header = BuildHeader(0).size() + kHeaderReserve;
    moviPos_ = (header + 8 + kAlign - 1) / kAlign * kAlign;
    uint8_t list[12];
    PutChunkHeader(list, kFccLIST, 4);
    PutLE32(list + 8, kFccMovi);
    if (!WriteAt(moviPos_, list, 12)) {
      failed_ = true;
      return AVIERR_FILEWRITE;
    }
    moviEnd_ = moviPos_ + 12;
    moviStarted_ = true;
  }
  // A plain AVI keeps every size and the idx1 offsets within 32 bits.
  const uint64_t after = moviEnd_ + 8 + PadEven(size);
  const uint64_t idx1Bytes = (idx1_.size() + 1) * kIdx1EntrySize + 8;
  if (after + idx1Bytes + kHeaderReserve > kPlainLimit) return AVIERR_FILEWRITE;
  // Header and data as they are, without a copy of the frame.
  uint8_t head[8];
  PutChunkHeader(head, s.chunkId_, size);
  const uint8_t pad = 0;
  if (!WriteAt(moviEnd_, head, 8) || !WriteAt(moviEnd_ + 8, data, size) ||
      ((size & 1) && !WriteAt(moviEnd_ + 8 + size, &pad, 1)))
    return AVIERR_FILEWRITE;
  idx1_.push_back({s.chunkId_, flags & ~AVIIF_LIST,
                   static_cast<uint32_t>(moviEnd_ - (moviPos_ + 8)), size});
  s.index_.push_back({moviEnd_ + 8, size, flags});
  s.maxChunk_ = std::max(s.maxChunk_, size);
  s.totalBytes_ += size;
  moviEnd_ = after;
  return AVIERR_OK;
}

HRESULT AviFileImpl::Finish() {
  if (failed_) return AVIERR_FILEWRITE;
  if (!moviStarted_) {
    // No sample: the movi list follows the header on the next boundary.
    const uint64_t header = BuildHeader(0).size();
    moviPos_ = (header + 8 + kAlign - 1) / kAlign * kAlign;
    moviEnd_ = moviPos_ + 12;
  }
  std::vector<uint8_t> header = BuildHeader(moviPos_);
  if (header.size() != moviPos_) {
    // The header outgrew its room: move the movi list further back.
    const uint64_t newPos = (BuildHeader(0).size() + 8 + kAlign - 1) / kAlign * kAlign;
    const uint64_t delta = newPos - moviPos_;
    if (moviStarted_) {
      std::vector<uint8_t> block(1 << 20);
      uint64_t end = moviEnd_;
      while (end > moviPos_) {
        const uint64_t n = std::min<uint64_t>(block.size(), end - moviPos_);
        end -= n;
        if (!ReadAt(end, block.data(), static_cast<size_t>(n)) ||
            !WriteAt(end + delta, block.data(), static_cast<size_t>(n)))
          return AVIERR_FILEWRITE;
      }
    }
    moviPos_ = newPos;
    moviEnd_ += delta;
    header = BuildHeader(moviPos_);
  }
  std::vector<uint8_t> tail;
  AppendLE32(tail, kFccIdx1);
  AppendLE32(tail, static_cast<uint32_t>(idx1_.size() * kIdx1EntrySize));
  for (const AVIINDEXENTRY& e : idx1_) AppendIdx1Entry(tail, e);
  const uint64_t total = moviEnd_ + tail.size();
  PutLE32(header.data() + 4, static_cast<uint32_t>(total - 8));
  uint8_t list[12];
  PutChunkHeader(list, kFccLIST, static_cast<uint32_t>(moviEnd_ - moviPos_ - 8));
  PutLE32(list + 8, kFccMovi);
  if (!WriteAt(0, header.data(), header.size()) || !WriteAt(moviPos_, list, 12) ||
      !WriteAt(moviEnd_, tail.data(), tail.size()) || ::ftruncate(fd_, static_cast<off_t>(total)) != 0)
    return AVIERR_FILEWRITE;
  return AVIERR_OK;
}

int g_initCount = 0;

}  // namespace

// ---- the calls ----

void AVIFileInit() { ++g_initCount; }
void AVIFileExit() {
  if (g_initCount > 0) --g_initCount;
}

HRESULT AVIFileOpen(PAVIFILE* file, const std::string& path, uint32_t mode, const void*) {
  if (file == nullptr) return AVIERR_BADPARAM;
  *file = nullptr;
  auto* f = new AviFileImpl;
  const bool create = (mode & OF_CREATE) != 0;
  const HRESULT hr = create ? f->OpenWrite(path) : f->OpenRead(path);
  if (hr != AVIERR_OK) {
    f->writable_ = false;
    f->Release();
    return hr;
  }
  *file = f;
  return AVIERR_OK;
}

uint32_t AVIFileRelease(PAVIFILE file) { return file == nullptr ? 0 : file->Release(); }
uint32_t AVIFileAddRef(PAVIFILE file) { return file == nullptr ? 0 : file->AddRef(); }

HRESULT AVIFileInfo(PAVIFILE file, AVIFILEINFO* info, int32_t size) {
  if (file == nullptr || info == nullptr || size < static_cast<int32_t>(sizeof(AVIFILEINFO)))
    return AVIERR_BADPARAM;
  return file->Info(info);
}

HRESULT AVIFileGetStream(PAVIFILE file, PAVISTREAM* stream, FOURCC fccType, int32_t lParam) {
  if (file == nullptr) return AVIERR_BADHANDLE;
  return file->GetStream(stream, fccType, lParam);
}

HRESULT AVIFileCreateStream(PAVIFILE file, PAVISTREAM* stream, const AVISTREAMINFO* info) {
  if (file == nullptr) return AVIERR_BADHANDLE;
  return file->CreateStream(stream, info);
}

HRESULT AVIFileWriteData(PAVIFILE file, FOURCC ckid, const void* data, int32_t size) {
  if (file == nullptr) return AVIERR_BADHANDLE;
  return file->WriteData(ckid, data, size);
}

HRESULT AVIFileReadData(PAVIFILE file, FOURCC ckid, void* data, int32_t* size) {
  if (file == nullptr) return AVIERR_BADHANDLE;
  return file->ReadData(ckid, data, size);
}

uint32_t AVIStreamRelease(PAVISTREAM s) { return s == nullptr ? 0 : s->Release(); }
uint32_t AVIStreamAddRef(PAVISTREAM s) { return s == nullptr ? 0 : s->AddRef(); }

HRESULT AVIStreamInfo(PAVISTREAM s, AVISTREAMINFO* info, int32_t size) {
  if (s == nullptr || info == nullptr || size < static_cast<int32_t>(sizeof(AVISTREAMINFO)))
    return AVIERR_BADPARAM;
  return s->Info(info);
}

HRESULT AVIStreamReadFormat(PAVISTREAM s, int32_t pos, void* format, int32_t* size) {
  return s == nullptr ? AVIERR_BADHANDLE : s->ReadFormat(pos, format, size);
}

HRESULT AVIStreamSetFormat(PAVISTREAM s, int32_t pos, const void* format, int32_t size) {
  return s == nullptr ? AVIERR_BADHANDLE : s->SetFormat(pos, format, size);
}

HRESULT AVIStreamRead(PAVISTREAM s, int32_t start, int32_t samples, void* buffer,
                      int32_t bufferSize, int32_t* bytes, int32_t* samplesRead) {
  return s == nullptr ? AVIERR_BADHANDLE
                      : s->Read(start, samples, buffer, bufferSize, bytes, samplesRead);
}

HRESULT AVIStreamWrite(PAVISTREAM s, int32_t start, int32_t samples, const void* buffer,
                       int32_t size, uint32_t flags, int32_t* samplesWritten,
                       int32_t* bytesWritten) {
  return s == nullptr ? AVIERR_BADHANDLE
                      : s->Write(start, samples, buffer, size, flags, samplesWritten, bytesWritten);
}

HRESULT AVIStreamReadData(PAVISTREAM s, FOURCC ckid, void* data, int32_t* size) {
  return s == nullptr ? AVIERR_BADHANDLE : s->ReadData(ckid, data, size);
}

HRESULT AVIStreamWriteData(PAVISTREAM s, FOURCC ckid, const void* data, int32_t size) {
  return s == nullptr ? AVIERR_BADHANDLE : s->WriteData(ckid, data, size);
}

int32_t AVIStreamStart(PAVISTREAM s) {
  AVISTREAMINFO i;
  return s != nullptr && s->Info(&i) == AVIERR_OK ? static_cast<int32_t>(i.dwStart) : -1;
}

int32_t AVIStreamLength(PAVISTREAM s) {
  AVISTREAMINFO i;
  return s != nullptr && s->Info(&i) == AVIERR_OK ? static_cast<int32_t>(i.dwLength) : -1;
}

bool AVIStreamIsKeyFrame(PAVISTREAM s, int32_t pos) { return s != nullptr && s->IsKeyFrame(pos); }

}  // namespace platform::vfw
