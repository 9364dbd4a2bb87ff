#pragma once
// The program's start: loads the PC command table (its rejected lines are shown once), creates
// the editor with its conversion engine, opens the tt database and runs the editor as the
// modal main window. Missing tables end the program before any window opens.

#include <functional>
#include <string>

namespace qvapcmd {

class CQvApEditDlg;

class CQVAPCmdApp {
 public:
  // Runs the editor modally and returns its result; unset: DoModal.
  using Runner = std::function<int(CQvApEditDlg&)>;
  // Always false: the program ends when the editor closes (or when it could not start).
  bool InitInstance(const Runner& run = {});
  bool editorShown = false;
};

// The usage text for --help.
std::string UsageText();

}  // namespace qvapcmd
