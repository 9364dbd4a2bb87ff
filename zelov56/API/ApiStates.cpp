#include "zelov56/API/ApiStates.h"

#include "zelov56/API/Api.h"
#include "zelov56/API/ZeloResp.h"
#include "zelov56/Threads/ZeloThManage.h"

namespace zelov56 {

namespace {

constexpr const char* kSource = "API\\api";
constexpr const char* kOsText = "os error occurred.";

CMsgObject& Msg(void* data) { return *static_cast<CMsgObject*>(data); }
CApi& ApiOf(CxState* state) {
  return *static_cast<CApi*>(static_cast<CVeyTTStateBase*>(state)->GetThread());
}

// Runs an action with the API's error handling.
void Action(CxState* state, const char* name, const std::function<void(CApi&)>& body) {
  auto* s = static_cast<CVeyTTStateBase*>(state);
  CApi& api = ApiOf(state);
  RunGuarded(s->LogPrefix() + name + " ", 101, kSource, kOsText, [&] { body(api); },
             [&](const ulvoException& e) { api.RaiseError(e, false); });
}

void ApiActCmdNotConnected(CxState* s, void* d) {
  Action(s, "ApiActCmdNotConnected", [&](CApi& api) { api.NotConnected(Msg(d)); });
}

void ApiActDisconnectInIdle(CxState* s, void*) {
  Action(s, "ApiActDisconnectInIdle", [&](CApi& api) {
    api.node->connected = false;
    api.Respond(ZeloFuncParam(0, 0, 3), kRespDisconnected);
  });
}

void ApiActConnectToIdle(CxState* s, void* d) {
  Action(s, "ApiActConnectToIdle", [&](CApi& api) { api.ConnectOutcome(DataInt(Msg(d).data)); });
}

void ApiActIdleToReady(CxState* s, void*) {
  Action(s, "ApiActIdleToReady", [&](CApi& api) { api.ConnectOutcome(0); });
}

// The command link ended before the node was ready: the connection failed (a client that asked
// for it waits for its Connected, not for a Disconnected it never asked for).
void ApiActConnectLostToIdle(CxState* s, void* d) {
  Action(s, "ApiActConnectLostToIdle", [&](CApi& api) { api.ConnectionLost(Msg(d)); });
}

void ApiActReadyToIdle(CxState* s, void*) {
  Action(s, "ApiActReadyToIdle", [&](CApi& api) {
    api.node->connected = false;
    api.node->saveActive = false;  // a save the lost link ended
    // What the command channel had taken ends before the disconnection is reported.
    const bool asked = static_cast<CApiState*>(s)->kind == CApiState::Disconnect;
    api.EndCommandChannelRequests(asked ? kStatusUserAbort : kStatusLinkLost);
    api.Respond(ZeloFuncParam(0, 0, 0), kRespDisconnected);
  });
}

void ApiActLiveToReady(CxState* s, void* d) {
  Action(s, "ApiActLiveToReady", [&](CApi& api) { api.LiveStopped(Msg(d)); });
}

void ApiActSaveToReady(CxState* s, void* d) {
  Action(s, "ApiActSaveToReady", [&](CApi& api) {
    // The recording-data channel's end record (a reply copy) goes; other data (a notice's
    // number, the lost link's code) is left alone.
    const CMsgObject& m = Msg(d);
    const auto* end = m.id == 1016 ? static_cast<const ZeloFuncParam*>(m.data) : nullptr;
    api.node->saveActive = false;
    api.EndStopRequests();
    api.SaveEnded(end, m.id == 1023 ? kStatusLinkLost : 0);
    api.node->DropReply(end);
    if (api.disconnectAfterSave) api.Post("RMC", 1022);
  });
}

void ApiActFcSaveToReady(CxState* s, void* d) {
  Action(s, "ApiActFcSaveToReady", [&](CApi& api) {
    const CMsgObject& m = Msg(d);
    const auto* record = m.id == 1034 || m.id == 1036 ? static_cast<const ZeloFuncParam*>(m.data) : nullptr;
    // The recording-data channel's end record (7001) ends a conversion that ran to its end; a
    // failed start brings no record, a failed set-up the conversion request itself.
    const bool ended = record != nullptr && record->nParamID == 7001;
    api.FcSaveFailed(record, m.id == 1023 ? kStatusLinkLost : 0);
    api.node->DropReply(record);
    const ApiStateSet& set = *api.node->Config().apiStates;
    if (set.fcSaveIsSaving) api.node->saveActive = false;
    api.EndStopRequests();
    if (ZeloFuncParam* save = api.node->FindRequestById(7000)) {
      const ZeloFuncParam copy = *save;
      api.CommandEnd(copy);
      api.node->RemoveRequest(copy);
      api.node->RemoveReply(copy);
    }
    api.EndRequest(api.node->FindRequestById(7001), 0);
    if (ended || !set.fcEndOnlyForEndRecord) api.Respond(ZeloFuncParam(0, 0, 0), kRespFcEnd);
    if (api.disconnectAfterSave) api.Post("RMC", 1022);
  });
}

// ---- the WK set ----

class WkStates : public ApiStateSet {
 public:
  WkStates() { blockNoticeIds = {3012, 3015, 3096}; }

