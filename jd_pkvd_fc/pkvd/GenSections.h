#pragma once
// The "GENP" records of the JD, F2, QV, WK and v4 families. Each object keeps the first N bytes
// of the section (N per family) as a big-endian copy and answers from fixed offsets.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "jd_pkvd_fc/pkvd/BaseGen.h"
#include "jd_pkvd_fc/pkvd/SectionRecord.h"

namespace jd_pkvd_fc {

// A general-information record that starts with the common record header.
class RecordGen : public BaseGen {
 public:
  uint32_t GetRecordLength() const override { return m_record.U32(8); }
  int32_t GetRecordRevision() const override { return m_record.S16(12); }
  const SectionRecord& GetRecord() const { return m_record; }


 protected:
  RecordGen(size_t size, std::span<const uint8_t> section, uint32_t layoutVersion)
      : BaseGen(layoutVersion), m_record(size, section) {}
  SectionRecord m_record;
};

// JD family (`jd_gn_gen`, 576 bytes).
class JdGen : public RecordGen {
 public:
  static constexpr size_t kRecordSize = 576;
  JdGen(std::span<const uint8_t> section, uint32_t layoutVersion);

  int32_t GetDrpId() const override;
  std::string GetDrpType() const override;
  int32_t GetDrpFirmwareSN() const override;
  int64_t GetDrpVersion() const override;
  int64_t GetMemorySize() const override;
  bool IsESTEnabled() const override;
  int32_t GetTimeFlags() const override;
  bool GetFunctionFlag8() const override;
  bool IsAEEnabled() const override;
  int32_t GetModeCode() const override;
  uint8_t GetFTimeMode() const override;
  std::string GetDrpMACAddress() const override;
  uint8_t GetDualRecMode() const override;
  // The recorded black level at 302, where the F2 record keeps it too.
  int16_t GetBlackLevel() const override { return m_record.S16(302); }
};

// F2 family (`f2_gn_gen`, 640 bytes).
class F2Gen : public RecordGen {
 public:
  static constexpr size_t kRecordSize = 640;
  F2Gen(std::span<const uint8_t> section, uint32_t layoutVersion);

  int32_t GetDrpId() const override;
  std::string GetDrpType() const override;
  int32_t GetDrpFirmwareSN() const override;
  int64_t GetDrpVersion() const override;
  int64_t GetMemorySize() const override;
  bool IsESTEnabled() const override;
  int32_t GetTimeFlags() const override;
  bool HasExtendedInfo() const override;  // device type "qva0"
  int32_t GetModeCode() const override;

  int16_t GetFpnOffset() const;    // fixed-pattern-noise offset at 302
  int16_t GetSegmentMode() const;  // at 578, meaningful when HasExtendedInfo
  // Frames of the one-byte F2 coding: device type "qva0".
  bool IsF2Coding() const { return GetDrpType().starts_with("qva0"); }
  int16_t GetBlackLevel() const override { return GetFpnOffset(); }
};

// QV family (`gn_gen`, 512 bytes) and WK family (`wk_gn_gen`, 768 bytes) share the first part
// of their layout; the WK record moves the later set-up bytes.
class QvGen : public RecordGen {
 public:
  static constexpr size_t kRecordSize = 512;
  QvGen(std::span<const uint8_t> section, uint32_t layoutVersion);

  int32_t GetDrpId() const override;
  std::string GetDrpType() const override;
  int32_t GetDrpFirmwareSN() const override;
  int64_t GetDrpVersion() const override;
  int64_t GetMemorySize() const override;
  int32_t GetModeCode() const override;
  uint8_t GetSyncMode() const override;
  uint8_t GetVideoOutType() const override;
  uint8_t GetExpPolar() const override;
  uint8_t GetIRIGSync() const override;
  uint8_t GetFTimeMode() const override;
  uint8_t GetBBValid() const override;
  uint16_t GetTriggerFilter() const override;
  uint16_t GetESTFilter() const override;
  std::string GetDrpMACAddress() const override;
  std::string GetHardwareREV() const override;
  uint8_t GetDualRecMode() const override;

  int16_t GetFpnOffset() const;  // fixed-pattern-noise offset at 266
  int16_t GetBlackLevel() const override { return GetFpnOffset(); }
  // The recorder's version number (the firmware version word at 64), which decides the
  // white-detection and colour-matrix rules.
  uint32_t GetVersion() const { return m_record.U32(64); }
  // The recorder's own white-detection limits (grmin, grmax, gbmin, gbmax, gpmin, gpmax);
  // true when it records any. The recorded general section keeps none: the limits are all 0
  // and the converter takes the display section's limit bytes.
  bool GetWhiteLimits(std::array<int16_t, 6>& limits) const;
  // Cameras with camera heads (the DE-5 cameras, device types "qv5 " and "qv5f"): their
  // recordings carry the head's port, type and number.
  bool HasCameraHead() const { return IsQv5Device(*this); }
  // Cameras that record with frame straddling and variable frame rates (the DA-8 cameras,
  // "qv8 " and "qv8f").
  bool HasFrameStraddling() const { return IsQv8Device(*this); }

 protected:
  // Offsets of the set-up bytes that differ between the QV and WK records.
  struct SetupOffsets {
    size_t sync, expPolar, irig, fTimeMode, bbValid, hardwareRev;
    int hardwareRevCount;
  };
  QvGen(size_t size, std::span<const uint8_t> section, uint32_t layoutVersion,
        const SetupOffsets& offsets);

 private:
  SetupOffsets m_offsets;
};

class WkGen : public QvGen {
 public:
  static constexpr size_t kRecordSize = 768;
  WkGen(std::span<const uint8_t> section, uint32_t layoutVersion);

  // Number of time digits: the rounding of computed frame times.
  uint8_t GetTimeDigits() const;
  // Version word i (0..7) of the table at 496 (the hardware revision words), host order; 0
  // outside the table.
  uint16_t GetVersionWord(int i) const {
    return i >= 0 && i < 8 ? m_record.U16(496 + 2 * static_cast<size_t>(i)) : 0;
  }
};

// v4 family (`v4_gn_gen`, 256 bytes).
class v4Gen : public RecordGen {
 public:
  static constexpr size_t kRecordSize = 256;
  v4Gen(std::span<const uint8_t> section, uint32_t layoutVersion);

  int32_t GetDrpId() const override;
  std::string GetDrpType() const override;  // type text at 68, first four characters
  int64_t GetDrpVersion() const override;
  int32_t GetModeCode() const override;
  uint8_t GetVideoOutType() const override;
  std::string GetDrpMACAddress() const override;
};

}  // namespace jd_pkvd_fc
