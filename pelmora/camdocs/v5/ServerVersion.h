#pragma once
// Dotted version texts of the camera server ("1.0.5.8"): whether a server's version reaches a
// required one.

#include <string>

namespace pelmora {

// True when `server` is at least `required`, compared field by field from the first as
// decimal numbers. Texts with a different number of fields cannot be compared and count as
// reaching the requirement.
bool VersionReaches(const std::string& server, const std::string& required);

}  // namespace pelmora
