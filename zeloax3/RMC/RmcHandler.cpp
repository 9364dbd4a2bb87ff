#include "zeloax3/RMC/RmcHandler.h"

#include <algorithm>
#include <cerrno>

#include "zeloax3/RMC/Rmc.h"
#include "zeloax3/Util/Tick.h"

namespace zeloax3 {

namespace {

constexpr const char* kOsText = "os error occured.";

std::int32_t NodeOf(void* data) { return DataInt(MsgData(data)); }

// ---- transition actions ----

template <class Op>
void GuardAction(CxState* state, const char* label, Op&& operation) {
  static_cast<CRmcState*>(state)->Guard(std::forward<Op>(operation), label);
}

CRmc& RmcOf(CxState* state) { return static_cast<CRmcState*>(state)->Rmc(); }

void CRmcActionAlreadyDisconnect(CxState* state, void* data) {
  GuardAction(state, "CRmcActionAlreadyDisconnect ",
              [&] { RmcOf(state).NotifyAllDisconnected(Msg(data)); });
}

void CRmcActionConnectToInqAll(CxState* state, void*) {
  GuardAction(state, "CRmcActionConnectToInqAll ", [&] { RmcOf(state).CreateBuffers(); });
}

void CRmcActionReadyToIdle(CxState* state, void*) {
  GuardAction(state, "CRmcActionReadyToIdle ", [&] { RmcOf(state).ReturnToIdle(); });
}

void CRmcActionIdleToReady(CxState* state, void*) {
  GuardAction(state, "CRmcActionIdleToReady ", [&] { RmcOf(state).CompleteInqAll(); });
}

void CRmcActionReadyToConnect(CxState* state, void* data) {
  GuardAction(state, "CRmcActionReadyToConnect ",
              [&] { RmcOf(state).RegisterNode(NodeOf(data)); });
}

void CRmcActionRecToReady(CxState* state, void*) {
  GuardAction(state, "CRmcActionRecToReady ", [&] { RmcOf(state).FinishPlayInqAll(); });
}

void CRmcActionSaveInqAllToReady(CxState* state, void* data) {
  GuardAction(state, "CRmcActionSaveInqAllToReady ",
              [&] { RmcOf(state).FinishSaveInqAll(Msg(data)); });
}

void CRmcActionInqAll2ToReady(CxState* state, void*) {
  GuardAction(state, "CRmcActionInqAll2ToReady ", [&] { RmcOf(state).FinishInqAll2(); });
}

}  // namespace

// ---- states ----

CRmcState::CRmcState(Kind kind, const char* name, CThreadManager* owner)
    : CVeyTTStateBase("RMC", owner, name), kind(kind) {}

CRmc& CRmcState::Rmc() const { return *static_cast<CRmc*>(GetThread()); }

template <class Op>
void CRmcState::Guard(Op&& operation, const char* label) {
  CRmc& rmc = Rmc();
  RunGuarded(GetTracePrefix() + label, kRmcOSError, kRmcSource, kOsText, operation,
             [&](const ulvoException& e) { rmc.RaiseError(e); });
}

void CRmcState::OnEnter(void* data) {
  WriteTrace();
  CMsgObject* message = Msg(data);
  switch (kind) {
    case DatapConnect:
      Guard([&] { Rmc().ConnectNode(message); });
      break;
    case InqAll:
      Guard([&] {
        CRmc& rmc = Rmc();
        rmc.StartInqAll();
        if (rmc.InqAllEnabled())
          rmc.SendInqAllBatches();
        else
          rmc.SkipInqAll();
      });
      break;
    case Ctrl:
      Guard([&] { Rmc().SendCtrlCommand(message); });
      break;
    case Set:
      Guard([&] { Rmc().SendSetCommand(message); });
      break;
    case Inq:
      Guard([&] { Rmc().SendInqCommand(message); });
      break;
    case DatapDisconnect:
      Guard([&] { Rmc().RequestDatapDisconnect(message); });
      break;
    case Error:
      Guard([&] { Rmc().RaiseNotResponding(message); });
      break;
    case PlayAll:
      Guard([&] {
        Rmc().StartPlayInqAll(message);
        Rmc().SendInqAllBatches();
      });
      break;
    case SaveAll:
      Guard([&] {
        Rmc().StartSaveInqAll(message);
        Rmc().SendSaveInqAll(message);
      });
      break;
    case InqAll2:
      Guard([&] {
        Rmc().StartInqAll2(message);
        Rmc().SendInqAllBatches();
      });
      break;
    case ConnectError:
      Guard([&] { Rmc().NotifyAllNotResponding(message); });
      break;
    case SetAll:
      Guard([&] { Rmc().StartSetAll(message); });
      break;
    default:
      break;
  }
}

void CRmcState::OnExit(void*) {
  if (kind == PlayAll || kind == SetAll) Guard([&] { Rmc().ReplayDeferred(); });
}

std::int32_t CRmcState::TranslateEvent(std::int32_t event, void* data) {
  if (event == kRmcEvDatapClosed && kind != DatapDisconnect &&
      DataInt(MsgData(data)) == CRmc::kAlreadyClosed)
    return kRmcEvIgnored;
  return event;
}

void CRmcState::OnEvent(std::int32_t event, void* data) {
  CMsgObject* message = Msg(data);
  auto run = [&](auto&& op) { Guard(op); };
  // Events every state but Term handles alike: a line the packet channel could not deliver;
  // a reply where replies are not handled gives its item back.
  if (kind != Term && event == kRmcEvNotDelivered) return run([&] { Rmc().OnNotDelivered(message); });
  switch (kind) {
    case Idle:
    case DatapConnect:
    case Error:
    case ConnectError:
      // No data connection: a request is answered at once.
      if (event == kRmcEvSet || event == kRmcEvInq || event == kRmcEvCtrl)
        return run([&] { Rmc().RejectNotConnected(message); });
      if (event == kRmcEvInqAllAgain) return run([&] { Rmc().RejectInqAll2NotConnected(message); });
      if (event == kRmcEvReply) return run([&] { Rmc().DropReply(message); });
      break;
    default:
      break;
  }
  switch (kind) {
    case DatapConnect:
      if (event == kRmcEvConnect) run([&] { Rmc().RegisterNode(NodeOf(data)); });
      if (event == kRmcEvDisconnect) run([&] { Rmc().DisconnectNode(message); });
      break;
    case InqAll:
      switch (event) {
        case kRmcEvConnect: run([&] { Rmc().AddNodeDuringInqAll(message); }); break;
        case kRmcEvReply: run([&] { Rmc().OnInqAllReply(message); }); break;
        case kRmcEvDisconnect: run([&] { Rmc().DisconnectNode(message); }); break;
        case kRmcEvNotResponding: run([&] { Rmc().RaiseNotResponding(message); }); break;
        case kRmcEvTimeout: run([&] { Rmc().CheckInqAllTimeout(); }); break;
        case kRmcEvInqAllAgain:
          run([&] {
            Rmc().StartInqAll();
            Rmc().SendInqAllBatches();
          });
          break;
        case kRmcEvNodeInqAllDone: run([&] { Rmc().FinishNodeInqAll(message); }); break;
        case kRmcEvRetryBatch: run([&] { Rmc().SendInqAllBatches(); }); break;
        case kRmcEvSet: run([&] { Rmc().RejectSetBusy(message); }); break;
        case kRmcEvInq: run([&] { Rmc().RejectInqBusy(message); }); break;
        case kRmcEvCtrl: run([&] { Rmc().RejectOrHoldCtrl(message); }); break;
        default: break;
      }
      break;
    case Ready:
      switch (event) {
        case kRmcEvReply: run([&] { Rmc().OnCommandReply(message); }); break;
        case kRmcEvDisconnect: run([&] { Rmc().DisconnectNode(message); }); break;
        case kRmcEvNotResponding: run([&] { Rmc().RaiseNotResponding(message); }); break;
        case kRmcEvTimeout: run([&] { Rmc().CheckCommandTimeout(); }); break;
        case kRmcEvNormalPacing:
        case kRmcEvSavePacing: run([&] { Rmc().ForwardToDatap(message); }); break;
        default: break;
      }
      break;
    case Ctrl:
    case Set:
    case Inq:
      switch (event) {
        case kRmcEvSet:
          if (kind == Set)
            run([&] { Rmc().SendSetCommand(message); });
          else
            run([&] { Rmc().RejectSetBusy(message); });
          break;
        case kRmcEvInq:
          if (kind == Ctrl)
            run([&] { Rmc().RejectInqBusy(message); });
          else
            run([&] { Rmc().SendInqCommand(message); });
          break;
        case kRmcEvCtrl: run([&] { Rmc().RejectOrHoldCtrl(message); }); break;
        case kRmcEvReply: run([&] { Rmc().OnCommandReply(message); }); break;
        case kRmcEvDisconnect: run([&] { Rmc().DisconnectNode(message); }); break;
        case kRmcEvNotResponding: run([&] { Rmc().RaiseNotResponding(message); }); break;
        case kRmcEvTimeout: run([&] { Rmc().CheckCommandTimeout(); }); break;
        case kRmcEvInqAllAgain: run([&] { Rmc().RejectInqAll2Busy(message); }); break;
        case kRmcEvNormalPacing:
        case kRmcEvSavePacing: run([&] { Rmc().ForwardToDatap(message); }); break;
        default: break;
      }
      break;
    case DatapDisconnect:
      switch (event) {
        case kRmcEvSet: run([&] { Rmc().RejectSetBusy(message); }); break;
        case kRmcEvInq: run([&] { Rmc().RejectInqBusy(message); }); break;
        case kRmcEvCtrl: run([&] { Rmc().RejectOrHoldCtrl(message); }); break;
        case kRmcEvInqAllAgain: run([&] { Rmc().RejectInqAll2Busy(message); }); break;
        case kRmcEvNotResponding: run([&] { Rmc().RaiseNotResponding(message); }); break;
        case kRmcEvTimeout: run([&] { Rmc().CheckCommandTimeout(); }); break;
        case kRmcEvReply: run([&] { Rmc().DropReply(message); }); break;
        default: break;
      }
      break;
    case Error:
      if (event == kRmcEvDisconnect) run([&] { Rmc().DisconnectNode(message); });
      if (event == kRmcEvNotResponding) run([&] { Rmc().RaiseNotResponding(message); });
      break;
    case PlayAll:
    case SaveAll:
    case InqAll2:
      switch (event) {
        case kRmcEvSet:
        case kRmcEvInq:
        case kRmcEvCtrl:
        case kRmcEvInqAllAgain:
          if (kind == PlayAll) {
            run([&] { Rmc().DeferMessage(message); });
          } else if (event == kRmcEvSet) {
            run([&] { Rmc().RejectSetBusy(message); });
          } else if (event == kRmcEvInq) {
            run([&] { Rmc().RejectInqBusy(message); });
          } else if (event == kRmcEvCtrl) {
            run([&] { Rmc().RejectOrHoldCtrl(message); });
          } else if (kind == SaveAll) {
            run([&] { Rmc().RejectInqAll2Busy(message); });
          } else {
            run([&] {
              Rmc().StartInqAll2(message);
              Rmc().SendInqAllBatches();
            });
          }
          break;
        case kRmcEvReply:
          if (kind == InqAll2)
            run([&] { Rmc().OnInqAllReply(message); });
          else
            run([&] { Rmc().OnPlayAllReply(message); });
          break;
        case kRmcEvDisconnect: run([&] { Rmc().DisconnectNode(message); }); break;
        case kRmcEvNotResponding: run([&] { Rmc().RaiseNotResponding(message); }); break;
        case kRmcEvTimeout: run([&] { Rmc().CheckInqAllTimeout(); }); break;
        case kRmcEvNodeInqAllDone: run([&] { Rmc().FinishNodeInqAll(message); }); break;
        case kRmcEvRetryBatch:
          if (kind == SaveAll)
            run([&] { Rmc().SendSaveInqAll(message); });
          else
            run([&] { Rmc().SendInqAllBatches(); });
          break;
        case kRmcEvNormalPacing:
        case kRmcEvSavePacing:
          if (kind == InqAll2) run([&] { Rmc().ForwardToDatap(message); });
          break;
        default: break;
      }
      break;
    case ConnectError:
      if (event == kRmcEvConnect)
        run([&] {
          Rmc().RegisterNode(NodeOf(data));
          Rmc().NotifyConnectFailed(NodeOf(data));
        });
      if (event == kRmcEvDisconnect) run([&] { Rmc().DisconnectNode(message); });
      if (event == kRmcEvNotResponding) run([&] { Rmc().NotifyConnectFailed(NodeOf(data)); });
      break;
    case SetAll:
      switch (event) {
        case kRmcEvSet:
        case kRmcEvInq:
        case kRmcEvCtrl:
        case kRmcEvInqAllAgain: run([&] { Rmc().DeferMessage(message); }); break;
        case kRmcEvReply: run([&] { Rmc().OnSetAllReply(message); }); break;
        case kRmcEvDisconnect: run([&] { Rmc().DisconnectNode(message); }); break;
        case kRmcEvTimeout: run([&] { Rmc().CheckSetAllTimeout(); }); break;
        case kRmcEvRetryBatch:
        case kRmcEvNextSetAllBatch: run([&] { Rmc().SendSetAllBatches(message); }); break;
        case kRmcEvNodeSetAllDone: run([&] { Rmc().FinishNodeSetAll(message); }); break;
        default: break;
      }
      break;
    default:
      break;
  }
}

// ---- handler ----

CRmcHandler::CRmcHandler(const char* name, CThreadManager* owner)
    : CVeyTTHandler(name, owner),
      idleState(CRmcState::Idle, "Idle", owner),
      datapConnect(CRmcState::DatapConnect, "DatapConnect", owner),
      inqAll(CRmcState::InqAll, "InqAll", owner),
      ready(CRmcState::Ready, "Ready", owner),
      ctrl(CRmcState::Ctrl, "Ctrl", owner),
      set(CRmcState::Set, "Set", owner),
      inq(CRmcState::Inq, "Inq", owner),
      datapDisconnect(CRmcState::DatapDisconnect, "DatapDisconnect", owner),
      error(CRmcState::Error, "Error", owner),
      term(CRmcState::Term, "Term", owner),
      playAll(CRmcState::PlayAll, "PlayAll", owner),
      saveAll(CRmcState::SaveAll, "SaveAll", owner),
      inqAll2(CRmcState::InqAll2, "InqAll2", owner),
      connectError(CRmcState::ConnectError, "ConnectError", owner),
      setAll(CRmcState::SetAll, "SetAll", owner) {
  translation = {{1001, 1},  {1002, 2},  {1003, 8},  {1004, 9},  {1005, 11}, {1006, 11},
                 {1032, 6},  {1033, 3},  {1035, 5},  {1036, 15}, {1037, 16}, {1039, 17},
                 {1041, 12}, {1043, 7},  {1056, 13}, {1057, 14}, {1061, 21}, {1062, 22},
                 {kMsgNotDelivered, kRmcEvNotDelivered}};

  idleState.SetTransition(1, &datapConnect);
  idleState.SetTransition(10, &term);
  idleState.SetTransition(8, &idleState, CRmcActionAlreadyDisconnect);

  datapConnect.SetTransition(2, &inqAll, CRmcActionConnectToInqAll);
  datapConnect.SetTransition(25, &datapDisconnect);
  datapConnect.SetTransition(9, &idleState, CRmcActionReadyToIdle);
  datapConnect.SetTransition(11, &connectError);

  inqAll.SetTransition(23, &ready, CRmcActionIdleToReady);
  inqAll.SetTransition(25, &datapDisconnect);
  inqAll.SetTransition(9, &idleState, CRmcActionReadyToIdle);
  inqAll.SetTransition(11, &error);

  ready.SetTransition(6, &ctrl);
  ready.SetTransition(3, &set);
  ready.SetTransition(5, &inq);
  ready.SetTransition(18, &playAll);
  ready.SetTransition(19, &saveAll);
  ready.SetTransition(13, &inqAll2);
  ready.SetTransition(26, &setAll);
  ready.SetTransition(1, &datapConnect);
  ready.SetTransition(25, &datapDisconnect, CRmcActionReadyToConnect);
  ready.SetTransition(9, &idleState, CRmcActionReadyToIdle);

  for (CRmcState* s : std::initializer_list<CRmcState*>{&ctrl, &set, &inq}) {
    s->SetTransition(18, &playAll);
    s->SetTransition(19, &saveAll);
    s->SetTransition(26, &setAll);
    s->SetTransition(25, &datapDisconnect);
    s->SetTransition(9, &idleState, CRmcActionReadyToIdle);
  }
  // A reply's kind, not the request, decides its completion: a control the camera answers as
  // a set, or a set answered as a control, still ends the state.
  ctrl.SetTransition(15, &ready);
  ctrl.SetTransition(16, &ready);
  set.SetTransition(16, &ready);
  set.SetTransition(15, &ready);
  inq.SetTransition(17, &ready);

  datapDisconnect.SetTransition(9, &idleState, CRmcActionReadyToIdle);

  error.SetTransition(25, &datapDisconnect);
  error.SetTransition(9, &idleState, CRmcActionReadyToIdle);

  playAll.SetTransition(23, &ready, CRmcActionRecToReady);
  saveAll.SetTransition(14, &ready, CRmcActionSaveInqAllToReady);
  inqAll2.SetTransition(23, &ready, CRmcActionInqAll2ToReady);
  for (CRmcState* s :
       std::initializer_list<CRmcState*>{&playAll, &saveAll, &inqAll2, &connectError, &setAll}) {
    s->SetTransition(25, &datapDisconnect);
    s->SetTransition(9, &idleState, CRmcActionReadyToIdle);
  }
  setAll.SetTransition(29, &ready);
  setAll.SetTransition(11, &error);
}

void CRmcHandler::Arm(std::uint32_t timeoutMs) {
  if (!armed_) lastCheck_ = GetTickCount();
  armed_ = true;
  timeoutMs_ = timeoutMs;
  waitTimeout = timeoutMs;
}

void CRmcHandler::Disarm() {
  armed_ = false;
  waitTimeout = ulvo::INFINITE;
}

void CRmcHandler::RunCheck() {
  lastCheck_ = GetTickCount();
  if (owner) owner->WriteActLog("    ev: RMC => RMC:[12]");
  CMsgObject empty;
  Guarded([&] { current_ = current_->HandleEvent(kRmcEvTimeout, &empty); });
  currentName_.store(current_->name);
}

std::uint32_t CRmcHandler::Run() {
  current_ = InitialState();
  currentName_.store(current_->name);
  if (owner) owner->WriteActLog(StartLine());
  startedEvent.Set();
  while (!stopFlag) {
    std::uint32_t wait = ulvo::INFINITE;
    if (armed_) {
      const std::uint32_t period = std::max<std::uint32_t>(1, std::min(kCheckPeriodMs, timeoutMs_));
      const std::uint32_t elapsed = GetTickCount() - lastCheck_;
      wait = elapsed >= period ? 0 : period - elapsed;
    }
    const std::uint32_t result = waitSet.Wait(false, wait);
    if (result == ulvo::WAIT_OBJECT_0) {
      // The messages queued when the round began; what they post waits for the next round. A
      // batch that found no free line posts its retry while the lines it waits for are out, so
      // a drain that took those too never ended, and neither the time-out check that ends the
      // unanswered lines nor the stop request came round again.
      DrainQueue(queue.Count());
      if (ulvo::WaitForSingleObject(stopEvent.handle, 0) == ulvo::WAIT_OBJECT_0) {
        stopFlag = true;
        break;
      }
    } else if (result == ulvo::WAIT_OBJECT_0 + 1) {
      stopFlag = true;
      break;
    }
    if (armed_) {
      const std::uint32_t period = std::max<std::uint32_t>(1, std::min(kCheckPeriodMs, timeoutMs_));
      if (GetTickCount() - lastCheck_ >= period) RunCheck();
    }
  }
  if (owner) owner->WriteActLog(DoneLine());
  return 0;
}

}  // namespace zeloax3
