#pragma once
// The conversion server's file version, which the main program checks before it uses the
// server ("%d.%d.%d.%d").

#include <string>

namespace jd_pkvd_fc {

inline constexpr const char* kJdPkvdFcVersion = "4.0.7.63";

// The version as the server reports it: major, minor, build and revision.
inline std::string ServerFileVersionText() { return kJdPkvdFcVersion; }

}  // namespace jd_pkvd_fc
