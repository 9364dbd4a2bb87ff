#include "ulvolib/avi/AVI2.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/gdi/Dib.h"

namespace ulvo {

using namespace platform::vfw;

namespace {

constexpr uint64_t kMaxList = 64u << 20;        // a stream list or index chunk larger is refused
constexpr uint64_t kPlainLimit = 0xFFFFFFFFull;  // 32-bit sizes
constexpr uint32_t kNotKey = 0x80000000u;

bool IsRaw(uint32_t compression) { return compression == 0 || compression == kFccDIB; }

}  // namespace

AVI2::AVI2(const std::string& path, int mode) : m_mode(mode) {
  Open(path, mode);
  m_fileSize = static_cast<uint64_t>(std::max<int64_t>(GetFileSize(), 0));
}

AVI2::~AVI2() {
  try {
    if (m_mode == kOpenWrite) {
      Close();
    } else if (m_mode == kOpenRead) {
      CloseReader();
    }
  } catch (...) {
  }
  if (m_compressor != nullptr) ICClose(m_compressor);
}

// ---- file helpers ----

bool AVI2::ReadAt(uint64_t pos, void* buffer, size_t size) {
  if (pos > m_fileSize || size > m_fileSize - pos) return false;
  try {
    SeekFile(static_cast<int64_t>(pos), kFromBegin);
    return ReadBytes(buffer, size) == size;
  } catch (const ulvoRfile::XSeek&) {
    return false;
  } catch (const ulvoRfile::XRead&) {
    return false;
  }
}

void AVI2::WriteAt(uint64_t pos, const void* data, size_t size) {
  ulvoWfile::SeekFile(static_cast<int64_t>(pos), kFromBegin);
  if (WriteBytes(data, size) != size) throw ulvoWfile::XWrite{};
}

void AVI2::WriteU32At(uint64_t pos, uint32_t value) {
  uint8_t b[4];
  PutLE32(b, value);
  WriteAt(pos, b, 4);
}

void AVI2::Append(const void* data, size_t size) {
  WriteAt(m_writePos, data, size);
  m_writePos += size;
}

// ---- reading ----

int AVI2::Parse() {
  m_avi20 = 0;
  m_video.clear();
  m_audio.clear();
  m_fileSize = static_cast<uint64_t>(std::max<int64_t>(GetFileSize(), 0));
  uint8_t head[12];
  const size_t got = ReadBytes(head, 12);  // XRead propagates, as for the very first read
  if (got < 12 || GetLE32(head) != kFccRIFF || GetLE32(head + 8) != kFccAVI) return 0;
  return ParseStreams();
}

int AVI2::ParseStreams() {
  m_mainHeader.assign(kMainHeaderSize, 0);
  if (!ReadAt(32, m_mainHeader.data(), kMainHeaderSize)) return 0;
  const MainAVIHeader main = DecodeMainHeader(m_mainHeader.data());
  uint64_t pos = 32 + kMainHeaderSize;
  const uint32_t streams = std::min<uint32_t>(main.dwStreams, 100);
  for (uint32_t i = 0; i < streams; ++i) {
    uint8_t h[24];
    if (!ReadAt(pos, h, 24)) break;
    const uint32_t size = GetLE32(h + 4);
    if (GetLE32(h) != kFccLIST || GetLE32(h + 8) != kFccStrl || size < 16) break;
    const FOURCC type = GetLE32(h + 20);
    if (GetLE32(h + 12) != kFccStrh || (type != streamtypeVIDEO && type != streamtypeAUDIO)) break;
    if (size - 4 > kMaxList) break;
    std::vector<uint8_t> list(size - 4);
    if (!ReadAt(pos + 12, list.data(), list.size())) break;
    StreamEntry e;
    e.listPosition = static_cast<int64_t>(pos);
    bool haveStrh = false, haveStrf = false;
    for (const ChunkRef& c : WalkChunks(list.data(), list.size())) {
      const uint8_t* d = list.data() + c.offset;
      if (c.id == kFccStrh && !haveStrh) {
        e.header.assign(d, d + c.size);
        e.header.resize(std::max<size_t>(e.header.size(), kStreamHeaderSize), 0);
        haveStrh = true;
      } else if (c.id == kFccStrf && !haveStrf) {
        e.format.assign(d, d + c.size);
        haveStrf = true;
      } else if (c.id == kFccIndx && e.superIndex.empty()) {
        e.superIndex.assign(d - kChunkHeaderSize, d + c.size);
      }
    }
    pos += 8 + PadEven(size);
    if (!haveStrh || !haveStrf) continue;
    if (type == streamtypeVIDEO) {
      if (e.format.size() >= 40) {
        const VideoFormatInfo f = ReadVideoFormat(e.format);
        if (f.biCompression == mmioFOURCC('c', 'v', 'i', 'd') && f.biBitCount > 23)
          PutLE16(e.format.data() + 14, 32);
      }
      m_video.push_back(std::move(e));
    } else {
      m_audio.push_back(std::move(e));
    }
  }
  m_avi20 = !m_video.empty() && !m_video.front().superIndex.empty();
  if (m_avi20) {
    auto keepFirstIndexed = [](std::vector<StreamEntry>& list) {
      for (size_t i = 0; i < list.size(); ++i) {
        const StreamEntry& s = list[i];
        const bool inUse = s.superIndex.size() >= 12 && GetLE32(s.superIndex.data() + 12) != 0;
        if (GetLE32(s.header.data() + 32) != 0 && inUse) {
          StreamEntry keep = std::move(list[i]);
          list.clear();
          list.push_back(std::move(keep));
          return;
        }
      }
      list.clear();
    };
    keepFirstIndexed(m_video);
    keepFirstIndexed(m_audio);
  }
  int lastAudio = 0, lastVideo = 0;
  for (StreamEntry& s : m_audio)
    lastAudio = s.superIndex.empty() ? LoadIdx1(false, s) : LoadOdmlIndex(s);
  m_frameBuffer.clear();
  uint32_t largest = 0;
  for (const platform::vfw::HIC h : m_decompressors)
    if (h != nullptr) ICClose(h);
  m_decompressors.clear();
  for (StreamEntry& s : m_video) {
    lastVideo = m_avi20 ? LoadOdmlIndex(s) : LoadIdx1(true, s);
    for (const IndexEntry& e : s.index) largest = std::max(largest, e.size);
    const uint32_t compression = ReadVideoFormat(s.format).biCompression;
    platform::vfw::HIC h = ICLocate(mmioFOURCC('V', 'I', 'D', 'C'), compression, &s.format,
                                    nullptr, ICMODE_DECOMPRESS);
    m_decompressors.push_back(h);
    if (compression != kFccMJPG) {
      m_softJpeg = 0;
    } else if (h == nullptr) {
      m_softJpeg = 1;
    }
  }
  // One frame buffer, sized for the largest chunk (every chunk lies within the file).
  m_frameBuffer.assign(largest, 0);
  m_lastStream = m_lastFrame = -1;
  return lastVideo != 0 || lastAudio != 0;
}

int AVI2::LoadIdx1(bool video, StreamEntry& entry) {
  uint64_t pos = 12, moviBase = 0;
  bool found = false;
  while (true) {
    uint8_t h[12];
    if (!ReadAt(pos, h, 12)) return 0;
    const uint32_t size = GetLE32(h + 4);
    if (GetLE32(h) == kFccLIST && GetLE32(h + 8) == kFccMovi) {
      moviBase = pos + 8;
      found = true;
    }
    pos += 8 + PadEven(size);
    if (found) break;
  }
  uint8_t h[8];
  if (!ReadAt(pos, h, 8)) return 0;
  const uint64_t bytes = std::min<uint64_t>(GetLE32(h + 4), m_fileSize - std::min(m_fileSize, pos + 8));
  std::vector<uint8_t> raw(static_cast<size_t>(bytes - bytes % kIdx1EntrySize));
  if (!ReadAt(pos + 8, raw.data(), raw.size())) return 0;
  size_t appended = 0;
  for (const AVIINDEXENTRY& e : ParseIdx1(raw.data(), raw.size())) {
    const auto c2 = static_cast<char>((e.ckid >> 16) & 0xFF);
    const auto c3 = static_cast<char>((e.ckid >> 24) & 0xFF);
    const bool isVideo = c2 == 'd' && (c3 == 'c' || c3 == 'b');
    const bool isAudio = c2 == 'w' && (c3 == 'b' || c3 == 'c');
    if (video ? !isVideo : !isAudio) continue;
    const uint64_t offset = moviBase + e.dwChunkOffset + 8;
    if (offset > m_fileSize || e.dwChunkLength > m_fileSize - offset) continue;
    const int number = StreamNumberOf(e.ckid);
    if (number >= 0) entry.number = number;
    entry.index.push_back({offset, e.dwChunkLength, (e.dwFlags & AVIIF_KEYFRAME) ? 1 : 0});
    ++appended;
  }
  return appended > 0 ? 1 : 0;
}

int AVI2::LoadOdmlIndex(StreamEntry& entry) {
  if (entry.superIndex.size() < kChunkHeaderSize) return 0;
  SuperIndex super;
  if (!ParseSuperIndex(entry.superIndex.data() + kChunkHeaderSize,
                       entry.superIndex.size() - kChunkHeaderSize, super))
    return 0;
  for (const SuperIndexEntry& s : super.entries) {
    uint8_t h[8];
    if (!ReadAt(s.qwOffset, h, 8)) return 0;
    const uint64_t size = GetLE32(h + 4);
    if (size > kMaxList) return 0;
    std::vector<uint8_t> raw(static_cast<size_t>(size));
    if (!ReadAt(s.qwOffset + 8, raw.data(), raw.size())) return 0;
    std::vector<StdIndexEntry> entries;
    if (!ParseStdIndex(raw.data(), raw.size(), entries)) return 0;
    for (const StdIndexEntry& e : entries) {
      if (e.offset > m_fileSize || e.size > m_fileSize - e.offset) continue;
      entry.index.push_back({e.offset, e.size, e.key ? 1 : 0});
    }
  }
  return 1;
}

uint32_t AVI2::GetCompression(int stream) const {
  if (stream < 0 || static_cast<size_t>(stream) >= m_video.size()) return 0;
  return ReadVideoFormat(m_video[stream].format).biCompression;
}

int AVI2::GetFrameCount(int stream) const {
  if (stream < 0 || static_cast<size_t>(stream) >= m_video.size()) return 0;
  return static_cast<int>(m_video[stream].index.size());
}

int AVI2::GetImageSize(int& width, int& height) const {
  if (m_video.empty()) return 0;
  const VideoFormatInfo f = ReadVideoFormat(m_video.front().format);
  width = f.biWidth;
  height = f.biHeight;
  return 1;
}

double AVI2::GetFrameRate(int stream) const {
  if (stream < 0 || static_cast<size_t>(stream) >= m_video.size()) return 0;
  const AVIStreamHeader h = DecodeStreamHeader(m_video[stream].header.data(), m_video[stream].header.size());
  return h.dwScale == 0 ? 0 : static_cast<double>(h.dwRate) / h.dwScale;
}

int AVI2::GetOutputFormat(void* buffer, uint32_t& size, int stream) const {
  if (stream < 0 || static_cast<size_t>(stream) >= m_video.size()) return 0;
  const std::vector<uint8_t>& stored = m_video[stream].format;
  const VideoFormatInfo f = ReadVideoFormat(stored);
  if (stored.size() < 40) return 0;
  const uint32_t palette = std::min<uint32_t>(PaletteEntries(f), 256);
  uint32_t need = 40 + 4 * palette;
  if (stored.size() < need) need = 40;
  // The decoded frame's size, in 64 bits: a header whose frames would be larger than the
  // suite's largest image, or (uncompressed) larger than every frame the stream holds, is
  // damaged and has no output format. (A stream of nothing but empty frames keeps its size.)
  const uint64_t row = (static_cast<uint64_t>(std::max(f.biWidth, 0)) * f.biBitCount + 31) / 32 * 4;
  const uint64_t height = static_cast<uint64_t>(std::llabs(static_cast<long long>(f.biHeight)));
  const uint64_t image = row * height;
  if (image > platform::gdi::kMaxDibBytes) return 0;
  if (IsRaw(GetCompression(stream)) && !m_video[stream].index.empty()) {
    uint64_t largest = 0;
    for (const IndexEntry& e : m_video[stream].index) largest = std::max<uint64_t>(largest, e.size);
    if (largest > 0 && image > largest) return 0;
  }
  const uint32_t capacity = size;
  size = need;
  if (buffer == nullptr) return 1;
  if (capacity < need) return 0;
  auto* out = static_cast<uint8_t*>(buffer);
  std::memcpy(out, stored.data(), need);
  PutLE32(out, 40);
  PutLE16(out + 12, 1);
  PutLE32(out + 16, 0);
  PutLE32(out + 20, static_cast<uint32_t>(image));
  PutLE32(out + 24, 0);
  PutLE32(out + 28, 0);
  PutLE32(out + 36, 0);
  return 1;
}

int AVI2::GetWaveFormat(void* buffer, uint32_t& size, int stream) const {
  if (stream < 0 || static_cast<size_t>(stream) >= m_audio.size()) return 0;
  const std::vector<uint8_t>& f = m_audio[stream].format;
  const uint32_t capacity = size;
  size = 18;
  if (buffer == nullptr) return 1;
  if (capacity < 18) return 0;
  std::memset(buffer, 0, 18);
  std::memcpy(buffer, f.data(), std::min<size_t>(f.size(), 18));
  return 1;
}

int AVI2::BeginDecompress(int stream) {
  if (stream < 0 || static_cast<size_t>(stream) >= m_video.size()) return 0;
  const uint32_t c = GetCompression(stream);
  if (IsRaw(c) || (c == kFccMJPG && m_softJpeg)) return 1;
  platform::vfw::HIC h = m_decompressors[stream];
  if (h == nullptr) return 0;
  const Format& in = m_video[stream].format;
  const Format out = ICGetCodec(h)->DecompressFormat(in);
  return ICSendMessage(h, ICM_DECOMPRESS_BEGIN, reinterpret_cast<intptr_t>(&in),
                       reinterpret_cast<intptr_t>(&out)) == ICERR_OK;
}

int AVI2::EndDecompress(int stream) {
  if (stream < 0 || static_cast<size_t>(stream) >= m_video.size()) return 0;
  const uint32_t c = GetCompression(stream);
  if (IsRaw(c) || (c == kFccMJPG && m_softJpeg)) return 1;
  platform::vfw::HIC h = m_decompressors[stream];
  if (h == nullptr) return 0;
  return ICSendMessage(h, ICM_DECOMPRESS_END, 0, 0) == ICERR_OK;
}

int AVI2::ReadChunk(int video, int stream, int entry, void* buffer, size_t capacity,
                    uint32_t& size, uint32_t& flags) {
  const std::vector<StreamEntry>& list = video ? m_video : m_audio;
  if (stream < 0 || static_cast<size_t>(stream) >= list.size()) return 0;
  const std::vector<IndexEntry>& index = list[stream].index;
  if (entry < 0 || static_cast<size_t>(entry) >= index.size()) return 0;
  const IndexEntry& e = index[entry];
  size = e.size;
  flags = e.keyFrame ? 0 : (e.size == 0 ? 0x18000000u : ICDECOMPRESS_NOTKEYFRAME);
  if (buffer == nullptr) return 1;
  if (capacity < e.size) return 0;
  return ReadAt(e.offset, buffer, e.size) ? 1 : 0;
}

int AVI2::ReadAudioChunk(int stream, int chunk, void* buffer, size_t capacity) {
  uint32_t size = 0, flags = 0;
  return ReadChunk(0, stream, chunk, buffer, capacity, size, flags) ? static_cast<int>(size) : 0;
}

int AVI2::ReadSoftJpeg(int stream, int frame, void* bits, size_t capacity) {
  uint32_t size = 0, flags = 0;
  const int read = ReadChunk(1, stream, frame, m_frameBuffer.data(), m_frameBuffer.size(), size, flags);
  if (read || size != 0)
    JpegDecode(m_frameBuffer.data(), static_cast<uint8_t*>(bits), read ? size : 0, kJpegDctIfast,
               capacity);
  return read;
}

int AVI2::ReadFrame(int stream, int frame, const void* outputFormat, void* bits, size_t capacity) {
  if (stream < 0 || static_cast<size_t>(stream) >= m_video.size() || bits == nullptr) return 0;
  const StreamEntry& s = m_video[stream];
  if (frame < 0 || static_cast<size_t>(frame) >= s.index.size()) return 0;
  const uint32_t c = GetCompression(stream);
  uint32_t size = 0, flags = 0;
  if (IsRaw(c)) return ReadChunk(1, stream, frame, bits, capacity, size, flags);
  if (c == kFccMJPG && m_softJpeg) return ReadSoftJpeg(stream, frame, bits, capacity);
  // Codec: from the nearest key frame unless this frame follows the last one decoded.
  int start = frame;
  if (!(stream == m_lastStream && frame == m_lastFrame + 1)) {
    start = 0;
    for (int f = frame; f >= 0; --f)
      if (s.index[f].keyFrame) {
        start = f;
        break;
      }
  }
  Format out;
  if (outputFormat != nullptr) {
    const auto* o = static_cast<const uint8_t*>(outputFormat);
    out.assign(o, o + 40);
  }
  platform::vfw::HIC h = m_decompressors[stream];
  int result = 0;
  for (int f = start; f <= frame; ++f) {
    result = ReadChunk(1, stream, f, m_frameBuffer.data(), m_frameBuffer.size(), size, flags);
    if (result && h != nullptr &&
        ICDecompress(h, flags, s.format, m_frameBuffer.data(), size, out, bits, capacity) != ICERR_OK) {
      result = 0;
      break;
    }
  }
  m_lastStream = stream;
  m_lastFrame = frame;
  if (result == 0 && c == kFccMJPG) {
    m_softJpeg = 1;
    return ReadSoftJpeg(stream, frame, bits, capacity);
  }
  return result;
}

int AVI2::GetStreamChunk(int stream, FOURCC id, void* buffer, uint32_t& size) {
  if (stream < 0 || static_cast<size_t>(stream) >= m_video.size()) return 0;
  const uint64_t list = static_cast<uint64_t>(m_video[stream].listPosition);
  uint8_t h[12];
  if (!ReadAt(list, h, 12)) return 0;
  const uint64_t listSize = GetLE32(h + 4);
  uint64_t walked = 4, pos = list + 12;
  while (walked + 8 <= listSize) {
    uint8_t c[8];
    if (!ReadAt(pos, c, 8)) return 0;
    const uint32_t chunkSize = GetLE32(c + 4);
    if (GetLE32(c) == id) {
      const uint32_t capacity = size;
      size = chunkSize;
      if (buffer == nullptr) return 1;
      if (capacity < chunkSize) return 0;
      return ReadAt(pos + 8, buffer, chunkSize) ? 1 : 0;
    }
    walked += 8 + uint64_t{chunkSize};
    pos += 8 + uint64_t{chunkSize};
  }
  return 0;
}

void AVI2::CloseReader() {
  for (size_t i = 0; i < m_decompressors.size(); ++i) {
    if (m_decompressors[i] == nullptr) continue;
    ICSendMessage(m_decompressors[i], ICM_DECOMPRESS_END, 0, 0);
    ICClose(m_decompressors[i]);
  }
  m_decompressors.clear();
  m_video.clear();
  std::vector<uint8_t>().swap(m_frameBuffer);
}

// ---- writing ----

void AVI2::ResetWriter() {
  m_started = 0;
  m_riffSize = m_moviSize = 0;
  m_riffSizePos = m_moviSizePos = 0;
  m_idx1Offset = 4;
  m_avihPos = m_strhPos = m_dmlhPos = 0;
  m_chunksInSegment = m_chunksBefore = m_chunksTotal = 0;
  m_firstSegmentOpen = true;
  m_idx1.clear();
  m_superCapacity = kDefaultSuperEntries;
  m_super.clear();
  m_stdCapacity = kDefaultStdEntries;
  m_haveStdHeader = false;
  m_stdEntries.clear();
  m_stdCount = 0;
  m_lastRelative = 0;
  m_segmentLimit = kDefaultSegmentLimit;
  m_extraAsked = false;
  m_extraPos = ~uint64_t{0};
  m_extraSize = 0;
  m_totalBytes = 0;
  ICSeqCompressFrameEnd(&m_vars);
  m_vars = COMPVARS{};
  if (m_compressor != nullptr) ICClose(m_compressor);
  m_compressor = nullptr;
  m_jpeg.reset();
  m_jpegBuffer.clear();
  m_storedFormat.clear();
  m_sourceFormat.clear();
}

bool AVI2::CodecCompresses() const {
  return m_compressor != nullptr && !m_softJpeg && m_info.fccHandler != 0 &&
         m_info.fccHandler != kFccDIB;
}

bool AVI2::IsRawOrSoftMjpeg() const {
  if (IsRaw(m_info.fccHandler) || (m_info.fccHandler == kFccMJPG && m_softJpeg)) return true;
  if (m_compressor == nullptr) return false;
  return ICSendMessage(m_compressor, ICM_COMPRESS_QUERY, reinterpret_cast<intptr_t>(&m_sourceFormat), 0) ==
         ICERR_OK;
}

int AVI2::Create(const AVISTREAMINFO* streamInfo, uint32_t expectedFrames, int openDml) {
  CreateParams p;
  p.streamInfo = streamInfo;
  p.expectedFrames = expectedFrames;
  p.openDml = openDml;
  return Create(p);
}

int AVI2::Create(const CreateParams& params) {
  if (!IsValid() || params.streamInfo == nullptr) return 0;
  // A movie starts from an empty file, also when this object wrote a longer one before.
  if (m_mode == kOpenWrite && ::ftruncate(ulvoWfile::GetFd(), 0) != 0) return 0;
  ResetWriter();
  m_info = *params.streamInfo;
  m_openDml = params.openDml != 0;
  const int32_t width = m_info.rcFrame.right - m_info.rcFrame.left;
  const int32_t height = m_info.rcFrame.bottom - m_info.rcFrame.top;
  m_sourceFormat = params.grey ? MakeGreyFormat(width, height) : MakeDibFormat(width, height, 24);
  if (width <= 0 || height <= 0) PutLE32(m_sourceFormat.data() + 20, 0);
  const uint32_t sourceImage = GetLE32(m_sourceFormat.data() + 20);
  const bool extra = params.extraChunkId != 0 && params.extraData != nullptr && params.extraSize != 0;
  const uint32_t extraSize = extra ? static_cast<uint32_t>(PadEven(params.extraSize)) : 0;
  if (params.extraSize > 0x7FFFFFFFu) return 0;

  if (params.builtInJpeg == 1 && m_info.fccHandler == kFccMJPG) m_softJpeg = 1;
  if (m_softJpeg) {
    if (width <= 0 || height <= 0) return 0;
    m_storedFormat = MakeMjpegFormat(width, height);
    m_jpegQuality = static_cast<int>(m_info.dwQuality);
    if (m_jpegQuality >= 100) m_jpegQuality /= 100;
    m_jpeg = std::make_unique<CJpeg2>();
    if (!OpenSoftCoder(*m_jpeg, m_jpegBuffer)) return 0;
  } else if (m_info.fccHandler != 0 && m_info.fccHandler != kFccDIB) {
    m_compressor = ICOpen(ICTYPE_VIDEO, m_info.fccHandler, ICMODE_COMPRESS);
    if (m_compressor == nullptr) return 0;
    const intptr_t need = ICSendMessage(m_compressor, ICM_COMPRESS_GET_FORMAT,
                                        reinterpret_cast<intptr_t>(&m_sourceFormat), 0);
    Format out;
    if (need < 1 || ICSendMessage(m_compressor, ICM_COMPRESS_GET_FORMAT,
                                  reinterpret_cast<intptr_t>(&m_sourceFormat),
                                  reinterpret_cast<intptr_t>(&out)) != ICERR_OK ||
        out.size() < 40 || GetLE32(out.data() + 20) == 0) {
      ICClose(m_compressor);
      m_compressor = nullptr;
      return 0;
    }
    m_storedFormat = out;
  } else {
    m_storedFormat = m_sourceFormat;
  }
  if (params.expectedFrames != 0) {
    if (sourceImage == 0) return 0;
    m_stdCapacity = std::min<uint32_t>({0xFFFFFFFFu / sourceImage, 15000u, params.expectedFrames});
    m_superCapacity = params.expectedFrames / m_stdCapacity + 1;
  }
  const VideoFormatInfo stored = ReadVideoFormat(m_storedFormat);
  const uint32_t formatBytes = static_cast<uint32_t>(m_storedFormat.size());  // F + 4P
  const uint32_t N = m_superCapacity;

  // Header, in file order.
  std::vector<uint8_t> h;
  AppendLE32(h, kFccRIFF);
  m_riffSizePos = h.size();
  AppendLE32(h, 0);
  AppendLE32(h, kFccAVI);
  const uint64_t hdrlSize = 152ull + formatBytes + (extra ? 8 + extraSize : 0) + (m_openDml ? 300ull + 16ull * N : 0);
  const uint64_t strlSize = 76ull + formatBytes + (extra ? 8 + extraSize : 0) + (m_openDml ? 32ull + 16ull * N : 0);
  if (hdrlSize > kMaxList) return 0;
  AppendListHeader(h, kFccHdrl, static_cast<uint32_t>(hdrlSize));
  m_riffSize = static_cast<uint32_t>(hdrlSize + 12);
  m_avihPos = h.size();
  MainAVIHeader m;
  m.dwMicroSecPerFrame = MicroSecPerFrame(m_info.dwScale, m_info.dwRate);
  m.dwFlags = 0x830;  // has index, must use index, trust chunk type
  m.dwStreams = 1;
  m.dwSuggestedBufferSize = stored.biSizeImage == 0 ? 0 : stored.biSizeImage + 8;
  m.dwWidth = static_cast<uint32_t>(stored.biWidth);
  m.dwHeight = static_cast<uint32_t>(stored.biHeight);
  uint8_t mb[kMainHeaderSize];
  EncodeMainHeader(m, mb);
  AppendChunk(h, kFccAvih, mb, kMainHeaderSize);
  AppendListHeader(h, kFccStrl, static_cast<uint32_t>(strlSize));
  m_strhPos = h.size();
  AVIStreamHeader sh;
  sh.fccType = streamtypeVIDEO;
  sh.fccHandler = m_info.fccHandler;
  sh.dwFlags = m_info.dwFlags;
  sh.wPriority = m_info.wPriority;
  sh.wLanguage = m_info.wLanguage;
  sh.dwInitialFrames = m_info.dwInitialFrames;
  sh.dwScale = m_info.dwScale;
  sh.dwRate = m_info.dwRate;
  sh.dwStart = m_info.dwStart;
  sh.dwLength = m_info.dwLength;
  sh.dwSuggestedBufferSize = m_info.dwSuggestedBufferSize;
  sh.dwQuality = m_info.dwQuality;
  sh.dwSampleSize = m_info.dwSampleSize;
  sh.rcRight = static_cast<int16_t>(m_info.rcFrame.right);
  sh.rcBottom = static_cast<int16_t>(m_info.rcFrame.bottom);
  uint8_t sb[kStreamHeaderSize];
  EncodeStreamHeader(sh, sb);
  AppendChunk(h, kFccStrh, sb, kStreamHeaderSize);
  AppendChunk(h, kFccStrf, m_storedFormat.data(), formatBytes);
  m_extraAsked = extra;
  if (extra) {
    AppendLE32(h, params.extraChunkId);
    AppendLE32(h, extraSize);
    m_extraPos = h.size();
    m_extraSize = extraSize;
    AppendBytes(h, params.extraData, params.extraSize);
    if (extraSize != params.extraSize) h.push_back(0);
  }
  if (m_openDml) {
    AppendLE32(h, kFccIndx);
    AppendLE32(h, 16 * N + 24);
    AppendLE16(h, 4);
    h.push_back(0);
    h.push_back(0);
    AppendLE32(h, 0);
    AppendLE32(h, CodecCompresses() ? ChunkIdFor(0, "dc") : ChunkIdFor(0, "db"));
    for (int i = 0; i < 3; ++i) AppendLE32(h, 0);
    m_superFirstEntryPos = h.size();
    h.resize(h.size() + 16ull * N, 0);
    m_super.push_back({});
    AppendListHeader(h, kFccOdml, 260);
    m_dmlhPos = h.size();
    AppendLE32(h, kFccDmlh);
    AppendLE32(h, 248);
    h.resize(h.size() + 248, 0);
  }
  const int64_t junk = JunkDataSize(h.size());
  if (junk >= 0) {
    AppendLE32(h, kFccJUNK);
    AppendLE32(h, static_cast<uint32_t>(junk));
    h.resize(h.size() + static_cast<size_t>(junk), 0);
    m_riffSize += static_cast<uint32_t>(junk) + 8;
  }
  AppendLE32(h, kFccLIST);
  m_moviSizePos = h.size();
  AppendLE32(h, 0);
  AppendLE32(h, kFccMovi);
  m_moviSize = 4;
  m_idx1Offset = 4;
  m_riffSize += 12;
  try {
    m_writePos = 0;
    Append(h.data(), h.size());
  } catch (const ulvoWfile::XSeek&) {
    return 0;
  } catch (const ulvoWfile::XWrite&) {
    return 0;
  }
  m_started = 1;
  AVICOMPRESSOPTIONS options;
  options.dwKeyFrameEvery = 1;
  options.dwQuality = m_info.dwQuality;
  return SetCompressOptions(options);
}

int AVI2::SetCompressOptions() { return SetCompressOptions(AVICOMPRESSOPTIONS{}); }

int AVI2::SetCompressOptions(const AVICOMPRESSOPTIONS& options) {
  ICSeqCompressFrameEnd(&m_vars);
  m_vars.cbSize = 64;
  m_vars.dwFlags = ICMF_COMPVARS_VALID;
  m_vars.hic = m_compressor;
  m_vars.fccType = ICTYPE_VIDEO;
  m_vars.fccHandler = m_info.fccHandler;
  m_vars.lpbiOut = m_storedFormat;
  m_vars.lKey = options.dwKeyFrameEvery == 0 ? 1 : static_cast<int32_t>(options.dwKeyFrameEvery);
  m_vars.lDataRate = static_cast<int32_t>(options.dwBytesPerSecond);
  m_vars.lQ = options.dwQuality == 0 ? ICQUALITY_DEFAULT : static_cast<int32_t>(options.dwQuality);
  int result = 1;
  if (m_compressor != nullptr && options.lpParms != nullptr && options.cbParms != 0)
    result = ICSendMessage(m_compressor, ICM_SETSTATE, reinterpret_cast<intptr_t>(options.lpParms),
                           options.cbParms) != 0;
  if (m_compressor != nullptr) {
    ICCOMPRESSFRAMES frames;
    frames.lQuality = m_vars.lQ;
    frames.lDataRate = m_vars.lDataRate * 1024;
    frames.lKeyRate = m_vars.lKey;
    frames.dwRate = m_info.dwRate;
    frames.dwScale = m_info.dwScale;
    ICSendMessage(m_compressor, ICM_COMPRESS_FRAMES_INFO, reinterpret_cast<intptr_t>(&frames), 0);
  }
  if (CodecCompresses()) return ICSeqCompressFrameStart(&m_vars, m_sourceFormat) ? 1 : 0;
  return result;
}

int AVI2::SetCompressState(const void* state, uint32_t stateSize) {
  ICSeqCompressFrameEnd(&m_vars);
  int result = 1;
  if (m_compressor != nullptr && state != nullptr && stateSize != 0)
    result = ICSendMessage(m_compressor, ICM_SETSTATE, reinterpret_cast<intptr_t>(state), stateSize) != 0;
  if (CodecCompresses() && !ICSeqCompressFrameStart(&m_vars, m_sourceFormat)) return 0;
  return result;
}

int AVI2::AddFrame(const void* bits, uint32_t size) {
  uint32_t coded = 0;
  uint64_t total = 0;
  return AddFrame(bits, size, coded, total);
}

int AVI2::AddFrame(const void* bits, uint32_t size, uint32_t& codedSize, uint64_t& totalBytes) {
  codedSize = 0;
  totalBytes = m_totalBytes;
  if (!m_started || bits == nullptr) return 0;
  const void* chunk = bits;
  uint32_t chunkSize = size;
  uint32_t flags = 0x11;
  const uint32_t sourceImage = SourceImageSize();
  if (m_softJpeg) {
    if (m_jpeg == nullptr || size < sourceImage) return 0;
    chunkSize = m_jpeg->Compress(static_cast<const uint8_t*>(bits), m_jpegBuffer.data(), m_jpegBuffer.size());
    return AddCodedFrame(m_jpegBuffer.data(), chunkSize, codedSize, totalBytes);
  }
  if (m_compressor != nullptr && !m_storedFormat.empty() && CodecCompresses()) {
    if (size < sourceImage) return 0;
    int32_t key = 0x11, coded = 0;
    const uint8_t* data = ICSeqCompressFrame(&m_vars, 0, bits, &key, &coded);
    if (data == nullptr) return 0;
    chunk = data;
    chunkSize = static_cast<uint32_t>(coded);
    flags = static_cast<uint32_t>(key);
  }
  const int result = WriteChunk(chunk, chunkSize, 1, flags);
  if (result) m_totalBytes += chunkSize;
  codedSize = chunkSize;
  totalBytes = m_totalBytes;
  return result;
}

uint32_t AVI2::SourceImageSize() const { return GetLE32(m_sourceFormat.data() + 20); }

bool AVI2::OpenSoftCoder(CJpeg2& coder, std::vector<uint8_t>& block) const {
  const int32_t width = m_info.rcFrame.right - m_info.rcFrame.left;
  const int32_t height = m_info.rcFrame.bottom - m_info.rcFrame.top;
  if (!m_softJpeg || width <= 0 || height <= 0 || !coder.Open(width, height, m_jpegQuality, kJpegDctFloat)) return false;
  try {
    block.assign(static_cast<size_t>(SourceImageSize()) + kJpegBlockSlack, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

int AVI2::AddCodedFrame(const void* data, uint32_t length, uint32_t& codedSize, uint64_t& totalBytes) {
  codedSize = 0;
  totalBytes = m_totalBytes;
  // Nothing coded: the coder failed (or the frame did not fit).
  if (!m_started || !m_softJpeg || data == nullptr || length == 0) return 0;
  const int result = WriteChunk(data, length, 1, 0x11);
  if (result) m_totalBytes += length;
  codedSize = length;
  totalBytes = m_totalBytes;
  return result;
}

int AVI2::WriteChunk(const void* data, uint32_t size, int video, uint32_t flags) {
  if (data == nullptr || !m_started || !IsValid()) return 0;
  const FOURCC id = !video ? ChunkIdFor(0, "wb") : CodecCompresses() ? ChunkIdFor(0, "dc") : ChunkIdFor(0, "db");
  const uint64_t padded = PadEven(size);
  if (m_openDml && m_riffSize > m_segmentLimit && !NewRiffSegment()) return 0;
  // What a chunk that cannot be written in full gives back: the next chunk or the index at
  // the close goes where it began, over whatever part of it reached the file.
  const WriterMark mark = Mark();
  try {
    if (m_openDml) {
      if (m_stdCount >= m_stdCapacity || m_lastRelative + size + 8 > 0xFFFFFFFFull) {
        if (m_haveStdHeader) {
          if (m_super.size() >= m_superCapacity) return 0;  // no reserved entry left
          if (!FlushStdIndex()) return 0;
          m_stdCapacity = m_stdCount;
          m_super.push_back({});
          m_haveStdHeader = false;
          m_stdCount = 0;
          m_lastRelative = 0;
        }
      }
      // The segment's sizes stay within 32 bits.
      const uint64_t indexBytes = m_haveStdHeader ? 0 : 32 + 8ull * m_stdCapacity;
      if (uint64_t{m_riffSize} + indexBytes + 8 + padded + 16 > kPlainLimit) return 0;
      if (!m_haveStdHeader) {
        m_super.back().qwOffset = m_writePos;
        std::vector<uint8_t> ix;
        AppendLE32(ix, kFccIx00);
        AppendLE32(ix, 8 * m_stdCapacity + 24);
        AppendLE16(ix, 2);
        ix.push_back(0);
        ix.push_back(1);
        AppendLE32(ix, m_stdCapacity);
        AppendLE32(ix, id);
        AppendLE64(ix, 0);
        AppendLE32(ix, 0);
        ix.resize(ix.size() + 8ull * m_stdCapacity, 0);
        m_stdEntriesPos = m_writePos + 32;
        Append(ix.data(), ix.size());
        m_stdBase = m_writePos;
        m_haveStdHeader = true;
        const uint32_t grow = 32 + 8 * m_stdCapacity;
        m_riffSize += grow;
        m_moviSize += grow;
        m_idx1Offset += grow;
      }
    } else {
      // A plain file: the RIFF size, with the idx1 still to come, stays within 32 bits.
      const uint64_t idx1Bytes = 8 + (m_idx1.size() + kIdx1EntrySize);
      if (uint64_t{m_riffSize} + 8 + padded + idx1Bytes > kPlainLimit) return 0;
    }
    uint8_t head[8];
    PutChunkHeader(head, id, size);
    Append(head, 8);
    const uint64_t dataPos = m_writePos;
    Append(data, size);
    if (size & 1) {
      const uint8_t zero = 0;
      Append(&zero, 1);
    }
    if (m_firstSegmentOpen) AppendIdx1Entry(m_idx1, {id, flags, m_idx1Offset, size});
    if (m_openDml) {
      const uint64_t relative = dataPos - m_stdBase;
      uint8_t e[8];
      PutLE32(e, static_cast<uint32_t>(relative));
      PutLE32(e + 4, size | ((flags & AVIIF_KEYFRAME) ? 0 : kNotKey));
      m_stdEntries.insert(m_stdEntries.end(), e, e + 8);
      ++m_stdCount;
      m_lastRelative = relative;
      m_super.back().dwDuration = m_stdCount;
      m_super.back().dwSize = 8 * m_stdCapacity + 24 + 8;
    }
  } catch (const ulvoWfile::XSeek&) {
    Rewind(mark);
    return 0;
  } catch (const ulvoWfile::XWrite&) {
    Rewind(mark);
    return 0;
  }
  ++m_chunksInSegment;
  ++m_chunksTotal;
  const uint32_t grow = 8 + static_cast<uint32_t>(padded);
  m_riffSize += grow;
  m_moviSize += grow;
  m_idx1Offset += grow;
  return 1;
}

AVI2::WriterMark AVI2::Mark() const {
  WriterMark mark{m_writePos,     m_riffSize,      m_moviSize,  m_idx1Offset,       m_idx1.size(),
                  m_super.size(), m_haveStdHeader, m_stdCount,  m_stdEntries.size(), m_stdCapacity,
                  m_lastRelative, m_stdEntriesPos, m_stdBase,   {}};
  if (!m_super.empty()) mark.lastSuper = m_super.back();
  return mark;
}

void AVI2::Rewind(const WriterMark& mark) {
  m_writePos = mark.writePos;
  m_riffSize = mark.riffSize;
  m_moviSize = mark.moviSize;
  m_idx1Offset = mark.idx1Offset;
  m_idx1.resize(std::min(m_idx1.size(), mark.idx1Bytes));
  m_haveStdHeader = mark.haveStdHeader;
  // A standard index flushed for this chunk stays in the file as it was flushed: its count is
  // kept, its entries are on the file already.
  m_stdCount = mark.stdCount;
  m_stdEntries.resize(std::min(m_stdEntries.size(), mark.stdEntryBytes));
  m_stdCapacity = mark.stdCapacity;
  m_lastRelative = mark.lastRelative;
  m_stdEntriesPos = mark.stdEntriesPos;
  m_stdBase = mark.stdBase;
  if (m_super.size() > mark.superEntries) m_super.resize(mark.superEntries);
  if (!m_super.empty()) m_super.back() = mark.lastSuper;
}

int AVI2::NewRiffSegment() {
  try {
    const uint64_t end = m_writePos;
    if (m_firstSegmentOpen) {
      uint8_t h[8];
      PutChunkHeader(h, kFccIdx1, static_cast<uint32_t>(m_idx1.size()));
      Append(h, 8);
      Append(m_idx1.data(), m_idx1.size());
      m_riffSize += static_cast<uint32_t>(8 + m_idx1.size());
      std::vector<uint8_t>().swap(m_idx1);
      m_firstSegmentOpen = false;
      if (m_chunksInSegment != 0) WriteU32At(m_avihPos + 24, m_chunksInSegment);
    }
    WriteU32At(m_riffSizePos, m_riffSize);
    WriteU32At(m_moviSizePos, m_moviSize);
    (void)end;
    std::vector<uint8_t> h;
    AppendLE32(h, kFccRIFF);
    AppendLE32(h, 0);
    AppendLE32(h, kFccAVIX);
    AppendLE32(h, kFccLIST);
    AppendLE32(h, 0);
    AppendLE32(h, kFccMovi);
    m_riffSizePos = m_writePos + 4;
    m_moviSizePos = m_writePos + 16;
    Append(h.data(), h.size());
    m_riffSize = 16;
    m_moviSize = 4;
    m_chunksBefore += m_chunksInSegment;
    m_chunksInSegment = 0;
    return 1;
  } catch (const ulvoWfile::XSeek&) {
    return 0;
  } catch (const ulvoWfile::XWrite&) {
    return 0;
  }
}

int AVI2::FlushStdIndex() {
  if (!m_openDml || !m_started || !IsValid() || m_stdCount == 0 || !m_haveStdHeader) return 0;
  try {
    WriteU32At(m_stdEntriesPos - 20, m_stdCount);
    uint8_t base[8];
    PutLE64(base, m_stdBase);
    WriteAt(m_stdEntriesPos - 12, base, 8);
    WriteAt(m_stdEntriesPos, m_stdEntries.data(), m_stdEntries.size());
    m_stdEntries.clear();
    return 1;
  } catch (const ulvoWfile::XSeek&) {
    return 0;
  } catch (const ulvoWfile::XWrite&) {
    return 0;
  }
}

int AVI2::RewriteStreamChunk(const void* data, uint32_t size) {
  if ((m_mode != kOpenWrite && m_mode != kOpenReadWrite) || !IsValid()) return kRewriteWrongMode;
  // The file's position as the caller left it, whatever moved it; it is back there afterwards.
  const int64_t noted = ulvoWfile::SeekFile(0, kFromCurrent);  // XSeek propagates
  if (!m_started) return kRewriteNotStarted;
  if (m_extraPos == ~uint64_t{0}) return kRewriteNoExtraChunk;
  if (size > m_extraSize) return kRewriteTooLarge;
  if (data == nullptr) return kRewriteOther;
  return OverwriteExtra(noted, data, size);
}

int AVI2::RewriteReserved(const void* data, uint32_t length) {
  if (!m_started || (m_mode != kOpenWrite && m_mode != kOpenReadWrite) || !IsValid()) return kReservedNotWriting;
  const int64_t noted = ulvoWfile::SeekFile(0, kFromCurrent);  // XSeek propagates
  if (!m_extraAsked) return kReservedNone;
  if (m_extraPos == ~uint64_t{0}) return kReservedUnplaced;
  if (length > m_extraSize) return kReservedTooLong;
  if (data == nullptr) return kReservedOther;
  return OverwriteExtra(noted, data, length);
}

int AVI2::OverwriteExtra(int64_t noted, const void* data, uint32_t size) {
  static_assert(kRewriteSeekFailed == kReservedSeekFailed && kRewriteWriteFailed == kReservedWriteFailed);
  int status = kRewriteOk;
  try {
    ulvoWfile::SeekFile(static_cast<int64_t>(m_extraPos), kFromBegin);
    if (WriteBytes(data, size) != size) status = kRewriteWriteFailed;
  } catch (const ulvoWfile::XSeek&) {
    status = kRewriteSeekFailed;
  } catch (const ulvoWfile::XWrite&) {
    status = kRewriteWriteFailed;
  }
  ulvoWfile::SeekFile(noted, kFromBegin);  // XSeek propagates
  return status;
}

int AVI2::Close() {
  if (m_mode == kOpenRead) {
    CloseReader();
    return 1;
  }
  if (m_mode != kOpenWrite) return 0;
  return CloseWriter();
}

int AVI2::CloseWriter() {
  if (!m_started || !IsValid()) {
    ResetWriter();
    return 0;
  }
  int result = 1;
  try {
    m_chunksBefore += m_chunksInSegment;
    if (m_firstSegmentOpen) {
      uint8_t h[8];
      PutChunkHeader(h, kFccIdx1, static_cast<uint32_t>(m_idx1.size()));
      Append(h, 8);
      Append(m_idx1.data(), m_idx1.size());
      m_riffSize += static_cast<uint32_t>(8 + m_idx1.size());
      if (m_chunksInSegment != 0) WriteU32At(m_avihPos + 24, m_chunksInSegment);
      m_firstSegmentOpen = false;
    }
    WriteU32At(m_riffSizePos, m_riffSize);
    WriteU32At(m_strhPos + 40, m_chunksTotal);
    if (m_openDml) {
      WriteU32At(m_superFirstEntryPos - 20, static_cast<uint32_t>(m_super.size()));
      std::vector<uint8_t> entries;
      for (const SuperIndexEntry& e : m_super) {
        AppendLE64(entries, e.qwOffset);
        AppendLE32(entries, e.dwSize);
        AppendLE32(entries, e.dwDuration);
      }
      WriteAt(m_superFirstEntryPos, entries.data(), entries.size());
      if (m_stdCount != 0 && !FlushStdIndex()) throw ulvoWfile::XWrite{};
      WriteU32At(m_dmlhPos + 8, m_chunksTotal);
    }
    WriteU32At(m_moviSizePos, m_moviSize);
    ulvoWfile::SeekFile(static_cast<int64_t>(m_writePos), kFromBegin);
    // Nothing past the end: a chunk that could not be written in full may have left bytes there.
    if (::ftruncate(ulvoWfile::GetFd(), static_cast<off_t>(m_writePos)) != 0) result = 0;
  } catch (const ulvoWfile::XSeek&) {
    result = 0;
  } catch (const ulvoWfile::XWrite&) {
    result = 0;
  }
  ResetWriter();
  return result;
}

}  // namespace ulvo
