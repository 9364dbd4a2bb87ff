#pragma once
// The acquisition devices the user chose, in "Wacq.ini" of the add-ins folder:
//   [WACQ_DEVICE] Devices=<n>;  [DEVICE_0] .. [DEVICE_<n-1>] Name=<device type name>, Use=<0|1>
// and each device's own settings file "<device type name>.ini" beside it. When the add-ins
// folder (or the file) cannot be written, both live in the per-user configuration folder
// ($XDG_CONFIG_HOME/tormavex/addins/), as the options file does.

#include <map>
#include <string>

namespace pelmora {

using WacqDeviceMap = std::map<std::string, int>;  // device type name -> Use, byte order

inline constexpr const char* kWacqListFileName = "Wacq.ini";

// Where a file of the add-ins folder is read and written: in `addinFolder` when it can be
// written there, otherwise in the per-user folder (read from the add-ins folder while the
// per-user copy does not exist yet). Empty when neither exists.
std::string AddinSettingsFilePath(const std::string& addinFolder, const std::string& fileName, bool forWriting);

// Reads the list into `devices` (a later section of the same name overwrites an earlier one;
// an empty name is skipped); a missing file leaves the map as it was. 0 when the add-ins folder
// cannot be determined.
int ReadWacqDeviceList(WacqDeviceMap& devices);
int ReadWacqDeviceList(const std::string& addinFolder, WacqDeviceMap& devices);
// Writes "Devices" and one section per entry in map order; 0 when the folder cannot be
// determined or the file cannot be written.
int WriteWacqDeviceList(const WacqDeviceMap& devices);
int WriteWacqDeviceList(const std::string& addinFolder, const WacqDeviceMap& devices);

// The settings file of a device: `programFolder` + "addins/" + name + ".ini" (or its per-user
// place, see above; a per-user copy starts as the installed file). False for a name that is no plain file name ("", ".", "..", or one that
// holds '/' or '\'), which would name a file elsewhere.
bool GetDeviceSettingsPath(const std::string& programFolder, const std::string& deviceName, std::string& path);

}  // namespace pelmora
