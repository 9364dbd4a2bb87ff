#pragma once
// Table-driven state machines. Each state owns its transition table; there is no machine
// object: whoever dispatches events keeps the current state and replaces it by what
// HandleEvent returns. A machine is driven by one thread and is not locked.

#include <cstdint>
#include <memory>

namespace ulvo {

class CxState;

// Runs during a transition, between the old state's OnExit and the new state's OnEnter.
using StateAction = void (*)(CxState* state, void* data);

struct StateEntry {
  std::int32_t event;
  CxState* next;       // not owned
  StateAction action;  // may be null
};

// The transition table of one state.
class CxStateSet {
 public:
  virtual ~CxStateSet() = default;
  virtual void Add(std::int32_t event, CxState* next, StateAction action) = 0;
  // The first entry for the event, or null. Valid until the table is next changed.
  virtual StateEntry* Find(std::int32_t event) = 0;
  // Removes the first entry for the event and returns its next state; null when there is none.
  virtual CxState* Remove(std::int32_t event) = 0;
};

// The table as an array in insertion order that grows four entries at a time.
class StateRecord : public CxStateSet {
 public:
  StateRecord() = default;
  StateRecord(const StateRecord&) = delete;
  StateRecord& operator=(const StateRecord&) = delete;

  void Add(std::int32_t event, CxState* next, StateAction action) override;
  StateEntry* Find(std::int32_t event) override;
  CxState* Remove(std::int32_t event) override;

  std::int32_t Count() const { return count; }
  std::int32_t Capacity() const { return capacity; }

 private:
  std::unique_ptr<StateEntry[]> entries;
  std::int32_t count = 0;
  std::int32_t capacity = 0;
};

class CxState {
 public:
  // The state's table is a StateRecord unless a derived state hands in its own.
  explicit CxState(const char* name = "");
  CxState(const char* name, std::unique_ptr<CxStateSet> table);
  virtual ~CxState();

  CxState(const CxState&) = delete;
  CxState& operator=(const CxState&) = delete;

  virtual void OnEnter(void* data);
  virtual void OnExit(void* data);
  // The id under which the table is searched for an event; the event itself by default.
  virtual std::int32_t TranslateEvent(std::int32_t event, void* data);
  // Called for an event without a transition (with the event as it came in).
  virtual void OnEvent(std::int32_t event, void* data);

  // Sets the one transition of this state for the event; returns the next state of the
  // transition it replaces, or null when there was none.
  CxState* SetTransition(std::int32_t event, CxState* next, StateAction action = nullptr);

  // Handles one event and returns the state the machine is in afterwards. Without a transition
  // the state stays and OnEvent runs. Otherwise: OnExit on this state, the action, then OnEnter
  // on the next state (also when the next state is this one). An action may redirect the
  // transition by writing another event id into `currentEvent`; when this state has a transition
  // for that id, it replaces the one found first.
  CxState* HandleEvent(std::int32_t event, void* data);
  // The same operations under the names of the machines' descriptions.
  CxState* Dispatch(std::int32_t event, void* data) { return HandleEvent(event, data); }
  CxState* AddTransition(std::int32_t event, CxState* next, StateAction action = nullptr) {
    return SetTransition(event, next, action);
  }
  void onEnter(void* data) { OnEnter(data); }
  void onExit(void* data) { OnExit(data); }
  std::int32_t eventKey(std::int32_t event, void* data) { return TranslateEvent(event, data); }
  void onUnhandled(std::int32_t event, void* data) { OnEvent(event, data); }

  CxStateSet* Transitions() { return transitions.get(); }

  std::int32_t currentEvent = 0;
  const char* name;  // not owned; may be empty

 protected:
  std::unique_ptr<CxStateSet> transitions;
};

}  // namespace ulvo
