#pragma once
// General recording information ("GENP"): the recorder (device type, id, firmware, memory,
// network address, hardware revision) and its set-up. Every camera family keeps its own record
// layout; BaseGen answers the same questions for all of them. An answer a family does not
// record is a fixed default meaning "not recorded" (-1, 255, 0, false or an empty text).

#include <cstdint>
#include <string>

namespace jd_pkvd_fc {

class BaseGen {
 public:
  virtual ~BaseGen();

  virtual uint32_t GetTag() const;               // "GENP"
  virtual uint32_t GetRecordLength() const = 0;  // from the common record header
  virtual int32_t GetRecordRevision() const = 0;
  virtual int32_t GetDrpId() const;              // recorder id; -1
  virtual std::string GetDrpType() const;        // device type code, four characters; ""
  virtual int32_t GetDrpFirmwareSN() const;      // -1
  virtual int64_t GetDrpVersion() const;         // major in bits 16..31, minor in 8..15; -1
  virtual int64_t GetMemorySize() const;         // -1
  virtual bool IsESTEnabled() const;             // false
  virtual int32_t GetTimeFlags() const;          // time-stamp flags for time texts; 0
  virtual bool HasExtendedInfo() const;          // false
  virtual bool GetFunctionFlag8() const;         // false
  virtual bool IsAEEnabled() const;              // false
  virtual int32_t GetModeCode() const;           // -1
  virtual uint8_t GetSyncMode() const;           // 255
  virtual uint8_t GetVideoOutType() const;       // 255
  virtual uint8_t GetExpPolar() const;           // 255
  virtual uint8_t GetIRIGSync() const;           // 255
  virtual uint8_t GetFTimeMode() const;          // 255
  virtual uint8_t GetBBValid() const;            // 255
  virtual uint16_t GetTriggerFilter() const;     // 0
  virtual uint16_t GetESTFilter() const;         // 0
  virtual std::string GetDrpMACAddress() const;  // "" or "%02X-%02X-%02X-%02X-%02X-%02X"
  virtual std::string GetDrpIdText() const;          // GetDrpId with "%ld"
  virtual std::string GetDrpTypeText() const;        // GetDrpType
  virtual std::string GetDrpFirmwareSNText() const;  // GetDrpFirmwareSN with "%04ld"
  virtual std::string GetHardwareREV() const;    // ""
  virtual uint8_t GetDualRecMode() const;        // 255 where the family has none

  // The converters' terms: the four-character device type, and the recorded black level that
  // the fixed-pattern correction uses when its own section records none (0 where the family's
  // record has none).
  std::string GetDeviceType() const { return GetDrpType(); }
  int32_t GetFirmwareSerial() const { return GetDrpFirmwareSN(); }
  std::string GetDeviceTypeText() const { return GetDrpTypeText(); }
  std::string GetFirmwareSerialText() const { return GetDrpFirmwareSNText(); }
  std::string GetHardwareRevisionText() const { return GetHardwareREV(); }
  std::string GetMacAddressText() const { return GetDrpMACAddress(); }
  bool HasEst() const { return IsESTEnabled(); }
  int32_t GetClockBits() const { return GetTimeFlags(); }
  bool HasFrameTimeSection() const { return HasExtendedInfo(); }
  bool HasExposureTiming() const { return GetFunctionFlag8(); }
  bool HasAutoExposure() const { return IsAEEnabled(); }
  int32_t GetMediaCode() const { return GetModeCode(); }
  uint8_t GetExposurePolarity() const { return GetExpPolar(); }
  uint8_t GetIrigSync() const { return GetIRIGSync(); }
  uint16_t GetEstFilter() const { return GetESTFilter(); }
  virtual int16_t GetBlackLevel() const { return 0; }

  uint32_t GetLayoutVersion() const { return m_layoutVersion; }
  void SetLayoutVersion(uint32_t version) { m_layoutVersion = version; }

  // Device-type tests used by the family readers.
  static bool IsJdp5Device(const BaseGen& gen);  // "jdp5" or "jhp5"
  static bool IsQv5Device(const BaseGen& gen);   // "qv5 " or "qv5f"
  static bool IsQv8Device(const BaseGen& gen);   // "qv8 " or "qv8f"
  static bool IsJdt4Device(const BaseGen& gen);  // "jdt4"
  static bool IsJdt5Device(const BaseGen& gen);  // "jdt5"

 protected:
  explicit BaseGen(uint32_t layoutVersion = 0) : m_layoutVersion(layoutVersion) {}

  // Hardware revision text of 16-bit values: "%02x:%x" of (v & 0xF, (v >> 4) & 0xFF), joined
  // by "-".
  static std::string HardwareRevisionText(const uint16_t* values, int count);
  // Six address bytes as "%02X-%02X-%02X-%02X-%02X-%02X".
  static std::string MacAddressText(const uint8_t* bytes);

 private:
  uint32_t m_layoutVersion = 0;
};

}  // namespace jd_pkvd_fc
