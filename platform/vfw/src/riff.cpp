#include "platform/vfw/riff.h"

#include <cctype>
#include <cstring>

namespace platform::vfw {

std::string FourCCText(FOURCC code) {
  std::string s(4, ' ');
  for (int i = 0; i < 4; ++i) {
    const auto c = static_cast<unsigned char>(code >> (8 * i));
    s[i] = std::isprint(c) ? static_cast<char>(c) : '?';
  }
  return s;
}

bool FourCCEqualNoCase(FOURCC a, FOURCC b) {
  for (int i = 0; i < 4; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a >> (8 * i)));
    const int cb = std::tolower(static_cast<unsigned char>(b >> (8 * i)));
    if (ca != cb) return false;
  }
  return true;
}

void AppendLE16(std::vector<uint8_t>& out, uint16_t v) {
  uint8_t b[2];
  PutLE16(b, v);
  out.insert(out.end(), b, b + 2);
}
void AppendLE32(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t b[4];
  PutLE32(b, v);
  out.insert(out.end(), b, b + 4);
}
void AppendLE64(std::vector<uint8_t>& out, uint64_t v) {
  uint8_t b[8];
  PutLE64(b, v);
  out.insert(out.end(), b, b + 8);
}
void AppendBytes(std::vector<uint8_t>& out, const void* data, size_t size) {
  if (size == 0) return;
  const auto* p = static_cast<const uint8_t*>(data);
  out.insert(out.end(), p, p + size);
}

ChunkHeader GetChunkHeader(const uint8_t* p) { return {GetLE32(p), GetLE32(p + 4)}; }

void PutChunkHeader(uint8_t* p, FOURCC id, uint32_t size) {
  PutLE32(p, id);
  PutLE32(p + 4, size);
}

void AppendChunk(std::vector<uint8_t>& out, FOURCC id, const void* data, uint32_t size) {
  AppendLE32(out, id);
  AppendLE32(out, size);
  AppendBytes(out, data, size);
  if (size & 1) out.push_back(0);
}

size_t AppendListHeader(std::vector<uint8_t>& out, FOURCC type, uint32_t size) {
  AppendLE32(out, kFccLIST);
  const size_t at = out.size();
  AppendLE32(out, size);
  AppendLE32(out, type);
  return at;
}

std::vector<ChunkRef> WalkChunks(const uint8_t* data, size_t size) {
  std::vector<ChunkRef> chunks;
  size_t pos = 0;
  while (pos + kChunkHeaderSize <= size) {
    const ChunkHeader h = GetChunkHeader(data + pos);
    const size_t start = pos + kChunkHeaderSize;
    if (h.size > size - start) break;
    ChunkRef ref;
    ref.id = h.id;
    ref.size = h.size;
    ref.offset = start;
    if (h.id == kFccLIST && h.size >= 4) {
      ref.listType = GetLE32(data + start);
      ref.offset = start + 4;
    }
    chunks.push_back(ref);
    pos = start + static_cast<size_t>(PadEven(h.size));
  }
  return chunks;
}

int64_t JunkDataSize(uint64_t position, uint32_t align) {
  const int64_t q = static_cast<int64_t>(position % align);
  if (q == 0) return -1;
  int64_t r = static_cast<int64_t>(align) - 8 - q;
  if (r < 0) r += align;
  return r;
}

void EncodeMainHeader(const MainAVIHeader& h, uint8_t out[kMainHeaderSize]) {
  const uint32_t v[14] = {h.dwMicroSecPerFrame, h.dwMaxBytesPerSec, h.dwPaddingGranularity,
                          h.dwFlags, h.dwTotalFrames, h.dwInitialFrames, h.dwStreams,
                          h.dwSuggestedBufferSize, h.dwWidth, h.dwHeight, h.dwReserved[0],
                          h.dwReserved[1], h.dwReserved[2], h.dwReserved[3]};
  for (int i = 0; i < 14; ++i) PutLE32(out + 4 * i, v[i]);
}

