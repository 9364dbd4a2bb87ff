#pragma once
// The network-settings check library the camera programs call before they connect JD cameras:
// one check per connection type, each answering 0 when the workstation's settings suit the
// camera traffic. On this platform the settings it would examine (delayed acknowledgements,
// the SCSI scatter-gather limit, the iSCSI initiator's settings) have no counterpart, so every
// check passes and writes one diagnostic line saying so. A test makes a check fail by naming
// it in TORMAVEX_CFGCHK_FAIL (names separated by commas, "all" for every check); it then
// answers 1.

#include <string>

namespace platform::cfgchk {

inline constexpr int kSettingsAcceptable = 0;
inline constexpr int kSettingsUnsuitable = 1;

// TCP/IP connections: (owner window, warning switch).
int Chk_TcpDelAckTicks(void* owner, int warning);
// Fibre Channel (SCSI) connections: (owner window, warning switch, 1, program folder without
// its trailing separator).
int Chk_MaximumSGList(void* owner, int warning, int option, const std::string& programFolder);
// iSCSI connections: the same arguments.
int Chk_iSCSI(void* owner, int warning, int option, const std::string& programFolder);

}  // namespace platform::cfgchk
