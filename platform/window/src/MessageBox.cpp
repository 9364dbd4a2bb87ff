// The message-box function and its test script.

#include "platform/window/MessageBox.h"

#include <cstdio>

namespace platform::window {
namespace {

std::mutex& globalMutex() {
  static std::mutex m;
  return m;
}
MessageBoxPresenter& presenter() {
  static MessageBoxPresenter p;
  return p;
}
MessageBoxObserver& observer() {
  static MessageBoxObserver o;
  return o;
}
MessageBoxScript*& activeScript() {
  static MessageBoxScript* s = nullptr;
  return s;
}

int defaultButton(UINT style) {
  auto buttons = messageBoxButtons(style);
  size_t index = 0;
  if ((style & MB_DEFMASK) == MB_DEFBUTTON2) index = 1;
  if ((style & MB_DEFMASK) == MB_DEFBUTTON3) index = 2;
  return index < buttons.size() ? buttons[index] : buttons.front();
}

}  // namespace

std::vector<int> messageBoxButtons(UINT style) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

void setMessageBoxPresenter(MessageBoxPresenter p) {
  std::lock_guard lock(globalMutex());
  presenter() = std::move(p);
}

void setMessageBoxObserver(MessageBoxObserver o) {
  std::lock_guard lock(globalMutex());
  observer() = std::move(o);
}

bool isFailureNotice(UINT style) {
  const UINT icon = style & MB_ICONMASK;
  return (style & MB_TYPEMASK) == MB_OK && icon != MB_ICONINFORMATION && icon != MB_ICONQUESTION &&
         icon != MB_USERICON;
}

int messageBox(const std::string& text, const std::string& caption, UINT style, void* owner) {
  MessageBoxRequest request{text, caption, style, owner};
  MessageBoxPresenter show;
  MessageBoxObserver seen;
  {
    std::lock_guard lock(globalMutex());
    seen = observer();
  }
  // The program hears of every box, shown or answered by a script, before it is answered.
  if (seen) seen(request);
  {
    std::lock_guard lock(globalMutex());
    MessageBoxScript* script = activeScript();
    if (script != nullptr && !script->showing(request)) return script->take(request);
    show = presenter();
  }
  if (!show) {
    // No user interface: the text still reaches the operator's terminal, and the caller learns
    // that nobody answered.
    std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
    return 0;
  }
  return show(request, owner);
}

MessageBoxScript::MessageBoxScript() {
  std::lock_guard lock(globalMutex());
  previous_ = activeScript();
  activeScript() = this;
}

MessageBoxScript::~MessageBoxScript() {
  std::lock_guard lock(globalMutex());
  if (activeScript() == this) activeScript() = previous_;
}

void MessageBoxScript::showBoxes(bool show) {
  std::lock_guard lock(mutex_);
  show_ = show;
}

bool MessageBoxScript::showing(const MessageBoxRequest& request) {
  std::lock_guard lock(mutex_);
  if (!show_) return false;
  calls_.push_back(request);
  return true;
}

void MessageBoxScript::answer(int result) {
  std::lock_guard lock(mutex_);
  answers_.push_back(result);
}

std::vector<MessageBoxRequest> MessageBoxScript::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void MessageBoxScript::clear() {
  std::lock_guard lock(mutex_);
  calls_.clear();
  answers_.clear();
}

int MessageBoxScript::take(const MessageBoxRequest& request) {
  std::lock_guard lock(mutex_);
  calls_.push_back(request);
  if (answers_.empty()) return defaultButton(request.style);
  int result = answers_.front();
  answers_.pop_front();
  return result;
}

}  // namespace platform::window
