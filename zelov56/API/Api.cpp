#include "zelov56/API/Api.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "zelov56/API/ApiStates.h"
#include "zelov56/API/ZeloResp.h"
#include "zelov56/FindDevUDP.h"
#include "zelov56/LIVE/LiveInfoBlock.h"
#include "zelov56/Threads/ZeloThManage.h"
#include "zelov56/Util/Registry.h"

namespace zelov56 {

namespace {

constexpr const char* kSource = "API\\api";
constexpr const char* kOsText = "os error occurred.";

CMsgObject& Msg(void* data) { return *static_cast<CMsgObject*>(data); }

}  // namespace

// ---- states ----

CApiState::CApiState(Kind kind, const char* name, CZeloThreadManager* manager)
    : CVeyTTStateBase("API", manager, name), kind(kind), node(manager) {}

CApi& CApiState::Api() const { return *static_cast<CApi*>(GetThread()); }

void CApiState::OnEnter(void* data) {
  CVeyTTStateBase::OnEnter(data);
  CApi& api = Api();
  RunGuarded(LogPrefix(), 101, kSource, kOsText,
             [&] {
               CMsgObject& m = Msg(data);
               switch (kind) {
                 case Search:
                   api.connectAnswered = false;  // a new connection attempt
                   api.RunSearch(static_cast<ZeloConnectParam*>(m.data));
                   break;
                 case Connect: api.Post("RMC", 1001); break;
                 case Save:
                   node->saveActive = true;
                   api.Post("IMC", 1012, m.data);
                   break;
                 case Live: api.Post("LIVE", 1017, m.data); break;
                 case IntDispSave:
                   // Entered by a live start during a save or a save during live images: the
                   // second activity starts, with its request (the save takes its file name
                   // from it).
                   node->saveActive = true;
                   if (m.id == 1017) api.Post("LIVE", 1017, m.data);
                   if (m.id == 1012) api.Post("IMC", 1012, m.data);
                   break;
                 case Disconnect: api.Post("RMC", 1022); break;
                 case FcSave:
                   if (node->Config().apiStates->fcSaveIsSaving) node->saveActive = true;
                   api.Post("IMC", 1031, m.data);
                   break;
                 case InqFcSaveTmsDat:
                   kept = m.data;
                   api.Post("RMC", 1037);
                   break;
                 case SaveDisconnect:
                 case FcSaveDisconnect: api.PostSelf(1049); break;
                 default: break;
               }
             },
             [&](const ulvoException& e) { api.RaiseError(e, false); });
}

int32_t CApiState::TranslateEvent(int32_t event, void* data) {
  // A set-up whose failure has been reported never turns into a connection: the command
  // channel's late "ready" is dropped, its end (asked for with the failure) leads to Idle.
  if (kind == Connect && event == 2 && Api().connectAnswered) return kEventDropped;
  if (!Waiting()) return event;
  CApi& api = Api();
  int32_t key = event;
  RunGuarded(LogPrefix(), 101, kSource, kOsText,
             [&] {
               CMsgObject& m = Msg(data);
               switch (event) {
                 case 1: case 3: case 5: case 7: case 10: case 12: case 17: case 20: case 24:
                   api.NotNow(m);
                   break;
                 case 13: api.SaveStarted(m); break;
                 case 14: api.SaveProgress(m); break;
                 case 15: api.StopSavingWaiting(m); break;
                 case 25:
                 case 39:
                   if (node->StateName("IMC") == "Idle" && node->StateName("RMC") == "Idle") {
                     key = 38;
                   } else {
                     std::this_thread::sleep_for(std::chrono::milliseconds(20));
                     api.PostSelf(1049);
                   }
                   break;
                 default: api.Relay(event, m); break;
               }
             },
             [&](const ulvoException& e) { api.RaiseError(e, false); });
  return key;
}

void CApiState::OnEvent(int32_t event, void* data) {
  if (kind == Term || Waiting()) return;
  CApi& api = Api();
  RunGuarded(LogPrefix(), 101, kSource, kOsText,
             [&] { node->Config().apiStates->Route(*this, api, event, Msg(data)); },
             [&](const ulvoException& e) { api.RaiseError(e, false); });
}

// ---- handler ----

CApiHandler::CApiHandler(CZeloThreadManager* m)
    : CVeyTTHandler("API", m),
      search(CApiState::Search, "Search", m),
      connect(CApiState::Connect, "Connect", m),
      ready(CApiState::Ready, "Ready", m),
      save(CApiState::Save, "Save", m),
      disconnect(CApiState::Disconnect, "Disconnect", m),
      term(CApiState::Term, "Term", m),
      fcSave(CApiState::FcSave, m->Config().apiStates->fcSaveName, m),
      inqFcSaveTmsDat(CApiState::InqFcSaveTmsDat, "InqFcSaveTmsDat", m),
      saveDisconnect(CApiState::SaveDisconnect, "SaveDisconnect", m),
      fcSaveDisconnect(CApiState::FcSaveDisconnect, "FcSaveDisconnect", m),
      live(CApiState::Live, "Live", m),
      intDispSave(CApiState::IntDispSave, "IntDispSave", m) {
  m->Config().apiStates->Build(*this);
  if (m->Config().appEventLines) eventTag = "APP";
}

int32_t CApiHandler::EventOf(const CMsgObject& m) {
  auto it = eventTable.find(m.id);
  return it == eventTable.end() ? m.id : it->second;
}

void CApiHandler::FreePayload(const CMsgObject& m) {
  // A live image that never reached the event thread goes with the queue.
  if (m.id == 1019) delete static_cast<LiveInfoBlock*>(m.data);
}

// ---- thread ----

CApi::CApi(CZeloThreadManager* manager)
    : CVeyTTThread(&handlerObject, "API", manager), node(manager), handlerObject(manager) {
  const std::string& key = manager->Config().registryKey;
  ReadRegistryDword(key, "FindUDPPort", searchPort);
  ReadRegistryDword(key, "FindWait", searchWait);
  ReadRegistryDword(key, "FindRetry", searchRetries);
}

void CApi::ConnectChannels() {
  for (const char* peer : {"API", "RMC", "IMC", "LIVE"}) AddChannel(peer);
}

void CApi::Respond(const ZeloFuncParam& record, int32_t kind) {
  node->PostResponse(ZeloRespParam(record, kind, node->nodeNumber));
}

void CApi::CommandEnd(const ZeloFuncParam& record, int32_t kind) { Respond(record, kind); }

void CApi::HeadChange(const ZeloFuncParam& r) {
  if (r.nCamHead <= 0 || r.nCamHead == currentHead) return;
  currentHead = r.nCamHead;
  ZeloFuncParamS notice(4007, std::to_string(r.nCamHead), kNoticeParameterChanged);
  notice.nCamHead = r.nCamHead;
  Respond(notice, kRespNotice);
}

void CApi::ToCommandChannel(int32_t id, CMsgObject& m, bool withRecord) {
  if (ZeloFuncParam* r = RecordOf(m)) r->bForwarded = true;
  Post("RMC", id, withRecord ? m.data : nullptr);
}

void CApi::EndCommandChannelRequests(int32_t status) {
  const auto taken = node->TakeRequests([](const ZeloFuncParam& r) { return r.bForwarded; });
  for (ZeloFuncParam r : taken) {
    const int32_t kind = r.nStatus;
    r.nStatus = status;
    if (r.nParamID == 4007) continue;  // a head selection is never reported
    if (r.nParamID == 5001 && kind == kRequestInquiry)
      Respond(ZeloFuncParam(0, r.nParamID, status), kRespInqAllEnd);
    else
      CommandEnd(r, kind == kRequestInquiry ? kRespInquiryEnd : kRespCommandEnd);
  }
}

void CApi::EndStopRequests() {
  for (int32_t id : node->Config().stopSaveIds) EndRequest(node->FindRequestById(id), 0);
}

bool CApi::IsStopSave(int32_t id) const {
  for (int32_t stop : node->Config().stopSaveIds)
    if (id == stop) return true;
  return false;
}

void CApi::RaiseError(const ulvoException& e, bool alreadyLogged) {
  if (!alreadyLogged) node->LogError(e);
  // Errors of the recording-data channel (2xx) and of the socket threads (7xx) tell what
  // happened to a download that runs.
  if ((startedSave || startedFcSave) && ((e.code >= 200 && e.code < 300) || (e.code >= 700 && e.code < 800)))
    errorDuringTransfer = true;
  if (node->Config().apiStates->filtersErrors && (e.code == 405 || e.code == 406)) return;
  // An error of the recording-data channel is the save's, and a camera of several heads is told
  // that it concerns the saving head first, as a result of another head is: the save can fail
  // (its file not created) before anything about that head has been relayed, and the client
  // would otherwise take the error for the head it heard from last.
  if (e.code >= 200 && e.code < 300) {
    ZeloFuncParam head;
    head.nCamHead = SaveHead();
    HeadChange(head);
  }
  // Codes of 16777216 and above are the camera's own; negative ones are system errors too.
  const int16_t type = e.osError == 0 ? 1 : (e.osError >= 16777216 ? 3 : 2);
  const int32_t number = e.osError != 0 ? e.osError : e.code;
  Respond(ZeloFuncParamError(type, number, e.message), kRespNotice);
}

int32_t CApi::SaveHead() {
  if (startedSave) return startedSave->nCamHead;
  if (startedFcSave) return startedFcSave->nCamHead;
  if (const ZeloFuncParam* request = node->FindRequestById(5004)) return request->nCamHead;
  return node->nSaveHead;
}

// ---- rules ----

void CApi::Busy(CMsgObject&) { Respond(ZeloFuncParam(0, 0, 1), kRespConnected); }
void CApi::AlreadyConnected(CMsgObject&) { Respond(ZeloFuncParam(0, 0, 2), kRespConnected); }

void CApi::EndRequest(const ZeloFuncParam* r, int32_t status) {
  if (!r) return;
  ZeloFuncParam copy = *r;  // the record may be the pending copy that goes now
  copy.nStatus = status;
  CommandEnd(copy);
  node->RemoveRequest(copy);
  node->DropReply(r);
}

bool CApi::Relay(int32_t event, CMsgObject& m) {
  switch (event) {
    case 4: case 6: CommandResult(m, false); return true;
    case 8: CommandResult(m, true); return true;
    case 9: Notice(m); return true;
    case 11: InquireAllResult(m); return true;
    case 18: LiveStartResult(m); return true;
    case 19: LiveImage(m); return true;
    default: return false;
  }
}

// Only a request of the control (messages from 1001 on) carries a record: what the thread posts
// to itself with a bare event number (the save end of a notice, 16) carries a number.
void CApi::NotConnected(CMsgObject& m) {
  if (m.id > 1000) EndRequest(RecordOf(m), 3);
}
void CApi::NotNow(CMsgObject& m) {
  if (m.id > 1000) EndRequest(RecordOf(m), 23);
}

void CApi::Command(CMsgObject& m) {
  ZeloFuncParam* r = RecordOf(m);
  if (!r) return;
  CDrpParameter* store = node->HeadStore(r->nCamHead);
  if (r->nParamID == 1502 && r->Has(ZFP_TEXT) && r->strValue == store->Text(1502)) {
    ZeloFuncParam copy = *r;
    copy.nStatus = 19;  // the camera is in that mode already
    PostSelf(4, node->AddReply(copy));
    return;
  }
  ToCommandChannel(1003, m);
}

void CApi::CommandResult(CMsgObject& m, bool inquiry) {
  ZeloFuncParam* r = RecordOf(m);
  if (!r) return;
  const ZeloFuncParam result = *r;
  HeadChange(result);
  if (!inquiry && result.nParamID == 4007) {
    node->RemoveRequest(result);
  } else if (node->RemoveRequest(result)) {
    if (inquiry) {
      CommandEnd(result, kRespInquiryEnd);
    } else if (result.nParamID == 5004 || IsStopSave(result.nParamID)) {
      ZeloFuncParam mode = result;
      mode.nParamID = 1502;
      mode.nSeqNo = -1;
      CommandEnd(mode);
    } else {
      CommandEnd(result);
    }
  } else if (inquiry) {
    char text[128];
    std::snprintf(text, sizeof text, "Inq %d reply of command that is not demanded. Node[%d], status[%d]\n",
                  result.nParamID, node->nodeNumber, result.nStatus);
    node->WriteActivityLog(text);
  }
  node->DropReply(r);
}

void CApi::ControlReply(CMsgObject& m) {
  ZeloFuncParam* r = RecordOf(m);
  if (r && r->nParamID == 4007) {
    node->RemoveRequest(*r);
    node->DropReply(r);
    return;
  }
  CommandResult(m, false);
}

void CApi::SetRequest(CMsgObject& m) {
  ZeloFuncParam* r = RecordOf(m);
  if (!r) return;
  switch (r->nParamID) {
    case 1801:
      r->nStatus = 0;
      for (size_t i = 0; i < node->NodeCount(); ++i) node->GetNode(static_cast<int>(i))->Update(*r);
      Post("LIVE", 1005, r);
      break;
    case 1802:
      r->nStatus = 0;
      node->HeadStore(r->nCamHead)->Update(*r);
      Post("LIVE", 1005, r);
      break;
    case 3521:
    case 3522:
      ToCommandChannel(1048, m);
      break;
    default:
      ToCommandChannel(1005, m);
      break;
  }
}

void CApi::Notice(CMsgObject& m) {
  ZeloFuncParam* r = RecordOf(m);
  if (!r) return;
  const ZeloFuncParam notice = *r;
  HeadChange(notice);
  if ((notice.nStatus == kNoticeParameterChanged || notice.nStatus == kNoticeFrameChanged) &&
      IsStopSave(notice.nParamID)) {
    PostSelf(16, IntData(16));  // the camera reports the stop of a save: the save ends
    node->DropReply(r);
    return;
  }
  if (notice.nStatus == kNoticeModeChange && notice.lValue == 6) {
    CDrpParameter* store = node->HeadStore(notice.nCamHead);
    store->ClearBlockInfo();
    store->RefreshBlockTexts(-1);
    store->RefreshBlockTextsNs(-1);
    for (int32_t id : node->Config().apiStates->blockNoticeIds) {
      if (!store->Contains(id)) continue;
      ZeloFuncParam changed = store->Find(id);
      changed.nStatus = kNoticeParameterChanged;
      changed.nCamHead = notice.nCamHead;
      Respond(changed, kRespNotice);
    }
  }
  Respond(notice, kRespNotice);
  node->DropReply(r);
}

void CApi::InquireAllResult(CMsgObject& m) {
  ZeloFuncParam* r = RecordOf(m);
  if (!r) return;
  const ZeloFuncParam result = *r;
  Respond(ZeloFuncParam(0, result.nParamID, result.nStatus), kRespInqAllEnd);
  node->RemoveRequest(result);
  node->DropReply(r);
}

void CApi::SaveStarted(CMsgObject& m) {
  ZeloFuncParam* r = RecordOf(m);
  if (!r) return;
  const ZeloFuncParam result = *r;
  CommandEnd(result);
  if (result.nStatus != 0) {
    PostSelf(1015);  // reaches the recording-data channel as a stop
  } else {
    startedSave = result;
    errorDuringTransfer = false;
    ZeloFuncParamQ started(result.nParamID, 0, 0, 0, result.nSeqNo);
    started.llValue = std::strtoll(node->HeadStore(result.nCamHead)->Text(1505).c_str(), nullptr, 10);
    started.nCamHead = result.nCamHead;
    Respond(started, kRespSaveStarted);
  }
  node->RemoveRequest(result);
  node->DropReply(r);
}

void CApi::SaveEnded(const ZeloFuncParam* end, int32_t lostStatus) {
  const int32_t status = end ? end->nStatus : lostStatus;
  if (startedSave) ReportUnreportedFailure(status, "PKVD download ended without the whole recording. status[%d]");
  startedSave.reset();
  Respond(ZeloFuncParam(0, 0, 0), kRespSaveEnd);
}

void CApi::ReportUnreportedFailure(int32_t status, const char* format) {
  // The request's CommandEnd came at the start (a client takes one per request) and the end
  // events have no argument: a download that started and then failed is told by a DrpError
  // with its status, unless an error of the node has told it already. A stop the client asked
  // for is no failure.
  const bool failed = status != 0 && status != kStatusUserAbort;
  if (failed && !errorDuringTransfer) {
    char text[128];
    std::snprintf(text, sizeof text, format, static_cast<int>(status));
    RaiseError(ulvoException(kSource, __LINE__, status, 0, text), false);
  }
  errorDuringTransfer = false;
}

void CApi::SaveProgress(CMsgObject& m) {
  ZeloFuncParam* r = RecordOf(m);
  if (!r) return;
  ZeloFuncParam progress(ZFP_QUAD, r->nParamID, r->nStatus, r->nSeqNo);
  progress.llValue = r->llValue;
  progress.nCamHead = r->nCamHead;
  if (node->saveMethod == 1) {
    progress.nType = ZFP_LONG | ZFP_TEXT | ZFP_QUAD | ZFP_DATA;
    progress.pData = r->pData;
    progress.lValue = r->lValue;
    progress.strValue = r->strValue;
  }
  Respond(progress, kRespSaving);
  node->DropReply(r);
}

void CApi::DisconnectWhileSaving(CMsgObject&) {
  disconnectAfterSave = true;
  Post("IMC", 1015);
}

void CApi::StopSavingWaiting(CMsgObject&) { EndRequest(node->FindRequestById(5006), 0); }

void CApi::LiveStartResult(CMsgObject& m) {
  ZeloFuncParam* r = RecordOf(m);
  if (!r) return;
  const ZeloFuncParam result = *r;
  CommandEnd(result);
  if (result.nStatus != 0)
    PostSelf(1020);  // stop the live image again
  else
    Respond(ZeloFuncParam(0, result.nParamID, 0), kRespLiveStarted);
  node->RemoveRequest(result);
  node->DropReply(r);
}

void CApi::DiscardImage(CMsgObject& m) {
  delete static_cast<LiveInfoBlock*>(m.data);
  m.data = nullptr;
}

void CApi::StopLiveForDisconnect(CMsgObject&) {
  disconnectAfterSave = true;
  Post("LIVE", 1020);
}

void CApi::LiveImage(CMsgObject& m) {
  ZeloFuncParam image(ZFP_LONG | ZFP_QUAD, 0, 0);
  image.pData = m.data;  // the live information block; the event thread frees it
  image.llValue = reinterpret_cast<intptr_t>(m.data);
  Respond(image, kRespLiveImage);
  node->StampLiveTiming();
}

void CApi::LiveStopped(CMsgObject& m) {
  ZeloFuncParam* r = RecordOf(m);
  if (ZeloFuncParam* stop = node->FindRequestById(5003))
    EndRequest(stop, 0);
  else
    EndRequest(node->FindRequestById(5002), 3);
  Respond(r ? *r : ZeloFuncParam(0, 5003, 0), kRespLiveEnded);
  if (r) node->DropReply(r);
  if (disconnectAfterSave) Post("RMC", 1022);
}

void CApi::ConversionStarted(CMsgObject& m) {
  ZeloFuncParam* r = RecordOf(m);
  if (!r) return;
  const ZeloFuncParam result = *r;
  CommandEnd(result);
  if (result.nStatus != 0) {
    PostSelf(1034);
  } else {
    startedFcSave = result;
    errorDuringTransfer = false;
    // The frame total comes with the start: parameter 1505 is also the camera's byte size,
    // which an inquiry answered meanwhile may have put there.
    ZeloFuncParamL started(result.nParamID, result.lValue, 0, result.nSeqNo);
    Respond(started, kRespFcStart);
  }
  node->RemoveRequest(result);
  node->DropReply(r);
}

void CApi::FcSaveFailed(const ZeloFuncParam* end, int32_t lostStatus) {
  const int32_t status = end && end->nParamID == 7001 ? end->lValue : lostStatus;
  if (startedFcSave) ReportUnreportedFailure(status, "Conversion download ended without the whole recording. status[%d]");
  startedFcSave.reset();
}

void CApi::ConversionText(CMsgObject& m) {
  ZeloFuncParam* r = RecordOf(m);
  if (!r) return;
  Respond(*r, kRespFcIng);
  node->DropReply(r);
}

void CApi::ConversionImage(CMsgObject& m) {
  ZeloFuncParam image(ZFP_LONG, 0, 0);
  image.pData = m.data;  // the converter's record; it stays the converter's
  Respond(image, kRespFcPtrate);
  node->StampLiveTiming();
}

void CApi::ConnectionFailed(CMsgObject& m) {
  // A link that closed without a code of its own failed as a socket connection.
  const int32_t status = DataInt(m.data);
  ConnectOutcome(status != 0 ? status : kStatusLinkLost);
}

void CApi::ConnectionError(CMsgObject&) {
  // The set-up failed: the command link it was building goes too (its end, 1023, then leads
  // the node to Idle).
  const bool first = !connectAnswered;
  ConnectOutcome(5);
  if (first) Post("RMC", 1022);
}

void CApi::ConnectionLost(CMsgObject& m) {
  node->connected = false;
  EndCommandChannelRequests(kStatusLinkLost);
  ConnectOutcome(DataInt(m.data) == kStatusConnectTimeout ? kStatusConnectTimeout : kStatusLinkLost);
}

void CApi::ConnectOutcome(int32_t status) {
  if (status != 0) node->connected = false;
  if (connectAnswered) {
    char text[96];
    std::snprintf(text, sizeof text, "Connected(%d) of a connection already answered: not reported",
                  static_cast<int>(status));
    node->WriteActivityLog(text);
    return;
  }
  connectAnswered = true;
  node->connected = status == 0;
  Respond(ZeloFuncParam(0, 0, status), kRespConnected);
}

void CApi::Error(CMsgObject& m) {
  const auto* slot = static_cast<const NodeErrorRecord*>(m.data);
  if (!slot) return;
  const ulvoException e(slot->source.c_str(), slot->line, slot->code, slot->osError, slot->message);
  RaiseError(e, true);  // the node logged it when it was reported
}

void CApi::Disconnecting(CMsgObject& m) {
  node->connected = false;
  if (m.id != 1001) EndRequest(RecordOf(m), 1);
  Respond(ZeloFuncParam(0, 0, 1), kRespDisconnected);
}

void CApi::TimeStampData(CMsgObject& m, void* kept) {
  if (m.data != nullptr)
    PostSelf(36, kept);
  else
    PostSelf(37);
}

void CApi::RunSearch(ZeloConnectParam* record) {
  int32_t event = 23;
  int32_t status = 24;
  FindDevice device;
  device.port = static_cast<uint16_t>(searchPort);
  device.waitMs = searchWait;
  device.attempts = searchRetries;
  const ServerConfig& config = node->Config();
  FindV6DevUDP search(config.searchRequest, config.searchReply, config.nicKey);
  search.Find(device);
  for (const std::string& text : device.texts) node->WriteActivityLog(text);
  if (record) {
    for (const ZeloConnectParam& answer : search.results) {
      if (answer.strDevType == record->strDevType && answer.nCameraID == record->nCameraID) {
        record->nCmdPort = answer.nCmdPort;
        record->nDataPort = answer.nDataPort;
        record->nLivePort = answer.nLivePort;
        record->strHost = answer.strHost;
        record->bFlag = answer.bFlag;
        record->HeadList = answer.HeadList;
        if (record != &node->connectRecord) node->connectRecord = *record;
        event = 22;
        break;
      }
    }
  }
  if (event == 23 && device.status != 0) status = device.status;
  char text[160];
  const ZeloConnectParam& r = record ? *record : node->connectRecord;
  std::snprintf(text, sizeof text, "camera %s dev[%s] id[%d] ip[%s]",
                event == 22 ? "search found." : "search not found.", r.strDevType.c_str(),
                r.nCameraID, r.strHost.c_str());
  node->WriteActivityLog(text);
  if (event == 22)
    PostSelf(22, record);
  else
    PostSelf(23, IntData(status));
}

}  // namespace zelov56
