#include "ulvolib/Utility/CxState.h"

#include <algorithm>

namespace ulvo {

void StateRecord::Add(std::int32_t event, CxState* next, StateAction action) {
  if (count == capacity) {
    auto grown = std::make_unique<StateEntry[]>(static_cast<std::size_t>(capacity) + 4);
    std::copy(entries.get(), entries.get() + count, grown.get());
    entries = std::move(grown);
    capacity += 4;
  }
  entries[count++] = StateEntry{event, next, action};
}

StateEntry* StateRecord::Find(std::int32_t event) {
  for (std::int32_t i = 0; i < count; ++i)
    if (entries[i].event == event) return &entries[i];
  return nullptr;
}

CxState* StateRecord::Remove(std::int32_t event) {
  StateEntry* found = Find(event);
  if (found == nullptr) return nullptr;
  CxState* next = found->next;
  std::copy(found + 1, entries.get() + count, found);
  --count;
  return next;
}

CxState::CxState(const char* name) : CxState(name, std::make_unique<StateRecord>()) {}

CxState::CxState(const char* name, std::unique_ptr<CxStateSet> table)
    : name(name), transitions(table ? std::move(table) : std::make_unique<StateRecord>()) {}

CxState::~CxState() = default;

void CxState::OnEnter(void*) {}
void CxState::OnExit(void*) {}
std::int32_t CxState::TranslateEvent(std::int32_t event, void*) { return event; }
void CxState::OnEvent(std::int32_t, void*) {}

CxState* CxState::SetTransition(std::int32_t event, CxState* next, StateAction action) {
  CxState* previous = nullptr;
  if (transitions->Find(event) != nullptr) previous = transitions->Remove(event);
  transitions->Add(event, next, action);
  return previous;
}

CxState* CxState::HandleEvent(std::int32_t event, void* data) {
  currentEvent = event;
  const std::int32_t key = TranslateEvent(event, data);
  const StateEntry* found = transitions->Find(key);
  if (found == nullptr) {
    OnEvent(event, data);
    return this;
  }
  // A copy: OnExit or the action may change this state's table, which would move the entry.
  StateEntry chosen = *found;
  OnExit(data);
  if (chosen.action != nullptr) chosen.action(this, data);
  if (currentEvent != event) {
    if (const StateEntry* redirected = transitions->Find(currentEvent)) chosen = *redirected;
  }
  chosen.next->OnEnter(data);
  return chosen.next;
}

}  // namespace ulvo
