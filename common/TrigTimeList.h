#pragma once
// Trigger-time lists as the conversion server reports them: "<count>/<entry>/<entry>...", an
// entry being "<block> <yymmddhhmmss> <ms> <sub-ms>" (further fields are kept in the text and
// ignored by the parse). The sub-millisecond number is microseconds in absolute-time mode 1,
// else camera ticks of 1/840 ms.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/TriggerTimes.h"
#include "common/datetime.h"

namespace pelmora {

class CTrigTimeParam {
 public:
  CTrigTimeParam() = default;
  // Parses at once when `parse` is set (the result is then in the block number: -1 failed).
  CTrigTimeParam(std::string text, int mode, bool parse);
  CTrigTimeParam(const CTrigTimeParam&) = default;
  CTrigTimeParam& operator=(const CTrigTimeParam&) = default;
  virtual ~CTrigTimeParam() = default;

  // False (block number -1) for fewer than four fields or a date-time that is refused. A date
  // shorter than twelve digits or an empty number leaves the time cleared without failing.
  bool Parse(int mode);

  friend bool operator==(const CTrigTimeParam& a, const CTrigTimeParam& b);

  int32_t blockNo = -1;
  AbsTime time;
  std::string text;
  int32_t extra = 0;  // kept for the list's users, not interpreted
};

class CTrigTimeList : public TriggerTimeList {
 public:
  CTrigTimeList() = default;
  CTrigTimeList(const CTrigTimeList&) = default;
  CTrigTimeList& operator=(const CTrigTimeList&) = default;
  ~CTrigTimeList() override = default;

  // False for an empty text, fewer than two fields, or an entry that fails: the parse ends
  // there and the entries read before it stay.
  bool Parse(std::string_view text, int mode);
  int GetCount() const { return static_cast<int>(entries_.size()); }
  // Layout-2 text of an entry; empty outside the list.
  std::string GetTimeText(int index) const;
  bool GetTime(int index, AbsTime& out) const { return GetItem(index, out); }
  bool GetExtra(int index, int32_t& value) const;
  bool SetExtra(int index, int32_t value);
  // A list text of the same count with each entry's stored text and the fifth and later
  // fields of the given entries; any other text comes back unchanged.
  std::string MergeText(std::string_view text) const;
  const std::vector<CTrigTimeParam>& Entries() const { return entries_; }
  int Mode() const { return mode_; }

  // TriggerTimeList.
  bool GetItem(int index, AbsTime& out) const override;
  std::string GetItemText(int index, int layout) const override;
  std::string GetEventText(int key) const override;

  friend bool operator==(const CTrigTimeList& a, const CTrigTimeList& b) {
    return a.mode_ == b.mode_ && a.entries_ == b.entries_;
  }

 private:
  std::vector<CTrigTimeParam> entries_;
  int32_t mode_ = 0;
};

}  // namespace pelmora
