#pragma once
// Line colours of waveform channels: channel i is drawn in entry i modulo the list length.

#include <string>
#include <vector>

#include "pelmora/settings/ColorText.h"

namespace pelmora {

// Most "Color%d" keys read from section CH_LINE_COLORS; a larger "Items" count reads this many.
inline constexpr int kMaxLineColorItems = 1024;

// Appends the colours of section CH_LINE_COLORS: "Items" keys "Color0".. read as integers; a
// key that reads -1 with the default -1 (missing, or holding -1) is skipped.
void ReadLineColors(const std::string& path, std::vector<ColorRef>& list);
// Appends the 15 built-in channel colours.
void FillDefaultLineColors(std::vector<ColorRef>& list);
// The same under the waveform documents' names.
inline void ReadChannelLineColors(const std::string& path, std::vector<ColorRef>& list) { ReadLineColors(path, list); }
inline void FillDefaultChannelLineColors(std::vector<ColorRef>& list) { FillDefaultLineColors(list); }

}  // namespace pelmora
