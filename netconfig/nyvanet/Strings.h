#pragma once
// Nyvanet's texts by string id in the user's language (English, or Japanese when the locale's
// language is Japanese).

#include <string>

namespace nyvanet {

inline constexpr int kNoBoard = 102;          // "There is no network board to be set."
inline constexpr int kDefaultMtu = 103;       // "default"
inline constexpr int kNameRefused = 104;      // an adapter name not fit for the ip tool
inline constexpr int kMtuNotSet = 105;        // the ip tool's failure
inline constexpr int kIpMissing = 106;        // no ip tool
inline constexpr int kMtuOutOfRange = 107;    // an MTU override above kMaxMtuOverride
inline constexpr int kBackupDamaged = 108;    // the backup file and the reason (109 to 111)
inline constexpr int kCaption = 1001;
inline constexpr int kInstruction = 1002;
inline constexpr int kRestart = 1003;
inline constexpr int kOk = 1004;
inline constexpr int kCancel = 1005;
inline constexpr int kUsage = 1006;
inline constexpr int kColumnTitles = 1007;    // the adapter list's five column titles, 1007 to 1011

// 1033 or 1041; SetLanguage overrides the locale (tests), 0 restores it.
int Language();
void SetLanguage(int language);
std::string Text(int id);

}  // namespace nyvanet
