#include "jd_pkvd_fc/pkvd/RawCameraFile.h"

#include <algorithm>
#include <cstring>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/FourCC.h"
#include "jd_pkvd_fc/pkvd/PKVDFormat.h"
#include "ulvolib/Utility/ulvoException.h"

namespace jd_pkvd_fc {
namespace {

constexpr const char* kRawCameraFileSource = "BaseRawFile";
constexpr const char* kReadError = "RawFile read error ";

[[noreturn]] void Raise(int line, int code, std::string text) {
  throw ulvo::ulvoException(kRawCameraFileSource, line, code, 0, std::move(text));
}

}  // namespace

// ---- header ----

baseRawFile::baseRawFile(const std::string& path, const std::string& tag)
    : ulvoRfile(path), m_strTag(tag) {
  m_Header.fill(0);
  std::memcpy(m_Header.data(), tag.data(), std::min<size_t>(tag.size(), 8));
  if (!IsValid()) Raise(24, 1, "can't open " + path);
  ReadHeader();
}

baseRawFile::~baseRawFile() = default;

uint32_t baseRawFile::Field(size_t offset) const {
  uint32_t v;
  std::memcpy(&v, m_Header.data() + offset, sizeof v);
  return v;
}

std::string baseRawFile::GetDeviceCode() const {
  return std::string(reinterpret_cast<const char*>(m_Header.data() + 20), 4);
}

uint32_t baseRawFile::ReadHeader() {
  if (!IsValid()) return 0;
  std::array<uint8_t, kHeaderSize> bytes{};
  size_t got = 0;
  try {
    got = ReadBytes(bytes.data(), kHeaderSize);
  } catch (const ulvoRfile::XRead&) {
    Raise(66, 3, kReadError);
  }
  if (got < kHeaderSize) Raise(47, 3, kReadError);
  if (std::string(reinterpret_cast<const char*>(bytes.data()), 8) != m_strTag)
    Raise(51, 6, "RawFile tag check error ");
  const bool bigEndian = std::memcmp(bytes.data() + 8, "MMMM", 4) == 0;
  m_Header = bytes;
  // The numbers are kept in host order; the device code and the bytes from 48 on stay.
  for (size_t offset : {12, 16, 24, 28, 32, 36, 40, 44}) {
    const uint32_t v = Load32(bytes.data() + offset, bigEndian);
    std::memcpy(m_Header.data() + offset, &v, sizeof v);
  }
  return kHeaderSize;
}

// ---- section objects ----

RawPlay::RawPlay(int32_t firstFrame, int32_t lastFrame, uint8_t modeByte)
    : m_first(firstFrame),
      m_last(lastFrame),
      m_recFirst(firstFrame),
      m_recLast(lastFrame),
      m_mode(modeByte == 1 ? 0 : 100) {}

uint32_t RawPlay::GetTag() const { return kTagPLAY; }
int32_t RawPlay::GetTotalFrames() const {
  return static_cast<int32_t>(int64_t{m_last} - m_first + 1);
}

RawFsz::RawFsz(uint32_t frameBytes, uint16_t width, uint16_t height)
    : BaseFsz(0), m_frameBytes(frameBytes), m_width(width), m_height(height) {}

int16_t RawPlay::CodeOf(int16_t code, std::initializer_list<int16_t> table) {
  return code >= 0 && static_cast<size_t>(code) < table.size() ? table.begin()[code] : int16_t{-1};
}

int16_t RawPlay::GetChroma() const {
  static constexpr int16_t kChroma[] = {0, 25, 50, 75, 100, 150, 200};
  return m_mode >= 0 && m_mode <= 6 ? kChroma[m_mode] : static_cast<int16_t>(m_mode);
}

uint32_t RawFpn::GetTag() const { return kTagFPNP; }

int16_t RawFpn::GetFpnMode() const {
  switch (m_patternType) {
    case 0: case 1: case 2: return m_patternType;
    case 3: case 4: return 3;
    case 6: return 6;
    default: return -1;
  }
}

// ---- the camera raw file ----

veyRowFile::veyRowFile(const std::string& path) : baseRawFile(path, "veyRAWIM") {
  const uint32_t first = GetFirstFrame();
  const uint32_t count = GetFrameCount();
  const uint32_t frameSize = GetFrameSize();
  // A frame cannot be larger than the file that holds it: the buffer is bounded by the file.
  const int64_t fileSize = GetFileSize();
  if (fileSize < 0 || uint64_t{frameSize} > static_cast<uint64_t>(fileSize)) Raise(__LINE__, 3, kReadError);
  m_pGen = std::make_unique<RawGen>(GetDeviceCode());
  m_pPlay = std::make_unique<RawPlay>(static_cast<int32_t>(first),
                                      static_cast<int32_t>(int64_t{first} + count - 1), GetPlayMode());
  m_pFsz = std::make_unique<RawFsz>(frameSize, static_cast<uint16_t>(GetWidth()),
                                    static_cast<uint16_t>(GetHeight()));
  m_pFpn = std::make_unique<RawFpn>();
  m_pFrameBuffer.assign(frameSize, 0);
  m_nFirstFrame = first;
  m_nDataOffset = GetDataOffset();
  m_built = 1;
}

veyRowFile::~veyRowFile() = default;

size_t veyRowFile::ReadFrame(uint32_t frame, uint8_t* buffer) {
  // Only frames of the file's range are read; offsets are computed in 64 bits.
  if (frame < m_nFirstFrame || uint64_t{frame} - m_nFirstFrame >= GetFrameCount())
    Raise(__LINE__, 3, kReadError);
  const uint64_t position =
      uint64_t{m_nDataOffset} + (uint64_t{frame} - m_nFirstFrame) * uint64_t{GetFrameSize()};
  SeekFile(static_cast<int64_t>(position), kFromBegin);
  return ReadBytes(buffer, GetFrameSize());
}

uint8_t* veyRowFile::GetFrame(uint32_t frame) {
  if (ReadFrame(frame, m_pFrameBuffer.data()) < m_pFrameBuffer.size()) Raise(__LINE__, 3, kReadError);
  return m_pFrameBuffer.data();
}

}  // namespace jd_pkvd_fc
