#pragma once
// The add-in's debug sink: the "ERR ..." lines of failed board calls and the queue traces. They
// never reach the user: they are kept in a short in-memory list (for tests and diagnosis) and,
// when [DEBUG] TRACE_LOG=1 is set in the add-in's ini file, appended to Quillon.log in the
// per-user log folder.

#include <cstdint>
#include <string>
#include <vector>

namespace quillon {

void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Milliseconds of a monotonic clock (the system tick count of the traces).
std::uint32_t TickCount();
// The most recent lines, oldest first; ClearTraces empties the list.
std::vector<std::string> RecentTraces();
void ClearTraces();
// Switches the log file on or off (read from the add-in's ini file at initialisation).
void SetTraceLog(bool on);

}  // namespace quillon
