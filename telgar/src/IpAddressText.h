#pragma once
// The dotted IPv4 text of a camera address, as the transports check it.

#include <cstdint>

namespace telgar::detail {

enum class AddressCheck { Ok, Malformed, Refused };

// Checks the text (at most `size` bytes; 1 to 15 characters, four octets of 1 to 3 digits and
// values 0 to 255), rewrites it in place without leading zeros ("%d.%d.%d.%d"; never past
// `size`) and refuses 0.0.0.0 and 255.255.255.255. On success `address` holds it in host byte
// order.
AddressCheck CheckAddressText(char* text, int size, uint32_t* address = nullptr);

}  // namespace telgar::detail
