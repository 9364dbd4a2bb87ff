#pragma once
// The check of the workstation's network settings that Open Camera makes before it searches
// for cameras, by the JD cameras' connection type.

#include "pelmora/camdocs/camsel/CamSelSettings.h"

namespace pelmora {

// Calls the network-settings check of the connection type (TCP/IP, SCSI or iSCSI) with the
// warning switch and, for the last two, the program folder without its trailing separator.
// True when the check answers 0 or when the connection type has no check.
bool CheckNetworkSettings(void* owner, const CamSelSettings& settings);

}  // namespace pelmora
