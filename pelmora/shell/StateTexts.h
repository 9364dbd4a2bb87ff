#pragma once
// The program-wide lists of state texts that documents and bars show, filled once at start in
// the program's language.

#include <string>
#include <vector>

namespace pelmora {

// Save states: "Unsaved", "Saving", "Saved", "Failed", "Save Cancel".
void FillSaveStateTexts();
const std::vector<std::string>& SaveStateTexts();
// Conversion states: "Not Converting", "Converting", "Convert finished", "Convert failed",
// "Conversion stop" and the invalid-range text.
void FillConvStateTexts();
const std::vector<std::string>& ConvStateTexts();

}  // namespace pelmora
