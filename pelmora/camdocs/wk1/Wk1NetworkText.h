#pragma once
// The WK-1's network text (G_ETHCFG): three blank-separated fields, the second of them two parts
// separated by "/". The camera reports all three and takes a new setting as the second and
// third field alone ("part/part field").

#include <array>
#include <string>
#include <vector>

namespace pelmora {

// The camera's network settings: the first field of its network text, the two parts of the
// second field (before and after "/") and the third field.
struct WK1NetworkSettings {
  std::array<std::string, 4> texts;
};

// The non-empty pieces of a text between separators (a run of separators counts as one).
std::vector<std::string> SplitWk1Pieces(const std::string& text, char separator);
// False, `out` unchanged, unless the text is exactly three fields with at least two parts in
// the second (further parts are ignored).
bool ParseWk1NetworkText(const std::string& text, WK1NetworkSettings& out);
// The text the camera takes for the settings' second, third and fourth texts; false when one of
// them is empty or holds a blank, or the second or third a "/" (they would change the fields).
bool FormatWk1NetworkText(const WK1NetworkSettings& settings, std::string& out);
// The part of a camera's network text that a new setting replaces (second and third field);
// false for a text of fewer than three fields.
bool CurrentWk1NetworkText(const std::string& text, std::string& out);

}  // namespace pelmora