  void Build(CApiHandler& h) const override {
    for (int32_t id = 1001; id <= 1021; ++id) h.eventTable[id] = id - 1000;
    const std::pair<int32_t, int32_t> more[] = {{1022, 24}, {1023, 25}, {1024, 26}, {1025, 27},
                                                {1026, 28}, {1031, 29}, {1032, 30}, {1033, 31},
                                                {1034, 32}, {1035, 33}, {1036, 34}, {1038, 35},
                                                {1039, 37}, {1040, 36}, {1049, 39}};
    for (auto [id, event] : more) h.eventTable[id] = event;

    h.idle.SetTransition(1, &h.search);
    for (int32_t e : {3, 5, 7, 10, 12, 17, 20}) h.idle.SetTransition(e, &h.idle, ApiActCmdNotConnected);
    h.idle.SetTransition(24, &h.idle, ApiActDisconnectInIdle);
    h.search.SetTransition(22, &h.connect);
    h.search.SetTransition(23, &h.idle, ApiActConnectToIdle);
    h.search.SetTransition(24, &h.disconnect);
    h.connect.SetTransition(2, &h.ready, ApiActIdleToReady);
    h.connect.SetTransition(24, &h.disconnect);
    h.connect.SetTransition(25, &h.idle, ApiActConnectLostToIdle);
    h.ready.SetTransition(12, &h.save);
    h.ready.SetTransition(29, &h.inqFcSaveTmsDat);
    h.ready.SetTransition(24, &h.disconnect);
    h.ready.SetTransition(25, &h.idle, ApiActReadyToIdle);
    h.save.SetTransition(16, &h.ready, ApiActSaveToReady);
    h.save.SetTransition(25, &h.saveDisconnect, ApiActSaveToReady);
    h.disconnect.SetTransition(25, &h.idle, ApiActReadyToIdle);
    h.fcSave.SetTransition(32, &h.ready, ApiActFcSaveToReady);
    h.fcSave.SetTransition(34, &h.ready, ApiActFcSaveToReady);
    h.fcSave.SetTransition(25, &h.fcSaveDisconnect, ApiActFcSaveToReady);
    h.inqFcSaveTmsDat.SetTransition(36, &h.fcSave);
    h.inqFcSaveTmsDat.SetTransition(37, &h.ready, ApiActFcSaveToReady);
    h.inqFcSaveTmsDat.SetTransition(25, &h.fcSaveDisconnect, ApiActFcSaveToReady);
    h.saveDisconnect.SetTransition(38, &h.idle, ApiActReadyToIdle);
    h.fcSaveDisconnect.SetTransition(38, &h.idle, ApiActReadyToIdle);
  }

