#pragma once
// The one message-box function of the suite. Normally it shows a modal box through the
// presenter that the Qt part installs (platform/window/QtWindow.h); a test installs a
// MessageBoxScript instead, which records every box and answers it without showing anything.

#include <mutex>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/Messages.h"

namespace platform::window {

// Buttons (low 4 bits of the style).
inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_RETRYCANCEL = 0x0005;
inline constexpr UINT MB_TYPEMASK = 0x000F;
// Icons.
inline constexpr UINT MB_ICONHAND = 0x0010;
inline constexpr UINT MB_ICONERROR = 0x0010;
inline constexpr UINT MB_ICONSTOP = 0x0010;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONWARNING = 0x0030;
inline constexpr UINT MB_ICONASTERISK = 0x0040;
inline constexpr UINT MB_ICONINFORMATION = 0x0040;
inline constexpr UINT MB_USERICON = 0x0080;
inline constexpr UINT MB_ICONMASK = 0x00F0;
// Default button and modality.
inline constexpr UINT MB_DEFBUTTON1 = 0x0000;
inline constexpr UINT MB_DEFBUTTON2 = 0x0100;
inline constexpr UINT MB_DEFBUTTON3 = 0x0200;
inline constexpr UINT MB_DEFMASK = 0x0F00;
inline constexpr UINT MB_APPLMODAL = 0x0000;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
inline constexpr UINT MB_TASKMODAL = 0x2000;
inline constexpr UINT MB_SETFOREGROUND = 0x00010000;
inline constexpr UINT MB_TOPMOST = 0x00040000;

// Results.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

struct MessageBoxRequest {
  std::string text;
  std::string caption;
  UINT style = MB_OK;
  void* owner = nullptr;  // the window the box belongs to and stands in front of (null: none)
};

// Shows the box and returns the button chosen; 0 when no box could be shown (no presenter
// installed, for example in a program without a user interface). `owner` is the window the
// box belongs to (a QWidget* for the Qt presenter), or null.
int messageBox(const std::string& text, const std::string& caption = {}, UINT style = MB_OK,
               void* owner = nullptr);

using MessageBoxPresenter = std::function<int(const MessageBoxRequest& request, void* owner)>;
void setMessageBoxPresenter(MessageBoxPresenter presenter);

// Told of every box before it is shown (or answered by a script), on the caller's thread; the
// program's error log takes its failure notices through it. Null: nobody is told.
using MessageBoxObserver = std::function<void(const MessageBoxRequest& request)>;
void setMessageBoxObserver(MessageBoxObserver observer);
// Whether a box of this style tells of a failure: a notice with OK alone that is no
// information, question or picture box (those with an error or warning icon, or none).
bool isFailureNotice(UINT style);

// The buttons a style shows, in order, as results (MB_YESNO gives IDYES, IDNO).
std::vector<int> messageBoxButtons(UINT style);

// While one exists, message boxes are recorded and answered from the script instead of shown.
// Answers are used in order; once they run out, a box gets its default button (the first, or
// the one MB_DEFBUTTON2/3 names). Only one script is active; a newer one hides an older one
// until it is destroyed. Safe to use from any thread.
class MessageBoxScript {
 public:
  MessageBoxScript();
  ~MessageBoxScript();
  MessageBoxScript(const MessageBoxScript&) = delete;
  MessageBoxScript& operator=(const MessageBoxScript&) = delete;

  void answer(int result);
  std::vector<MessageBoxRequest> calls() const;
  void clear();
  // While set, the boxes are still recorded but shown as they are, to be answered in the box
  // itself (a click, a key) like a user answers them; the script's answers wait meanwhile.
  void showBoxes(bool show);

 private:
  friend int messageBox(const std::string&, const std::string&, UINT, void*);
  int take(const MessageBoxRequest& request);
  // Records the request and answers true when the box is to be shown (showBoxes).
  bool showing(const MessageBoxRequest& request);

  mutable std::mutex mutex_;
  std::deque<int> answers_;
  std::vector<MessageBoxRequest> calls_;
  bool show_ = false;
  MessageBoxScript* previous_ = nullptr;
};

}  // namespace platform::window
