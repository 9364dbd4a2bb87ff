#include "jd_pkvd_fc/pkvd/FpnSections.h"

#include <algorithm>
#include <cstring>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/PKVDFormat.h"

namespace jd_pkvd_fc {

// ---- BaseFpn ----

BaseFpn::~BaseFpn() = default;

int16_t BaseFpn::GetFpnMode() const { return -1; }
const uint8_t* BaseFpn::GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
uint16_t BaseFpn::GetFpnWordD() const { return 0; }
uint16_t BaseFpn::GetOffsetValue() const { return 0; }
uint16_t BaseFpn::GetTableParamP(int) const { return 16; }
uint16_t BaseFpn::GetTableParamQ(int) const { return 511; }

const uint8_t* BaseFpn::GetTable(int table) const {
  const int64_t offset = GetTableOffset(table);
  if (GetData() == nullptr || offset < 0 || static_cast<uint64_t>(offset) >= m_heldLength)
    return nullptr;
  return GetData() + offset;
}

std::span<const uint8_t> BaseFpn::GetPlaneBytes(int plane) const {
  const int64_t offset = GetTableOffset(plane);
  if (GetData() == nullptr || offset < 0 || static_cast<uint64_t>(offset) >= m_heldLength)
    return {};
  return {GetData() + offset, m_heldLength - static_cast<size_t>(offset)};
}

uint8_t BaseFpn::GetPlaneParam(int k) const { return k >= 0 && k < 4 ? GetTableFlag(k) : 0; }

void BaseFpn::TakeTableData(std::span<const uint8_t> source, size_t length) {
  length = std::min(length, source.size());
  m_data.assign(2 * length, 0);
  if (length > 0) std::memcpy(m_data.data(), source.data(), length);
  m_heldLength = length;
  if (length == 0) m_data.clear();
}

// ---- JD and F2 ----

int64_t GnFpn::GetDataLength() const {
  const int64_t stored = int64_t{GetRecordLength()} - 128;
  return stored <= 0 ? stored : static_cast<int64_t>(GetHeldDataLength());
}

GnFpn::GnFpn(std::span<const uint8_t> section, uint32_t layoutVersion)
    : BaseFpn(layoutVersion), m_head(kHeadSize, section) {
  const int64_t dataLength = int64_t{GetRecordLength()} - 128;
  if (dataLength > 0 && section.size() > kHeadSize) {
    // The record length is the file's word: only what the section really holds is copied.
    const size_t available = section.size() - kHeadSize;
    TakeTableData(section.subspan(kHeadSize),
                  std::min<uint64_t>(static_cast<uint64_t>(dataLength), available));
  }
}

uint32_t GnFpn::GetTag() const { return kTagFPNP; }

int16_t GnFpn::GetFpnMode() const {
  const uint16_t word = m_head.U16(48);
  if (word & 0x8000u) return -1;
  switch (word & ~0x80u) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    case 3:
    case 4: return 3;
    case 6: return 6;
    default: return -1;
  }
}

uint8_t GnFpn::GetTableFlag(int table) const {
  return ValidTable(table) ? m_head.U8(104 + static_cast<size_t>(table)) : 0;
}

uint8_t GnFpn::GetPlaneParam(int k) const {
  return k >= 0 && k < 8 ? m_head.U8(104 + static_cast<size_t>(k)) : 0;
}

int64_t GnFpn::GetTableOffset(int table) const {
  if (!ValidTable(table)) return -1;
  return int64_t{m_head.U32(112 + 4 * static_cast<size_t>(table))} - 128;
}

uint16_t GnFpn::GetOffsetValue() const { return (m_head.U8(75) & 1) ? m_head.U16(76) : 0; }

uint16_t GnFpn::GetTableParamP(int table) const {
  return ValidTable(table) ? m_head.U16(78 + 2 * static_cast<size_t>(table)) : 0;
}

uint16_t GnFpn::GetTableParamQ(int table) const {
  return ValidTable(table) ? m_head.U16(86 + 2 * static_cast<size_t>(table)) : 0;
}

std::vector<uint8_t> F2Fpn::EmptyRecord() {
  std::vector<uint8_t> r(kHeadSize, 0);
  uint8_t* p = r.data();
  FccToBytes(Fcc("CmnH"), p);
  StoreBE16(p + 12, 1);
  p[14] = 1;
  FccToBytes(kTagFPNP, p + 16);
  StoreBE16(p + 20, 1);
  StoreBE16(p + 22, 1);
  StoreBE32(p + 24, 32);
  FccToBytes(Fcc("FPN4"), p + 32);
  StoreBE16(p + 36, 1);
  FccToBytes(Fcc("FPN4"), p + 40);
  FccToBytes(Fcc("BIN "), p + 44);
  StoreBE16(p + 50, 1);
  return r;
}

// ---- vi ----

ViFpn::ViFpn(std::span<const uint8_t> section) : BaseFpn(kLayoutVi), m_head(kHeadSize, section) {
  const size_t tableLength = size_t{GetTableWidth()} * GetTableHeight();
  if (tableLength > 0 && section.size() > kHeadSize)
    TakeTableData(section.subspan(kHeadSize), std::min(tableLength, section.size() - kHeadSize));
}

uint32_t ViFpn::GetTag() const { return kTagFPNP; }

int64_t ViFpn::GetDataLength() const {
  return std::min<int64_t>(int64_t{GetTableWidth()} * GetTableHeight(),
                           static_cast<int64_t>(GetHeldDataLength()));
}

}  // namespace jd_pkvd_fc
