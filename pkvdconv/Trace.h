#pragma once
// The library's trace log as the converters reach it: the library object installs the sink
// when it loads; without one nothing is written.

#include <string>

namespace pkvdconv {

using TraceSink = void (*)(const std::string& text);
void SetTraceSink(TraceSink sink);
// One trace line (the sink adds the tick count and the line end).
void Trace(const std::string& text);

}  // namespace pkvdconv
