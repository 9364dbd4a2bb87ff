#include "jd_pkvd_fc/pkvd/DefectSection.h"

#include <algorithm>
#include <cstring>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/FourCC.h"
#include "jd_pkvd_fc/pkvd/PKVDFormat.h"

namespace jd_pkvd_fc {

// ---- BaseDefect ----

BaseDefect::~BaseDefect() = default;
int32_t BaseDefect::GetBinWord1() const { return -1; }
uint32_t BaseDefect::GetDefectCount() const { return static_cast<uint32_t>(m_list.size()); }

size_t BaseDefect::GetDefectPoints(uint8_t* buffer) const {
  for (size_t i = 0; i < m_list.size(); ++i) {
    StoreBE16(buffer + 4 * i, static_cast<uint16_t>(m_list[i].x));
    StoreBE16(buffer + 4 * i + 2, static_cast<uint16_t>(m_list[i].y));
  }
  return m_list.size();
}

size_t BaseDefect::CopyPoints(uint16_t* out) const {
  for (size_t i = 0; i < m_list.size(); ++i) {
    out[2 * i] = static_cast<uint16_t>(m_list[i].x);
    out[2 * i + 1] = static_cast<uint16_t>(m_list[i].y);
  }
  return m_list.size();
}

const std::vector<Point2D<int>>& BaseDefect::GetDefectList() const { return m_list; }

void BaseDefect::AddDefect(const Point2D<int>& point) {
  m_changed = true;
  m_list.push_back(point);
}

void BaseDefect::AddDefects(size_t count, const uint8_t* bytes) {
  m_list.reserve(m_list.size() + count);
  for (size_t i = 0; i < count; ++i) {
    m_list.push_back({static_cast<int16_t>(LoadBE16(bytes + 4 * i)),
                      static_cast<int16_t>(LoadBE16(bytes + 4 * i + 2)), 0});
  }
}

// ---- GnDefect ----

GnDefect::GnDefect() {
  uint8_t* r = m_record.data();
  FccToBytes(Fcc("CmnH"), r);
  StoreBE32(r + 8, 64);
  StoreBE16(r + 12, 0x0100);
  r[14] = 1;
  FccToBytes(kTagDFCT, r + 16);
  StoreBE16(r + 20, 1);
  StoreBE16(r + 22, 1);
  StoreBE32(r + 24, 32);
  StoreBE32(r + 28, 32);
  FccToBytes(Fcc("DFC "), r + 32);
  StoreBE16(r + 36, 1);
  StoreBE16(r + 38, 1);
  FccToBytes(Fcc("DFC "), r + 40);
  FccToBytes(Fcc("BIN "), r + 44);
  StoreBE16(r + 48, 1);
  StoreBE16(r + 50, 1);
  StoreBE16(r + 62, 64);
}

GnDefect::GnDefect(std::span<const uint8_t> section) {
  std::copy_n(section.begin(), std::min(section.size(), kHeadSize), m_record.begin());
  const size_t count = LoadBE16(m_record.data() + 56);
  const int16_t listOffset = static_cast<int16_t>(LoadBE16(m_record.data() + 62));
  if (count == 0 || listOffset < 0 || static_cast<size_t>(listOffset) >= section.size()) return;
  // Only the pairs the section really holds are read.
  const size_t held = (section.size() - static_cast<size_t>(listOffset)) / 4;
  BaseDefect::AddDefects(std::min(count, held), section.data() + listOffset);
}

GnDefect::GnDefect(const BaseDefect& other) : BaseDefect(other) {
  if (const auto* gn = dynamic_cast<const GnDefect*>(&other))
    m_record = gn->m_record;
  else
    *this = GnDefect();
  m_list = other.GetDefectList();
  m_changed = other.IsChanged();
  m_layoutVersion = other.GetLayoutVersion();
}

uint32_t GnDefect::GetTag() const { return kTagDFCT; }
uint32_t GnDefect::GetRecordLength() const { return LoadBE32(m_record.data() + 8); }
int16_t GnDefect::GetRecordRevision() const { return static_cast<int16_t>(LoadBE16(m_record.data() + 12)); }
int32_t GnDefect::GetBinWord1() const { return LoadBE16(m_record.data() + 48); }
uint16_t GnDefect::GetBinWord2() const { return LoadBE16(m_record.data() + 50); }
uint16_t GnDefect::GetBinWord3() const { return LoadBE16(m_record.data() + 52); }
uint16_t GnDefect::GetAreaWidth() const { return LoadBE16(m_record.data() + 58); }
uint16_t GnDefect::GetAreaHeight() const { return LoadBE16(m_record.data() + 60); }
uint32_t GnDefect::GetDefectCount() const { return LoadBE16(m_record.data() + 56); }

uint16_t GnDefect::Put16(size_t offset, uint16_t v) {
  StoreBE16(m_record.data() + offset, v);
  return v;
}

void GnDefect::Grow(uint32_t bytes, uint32_t count) {
  uint8_t* r = m_record.data();
  StoreBE32(r + 8, LoadBE32(r + 8) + bytes);
  StoreBE16(r + 54, static_cast<uint16_t>(LoadBE16(r + 54) + bytes));
  StoreBE16(r + 56, static_cast<uint16_t>(GetDefectCount() + count));
  StoreBE32(r + 28, LoadBE32(r + 28) + bytes);
}

void GnDefect::AddDefect(const Point2D<int>& point) {
  Grow(4, 1);
  BaseDefect::AddDefect(point);
}

void GnDefect::AddDefects(size_t count, const uint8_t* bytes) {
  Grow(static_cast<uint32_t>(4 * count), static_cast<uint32_t>(count));
  BaseDefect::AddDefects(count, bytes);
}

std::vector<uint8_t> GnDefect::BuildSection() const {
  std::vector<uint8_t> out(m_record.begin(), m_record.end());
  const size_t listOffset = std::max<size_t>(LoadBE16(m_record.data() + 62), kHeadSize);
  out.resize(listOffset + 4 * m_list.size(), 0);
  GetDefectPoints(out.data() + listOffset);
  return out;
}

Point2D<int> GnDefect::ToFramePoint(const Point2D<int>& p, int frameWidth, int frameHeight) const {
  const int aw = GetAreaWidth(), ah = GetAreaHeight();
  if (aw == 0 || ah == 0) return p;
  return {p.x - ((aw - frameWidth) >> 1), p.y - ((ah - frameHeight) >> 1), p.z};
}

}  // namespace jd_pkvd_fc
