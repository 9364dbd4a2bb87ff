#include "v3link/ScsiInquiry.h"

#include <algorithm>

namespace v3link {

InquiryIdentity ReadInquiryIdentity(const std::uint8_t* data, std::size_t received, std::size_t typeLength) {
  InquiryIdentity id;
  if (data == nullptr) return id;
  if (received > kInquiryDeviceOffset)
    id.deviceText.assign(reinterpret_cast<const char*>(data) + kInquiryDeviceOffset,
                         std::min(typeLength, received - kInquiryDeviceOffset));
  if (received > kInquirySerialOffset)
    id.serialText.assign(reinterpret_cast<const char*>(data) + kInquirySerialOffset,
                         std::min(kInquirySerialLength, received - kInquirySerialOffset));
  for (char c : id.serialText) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      break;
    id.serial = id.serial * 16 + static_cast<unsigned long>(digit);
  }
  return id;
}

bool InquiryMatches(const std::uint8_t* data, std::size_t received, const std::string& deviceType,
                    unsigned long serial) {
  const InquiryIdentity id = ReadInquiryIdentity(data, received, deviceType.size());
  if (id.deviceText != deviceType || id.serial != serial) return false;
  // The device's own text must end where the expected one ends: the rest of its field (up to the
  // serial number) is blank.
  for (std::size_t at = kInquiryDeviceOffset + deviceType.size(); at < kInquirySerialOffset && at < received; ++at)
    if (data[at] != ' ' && data[at] != '\0') return false;
  return true;
}

}  // namespace v3link
