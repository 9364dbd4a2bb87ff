#include "jd_pkvd_fc/pkvd/BaseGen.h"

#include <cstdio>

#include "jd_pkvd_fc/pkvd/PKVDFormat.h"

namespace jd_pkvd_fc {

BaseGen::~BaseGen() = default;

uint32_t BaseGen::GetTag() const { return kTagGENP; }
int32_t BaseGen::GetDrpId() const { return -1; }
std::string BaseGen::GetDrpType() const { return {}; }
int32_t BaseGen::GetDrpFirmwareSN() const { return -1; }
int64_t BaseGen::GetDrpVersion() const { return -1; }
int64_t BaseGen::GetMemorySize() const { return -1; }
bool BaseGen::IsESTEnabled() const { return false; }
int32_t BaseGen::GetTimeFlags() const { return 0; }
bool BaseGen::HasExtendedInfo() const { return false; }
bool BaseGen::GetFunctionFlag8() const { return false; }
bool BaseGen::IsAEEnabled() const { return false; }
int32_t BaseGen::GetModeCode() const { return -1; }
uint8_t BaseGen::GetSyncMode() const { return 255; }
uint8_t BaseGen::GetVideoOutType() const { return 255; }
uint8_t BaseGen::GetExpPolar() const { return 255; }
uint8_t BaseGen::GetIRIGSync() const { return 255; }
uint8_t BaseGen::GetFTimeMode() const { return 255; }
uint8_t BaseGen::GetBBValid() const { return 255; }
uint16_t BaseGen::GetTriggerFilter() const { return 0; }
uint16_t BaseGen::GetESTFilter() const { return 0; }
std::string BaseGen::GetDrpMACAddress() const { return {}; }
std::string BaseGen::GetHardwareREV() const { return {}; }
uint8_t BaseGen::GetDualRecMode() const { return 255; }

std::string BaseGen::GetDrpIdText() const {
  char text[32];
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(GetDrpId()));
  return text;
}

std::string BaseGen::GetDrpTypeText() const { return GetDrpType(); }

std::string BaseGen::GetDrpFirmwareSNText() const {
  char text[32];
  std::snprintf(text, sizeof text, "%04ld", static_cast<long>(GetDrpFirmwareSN()));
  return text;
}

bool BaseGen::IsJdp5Device(const BaseGen& gen) {
  const std::string t = gen.GetDrpType();
  return t == "jdp5" || t == "jhp5";
}
bool BaseGen::IsQv5Device(const BaseGen& gen) {
  const std::string t = gen.GetDrpType();
  return t == "qv5 " || t == "qv5f";
}
bool BaseGen::IsQv8Device(const BaseGen& gen) {
  const std::string t = gen.GetDrpType();
  return t == "qv8 " || t == "qv8f";
}
bool BaseGen::IsJdt4Device(const BaseGen& gen) { return gen.GetDrpType() == "jdt4"; }
bool BaseGen::IsJdt5Device(const BaseGen& gen) { return gen.GetDrpType() == "jdt5"; }

std::string BaseGen::HardwareRevisionText(const uint16_t* values, int count) {
  std::string text;
  char part[16];
  for (int i = 0; i < count; ++i) {
    std::snprintf(part, sizeof part, "%02x:%x", values[i] & 0xFu, (values[i] >> 4) & 0xFFu);
    if (i > 0) text += '-';
    text += part;
  }
  return text;
}

std::string BaseGen::MacAddressText(const uint8_t* b) {
  char text[24];
  std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", b[0], b[1], b[2], b[3], b[4],
                b[5]);
  return text;
}

}  // namespace jd_pkvd_fc
