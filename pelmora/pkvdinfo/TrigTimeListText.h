#pragma once
// The trigger-time and event-time lists of a recording as the conversion server writes them:
// the number of entries, then each entry, separated by "/", for example
// "2/1 150102123000 5 120/2 150102123001 5 840". An entry is four or five fields separated by
// single blanks: the trigger or event number, the date and time as twelve digits yymmddhhmmss,
// the milliseconds, the sub-millisecond part (microseconds with mode 1, else clock ticks of
// 1/840 ms) and optionally the nanoseconds. The list's own parser reads them
// (CTrigTimeList::ParseTriggerTimes and ParseEventTimes, common/TrigTimeList.h).

#include <string_view>

#include "common/TriggerTimes.h"

namespace pelmora {

// Replace the list's entries (key 0 for trigger times, the event number for event times).
// 1 when every announced entry was read; a malformed entry ends the list there (the entries
// before it stay) and gives 0, and so does a text of fewer than two fields (the list is then
// left as it was).
int ParseTriggerTimes(std::string_view text, int mode, TriggerTimeTable& list);
int ParseEventTimes(std::string_view text, int mode, TriggerTimeTable& list);

}  // namespace pelmora
