#pragma once
// The layout of a recording's header block as it arrives from a camera or sits at the start of
// a recorded file: the fixed header, the section directory (tag, gap after the previous section,
// length, checksum), a 16-byte trailer entry, "VERS" and one 32-bit layout version per directory
// entry. Numbers are big-endian when the byte-order tag at 20 reads "MMMM", host order
// otherwise. Sections follow the header area: the first starts `gap` bytes after the header
// length H (byte 16), each further one `gap` bytes after the end of the previous one.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace fcdl {

inline constexpr size_t kChecksumOffset = 4;
inline constexpr size_t kFileLengthOffset = 8;
inline constexpr size_t kHeaderLengthOffset = 16;
inline constexpr size_t kByteOrderOffset = 20;
inline constexpr size_t kVersionOffset = 24;
inline constexpr size_t kHeaderWordsOffset = 32;  // six 16-bit words, 32 to 43
inline constexpr size_t kHeaderWordCount = 6;
inline constexpr size_t kSectionCountOffset = 44;
inline constexpr size_t kDirectoryOffset = 48;
inline constexpr size_t kDirectoryEntrySize = 16;
inline constexpr size_t kTrailerEntrySize = 16;
inline constexpr size_t kVersionTagSize = 4;

// Bytes from the start of the header to the end of the version list for `sections` entries:
// what the first piece of a header must hold.
constexpr uint64_t DirectoryBytes(uint64_t sections) {
  return kDirectoryOffset + kDirectoryEntrySize * sections + kTrailerEntrySize + kVersionTagSize +
         4 * sections;
}
// Offset of the layout version of directory entry `index`.
constexpr uint64_t VersionOffset(uint64_t sections, uint64_t index) {
  return kDirectoryOffset + kDirectoryEntrySize * sections + kTrailerEntrySize + kVersionTagSize +
         4 * index;
}

// A four-letter tag as it lies in memory (the bytes of the text, never byte-swapped).
constexpr uint32_t TagOf(std::string_view text) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) {
    const uint32_t c = i < text.size() ? static_cast<uint8_t>(text[i]) : 0u;
    v |= std::endian::native == std::endian::little ? c << (8 * i) : c << (8 * (3 - i));
  }
  return v;
}
inline uint32_t TagAt(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

inline constexpr uint32_t kTagFRAM = TagOf("FRAM");

// True when the header's byte-order tag says its numbers are big-endian.
inline bool IsBigEndianHeader(const uint8_t* header) {
  return std::memcmp(header + kByteOrderOffset, "MMMM", 4) == 0;
}

// A number of a header still in its file byte order (the tag at 20 decides).
inline uint32_t FileU32(const uint8_t* header, size_t offset) {
  const uint8_t* p = header + offset;
  if (IsBigEndianHeader(header))
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}
// A number of a header already in host order.
inline uint32_t HostU32(const uint8_t* header, size_t offset) {
  uint32_t v;
  std::memcpy(&v, header + offset, 4);
  return v;
}
inline uint16_t HostU16(const uint8_t* header, size_t offset) {
  uint16_t v;
  std::memcpy(&v, header + offset, 2);
  return v;
}

// One directory entry as a header buffer keeps it: the tag as stored, the gap, length and
// checksum of the directory (host order), the section's layout version, and where its data
// starts from the beginning of the header.
struct SectionEntry {
  uint32_t tag = 0;
  uint32_t gap = 0;
  uint32_t length = 0;
  uint32_t checksum = 0;
  uint32_t version = 0;
  uint64_t start = 0;
};
using SectionDirectory = std::vector<SectionEntry>;

}  // namespace fcdl
