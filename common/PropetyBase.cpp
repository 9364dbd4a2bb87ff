#include "common/PropetyBase.h"

#include <algorithm>

namespace pelmora {

std::string CPropetyBase::FormatText() const {
  std::string text;
  for (const Entry& e : entries_)
    if (e.item->shown != 0) text += e.label + e.item->text + "\n";
  return text;
}

int CPropetyBase::SetProperty(const std::string& anchor, const std::string& label, CPropetyItem* item) {
  if (anchor.empty()) {
    entries_.insert(entries_.begin(), Entry{label, item});
    return 0;
  }
  auto at = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.label == anchor; });
  if (at == entries_.end()) return 0;
  entries_.insert(at + 1, Entry{label, item});
  return 1;
}

int CPropetyBase::RemoveProperty(const std::string& label) {
  auto at = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.label == label; });
  if (at != entries_.end()) entries_.erase(at);
  return 0;
}

}  // namespace pelmora
