#pragma once
// The Windows font faces the suite's texts name ("Arial", "Courier New", the Japanese gothic
// faces, the dialog faces) mapped to metric-compatible free fonts that scripts/setup installs:
// Liberation Sans and Mono for the Latin faces, the IPA gothic fonts for the Japanese ones. The
// mapping is explicit, so that drawn and burned-in texts are the same letters on every machine
// whatever else the machine's font configuration would pick for a Windows name.

#include <string>
#include <vector>

class QFont;

namespace platform::gdi {

// The families a face is drawn with, in order: the mapped font first, then the font whose
// glyphs stand in for characters the first lacks (Japanese text in a Latin face). A face that
// is not mapped keeps its own name first.
std::vector<std::string> MappedFontFamilies(const std::string& face);

// Sets the font's families from its face through the mapping, and fixes what the machine's font
// configuration would otherwise choose for it (hinting, antialiasing).
void ApplyFontMapping(QFont& font, const std::string& face);

// Makes every QFont that names a mapped face (widgets, dialogs) use the mapped families. Runs
// when a program's Qt application object is made; a second call changes nothing.
void InstallFontMapping();

// The mapped families that this machine's font database lacks (empty when all are installed).
std::vector<std::string> MissingMappedFonts();

}  // namespace platform::gdi
