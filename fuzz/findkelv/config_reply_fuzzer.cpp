// Feeds arbitrary bytes as a camera's answer to the configuration request, read against a
// device-table entry: the first byte splits the entry's device type and serial texts off the
// front, the rest is the reply frame. A usable reply must lie within the frame, and the entry
// must end with one of the statuses of an identification.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "findkelv/ConfigExchange.h"
#include "findkelv/DeviceIdentity.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t textBytes = std::min<size_t>(data[0] % 16, size - 1);
  std::string type(reinterpret_cast<const char*>(data + 1), textBytes / 2);
  std::string serial(reinterpret_cast<const char*>(data + 1 + textBytes / 2), textBytes - textBytes / 2);
  type = type.c_str();  // texts end at their first NUL
  serial = serial.c_str();
  const uint8_t* frame = data + 1 + textBytes;
  const size_t frameSize = size - 1 - textBytes;

  std::vector<uint8_t> payload;
  const findkelv::ConfigReply reply = findkelv::ParseConfigurationReply(frame, frameSize, payload);
  if (reply != findkelv::ConfigReply::kValid) {
    if (!payload.empty()) std::abort();
    return 0;
  }
  if (payload.size() + 32 > frameSize || payload.size() > findkelv::kConfigReplyCapacity) std::abort();
  findkelv::FindDeviceEx record{type.data(), serial.data(), nullptr, -1, -7};
  const int16_t status = findkelv::IdentifyFromPayload(record, payload.data(), payload.size());
  if (status != record.status) std::abort();
  if (status == findkelv::kStatusFound) {
    if (record.headCount < 0 || record.headCount > 4) std::abort();
  } else if (status != findkelv::kStatusOtherCamera && status != findkelv::kStatusBadConfig) {
    std::abort();
  } else if (record.headCount != -7) {
    std::abort();
  }
  return 0;
}
