#pragma once
// Product names of the device-type codes that recorded files carry.

#include <string>

namespace pkvdconv {

// The product name of the first rule whose fragment occurs in the code (case-sensitive); the
// code itself when none does. Writes the code and the name to the debug output.
void dev2pnam(const std::string& code, std::string& name);

}  // namespace pkvdconv