MainAVIHeader DecodeMainHeader(const uint8_t in[kMainHeaderSize]) {
  MainAVIHeader h;
  uint32_t* f[14] = {&h.dwMicroSecPerFrame, &h.dwMaxBytesPerSec, &h.dwPaddingGranularity,
                     &h.dwFlags, &h.dwTotalFrames, &h.dwInitialFrames, &h.dwStreams,
                     &h.dwSuggestedBufferSize, &h.dwWidth, &h.dwHeight, &h.dwReserved[0],
                     &h.dwReserved[1], &h.dwReserved[2], &h.dwReserved[3]};
  for (int i = 0; i < 14; ++i) *f[i] = GetLE32(in + 4 * i);
  return h;
}

void EncodeStreamHeader(const AVIStreamHeader& h, uint8_t out[kStreamHeaderSize]) {
  PutLE32(out + 0, h.fccType);
  PutLE32(out + 4, h.fccHandler);
  PutLE32(out + 8, h.dwFlags);
  PutLE16(out + 12, h.wPriority);
  PutLE16(out + 14, h.wLanguage);
  PutLE32(out + 16, h.dwInitialFrames);
  PutLE32(out + 20, h.dwScale);
  PutLE32(out + 24, h.dwRate);
  PutLE32(out + 28, h.dwStart);
  PutLE32(out + 32, h.dwLength);
  PutLE32(out + 36, h.dwSuggestedBufferSize);
  PutLE32(out + 40, h.dwQuality);
  PutLE32(out + 44, h.dwSampleSize);
  PutLE16(out + 48, static_cast<uint16_t>(h.rcLeft));
  PutLE16(out + 50, static_cast<uint16_t>(h.rcTop));
  PutLE16(out + 52, static_cast<uint16_t>(h.rcRight));
  PutLE16(out + 54, static_cast<uint16_t>(h.rcBottom));
}

AVIStreamHeader DecodeStreamHeader(const uint8_t* in, size_t size) {
  uint8_t b[kStreamHeaderSize] = {};
  std::memcpy(b, in, size < kStreamHeaderSize ? size : kStreamHeaderSize);
  AVIStreamHeader h;
  h.fccType = GetLE32(b + 0);
  h.fccHandler = GetLE32(b + 4);
  h.dwFlags = GetLE32(b + 8);
  h.wPriority = GetLE16(b + 12);
  h.wLanguage = GetLE16(b + 14);
  h.dwInitialFrames = GetLE32(b + 16);
  h.dwScale = GetLE32(b + 20);
  h.dwRate = GetLE32(b + 24);
  h.dwStart = GetLE32(b + 28);
  h.dwLength = GetLE32(b + 32);
  h.dwSuggestedBufferSize = GetLE32(b + 36);
  h.dwQuality = GetLE32(b + 40);
  h.dwSampleSize = GetLE32(b + 44);
  h.rcLeft = static_cast<int16_t>(GetLE16(b + 48));
  h.rcTop = static_cast<int16_t>(GetLE16(b + 50));
  h.rcRight = static_cast<int16_t>(GetLE16(b + 52));
  h.rcBottom = static_cast<int16_t>(GetLE16(b + 54));
  return h;
}

void AppendIdx1Entry(std::vector<uint8_t>& out, const AVIINDEXENTRY& e) {
  AppendLE32(out, e.ckid);
  AppendLE32(out, e.dwFlags);
  AppendLE32(out, e.dwChunkOffset);
  AppendLE32(out, e.dwChunkLength);
}

std::vector<AVIINDEXENTRY> ParseIdx1(const uint8_t* data, size_t size) {
  std::vector<AVIINDEXENTRY> entries;
  entries.reserve(size / kIdx1EntrySize);
  for (size_t pos = 0; pos + kIdx1EntrySize <= size; pos += kIdx1EntrySize) {
    const uint8_t* p = data + pos;
    entries.push_back({GetLE32(p), GetLE32(p + 4), GetLE32(p + 8), GetLE32(p + 12)});
  }
  return entries;
}

