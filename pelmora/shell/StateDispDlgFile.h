#pragma once
// The status text file of the Recording Status window ("RecStatusStr.ini"): the text, colours
// and beep of each camera state, the font face and the error blink. The file is edited by hand
// at a site, so every value is bounded before the window uses it: texts are cut to a length
// that fits one line, colours keep their 24 colour bits, the face fits a font record and the
// blink period stays within a second range a timer takes.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace pelmora {

struct StateDispEntry {
  std::uint32_t background = 0;  // 0x00BBGGRR
  std::uint32_t textColour = 0;
  std::string text;
  bool beep = false;
};

struct StateDispFile {
  std::string fontFace;
  std::uint32_t errorBackground = 0;
  std::uint32_t errorText = 255;
  bool errorBeep = true;
  int blinkPeriodMs = 500;  // 0: no blink
  std::map<int, StateDispEntry> entries;  // by state code, 0 to 8
};

// Longest state text kept (longer ones are cut).
inline constexpr std::size_t kMaxStateTextLength = 64;
// Longest font face name a font record holds.
inline constexpr std::size_t kMaxStateFontFaceLength = 31;
// Longest blink half-period in milliseconds; larger values are taken as this.
inline constexpr int kMaxStateBlinkPeriodMs = 60000;
// The state codes.
inline constexpr int kStateUnconnected = 0;
inline constexpr int kStateNoImage = 3;
inline constexpr int kStateDetach = 8;

// Reads the file at `path`; missing keys (or a missing file) give the defaults. `defaultFace`
// is the face used when the file names none.
StateDispFile ReadStateDispFile(const std::string& path, const std::string& defaultFace);

}  // namespace pelmora
