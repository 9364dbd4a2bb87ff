#pragma once
// Identification of a FindDeviceEx entry against the configuration record a camera reports:
// device type and serial number must match; a match gives the camera's head count.

#include <cstddef>
#include <cstdint>

#include "findkelv/FindDeviceTable.h"

namespace v3link {
class CCtlCpp;
}

namespace findkelv {

// The number of camera heads from the head status byte: with any of bits 5 to 7 set, the run of
// set bits from bit 0 within bits 0 to 3 (0 to 4); otherwise 1.
int16_t HeadCountOf(uint8_t camHeadSts);

// Compares the entry with the record: status 0 and the head count on a match, 18 otherwise
// (the head count is then left as it was). Answers the status written.
int16_t IdentifyDevice(FindDeviceEx& record, const v3link::CCtlCpp& config);

// The same for a configuration record as received: a payload that holds no configuration
// record, or whose record announces more entries than the payload carries, gives status 13.
int16_t IdentifyFromPayload(FindDeviceEx& record, const uint8_t* payload, std::size_t length);

}  // namespace findkelv
