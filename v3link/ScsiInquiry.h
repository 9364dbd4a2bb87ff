#pragma once
// What the camera's INQUIRY data say of it: the device type text from byte 45 and the serial
// number, four hexadecimal digits from byte 49. Only the bytes that came are read.

#include <cstddef>
#include <cstdint>
#include <string>

namespace v3link {

inline constexpr std::size_t kInquiryDeviceOffset = 45;
inline constexpr std::size_t kInquirySerialOffset = 49;
inline constexpr std::size_t kInquirySerialLength = 4;

struct InquiryIdentity {
  std::string deviceText;  // `typeLength` bytes from byte 45, fewer when the data end earlier
  std::string serialText;  // up to 4 bytes from byte 49
  unsigned long serial = 0;  // the leading hexadecimal digits of the serial text
};

InquiryIdentity ReadInquiryIdentity(const std::uint8_t* data, std::size_t received, std::size_t typeLength);
// The camera of that device type text (same length, same bytes: the device's field up to the
// serial number holds nothing after it but blanks) and serial number.
bool InquiryMatches(const std::uint8_t* data, std::size_t received, const std::string& deviceType,
                    unsigned long serial);

}  // namespace v3link
