#pragma once
// Test fixtures for recorded files: records with chosen values at chosen offsets, and whole PKVD
// files of any family composed from such records (header area, section table, version list,
// fill, checksums and trailer computed here, independently of the writer under test).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace jd_pkvd_fc::testing {

// A record of fixed size with big-endian numbers and characters placed at offsets.
class RecordBuilder {
 public:
  explicit RecordBuilder(size_t size) : m_bytes(size, 0) {}

  RecordBuilder& U8(size_t offset, uint8_t value);
  RecordBuilder& BE16(size_t offset, uint16_t value);
  RecordBuilder& BE32(size_t offset, uint32_t value);
  RecordBuilder& Chars(size_t offset, std::string_view text);  // no terminator added
  RecordBuilder& Bytes(size_t offset, std::span<const uint8_t> bytes);
  // A 12-byte block time stamp (year 16-bit, month, day, spare, hour, minute, second,
  // millisecond 16-bit, sub-millisecond field 16-bit).
  RecordBuilder& Stamp(size_t offset, uint16_t year, uint8_t month, uint8_t day, uint8_t hour,
                       uint8_t minute, uint8_t second, uint16_t millisecond, uint16_t fraction);
  RecordBuilder& S32(size_t offset, int32_t value) { return BE32(offset, static_cast<uint32_t>(value)); }
  // The common record header as the system builds it ("CmnH", length, revision 1, tag, name,
  // "BIN "), revision overridable.
  RecordBuilder& CommonHeader(std::string_view tag, uint32_t length, std::string_view name,
                              uint16_t revision = 1);

  const std::vector<uint8_t>& Get() const { return m_bytes; }
  std::vector<uint8_t> Build() const { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
};

struct FixtureSection {
  std::string tag;                // four characters
  uint32_t version = 0;           // layout version in the "VERS" list
  std::vector<uint8_t> data;      // section data
  uint32_t gap = 0;               // zero bytes before the data
  std::optional<uint32_t> crc;    // stored checksum; computed from the data when absent
  std::optional<uint32_t> length; // table length; the data size when absent
};

class PkvdFileBuilder {
 public:
  // Section with computed checksum and no gap.
  PkvdFileBuilder& Add(std::string tag, uint32_t version, std::vector<uint8_t> data);
  PkvdFileBuilder& Add(FixtureSection section);

  // Numbers least significant byte first under the byte-order word "IIII".
  PkvdFileBuilder& LittleEndian();
  // Stored header checksum; computed when never set. Pass 0 for "no checksum".
  PkvdFileBuilder& HeaderCrc(uint32_t stored);
  PkvdFileBuilder& Version(uint32_t version);
  // Values of the fixed-header words at 28 (4 bytes), 32, 34 and 36..42, as stored bytes.
  PkvdFileBuilder& FixedBytes(size_t offset, std::vector<uint8_t> bytes);
  // Stored H and n instead of the computed ones (the area is still laid out for the real n).
  PkvdFileBuilder& StoredHeadLength(uint32_t h);
  PkvdFileBuilder& StoredSectionCount(uint32_t n);
  // Trailer straight after the last section (recordings converted from vi media) instead of
  // the end fill to a multiple of 256.
  PkvdFileBuilder& NoEndFill();

  std::vector<uint8_t> Build() const;
  // Builds and writes the file; returns the path.
  std::string WriteTo(const std::string& path) const;
  // The header area alone, as Build() lays it out.
  std::vector<uint8_t> BuildHeaderArea() const;

 private:
  std::vector<FixtureSection> m_sections;
  bool m_littleEndian = false;
  std::optional<uint32_t> m_headerCrc;
  uint32_t m_version = 0x10000;
  std::vector<std::pair<size_t, std::vector<uint8_t>>> m_fixed;
  std::optional<uint32_t> m_storedH;
  std::optional<uint32_t> m_storedN;
  bool m_endFill = true;
};

// After bytes of a built file's sections were changed in place: every section checksum that is
// not 0 and the header checksum taken again, and the trailer (the last H bytes) made the header
// area's copy again, so that the file is whole as a camera would send it.
void ResealChecksums(std::vector<uint8_t>& file);

// CRC-32/MPEG-2 register (not reversed), bit by bit: the reference for checksum tests.
uint32_t ReferenceCrcRegister(std::span<const uint8_t> bytes);

// A fresh temporary folder, removed with everything in it at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return m_path; }
  std::string File(std::string_view name) const { return m_path + "/" + std::string(name); }

 private:
  std::string m_path;
};

void WriteFile(const std::string& path, std::span<const uint8_t> bytes);
std::vector<uint8_t> ReadFile(const std::string& path);

}  // namespace jd_pkvd_fc::testing
