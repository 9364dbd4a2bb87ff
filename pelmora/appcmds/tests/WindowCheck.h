#pragma once
// What a person sees of a window, checked: every visible label, button, group, tab, column title
// and window title whole (not cut off by its control), no bare number where a text belongs, and
// no text left in the other language. The window's picture is kept beside the findings.

#include <QWidget>

#include <set>
#include <string>
#include <vector>

#include "pelmora/shell/StringTable.h"

namespace pelmora::road {

struct WindowCheckOptions {
  // Object names ("id1234") of controls whose text is a value, not a label (a count, a size).
  std::set<std::string> valueControls;
};

// The findings of one window (and its visible children), one line each naming the control.
std::vector<std::string> CheckWindowTexts(QWidget& window, LangId language, const WindowCheckOptions& options = {});

// Keeps a picture of the window under the test output folder as <language>/<name>.png.
void KeepWindowPicture(QWidget& window, LangId language, const std::string& name);

}  // namespace pelmora::road
