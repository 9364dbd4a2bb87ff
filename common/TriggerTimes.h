#pragma once
// What the time model reads from a recording's trigger-time and event-time lists: entries of
// an absolute time and an integer key, in recording order. The camera parameter model's lists
// implement this; TriggerTimeTable is a plain in-memory list.

#include <string>
#include <utility>
#include <vector>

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

class TriggerTimeTable : public TriggerTimeList {
 public:
  void Add(const AbsTime& time, int key) { entries_.emplace_back(time, key); }
  int Count() const { return static_cast<int>(entries_.size()); }

  bool GetItem(int index, AbsTime& out) const override;
  std::string GetItemText(int index, int layout) const override;
  std::string GetEventText(int key) const override;

 private:
  std::vector<std::pair<AbsTime, int>> entries_;
};

}  // namespace pelmora
