#pragma once
// SETUPKTRB.so: for a setup program, whether the conversion board's library and board answer, and
// the update of the board's driver from an INF file (on the setup stand-in).
//   CheckKtrbDriver   0 library, board and revision entry present; -1 library or its open/close
//                     entries missing; -2 no revision entry; -3 the board does not open
//   UpdateKtrbDriver  0 done (or no board), 1 updated and a restart is needed, 2 error
// The board library is KTRB.so in this library's folder. The wanted hardware-id prefix is the
// registry store's value HardwareIdPrefix under SOFTWARE\vey\SETUPKTRB ("PCI\VEN_xxxx&DEV_0004").

#include <stdint.h>

#ifdef __cplusplus
#include <functional>
#include <string>
extern "C" {
#endif

int32_t CheckKtrbDriver(void);
int32_t UpdateKtrbDriver(const char* infPath, const char* logPath);

#ifdef __cplusplus
}

namespace setupktrb {

inline constexpr char kSettingsKey[] = "SOFTWARE\\vey\\SETUPKTRB";
inline constexpr char kPrefixValue[] = "HardwareIdPrefix";
inline constexpr char kBoardLibrary[] = "KTRB.so";

// CheckKtrbDriver with the board library taken from `folder`.
int32_t CheckKtrbDriverIn(const std::string& folder);
// The folder this library was loaded from.
std::string LibraryFolder();
// Where the debug output goes (stderr unless a test sets a sink; an empty function restores it).
void SetDebugOutput(std::function<void(const std::string&)> sink);
void OutputDebugString(const std::string& text);
// Appends a line to the log; a log that cannot be opened (or is held by another) drops it.
void AppendLog(const std::string& logPath, const std::string& line);
// The board's hardware id found among the present devices, or empty (the last error says why:
// kErrorNoMoreItems when the list ended without it).
std::string FindBoardHardwareId(const std::string& prefix, const std::string& logPath);

}  // namespace setupktrb
#endif
