#pragma once
// QVUtility's texts by string id in the user interface's language (English, or Japanese when the
// locale's language is Japanese), printf-style formatting of them, and the program's message
// box (its name as caption unless one is given).

#include <string>

#include "platform/window/Messages.h"
#include "ulvolib/Utility/StringTableText.h"

namespace qvutility {

// 1033 or 1041; SetLanguage overrides the locale (tests), 0 restores it.
int Language();
void SetLanguage(int language);
std::string Text(int id);
// The text of an id used as a printf format with the arguments.
std::string Format(int id, ...);
using ulvo::FormatText;

inline constexpr const char* kProgramName = "QVUtility";
// A message box with the program's name as caption (or `caption`), in front of `owner` (a
// QWidget*, or null); the button chosen.
int Message(const std::string& text, platform::window::UINT style = 0, const std::string& caption = {},
            void* owner = nullptr);
int MessageId(int id, platform::window::UINT style = 0, void* owner = nullptr);

}  // namespace qvutility
