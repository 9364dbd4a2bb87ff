#pragma once
// Fixed-pattern-noise correction data ("FPNP"): a head describing one or more correction
// tables, then the tables. BaseFpn owns a copy of the table data (twice its length, the second
// half zero, for the correction filters' use).

#include <cstdint>
#include <span>
#include <vector>

#include "jd_pkvd_fc/pkvd/SectionRecord.h"

namespace jd_pkvd_fc {

class BaseFpn {
 public:
  virtual ~BaseFpn();
  virtual uint32_t GetTag() const = 0;
  virtual uint32_t GetRecordLength() const = 0;
  virtual int32_t GetRecordRevision() const = 0;
  virtual uint32_t GetHeadLength() const = 0;
  virtual int16_t GetFpnMode() const;  // -1
  virtual uint16_t GetFpnWordA() const = 0;
  virtual uint16_t GetFpnWordB() const = 0;
  virtual uint16_t GetFpnWordC() const = 0;
  virtual uint16_t GetTableWidth() const = 0;
  virtual uint16_t GetTableHeight() const = 0;
  virtual uint32_t GetTableSize() const = 0;
  virtual uint16_t GetTableCount() const = 0;
  virtual uint8_t GetTableFlag(int table) const = 0;
  virtual const uint8_t* GetData() const;  // null when the object has no table data
  virtual int64_t GetDataLength() const = 0;
  virtual int64_t GetTableOffset(int table) const = 0;
  // Start of table `table` in the table data; null when its offset lies outside the data.
  virtual const uint8_t* GetTable(int table) const;
  virtual uint16_t GetFpnWordD() const;                // 0
  virtual uint16_t GetOffsetValue() const;             // 0
  virtual uint16_t GetTableParamP(int table) const;    // 16
  virtual uint16_t GetTableParamQ(int table) const;    // 511
  // The converters' terms.
  uint32_t GetHeaderLength() const { return GetHeadLength(); }
  int16_t GetFpnType() const { return GetFpnMode(); }
  int64_t GetDataSize() const { return GetDataLength(); }
  int64_t GetEntryOffset(int table) const { return GetTableOffset(table); }
  const uint8_t* GetEntry(int table) const { return GetTable(table); }

  // Bytes of table data the object holds (the copied length; the buffer is twice as long).
  size_t GetHeldDataLength() const { return m_heldLength; }

  // The same data in the terms of the conversion engine's fixed-pattern filters: the kind of
  // correction, the size of the correction data, 16-bit values per pixel and plane, the stored
  // planes (tables), the planes' byte parameters, the bit depth of stored offsets, the per-phase
  // dark and bright levels, and the recorded black level.
  int16_t GetFpnKind() const { return GetFpnMode(); }
  // The two head words after the kind word; the development library keeps them unchanged in
  // the defect list it is given.
  uint16_t GetFpnHeader1() const { return GetFpnWordA(); }
  uint16_t GetFpnHeader2() const { return GetFpnWordB(); }
  int16_t GetSensorWidth() const { return static_cast<int16_t>(GetTableWidth()); }
  int16_t GetSensorHeight() const { return static_cast<int16_t>(GetTableHeight()); }
  int16_t GetValuesPerPixel() const { return static_cast<int16_t>(GetTableSize()); }
  const uint8_t* GetPlane(int plane) const { return GetTable(plane); }
  // Plane `plane` up to the end of the held table data; empty when the plane lies outside.
  std::span<const uint8_t> GetPlaneBytes(int plane) const;
  // Byte parameter of plane k (k = 0..4 are used); the table flag of tables 0..3 here.
  virtual uint8_t GetPlaneParam(int k) const;
  uint16_t GetFpnBits() const { return GetFpnWordD(); }
  uint16_t GetLowLevel(int i) const { return GetTableParamP(i); }
  uint16_t GetHighLevel(int i) const { return GetTableParamQ(i); }
  virtual bool HasBlackLevel() const { return false; }
  int16_t GetBlackLevel() const {
    return HasBlackLevel() ? static_cast<int16_t>(GetOffsetValue()) : int16_t{0};
  }
  uint32_t GetLayoutVersion() const { return m_layoutVersion; }
  void SetLayoutVersion(uint32_t version) { m_layoutVersion = version; }

