#pragma once
// The backup file "Portalis.ini" (the values each tuned adapter had before) and the registry list
// of the tuned adapters' hardware addresses that the camera search reads.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace nyvanet {

inline constexpr char kProgramFilesKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
inline constexpr char kBackupRelativePath[] = "/vey/TORMAVEX/tools/Portalis.ini";
inline constexpr char kNicListKey[] = "SOFTWARE\\vey\\NIC";
inline constexpr std::size_t kProgramFilesDirSize = 260;
inline constexpr std::size_t kMtuOverrideBuffer = 9;
// The largest MTU override taken: a board's MTU is a 16-bit signed value.
inline constexpr int32_t kMaxMtuOverride = INT16_MAX;
inline constexpr char kBackupFileName[] = "Portalis.ini";
inline constexpr int kMaxBackupEntries = 256;        // sections read back at most
inline constexpr std::size_t kMacTextBuffer = 64;

class BackupInfo {
 public:
  BackupInfo(int32_t value = -1, int32_t mtu = -1, int32_t system = -1)
      : previousValue(value), previousMtu(mtu), systemMtu(system) {}
  virtual ~BackupInfo() = default;
  int32_t previousValue;
  int32_t previousMtu;
  // The MTU the system gave the adapter before it was first tuned (-1 unknown): what unticking
  // sets again, as the system's own configuration would.
  int32_t systemMtu;
};

using BackupMap = std::map<std::string, BackupInfo>;

// "ProgramFilesDir" of the registry store followed by kBackupRelativePath. Nothing on this system
// writes that value: without it the file lies in the program's own folder, the tools folder.
// False when neither can be had.
bool GetBackupFilePath(std::string& path);
// Key "MTU" of section "NIC<id + 1>" when "ENTRY" of "PROGRAM" is at least 1 and not below the ID;
// -1 otherwise.
int32_t ReadMtuOverride(int16_t id);
// "ENTRY" and a section per entry in MAC order ("SYSTEM_MTU" beside the backed-up values when
// the system's MTU is known); false for an empty map, no path or a failed write.
bool WriteBackupFile(const BackupMap& backup);
// The "SYSTEM_MTU" of each MAC address in the backup file as it stands.
std::map<std::string, int32_t> ReadSystemMtus();
// Rewrites SOFTWARE\vey\NIC: NicCount and NicMAC1..n; earlier NicMAC values beyond n are removed.
// False when the key cannot be created or written.
bool WriteNicList(const std::vector<std::string>& macs);
// The text of a status of the registry store; false when it has none.
bool FormatSystemMessage(int32_t code, std::string& text);

}  // namespace nyvanet
