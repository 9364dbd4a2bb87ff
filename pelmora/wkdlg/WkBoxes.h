#pragma once
// The message boxes of the WK maintenance dialogs. The dialogs speak Japanese whatever the
// session's language, and so do the boxes they open over an entry they refuse or a file they
// would replace: the texts are Japanese and the caption is the warning caption (string 531) in
// Japanese.

#include <string>

#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

inline constexpr int kWkBoxCaptionString = 531;

inline std::string WkBoxCaption() { return LoadString(kWkBoxCaptionString, kLangJapanese); }

// The program's question before a file is replaced (string 75), in Japanese.
inline constexpr int kWkReplaceQuestionString = 75;
inline std::string WkReplaceQuestion(const std::string& path) {
  return FormatText(LoadString(kWkReplaceQuestionString, kLangJapanese).c_str(), path.c_str());
}

// Tells why the dialog refuses what was entered (error icon, OK); the dialog stays open.
inline void ShowWkRefusal(const std::string& text, void* owner) {
  platform::window::messageBox(text, WkBoxCaption(), platform::window::MB_ICONERROR, owner);
}

}  // namespace pelmora
