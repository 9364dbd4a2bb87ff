#pragma once
// What the time model reads from a recording's trigger-time and event-time lists: entries of
// an absolute time and an integer key, in recording order. CTrigTimeList (TrigTimeList.h,
// included at the end) implements it; TriggerTimeTable is another name of that list.

#include <string>

#include "common/datetime.h"

namespace pelmora {

class TriggerTimeList {
 public:
  virtual ~TriggerTimeList() = default;
  // Copies the entry's time; false, output unchanged, when the index is outside the list.
  virtual bool GetItem(int index, AbsTime& out) const = 0;
  // The entry's time in a layout of AbsTime::Format; empty outside the list.
  virtual std::string GetItemText(int index, int layout) const = 0;
  // The layout-2 text of the first entry with that key; empty when none has it.
  virtual std::string GetEventText(int key) const = 0;
};

}  // namespace pelmora

// The list itself, for the includers of this header.
#include "common/TrigTimeList.h"
