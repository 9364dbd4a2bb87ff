#pragma once
// The command ids of Telgar's callers. A listed id stands for the row of the command it names;
// every other id is taken as a row number itself.

namespace telgar {

inline constexpr int kListedIds = 271;
inline constexpr int kIdNotListed = -409;

// Replaces a listed id by its row and returns 0; leaves any other id as it is and returns
// kIdNotListed; -1 without pointer.
int sdkConvCmdIdOutToIn(int* id);

}  // namespace telgar