 protected:
  explicit BaseFpn(uint32_t layoutVersion) : m_layoutVersion(layoutVersion) {}
  // Copies `length` bytes of table data from `source` into a buffer of twice that length.
  // The caller passes a length the source really holds.
  void TakeTableData(std::span<const uint8_t> source, size_t length);

 private:
  uint32_t m_layoutVersion = 0;
  std::vector<uint8_t> m_data;
  size_t m_heldLength = 0;
};

// `jd_gn_fpn` / `f2_gn_fpn`: a 128-byte head (common record header, mode and table words,
// offset value, per-table parameters, flags and positions) and the tables.
class GnFpn : public BaseFpn {
 public:
  static constexpr size_t kHeadSize = 128;
  static constexpr int kMaxTables = 4;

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
  // Record length - 128; when the section holds less table data than that, the length held.
  int64_t GetDataLength() const override;
  int64_t GetTableOffset(int table) const override;
  uint16_t GetOffsetValue() const override;
  uint16_t GetTableParamP(int table) const override;
  uint16_t GetTableParamQ(int table) const override;
  // The eight parameter bytes at 104 (the table flags among them): k = 0..7.
  uint8_t GetPlaneParam(int k) const override;
  bool HasBlackLevel() const override { return (m_head.U8(75) & 1) != 0; }

  const SectionRecord& GetHead() const { return m_head; }

 protected:
  GnFpn(std::span<const uint8_t> section, uint32_t layoutVersion);

 private:
  static bool ValidTable(int table) { return table >= 0 && table < kMaxTables; }
  SectionRecord m_head;
};

class JdFpn : public GnFpn {
 public:
  JdFpn(std::span<const uint8_t> section, uint32_t layoutVersion) : GnFpn(section, layoutVersion) {}
};

class F2Fpn : public GnFpn {
 public:
  F2Fpn(std::span<const uint8_t> section, uint32_t layoutVersion) : GnFpn(section, layoutVersion) {}
  // The empty F2 record the system builds when a recording needs one.
  static std::vector<uint8_t> EmptyRecord();
};

// The vi media record: an 80-byte head and one table of width × height bytes.
class ViFpn : public BaseFpn {
 public:
  static constexpr size_t kHeadSize = 80;
  // `section`: the head followed by the table.
  explicit ViFpn(std::span<const uint8_t> section);

  uint32_t GetTag() const override;  // "FPNP"
  uint32_t GetRecordLength() const override {
    return static_cast<uint32_t>(GetDataLength() + kHeadSize);
  }
  int32_t GetRecordRevision() const override { return m_head.S16(12); }
  uint32_t GetHeadLength() const override { return kHeadSize; }
  int16_t GetFpnMode() const override { return 4; }
  uint16_t GetFpnWordA() const override { return 0; }
  uint16_t GetFpnWordB() const override { return 0; }
  uint16_t GetFpnWordC() const override { return 0; }
  uint16_t GetTableWidth() const override { return m_head.U16(62); }
  uint16_t GetTableHeight() const override { return m_head.U16(64); }
  // Width × height; when the section holds less, the length held.
  uint32_t GetTableSize() const override { return static_cast<uint32_t>(GetDataLength()); }
  uint16_t GetTableCount() const override { return 1; }
  uint8_t GetTableFlag(int) const override { return 0; }
  int64_t GetDataLength() const override;
  // One pattern: every index names it.
  int64_t GetTableOffset(int) const override { return 0; }

  const SectionRecord& GetHead() const { return m_head; }

 private:
  SectionRecord m_head;
};

}  // namespace jd_pkvd_fc
