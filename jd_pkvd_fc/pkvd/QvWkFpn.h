#pragma once
// Fixed-pattern-noise sections of QV and WK recordings ("FPNP"): the 128-byte head and the
// correction tables, and for the table modes 9 to 11 the list of pixels the table marks.
// `WkFpn` starts its scan of every row at a first column.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "jd_pkvd_fc/pkvd/DefectSection.h"
#include "jd_pkvd_fc/pkvd/FpnSections.h"
#include "jd_pkvd_fc/pkvd/SectionRecord.h"

namespace jd_pkvd_fc {

class QvWkFpn : public BaseFpn {
 public:
  static constexpr size_t kHeadSize = 128;
  static constexpr size_t kMaxMarked = 16383;

  uint32_t GetTag() const override;  // "FPNP"
  uint32_t GetRecordLength() const override { return m_head.U32(8); }
  int32_t GetRecordRevision() const override { return m_head.S16(12); }
  uint32_t GetHeadLength() const override { return kHeadSize; }
  int16_t GetFpnMode() const override;
  uint16_t GetFpnWordA() const override { return m_head.U16(50); }
  uint16_t GetFpnWordB() const override { return m_head.U16(52); }
  uint16_t GetFpnWordC() const override { return m_head.U16(54); }
  uint16_t GetTableWidth() const override { return m_head.U16(56); }
  uint16_t GetTableHeight() const override { return m_head.U16(58); }
  uint32_t GetTableSize() const override { return m_head.U16(60); }
  uint16_t GetTableCount() const override { return m_head.U16(62); }
  uint8_t GetTableFlag(int table) const override;
  // Record length - 128, bounded by the table data held.
  int64_t GetDataLength() const override;
  int64_t GetTableOffset(int table) const override;
  uint16_t GetFpnWordD() const override { return m_head.U16(78); }
  uint16_t GetOffsetValue() const override;
  uint16_t GetTableParamP(int table) const override { return m_head.U16(76); }
  // The black level of the correction is recorded when bit 0 of the flags byte at 75 is set.
  bool HasBlackLevel() const override { return (m_head.U8(75) & 1u) != 0; }

  void SetRecordLength(uint32_t v);
  void SetFpnMode(int16_t mode);
  void SetTableWidth(uint16_t v) { m_head.PutU16(56, v); }
  void SetTableHeight(uint16_t v) { m_head.PutU16(58, v); }
  void SetTableSize(uint16_t v) { m_head.PutU16(60, v); }
  void SetTableCount(uint16_t v) { m_head.PutU16(62, v); }

  const std::vector<Point2D<int>>& GetMarkedPixels() const { return m_marked; }
  const SectionRecord& GetHead() const { return m_head; }

 protected:
  QvWkFpn(std::span<const uint8_t> section, uint32_t layoutVersion, int firstColumn);

 private:
  void Load(std::span<const uint8_t> section);
  void SetupTables(int16_t mode, uint16_t w, uint16_t h, uint32_t s, uint16_t c,
                   std::span<const uint8_t> section, size_t source);
  void ScanMarked(uint16_t w, uint16_t h);

  SectionRecord m_head;
  std::vector<Point2D<int>> m_marked;
  int m_firstColumn = 0;
};

class QvFpn : public QvWkFpn {
 public:
  QvFpn(std::span<const uint8_t> section, uint32_t layoutVersion)
      : QvWkFpn(section, layoutVersion, 0) {}
};

class WkFpn : public QvWkFpn {
 public:
  WkFpn(std::span<const uint8_t> section, int firstColumn, uint32_t layoutVersion)
      : QvWkFpn(section, layoutVersion, firstColumn < 0 ? 0 : firstColumn) {}
};

}  // namespace jd_pkvd_fc
