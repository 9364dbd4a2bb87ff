#pragma once
// The camera's network setting text and dotted addresses: G_ETHCFG ("MAC IP/mask gateway", the
// gateway "-" when there is none) cut into four fields, the text written back ("IP/mask
// gateway"), the dotted address parser and the subnet-mask rule.

#include <array>
#include <cstdint>
#include <string>

namespace qvutility {

inline constexpr const char* kMissingField = "-1.-1.-1.-1";

// MAC, IP address, mask, gateway; missing fields are kMissingField, a gateway "-" is "0.0.0.0".
std::array<std::string, 4> CutEthConfig(const std::string& text);
// The text written back: IP "/" mask " " gateway.
std::string EthConfigText(const std::string& ip, const std::string& mask, const std::string& gateway);

// Four parts in 0..255, the fourth reaching the end of the text; false (value 0) otherwise.
bool ParseDottedAddress(const std::string& text, uint32_t& value);
// An address typed by the user: exactly four parts of one to three decimal digits, each 0..255
// (what an address control lets one enter); false (value 0) otherwise.
bool ParseEnteredAddress(const std::string& text, uint32_t& value);
std::string DottedText(uint32_t value);
// One run of one bits from the top bit, followed only by zero bits (0 is not a mask).
bool IsContiguousMask(uint32_t mask);

}  // namespace qvutility
