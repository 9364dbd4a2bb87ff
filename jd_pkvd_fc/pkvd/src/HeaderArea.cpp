#include "jd_pkvd_fc/pkvd/src/HeaderArea.h"

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/Crc32Mpeg2.h"

namespace jd_pkvd_fc::detail {

std::vector<uint8_t> BuildHeaderArea(PKVDHeadder& header, std::span<const PKVDSectionEntry> entries,
                                     std::span<const uint32_t> versions, bool checksum) {
  const uint64_t n = entries.size();
  const uint64_t H = HeadLengthFor(n);
  std::vector<uint8_t> area(H, 0);
  const bool be = header.IsBigEndian();

  uint64_t length = 2 * H;  // header area and trailer
  for (size_t i = 0; i < entries.size(); ++i) {
    const PKVDSectionEntry& e = entries[i];
    uint8_t* p = area.data() + kFixedHeaderSize + kSectionEntrySize * i;
    FccToBytes(e.m_fccTag, p);
    Store32(p + 4, e.m_offset, be);
    Store32(p + 8, e.m_length, be);
    Store32(p + 12, e.m_CRC, be);
    length += uint64_t{e.m_offset} + e.m_length;
  }
  const uint64_t rounded = (length + 255) / 256 * 256;

  uint8_t* trailer = area.data() + TrailerEntryOffset(n);
  FccToBytes(kTagTRIL, trailer);
  Store32(trailer + 4, static_cast<uint32_t>(rounded - length), be);
  Store32(trailer + 8, static_cast<uint32_t>(H), be);

  uint8_t* vers = area.data() + VersionListOffset(n);
  FccToBytes(kTagVERS, vers);
  for (size_t i = 0; i < entries.size(); ++i)
    Store32(vers + 4 + 4 * i, i < versions.size() ? versions[i] : 0, be);

  for (size_t i = H - kFillMarkSize; i < H; ++i) area[i] = kFillMark;

  header.m_HeadLength = static_cast<uint32_t>(H);
  header.m_nSections = static_cast<uint32_t>(n);
  header.m_Length = rounded;
  header.m_CRC = 0;
  StoreFixedHeader(header, area.data());
  if (checksum) {
    header.m_CRC = Crc32Mpeg2(area.data() + 8, H - 8);
    Store32(area.data() + 4, header.m_CRC, be);
  }
  return area;
}

}  // namespace jd_pkvd_fc::detail