  void Route(CApiState& state, CApi& api, int32_t event, CMsgObject& m) const override {
    CZeloThreadManager* node = state.node;
    const bool live = node->IsLive();
    switch (state.kind) {
      case CApiState::Search:
        if (event == 1) api.Busy(m);
        else if ((event >= 3 && event <= 21) || event == 29) api.NotConnected(m);
        else if (event == 27) api.Error(m);
        break;
      case CApiState::Connect:
        if (event == 1) api.Busy(m);
        else if (event >= 3 && event <= 21) api.NotConnected(m);
        else if (event == 26) api.ConnectionFailed(m);
        else if (event == 27) api.ConnectionError(m);
        break;
      case CApiState::Ready:
      case CApiState::Save:
      case CApiState::FcSave: {
        const bool ready = state.kind == CApiState::Ready, save = state.kind == CApiState::Save,
                   fc = state.kind == CApiState::FcSave;
        switch (event) {
          case 1: api.AlreadyConnected(m); break;
          case 3: api.Command(m); break;
          case 4: case 6: api.CommandResult(m, false); break;
          case 5: api.SetRequest(m); break;
          case 7: api.ToCommandChannel(1007, m); break;
          case 8: api.CommandResult(m, true); break;
          case 9: api.Notice(m); break;
          case 10: api.ToCommandChannel(1010, m, false); break;
          case 11: api.InquireAllResult(m); break;
          case 12: if (!ready) api.NotNow(m); break;
          case 13: if (ready) api.NotNow(m); else if (save) api.SaveStarted(m); break;
          case 14: if (ready) api.NotNow(m); else if (save) api.SaveProgress(m); break;
          case 15:
            if (ready) api.NotNow(m);
            else api.Post("IMC", 1015, m.data);
            break;
          case 16: if (ready) api.NotNow(m); break;
          case 17:
            if (ready && live) api.NotNow(m);
            else api.Post("LIVE", 1017, m.data);
            break;
          case 18: api.LiveStartResult(m); break;
          case 19: api.LiveImage(m); break;
          case 20:
            if (ready && !live) api.NotNow(m);
            else api.Post("LIVE", 1020, m.data);
            break;
          case 21: api.LiveStopped(m); break;
          case 24: if (!ready) api.DisconnectWhileSaving(m); break;
          case 27: api.Error(m); break;
          case 30: if (fc) api.ConversionStarted(m); break;
          case 31: if (fc) api.ConversionText(m); break;
          case 33: if (fc) api.ConversionImage(m); break;
          case 32: node->DropReply(RecordOf(m)); break;  // a late end of a conversion
          default: break;
        }
        break;
      }
      case CApiState::InqFcSaveTmsDat:
        switch (event) {
          case 1: api.AlreadyConnected(m); break;
          case 3: case 5: case 12: case 20: api.NotNow(m); break;
          case 4: case 6: api.CommandResult(m, false); break;
          case 7: api.ToCommandChannel(1007, m); break;
          case 8: api.CommandResult(m, true); break;
          case 9: api.Notice(m); break;
          case 10: api.ToCommandChannel(1010, m, false); break;
          case 11: api.InquireAllResult(m); break;
          case 15: api.Post("IMC", 1015, m.data); break;
          case 27: api.Error(m); break;
          case 30: api.ConversionStarted(m); break;
          case 31: api.ConversionText(m); break;
          case 33: api.ConversionImage(m); break;
          case 35: api.TimeStampData(m, state.kept); break;
          default: break;
        }
        break;
      case CApiState::Disconnect:
        if (api.Relay(event, m)) break;
        switch (event) {
          case 13: api.SaveStarted(m); break;
          case 14: api.SaveProgress(m); break;
          case 2: case 16: case 21: case 22: case 23: break;
          default:
            if (event >= 1 && event <= 24) api.Disconnecting(m);
            break;
        }
        break;
      default:
        break;
    }
  }
};

// ---- the QV set ----

class QvStates : public ApiStateSet {
 public:
  QvStates() {
    fcSaveName = "Save";  // the node's saving query finds a conversion save by this name
    fcSaveIsSaving = true;
    filtersErrors = false;
    fcEndOnlyForEndRecord = true;
    blockNoticeIds = {3012, 3015};
  }

  void Build(CApiHandler& h) const override {
    for (int32_t id = 1001; id <= 1021; ++id) h.eventTable[id] = id - 1000;
    const std::pair<int32_t, int32_t> more[] = {{1022, 24}, {1023, 25}, {1024, 26}, {1025, 27},
                                                {1026, 28}, {1031, 29}, {1032, 30}, {1033, 31},
                                                {1034, 32}, {1035, 33}, {1036, 34}, {1038, 35},
                                                {1039, 37}, {1040, 36}};
    for (auto [id, event] : more) h.eventTable[id] = event;

    h.idle.SetTransition(1, &h.search);
    for (int32_t e : {3, 5, 7, 10, 12, 17, 20}) h.idle.SetTransition(e, &h.idle, ApiActCmdNotConnected);
    h.idle.SetTransition(24, &h.idle, ApiActDisconnectInIdle);
    h.search.SetTransition(22, &h.connect);
    h.search.SetTransition(23, &h.idle, ApiActConnectToIdle);
    h.search.SetTransition(24, &h.disconnect);
    h.connect.SetTransition(2, &h.ready, ApiActIdleToReady);
    h.connect.SetTransition(24, &h.disconnect);
    h.connect.SetTransition(25, &h.idle, ApiActConnectLostToIdle);
    h.ready.SetTransition(12, &h.save);
    h.ready.SetTransition(17, &h.live);
    h.ready.SetTransition(29, &h.inqFcSaveTmsDat);
    h.ready.SetTransition(24, &h.disconnect);
    h.ready.SetTransition(25, &h.idle, ApiActReadyToIdle);
    h.live.SetTransition(12, &h.intDispSave);
    h.live.SetTransition(21, &h.ready, ApiActLiveToReady);
    h.live.SetTransition(25, &h.idle, ApiActReadyToIdle);
    h.save.SetTransition(16, &h.ready, ApiActSaveToReady);
    h.save.SetTransition(17, &h.intDispSave);
    h.save.SetTransition(25, &h.idle, ApiActReadyToIdle);
    h.intDispSave.SetTransition(16, &h.live, ApiActSaveToReady);
    h.intDispSave.SetTransition(21, &h.save, ApiActLiveToReady);
    h.intDispSave.SetTransition(25, &h.idle, ApiActReadyToIdle);
    h.disconnect.SetTransition(25, &h.idle, ApiActReadyToIdle);
    h.fcSave.SetTransition(32, &h.ready, ApiActFcSaveToReady);
    h.fcSave.SetTransition(34, &h.ready, ApiActFcSaveToReady);
    h.fcSave.SetTransition(25, &h.idle, ApiActReadyToIdle);
    h.inqFcSaveTmsDat.SetTransition(36, &h.fcSave);
    h.inqFcSaveTmsDat.SetTransition(37, &h.ready, ApiActFcSaveToReady);
    h.inqFcSaveTmsDat.SetTransition(25, &h.idle, ApiActReadyToIdle);
  }

