// Feeds arbitrary bytes as a device's INQUIRY answer (the first byte gives the length of the
// expected device type text): the texts read never reach past the bytes received.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "v3link/ScsiInquiry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t typeLength = data[0] % 16;
  const uint8_t* inquiry = data + 1;
  const size_t received = size - 1;
  const v3link::InquiryIdentity id = v3link::ReadInquiryIdentity(inquiry, received, typeLength);
  if (id.deviceText.size() > typeLength || id.serialText.size() > v3link::kInquirySerialLength) std::abort();
  if (!id.deviceText.empty() && v3link::kInquiryDeviceOffset + id.deviceText.size() > received) std::abort();
  if (!id.serialText.empty() && v3link::kInquirySerialOffset + id.serialText.size() > received) std::abort();
  if (id.serial > 0xFFFF) std::abort();
  v3link::InquiryMatches(inquiry, received, std::string(typeLength, 'j'), id.serial);
  return 0;
}
