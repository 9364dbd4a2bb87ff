#include "zelov56/LIVE/Live.h"
#include "zelov56/LIVE/ToneCurve.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "zelov56/IF2TT/DrpParam.h"
#include "zelov56/LIVE/LiveHeader.h"
#include "zelov56/LIVE/LiveImage.h"
#include "zelov56/LIVE/LiveInfoBlock.h"
#include "zelov56/Util/Registry.h"
#include "zelov56/Util/Tick.h"

namespace zelov56 {

namespace {

constexpr const char* kSource = "LIVE\\Live";

CMsgObject& Msg(void* data) { return *static_cast<CMsgObject*>(data); }
CLive& LiveOf(CxState* s) { return *static_cast<CLive*>(static_cast<CVeyTTStateBase*>(s)->GetThread()); }

bool HasTag(const ZeloBdpParam& r, const char* tag) {
  return r.receivedLength >= 4 && std::memcmp(r.buffer, tag, 4) == 0;
}

void Act(CxState* state, const char* name, void* data, void (*body)(CLive&, CMsgObject&)) {
  auto* s = static_cast<CVeyTTStateBase*>(state);
  CLive& live = LiveOf(state);
  RunGuarded(s->LogPrefix() + name + " ", 301, kSource, "os error occurred.",
             [&] { body(live, Msg(data)); }, [&](const ulvoException& e) { live.ReportError(e); });
}

void LiveActAbortConnect(CxState* s, void* d) {
  Act(s, "LiveActAbortConnect", d, [](CLive& live, CMsgObject& m) { live.EndLive(m); });
}
void LiveActConnectToIdle(CxState* s, void* d) {
  Act(s, "LiveActConnectToIdle", d, [](CLive& live, CMsgObject& m) { live.EndLive(m); });
}
void LiveActReadyToIdle(CxState* s, void* d) {
  Act(s, "LiveActReadyToIdle", d, [](CLive& live, CMsgObject& m) { live.EndLive(m); });
}
void LiveActOpenError(CxState* s, void* d) {
  Act(s, "LiveActOpenError", d, [](CLive& live, CMsgObject& m) { live.ReportStartFailed(m); });
}
void LiveActSetParam(CxState* s, void* d) {
  Act(s, "LiveActSetParam", d, [](CLive& live, CMsgObject& m) { live.SetParam(m); });
}

}  // namespace

// ---- states ----

CLiveState::CLiveState(Kind kind, const char* name, CZeloThreadManager* manager)
    : CVeyTTStateBase("LIVE", manager, name), kind(kind) {}

CLive& CLiveState::Thread() const { return *static_cast<CLive*>(GetThread()); }

void CLiveState::Guard(const std::function<void(CLive&)>& body) {
  CLive& live = Thread();
  RunGuarded(LogPrefix(), 301, kSource, "os error occurred.", [&] { body(live); },
             [&](const ulvoException& e) { live.ReportError(e); });
}

void CLiveState::OnEnter(void* data) {
  CVeyTTStateBase::OnEnter(data);
  Guard([&](CLive& live) {
    switch (kind) {
      case Connect: live.ConnectLive(); break;
      case Open: live.SendOpen(); break;
      case Live:
        live.SendDataRequest(true);
        if (ZeloFuncParam* start = live.node->FindRequestById(5002)) {
          start->nStatus = 0;
          live.Post("API", 1018, start);
        }
        break;
      case Close: live.SendClose(); break;
      case Disconnect: live.Post("SIO", 1022); break;
      default: break;  // Error and Term: the trace line only
    }
  });
}

void CLiveState::OnEvent(int32_t event, void* data) {
  if (kind == Term) return;
  Guard([&](CLive& live) {
    CMsgObject& m = Msg(data);
    auto* reply = static_cast<ZeloBdpParam*>(m.data);
    if (event == 11) {
      live.SetParam(m);
      return;
    }
    if (event == 4 && !reply) return;
    switch (kind) {
      case Open:
        if (event == 4) live.OnOpenReply(*reply);
        break;
      case Live:
        if (event == 4) live.OnDataReply(*reply);
        if (event == 10) live.SendDataRequest(false);
        break;
      case Close:
      case Error:
        if (event == 4) live.OnCloseReply(*reply);
        break;
      default:
        break;
    }
  });
}

// ---- handler ----

CLiveHandler::CLiveHandler(CZeloThreadManager* m)
    : CVeyTTHandler("LIVE", m),
      connect(CLiveState::Connect, "Connect", m),
      open(CLiveState::Open, "Open", m),
      live(CLiveState::Live, "Live", m),
      close(CLiveState::Close, "Close", m),
      disconnect(CLiveState::Disconnect, "Disconnect", m),
      error(CLiveState::Error, "Error", m),
      term(CLiveState::Term, "Term", m) {
  idle.SetTransition(1, &connect);
  idle.SetTransition(11, &idle, LiveActSetParam);
  idle.SetTransition(9, &term);
  connect.SetTransition(2, &open);
  connect.SetTransition(5, &disconnect, LiveActAbortConnect);
  connect.SetTransition(7, &idle, LiveActConnectToIdle);
  connect.SetTransition(8, &error, LiveActOpenError);
  open.SetTransition(3, &live);
  open.SetTransition(5, &close);
  open.SetTransition(7, &idle, LiveActConnectToIdle);
  open.SetTransition(8, &error, LiveActOpenError);
  live.SetTransition(5, &close);
  live.SetTransition(7, &idle, LiveActReadyToIdle);
  live.SetTransition(8, &error);
  close.SetTransition(6, &disconnect);
  close.SetTransition(7, &idle, LiveActReadyToIdle);
  close.SetTransition(8, &error);
  disconnect.SetTransition(7, &idle, LiveActReadyToIdle);
  error.SetTransition(5, &close);
  error.SetTransition(7, &idle, LiveActReadyToIdle);
}

int32_t CLiveHandler::EventOf(const CMsgObject& m) {
  static const std::pair<int32_t, int32_t> table[] = {{1017, 1}, {1002, 2}, {1029, 4}, {1020, 5},
                                                      {1023, 7}, {1024, 8}, {1026, 9}, {1005, 11}};
  for (auto [id, event] : table)
    if (m.id == id) return event;
  return m.id;
}

std::string CLiveHandler::EventLine(const CMsgObject& m, int32_t event) const {
  char text[160];
  std::snprintf(text, sizeof text, "[LIVE]    ev: %s => %s:[%d]", m.sender ? m.sender : "(APP)", name, event);
  return text;
}

uint32_t CLiveHandler::WaitTime() {
  if (waitTime == ulvo::INFINITE) return ulvo::INFINITE;
  const uint32_t next = lastWake_ + waitTime - GetTickCount();
  return next > waitTime ? 1 : next;
}

bool CLiveHandler::BeforeWake(uint32_t result) {
  if (result != ulvo::WAIT_OBJECT_0 + 1) lastWake_ = GetTickCount();
  return false;
}

void CLiveHandler::OnTimeout() {
  CMsgObject none;
  Dispatch(10, &none);
}

// ---- thread ----

CLive::CLive(CZeloThreadManager* manager)
    : CVeyTTThread(&handlerObject, "LIVE", manager), handlerObject(manager), node(manager) {
  ReadRegistryDword(manager->Config().liveKey, "LivePolingTime", registryPeriod);
  if (registryPeriod == 0) registryPeriod = kDefaultPeriod;
  period = registryPeriod;
  if (manager->Config().liveToneCurve) {
    std::string gamma = "NORMAL";
    ReadRegistryText(manager->Config().liveKey, "LiveGamma", gamma);
    uint32_t black = 16;
    ReadRegistryDword(manager->Config().liveKey, "LiveF2BlackLevel", black);
    gammaIndex = LiveGammaIndex(gamma);
    blackLevel = LiveBlackLevel(black);
    const auto palette = LiveTonePalette(LiveGammaOfIndex(gammaIndex), blackLevel);
    tonePalette.assign(palette.begin(), palette.end());
  }
}

CLive::~CLive() { FreeBuffers(); }

void CLive::ConnectChannels() {
  for (const char* peer : {"API", "LIVE", "SIO"}) AddChannel(peer);
}

void CLive::FreeBuffers() {
  std::lock_guard guard(poolLock_);
  pool_.Clear();
}

void CLive::ReleaseRecord(const ZeloBdpParam* record) {
  std::lock_guard guard(poolLock_);
  for (auto& slot : pool_.Slots())
    if (slot.item == record) {
      slot.item->requestLength = slot.item->receivedLength = 0;
      slot.used = false;
    }
}

void CLive::ConnectLive() {
  {
    std::lock_guard guard(poolLock_);
    pool_.Clear();
    for (uint32_t i = 0; i < kBufferCount; ++i) pool_.Add(new ZeloBdpParam(node->Config().liveReplyBytes));
  }
  Post("SIO", 1001);
}

void CLive::SendOpen() {
  node->ClearLiveTimings();
  {
    std::lock_guard guard(timingLock_);
    timings_.clear();
  }
  ZeloBdpParam* record;
  {
    std::lock_guard guard(poolLock_);
    record = pool_.Acquire();
  }
  if (!record) return;
  std::memcpy(record->buffer, "OPEN", 4);
  record->requestLength = 4;
  record->receivedLength = 0;
  Post("SIO", 1027, record);
}

void CLive::OnOpenReply(ZeloBdpParam& r) {
  if (HasTag(r, "OPEN") && r.receivedLength >= 9 && r.buffer[4] == 'O') {
    liveMode = static_cast<int8_t>(r.buffer[8]);
    converter_.Init(liveMode == 4 ? 1 : 0);
    handlerObject.waitTime = period;
    PostSelf(3);
  } else {
    PostSelf(8, 100);
  }
  ReleaseRecord(&r);
}

void CLive::SendDataRequest(bool entry) {
  ZeloBdpParam* record;
  {
    std::lock_guard guard(poolLock_);
    record = pool_.Acquire();
  }
  if (!record) return;  // both requests still out: the next tick tries again
  const uint32_t now = GetTickCount();
  if (!entry) {
    record->nStatus = 1;
    record->dwTime = now;
  }
  record->nType = 2;  // an image request, the kind of its timing record
  std::memcpy(record->buffer, "DREQ", 4);
  record->requestLength = 4;
  record->receivedLength = 0;
  {
    std::lock_guard guard(timingLock_);
    CYcpLog timing;
    timing.reqSend = now;
    timings_.push_back(timing);
    while (timings_.size() > kBufferCount * 2) timings_.pop_front();
  }
  Post("SIO", 1027, record);
}

void CLive::StampToken(bool received) {
  std::lock_guard guard(timingLock_);
  if (timings_.empty()) return;
  CYcpLog& oldest = timings_.front();
  (received ? oldest.rspRecv : oldest.tknRecv) = GetTickCount();
}

void CLive::OnDataReply(ZeloBdpParam& r) {
  CYcpLog timing;
  {
    std::lock_guard guard(timingLock_);
    if (!timings_.empty()) {
      timing = timings_.front();
      timings_.pop_front();
    }
  }
  timing.kind = r.nType;
  timing.size = r.receivedLength;
  timing.reqSend = r.dwTime;
  timing.tknSend = GetTickCount();

  const uint32_t received = std::min(r.receivedLength, r.bufferSize);
  CBdpLiveDataRespCmnd header;
  const size_t headerBytes = node->Config().liveHeaderBytes;
  if (received >= headerBytes) header.Read(r.buffer, true, headerBytes);
  if (received < headerBytes || !header.IsDrep()) {
    ReportError(ulvoException(kSource, __LINE__, 303, errno, " Live Sequence error."));
    PostSelf(5, 15);
  } else if (header.pixelLength != 0) {
    auto block = std::make_unique<LiveInfoBlock>();
    const int digits = std::atoi(node->HeadStore(node->nCamHead)->Text(1124).c_str());
    header.FillBlock(*block, digits);
    const int angle = HeadRotation(header.Head());
    bool made = false;
    try {
      made = MakeLiveImage(header, r.buffer, received, liveMode, angle, tiff_, converter_, block->image,
                           tonePalette.empty() ? nullptr : &tonePalette, node->Config().liveYcAcrossReplies);
    } catch (const ulvoException& e) {
      node->LogError(e);  // an unreadable image header: the block goes without its image
    }
    if (liveMode == 0 || liveMode == 4) timing.convert = GetTickCount();
    // A YC picture whose words are still to come is not dropped.
    const uint64_t picture = uint64_t(std::max(converter_.m_nWidth, 0)) * uint64_t(std::max(converter_.m_nHeight, 0));
    const bool unfinished = (liveMode == 0 || liveMode == 4) && node->Config().liveYcAcrossReplies &&
                            converter_.ConvertedPixels() > 0 && converter_.ConvertedPixels() < picture;
    if (!made && liveMode != 3 && !unfinished) {
      block->image.clear();
      char text[128];
      std::snprintf(text, sizeof text, "Live image dropped. mode[%d] header[%d] pixels[%d] received[%u]",
                    liveMode, header.headerLength, header.pixelLength, received);
      node->WriteActivityLog(text);
    }
    Post("API", 1019, block.release());
  }
  node->AddLiveTiming(timing);
  ReleaseRecord(&r);
}

void CLive::SendClose() {
  ZeloBdpParam* record;
  {
    std::lock_guard guard(poolLock_);
    record = pool_.Acquire();
  }
  if (!record) {
    PostSelf(6);  // nothing to send it with: the close is done
    return;
  }
  std::memcpy(record->buffer, "CLOS", 4);
  record->requestLength = 4;
  record->receivedLength = 0;
  Post("SIO", 1027, record);
}

void CLive::OnCloseReply(ZeloBdpParam& r) {
  if (HasTag(r, "CLOS")) PostSelf(6);
  ReleaseRecord(&r);
}

void CLive::EndLive(const CMsgObject& m) {
  FreeBuffers();
  // The API's stop carries its request, not a status.
  const bool own = m.sender && std::strcmp(m.sender, "LIVE") == 0;
  const int32_t status = own || m.id == 1023 || m.id == 1024 ? DataInt(m.data) : 0;
  ZeloFuncParamQ stopped(5003, 0, 0, status, -1);
  stopped.nCamHead = node->nCamHead;
  Post("API", 1021, node->AddReply(stopped));
}

void CLive::ReportStartFailed(const CMsgObject& m) {
  int32_t status = DataInt(m.data);
  const bool closes = node->Config().liveOpenErrorCloses;
  if (closes && status == 0) status = 13;  // a failure never completes the start as a success
  if (ZeloFuncParam* start = node->FindRequestById(5002)) {
    start->nStatus = status;
    Post("API", 1018, start);
  }
  // Else the channel waits in Error until the API thread stops it or the link ends.
  if (closes) PostSelf(5, status);
}

bool CLive::SetHeadRotation(int head, int angle) {
  if (angle != 0 && angle != 90 && angle != 180 && angle != 270) return false;
  rotations_[head] = angle;
  return true;
}

int CLive::HeadRotation(int head) { return rotations_[head]; }

void CLive::SetParam(const CMsgObject& m) {
  auto* request = static_cast<ZeloFuncParam*>(m.data);
  if (!request) return;
  ZeloFuncParam reply = *request;
  switch (request->nParamID) {
    case 1801: {
      const int32_t value = request->GetLong();
      period = value == 0 ? registryPeriod : static_cast<uint32_t>(value);
      if (handlerObject.waitTime != ulvo::INFINITE) handlerObject.waitTime = period;
      reply.nStatus = 0;
      break;
    }
    case 1802: {
      const int16_t angle = request->GetShort();
      const int head = request->nCamHead < 1 ? 1 : request->nCamHead;
      if (!SetHeadRotation(head, angle)) {
        reply.nStatus = 11;
      } else if (liveMode == 3) {
        reply.nStatus = 4;  // this live mode has no picture to turn
      } else if (liveMode >= 0 && liveMode <= 4) {
        reply.nStatus = 0;
      }
      break;
    }
    default:
      return;  // no other parameter is the live channel's
  }
  Post("API", 1006, node->AddReply(reply));
}

}  // namespace zelov56
