#pragma once
// General information of vi-family recordings (layout 0x3200, 2008-byte record).

#include <cstdint>
#include <span>
#include <string>

#include "jd_pkvd_fc/pkvd/BaseGen.h"
#include "jd_pkvd_fc/pkvd/SectionRecord.h"

namespace jd_pkvd_fc {

class ViGen : public BaseGen {
 public:
  static constexpr size_t kRecordSize = 2008;
  static constexpr size_t kDeviceWordOffset = 152;
  explicit ViGen(std::span<const uint8_t> section);

  uint32_t GetRecordLength() const override { return m_record.U32(8); }
  int32_t GetRecordRevision() const override { return m_record.S16(12); }
  int32_t GetDrpId() const override { return m_record.S16(184); }
  // The medium's device word at 152 translated through the removable-media device table
  // ("Vi  " gives "vi  ", "vir2" gives "ZR2 "); empty for a word the table lacks.
  std::string GetDrpType() const override;
  int32_t GetDrpFirmwareSN() const override { return m_record.S16(162); }
  int64_t GetDrpVersion() const override {
    return (int64_t{m_record.U8(160)} << 16) | (int64_t{m_record.U8(161)} << 8);
  }
  const SectionRecord& GetRecord() const { return m_record; }

 private:
  SectionRecord m_record;
};

}  // namespace jd_pkvd_fc
