#pragma once
// Machine-wide switches and installed locations that the main program reads from the
// registry. Every value is optional: each reader opens, reads and closes its key within the
// call and falls back to its built-in default on any failure, without a message.

#include <string>

namespace pelmora {

// Limit of recorded files open at once when the registry gives none above 0.
inline constexpr int kDefaultMaxOpenCount = 16;

// HKLM "SOFTWARE\vey\Quorvel" HumanErrorEnable: on for any non-zero number; off by default.
bool ReadHumanErrorSetting();
// HKLM "SOFTWARE\vey\Pelmora" jdGUICompati: on only for exactly 1; off by default.
bool ReadJdGuiCompatFromRegistry();
// HKLM "SOFTWARE\vey\AVI_DOWNLOAD" PkvSaveMode: on only for exactly 1; off by default.
bool ReadPkvSaveMode();
// HKLM "SOFTWARE\vey\JD_PKVD_FC" MaxOpenCount as stored; 0 when the key or the value is
// missing, or the value is not a number of at most 4 bytes.
int GetMaxOpenCount();
// GetMaxOpenCount() when it is above 0, else kDefaultMaxOpenCount.
int MaxOpenCountOrDefault();
// The full path of the registered conversion server (the default value of its class's
// InprocServer32 key); empty when it is not registered.
std::string GetConversionServerPath();
// The text value "ActLogPath" of HKLM "SOFTWARE\vey\<component>" (ZELO_V3, ZELO_V5); empty
// when the key or the value is missing.
std::string ReadActivityLogPath(const char* component);
// The V3 and V5 controls' activity-log paths; false when the key or value is missing or empty.
inline bool ReadZeloV3ActLogPath(std::string& path) {
  path = ReadActivityLogPath("ZELO_V3");
  return !path.empty();
}
inline bool ReadZeloV5ActLogPath(std::string& path) {
  path = ReadActivityLogPath("ZELO_V5");
  return !path.empty();
}

}  // namespace pelmora
