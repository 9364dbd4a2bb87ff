#include "jd_pkvd_fc/pkvd/GenSections.h"

#include "jd_pkvd_fc/pkvd/JdFlags.h"

namespace jd_pkvd_fc {
namespace {

// Six address bytes of a record.
struct MacBytes {
  uint8_t b[6];
};
MacBytes MacAt(const SectionRecord& r, size_t offset) {
  MacBytes m{};
  for (int i = 0; i < 6; ++i) m.b[i] = r.U8(offset + i);
  return m;
}

// Device type code: the four characters at 80, ending at a NUL.
std::string TypeCode(const SectionRecord& r) { return r.Text(80, 4); }

// JD and F2 mode code: 0..6, else -1.
int32_t JdMode(const SectionRecord& r) {
  const int16_t v = r.S16(90);
  return v >= 0 && v <= 6 ? v : -1;
}

}  // namespace

// ---- JD ----

JdGen::JdGen(std::span<const uint8_t> section, uint32_t layoutVersion)
    : RecordGen(kRecordSize, section, layoutVersion) {}

int32_t JdGen::GetDrpId() const { return m_record.S16(86); }
std::string JdGen::GetDrpType() const { return TypeCode(m_record); }
int32_t JdGen::GetDrpFirmwareSN() const { return m_record.S16(84); }
int64_t JdGen::GetDrpVersion() const { return m_record.U32(64); }
int64_t JdGen::GetMemorySize() const { return m_record.U32(292); }
bool JdGen::IsESTEnabled() const { return jd_flags::EstEnabled(m_record); }
int32_t JdGen::GetTimeFlags() const { return m_record.U8(281) & 0x70; }
bool JdGen::GetFunctionFlag8() const { return jd_flags::FunctionFlag8(m_record); }
bool JdGen::IsAEEnabled() const { return jd_flags::AutoExposureData(m_record); }
int32_t JdGen::GetModeCode() const { return JdMode(m_record); }
uint8_t JdGen::GetFTimeMode() const { return jd_flags::FrameTimeIsExposure(m_record) ? 1 : 0; }
std::string JdGen::GetDrpMACAddress() const { return MacAddressText(MacAt(m_record, 130).b); }
uint8_t JdGen::GetDualRecMode() const { return m_record.U8(286); }

// ---- F2 ----

F2Gen::F2Gen(std::span<const uint8_t> section, uint32_t layoutVersion)
    : RecordGen(kRecordSize, section, layoutVersion) {}

int32_t F2Gen::GetDrpId() const { return m_record.S16(86); }
std::string F2Gen::GetDrpType() const { return TypeCode(m_record); }
int32_t F2Gen::GetDrpFirmwareSN() const { return m_record.S16(84); }
int64_t F2Gen::GetDrpVersion() const { return m_record.U32(64); }
int64_t F2Gen::GetMemorySize() const { return m_record.U32(292); }
bool F2Gen::IsESTEnabled() const { return jd_flags::EstEnabled(m_record); }
int32_t F2Gen::GetTimeFlags() const { return m_record.U8(281) & 0x70; }
bool F2Gen::HasExtendedInfo() const { return GetDrpType() == "qva0"; }
int32_t F2Gen::GetModeCode() const { return JdMode(m_record); }
int16_t F2Gen::GetFpnOffset() const { return m_record.S16(302); }
int16_t F2Gen::GetSegmentMode() const { return m_record.S16(578); }

// ---- QV and WK ----

QvGen::QvGen(std::span<const uint8_t> section, uint32_t layoutVersion)
    : QvGen(kRecordSize, section, layoutVersion, {346, 339, 347, 337, 344, 368, 6}) {}

QvGen::QvGen(size_t size, std::span<const uint8_t> section, uint32_t layoutVersion,
             const SetupOffsets& offsets)
    : RecordGen(size, section, layoutVersion), m_offsets(offsets) {}

int32_t QvGen::GetDrpId() const { return m_record.S16(86); }

bool QvGen::GetWhiteLimits(std::array<int16_t, 6>& limits) const {
  limits.fill(0);
  return false;
}
std::string QvGen::GetDrpType() const { return TypeCode(m_record); }
int32_t QvGen::GetDrpFirmwareSN() const { return m_record.S16(84); }
int64_t QvGen::GetDrpVersion() const { return m_record.U32(64); }
int64_t QvGen::GetMemorySize() const { return m_record.U32(256); }

int32_t QvGen::GetModeCode() const {
  const uint8_t v = m_record.U8(98);
  return v == 0 || v == 6 || v == 7 ? v : -1;
}

uint8_t QvGen::GetSyncMode() const { return m_record.U8(m_offsets.sync); }
uint8_t QvGen::GetVideoOutType() const { return m_record.U8(92); }
uint8_t QvGen::GetExpPolar() const { return m_record.U8(m_offsets.expPolar); }
uint8_t QvGen::GetIRIGSync() const { return m_record.U8(m_offsets.irig); }
uint8_t QvGen::GetFTimeMode() const { return m_record.U8(m_offsets.fTimeMode); }
uint8_t QvGen::GetBBValid() const { return m_record.U8(m_offsets.bbValid); }
uint16_t QvGen::GetTriggerFilter() const { return m_record.U16(328); }
uint16_t QvGen::GetESTFilter() const { return m_record.U16(330); }
std::string QvGen::GetDrpMACAddress() const { return MacAddressText(MacAt(m_record, 134).b); }
uint8_t QvGen::GetDualRecMode() const { return m_record.U8(248); }
int16_t QvGen::GetFpnOffset() const { return m_record.S16(266); }

std::string QvGen::GetHardwareREV() const {
  uint16_t values[8] = {};
  const int count = m_offsets.hardwareRevCount;
  for (int i = 0; i < count; ++i) values[i] = m_record.U16(m_offsets.hardwareRev + 2 * i);
  return HardwareRevisionText(values, count);
}

WkGen::WkGen(std::span<const uint8_t> section, uint32_t layoutVersion)
    : QvGen(kRecordSize, section, layoutVersion, {474, 467, 475, 465, 472, 496, 8}) {}

uint8_t WkGen::GetTimeDigits() const { return m_record.U8(346); }

// ---- v4 ----

v4Gen::v4Gen(std::span<const uint8_t> section, uint32_t layoutVersion)
    : RecordGen(kRecordSize, section, layoutVersion) {}

int32_t v4Gen::GetDrpId() const { return m_record.S16(106); }
std::string v4Gen::GetDrpType() const { return m_record.Text(68, 4); }
int64_t v4Gen::GetDrpVersion() const { return m_record.U32(64); }
int32_t v4Gen::GetModeCode() const { return m_record.U8(74); }
uint8_t v4Gen::GetVideoOutType() const { return m_record.U8(72); }
std::string v4Gen::GetDrpMACAddress() const { return MacAddressText(MacAt(m_record, 86).b); }

}  // namespace jd_pkvd_fc
