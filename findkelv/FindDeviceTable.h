#pragma once
// The device tables a caller hands to "FindKelv.CFindKelvCtrl". The caller owns the array and
// every text in it; the search writes the results into the records during the call, rewrites
// dotted address texts into their canonical form in place, and keeps no pointer into the array
// after the call returns. The array ends with a record whose first pointer is null. The table's
// address travels through dispatch as a pointer-sized integer (VT_I8).

#include <cstdint>

namespace findkelv {

// A record of StartFind.
struct FindDevice {
  char* address = nullptr;  // IPv4 address (network, iSCSI) or decimal identification (SCSI)
  int32_t status = 0;       // -1 not decided, 1 found, 0 not found
};

// A record of StartFindEx.
struct FindDeviceEx {
  char* deviceType = nullptr;    // device-type code the camera must report
  char* serialNumber = nullptr;  // serial number as decimal text
  char* address = nullptr;       // IPv4 address in dotted form
  int16_t status = 0;            // kStatus* below
  int16_t headCount = 0;         // written only together with kStatusFound
};

// What the callers that fill the table call a StartFindEx record.
using FindDeviceRecord = FindDeviceEx;

// Results of a FindDeviceEx record.
inline constexpr int16_t kStatusUndecided = -1;
inline constexpr int16_t kStatusFound = 0;
inline constexpr int16_t kStatusNoCamera = 5;
inline constexpr int16_t kStatusBadConfig = 13;
inline constexpr int16_t kStatusOtherCamera = 18;

}  // namespace findkelv
