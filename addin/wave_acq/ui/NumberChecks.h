#pragma once
// The number checks of the acquisition dialogs' edits: 0 for a text that passes (with its value),
// else the id of the message that explains the refusal.

#include <cstdint>
#include <string>

namespace quillon {

// Real number: only "+-.0123456789"; a sign only in front; at most one '.'. Empty gives 0.
int CheckRealText(const std::string& text, float& value);
// Whole number: only digits. Empty gives 0.
int CheckWholeText(const std::string& text, std::uint32_t& value);

inline constexpr int kMsgNotNumber = 5025;
inline constexpr int kMsgPlusPosition = 5026;
inline constexpr int kMsgMinusPosition = 5027;
inline constexpr int kMsgTwoDots = 5028;

}  // namespace quillon
