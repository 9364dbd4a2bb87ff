#pragma once
// Local time stamps in the texts the program writes, and the process's memory use.

#include <cstdint>
#include <string>

#include "ulvolib/Utility/LocalTime.h"

namespace ulvo {

// The current local time as "%4d%02d%02d%02d%02d%02d" (for example 20260316143005).
void GetLocalTimeStamp(std::string& text);
// The current local time as "%4d/%02d/%02d %02d:%02d:%02d": the error log's stamp.
void GetLogTimeText(std::string& text);
std::string GetLogTimeText();

// The same texts of a given local time.
std::string FormatLocalTimeStamp(const LocalTime& t);
std::string FormatLogTimeText(const LocalTime& t);

// Resident memory plus swapped-out memory of this process, in bytes; 0 when unknown.
std::uint64_t GetProcessMemoryUse();

}  // namespace ulvo
