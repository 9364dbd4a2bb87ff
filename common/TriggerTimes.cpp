#include "common/TriggerTimes.h"

namespace pelmora {

bool TriggerTimeTable::GetItem(int index, AbsTime& out) const {
  if (index < 0 || index >= Count()) return false;
  out = entries_[static_cast<size_t>(index)].first;
  return true;
}

std::string TriggerTimeTable::GetItemText(int index, int layout) const {
  if (index < 0 || index >= Count()) return {};
  return entries_[static_cast<size_t>(index)].first.Format(layout);
}

std::string TriggerTimeTable::GetEventText(int key) const {
  for (const auto& [time, k] : entries_)
    if (k == key) return time.Format(2);
  return {};
}

}  // namespace pelmora
