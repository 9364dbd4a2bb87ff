#pragma once
// Diagnostic lines for a developer watching the process (what the suite's components write to
// the debugger). They are off by default; setting TORMAVEX_DEBUG_OUTPUT to a value other than
// "0" sends them to the standard error stream.

namespace ulvo {

bool DebugOutputEnabled();
void DebugOutput(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace ulvo
