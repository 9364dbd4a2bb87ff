#pragma once
// The message boxes of the WK maintenance dialogs. The dialogs speak Japanese whatever the
// session's language, and so do the boxes they open over an entry they refuse or a file they
// would replace, or a file or command that failed: the texts are Japanese (a command's name
// stays as the camera has it) and the caption is the warning caption (string 531) in Japanese.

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

// Why a file of the new-function dialog was not read or not written, in the dialog's Japanese;
// the dialog's own names for what the file holds ("録画トリガ", "セグメント分割", ...).
inline std::string WkFileNotFound(const std::string& path) { return "ファイル '" + path + "' が見つかりません。"; }
inline std::string WkFileTooLarge(const std::string& path) { return "ファイル '" + path + "' は大きすぎるため読み込めません。"; }
inline std::string WkFileNotWritable(const std::string& path) { return "ファイル '" + path + "' に書き込めません。"; }
inline std::string WkFileWriteFailed(const std::string& path) {
  return "ファイル '" + path + "' の書き込み中にエラーが発生しました。";
}
inline std::string WkFileReadFailed(const std::string& path) {
  return "ファイル '" + path + "' の読み込み中にエラーが発生しました。";
}
inline std::string WkFileNotOfKind(const std::string& path, const std::string& kind) {
  return "ファイル '" + path + "' は" + kind + "のファイルではありません。";
}

// Tells why the dialog refuses what was entered or could not do what was asked (error icon,
// OK); the dialog stays open. The camera's own command texts are shown as they stand.
inline void ShowWkRefusal(const std::string& text, void* owner) {
  platform::window::messageBox(text, WkBoxCaption(), platform::window::MB_ICONERROR, owner);
}

}  // namespace pelmora
