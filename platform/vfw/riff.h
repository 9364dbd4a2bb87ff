#pragma once
// The RIFF/AVI chunk layer that the AVIFile stand-in (vfw.h) and the AVI2 container share:
// four-character codes, little-endian fields, chunk and list headers, the AVI header records
// (avih, strh), the index records (idx1 entries, OpenDML super and standard indexes) and the
// motion-JPEG stream format. Everything here works on byte arrays, byte for byte as stored in
// files whatever the host's byte order; files are read and written by the callers.
//
// Parsers take the bytes they were given and never index past them: counts and sizes from a
// file are checked against the bytes actually present.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::vfw {

using FOURCC = uint32_t;

// A four-character code with its bytes in reading order when stored little-endian.
constexpr FOURCC mmioFOURCC(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
         (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
         (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}
// "MJPG" and the like; unprintable bytes as '?'.
std::string FourCCText(FOURCC code);
// Compares ignoring ASCII case ("vidc" and "VIDC").
bool FourCCEqualNoCase(FOURCC a, FOURCC b);

inline constexpr FOURCC kFccRIFF = mmioFOURCC('R', 'I', 'F', 'F');
inline constexpr FOURCC kFccLIST = mmioFOURCC('L', 'I', 'S', 'T');
inline constexpr FOURCC kFccAVI = mmioFOURCC('A', 'V', 'I', ' ');
inline constexpr FOURCC kFccAVIX = mmioFOURCC('A', 'V', 'I', 'X');
inline constexpr FOURCC kFccHdrl = mmioFOURCC('h', 'd', 'r', 'l');
inline constexpr FOURCC kFccAvih = mmioFOURCC('a', 'v', 'i', 'h');
inline constexpr FOURCC kFccStrl = mmioFOURCC('s', 't', 'r', 'l');
inline constexpr FOURCC kFccStrh = mmioFOURCC('s', 't', 'r', 'h');
inline constexpr FOURCC kFccStrf = mmioFOURCC('s', 't', 'r', 'f');
inline constexpr FOURCC kFccStrd = mmioFOURCC('s', 't', 'r', 'd');
inline constexpr FOURCC kFccStrn = mmioFOURCC('s', 't', 'r', 'n');
inline constexpr FOURCC kFccIndx = mmioFOURCC('i', 'n', 'd', 'x');
inline constexpr FOURCC kFccOdml = mmioFOURCC('o', 'd', 'm', 'l');
inline constexpr FOURCC kFccDmlh = mmioFOURCC('d', 'm', 'l', 'h');
inline constexpr FOURCC kFccJUNK = mmioFOURCC('J', 'U', 'N', 'K');
inline constexpr FOURCC kFccMovi = mmioFOURCC('m', 'o', 'v', 'i');
inline constexpr FOURCC kFccRec = mmioFOURCC('r', 'e', 'c', ' ');
inline constexpr FOURCC kFccIdx1 = mmioFOURCC('i', 'd', 'x', '1');
inline constexpr FOURCC kFccIx00 = mmioFOURCC('i', 'x', '0', '0');
inline constexpr FOURCC kFccTxts = mmioFOURCC('t', 'x', 't', 's');

inline constexpr FOURCC streamtypeVIDEO = mmioFOURCC('v', 'i', 'd', 's');
inline constexpr FOURCC streamtypeAUDIO = mmioFOURCC('a', 'u', 'd', 's');
inline constexpr FOURCC streamtypeTEXT = mmioFOURCC('t', 'x', 't', 's');
inline constexpr FOURCC ICTYPE_VIDEO = mmioFOURCC('v', 'i', 'd', 'c');

inline constexpr FOURCC kFccMJPG = mmioFOURCC('M', 'J', 'P', 'G');
inline constexpr FOURCC kFccDIB = mmioFOURCC('D', 'I', 'B', ' ');
inline constexpr FOURCC kFccVMJP = mmioFOURCC('V', 'M', 'J', 'P');
inline constexpr FOURCC kFccVMJG = mmioFOURCC('V', 'M', 'J', 'G');

// Main header flags.
inline constexpr uint32_t AVIF_HASINDEX = 0x10;
inline constexpr uint32_t AVIF_MUSTUSEINDEX = 0x20;
inline constexpr uint32_t AVIF_ISINTERLEAVED = 0x100;
inline constexpr uint32_t AVIF_TRUSTCKTYPE = 0x800;
inline constexpr uint32_t AVIF_WASCAPTUREFILE = 0x10000;
inline constexpr uint32_t AVIF_COPYRIGHTED = 0x20000;

// Index entry flags.
inline constexpr uint32_t AVIIF_LIST = 0x1;
inline constexpr uint32_t AVIIF_KEYFRAME = 0x10;
inline constexpr uint32_t AVIIF_NOTIME = 0x100;

// ---- little-endian fields ----

inline uint16_t GetLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t GetLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t GetLE64(const uint8_t* p) {
  return static_cast<uint64_t>(GetLE32(p)) | (static_cast<uint64_t>(GetLE32(p + 4)) << 32);
}
inline void PutLE16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutLE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void PutLE64(uint8_t* p, uint64_t v) {
  PutLE32(p, static_cast<uint32_t>(v));
  PutLE32(p + 4, static_cast<uint32_t>(v >> 32));
}

// Appends little-endian values to a byte vector.
void AppendLE16(std::vector<uint8_t>& out, uint16_t v);
void AppendLE32(std::vector<uint8_t>& out, uint32_t v);
void AppendLE64(std::vector<uint8_t>& out, uint64_t v);
void AppendBytes(std::vector<uint8_t>& out, const void* data, size_t size);

// Chunk data sizes are padded to an even byte count in files.
constexpr uint64_t PadEven(uint64_t n) { return n + (n & 1); }

// ---- chunks ----

inline constexpr size_t kChunkHeaderSize = 8;
inline constexpr size_t kListHeaderSize = 12;

struct ChunkHeader {
  FOURCC id = 0;
  uint32_t size = 0;
};
ChunkHeader GetChunkHeader(const uint8_t* p);
void PutChunkHeader(uint8_t* p, FOURCC id, uint32_t size);
// Appends a chunk: header, data and a pad byte when the size is odd.
void AppendChunk(std::vector<uint8_t>& out, FOURCC id, const void* data, uint32_t size);
// Appends "LIST", size, type (the caller appends the contents and patches the size).
size_t AppendListHeader(std::vector<uint8_t>& out, FOURCC type, uint32_t size = 0);

// The chunks directly inside a list's data (after its type), walked with bounds. Each entry's
// data lies within the given bytes; a chunk whose size runs past them ends the walk.
struct ChunkRef {
  FOURCC id = 0;
  FOURCC listType = 0;  // for "LIST" chunks
  size_t offset = 0;    // of the data (after the header; after the type for a LIST)
  uint32_t size = 0;    // data size as stored (a LIST's counts its type)
};
std::vector<ChunkRef> WalkChunks(const uint8_t* data, size_t size);

// JUNK data bytes that put the next "LIST" on an `align` boundary when written at `position`:
// 0 when already aligned (no JUNK chunk at all), else R = align - 8 - Q, plus align when
// negative, where Q = position mod align. Returns -1 when no JUNK chunk is needed.
int64_t JunkDataSize(uint64_t position, uint32_t align = 2048);

// ---- AVI header records ----

inline constexpr size_t kMainHeaderSize = 56;
inline constexpr size_t kStreamHeaderSize = 56;

struct MainAVIHeader {
  uint32_t dwMicroSecPerFrame = 0;
  uint32_t dwMaxBytesPerSec = 0;
  uint32_t dwPaddingGranularity = 0;
  uint32_t dwFlags = 0;
  uint32_t dwTotalFrames = 0;
  uint32_t dwInitialFrames = 0;
  uint32_t dwStreams = 0;
  uint32_t dwSuggestedBufferSize = 0;
  uint32_t dwWidth = 0;
  uint32_t dwHeight = 0;
  uint32_t dwReserved[4] = {0, 0, 0, 0};
};
void EncodeMainHeader(const MainAVIHeader& h, uint8_t out[kMainHeaderSize]);
MainAVIHeader DecodeMainHeader(const uint8_t in[kMainHeaderSize]);

struct AVIStreamHeader {
  FOURCC fccType = 0;
  FOURCC fccHandler = 0;
  uint32_t dwFlags = 0;
  uint16_t wPriority = 0;
  uint16_t wLanguage = 0;
  uint32_t dwInitialFrames = 0;
  uint32_t dwScale = 0;
  uint32_t dwRate = 0;
  uint32_t dwStart = 0;
  uint32_t dwLength = 0;
  uint32_t dwSuggestedBufferSize = 0;
  uint32_t dwQuality = 0;
  uint32_t dwSampleSize = 0;
  int16_t rcLeft = 0, rcTop = 0, rcRight = 0, rcBottom = 0;
};
void EncodeStreamHeader(const AVIStreamHeader& h, uint8_t out[kStreamHeaderSize]);
// Shorter data (older files write 48 bytes) leaves the missing fields 0.
AVIStreamHeader DecodeStreamHeader(const uint8_t* in, size_t size);

// ---- index records ----

inline constexpr size_t kIdx1EntrySize = 16;
struct AVIINDEXENTRY {
  FOURCC ckid = 0;
  uint32_t dwFlags = 0;
  uint32_t dwChunkOffset = 0;
  uint32_t dwChunkLength = 0;
};
void AppendIdx1Entry(std::vector<uint8_t>& out, const AVIINDEXENTRY& e);
// The whole entries of an idx1 chunk's data (a trailing partial entry is ignored).
std::vector<AVIINDEXENTRY> ParseIdx1(const uint8_t* data, size_t size);

// Stream number of a chunk id "NNxx" (two decimal digits), or -1.
int StreamNumberOf(FOURCC ckid);
// "NN" + the two-character code, e.g. ChunkIdFor(0, "db") = "00db".
FOURCC ChunkIdFor(int stream, const char* twoCC);

// OpenDML super index ("indx" data).
inline constexpr size_t kSuperIndexHeaderSize = 24;
inline constexpr size_t kSuperIndexEntrySize = 16;
struct SuperIndexEntry {
  uint64_t qwOffset = 0;
  uint32_t dwSize = 0;
  uint32_t dwDuration = 0;
};
struct SuperIndex {
  uint16_t wLongsPerEntry = 0;
  uint8_t bIndexSubType = 0;
  uint8_t bIndexType = 0;
  uint32_t nEntriesInUse = 0;
  FOURCC dwChunkId = 0;
  std::vector<SuperIndexEntry> entries;  // the entries in use that lie within the data
};
bool ParseSuperIndex(const uint8_t* data, size_t size, SuperIndex& out);

// OpenDML standard index ("ix##" data): entries with absolute data positions.
inline constexpr size_t kStdIndexHeaderSize = 24;
struct StdIndexEntry {
  uint64_t offset = 0;  // file position of the chunk's data
  uint32_t size = 0;    // without the key-frame bit
  bool key = true;
};
bool ParseStdIndex(const uint8_t* data, size_t size, std::vector<StdIndexEntry>& out);

// ---- formats ----

// The 68-byte motion-JPEG stream format: BITMAPINFOHEADER {68, width, height, 1 plane, 24 bits,
// "MJPG", width × height × 3, 0 ...}, then the offset 44 and the JPEG information block (size
// 24, baseline, YCbCr, 8 bits, subsampling 2 × 1).
inline constexpr size_t kMjpegFormatSize = 68;
std::vector<uint8_t> MakeMjpegFormat(int32_t width, int32_t height);

// Rounded-half-up microseconds per frame for scale / rate, computed in 64 bits; 0 for rate 0.
uint32_t MicroSecPerFrame(uint32_t scale, uint32_t rate);

}  // namespace platform::vfw
