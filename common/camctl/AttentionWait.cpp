#include "common/camctl/AttentionWait.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "common/camctl/CamCtlBase.h"
#include "common/camctl/CamCtlTexts.h"
#include "ulvolib/Utility/Event.h"
#include "ulvolib/Utility/MessagePump.h"

namespace pelmora {
namespace {

constexpr int kServerModeId = 1553;  // L_SVRMODE
const char* const kZeroKey = "0,0";

std::string KeyOf(int16_t node, long eventId) {
  char key[48];
  std::snprintf(key, sizeof key, "%d,%ld", static_cast<int>(node), eventId);
  return key;
}

// Node and event id of a key.
void SplitKey(const std::string& key, int16_t& node, long& eventId) {
  char* end = nullptr;
  node = static_cast<int16_t>(std::strtol(key.c_str(), &end, 10));
  eventId = (end != nullptr && *end == ',') ? std::strtol(end + 1, nullptr, 10) : 0;
}

}  // namespace

CAttentionWait::CAttentionWait(CCamCtlBase& host) : m_host(host) {}

CAttentionWait::~CAttentionWait() { CloseAttentionEvents(); }

int CAttentionWait::EventKindOf(int16_t node, int id, const std::string& value) {
  switch (id) {
    case 1065:  // G_LOWLIGHT
    case 2067:  // R_LOWLIGHT
      return 13;
    case 1069: return 2;    // G_SEGCNT
    case 1078: return 16;   // G_SYNCMODE
    case 1090: return 15;   // G_BB
    case 1562: return 17;   // L_UPDTDRV
    case 2002:              // R_CFSZ and its other ids
    case 2502:
    case 2503:
    case 2514:
    case 2054:              // R_IFSZC
      return 1;
    case 2021: return value == "SET" ? 5 : 0;  // R_WB
    case 2103: return 18;   // R_RESET
    case 2500: return 3;    // G_CURSEG_R
    case 3500: return 4;    // G_CURSEG_P
    case 3012:              // P_PLAYFRMRANGE and its other id: only while the server plays
    case 3521:
      return m_host.GetText(node, kServerModeId) == "PLAY" ? 14 : 0;
    case 3047:              // P_SAVEFRMRANGE and its other id
    case 3522:
    case 3516:
      return 14;
    default: return 0;
  }
}

uint32_t CAttentionWait::TimeoutOf(long eventId) const {
  switch (eventId) {
    case 17: return m_timeout17;
    case 16: return m_timeout16;
    case 13: return m_timeout13;
    case 18: return m_timeoutInqAll;
    default: return (eventId >= 1 && eventId <= 15) ? m_timeoutCommon : 0;
  }
}

bool CAttentionWait::CreateAttentionEvents(int16_t node, const std::vector<long>& eventIds) {
  if (eventIds.empty()) return false;
  uint64_t sum = 0;
  auto add = [&](const std::string& key, long eventId) {
    if (m_keys.count(key) != 0) return;
    ulvo::HANDLE event = ulvo::CreateEvent(false, false);
    if (event == nullptr) return;  // no key without an event; its wait would fail
    m_keys.emplace(key, event);
    sum += TimeoutOf(eventId);
  };
  add(kZeroKey, 0);
  for (long eventId : eventIds) add(KeyOf(node, eventId), eventId);
  m_timeout = static_cast<uint32_t>(std::min<uint64_t>(sum, ulvo::INFINITE - 1));
  return true;
}

bool CAttentionWait::PrepareAttention(int16_t node, const std::vector<int>& ids,
                                      const std::string& value) {
  std::vector<long> eventIds;
  for (int id : ids)
    if (const int kind = EventKindOf(node, id, value); kind != 0) eventIds.push_back(kind);
  return CreateAttentionEvents(node, eventIds);
}

bool CAttentionWait::WaitAttentionEvents() {
  // The "0,0" event first, then the others in key order; the first of those names the node
  // and the event id of a time-out report.
  std::vector<ulvo::HANDLE> handles;
  std::set<int16_t> nodes;
  int16_t reportNode = 0;
  long reportEvent = 0;
  bool named = false;
  if (auto zero = m_keys.find(kZeroKey); zero != m_keys.end()) handles.push_back(zero->second);
  for (const auto& [key, event] : m_keys) {
    if (key == kZeroKey) continue;
    int16_t node = 0;
    long eventId = 0;
    SplitKey(key, node, eventId);
    if (!named) {
      reportNode = node;
      reportEvent = eventId;
      named = true;
    }
    if (node != 0) nodes.insert(node);
    handles.push_back(event);
  }
  m_events = handles;
  m_count = static_cast<int32_t>(handles.size());
  m_waiting = true;

  std::string error;
  bool result = false;
  const uint32_t timeout = m_timeout;
  const uint32_t start = CCamCtlBase::TickCount();
  std::vector<char> done(handles.size(), 0);
  bool allDone = false;
  for (;;) {
    const uint32_t elapsed = CCamCtlBase::TickCount() - start;
    const uint32_t left = elapsed >= timeout ? 0 : timeout - elapsed;
    const uint32_t slice = std::min(left, kWaitWakeIntervalMs);
    const uint32_t woke = ulvo::WaitPumpingMessages(static_cast<uint32_t>(handles.size()),
                                                    handles.data(), false, slice);
    if (woke == ulvo::WAIT_FAILED) break;
    const bool eventWoke = woke < handles.size();
    if (eventWoke) {
      done[woke] = 1;
      allDone = done[0] != 0 || std::all_of(done.begin() + 1, done.end(), [](char d) { return d; });
    } else if (slice == left) {
      error = CamCtlFormat(kStrAttentionTimeOut, static_cast<long>(timeout), reportEvent);
      break;
    }
    // As in the command wait: events that arrived while a handler held the wait are taken
    // before the time-out counts.
    if (!eventWoke && CCamCtlBase::TickCount() - start > timeout) {
      error = CamCtlFormat(kStrAttentionTimeOut, static_cast<long>(timeout), reportEvent);
      break;
    }
    if (m_events.empty()) break;
    // A camera that went away will not report the end of its inquiry.
    if (std::any_of(nodes.begin(), nodes.end(), [&](int16_t n) { return !m_host.IsConnected(n); }))
      break;
    if (allDone) {
      result = woke != 0;
      break;
    }
    if (!m_host.PumpMessages()) break;
  }

  m_waiting = false;
  CloseAttentionEvents();
  if (!error.empty()) m_host.ReportWaitError(reportNode, error);
  return result;
}

bool CAttentionWait::WaitAttentionIfPrepared() {
  if (!m_keys.empty()) return WaitAttentionEvents();
  CloseAttentionEvents();
  return false;
}

bool CAttentionWait::PrepareAndWaitAttention(int16_t node, const std::vector<long>& eventIds) {
  CreateAttentionEvents(node, eventIds);
  return WaitAttentionIfPrepared();
}

void CAttentionWait::CloseAttentionEvents() {
  for (const auto& entry : m_keys) ulvo::CloseHandle(entry.second);
  m_keys.clear();
  m_events.clear();
  m_count = 0;
}

void CAttentionWait::OnAttentionInqEnd(int16_t node, long eventId) {
  if (m_keys.empty()) return;
  if (auto entry = m_keys.find(KeyOf(node, eventId)); entry != m_keys.end())
    ulvo::SetEvent(entry->second);
}

std::vector<std::string> CAttentionWait::Keys() const {
  std::vector<std::string> keys;
  for (const auto& entry : m_keys) keys.push_back(entry.first);
  return keys;
}

}  // namespace pelmora