  void Route(CApiState& state, CApi& api, int32_t event, CMsgObject& m) const override {
    using K = CApiState::Kind;
    const K kind = state.kind;
    if (kind == K::Search || kind == K::Connect) {
      if (event == 1) api.Busy(m);
      else if (event >= 3 && event <= 21) api.NotConnected(m);
      else if (kind == K::Search && event == 29) api.NotConnected(m);
      else if (kind == K::Connect && event == 26) api.ConnectionFailed(m);
      else if (kind == K::Connect && event == 27) api.ConnectionError(m);
      return;
    }
    if (kind == K::Disconnect) {
      switch (event) {
        case 4: case 6: api.ControlReply(m); break;
        case 8: api.CommandResult(m, true); break;
        case 9: api.Notice(m); break;
        case 11: api.InquireAllResult(m); break;
        case 13: api.SaveStarted(m); break;
        case 14: api.SaveProgress(m); break;
        case 18: api.LiveStartResult(m); break;
        case 19: api.LiveImage(m); break;
        case 1: case 3: case 5: case 7: case 10: case 12: case 15: case 17: case 20: case 24:
          api.Disconnecting(m);
          break;
        default: break;
      }
      return;
    }
    const bool ready = kind == K::Ready, live = kind == K::Live, save = kind == K::Save,
               both = kind == K::IntDispSave, fc = kind == K::FcSave, inq = kind == K::InqFcSaveTmsDat;
    const bool saving = save || both;  // a save of the recording-data channel runs
    switch (event) {
      case 1: api.AlreadyConnected(m); break;
      case 3: if (ready || live) api.Command(m); else api.NotNow(m); break;
      case 4: case 6: api.ControlReply(m); break;
      case 5: if (inq) api.NotNow(m); else api.SetRequest(m); break;
      case 7: api.ToCommandChannel(1007, m); break;
      case 8: api.CommandResult(m, true); break;
      case 9: api.Notice(m); break;
      case 10: api.ToCommandChannel(1010, m, false); break;
      case 11: api.InquireAllResult(m); break;
      case 12: api.NotNow(m); break;  // Ready and Live have a transition
      case 13: if (ready || live) api.NotNow(m); else if (saving) api.SaveStarted(m); break;
      case 14: if (ready || live) api.NotNow(m); else if (saving) api.SaveProgress(m); break;
      case 15: if (ready || live) api.NotNow(m); else api.Post("IMC", 1015, m.data); break;
      case 16: if (ready || live) api.NotNow(m); break;
      case 17: if (live || both) api.NotNow(m); break;
      case 18: if (live || both) api.LiveStartResult(m); break;
      case 19:
        if (ready || live || both) api.LiveImage(m);
        else api.DiscardImage(m);  // nobody shows it
        break;
      case 20:
        if (live || both) api.Post("LIVE", 1020, m.data);
        else api.NotNow(m);
        break;
      case 24:
        if (live) api.StopLiveForDisconnect(m);
        else if (saving || fc) api.DisconnectWhileSaving(m);
        break;
      case 27: if (save || fc || inq) api.Error(m); break;  // the node logged it already
      case 30: if (fc || inq) api.ConversionStarted(m); break;
      case 31: if (fc || inq) api.ConversionText(m); break;
      case 33: if (fc || inq) api.ConversionImage(m); break;
      case 35: if (inq) api.TimeStampData(m, state.kept); break;
      default: break;
    }
  }
};

}  // namespace

const ApiStateSet& ApiStateSet::Wk() {
  static const WkStates set;
  return set;
}

const ApiStateSet& ApiStateSet::Qv() {
  static const QvStates set;
  return set;
}

}  // namespace zelov56
