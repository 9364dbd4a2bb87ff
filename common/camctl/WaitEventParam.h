#pragma once
// The live-image rendezvous of a camera controller: code that must wait until a number of live
// images (or one particular image) of a camera node has arrived registers a record, the
// control bar's live-image handlers signal the matching records, and the waiter polls its
// record while the window events keep running.

#include <cstdint>
#include <vector>

#include "ulvolib/Utility/Handle.h"

namespace pelmora {

class CCamCtlBase;

inline constexpr int kLiveImageEventId = 1900;

class CWaitEventParam {
 public:
  CWaitEventParam() = default;
  CWaitEventParam(int32_t node, int32_t id, int32_t value, uint32_t timeout, uint32_t start)
      : node(node), id(id), value(value), timeout(timeout), start(start) {}
  virtual ~CWaitEventParam() = default;
  CWaitEventParam(const CWaitEventParam&) = default;
  CWaitEventParam& operator=(const CWaitEventParam&) = default;

  // Same node, id, value, frame key and frame tag.
  bool Matches(const CWaitEventParam& other) const {
    return node == other.node && id == other.id && value == other.value &&
           frameKey == other.frameKey && frameTag == other.frameTag;
  }

  int32_t occurred = 0;
  int32_t armed = 0;
  int32_t node = 0;
  int32_t id = 0;
  int32_t value = 0;
  uint32_t timeout = 0;  // ms
  uint32_t start = 0;    // tick count of the registration
  int16_t frameKey = -1;
  int32_t frameTag = 0;
  // The value the wait was ended with when it was completed rather than signalled by an image
  // (0, or the controller's failure code when the switch that the image was to follow failed).
  int32_t completion = 0;
};

class CWaitEventList {
 public:
  explicit CWaitEventList(CCamCtlBase& host);
  CWaitEventList(const CWaitEventList&) = delete;
  CWaitEventList& operator=(const CWaitEventList&) = delete;
  ~CWaitEventList();

  // Arms the record of the keys (appending it when new). False when it is armed already: its
  // start and time-out are only refreshed then.
  bool RegisterWait(int16_t node, int id, int value, uint32_t timeoutMs);
  // As RegisterWait, but a known record only gets the new start and time-out. Always true.
  bool RestartWait(int16_t node, int id, int value, uint32_t timeoutMs);
  bool RegisterFrameWait(int16_t node, int16_t frameKey, int32_t frameTag, uint32_t timeoutMs);
  // Waits until the record has been signalled `count` times (true) or its time-out passed
  // without a signal (false). Node 0 waits for every matching record in turn and answers false.
  bool WaitFor(int16_t node, int id, int value, int count);
  bool WaitForFrame(int16_t node, int16_t frameKey, int32_t frameTag, int count);
  // Disarms the matching record whose wait will not run (the awaited image was refused), so
  // that the next registration starts a new wait; false when none is armed.
  bool EndWait(int16_t node, int id, int value);
  bool EndFrameWait(int16_t node, int16_t frameKey, int32_t frameTag);
  // Marks the first matching record occurred; true when one matched.
  bool Signal(int16_t node, int id, int value);
  bool SignalFrame(int16_t node, int16_t frameKey, int32_t frameTag);

  const std::vector<CWaitEventParam>& Records() const { return m_records; }

 private:
  bool Register(const CWaitEventParam& record, bool restart);
  bool Wait(const CWaitEventParam& keys, int count);
  bool SignalRecord(const CWaitEventParam& keys);
  bool EndRecord(const CWaitEventParam& keys);

  CCamCtlBase& m_host;
  std::vector<CWaitEventParam> m_records;
  // Set by every signal: the waits sleep on it between two polls.
  ulvo::HANDLE m_signalled = nullptr;
};

}  // namespace pelmora
