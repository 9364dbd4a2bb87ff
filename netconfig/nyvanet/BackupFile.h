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
// What BackupFileDamage finds: the string ids of the reasons.
inline constexpr int kDamageNone = 0;
inline constexpr int kDamageLine = 109;     // a line that is no ini line
inline constexpr int kDamageEntries = 110;  // ENTRY missing, no number, or out of range
inline constexpr int kDamageValue = 111;    // a value that is no number
// The largest backup file read (far more than kMaxBackupEntries sections need).
inline constexpr std::size_t kMaxBackupBytes = 1u << 20;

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
// Why the backup file as it stands cannot be taken (a line that is no ini line, no entry count,
// a value that is no number); 0 when it can be, or when there is none. Its path in `path`.
int BackupFileDamage(std::string& path);

// The system's MTU of each tuned adapter is also kept in the registry store (values named by the
// hardware address under kSystemMtuKey), so that a damaged or lost backup file still gives it.
inline constexpr char kSystemMtuKey[] = "SOFTWARE\\vey\\Nyvanet\\SystemMTU";
std::map<std::string, int32_t> ReadSystemMtuRecord();
bool WriteSystemMtuRecord(const BackupMap& backup);

// Rewrites SOFTWARE\vey\NIC: NicCount and NicMAC1..n; earlier NicMAC values beyond n are removed.
// False when the key cannot be created or written.
bool WriteNicList(const std::vector<std::string>& macs);
// The text of a status of the registry store; false when it has none.
bool FormatSystemMessage(int32_t code, std::string& text);

}  // namespace nyvanet
