#pragma once
// Diagnostic lines that the conversion engine writes for a developer watching the process.
// They are off by default; setting TORMAVEX_DEBUG_OUTPUT to a value other than "0" sends
// them to the standard error stream.

namespace jd_pkvd_fc::detail {

bool DebuggerOutputEnabled();
void DebuggerOutput(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace jd_pkvd_fc::detail
