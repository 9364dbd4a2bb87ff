#pragma once
// The server's registry readers. Each channel opens its own key with its own reader class;
// a value that cannot be read keeps the caller's built-in default.

#include <cstdint>
#include <string>

#include "ulvolib/Utility/winregs.h"

namespace zelov56 {

class CZeloV6Reg : public ulvo::CRreg {
 public:
  // Opens the machine key for reading; throws ulvo::RegError when it is missing.
  explicit CZeloV6Reg(const std::string& key) : ulvo::CRreg(key.c_str()) {}
};
class CZeloV6RmcReg : public CZeloV6Reg {
 public:
  using CZeloV6Reg::CZeloV6Reg;
};
class CZeloV6LiveReg : public CZeloV6Reg {
 public:
  using CZeloV6Reg::CZeloV6Reg;
};
// The V5 build's name of the live channel's reader (the key differs, the reader does not).
using CZeloLiveReg = CZeloV6LiveReg;

// Reads a 32-bit value of a machine key into `value`; a missing key or value leaves it. True
// when the value was read.
bool ReadRegistryDword(const std::string& key, const char* name, uint32_t& value);
// Reads a text value (without its terminating zero); false, text unchanged, when it cannot.
bool ReadRegistryText(const std::string& key, const char* name, std::string& text);

}  // namespace zelov56
