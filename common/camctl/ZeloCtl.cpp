#include "common/camctl/ZeloCtl.h"

#include <algorithm>
#include <cstdio>

#include "common/camctl/CamCtlBase.h"
#include "common/camctl/CamCtlTexts.h"
#include "common/camctl/DraloCtl.h"
#include "ulvolib/Utility/Event.h"
#include "ulvolib/Utility/MessagePump.h"

namespace pelmora {

namespace win = platform::window;

namespace {

bool ValidHandle(ulvo::HANDLE h) { return h != nullptr && h != ulvo::INVALID_HANDLE_VALUE; }

[[noreturn]] void RaiseGetter(const char* format, int16_t node, int32_t id) {
  char text[96];
  std::snprintf(text, sizeof text, format, static_cast<int>(node), static_cast<long>(id));
  throw CCamCtlError(__FILE__, __LINE__, text);
}

}  // namespace

CZeloCtl::CZeloCtl()
    : m_alive(std::make_shared<std::atomic<bool>>(true)),
      m_signalled(ulvo::CreateEvent(false, false)) {}

CZeloCtl::~CZeloCtl() {
  {
    std::lock_guard guard(m_lock);
    m_nodeStates.clear();
  }
  CloseWaitEvents(true);
  m_alive->store(false);
  {
    std::lock_guard guard(m_lock);
    m_rendezvous.clear();
  }
  if (ValidHandle(m_signalled)) ulvo::CloseHandle(m_signalled);
}

// ---- waits ----

bool CZeloCtl::BeginCommand(int code) {
  int idle = 0;
  return m_pendingCode.compare_exchange_strong(idle, code);
}

int CZeloCtl::SlotCount() {
  std::lock_guard guard(m_lock);
  return m_slotCount;
}

void CZeloCtl::CreateWaitEvents(int16_t node) {
  CloseWaitEvents(false);
  const int32_t slots = node != 0 ? 2 : GetConnectionRegSize() + 1;
  std::lock_guard guard(m_lock);
  m_slotCount = std::max(slots, 1);
  m_statuses.assign(static_cast<size_t>(m_slotCount), 0);
  m_events.assign(static_cast<size_t>(m_slotCount), nullptr);
  for (ulvo::HANDLE& event : m_events) event = ulvo::CreateEvent(false, false);
}

void CZeloCtl::CloseWaitEvents(bool releasePending) {
  std::lock_guard guard(m_lock);
  m_statuses.clear();
  for (ulvo::HANDLE event : m_events)
    if (ValidHandle(event)) ulvo::CloseHandle(event);
  m_events.clear();
  m_slotCount = 0;
  if (releasePending) m_pendingCode = 0;
}

void CZeloCtl::Complete(int16_t node, int code, int32_t status) {
  std::lock_guard guard(m_lock);
  if (m_events.empty() || code != m_pendingCode.load()) return;
  const int32_t slot = m_slotCount < 3 ? 1 : node;
  // A node beyond the awaited ones has no slot.
  if (slot < 1 || slot >= m_slotCount) return;
  ulvo::HANDLE event = m_events[static_cast<size_t>(slot)];
  if (ValidHandle(event)) {
    m_statuses[static_cast<size_t>(slot)] = status;
    ulvo::SetEvent(event);
    m_complete = 1;
  } else {
    m_statuses[static_cast<size_t>(slot)] = -1;
  }
}

void CZeloCtl::CancelWait() {
  std::lock_guard guard(m_lock);
  ulvo::HANDLE event = m_events.empty() ? nullptr : m_events[0];
  if (!ValidHandle(event)) {
    m_pendingCode = 0;
    return;
  }
  ulvo::SetEvent(event);
  m_cancel = 1;
}

bool CZeloCtl::IsStatusOk(int32_t status) {
  if (status == 0 || status == 3 || status == 19) return true;
  m_lastRejected = static_cast<int16_t>(status);
  return false;
}

bool CZeloCtl::AllNodesOk() {
  std::vector<int32_t> statuses;
  {
    std::lock_guard guard(m_lock);
    if (m_events.empty()) return false;
    statuses = m_statuses;
  }
  for (int32_t status : statuses)
    if (!IsStatusOk(status)) return false;
  return true;
}

bool CZeloCtl::PumpMessages() {
  // A handler run here may destroy the wrapper: its members are not touched after that.
  const std::shared_ptr<std::atomic<bool>> alive = m_alive;
  win::dispatchIncomingSends();
  if (!alive->load()) return false;
  ulvo::MessagePump* pump = ulvo::messagePump();
  if (pump != nullptr && pump->IsPumpThread()) pump->Pump(ulvo::kPumpRunMs);
  if (!alive->load()) return false;
  if (m_cancel.exchange(0) != 0) return false;
  m_complete = 0;
  return true;
}

bool CZeloCtl::ReportWaitError(int16_t node, const std::string& text) {
  m_owner.send(kZeloCtlWaitErrorMessage,
               static_cast<win::WPARAM>(static_cast<intptr_t>(node)),
               reinterpret_cast<win::LPARAM>(&text));  // a std::string, valid during the call
  return true;
}

bool CZeloCtl::WaitEvents(int16_t node) {
  const std::shared_ptr<std::atomic<bool>> alive = m_alive;
  const uint32_t limit = m_commandTimeout;
  std::vector<ulvo::HANDLE> handles;
  int32_t slots = 0;
  {
    std::lock_guard guard(m_lock);
    handles = m_events;
    slots = m_slotCount;
  }
  std::vector<char> done(static_cast<size_t>(slots), 0);
  const uint32_t start = CCamCtlBase::TickCount();
  bool result = false;
  std::string error;
  for (;;) {
    const uint32_t elapsed = CCamCtlBase::TickCount() - start;
    if (elapsed >= limit) {
      error = CamCtlCommandTimeOutText(static_cast<long>(limit), m_pendingCode.load(), true);
      break;
    }
    const uint32_t slice = std::min(limit - elapsed, kZeloCtlWakeMs);
    const uint32_t woke = ulvo::WaitPumpingMessages(static_cast<uint32_t>(handles.size()),
                                                    handles.data(), false, slice);
    // A handler run inside the wait may have destroyed the wrapper.
    if (!alive->load()) return false;
    if (woke == ulvo::WAIT_FAILED || slots == 0) break;
    if (woke < static_cast<uint32_t>(slots)) {
      done[woke] = 1;
      if (done[0] != 0) break;  // cancelled
      if (std::all_of(done.begin() + 1, done.end(), [](char d) { return d != 0; })) {
        std::vector<int32_t> statuses;
        {
          std::lock_guard guard(m_lock);
          statuses = m_statuses;
        }
        bool ok = statuses.size() == static_cast<size_t>(slots);
        for (int32_t i = 1; i < slots && ok; ++i) ok = IsStatusOk(statuses[static_cast<size_t>(i)]);
        result = ok && AllNodesOk();
        break;
      }
    }
    PumpMessages();
    if (!alive->load()) return false;
  }
  m_cancel = 0;
  CloseWaitEvents(true);
  if (!error.empty()) ReportWaitError(node, error);
  return result;
}

bool CZeloCtl::RunAwaited(int16_t node, int code, const std::function<bool()>& call) {
  if (!BeginCommand(code)) return false;
  try {
    CreateWaitEvents(node);
    if (!call()) {
      CloseWaitEvents(true);
      return false;
    }
    return WaitEvents(node);
  } catch (...) {
    CloseWaitEvents(true);
    return false;
  }
}

bool CZeloCtl::Stop2AndWait(int16_t n) { return RunAwaited(n, kZeloAx3ModeCode, [&] { return Stop2(n); }); }
bool CZeloCtl::View2AndWait(int16_t n) { return RunAwaited(n, kZeloAx3ModeCode, [&] { return View2(n); }); }
bool CZeloCtl::Arm2AndWait(int16_t n) { return RunAwaited(n, kZeloAx3ModeCode, [&] { return Arm2(n); }); }
bool CZeloCtl::Rec2AndWait(int16_t n) { return RunAwaited(n, kZeloAx3ModeCode, [&] { return Rec2(n); }); }
bool CZeloCtl::Play2AndWait(int16_t n) { return RunAwaited(n, kZeloAx3ModeCode, [&] { return Play2(n); }); }
bool CZeloCtl::LPlay2AndWait(int16_t n) { return RunAwaited(n, kZeloAx3ModeCode, [&] { return LPlay2(n); }); }
bool CZeloCtl::KHubTrig2AndWait(int16_t n) {
  return RunAwaited(n, kZeloAx3ModeCode, [&] { return KHubTrig2(n); });
}
bool CZeloCtl::SyncStart2AndWait(int16_t n) {
  return RunAwaited(n, kZeloAx3SyncStartCode, [&] { return SyncStart2(n); });
}
bool CZeloCtl::InqAll2AndWait(int16_t n) {
  const std::shared_ptr<std::atomic<bool>> alive = m_alive;
  const uint32_t previous = m_commandTimeout;
  m_commandTimeout = kZeloCtlInqAllTimeoutMs;
  const bool result = RunAwaited(n, kZeloAx3InqAllCode, [&] { return InqAll2(n); });
  if (alive->load()) m_commandTimeout = previous;
  return result;
}
bool CZeloCtl::Save2AndWait(int16_t n, const std::string& fileName, bool dialog) {
  return RunAwaited(n, kZeloAx3ModeCode, [&] { return Save2(n, fileName, dialog); });
}
bool CZeloCtl::FcSaveAndWait(int16_t n, const std::string& folder, const std::string& fileName) {
  return RunAwaited(n, kZeloAx3ModeCode, [&] { return FcSave(n, folder, fileName); });
}
bool CZeloCtl::InquiryAndWait(int16_t n, int32_t functionId) {
  return RunAwaited(n, functionId, [&] {
    SetSelect(n);
    return Inquiry(functionId);
  });
}

bool CZeloCtl::RunSet(int16_t node, int32_t functionId, const std::function<bool()>& call) {
  if (!IsNodeActive(node) || !BeginCommand(functionId)) return false;
  try {
    CreateWaitEvents(node);
    const bool ok = call();
    return WaitEvents(node) && ok;
  } catch (...) {
    // A set that raised leaves no pending code behind.
    CloseWaitEvents(true);
    return false;
  }
}

bool CZeloCtl::SetLongAndWait(int16_t n, int32_t f, int32_t v) {
  return RunSet(n, f, [&] { return SetLong(n, f, v); });
}
bool CZeloCtl::SetShortAndWait(int16_t n, int32_t f, int16_t v) {
  return RunSet(n, f, [&] { return SetShort(n, f, v); });
}
bool CZeloCtl::SetStringAndWait(int16_t n, int32_t f, const std::string& v) {
  return RunSet(n, f, [&] { return SetString(n, f, v); });
}
bool CZeloCtl::SetBooleanAndWait(int16_t n, int32_t f, bool v) {
  return RunSet(n, f, [&] { return SetBoolean(n, f, v); });
}
bool CZeloCtl::SetRangeAndWait(int16_t n, int32_t f, int32_t b, int32_t e) {
  return RunSet(n, f, [&] { return SetRange(n, f, b, e); });
}

// ---- getters ----

int32_t CZeloCtl::GetLongValue(int16_t node, int32_t functionId) {
  int32_t value = 0;
  if (!GetLong(node, functionId, &value)) RaiseGetter("GetLong(%d , %ld)\n", node, functionId);
  return value;
}

int16_t CZeloCtl::GetShortValue(int16_t node, int32_t functionId) {
  int16_t value = 0;
  if (!GetShort(node, functionId, &value)) RaiseGetter("GetShort(%d , %ld)\n", node, functionId);
  return value;
}

bool CZeloCtl::GetBooleanValue(int16_t node, int32_t functionId) {
  bool value = false;
  if (!GetBoolean(node, functionId, &value))
    RaiseGetter("GetBoolean(%d , %ld)\n", node, functionId);
  return value;
}

std::string CZeloCtl::GetStringValue(int16_t node, int32_t functionId) {
  std::string value;
  try {
    if (GetString(node, functionId, &value)) return value;
  } catch (...) {
  }
  return {};
}

bool CZeloCtl::SetCurrentFrame(int16_t node, int32_t frame) {
  return SetLong(node, kZeloAx3CurrentFrameId, frame);
}

void CZeloCtl::SetConnectedSettingsMode(bool on) {
  try {
    SetCameraConnectedSettingsMode(on);
  } catch (...) {
    // The control's errors while writing the mode are of no concern to the caller.
  }
}

// ---- node states and modes ----

void CZeloCtl::OnNodeState(int16_t node, int32_t state) {
  if (node <= 0) return;
  bool release = false;
  {
    std::lock_guard guard(m_lock);
    const size_t index = static_cast<size_t>(node) - 1;
    const bool existed = index < m_nodeStates.size();
    if (!existed) m_nodeStates.resize(index + 1, 3);
    m_nodeStates[index] = state;
    release = existed && m_slotCount <= 2 && !(state == 0 || state == 2);
  }
  if (release) m_pendingCode = 0;
}

bool CZeloCtl::IsNodeActive(int16_t node) {
  if (node <= 0) return false;
  std::lock_guard guard(m_lock);
  const size_t index = static_cast<size_t>(node) - 1;
  const int32_t state = index < m_nodeStates.size() ? m_nodeStates[index] : 3;
  return state == 0 || state == 2;
}

std::string CZeloCtl::ModeName(int mode) {
  static const char* const names[] = {
      "Detached", "Detached", "WAIT",  "READY", "PLAY",    "VIEW",   "ARM",    "REC",
      "SAVE",     "LOAD",     "DMENU", "TIME",  "VMENU",   "MENU",   "VERR",   "DERR",
      "SEGMENU",  "DTRANS",   "LOOP",  "FATAL", "BUSY",    "REC",    "CANCEL"};
  if (mode == -1) return "UNKNOWN";
  if (mode < 0 || mode >= static_cast<int>(std::size(names))) return {};
  return names[mode];
}

// ---- live-image rendezvous ----

bool CZeloCtl::RegisterWait(int16_t node, int id, int value, uint32_t timeoutMs) {
  CWaitEventParam record(node, id, value, timeoutMs, CCamCtlBase::TickCount());
  record.armed = 1;
  std::lock_guard guard(m_lock);
  for (CWaitEventParam& known : m_rendezvous) {
    if (!known.Matches(record)) continue;
    if (known.armed != 0) {
      known.start = record.start;
      known.timeout = record.timeout;
      return false;
    }
    known = record;
    return true;
  }
  m_rendezvous.push_back(record);
  return true;
}

bool CZeloCtl::RestartWait(int16_t node, int id, int value, uint32_t timeoutMs) {
  CWaitEventParam record(node, id, value, timeoutMs, CCamCtlBase::TickCount());
  record.armed = 1;
  std::lock_guard guard(m_lock);
  for (CWaitEventParam& known : m_rendezvous) {
    if (!known.Matches(record)) continue;
    known.start = record.start;
    known.timeout = record.timeout;
    return true;
  }
  m_rendezvous.push_back(record);
  return true;
}

void CZeloCtl::MarkOccurred(CWaitEventParam& record) {
  if (record.occurred != 0) return;
  record.occurred = 1;
  record.armed = 0;
  if (ValidHandle(m_signalled)) ulvo::SetEvent(m_signalled);
}

bool CZeloCtl::Signal(int16_t node, int id, int value) {
  const CWaitEventParam keys(node, id, value, 0, 0);
  std::lock_guard guard(m_lock);
  for (CWaitEventParam& record : m_rendezvous) {
    if (!record.Matches(keys)) continue;
    MarkOccurred(record);
    return true;
  }
  return false;
}

bool CZeloCtl::CompleteAwaitedEvent(int16_t node, int id, int32_t value) {
  std::lock_guard guard(m_lock);
  for (CWaitEventParam& record : m_rendezvous) {
    if (record.node != node || record.id != id || record.frameKey != -1) continue;
    record.completion = value;
    MarkOccurred(record);
    return true;
  }
  return false;
}

int32_t CZeloCtl::AwaitedEventCompletion(int16_t node, int id) {
  std::lock_guard guard(m_lock);
  for (const CWaitEventParam& record : m_rendezvous)
    if (record.node == node && record.id == id && record.frameKey == -1) return record.completion;
  return 0;
}

bool CZeloCtl::WaitFor(int16_t node, int id, int value, int count) {
  const std::shared_ptr<std::atomic<bool>> alive = m_alive;
  const CWaitEventParam keys(node, id, value, 0, 0);
  ulvo::HANDLE signalled = m_signalled;
  bool result = false;
  size_t records = 0;
  {
    std::lock_guard guard(m_lock);
    records = m_rendezvous.size();
  }
  for (size_t i = 0; i < records; ++i) {
    {
      std::lock_guard guard(m_lock);
      if (!m_rendezvous[i].Matches(keys)) continue;
    }
    const uint32_t start = CCamCtlBase::TickCount();
    int arrivals = 0;
    for (;;) {
      uint32_t left = 0;
      {
        std::lock_guard guard(m_lock);
        CWaitEventParam& record = m_rendezvous[i];
        const uint32_t elapsed = CCamCtlBase::TickCount() - start;
        if (record.occurred == 0 && elapsed >= record.timeout) {
          record.armed = 0;
          result = false;
          break;
        }
        if (record.occurred != 0) {
          record.occurred = 0;
          if (++arrivals >= count) {
            record.armed = 0;
            result = true;
            break;
          }
          record.armed = 1;
        }
        left = record.timeout - elapsed;
      }
      ulvo::WaitPumpingMessages(1, &signalled, false, std::min(left, kZeloCtlWakeMs));
      if (!alive->load()) return false;
    }
    if (node != 0) return result;
  }
  return false;
}

}  // namespace pelmora
