#pragma once
// The camera-interface components' machine-wide settings that Pelmora needs before it starts:
// the keys of the V5 camera server and of the V3 camera control with their activity-log folder
// and their two tt databases. The shell's start-up runs them through ICameraServers.

#include <memory>

namespace pelmora {

class ICameraServers;

// True when "SOFTWARE\vey\ZELO_V5" (or ZELO_V3) holds non-empty ActLogPath, TtCmdDb and
// TtPrmDb; otherwise shows string 185 naming the key and answers false.
bool ReadZeloV5Registry();
bool ReadZeloV3Registry();

// The start-up checks for the shell.
std::shared_ptr<ICameraServers> MakeCameraServersCheck();

}  // namespace pelmora
