#pragma once
// Small text and folder helpers of the controller.

#include <string>
#include <vector>

namespace voka_ctrl {

// Cuts `text` into the pieces between runs of `separator` (leading and trailing separators
// make no empty pieces); with `trim` each piece loses the white space at both ends (a piece
// that becomes empty stays). True when there is at least one piece.
bool SplitText(const std::string& text, char separator, std::vector<std::string>& pieces, bool trim);

// Creates every missing folder of `path` ('/'-separated), level by level; the first level of a
// path (the root's first folder, or the first folder of a relative path) is taken as given.
// True when the last level it tried was created by this call; false when it existed already,
// when a creation failed, or for an empty path.
bool MakeFolderPath(const std::string& path);

}  // namespace voka_ctrl
