#include "jd_pkvd_fc/pkvd/QvWkFpn.h"

#include <algorithm>

#include "jd_pkvd_fc/pkvd/PKVDFormat.h"

namespace jd_pkvd_fc {

QvWkFpn::QvWkFpn(std::span<const uint8_t> section, uint32_t layoutVersion, int firstColumn)
    : BaseFpn(layoutVersion), m_head(kHeadSize, section), m_firstColumn(firstColumn) {
  Load(section);
}

uint32_t QvWkFpn::GetTag() const { return kTagFPNP; }

int16_t QvWkFpn::GetFpnMode() const {
  switch (m_head.U16(48) & ~0x80u) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    case 3:
    case 4: return 3;
    case 6: return 6;
    case 9: return 9;
    case 10: return 10;
    case 11: return 11;
    default: return -1;
  }
}

uint8_t QvWkFpn::GetTableFlag(int table) const {
  return table >= 0 && table < 4 ? m_head.U8(104 + static_cast<size_t>(table)) : 0;
}

int64_t QvWkFpn::GetDataLength() const {
  const int64_t stored = int64_t{GetRecordLength()} - 128;
  return std::min<int64_t>(stored, static_cast<int64_t>(GetHeldDataLength()));
}

int64_t QvWkFpn::GetTableOffset(int table) const {
  if (table < 0 || table >= 4) return -1;
  return int64_t{m_head.U32(112 + 4 * static_cast<size_t>(table))} - 128;
}

uint16_t QvWkFpn::GetOffsetValue() const { return (m_head.U8(75) & 1) ? m_head.U16(76) : 0; }

void QvWkFpn::SetRecordLength(uint32_t v) {
  m_head.PutU32(8, v);
  m_head.PutU32(28, v - m_head.U32(24));
}

void QvWkFpn::SetFpnMode(int16_t mode) {
  const uint16_t kept = m_head.U16(48) & 0x80u;
  m_head.PutU16(48, static_cast<uint16_t>((static_cast<uint16_t>(mode) & ~0x80u) | kept));
}

void QvWkFpn::Load(std::span<const uint8_t> section) {
  const int64_t dataLength = int64_t{GetRecordLength()} - 128;
  if (dataLength > 0 && section.size() > kHeadSize)
    TakeTableData(section.subspan(kHeadSize),
                  std::min<uint64_t>(static_cast<uint64_t>(dataLength), section.size() - kHeadSize));
  SetupTables(GetFpnMode(), GetTableWidth(), GetTableHeight(), GetTableSize(), GetTableCount(),
              section, m_head.U32(112));
}

void QvWkFpn::SetupTables(int16_t mode, uint16_t w, uint16_t h, uint32_t s, uint16_t c,
                          std::span<const uint8_t> section, size_t source) {
  uint64_t n = uint64_t{w} * h * s * c;
  if (mode == 6) n *= 4;
  if (mode == 11) n *= 2;
  SetRecordLength(static_cast<uint32_t>(n + 128));
  SetFpnMode(mode);
  SetTableWidth(w);
  SetTableHeight(h);
  SetTableSize(static_cast<uint16_t>(s));
  SetTableCount(c);
  // Only what the section really holds is copied.
  const size_t available = source < section.size() ? section.size() - source : 0;
  const size_t length = static_cast<size_t>(std::min<uint64_t>(n, available));
  TakeTableData(length > 0 ? section.subspan(source, length) : std::span<const uint8_t>{}, length);
  if (mode == 9 || mode == 10 || mode == 11) ScanMarked(w, h);
}

void QvWkFpn::ScanMarked(uint16_t w, uint16_t h) {
  m_marked.clear();
  const uint8_t* data = GetData();
  const size_t held = GetHeldDataLength();
  // Entries are 4 bytes per pixel, row by row; the scan ends with the table data it holds.
  for (size_t y = 0; y < h; ++y) {
    for (size_t x = static_cast<size_t>(m_firstColumn); x < w; ++x) {
      const size_t entry = (y * w + x) * 4;
      if (data == nullptr || entry + 4 > held) return;
      if (data[entry] & 0x80) {
        m_marked.push_back({static_cast<int>(x), static_cast<int>(y), 0});
        if (m_marked.size() >= kMaxMarked) return;
      }
    }
  }
}

}  // namespace jd_pkvd_fc
