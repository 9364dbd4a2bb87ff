#include "common/camctl/CamCtlBase.h"

#include <algorithm>
#include <chrono>

#include "common/camctl/CamCtlTexts.h"
#include "ulvolib/Utility/Event.h"
#include "ulvolib/Utility/MessagePump.h"

namespace pelmora {

CCamCtlBase::CCamCtlBase() = default;

CCamCtlBase::~CCamCtlBase() {
  CloseWaitEvents(true);
  m_nodeTable.clear();
}

uint32_t CCamCtlBase::TickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

bool CCamCtlBase::WaitEvents(int16_t node) {
  std::string error;
  bool result = false;
  const uint32_t limit = m_commandTimeout;
  const int slots = m_slotCount;
  const uint64_t wideTotal =
      static_cast<uint64_t>(limit) * static_cast<uint64_t>(slots > 1 ? slots - 1 : 0);
  const uint32_t total =
      wideTotal >= ulvo::INFINITE ? ulvo::INFINITE - 1 : static_cast<uint32_t>(wideTotal);
  const uint32_t start = TickCount();
  std::vector<char> done(static_cast<size_t>(std::max(slots, 0)), 0);
  bool allDone = false;
  // The wait works on its own copy of the handles: whatever a handler does meanwhile, the
  // wait never reads a freed array (a closed handle makes the wait fail).
  const std::vector<ulvo::HANDLE> handles = m_eventsOpen ? m_events : std::vector<ulvo::HANDLE>{};

  for (;;) {
    // One wait for any slot. It wakes every kWaitWakeIntervalMs as well, the way input wakes a
    // message-pumping wait, so that the connection and the elapsed time are looked at.
    const uint32_t slice = std::min(total, kWaitWakeIntervalMs);
    const uint32_t woke = ulvo::WaitPumpingMessages(static_cast<uint32_t>(handles.size()),
                                                    handles.data(), false, slice);
    const bool timedOut = woke == ulvo::WAIT_TIMEOUT && slice == total;
    if (woke == ulvo::WAIT_FAILED) break;
    if (!IsAnyConnected(node)) break;
    const bool slotWoke = woke < static_cast<uint32_t>(slots);
    if (slotWoke) {
      done[woke] = 1;
      allDone = done[0] != 0 || std::all_of(done.begin() + 1, done.end(), [](char d) { return d; });
    } else if (timedOut) {
      error = CamCtlCommandTimeOutText(static_cast<long>(total), m_pendingCode, false);
      break;
    }
    // Only a wake without a slot can end the wait on time: a handler run from this wait may
    // hold it past the limit while the completions arrive, and the slots already set are taken
    // (one per turn, each without waiting) before the time-out counts.
    if (!slotWoke && TickCount() - start > limit) {
      error = CamCtlCommandTimeOutText(static_cast<long>(limit), m_pendingCode, false);
      break;
    }
    // Nothing to wait for, or the events are no longer the ones this wait began with.
    if (slots == 0 || !m_eventsOpen || m_statuses.size() != static_cast<size_t>(slots)) break;
    if (allDone) {
      if (woke == 0) break;  // cancelled
      if (slots == 2) {
        if (ChecksStatuses() && !IsStatusOk(static_cast<int16_t>(m_statuses[1]))) break;
        result = AllNodesOk();
      } else {
        bool statusesOk = true;
        for (int i = 1; i < slots && statusesOk; ++i) statusesOk = IsStatusOk(m_statuses[i]);
        result = statusesOk && AllNodesOk();
      }
      break;
    }
    if (!PumpMessages() && AllNodesOk()) {
      result = true;
      break;
    }
  }

  m_pendingCode = 0;
  m_cancel = 0;  // a cancel belongs to the wait it ended, not to the next one
  CloseWaitEvents(true);
  if (!error.empty()) ReportWaitError(node, error);
  return result;
}

void CCamCtlBase::AbandonFollowUp(int16_t, bool) {}

bool CCamCtlBase::IsStatusOk(int32_t) { return true; }

void CCamCtlBase::SetOwnerWindow(Owner owner) { m_owner = std::move(owner); }

bool CCamCtlBase::ReportWaitError(int16_t, const std::string&) { return false; }

bool CCamCtlBase::ChecksStatuses() { return true; }

bool CCamCtlBase::IsConnected(int16_t) { return false; }

bool CCamCtlBase::IsAnyConnected(int16_t) { return false; }

bool CCamCtlBase::BeginCommand(int code) {
  if (m_pendingCode != 0) return false;
  m_pendingCode = code;
  return true;
}

void CCamCtlBase::CreateWaitEvents(int16_t node) {
  CloseWaitEvents(false);
  // Every command has at least the cancel slot.
  m_slotCount = std::max(BuildNodeTable(node), 1);
  m_statuses.assign(static_cast<size_t>(m_slotCount), -1);
  m_statuses[0] = 0;
  m_events.assign(static_cast<size_t>(m_slotCount), nullptr);
  m_eventsOpen = true;
  for (auto& event : m_events) event = ulvo::CreateEvent(false, false);
}

void CCamCtlBase::CloseWaitEvents(bool releasePending) {
  m_statuses.clear();
  for (ulvo::HANDLE event : m_events)
    if (event != nullptr && event != ulvo::INVALID_HANDLE_VALUE) ulvo::CloseHandle(event);
  m_events.clear();
  m_eventsOpen = false;
  if (releasePending) m_pendingCode = 0;
  m_nodeTable.clear();
}

void CCamCtlBase::Complete(int16_t node, int code, int32_t status) {
  if (!m_eventsOpen || code != m_pendingCode) return;
  int32_t slot = 1;
  if (m_slotCount > 2) {
    const auto entry = m_nodeTable.find(node);
    if (entry == m_nodeTable.end()) return;  // a node this command does not wait for
    slot = entry->second;
  }
  // Node 0 with no node awaited has the cancel slot only.
  if (slot < 1 || slot >= m_slotCount) return;
  ulvo::HANDLE event = m_events[static_cast<size_t>(slot)];
  if (event != nullptr && event != ulvo::INVALID_HANDLE_VALUE) {
    m_statuses[static_cast<size_t>(slot)] = status;
    ulvo::SetEvent(event);
  } else {
    m_statuses[static_cast<size_t>(slot)] = -1;
  }
}

bool CCamCtlBase::AllNodesOk() {
  if (!m_eventsOpen) return false;
  if (!ChecksStatuses()) return true;
  for (int32_t status : m_statuses)
    if (!IsStatusOk(static_cast<int16_t>(status))) return false;
  return true;
}

bool CCamCtlBase::PumpMessages() {
  platform::window::dispatchIncomingSends();
  ulvo::MessagePump* pump = ulvo::messagePump();
  if (pump != nullptr && pump->IsPumpThread()) pump->Pump(ulvo::kPumpRunMs);
  if (m_cancel != 0) {
    m_cancel = 0;
    return false;
  }
  return true;
}

std::string CCamCtlBase::GetText(int16_t node, int id) {
  std::string text;
  if (!GetParameter(node, id, text)) return {};
  return text;
}

bool CCamCtlBase::SignalCancel() {
  if (!m_eventsOpen) return false;
  ulvo::HANDLE event = m_events.empty() ? nullptr : m_events[0];
  if (event == nullptr || event == ulvo::INVALID_HANDLE_VALUE) {
    m_pendingCode = 0;
    return true;
  }
  ulvo::SetEvent(event);
  m_cancel = 1;
  return true;
}

bool CCamCtlBase::RunAwaited(int16_t node, int code, const std::string& value, bool testNodeZero,
                             const std::function<bool()>& operation) {
  if ((testNodeZero || node != 0) && !IsConnected(node)) return false;
  bool followUp = false;
  try {
    if (!PrepareCommand(node, code, value, followUp)) return false;  // another command waits
    bool result = false;
    if (operation()) {
      result = WaitComplete(node, followUp);
    } else {
      AbandonFollowUp(node, followUp);
    }
    if (!result) CloseWaitEvents(true);
    return result;
  } catch (...) {
    CloseWaitEvents(true);
    AbandonFollowUp(node, followUp);
    return false;
  }
}

bool CCamCtlBase::SetAndWait(int16_t node, int id, const std::string& value) {
  return RunAwaited(node, id, value, true, [&] { return SetParameter(node, id, value); });
}

bool CCamCtlBase::ViewAndWait(int16_t node) {
  return RunAwaited(node, kCodeMode, {}, false, [&] { return View(node); });
}

bool CCamCtlBase::ArmAndWait(int16_t node) {
  return RunAwaited(node, kCodeMode, {}, false, [&] { return Arm(node); });
}

bool CCamCtlBase::RecAndWait(int16_t node) {
  return RunAwaited(node, kCodeMode, {}, false, [&] { return Rec(node); });
}

bool CCamCtlBase::LoopPlayAndWait(int16_t node) {
  return RunAwaited(node, kCodeMode, {}, false, [&] { return LoopPlay(node); });
}

bool CCamCtlBase::StopAndWait(int16_t node) {
  return RunAwaited(node, kCodeMode, {}, false, [&] { return Stop(node); });
}

bool CCamCtlBase::StopSaveAndWait(int16_t node) {
  return RunAwaited(node, kCodeReady, {}, false, [&] { return Stop(node); });
}

bool CCamCtlBase::SaveAndWait(int16_t node, const std::string& fileName) {
  return RunAwaited(node, kCodeSave, {}, false, [&] { return Save(node, fileName); });
}

bool CCamCtlBase::LiveStartAndWait(int16_t node) {
  return RunAwaited(node, kCodeLiveStart, {}, false, [&] { return LiveStart(node); });
}

bool CCamCtlBase::LiveStopAndWait(int16_t node) {
  return RunAwaited(node, kCodeLiveStop, {}, false, [&] { return LiveStop(node); });
}

}  // namespace pelmora
