#include "pelmora/camdocs/v5/Qv8ModeMachine.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>

#include "platform/window/MessageTarget.h"

namespace pelmora {

namespace {

// WAIT back to VIEW: the caller that waits for the camera's next mode report is released.
void Qv8SignalOnView(ulvo::CxState* state, void*) {
  static_cast<CQV8ModeMachine::CamState*>(state)->owner.SignalCommandDone();
}

}  // namespace

CQV8ModeMachine::CQV8ModeMachine(Hooks hooks) : m_hooks(std::move(hooks)) {
  m_pStDisconnect = std::make_unique<CamState>("DISCONNECT", *this);
  m_pStReady = std::make_unique<CamState>("READY", *this);
  m_pStView = std::make_unique<CamState>("VIEW", *this);
  m_pStWait = std::make_unique<CamState>("WAIT", *this);
  m_pStArmRec = std::make_unique<CamState>("ARM_REC", *this);
  m_pStPlay = std::make_unique<CamState>("PLAY", *this);

  m_pStReady->commands[kCmdTrecSwitch] = {&CQV8ModeMachine::SetParameterCommand, false};
  m_pStReady->commands[kCmdPlayTrecRate] = {&CQV8ModeMachine::SetParameterCommand, false};
  m_pStView->commands[kCmdTrecSwitch] = {&CQV8ModeMachine::SetParameterCommand, true};
  m_pStView->commands[kCmdPlayTrecRate] = {&CQV8ModeMachine::SetParameterCommand, false};

  CamState* d = m_pStDisconnect.get();
  d->SetTransition(kEventReady, m_pStReady.get());
  d->SetTransition(kEventView, m_pStView.get());
  d->SetTransition(kEventArmRec, m_pStArmRec.get());
  d->SetTransition(kEventPlay, m_pStPlay.get());
  m_pStReady->SetTransition(kEventView, m_pStView.get());
  m_pStReady->SetTransition(kEventPlay, m_pStPlay.get());
  m_pStView->SetTransition(kEventReady, m_pStReady.get());
  m_pStView->SetTransition(kEventView, m_pStView.get());
  m_pStView->SetTransition(kEventToWait, m_pStWait.get());
  m_pStView->SetTransition(kEventArmRec, m_pStArmRec.get());
  m_pStWait->SetTransition(kEventView, m_pStView.get(), &Qv8SignalOnView);
  m_pStArmRec->SetTransition(kEventReady, m_pStReady.get());
  m_pStArmRec->SetTransition(kEventView, m_pStView.get());
  m_pStPlay->SetTransition(kEventReady, m_pStReady.get());
  m_pCurState = d;
}

CQV8ModeMachine::~CQV8ModeMachine() = default;

const char* CQV8ModeMachine::CurrentStateName() const { return m_pCurState->name; }

int CQV8ModeMachine::ModeEventOf(const std::string& mode) {
  if (mode == "READY") return kEventReady;
  if (mode == "VIEW") return kEventView;
  if (mode == "ARM" || mode == "REC") return kEventArmRec;
  if (mode == "PLAY" || mode == "LOOP") return kEventPlay;
  return -1;
}

bool CQV8ModeMachine::PostCamEvent(int event, const std::string& value) {
  const platform::window::LPARAM ticket = m_nextTicket++;
  m_values.emplace(ticket, value);
  const bool posted = m_hooks.post && m_hooks.post(kMsgCamEvent, static_cast<platform::window::WPARAM>(event), ticket);
  if (!posted) m_values.erase(ticket);
  if (event >= 0 && event <= kLastModeEvent) return posted;
  if (!posted) return false;
  return WaitCommandDone(kCommandWaitMs);
}

bool CQV8ModeMachine::WaitCommandDone(int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  m_bCmdDone = false;
  const Clock::time_point start = Clock::now();
  auto elapsedMs = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  };
  for (;;) {
    if (m_bCmdDone) return true;
    if (timeoutMs >= 0 && elapsedMs() >= timeoutMs) {
      PostCamEvent(kEventView);
      return false;
    }
    platform::window::dispatchIncomingSends();
    if (QCoreApplication::instance() == nullptr) continue;
    // Sleep in the event loop until something arrives or the time-out is due.
    QEventLoop loop;
    QTimer wake;
    wake.setSingleShot(true);
    QObject::connect(&wake, &QTimer::timeout, &loop, &QEventLoop::quit);
    const long long left = timeoutMs < 0 ? 50 : std::max<long long>(1, timeoutMs - elapsedMs());
    wake.start(static_cast<int>(std::min<long long>(left, 50)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}

int CQV8ModeMachine::SendCamCommand(const std::string& value) {
  m_nSentResult = 0;
  PostCamEvent(kCmdTrecSwitch, value);
  return m_nSentResult;
}

platform::window::LRESULT CQV8ModeMachine::DispatchCamEvent(platform::window::WPARAM wParam,
                                                            platform::window::LPARAM lParam) {
  std::string value;
  if (auto it = m_values.find(lParam); it != m_values.end()) {
    value = std::move(it->second);
    m_values.erase(it);
  }
  m_pCurState = static_cast<CamState*>(m_pCurState->HandleEvent(static_cast<int32_t>(wParam), &value));
  return 0;
}

int CQV8ModeMachine::RunStateCommand(int event, const std::string* value) {
  m_nCmdResult = 0;
  const auto it = m_pCurState->commands.find(event);
  if (it == m_pCurState->commands.end()) {
    SignalCommandDone();
    return event;
  }
  m_nCmdResult = (this->*(it->second.handler))(event, value ? *value : std::string());
  m_nSentResult = m_nCmdResult;
  if (it->second.toWait) return kEventToWait;
  SignalCommandDone();
  return event;
}

int CQV8ModeMachine::SetParameterCommand(int event, const std::string& value) {
  const std::string copy = value;
  return m_hooks.setParam ? m_hooks.setParam(event, copy) : 0;
}

}  // namespace pelmora
