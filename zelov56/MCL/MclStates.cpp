#include "zelov56/MCL/MclStates.h"

#include <cstring>

#include "ulvolib/Utility/DebugOutput.h"
#include "zelov56/IMC/Imc.h"
#include "zelov56/MCL/MclAccess.h"
#include "zelov56/MCL/MclRequests.h"
#include "zelov56/Threads/ZeloThManage.h"

namespace zelov56 {

namespace {

constexpr const char* kSource = "MCL\\MclStates";

CMsgObject& Msg(void* data) { return *static_cast<CMsgObject*>(data); }
bool IsRequest(const CMsgObject& m) { return m.id >= kMclConnect && m.id <= kMclStraddling; }
ZeloBdpParam* Reply(CMsgObject& m) { return m.id == 1029 ? static_cast<ZeloBdpParam*>(m.data) : nullptr; }

// The request records of the open and query states, one each per channel.
struct Records {
  MCLPOpen block;
  MCLIOpen frames;
  MCLQCmd query;
};

Records& RecordsOf(CImc& imc) {
  if (!imc.mclRecords) imc.mclRecords = std::make_shared<Records>();
  return *std::static_pointer_cast<Records>(imc.mclRecords);
}

// Any state that leads back to Idle: what frame access held is let go, every waiting call ends,
// downloads that waited start.
void MclToIdle(CxState* state, void*) {
  auto* s = static_cast<CVeyTTStateBase*>(state);
  CImc& imc = *static_cast<CImc*>(s->GetThread());
  RunGuarded(s->LogPrefix() + "MclActToIdle ", 201, kSource, "os error occurred.",
             [&] {
               imc.mcl->ReleaseFrameAccess();
               imc.mcl->Finish(CMclAccess::kConnectDone);
               imc.mcl->Finish(CMclAccess::kOperationDone);
               imc.mcl->Finish(CMclAccess::kDisconnectDone);
             },
             [&](const ulvoException& e) { imc.Report(e); });
  imc.RepostDeferredStarts();
}

// A frame-access request that reaches Idle (frame access is not open): it ends at once.
void MclRefuseInIdle(CxState* state, void* data) {
  auto* s = static_cast<CVeyTTStateBase*>(state);
  CImc& imc = *static_cast<CImc*>(s->GetThread());
  const CMsgObject& m = Msg(data);
  imc.mcl->Refuse(m.id, m.data);
}

}  // namespace

// ---- base ----

MclState::MclState(const char* name, CZeloThreadManager* manager) : CVeyTTStateBase("IMC", manager, name) {}

CImc& MclState::Imc() const { return *static_cast<CImc*>(GetThread()); }
CMclAccess& MclState::Access() const { return *Imc().mcl; }

void MclState::Guard(const std::function<void()>& body, bool postError) {
  CImc& imc = Imc();
  RunGuarded(LogPrefix(), 201, kSource, "os error occurred.", body, [&](const ulvoException& e) {
    Access().ClearRequests();
    (void)postError;
    imc.ReportAndFail(e);  // recorded, 1025 to the API thread, event 8
  });
}

void MclState::OnEnter(void* data) {
  CVeyTTStateBase::OnEnter(data);
  Guard([&] { on_send(Msg(data)); }, true);
}

void MclState::OnExit(void* data) {
  Guard([&] { on_done(Msg(data)); }, true);
}

int32_t MclState::TranslateEvent(int32_t event, void* data) {
  int32_t key = event;
  Guard([&] { key = on_event(event, Msg(data)); }, false);
  return key;
}

bool MclState::Common(int32_t event, CMsgObject& m, int32_t& result) {
  if (event == 1 || event == 11) {  // a download waits until frame access has closed
    Imc().DeferStart(m);
    result = kMclNone;
    return true;
  }
  if (event == 13) {  // already open
    Access().Refuse(m.id, m.data);
    result = kMclNone;
    return true;
  }
  return false;
}

int32_t MclState::on_event(int32_t event, CMsgObject& m) {
  int32_t r = kMclNone;
  if (Common(event, m, r)) return r;
  if (event == kMclDisconnectRequest) return event;
  if (event == kMclLost) {
    Access().SetResult(5);
    Access().MarkClosed();
    return kMclLost;
  }
  if (auto* reply = Reply(m); reply && Imc().KnowsRecord(reply) && reply != &Imc().ownRecord) Access().ReleaseSlot(*reply);
  return kMclNone;
}

// ---- connect, ready, disconnect ----

void MclStConnecct::on_send(CMsgObject& m) {
  Access().Serve(m.data);
  // An open that waited for a disconnection whose caller has given up opens nothing.
  if (!Access().Waited(m.data) || !Access().PrepareFrameAccess()) {
    Imc().PostSelf(kMclPrepareFailed);
    return;
  }
  Imc().Post("SIO", 1001);
}

void MclStConnecct::on_done(CMsgObject&) { Access().Finish(CMclAccess::kConnectDone); }

int32_t MclStConnecct::on_event(int32_t event, CMsgObject& m) {
  int32_t r = kMclNone;
  if (Common(event, m, r)) return r;
  if (event == kMclError || event == kMclLost) {
    Access().SetResult(5);
    Access().MarkClosed();
    return kMclLost;
  }
  if (event == kMclConnected || event == kMclPrepareFailed || event == kMclDisconnectRequest) return event;
  return kMclNone;
}

int32_t MclStReady::on_event(int32_t event, CMsgObject& m) {
  if (event == kMclError) {
    Access().SetResult(-9999);
    Access().Finish(CMclAccess::kOperationDone);
    return kMclNone;
  }
  if (event == 15 || event == 16 || event == 18 || event == 19 || event == 20) return event;
  return MclState::on_event(event, m);
}

void MclStDisconnecct::on_send(CMsgObject& m) {
  if (IsRequest(m)) Access().Serve(m.data);
  Access().ReleaseFrameAccess();
  Imc().Post("SIO", 1022);
}

void MclStDisconnecct::on_done(CMsgObject&) {
  Access().MarkClosed();
  Access().Finish(CMclAccess::kDisconnectDone);
}

int32_t MclStDisconnecct::on_event(int32_t event, CMsgObject& m) {
  if (event == 13) {  // an open right after a failure waits until the connection is down
    Imc().DeferStart(m);
    return kMclNone;
  }
  int32_t r = kMclNone;
  if (Common(event, m, r)) return r;
  if (event == kMclLost) return kMclLost;
  if (auto* reply = Reply(m); reply && Imc().KnowsRecord(reply) && reply != &Imc().ownRecord) Access().ReleaseSlot(*reply);
  return kMclNone;
}

// ---- open a block, open frames ----

namespace {

int32_t OpenReply(CMclAccess& access, CImc& imc, int32_t event, CMsgObject& m, const char* tag) {
  ZeloBdpParam* reply = Reply(m);
  if (event != 4 || reply == nullptr || (reply != &RecordsOf(imc).block && reply != &RecordsOf(imc).frames))
    return -1;
  const MclOpenReply r = ParseMclOpenReply(reply->buffer, std::min(reply->receivedLength, reply->bufferSize), tag);
  switch (r.kind) {
    case MclOpenReply::kAccepted:
      access.SetResult(0);
      access.total = r.size;
      access.received = 0;
      return kMclAccepted;
    case MclOpenReply::kEmpty:
      access.SetResult(100);
      return kMclToClose;
    case MclOpenReply::kRefused:
      access.SetResult(static_cast<int32_t>(100 + r.code));
      return kMclToClose;
    default:
      return kMclNone;
  }
}

int32_t OpenEvent(MclState& state, CMclAccess& access, int32_t event) {
  if (event == kMclError) {
    access.SetResult(5);
    return kMclToClose;
  }
  if (event == kMclLost) {
    access.SetResult(5);
    access.MarkClosed();
    access.Finish(CMclAccess::kOperationDone);
    return kMclLost;
  }
  (void)state;
  return -1;
}

}  // namespace

void MclpStOpen::on_send(CMsgObject& m) {
  if (IsRequest(m)) Access().Serve(m.data);
  MCLPOpen& r = RecordsOf(Imc()).block;
  r.Build(Access().cameraHead, Access().block);
  Imc().Post("SIO", 1027, &r);
}

int32_t MclpStOpen::on_event(int32_t event, CMsgObject& m) {
  int32_t r = kMclNone;
  if (Common(event, m, r)) return r;
  if (event == kMclDisconnectRequest) return event;
  if ((r = OpenEvent(*this, Access(), event)) >= 0) return r;
  if ((r = OpenReply(Access(), Imc(), event, m, "MCLP")) >= 0) return r;
  return MclState::on_event(event, m);
}

void McliStOpen::on_send(CMsgObject& m) {
  if (IsRequest(m)) Access().Serve(m.data);
  CMclAccess& a = Access();
  MCLIOpen& r = RecordsOf(Imc()).frames;
  r.Build(a.cameraHead, a.block, a.frame, a.count);
  Imc().Post("SIO", 1027, &r);
}

int32_t McliStOpen::on_event(int32_t event, CMsgObject& m) {
  int32_t r = kMclNone;
  if (Common(event, m, r)) return r;
  if (event == kMclDisconnectRequest) return event;
  if ((r = OpenEvent(*this, Access(), event)) >= 0) return r;
  if ((r = OpenReply(Access(), Imc(), event, m, "MCLI")) >= 0) return r;
  return MclState::on_event(event, m);
}

// ---- the header ahead of a block or of frames ----

void MclStRdHead::on_send(CMsgObject&) {
  Access().Incoming().Reset();
  if (!Access().RequestData()) {
    Access().SetResult(5);
    Imc().PostSelf(kMclHeaderComplete);
  }
}

int32_t MclStRdHead::on_event(int32_t event, CMsgObject& m) {
  int32_t r = kMclNone;
  if (Common(event, m, r)) return r;
  CMclAccess& a = Access();
  if (event == kMclDisconnectRequest || event == kMclHeaderComplete) return event;
  if (event == kMclError) {
    a.SetResult(5);
    return kMclHeaderComplete;
  }
  if (event == kMclLost) {
    a.SetResult(5);
    a.MarkClosed();
    a.Finish(CMclAccess::kOperationDone);
    return kMclLost;
  }
  ZeloBdpParam* reply = Reply(m);
  if (event != 4 || reply == nullptr || !Imc().KnowsRecord(reply) || reply == &Imc().ownRecord) return kMclNone;
  const uint8_t* data = nullptr;
  uint32_t n = 0;
  switch (a.TakeReply(*reply, data, n)) {
    case CMclAccess::Reply::kForeign:
      a.ReleaseSlot(*reply);
      return kMclNone;
    case CMclAccess::Reply::kTooLarge:
      // The rest of the reply is still on the connection: it cannot be used any more.
      a.ReleaseSlot(*reply);
      a.SetResult(5);
      a.MarkClosed();
      a.Finish(CMclAccess::kOperationDone);
      return kMclDisconnectRequest;
    case CMclAccess::Reply::kEmpty:
    case CMclAccess::Reply::kInconsistent:
      a.ReleaseSlot(*reply);
      a.SetResult(5);
      return kMclHeaderComplete;
    case CMclAccess::Reply::kData:
      break;
  }
  size_t taken = 0;
  try {
    taken = a.Incoming().AddData(data, n);
  } catch (...) {
    a.ReleaseSlot(*reply);
    throw;
  }
  if (a.Incoming().complete) {
    a.KeepAfterHeader(data + taken, static_cast<uint32_t>(n - taken));
    a.ReleaseSlot(*reply);
    return kMclHeaderComplete;
  }
  a.ReleaseSlot(*reply);
  if (!a.RequestData()) {
    a.SetResult(5);  // the camera has nothing more, the header is not whole
    return kMclHeaderComplete;
  }
  return kMclNone;
}

// ---- frames ----

void MclStFrames::on_send(CMsgObject&) {
  CMclAccess& a = Access();
  if (a.Result() != 0) {
    Imc().PostSelf(kMclToClose);
    return;
  }
  a.BeginFrames();
  if (a.Result() != 0 || a.FramesComplete()) {
    Imc().PostSelf(kMclToClose);
    return;
  }
  if (!a.RequestData()) {
    a.SetResult(5);
    Imc().PostSelf(kMclToClose);
  }
}

void MclStFrames::on_done(CMsgObject&) { Access().EndFrames(); }

int32_t MclStFrames::on_event(int32_t event, CMsgObject& m) {
  int32_t r = kMclNone;
  if (Common(event, m, r)) return r;
  CMclAccess& a = Access();
  if (event == kMclDisconnectRequest || event == kMclToClose) return event;
  if (event == kMclError) {
    a.SetResult(5);
    return kMclToClose;
  }
  if (event == kMclLost) {
    a.SetResult(5);
    a.MarkClosed();
    a.Finish(CMclAccess::kOperationDone);
    return kMclLost;
  }
  ZeloBdpParam* reply = Reply(m);
  if (event != 4 || reply == nullptr || !Imc().KnowsRecord(reply) || reply == &Imc().ownRecord) return kMclNone;
  const uint8_t* data = nullptr;
  uint32_t n = 0;
  switch (a.TakeReply(*reply, data, n)) {
    case CMclAccess::Reply::kForeign:
      a.ReleaseSlot(*reply);
      return kMclNone;
    case CMclAccess::Reply::kEmpty:
      ulvo::DebugOutput("MclStFrames::on_event rcv_len = 0 ! \n");
      a.ReleaseSlot(*reply);
      a.SetResult(5);
      return kMclToClose;
    case CMclAccess::Reply::kTooLarge:
      a.ReleaseSlot(*reply);
      a.SetResult(5);
      a.MarkClosed();
      a.Finish(CMclAccess::kOperationDone);
      return kMclDisconnectRequest;
    case CMclAccess::Reply::kInconsistent:
      a.ReleaseSlot(*reply);
      a.SetResult(5);
      return kMclToClose;
    case CMclAccess::Reply::kData:
      break;
  }
  // The next reply travels while these frames develop.
  if (a.MoreFramesWanted(n)) a.RequestData();
  bool ok = false;
  try {
    ok = a.ConvertFrames(data, n);
  } catch (...) {
    a.ReleaseSlot(*reply);
    throw;
  }
  a.ReleaseSlot(*reply);
  if (!ok) return kMclToClose;
  if (a.FramesComplete()) return kMclToClose;
  if (a.received >= a.total) {  // the camera sent fewer frames than its header holds
    a.SetResult(5);
    return kMclToClose;
  }
  return kMclNone;
}

// ---- close ----

void McliStClose::on_send(CMsgObject&) { Imc().SendOwnRequest("CLOS", false); }

void McliStClose::on_done(CMsgObject&) { Access().Finish(CMclAccess::kOperationDone); }

int32_t McliStClose::on_event(int32_t event, CMsgObject& m) {
  int32_t r = kMclNone;
  if (Common(event, m, r)) return r;
  CMclAccess& a = Access();
  if (event == kMclDisconnectRequest) return event;
  if (event == kMclError) {
    a.SetResult(5);
    return kMclClosed;
  }
  if (event == kMclLost) {
    a.SetResult(5);
    a.MarkClosed();
    return kMclLost;
  }
  ZeloBdpParam* reply = Reply(m);
  if (event != 4 || reply == nullptr) return kMclNone;
  if (reply == &Imc().ownRecord) {
    return reply->receivedLength >= 4 && std::memcmp(reply->buffer, "CLOS", 4) == 0 ? kMclClosed : kMclNone;
  }
  if (Imc().KnowsRecord(reply)) a.ReleaseSlot(*reply);  // a data reply still under way
  return kMclNone;
}

void MclpStClose::on_done(CMsgObject& m) {
  CMclAccess& a = Access();
  if (a.Result() == 0) {
    try {
      a.PrepareBlock();
    } catch (...) {
      a.SetResult(5);
      a.Finish(CMclAccess::kOperationDone);
      throw;
    }
  }
  McliStClose::on_done(m);
}

// ---- queries ----

void MclStQuery::build() {
  CMclAccess& a = Access();
  MCLQCmd& r = RecordsOf(Imc()).query;
  r.Build(a.cameraHead, static_cast<MCLQCmd::Code>(code), a.block, a.frame);
  Imc().Post("SIO", 1027, &r);
}

void MclStQuery::on_send(CMsgObject& m) {
  if (IsRequest(m)) Access().Serve(m.data);
  build();
}

void MclStQuery::on_done(CMsgObject&) { Access().Finish(CMclAccess::kOperationDone); }

bool MclStQuery::parse(const ZeloBdpParam& reply) { return Access().TakeQueryReply(code, reply); }

int32_t MclStQuery::on_event(int32_t event, CMsgObject& m) {
  int32_t r = kMclNone;
  if (Common(event, m, r)) return r;
  CMclAccess& a = Access();
  if (event == kMclDisconnectRequest) return event;
  if (event == kMclError) {
    a.SetResult(5);
    return kMclQueryDone;
  }
  if (event == kMclLost) {
    a.SetResult(5);
    a.MarkClosed();
    return kMclLost;
  }
  ZeloBdpParam* reply = Reply(m);
  if (event != 4 || reply != &RecordsOf(Imc()).query) return MclState::on_event(event, m);
  if (!parse(*reply)) {
    ulvo::DebugOutput("MclStQuery::on_event unknown event received  ev = %d\n", event);
    return kMclNone;
  }
  return kMclQueryDone;
}

// ---- table ----

MclStates::MclStates(CZeloThreadManager* m)
    : connect("PivpConnect", m), ready("PivReady", m), disconnect("PivDisconnecct", m),
      blockOpen("PivpOpen", m), framesOpen("PiviOpen", m), blockHeader("PivRdHead", m),
      framesHeader("PivRdHead", m), frames("PivFrames", m), blockClose("PivClose", m),
      framesClose("PivClose", m), maxSize(m), currentSize(m), straddling(m) {}

void MclStates::Install(CVeyTTStateBase& idle) {
  idle.SetTransition(13, &connect);
  for (int32_t e : {14, 15, 16, 18, 19, 20}) idle.SetTransition(e, &idle, MclRefuseInIdle);

  connect.SetTransition(kMclConnected, &ready);
  connect.SetTransition(kMclLost, &idle, MclToIdle);
  connect.SetTransition(kMclPrepareFailed, &idle, MclToIdle);
  connect.SetTransition(kMclDisconnectRequest, &disconnect);

  ready.SetTransition(15, &blockOpen);
  ready.SetTransition(16, &framesOpen);
  ready.SetTransition(18, &maxSize);
  ready.SetTransition(19, &currentSize);
  ready.SetTransition(20, &straddling);
  ready.SetTransition(kMclDisconnectRequest, &disconnect);
  ready.SetTransition(kMclLost, &idle, MclToIdle);

  disconnect.SetTransition(kMclLost, &idle, MclToIdle);

  blockOpen.SetTransition(kMclAccepted, &blockHeader);
  blockOpen.SetTransition(kMclToClose, &blockClose);
  framesOpen.SetTransition(kMclAccepted, &framesHeader);
  framesOpen.SetTransition(kMclToClose, &framesClose);
  blockHeader.SetTransition(kMclHeaderComplete, &blockClose);
  framesHeader.SetTransition(kMclHeaderComplete, &frames);
  frames.SetTransition(kMclToClose, &framesClose);
  blockClose.SetTransition(kMclClosed, &ready);
  framesClose.SetTransition(kMclClosed, &ready);
  for (MclState* s : std::initializer_list<MclState*>{&maxSize, &currentSize, &straddling})
    s->SetTransition(kMclQueryDone, &ready);
  // Every exchange can be given up (1042) and every one ends when the connection goes.
  for (MclState* s : std::initializer_list<MclState*>{&blockOpen, &framesOpen, &blockHeader, &framesHeader, &frames,
                                                      &blockClose, &framesClose, &maxSize, &currentSize, &straddling}) {
    s->SetTransition(kMclDisconnectRequest, &disconnect);
    s->SetTransition(kMclLost, &idle, MclToIdle);
  }
}

}  // namespace zelov56
