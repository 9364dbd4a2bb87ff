#pragma once
// The one hook through which the shared controls reach the program that uses them. The
// controls know no application object: the program installs the hook at start (the main
// program from its application object, an add-in or tool from its own start) and everything
// left unset falls back to a plain default. Tests install their own hooks to record beeps and
// commands and to answer modal dialogs without showing them.

#include <functional>
#include <string>
#include <vector>

#include <QFont>

class QDialog;

namespace pelmora {

// The beeps the controls give: the simple speaker beep that answers a refused key, and the
// warning sound of the program's own message boxes.
inline constexpr unsigned kBeepSimple = 0xFFFFFFFFu;
inline constexpr unsigned kBeepWarning = 0x30u;

struct UiHooks {
  // The options ini file, where list controls keep their column widths (empty: no file).
  std::function<std::string()> optionsFilePath;
  // The program's text of a string id in the user's language; an empty answer takes the
  // built-in English text.
  std::function<std::string(int id)> loadString;
  // The program font of dialogs and sheets; unset: the face of string 4293 at 9 points.
  std::function<QFont()> programFont;
  // Sounds a beep of the given type; unset: the desktop's beep.
  std::function<void(unsigned type)> beep;
  // Hands a command to the main frame (hold buttons); unset: the command is dropped.
  std::function<void(int commandId)> mainFrameCommand;
  // Whether recording positions show as seconds (the option FRAME_DISP) and the program's
  // text of a time in seconds; unset: frames, and FormatTimeOrDash.
  std::function<bool()> timesInSeconds;
  std::function<std::string(double seconds)> formatSeconds;
  // Runs a dialog modally in place of QDialog::exec and answers its result (tests); unset:
  // the dialog is shown.
  std::function<int(QDialog& dialog)> runModal;
  // The program's text of a control of a dialog template (control 0: the caption) in the
  // user's language; empty when the template's own text stands.
  std::function<std::string(int templateId, int controlId)> dialogText;
};

void SetUiHooks(UiHooks hooks);
const UiHooks& GetUiHooks();

// Installs hooks for a scope and puts the previous ones back at its end.
class ScopedUiHooks {
 public:
  explicit ScopedUiHooks(UiHooks hooks);
  ~ScopedUiHooks();
  ScopedUiHooks(const ScopedUiHooks&) = delete;
  ScopedUiHooks& operator=(const ScopedUiHooks&) = delete;

 private:
  UiHooks previous_;
};

// The text of a string id: the program's text, else the built-in English one (empty for an
// id the controls do not use).
std::string UiText(int id);
// printf-style formatting of the text of an id.
std::string UiFormat(int id, ...);

void UiBeep(unsigned type);
void UiMainFrameCommand(int commandId);
std::string UiOptionsFilePath();
bool UiTimesInSeconds();
std::string UiFormatSeconds(double seconds);

// Runs the dialog modally (through the hook when one is installed) and answers its result.
int UiRunModal(QDialog& dialog);

// Puts the program's texts of a dialog template into the window: the caption, and the text of
// every label, button and group box named for its control id ("id1424") that the program's
// table holds; the others keep the text the code gave them.
void ApplyDialogTexts(QWidget& window, int templateId);

// Records the beeps of its lifetime instead of sounding them (tests).
class BeepRecorder {
 public:
  BeepRecorder();
  ~BeepRecorder();
  BeepRecorder(const BeepRecorder&) = delete;
  BeepRecorder& operator=(const BeepRecorder&) = delete;
  const std::vector<unsigned>& Beeps() const { return beeps_; }
  void Clear() { beeps_.clear(); }

 private:
  std::vector<unsigned> beeps_;
  std::function<void(unsigned)> previous_;
};

}  // namespace pelmora
