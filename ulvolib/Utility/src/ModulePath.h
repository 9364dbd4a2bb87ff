#pragma once
// The running program's own file, as the kernel reports it.

#include <string>

namespace ulvo::detail {

// Full path of the running executable; empty when it cannot be read.
std::string modulePath();

}  // namespace ulvo::detail
