#include "difalo/core/ZeloCtl.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "ulvolib/Utility/Event.h"
#include "ulvolib/Utility/MessagePump.h"
#include "ulvolib/Utility/TickCount.h"

namespace difalo {

namespace {

std::atomic<int> gZeloCtlAlive{0};

bool ZeloValidHandle(ulvo::HANDLE h) { return h != nullptr && h != ulvo::INVALID_HANDLE_VALUE; }

[[noreturn]] void RaiseZeloRead(const char* format, int16_t node, int32_t id, int line) {
  char text[96];
  std::snprintf(text, sizeof text, format, static_cast<int>(node), static_cast<long>(id));
  throw CZeloReadError(__FILE__, line, text);
}

}  // namespace

CZeloCtl::CZeloCtl() : alive_(std::make_shared<std::atomic<bool>>(true)) { ++gZeloCtlAlive; }

CZeloCtl::~CZeloCtl() {
  CloseEvents(true);
  {
    std::lock_guard guard(lock_);
    nodeStates_.clear();
  }
  alive_->store(false);
  --gZeloCtlAlive;
}

bool CZeloCtl::IsAlive() { return gZeloCtlAlive.load() > 0; }

uint32_t CZeloCtl::Tick() const { return tick_ ? tick_() : ulvo::GetTickCount(); }

// ---- reads ----

int32_t CZeloCtl::GetLong(int16_t node, int32_t id) {
  int32_t value = 0;
  if (!CZeloAx3::GetLong(node, id, &value)) RaiseZeloRead("GetLong(%d , %ld)\n", node, id, __LINE__);
  return value;
}

int16_t CZeloCtl::GetShort(int16_t node, int32_t id) {
  int16_t value = 0;
  if (!CZeloAx3::GetShort(node, id, &value)) RaiseZeloRead("GetShort(%d , %ld)\n", node, id, __LINE__);
  return value;
}

bool CZeloCtl::GetBoolean(int16_t node, int32_t id) {
  bool value = false;
  if (!CZeloAx3::GetBoolean(node, id, &value)) RaiseZeloRead("GetBoolean(%d , %ld)\n", node, id, __LINE__);
  return value;
}

std::string CZeloCtl::GetString(int16_t node, int32_t id) {
  std::string value;
  if (!CZeloAx3::GetString(node, id, &value)) return {};
  return value;
}

// ---- the command claim and the slots ----

bool CZeloCtl::BeginCommand(int32_t id) {
  int32_t idle = 0;
  return awaitedId_.compare_exchange_strong(idle, id);
}

int CZeloCtl::SlotCount() {
  std::lock_guard guard(lock_);
  return slotCount_;
}

void CZeloCtl::PrepareEvents(int16_t node) {
  CloseEvents(false);
  const int32_t slots = node != 0 ? 2 : GetConnectionRegSize() + 1;
  std::lock_guard guard(lock_);
  slotCount_ = std::clamp<int32_t>(slots, 1, static_cast<int32_t>(ulvo::MAXIMUM_WAIT_OBJECTS));
  statuses_.assign(static_cast<size_t>(slotCount_), 0);
  events_.assign(static_cast<size_t>(slotCount_), nullptr);
  for (ulvo::HANDLE& event : events_) event = ulvo::CreateEvent(false, false);
}

void CZeloCtl::CloseEvents(bool clearAwaited) {
  std::lock_guard guard(lock_);
  statuses_.clear();
  for (ulvo::HANDLE event : events_)
    if (ZeloValidHandle(event)) ulvo::CloseHandle(event);
  events_.clear();
  slotCount_ = 0;
  if (clearAwaited) awaitedId_ = 0;
}

void CZeloCtl::OnCommandEnd(int16_t node, int32_t id, int32_t status) {
  std::lock_guard guard(lock_);
  if (events_.empty() || id != awaitedId_.load()) return;
  const int32_t slot = slotCount_ <= 2 ? 1 : node;
  if (slot < 1 || slot >= slotCount_) return;  // a node without a slot
  const ulvo::HANDLE event = events_[static_cast<size_t>(slot)];
  if (ZeloValidHandle(event)) {
    statuses_[static_cast<size_t>(slot)] = status;
    ulvo::SetEvent(event);
    completionArrived_ = 1;
  } else {
    statuses_[static_cast<size_t>(slot)] = 0;
    awaitedId_ = 0;
  }
}

void CZeloCtl::SignalAbort() {
  std::lock_guard guard(lock_);
  if (events_.empty()) return;
  const ulvo::HANDLE event = events_[0];
  if (ZeloValidHandle(event)) {
    ulvo::SetEvent(event);
    completionArrived_ = 1;
  } else {
    awaitedId_ = 0;
  }
}

bool CZeloCtl::IsStatusOk(int32_t status) {
  if (status == 0 || status == 3 || status == 19) return true;
  lastError_ = static_cast<int16_t>(status);
  return false;
}

bool CZeloCtl::AllStatusesOk() {
  std::vector<int32_t> statuses;
  {
    std::lock_guard guard(lock_);
    statuses = statuses_;
  }
  bool ok = true;
  for (int32_t status : statuses) ok = IsStatusOk(status) && ok;
  return ok;
}

// ---- the wait ----

bool CZeloCtl::WaitForCommandEnd() {
  const std::shared_ptr<std::atomic<bool>> alive = alive_;
  std::vector<ulvo::HANDLE> handles;
  int32_t slots = 0;
  {
    std::lock_guard guard(lock_);
    handles = events_;
    slots = slotCount_;
  }
  bool result = false;
  if (slots >= 2) {
    const uint32_t limit = static_cast<uint32_t>(commandTimeout_);
    const uint64_t total = static_cast<uint64_t>(limit) * static_cast<uint64_t>(slots - 1);
    const uint32_t start = Tick();
    std::set<uint32_t> received;
    uint64_t waited = 0;
    for (;;) {
      const uint32_t slice = static_cast<uint32_t>(std::min<uint64_t>(kWakeIntervalMs, total - std::min(total, waited)));
      const uint32_t woke =
          ulvo::WaitPumpingMessages(static_cast<uint32_t>(handles.size()), handles.data(), false, slice);
      // A handler run inside the wait may have destroyed the wrapper.
      if (!alive->load()) return false;
      waited += slice;
      if (woke == ulvo::WAIT_FAILED) break;
      bool done = false;
      bool aborted = false;
      if (woke < static_cast<uint32_t>(slots)) {
        received.insert(woke);
        aborted = woke == 0;
        bool every = true;
        for (int32_t i = 1; every && i < slots; ++i) every = received.count(static_cast<uint32_t>(i)) != 0;
        done = aborted || every;
      } else if (woke == ulvo::WAIT_TIMEOUT && waited >= total) {
        break;  // the wait itself timed out
      }
      bool closed = false;
      {
        std::lock_guard guard(lock_);
        closed = events_.empty();
      }
      if (Tick() - start > limit || closed) break;
      if (done) {
        if (aborted) break;
        std::vector<int32_t> statuses;
        {
          std::lock_guard guard(lock_);
          statuses = statuses_;
        }
        bool ok = statuses.size() == static_cast<size_t>(slots);
        for (int32_t i = 1; ok && i < slots; ++i) ok = IsStatusOk(statuses[static_cast<size_t>(i)]);
        result = ok && AllStatusesOk();
        break;
      }
      completionArrived_ = 0;
    }
  }
  CloseEvents(true);
  return result;
}

int CZeloCtl::RunCommand(int16_t node, int32_t id, const std::function<bool()>& call) {
  if (!BeginCommand(id)) return 0;
  bool called = false;
  try {
    PrepareEvents(node);
    called = call();
  } catch (...) {
    called = false;
  }
  if (!called) {
    CloseEvents(true);
    return 0;
  }
  return WaitForCommandEnd() ? 1 : 0;
}

int CZeloCtl::RunWrite(int16_t node, int32_t id, const std::function<bool()>& call, bool passErrors) {
  if (!IsNodeActive(node) || !BeginCommand(id)) return 0;
  bool called = false;
  try {
    PrepareEvents(node);
    called = call();
  } catch (...) {
    CloseEvents(true);
    if (passErrors) throw;
    return 0;
  }
  return WaitForCommandEnd() && called ? 1 : 0;
}

int CZeloCtl::SetLongAndWait(int16_t node, int32_t id, int32_t value) {
  return RunWrite(node, id, [&] { return CZeloAx3::SetLong(node, id, value); }, true);
}

int CZeloCtl::SetShortAndWait(int16_t node, int32_t id, int16_t value) {
  return RunWrite(node, id, [&] { return CZeloAx3::SetShort(node, id, value); }, false);
}

int CZeloCtl::SetStringAndWait(int16_t node, int32_t id, const std::string& value) {
  return RunWrite(node, id, [&] { return CZeloAx3::SetString(node, id, value); }, false);
}

int CZeloCtl::SetBooleanAndWait(int16_t node, int32_t id, bool value) {
  return RunWrite(node, id, [&] { return CZeloAx3::SetBoolean(node, id, value); }, false);
}

int CZeloCtl::SetRangeAndWait(int16_t node, int32_t id, int32_t begin, int32_t end) {
  return RunWrite(node, id, [&] { return CZeloAx3::SetRange(node, id, begin, end); }, false);
}

int CZeloCtl::StopAndWait(int16_t node) { return RunCommand(node, func::kMode, [&] { return Stop2(node); }); }
int CZeloCtl::ViewAndWait(int16_t node) { return RunCommand(node, func::kMode, [&] { return View2(node); }); }
int CZeloCtl::ArmAndWait(int16_t node) { return RunCommand(node, func::kMode, [&] { return Arm2(node); }); }
int CZeloCtl::RecAndWait(int16_t node) { return RunCommand(node, func::kMode, [&] { return Rec2(node); }); }

int CZeloCtl::SaveAndWait(int16_t node, const std::string& file) {
  return RunCommand(node, func::kMode, [&] { return Save2(node, file, false); });
}

int CZeloCtl::InquiryAndWait(int16_t node, int32_t id) {
  return RunCommand(node, id, [&] {
    SetSelect(node);
    return Inquiry(id);
  });
}

int CZeloCtl::InqAllAndWait(int16_t node) {
  const int32_t previous = commandTimeout_;
  commandTimeout_ = kInqAllTimeoutMs;
  const std::shared_ptr<std::atomic<bool>> alive = alive_;
  const int result = RunCommand(node, func::kInqAllId, [&] { return InqAll2(node); });
  if (alive->load()) commandTimeout_ = previous;
  return result;
}

// ---- node states ----

bool CZeloCtl::IsNodeActive(int16_t node) {
  std::lock_guard guard(lock_);
  if (node < 1 || static_cast<size_t>(node) > nodeStates_.size()) return false;
  const int32_t state = nodeStates_[static_cast<size_t>(node - 1)];
  return state == 0 || state == 2;
}

void CZeloCtl::SetNodeState(int16_t node, int32_t state) {
  if (node < 1) return;
  std::lock_guard guard(lock_);
  const size_t index = static_cast<size_t>(node - 1);
  if (index < nodeStates_.size()) {
    nodeStates_[index] = state;
    // A single-node command on a node that went away is no longer awaited.
    if (slotCount_ <= 2 && state != 0 && state != 2) awaitedId_ = 0;
    return;
  }
  nodeStates_.resize(index + 1, 3);
  nodeStates_[index] = state;
}

std::vector<int32_t> CZeloCtl::NodeStates() {
  std::lock_guard guard(lock_);
  return nodeStates_;
}

}  // namespace difalo
