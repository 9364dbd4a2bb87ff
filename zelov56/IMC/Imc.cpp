#include "zelov56/IMC/Imc.h"

#include <sys/mman.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "ulvolib/Utility/DebugOutput.h"
#include "zelov56/IF2TT/DrpParam.h"
#include "zelov56/Threads/ZeloThManage.h"
#include "zelov56/Util/Registry.h"

namespace zelov56 {

namespace {

constexpr const char* kSource = "IMC\\Imc";

CMsgObject& Msg(void* data) { return *static_cast<CMsgObject*>(data); }
CImc& ImcOf(CxState* s) { return *static_cast<CImc*>(static_cast<CVeyTTStateBase*>(s)->GetThread()); }

bool HasTag(const ZeloBdpParam& r, const char* tag) {
  return r.receivedLength >= 4 && r.bufferSize >= 4 && std::memcmp(r.buffer, tag, 4) == 0;
}

bool StatVfsFreeSpace(const std::string& folder, uint64_t& bytes) {
  struct statvfs s {};
  if (::statvfs(folder.c_str(), &s) != 0) return false;
  bytes = static_cast<uint64_t>(s.f_bavail) * s.f_frsize;
  return true;
}

// Every action leads to Idle: jobs that waited for it go again.
void Act(CxState* state, const char* name, void* data, void (*body)(CImc&, CMsgObject&)) {
  auto* s = static_cast<CVeyTTStateBase*>(state);
  CImc& imc = ImcOf(state);
  RunGuarded(s->LogPrefix() + name + " ", 201, kSource, "os error occurred.",
             [&] { body(imc, Msg(data)); }, [&](const ulvoException& e) { imc.ReportAndFail(e); });
  imc.RepostDeferredStarts();
}

void ImcActConnectToIdle(CxState* s, void* d) {
  Act(s, "ImcActConnectToIdle", d, [](CImc& imc, CMsgObject& m) { imc.EndSave(m); });
}
void ImcActReadyToIdle(CxState* s, void* d) {
  Act(s, "ImcActReadyToIdle", d, [](CImc& imc, CMsgObject& m) { imc.EndSave(m); });
}
void ImcActAbortConnect(CxState* s, void* d) {
  Act(s, "ImcActAbortConnect", d, [](CImc& imc, CMsgObject&) { imc.AbortConnect(); });
}
void ImcActFcToIdle(CxState* s, void* d) {
  Act(s, "ImcActFcToIdle", d, [](CImc& imc, CMsgObject& m) { imc.EndFcSave(CImc::StatusOf(m)); });
}
void ImcActFcDisconnectToIdle(CxState* s, void* d) {
  Act(s, "ImcActFcDisconnectToIdle", d, [](CImc&, CMsgObject&) {});
}
// An FcSave that failed before it could start: what it prepared goes. A link lost before the
// camera answered OPEN ends the job with the socket error; after a failed connection the
// open-failure report has ended it already and no second end follows.
void ImcActFcConnectToIdle(CxState* s, void* d) {
  Act(s, "ImcActFcConnectToIdle", d, [](CImc& imc, CMsgObject& m) { imc.EndFcSave(CImc::StatusOf(m)); });
}

}  // namespace

// ---- errors ----

ImcOSException::ImcOSException(int line, const std::string& text)
    : ulvoException(kSource, line, 201, errno, text + "os error occurred.") {}
// The system's own number for a full volume, so that its text reads "no space left" (the
// number the servers of the other platform give, 39, is another error here).
ImcDiskSpaceException::ImcDiskSpaceException(int line, const std::string& text)
    : ulvoException(kSource, line, 202, ENOSPC, text + "not enough empty disk space.") {}
ImcFindNotSaveDir::ImcFindNotSaveDir(int line, const std::string& text)
    : ulvoException(kSource, line, 204, errno, text + "Not Found Save Directry") {}

// ---- states ----

CImcState::CImcState(Kind kind, const char* name, CZeloThreadManager* manager)
    : CVeyTTStateBase("IMC", manager, name), kind(kind) {}

CImc& CImcState::Imc() const { return *static_cast<CImc*>(GetThread()); }

void CImcState::Guard(const std::function<void(CImc&)>& body) {
  CImc& imc = Imc();
  RunGuarded(LogPrefix(), 201, kSource, "os error occurred.", [&] { body(imc); },
             [&](const ulvoException& e) { imc.ReportAndFail(e); });
}

void CImcState::OnEnter(void* data) {
  CVeyTTStateBase::OnEnter(data);
  Guard([&](CImc& imc) {
    CMsgObject& m = Msg(data);
    switch (kind) {
      case Connect: imc.PrepareSave(m); break;
      case Save: imc.BeginSave(); break;
      case Close: imc.SendOwnRequest("CLOS", false); break;
      case Disconnect: imc.Post("SIO", 1022); break;
      default: break;  // Error and Term: the trace line only
    }
  });
}

void CImcState::OnExit(void* data) {
  if (kind != Connect && kind != Save) return;
  Guard([&](CImc& imc) {
    CMsgObject& m = Msg(data);
    if (kind == Connect) {
      imc.NoteStop(m);
      imc.PostSaveStarted(m);
    } else {
      imc.NoteStop(m);
      imc.StopStream();  // whatever leaves Save ends the stream's requests
    }
  });
}

void CImcState::OnEvent(int32_t event, void* data) {
  CMsgObject& m = Msg(data);
  // A frame-access call while a download runs (or the thread ends) is answered at once.
  if (m.id >= kMclConnect && m.id <= kMclStraddling) {
    Imc().mcl->Refuse(m.id, m.data);
    return;
  }
  if (kind == Term) return;
  Guard([&](CImc& imc) {
    if (event == 1 || event == 11) {
      imc.DeferStart(m);
      return;
    }
    if (kind == Disconnect) return;
    auto* reply = static_cast<ZeloBdpParam*>(m.data);
    if (event == 4 && (!reply || !imc.KnowsRecord(reply))) return;
    switch (kind) {
      case Connect:
        if (event == 2) imc.SendOwnRequest("OPEN", true);
        if (event == 4) imc.OnOpenReply(*reply);
        break;
      case Save:
        if (event == 4) {
          if (imc.userBuffers)
            imc.OnSaveData(*reply);
          else
            imc.OnStreamedData(*reply);
        }
        break;
      case Close:
      case Error:
        if (event == 4) imc.OnCloseReply(*reply);
        break;
      default:
        break;
    }
  });
}

// ---- handler ----

CImcHandler::CImcHandler(CZeloThreadManager* m)
    : CImcBaseHandler("IMC", m),
      connect(CImcState::Connect, "Connect", m),
      save(CImcState::Save, "Save", m),
      close(CImcState::Close, "Close", m),
      disconnect(CImcState::Disconnect, "Disconnect", m),
      error(CImcState::Error, "Error", m),
      term(CImcState::Term, "Term", m),
      fcConnect(m),
      fcRdHead(m),
      fcFrames(m),
      fcClose(m),
      fcDisconnect(m),
      mcl(m) {
  if (m->Config().appEventLines) eventTag = "APP";
  mcl.Install(idle);
  idle.SetTransition(1, &connect);
  idle.SetTransition(11, &fcConnect);
  idle.SetTransition(9, &term);

  connect.SetTransition(3, &save);
  connect.SetTransition(5, &close, ImcActAbortConnect);
  connect.SetTransition(7, &idle, ImcActConnectToIdle);
  connect.SetTransition(8, &error);
  connect.SetTransition(10, &idle, ImcActConnectToIdle);
  save.SetTransition(5, &close);
  save.SetTransition(7, &idle, ImcActReadyToIdle);
  save.SetTransition(8, &error);
  save.SetTransition(10, &idle, ImcActReadyToIdle);
  close.SetTransition(6, &disconnect);
  close.SetTransition(7, &idle, ImcActReadyToIdle);
  close.SetTransition(8, &error);
  close.SetTransition(10, &idle, ImcActReadyToIdle);
  disconnect.SetTransition(7, &idle, ImcActReadyToIdle);
  disconnect.SetTransition(10, &idle, ImcActReadyToIdle);
  error.SetTransition(5, &close);
  error.SetTransition(7, &idle, ImcActReadyToIdle);
  error.SetTransition(10, &idle, ImcActReadyToIdle);

  fcConnect.SetTransition(3, &fcRdHead);
  fcConnect.SetTransition(5, &fcClose);
  fcConnect.SetTransition(7, &idle, ImcActFcConnectToIdle);
  fcRdHead.SetTransition(12, &fcFrames);
  fcRdHead.SetTransition(5, &fcClose);
  fcRdHead.SetTransition(7, &idle, ImcActFcToIdle);
  fcFrames.SetTransition(5, &fcClose);
  fcFrames.SetTransition(7, &idle, ImcActFcToIdle);
  fcClose.SetTransition(6, &fcDisconnect);
  fcClose.SetTransition(7, &idle, ImcActFcToIdle);
  fcDisconnect.SetTransition(7, &idle, ImcActFcDisconnectToIdle);
}

int32_t CImcBaseHandler::EventOf(const CMsgObject& m) {
  static const std::pair<int32_t, int32_t> table[] = {
      {1012, 1},  {1031, 11}, {1002, 2},  {1029, 4},  {1015, 5},  {1023, 7},
      {1024, 8},  {1030, 10}, {1041, 13}, {1042, 14}, {1043, 15}, {1044, 16},
      {1045, 18}, {1046, 19}, {1047, 20}};
  for (auto [id, event] : table)
    if (m.id == id) return event;
  return m.id;
}

// ---- thread ----

CImc::CImc(CZeloThreadManager* manager)
    : CImcBase(&handlerObject, "IMC", manager), handlerObject(manager), node(manager),
      mcl(std::make_unique<CMclAccess>(*this)) {
  ReadRegistry();
  freeSpace = StatVfsFreeSpace;
}

void CImc::ReadRegistry() {
  uint32_t mode = 0;
  pkvSaveMode = ReadRegistryDword(node->Config().aviDownloadKey, "PkvSaveMode", mode) && mode == 1;
}

void CImc::LogTiming(const char* first, const char* second, int milliseconds) const {
  if (timingTrace) ulvo::DebugOutput("%s,%s,%dms\n", first, second, milliseconds);
}

CImc::~CImc() {
  mcl.reset();
  ResetRing();
  converter.reset();
  file.reset();  // an unfinished download leaves nothing under its name
}

void CImcBase::ConnectChannels() {
  for (const char* peer : {"API", "IMC", "SIO"}) AddChannel(peer);
}

// ---- slots and buffers ----

void CImc::AddSaveBuffer(void* buffer, uint32_t size) {
  std::lock_guard guard(saveBufferLock);
  saveBuffers.emplace_back(static_cast<uint8_t*>(buffer), size);
}

void CImc::ClearSaveBuffers() {
  std::lock_guard guard(saveBufferLock);
  saveBuffers.clear();
}

void CImc::ResetRing() {
  std::lock_guard guard(ringLock);
  ring.Clear();
  slotMemory.clear();
}

bool CImc::AllocSaveBuffers() {
  std::lock_guard guard(ringLock);
  ring.Clear();
  slotMemory.clear();
  // Every byte of a slot is written by the socket before it is read: the memory is not cleared.
  // Large pages spare the first writes of each download most of their page faults.
  constexpr size_t kLargePage = size_t{2} << 20;
  const size_t bytes = (size_t{bufferSize} + kLargePage - 1) / kLargePage * kLargePage;
  for (uint32_t i = 0; i < kSlotCount; ++i) {
    SlotMemory memory(static_cast<uint8_t*>(std::aligned_alloc(kLargePage, bytes)));
    auto* record = memory ? new (std::nothrow) ZeloBdpParam() : nullptr;
    if (!record) {
      ring.Clear();
      slotMemory.clear();
      return false;
    }
    ::madvise(memory.get(), bytes, MADV_HUGEPAGE);
    record->buffer = memory.get();
    record->bufferSize = bufferSize;
    ring.Add(record);
    slotMemory.push_back(std::move(memory));
  }
  return true;
}

void CImc::FreeSaveBuffers() { ResetRing(); }

const char* CImc::FrameTypeName(int kind) { return CZeloThreadManager::FrameTypeName(kind); }

ZeloBdpParam* CImc::GetRequest() {
  ZeloBdpParam* record;
  {
    std::lock_guard guard(ringLock);
    record = ring.Acquire();
  }
  if (!record) ulvo::DebugOutput("Imc::GetRequest() == NULL !\n");
  return record;
}

void CImc::ReleaseBuffer(const ZeloBdpParam* record) {
  std::lock_guard guard(ringLock);
  ring.Release(record);
}

bool CImc::KnowsRecord(const ZeloBdpParam* record) const {
  if (record == &ownRecord || record == &stream.end || record == &stream.progress) return true;
  std::lock_guard guard(ringLock);
  return ring.Contains(record);
}

uint64_t CImc::RemainingBytes() const {
  std::lock_guard guard(counterLock);
  // The total is what the camera announced (any 64-bit value): compared, not subtracted from.
  if (totalSize <= bytesReceived) return 0;
  const uint64_t remaining = static_cast<uint64_t>(totalSize) - static_cast<uint64_t>(bytesReceived);
  return std::min<uint64_t>(remaining, bufferSize);
}

bool CImc::RequestNextData() {
  if (RemainingBytes() == 0) return false;
  ZeloBdpParam* record = GetRequest();
  if (!record) return false;
  record->nStatus = 1;
  record->nCamHead = cameraHead;
  record->receivedLength = 0;
  std::unique_lock guard(counterLock);
  if (replyInProgress > 0) {
    record->requestLength = replyLength - replyInProgress;
    guard.unlock();
    Post("SIO", 1028, record);
  } else {
    guard.unlock();
    std::memcpy(record->buffer, "PKVD", 4);
    record->requestLength = 4;
    Post("SIO", 1027, record);
  }
  return true;
}

CImc::Chunk CImc::TakeChunk(ZeloBdpParam& r) {
  Chunk c;
  const uint32_t length = std::min(r.receivedLength, r.bufferSize);
  if (replyInProgress == 0) {
    if (length < 8) {
      std::memset(replyTag, 0, sizeof replyTag);  // nothing to read: a foreign reply
      replyLength = 0;
      return c;
    }
    std::memcpy(replyTag, r.buffer, 4);
    replyLength = GetBE32(r.buffer + 4);
    c.offset = 8;
    const uint32_t available = length - 8;
    if (available > replyLength && replyLength > 0) {
      // The whole packet is in and holds more than the reply announced: the lengths disagree,
      // so the reply is damaged and none of it is taken.
      c.damaged = true;
      c.pkvd = std::memcmp(replyTag, "PKVD", 4) == 0;
      c.announced = replyLength;
      c.data = r.buffer + c.offset;
      replyLength = 0;
      return c;
    }
    if (available >= replyLength) {
      c.count = replyLength;  // the whole reply
    } else {
      c.count = available;
      replyInProgress = available;
    }
  } else {
    c.offset = 0;
    c.count = std::min(length, replyLength - replyInProgress);
    replyInProgress += c.count;
  }
  c.pkvd = std::memcmp(replyTag, "PKVD", 4) == 0;
  c.announced = replyLength;
  c.data = r.buffer + c.offset;
  if (c.pkvd) bytesReceived += c.count;
  if (replyInProgress == replyLength) replyInProgress = 0;
  return c;
}

// ---- common ----

int32_t CImc::StatusOf(const CMsgObject& m) {
  if (m.sender && std::strcmp(m.sender, "IMC") == 0) return DataInt(m.data);
  if (m.id == 1015) return kImcUserStop;  // its data is the stop request, not a status
  if (m.id == 1023 || m.id == 1024 || m.id == 1030) return DataInt(m.data);
  return 0;
}

void CImc::Report(const ulvoException& error) { ReportError(error); }

void CImc::RepostDeferredStarts() {
  for (const CMsgObject& m : deferredStarts) handler->queue.Post(m, kNormalPriority, true, false);
  deferredStarts.clear();
}

void CImc::ReportAndFail(const ulvoException& error) {
  ReportError(error);
  PostSelf(8, error.osError, 1);
}

int32_t CImc::GetCameraHead(int index) const {
  const std::string text = node->GetNode(index)->Text(1805);
  if (!text.empty()) return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
  return node->nSaveHead;
}

void CImc::StoreTotalSize(int64_t size) {
  node->HeadStore(cameraHead)->Update(ZeloFuncParamS(1505, std::to_string(size), 0));
}

// ---- Save ----

void CImc::PrepareSave(CMsgObject& m) {
  auto* request = static_cast<ZeloFuncParam*>(m.data);
  cameraHead = GetCameraHead(request ? request->nCamHead - 1 : 0);
  ResetRing();
  {
    std::lock_guard guard(counterLock);
    totalSize = bytesReceived = 0;
    replyInProgress = replyLength = 0;
  }
  failStatus = 0;
  cameraStopAsked = false;
  saving = false;
  file.reset();
  userBuffers = node->saveMethod == 1;
  auto fail = [&](int32_t status, const char* text) {
    failStatus = status;
    PostSelf(8, status);
    PostSelf(7, status);
    if (text) Report(ImcOSException(__LINE__, text));
  };
  if (userBuffers) {
    std::lock_guard buffers(saveBufferLock);
    if (saveBuffers.empty()) return fail(kImcSetupFailed, "not entried save buffers.");
    {
      std::lock_guard slots(ringLock);
      bufferSize = 0;
      for (const ZeloBdpParam& b : saveBuffers) {
        ring.Add(new ZeloBdpParam(b.buffer, b.bufferSize));
        bufferSize = std::max(bufferSize, b.bufferSize);
      }
    }
    if (bufferSize == 0) return fail(kImcSetupFailed, "not entried buffer size .");
    Post("SIO", 1001, m.data);
    return;
  }
  bufferSize = node->Config().downloadChunkBytes;
  fileName = request ? request->strValue : std::string();
  // The download is written under a temporary name and takes its own name only when complete.
  file = std::make_unique<ulvo::ReplacingFile>(fileName);
  if (!file->IsOpen()) {
    errno = file->Error();
    file.reset();
    if (request) request->nStatus = kImcSetupFailed;
    return fail(kImcSetupFailed, "PKVD Create error.");
  }
  if (!AllocSaveBuffers()) return fail(kImcNoMemory, nullptr);
  Post("SIO", 1001, m.data);
}

void CImc::SendOwnBody(const uint8_t* body, uint32_t length) {
  length = std::min<uint32_t>(length, 8);
  std::memcpy(ownRecord.buffer, body, length);
  ownRecord.requestLength = length;
  ownRecord.receivedLength = 0;
  ownRecord.nStatus = 1;
  ownRecord.nCamHead = cameraHead;
  Post("SIO", 1027, &ownRecord);
}

void CImc::SendOwnRequest(const char* tag, bool withHead) {
  std::memcpy(ownRecord.buffer, tag, 4);
  ownRecord.requestLength = 4;
  if (withHead && cameraHead >= 1 && cameraHead <= 254) {
    ownRecord.buffer[4] = static_cast<uint8_t>(cameraHead);
    std::memset(ownRecord.buffer + 5, 0, 3);
    ownRecord.requestLength = 8;
  }
  ownRecord.receivedLength = 0;
  ownRecord.nStatus = 1;
  ownRecord.nCamHead = cameraHead;
  Post("SIO", 1027, &ownRecord);
}

bool CImc::OpenAccepted(const ZeloBdpParam& r, int64_t& total) {
  if (!HasTag(r, "OPEN") || r.receivedLength < 16 || r.buffer[4] != 'O') return false;
  total = GetBE64(r.buffer + 8);
  return true;
}

CImc::Chunk CImc::NextChunk(ZeloBdpParam& r, int64_t* received) {
  std::lock_guard guard(counterLock);
  const Chunk c = TakeChunk(r);
  if (received) *received = bytesReceived;
  return c;
}

void CImc::OnOpenReply(ZeloBdpParam& r) {
  ReleaseBuffer(&r);
  int64_t total = 0;
  if (!OpenAccepted(r, total)) {
    if (r.receivedLength >= 16) {
      char text[64];
      std::snprintf(text, sizeof text, "OPEN refused. code[%d]", static_cast<int32_t>(GetBE32(r.buffer + 12)));
      node->WriteActivityLog(text);
    }
    // The connection is closed in order, so that the next Save can open it again.
    failStatus = kImcRefused;
    PostSelf(8, kImcRefused);
    PostSelf(5, kImcRefused);
    return;
  }
  {
    std::lock_guard guard(counterLock);
    totalSize = total;
    bytesReceived = 0;
    replyInProgress = 0;
  }
  if (total <= 0) {
    // Nothing recorded: the save ends at once as empty.
    failStatus = kImcEmptyRecording;
    StoreTotalSize(0);
    PostSelf(3, kImcEmptyRecording);
    return;
  }
  if (!userBuffers) {
    const size_t slash = fileName.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : fileName.substr(0, slash);
    uint64_t available = 0;
    // When the system cannot tell, the writes report a full disk themselves.
    if (freeSpace && freeSpace(folder, available) && available < static_cast<uint64_t>(total)) {
      file.reset();
      failStatus = kImcDiskFull;
      PostSelf(8, kImcDiskFull);
      char text[64];
      std::snprintf(text, sizeof text, "File total size = %lld\n", static_cast<long long>(total));
      Report(ImcDiskSpaceException(__LINE__, text));
      return;
    }
  }
  StoreTotalSize(total);
  PostSelf(3);
}

void CImc::BeginSave() {
  {
    std::lock_guard guard(counterLock);
    replyInProgress = 0;
  }
  if (RemainingBytes() == 0) {
    PostSelf(5, failStatus);  // an empty recording: nothing to request
    return;
  }
  if (userBuffers)
    RequestNextData();
  else
    BeginStream();
  saving = true;
}

void CImc::BeginStream() {
  ZeloBdpParam* buffer = GetRequest();
  if (!buffer || !file) {
    failStatus = kImcNoMemory;
    PostSelf(5, kImcNoMemory);
    return;
  }
  {
    std::lock_guard guard(counterLock);
    stream.total = totalSize;
  }
  // Requests out ahead of their replies: never more replies than the slots would hold, and few
  // enough that a camera never has many waiting.
  stream.requestsOut = kStreamRequestsOut;
  stream.replyRoom = uint64_t{kSlotCount} * bufferSize;
  stream.buffer = buffer;
  stream.file = file.get();
  stream.stop = false;
  stream.received = 0;
  stream.progressPosted = false;
  stream.writeError = 0;
  stream.check = {};
  stream.end.nStatus = ZeloBdpStream::kComplete;
  savingTold = 0;
  Post("SIO", 1050, &stream);
}

void CImc::StopStream() { stream.stop = true; }

void CImc::PostSaveProgress(int64_t received) {
  if (received <= savingTold) return;
  savingTold = received;
  ZeloFuncParamQ progress(1505, static_cast<uint32_t>(received),
                          static_cast<uint32_t>(static_cast<uint64_t>(received) >> 32), 0);
  progress.nCamHead = cameraHead;
  Post("API", 1014, node->AddReply(progress));
}

void CImc::OnStreamedData(ZeloBdpParam& r) {
  const int64_t received = stream.received;
  {
    std::lock_guard guard(counterLock);
    bytesReceived = received;
  }
  if (&r == &stream.progress) {
    stream.progressPosted = false;
    PostSaveProgress(received);
    return;
  }
  if (&r != &stream.end) return;
  PostSaveProgress(received);
  switch (r.nStatus) {
    case ZeloBdpStream::kComplete:
      EndCompleteStream();
      break;
    case ZeloBdpStream::kEmptyReply:
      failStatus = EmptyReplyStatus();
      PostSelf(5, failStatus);
      break;
    case ZeloBdpStream::kWriteFailed:
      // A failed write ends the download: after the error the channel closes.
      errno = stream.writeError;
      failStatus = kImcDiskFull;
      PostSelf(5, kImcDiskFull);
      throw ImcOSException(__LINE__, "PKVD Write error.");
    default:
      break;  // a stopped stream ends nothing: the stop was this channel's own
  }
}

void CImc::EndCompleteStream() {
  using Verdict = jd_pkvd_fc::PkvdStreamCheck::Verdict;
  const Verdict verdict = stream.check.Finish();
  // The last reply may carry more than the announcement left: then the announcement is not the
  // file's, whatever the bytes.
  const bool more = verdict == Verdict::kIntact && stream.received > stream.total;
  if (verdict == Verdict::kIntact && !more) {
    PostSelf(5, 0);
    return;
  }
  failStatus = kImcDamagedData;
  const std::string text = (more ? stream.check.OverrunFinding(static_cast<uint64_t>(stream.total))
                                 : stream.check.Finding(verdict)) +
                           " The download is kept as " + ulvo::DamagedPathOf(fileName) + " ";
  Report(ulvoException(kSource, __LINE__, 201, EBADMSG, text));
  PostSelf(5, kImcDamagedData);
}

void CImc::OnSaveData(ZeloBdpParam& r) {
  const Chunk c = NextChunk(r);
  if (c.damaged && c.pkvd) {
    // Reported, and the download closes (nothing is left to wait for a stop).
    ReleaseBuffer(&r);
    failStatus = kImcDamagedReply;
    errno = EBADMSG;
    Report(ImcOSException(__LINE__, "PKVD reply length error."));
    PostSelf(5, kImcDamagedReply);
    return;
  }
  const bool more = RemainingBytes() != 0;
  if (!c.pkvd) {
    ReleaseBuffer(&r);
  } else if (r.receivedLength > 0 && c.announced > 0) {
    r.nStatus = 2;
    // The slot stays in use until the event thread has handed its data to the container.
    ZeloFuncParam block(ZFP_LONG | ZFP_TEXT | ZFP_QUAD | ZFP_DATA, 1505, 0);
    block.pData = &r;
    block.llValue = c.count;
    block.strValue.clear();
    block.lValue = c.offset;
    block.nCamHead = cameraHead;
    Post("API", 1014, node->AddReply(block));
  } else {
    failStatus = EmptyReplyStatus();
    PostSelf(5, failStatus);
    ReleaseBuffer(&r);
  }
  if (!more) PostSelf(5, 0);
}

void CImc::OnCloseReply(ZeloBdpParam& r) {
  ReleaseBuffer(&r);
  if (HasTag(r, "CLOS")) PostSelf(6);
}

int32_t CImc::EmptyReplyStatus() const { return cameraStopAsked ? kImcUserStop : kImcEmptyReply; }

void CImc::NoteStop(const CMsgObject& m) {
  if (m.id != 1015 || failStatus != 0) return;
  std::lock_guard guard(counterLock);
  if (totalSize <= 0 || bytesReceived < totalSize) failStatus = kImcUserStop;
}

void CImc::PostSaveStarted(const CMsgObject& m) {
  ZeloFuncParam* request = node->FindRequestById(5004);
  if (!request) return;
  int32_t status = StatusOf(m);
  // Only the accepted OPEN starts the download; a lost connection is no success.
  const bool opened = m.sender && std::strcmp(m.sender, "IMC") == 0 && m.id == 3;
  if (status == 0 && !opened) status = kImcEmptyReply;
  request->nStatus = status;
  request->nCamHead = cameraHead;
  Post("API", 1013, request);
}

void CImc::EndSave(const CMsgObject& m) {
  int32_t status = StatusOf(m);
  bool complete;
  {
    std::lock_guard guard(counterLock);
    complete = totalSize > 0 && bytesReceived >= totalSize;
  }
  // A download that did not get every byte is not a success, whatever ended it.
  if (status == 0 && (!complete || failStatus != 0)) status = failStatus ? failStatus : kImcEmptyReply;
  if (!userBuffers) {
    if (file) {
      // A download stopped before its end keeps the part that came down under its name; one
      // that came whole but damaged is kept under the damaged name; any other failed one
      // leaves nothing.
      if (status == 0 || status == kImcUserStop) {
        if (!file->Commit()) {
          errno = file->Error();
          status = kImcDiskFull;
          Report(ImcOSException(__LINE__, "PKVD Write error."));
        }
      } else if (status == kImcDamagedData) {
        // Kept for the user to judge, never under the name of a good download.
        if (!file->CommitDamaged()) {
          errno = file->Error();
          Report(ImcOSException(__LINE__, "PKVD Write error."));
        }
      } else {
        file->Discard();
      }
      file.reset();
    }
    FreeSaveBuffers();
  }
  // In the user-buffer mode the slots stay until the next job: the event thread may still hand
  // the last one to the container.
  saving = false;
  ZeloFuncParamQ end(5006, 0, 0, status);
  end.nCamHead = cameraHead;
  Post("API", 1016, node->AddReply(end));
}

}  // namespace zelov56
