#include "findkelv/DeviceIdentity.h"

#include <cstdlib>
#include <cstring>

#include "v3link/CtlRecords.h"

namespace findkelv {

namespace {
constexpr std::size_t kDeviceTypeOffset = 36;
constexpr std::size_t kDeviceTypeSize = 4;
constexpr uint8_t kMultiHeadBits = 0xE0;
constexpr int kHeadBits = 4;
}  // namespace

int16_t HeadCountOf(uint8_t camHeadSts) {
  if ((camHeadSts & kMultiHeadBits) == 0) return 1;
  int16_t count = 0;
  while (count < kHeadBits && (camHeadSts & (1u << count)) != 0) ++count;
  return count;
}

int16_t IdentifyDevice(FindDeviceEx& record, const v3link::CCtlCpp& config) {
  const char* type = record.deviceType ? record.deviceType : "";
  const std::size_t typeLength = std::strlen(type);
  // The reported type is taken as its four bytes, trailing NULs included; a shorter entry text
  // compares with its own length.
  const bool typeMatches =
      typeLength <= kDeviceTypeSize && std::memcmp(config.head + kDeviceTypeOffset, type, typeLength) == 0;
  // The serial text is read as a decimal number (blanks and a sign before it allowed, reading
  // stops at the first other character); a number outside 16 bits never matches.
  const long long serial = std::strtoll(record.serialNumber ? record.serialNumber : "", nullptr, 10);
  const bool serialMatches = serial == static_cast<long long>(config.ProductSerial());
  if (typeMatches && serialMatches) {
    record.status = kStatusFound;
    record.headCount = HeadCountOf(config.CamHeadSts());
  } else {
    record.status = kStatusOtherCamera;
  }
  return record.status;
}

int16_t IdentifyFromPayload(FindDeviceEx& record, const uint8_t* payload, std::size_t length) {
  try {
    const v3link::CCtlCpp config(payload, length);
    return IdentifyDevice(record, config);
  } catch (const v3link::CCtlCpp::XTag&) {
  } catch (const v3link::CCtlCpp::XLength&) {
  }
  // No configuration record, or one that does not fit what arrived.
  record.status = kStatusBadConfig;
  return record.status;
}

}  // namespace findkelv
