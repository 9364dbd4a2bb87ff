#include "pelmora/timezero/FailureList.h"

#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;

void CFailureList::Clear() {
  std::lock_guard guard(lock_);
  items_.clear();
}

void CFailureList::Add(const std::string& text) {
  std::lock_guard guard(lock_);
  items_.push_back(text);
}

std::vector<std::string> CFailureList::Items() const {
  std::lock_guard guard(lock_);
  return items_;
}

bool CFailureList::Empty() const {
  std::lock_guard guard(lock_);
  return items_.empty();
}

bool CFailureList::Report(const std::string& heading, QWidget* parent) {
  std::vector<std::string> items;
  {
    std::lock_guard guard(lock_);
    items.swap(items_);
  }
  if (items.empty()) return false;
  std::string text = heading;
  for (const std::string& item : items) text += "\n" + item;
  pw::messageBox(text, LoadString(120), pw::MB_OK | pw::MB_ICONWARNING, parent);
  return true;
}

CFailureList& AppFailures() {
  static CFailureList list;
  return list;
}

}  // namespace pelmora
