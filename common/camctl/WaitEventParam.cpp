#include "common/camctl/WaitEventParam.h"

#include <algorithm>

#include "common/camctl/CamCtlBase.h"
#include "ulvolib/Utility/Event.h"
#include "ulvolib/Utility/MessagePump.h"

namespace pelmora {
namespace {

CWaitEventParam FrameKeys(int16_t node, int16_t frameKey, int32_t frameTag, uint32_t timeout) {
  CWaitEventParam keys(node, kLiveImageEventId, 0, timeout, CCamCtlBase::TickCount());
  keys.frameKey = frameKey;
  keys.frameTag = frameTag;
  return keys;
}

}  // namespace

CWaitEventList::CWaitEventList(CCamCtlBase& host)
    : m_host(host), m_signalled(ulvo::CreateEvent(false, false)) {}

CWaitEventList::~CWaitEventList() {
  if (m_signalled != nullptr) ulvo::CloseHandle(m_signalled);
}

bool CWaitEventList::Register(const CWaitEventParam& record, bool restart) {
  for (CWaitEventParam& known : m_records) {
    if (!known.Matches(record)) continue;
    if (restart || known.armed != 0) {
      known.start = record.start;
      known.timeout = record.timeout;
      return restart;
    }
    known = record;
    return true;
  }
  m_records.push_back(record);
  return true;
}

bool CWaitEventList::RegisterWait(int16_t node, int id, int value, uint32_t timeoutMs) {
  CWaitEventParam record(node, id, value, timeoutMs, CCamCtlBase::TickCount());
  record.armed = 1;
  return Register(record, false);
}

bool CWaitEventList::RestartWait(int16_t node, int id, int value, uint32_t timeoutMs) {
  CWaitEventParam record(node, id, value, timeoutMs, CCamCtlBase::TickCount());
  record.armed = 1;
  Register(record, true);
  return true;
}

bool CWaitEventList::RegisterFrameWait(int16_t node, int16_t frameKey, int32_t frameTag,
                                       uint32_t timeoutMs) {
  CWaitEventParam record = FrameKeys(node, frameKey, frameTag, timeoutMs);
  record.armed = 1;
  return Register(record, false);
}

bool CWaitEventList::Wait(const CWaitEventParam& keys, int count) {
  bool result = false;
  // By position: a handler may append records while this waits, never remove one.
  for (size_t i = 0; i < m_records.size(); ++i) {
    if (!m_records[i].Matches(keys)) continue;
    const uint32_t start = CCamCtlBase::TickCount();
    int arrivals = 0;
    for (;;) {
      CWaitEventParam& record = m_records[i];
      const uint32_t elapsed = CCamCtlBase::TickCount() - start;
      if (record.occurred == 0 && elapsed >= record.timeout) {
        record.armed = 0;
        result = false;
        break;
      }
      if (record.occurred != 0) {
        if (++arrivals >= count) {
          record.armed = 0;
          result = true;
          break;
        }
        record.occurred = 0;
      }
      m_host.PumpMessages();
      // Sleep until the next signal (or the time-out), running the window events meanwhile.
      const uint32_t left = elapsed >= record.timeout ? 0 : record.timeout - elapsed;
      if (m_signalled != nullptr && m_records[i].occurred == 0)
        ulvo::WaitPumpingMessages(1, &m_signalled, false, std::min(left, kWaitWakeIntervalMs));
    }
    if (keys.node != 0) return result;
  }
  return false;
}

bool CWaitEventList::WaitFor(int16_t node, int id, int value, int count) {
  return Wait(CWaitEventParam(node, id, value, 0, 0), count);
}

bool CWaitEventList::WaitForFrame(int16_t node, int16_t frameKey, int32_t frameTag, int count) {
  return Wait(FrameKeys(node, frameKey, frameTag, 0), count);
}

bool CWaitEventList::SignalRecord(const CWaitEventParam& keys) {
  for (CWaitEventParam& record : m_records) {
    if (!record.Matches(keys)) continue;
    if (record.occurred == 0) {
      record.value = keys.value;
      record.occurred = 1;
      record.armed = 0;
      if (m_signalled != nullptr) ulvo::SetEvent(m_signalled);
    }
    return true;
  }
  return false;
}

bool CWaitEventList::EndWait(int16_t node, int id, int value) {
  return EndRecord(CWaitEventParam(node, id, value, 0, 0));
}

bool CWaitEventList::EndFrameWait(int16_t node, int16_t frameKey, int32_t frameTag) {
  return EndRecord(FrameKeys(node, frameKey, frameTag, 0));
}

bool CWaitEventList::EndRecord(const CWaitEventParam& keys) {
  for (CWaitEventParam& record : m_records) {
    if (!record.Matches(keys) || record.armed == 0) continue;
    record.armed = 0;
    return true;
  }
  return false;
}

bool CWaitEventList::Signal(int16_t node, int id, int value) {
  return SignalRecord(CWaitEventParam(node, id, value, 0, 0));
}

bool CWaitEventList::SignalFrame(int16_t node, int16_t frameKey, int32_t frameTag) {
  return SignalRecord(FrameKeys(node, frameKey, frameTag, 0));
}

}  // namespace pelmora
