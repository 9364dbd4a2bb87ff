#pragma once
// What a person sees of a window, checked: every visible label, button, group, tab, column title
// and window title whole (not cut off by its control or the title bar), every tab of a sheet
// within the part of its tab bar that shows (none past its end or at its scroll arrows), a push
// or radio button that shows something, no bare number where a text belongs, and no text left in
// the other language. The window's picture is kept beside the findings. The program's and the
// tools' window tests walk their windows with it in English and in Japanese.

#include <QRect>
#include <QWidget>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QTabBar;

namespace pelmora::uitest {

enum class TextLanguage { kEnglish, kJapanese };

struct WindowCheckOptions {
  // Object names ("id1234") of controls whose text is a value, not a label (a count, a size).
  std::set<std::string> valueControls;
  // Object names of controls that show data the user gave or chose (a unit, a camera's name):
  // shown as it stands in either language.
  std::set<std::string> dataControls;
  // The one language of a window that its program gives in that language alone, whatever the
  // session's: its texts are checked in it (the picture and the list keep the session's).
  std::optional<TextLanguage> onlyLanguage;
  // Texts the program gives the same in both languages (a caption its one template gives for
  // both, column titles that stay as they are in Japanese), as shown: mnemonic markers dropped,
  // blanks at either end left out. They are exempt from the language rules in either session,
  // and still checked for being whole and for bare numbers. Each use says why the text stands.
  std::set<std::string> sameInBothLanguages;
};

// The findings of one window (and its visible children), one line each naming the control.
// `program` is the top-level folder of the program that shows the window ("pelmora", "difalo"):
// in Japanese a text is the English form of a Japanese one only by the string tables that program
// shows texts of (its own and those of the libraries it is built with or loaded by), not by
// another program's. Without a program, or for the windows of common/ and platform/ that every
// program shows, every table of the suite counts.
std::vector<std::string> CheckWindowTexts(QWidget& window, TextLanguage language, const WindowCheckOptions& options = {},
                                          const std::string& program = {});

// The part of `room` (a part of the tab bar) that its scroll arrows leave to the tabs: a bar too
// narrow for its tabs shows them beside or between its arrows.
QRect TabRoomBesideArrows(const QTabBar& tabs, QRect room);

// Saves a picture of the window, its title above it, at `path` (folders made).
void SaveWindowPicture(QWidget& window, const std::filesystem::path& path);

// Keeps a picture of the window under the test output folder as <en|ja>/<name>.png.
void KeepWindowPicture(QWidget& window, TextLanguage language, const std::string& name);

// The window checked (over the string tables of `program`, as CheckWindowTexts), its picture kept
// as `name` and every finding a test failure.
void ExpectWindowWhole(QWidget& window, TextLanguage language, const std::string& name,
                       const WindowCheckOptions& options = {}, const std::string& program = {});

}  // namespace pelmora::uitest