int StreamNumberOf(FOURCC ckid) {
  const auto c0 = static_cast<char>(ckid & 0xFF);
  const auto c1 = static_cast<char>((ckid >> 8) & 0xFF);
  if (c0 < '0' || c0 > '9' || c1 < '0' || c1 > '9') return -1;
  return (c0 - '0') * 10 + (c1 - '0');
}

FOURCC ChunkIdFor(int stream, const char* twoCC) {
  return mmioFOURCC(static_cast<char>('0' + (stream / 10) % 10),
                    static_cast<char>('0' + stream % 10), twoCC[0], twoCC[1]);
}

bool ParseSuperIndex(const uint8_t* data, size_t size, SuperIndex& out) {
  out = SuperIndex{};
  if (size < kSuperIndexHeaderSize) return false;
  out.wLongsPerEntry = GetLE16(data);
  out.bIndexSubType = data[2];
  out.bIndexType = data[3];
  out.nEntriesInUse = GetLE32(data + 4);
  out.dwChunkId = GetLE32(data + 8);
  const size_t room = (size - kSuperIndexHeaderSize) / kSuperIndexEntrySize;
  const size_t n = out.nEntriesInUse < room ? out.nEntriesInUse : room;
  out.entries.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = data + kSuperIndexHeaderSize + i * kSuperIndexEntrySize;
    out.entries.push_back({GetLE64(p), GetLE32(p + 8), GetLE32(p + 12)});
  }
  return true;
}

bool ParseStdIndex(const uint8_t* data, size_t size, std::vector<StdIndexEntry>& out) {
  if (size < kStdIndexHeaderSize) return false;
  const uint32_t inUse = GetLE32(data + 4);
  const uint64_t base = GetLE64(data + 12);
  const size_t room = (size - kStdIndexHeaderSize) / 8;
  if (inUse > room) return false;
  out.reserve(out.size() + inUse);
  for (size_t i = 0; i < inUse; ++i) {
    const uint8_t* p = data + kStdIndexHeaderSize + i * 8;
    const uint32_t sizeField = GetLE32(p + 4);
    out.push_back({base + GetLE32(p), sizeField & 0x7FFFFFFFu, (sizeField & 0x80000000u) == 0});
  }
  return true;
}

std::vector<uint8_t> MakeMjpegFormat(int32_t width, int32_t height) {
  std::vector<uint8_t> f;
  f.reserve(kMjpegFormatSize);
  AppendLE32(f, kMjpegFormatSize);
  AppendLE32(f, static_cast<uint32_t>(width));
  AppendLE32(f, static_cast<uint32_t>(height));
  AppendLE16(f, 1);
  AppendLE16(f, 24);
  AppendLE32(f, kFccMJPG);
  AppendLE32(f, static_cast<uint32_t>(static_cast<uint64_t>(width) * height * 3));
  for (int i = 0; i < 4; ++i) AppendLE32(f, 0);
  AppendLE32(f, 44);  // offset of the JPEG information
  AppendLE32(f, 24);  // its size
  AppendLE32(f, 0);   // baseline
  AppendLE32(f, 2);   // YCbCr
  AppendLE32(f, 8);   // bits per sample
  AppendLE32(f, 2);   // horizontal subsampling
  AppendLE32(f, 1);   // vertical subsampling
  return f;
}

uint32_t MicroSecPerFrame(uint32_t scale, uint32_t rate) {
  if (rate == 0) return 0;
  const uint64_t us = (static_cast<uint64_t>(scale) * 1000000u + rate / 2) / rate;
  return static_cast<uint32_t>(us);
}

}  // namespace platform::vfw
