#pragma once
// Inner pieces of the probe that tests reach directly.

#include <functional>
#include <string>

namespace gravik::detail {

// Registry key of the conversion server's registered file.
inline constexpr const char* kServerKey =
    "CLSID\\{8597B741-59AA-11D5-8125-00B0D02DDC96}\\InprocServer32";

// Path of the runtime to load: the registered server's folder with the runtime's file name,
// or, when no server is registered, the runtime found in the usual library folders (the bare
// file name when there is none).
std::string runtimePath();

// Receives every debugger-output line instead of the default output (null restores it).
void setTraceSink(std::function<void(const std::string&)> sink);

}  // namespace gravik::detail
