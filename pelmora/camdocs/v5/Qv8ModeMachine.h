#pragma once
// The DA-8 frame's camera-mode machine: six states that mirror the camera's mode so that the
// trigger record switch (R_TRECSW) is set only in READY or VIEW. In READY it is set at once; in
// VIEW it is set and the caller waits (pumping the event loop) until the camera reports its
// mode again, at most a second; in every other mode it is not sent.
//
// Events travel as the frame's window message kMsgCamEvent (wParam event, lParam a ticket for
// the value): 2 READY, 3 VIEW (also the time-out), 5 ARM or REC, 6 PLAY or LOOP; 4 is the key
// a command produces to move to WAIT. Any other event is a command id whose caller waits. Each
// posted command carries its own copy of the value, so nothing the caller releases is read
// after its wait ends.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/window/Messages.h"
#include "ulvolib/Utility/CxState.h"

namespace pelmora {

class CQV8ModeMachine {
 public:
  static constexpr platform::window::UINT kMsgCamEvent = platform::window::WM_APP + 0x11;
  static constexpr int kEventReady = 2;
  static constexpr int kEventView = 3;
  static constexpr int kEventToWait = 4;
  static constexpr int kEventArmRec = 5;
  static constexpr int kEventPlay = 6;
  static constexpr int kLastModeEvent = 6;
  static constexpr int kCmdTrecSwitch = 2079;     // R_TRECSW
  static constexpr int kCmdPlayTrecRate = 3078;   // P_TRECRATE (registered, never sent)
  static constexpr int kCommandWaitMs = 1000;

  // How the machine reaches its frame: posting its window message, and writing a parameter
  // of the active document (its result).
  struct Hooks {
    std::function<bool(platform::window::UINT, platform::window::WPARAM, platform::window::LPARAM)> post;
    std::function<int(int id, const std::string& text)> setParam;
  };

  class CamState;
  using Handler = int (CQV8ModeMachine::*)(int event, const std::string& value);

  explicit CQV8ModeMachine(Hooks hooks);
  ~CQV8ModeMachine();
  CQV8ModeMachine(const CQV8ModeMachine&) = delete;
  CQV8ModeMachine& operator=(const CQV8ModeMachine&) = delete;

  // Posts the event with a copy of the value. Mode events (0 to 6) return the post's result at
  // once; a command waits for its completion (WaitCommandDone) and returns that.
  bool PostCamEvent(int event, const std::string& value = std::string());
  // Waits for the completion signal while running the event loop; a negative time-out waits
  // without limit. After the time-out posts the VIEW event and returns false.
  bool WaitCommandDone(int timeoutMs);
  // Sends the trigger record switch through the machine: the result of the command's own
  // handler (0 when the state does not take it), whether or not the wait succeeded. The mode
  // report that ends a wait in VIEW does not overwrite it.
  int SendCamCommand(const std::string& value);
  // The handler of kMsgCamEvent: dispatches the event to the current state.
  platform::window::LRESULT DispatchCamEvent(platform::window::WPARAM wParam,
                                             platform::window::LPARAM lParam);
  // The event key of every state: runs the state's command handler when it takes the event.
  int RunStateCommand(int event, const std::string* value);
  int SetParameterCommand(int event, const std::string& value);
  void SignalCommandDone() { m_bCmdDone = true; }

  // The event a camera mode text (L_MODE) maps to; -1 for none (WAIT and unknown texts).
  static int ModeEventOf(const std::string& mode);

  const char* CurrentStateName() const;
  int LastCommandResult() const { return m_nCmdResult; }

 private:
  Hooks m_hooks;
  CamState* m_pCurState = nullptr;
  std::unique_ptr<CamState> m_pStDisconnect, m_pStReady, m_pStView, m_pStWait, m_pStArmRec,
      m_pStPlay;
  int m_nCmdResult = 0;
  int m_nSentResult = 0;  // the last command handler's result, kept past later events
  bool m_bCmdDone = false;
  // The values of posted events, by ticket, until their event is dispatched.
  std::map<platform::window::LPARAM, std::string> m_values;
  platform::window::LPARAM m_nextTicket = 1;
};

class CQV8ModeMachine::CamState : public ulvo::CxState {
 public:
  struct Command {
    Handler handler;
    bool toWait;
  };
  CamState(const char* name, CQV8ModeMachine& owner) : ulvo::CxState(name), owner(owner) {}
  std::int32_t TranslateEvent(std::int32_t event, void* data) override {
    return owner.RunStateCommand(event, static_cast<const std::string*>(data));
  }
  CQV8ModeMachine& owner;
  std::map<int, Command> commands;
};

}  // namespace pelmora
