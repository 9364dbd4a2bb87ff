#pragma once
// The attention wait of a camera controller. After some parameter changes the camera server
// inquires a group of related settings from the camera again and reports the end of that
// inquiry with an AttentionInqEnd event (node, attention event id 1 to 18). A command whose
// parameter belongs to such a group prepares one event per (node, event id) before it is
// sent and, after its completion, waits for them too, so that the caller goes on only when
// the camera's related settings are current. Camera documents may prepare events for several
// cameras and leave the one wait to the control bar.
//
// Events are keyed "%d,%ld" by (node, event id); the key "0,0" is made first and ends the wait
// with false when it is signalled. The wait runs the window events like the command wait, and
// ends with false when an awaited camera disconnects. A cancel of the controller does not reach
// it: the wait always ends by its events, its time-out or a disconnection.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ulvolib/Utility/Handle.h"

namespace pelmora {

class CCamCtlBase;

// Milliseconds until the attention events of an event id must have arrived.
inline constexpr uint32_t kUpdateDriverAttentionTimeoutMs = 60000;  // event id 17
inline constexpr uint32_t kSyncModeAttentionTimeoutMs = 40000;      // event id 16
inline constexpr uint32_t kLowLightAttentionTimeoutMs = 20000;      // event id 13
inline constexpr uint32_t kAttentionTimeoutMs = 15000;              // 1 to 12, 14 and 15
inline constexpr uint32_t kInqAllTimeoutMs = 60000;                 // InqAll and event id 18

class CAttentionWait {
 public:
  // The host reads parameters, runs the window events, tells connections and takes the
  // time-out report.
  explicit CAttentionWait(CCamCtlBase& host);
  CAttentionWait(const CAttentionWait&) = delete;
  CAttentionWait& operator=(const CAttentionWait&) = delete;
  ~CAttentionWait();

  // The attention event id that a change of the parameter to the value brings, or 0.
  int EventKindOf(int16_t node, int id, const std::string& value);
  // Adds the keys "0,0" and (node, id) for each id that the table lacks; the attention
  // time-out becomes the sum of the time-outs of the keys added by this call. False for an
  // empty list.
  bool CreateAttentionEvents(int16_t node, const std::vector<long>& eventIds);
  // The event ids of the parameter ids (those without one dropped), then
  // CreateAttentionEvents.
  bool PrepareAttention(int16_t node, const std::vector<int>& ids, const std::string& value);
  bool WaitAttentionEvents();
  // The wait when keys are prepared; otherwise closes the attention state and answers false.
  bool WaitAttentionIfPrepared();
  bool PrepareAndWaitAttention(int16_t node, const std::vector<long>& eventIds);
  void CloseAttentionEvents();
  // An AttentionInqEnd of the camera server; dropped while nothing is prepared.
  void OnAttentionInqEnd(int16_t node, long eventId);

  bool IsPrepared() const { return !m_keys.empty(); }
  bool IsWaiting() const { return m_waiting; }
  // The keys prepared, in table order.
  std::vector<std::string> Keys() const;
  uint32_t Timeout() const { return m_timeout; }
  uint32_t TimeoutOf(long eventId) const;

  uint32_t InqAllTimeout() const { return m_timeoutInqAll; }
  void SetInqAllTimeout(uint32_t ms) { m_timeoutInqAll = ms; }
  void SetUpdateDriverTimeout(uint32_t ms) { m_timeout17 = ms; }
  void SetSyncModeTimeout(uint32_t ms) { m_timeout16 = ms; }
  void SetLowLightTimeout(uint32_t ms) { m_timeout13 = ms; }
  void SetCommonTimeout(uint32_t ms) { m_timeoutCommon = ms; }

 private:
  CCamCtlBase& m_host;
  std::vector<ulvo::HANDLE> m_events;
  int32_t m_count = 0;
  uint32_t m_timeout = kAttentionTimeoutMs;
  uint32_t m_timeout17 = kUpdateDriverAttentionTimeoutMs;
  uint32_t m_timeout16 = kSyncModeAttentionTimeoutMs;
  uint32_t m_timeout13 = kLowLightAttentionTimeoutMs;
  uint32_t m_timeoutCommon = kAttentionTimeoutMs;
  uint32_t m_timeoutInqAll = kInqAllTimeoutMs;
  std::map<std::string, ulvo::HANDLE> m_keys;
  bool m_waiting = false;
};

}  // namespace pelmora
