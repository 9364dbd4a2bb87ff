#pragma once
// Trigger-time and event-time lists of a recording as cameras and recorded files deliver them:
// "<count>/<entry>/<entry>...", for example "2/1 150102123000 5 120/2 150102123001 5 840".
// An entry is "<number> <yymmddhhmmss> <ms> <sub-ms> [<ns>]": the trigger or event number, the
// date and time as twelve or more digits, the milliseconds, the sub-millisecond part
// (microseconds in time mode 1, else camera ticks of 1/840 ms) and optionally nanoseconds.
//
// One parser serves two readings:
// - ParseTriggerTimes / ParseEventTimes (the camera documents, the recording information, the
//   frame display): an entry has exactly four or five fields, and a short date or an empty
//   millisecond or sub-millisecond field fails it;
// - Parse (the batch conversion library's reading of the conversion server's text): an entry
//   has at least four fields, fields after the fourth are ignored (kept in its text), and a
//   short date or an empty number leaves the entry's time cleared without failing.
// In both, the first entry that fails ends the list (the entries before it stay) with a false
// result, and so does a count beyond the entries present.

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
  // Keeps the text; with `parseNow` runs ParseAsTrigger(mode) and ignores its result.
  CTrigTimeParam(std::string text, int mode, bool parseNow);
  CTrigTimeParam(const CTrigTimeParam&) = default;
  CTrigTimeParam& operator=(const CTrigTimeParam&) = default;
  virtual ~CTrigTimeParam() = default;

  // Reads `text` as a trigger entry (triggerNo = field 1) or an event entry (triggerNo 0,
  // eventId = field 1). 1 on success, 0 on failure: with other than four or five fields
  // nothing changes; a rejected date-time leaves `time` as it was but the number already set.
  int ParseAsTrigger(int mode);
  int ParseAsEvent(int mode);
  // The batch library's reading (see above): false, with triggerNo -1 and the time cleared,
  // for fewer than four fields or an impossible date or time.
  bool Parse(int mode);
  // The camera control's reading of an entry: at least four fields (later ones are ignored);
  // the date-time of fields 2 to 4 in layout 2, its last field microseconds with
  // `microInput`, else ticks. A short date or an empty millisecond or sub-millisecond field
  // reads as the zero time; an impossible date or time gives false (nothing stored).
  bool ParseTrigger(bool microInput);  // triggerNo = field 1
  bool ParseEvent(bool microInput);    // eventId = field 1, triggerNo 0

  friend bool operator==(const CTrigTimeParam& a, const CTrigTimeParam& b);

  int32_t triggerNo = -1;  // field 1 of a trigger entry; -1 until read
  AbsTime time;            // zero until read
  std::string text;        // the entry's text as received
  int32_t eventId = 0;     // field 1 of an event entry; the batch library's extra value
};

class CTrigTimeList : public TriggerTimeList {
 public:
  CTrigTimeList() = default;
  CTrigTimeList(const CTrigTimeList&) = default;
  CTrigTimeList& operator=(const CTrigTimeList&) = default;
  ~CTrigTimeList() override = default;

  // Replace the entries with those of a list text; 1 when every announced entry was read.
  // An empty text gives 0 and changes nothing; a text of fewer than two fields gives 0 and
  // leaves the entries (the mode is taken). "0/" is an empty list (1).
  int ParseTriggerTimes(std::string_view text, int mode);
  int ParseEventTimes(std::string_view text, int mode);
  // The batch library's reading of a list (entries read by CTrigTimeParam::Parse).
  bool Parse(std::string_view text, int mode);

  int GetCount() const { return static_cast<int>(entries_.size()); }
  const std::vector<CTrigTimeParam>& Entries() const { return entries_; }
  // The time mode of the last parse: 1 microseconds, otherwise camera ticks.
  int Mode() const { return mode_; }

  // False when the index is outside the list (output unchanged).
  bool GetEventId(int index, int32_t& id) const;
  bool GetTime(int index, AbsTime& out) const { return GetItem(index, out); }
  // The entry's time in a layout of AbsTime::Format; empty outside the list.
  std::string FormatTime(int index, int layout) const { return GetItemText(index, layout); }
  std::string GetTimeText(int index) const { return GetItemText(index, 2); }
  // The layout-2 time of the first entry whose eventId equals `id`; empty when none has it.
  std::string FindTimeText(int32_t id) const { return GetEventText(id); }

  // The batch library's extra value of an entry (its eventId); false outside the list.
  bool GetExtra(int index, int32_t& value) const { return GetEventId(index, value); }
  bool SetExtra(int index, int32_t value);
  // A list text of the same count: the first field, then per entry "/", the stored entry
  // text, and the fifth and later fields of the given text's entry, blank-separated. Any
  // other text (another count, a single field) comes back unchanged.
  std::string MergeText(std::string_view text) const;

  // An entry of a time and an event number built in memory (no text).
  void Add(const AbsTime& time, int32_t eventId);
  // Appends a parsed entry; empties the list.
  void Append(const CTrigTimeParam& entry) { entries_.push_back(entry); }
  void Clear() { entries_.clear(); }
  int Count() const { return GetCount(); }

  // TriggerTimeList.
  bool GetItem(int index, AbsTime& out) const override;
  std::string GetItemText(int index, int layout) const override;
  std::string GetEventText(int key) const override;

  friend bool operator==(const CTrigTimeList& a, const CTrigTimeList& b) {
    return a.mode_ == b.mode_ && a.entries_ == b.entries_;
  }

 private:
  enum class Reading { Trigger, Event, Batch };
  int ParseList(std::string_view text, int mode, Reading reading);

  std::vector<CTrigTimeParam> entries_;
  int32_t mode_ = 0;
};

// The event-time list of a recording: the same list under its own class, with the camera
// control's reading of the play section's event-time text.
class CEventTimeList : public CTrigTimeList {
 public:
  // "<n>/<entry>/.../": replaces the entries by the n entries read with
  // CTrigTimeParam::ParseEvent. False, entries unchanged, for an empty text or one without
  // "/"; false, with the entries read so far, when an entry is missing or fails. n is 0 when
  // the first field is not a number.
  bool ParseEventText(std::string_view text, bool microInput);
  bool MicroInput() const { return microInput_ != 0; }

 private:
  int32_t microInput_ = 0;
};

// The in-memory list of the time model is the trigger-time list itself.
using TriggerTimeTable = CTrigTimeList;

}  // namespace pelmora
