#include "pelmora/shell/StateDispDlgFile.h"

#include <algorithm>

#include "ulvolib/Utility/IniFile.h"

namespace pelmora {

namespace {

struct StateDispSection {
  const char* name;
  const char* text;
  std::uint32_t textColour;
  std::uint32_t background;
  int code;
};
constexpr StateDispSection kStateDispSections[] = {
    {"CSTS_UNCONNECT", "UNCONNECTED", 0xFFFFFF, 0, kStateUnconnected},
    {"CSTS_STANDBY", "STANDBY", 0, 0xFFFF00, 1},
    {"CSTS_VALID", "VALID", 0, 0x00FF00, 2},
    {"CSTS_NOIMAGE", "NO IMAGE", 0, 0xC0C0C0, kStateNoImage},
    {"CSTS_NOTRIG", "WAITING TRIGGER", 0, 0x0080FF, 4},
    {"CSTS_REC", "TRIGGERED", 0, 0x00FFFF, 5},
    {"CSTS_ARM", "ARM", 0, 0x0000FF, 6},
    {"CSTS_VIEW", "VIEW", 0, 0xFF0000, 7},
    {"CSTS_DETACH", "DETACH", 0xFFFFFF, 0, kStateDetach},
};

constexpr std::uint32_t kColourBits = 0x00FFFFFF;

std::uint32_t ReadStateColour(const ulvo::RIniFile& ini, const char* section, const char* key, std::uint32_t def) {
  return static_cast<std::uint32_t>(ini.GetInt(section, key, static_cast<int>(def))) & kColourBits;
}

// Cuts a text to `limit` bytes without splitting a UTF-8 sequence.
std::string CutStateText(std::string text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

}  // namespace

StateDispFile ReadStateDispFile(const std::string& path, const std::string& defaultFace) {
  const ulvo::RIniFile ini(path);
  StateDispFile file;
  file.fontFace = CutStateText(ini.GetString("CSTS_GEN", "CSTS_FONT", defaultFace.c_str()), kMaxStateFontFaceLength);
  if (file.fontFace.empty()) file.fontFace = CutStateText(defaultFace, kMaxStateFontFaceLength);
  file.errorText = ReadStateColour(ini, "CSTS_ERROR", "CSTS_STR_COL", 255);
  file.errorBackground = ReadStateColour(ini, "CSTS_ERROR", "CSTS_BG_COL", 0);
  file.errorBeep = ini.GetInt("CSTS_ERROR", "CSTS_BEEP", 1) != 0;
  // A negative period switches the blink off like 0.
  file.blinkPeriodMs = std::clamp(ini.GetInt("CSTS_ERROR", "CSTS_BLINK", 500), 0, kMaxStateBlinkPeriodMs);
  for (const StateDispSection& s : kStateDispSections) {
    StateDispEntry e;
    e.text = CutStateText(ini.GetString(s.name, "CSTS_STR", s.text), kMaxStateTextLength);
    e.textColour = ReadStateColour(ini, s.name, "CSTS_STR_COL", s.textColour);
    e.background = ReadStateColour(ini, s.name, "CSTS_BG_COL", s.background);
    e.beep = ini.GetInt(s.name, "CSTS_BEEP", 0) != 0;
    file.entries[s.code] = std::move(e);
  }
  return file;
}

}  // namespace pelmora
