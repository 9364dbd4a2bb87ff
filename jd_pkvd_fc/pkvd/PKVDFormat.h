#pragma once
// The bytes of a PKVD recorded file's header area: the 48-byte fixed header, the 16-byte section
// entries, the trailer entry, the "VERS" list of layout versions and the fill. A header area is
// H bytes long, H = 84 + 20n rounded up to a multiple of 256 for n sections, and the file repeats
// it as its trailer.

#include <cstddef>
#include <cstdint>

#include "jd_pkvd_fc/pkvd/FourCC.h"

namespace jd_pkvd_fc {

inline constexpr uint32_t kTagPKVD = Fcc("PKVD");
inline constexpr uint32_t kTagTRIL = Fcc("TRIL");
inline constexpr uint32_t kTagVERS = Fcc("VERS");
inline constexpr uint32_t kByteOrderMMMM = Fcc("MMMM");  // numbers stored big-endian

inline constexpr uint32_t kTagGENP = Fcc("GENP");
inline constexpr uint32_t kTagFSZP = Fcc("FSZP");
inline constexpr uint32_t kTagFSZ0 = Fcc("FSZ0");
inline constexpr uint32_t kTagDSPP = Fcc("DSPP");
inline constexpr uint32_t kTagFPNP = Fcc("FPNP");
inline constexpr uint32_t kTagDFCT = Fcc("DFCT");
inline constexpr uint32_t kTagFTIM = Fcc("FTIM");
inline constexpr uint32_t kTagETIM = Fcc("ETIM");
inline constexpr uint32_t kTagPLAY = Fcc("PLAY");
inline constexpr uint32_t kTagPLY0 = Fcc("PLY0");
inline constexpr uint32_t kTagSEGM = Fcc("SEGM");
inline constexpr uint32_t kTagBRST = Fcc("BRST");
inline constexpr uint32_t kTagLUT = Fcc(" LUT");
inline constexpr uint32_t kTagFRAM = Fcc("FRAM");

// Layout versions carried in the version list; the camera family follows from them.
inline constexpr uint32_t kLayoutVi = 0x3200;
inline constexpr uint32_t kLayoutF2 = 0x20000;
inline constexpr uint32_t kLayoutQv = 0x30000;
inline constexpr uint32_t kLayoutQv1 = 0x30001;
inline constexpr uint32_t kLayoutV4 = 0x40000;
inline constexpr uint32_t kLayoutWk = 0x50000;
inline constexpr uint32_t kLayoutWkPlay2 = 0x50001;
inline constexpr uint32_t kLayoutRefused = 0x60000;

inline constexpr uint32_t kNewFileVersion = 0x10000;  // m_Version of a new writer

inline constexpr size_t kFixedHeaderSize = 48;
inline constexpr size_t kSectionEntrySize = 16;
inline constexpr size_t kFillMarkSize = 16;  // the 0x55 bytes that end the header area
inline constexpr uint8_t kFillMark = 0x55;

// Header-area length for n section entries: 84 + 20n rounded up to a multiple of 256.
constexpr uint64_t HeadLengthFor(uint64_t sections) {
  return (84 + 20 * sections + 255) / 256 * 256;
}
// Offset of the trailer entry and of the "VERS" list for n entries.
constexpr uint64_t TrailerEntryOffset(uint64_t sections) { return 48 + 16 * sections; }
constexpr uint64_t VersionListOffset(uint64_t sections) { return 64 + 16 * sections; }
// Bytes of a header area that hold the fixed header, table, trailer entry and version list.
constexpr uint64_t HeaderAreaUsed(uint64_t sections) { return 68 + 20 * sections; }

// The fixed header with its numbers in machine order. The words at 28, 32 and 34 are kept as
// the bytes stored in the file: they are carried, never reordered.
struct PKVDHeadder {
  uint32_t m_fccTag = kTagPKVD;
  uint32_t m_CRC = 0;              // reversed CRC of bytes 8..H-1; 0 = no checksum
  uint64_t m_Length = 0;           // file length, header area and trailer included
  uint32_t m_HeadLength = 0;       // H
  uint32_t m_fccByteOrder = kByteOrderMMMM;
  uint32_t m_Version = kNewFileVersion;
  uint8_t m_Reserved28[4] = {};    // offset 28, carried
  uint8_t m_CarriedWord[2] = {};   // offset 32, carried
  uint8_t m_HeadWord[2] = {};      // offset 34, a big-endian value for the frame-size section
  uint16_t m_FrameInfoFlags = 0;   // offset 36
  uint16_t m_InterleaveUnit = 0;   // offset 38
  uint16_t m_FrameInfoWord = 0;    // offset 40
  uint16_t m_ReservedWord = 0;     // offset 42, carried
  uint32_t m_nSections = 0;

  bool IsBigEndian() const { return m_fccByteOrder == kByteOrderMMMM; }
  // The head word at 34 taken big-endian.
  int16_t GetHeadWord() const;
  void SetHeadWord(int16_t value);
};

// A section entry as it stands in the file: the gap is counted from the end of the previous
// section's data (from H for the first).
struct PKVDSectionEntry {
  uint32_t m_fccTag = 0;
  uint32_t m_offset = 0;  // gap
  uint32_t m_length = 0;
  uint32_t m_CRC = 0;     // reversed CRC of the data; 0 = no checksum
};

// The fixed header from its 48 stored bytes, numbers taken in the order `m_fccByteOrder` names.
PKVDHeadder ParseFixedHeader(const uint8_t* bytes);
// The fixed header into 48 bytes, numbers in the order `m_fccByteOrder` names.
void StoreFixedHeader(const PKVDHeadder& header, uint8_t* bytes);

}  // namespace jd_pkvd_fc
