#include "zeloax3/IMC/Imc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "ulvolib/image/ReplacingFile.h"
#include "zeloax3/API/Api.h"
#include "zeloax3/SIO/Sio.h"
#include "zeloax3/Threads/ZeloThManage.h"
#include "zeloax3/Util/ZeloReg.h"

namespace zeloax3 {

namespace {

constexpr const char* kOsText = "os error occurred.";
constexpr std::int32_t kTotalSizeId = 1049;
constexpr std::int32_t kAbortId = 5006;
constexpr std::int32_t kProgressId = 5007;
constexpr std::int32_t kClosePriority = 6;
constexpr std::int32_t kFailurePriority = 1;

enum : std::int32_t {
  kEvConnect = 1,
  kEvConnectReady = 2,
  kEvDisconnect = 3,
  kEvSave = 5,
  kEvOpenFailed = 6,
  kEvOpened = 7,
  kEvBlock = 8,
  kEvClose = 10,
  kEvClosed = 11,
  kEvFailure = 12,
  kEvTerm = 13,
  kEvLastNode = 14,
  kEvConversion = 15,
  kEvHeaderRead = 16,
};

// Own steps carry their reason or node in the data word.
CImc& ImcOf(CxState* state) { return static_cast<CImcState*>(state)->Imc(); }

void ActionConnectToReady(CxState* state, void* data) {
  auto* s = static_cast<CImcState*>(state);
  s->Guard([&] { s->Imc().RegisterNode(Msg(data)); }, "CImcActionConnectToReady ");
}

void ActionOpenError(CxState* state, void* data) {
  auto* s = static_cast<CImcState*>(state);
  s->Guard([&] { s->Imc().ReplyOpenFailed(Msg(data)); }, "CImcActionOpenError ");
}

void ActionSaveToReady(CxState* state, void*) {
  auto* s = static_cast<CImcState*>(state);
  s->Guard([&] { ImcOf(state).ReplySaveEnded(); }, "CImcActionSaveToReady ");
}

// The two ends of a conversion save: the API channel's close answered with 1075, or a
// disconnect without an answer.
void ActionPkvdClosed(CxState* state, void*) {
  auto* s = static_cast<StFcBase*>(state);
  CImc& imc = s->Imc();
  RunGuarded(s->GetTracePrefix() + "CImcActPkvdClosed ", kImcOsError, kImcSource, kOsText,
             [&] { imc.EndConversionBefore(true); }, [&](const ulvoException& e) { imc.ReportFailure(e); });
}

void ActionFcSaveDisconnect(CxState* state, void*) {
  auto* s = static_cast<StFcBase*>(state);
  CImc& imc = s->Imc();
  RunGuarded(s->GetTracePrefix() + "CImcActFcSaveDisconnect ", kImcOsError, kImcSource, kOsText,
             [&] { imc.EndConversionBefore(false); }, [&](const ulvoException& e) { imc.ReportFailure(e); });
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process's file-creation mask, read without changing it (022 when it cannot be read).
mode_t CreationMask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("Umask:", 0) == 0)
      return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
  return 022;
}

bool WriteFully(int fd, const std::uint8_t* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// ---- states ----

CImcState::CImcState(Kind kind, const char* name, CThreadManager* owner)
    : CVeyTTStateBase("IMC", owner, name), kind(kind) {}

CImc& CImcState::Imc() const { return *static_cast<CImc*>(GetThread()); }

template <class Op>
void CImcState::Guard(Op&& operation, const char* label) {
  CImc& imc = Imc();
  RunGuarded([&] { return GetTracePrefix() + label; }, kImcOsError, kImcSource, kOsText, operation,
             [&](const ulvoException& e) { imc.ReportFailure(e); });
}

void CImcState::OnEnter(void* data) {
  WriteTrace();
  CMsgObject* message = Msg(data);
  switch (kind) {
    case Connect: Guard([&] { Imc().BeginConnect(message); }); break;
    case FileOpen: Guard([&] { Imc().OpenFile(message); }); break;
    case PkvdSave: Guard([&] { Imc().StartSave(); }); break;
    case FileClose: Guard([&] { Imc().CloseFile(message); }); break;
    case Disconnect: Guard([&] { Imc().DisconnectNode(message); }); break;
    default: break;
  }
}

void CImcState::OnExit(void* data) {
  if (kind == PkvdSave) Imc().EndArrivedBlocks();
  CVeyTTStateBase::OnExit(data);
}

void CImcState::OnEvent(std::int32_t event, void* data) {
  CMsgObject* message = Msg(data);
  switch (kind) {
    case Connect:
      if (event == kEvConnect) Guard([&] { Imc().RegisterNode(message); });
      break;
    case Ready:
      if (event == kEvConnect) Guard([&] { Imc().RegisterNode(message); });
      if (event == kEvClose) Guard([&] { Imc().ReplySaveEnded(); });
      // The API closes a conversion save whose transfer the camera did not start.
      if (event == kEvClosed) Guard([&] { Imc().ReplyConversionEnded(); });
      break;
    case PkvdSave:
      if (event == kEvBlock) Guard([&] { Imc().SaveBlock(message); });
      break;
    case FileClose:
      if (event == kEvBlock) Guard([&] { Imc().DiscardBlock(message); });
      if (event == kEvClose) Guard([&] { Imc().CloseFile(message); });
      break;
    case Error:
      if (event == kEvBlock) Guard([&] { Imc().SkipBlock(message); });
      break;
    case Disconnect:
      if (event == kEvDisconnect) Guard([&] { Imc().DisconnectNode(message); });
      // A block still coming back from the transport is taken out of its hands.
      if (event == kEvBlock) Guard([&] { Imc().DiscardBlock(message); });
      break;
    case FileOpen:
    case Term:
      break;
  }
}

// ---- handler ----

CImcHandler::CImcHandler(const char* name, CThreadManager* owner)
    : CVeyTTHandler(name, owner),
      connect(CImcState::Connect, "Connect", owner),
      ready(CImcState::Ready, "Ready", owner),
      fileOpen(CImcState::FileOpen, "FileOpen", owner),
      pkvdSave(CImcState::PkvdSave, "PkvdSave", owner),
      fileClose(CImcState::FileClose, "FileClose", owner),
      disconnect(CImcState::Disconnect, "Disconnect", owner),
      term(CImcState::Term, "Term", owner),
      error(CImcState::Error, "Error", owner),
      fcOpen(owner),
      fcClose(owner),
      fcRdHead(owner),
      fcFrames(owner) {
  translation = {{1001, 1}, {1002, 2},  {1003, 3},  {1004, 4},  {1009, 5},  {1072, 15},
                 {1053, 8}, {1010, 7},  {1016, 10}, {1017, 11}, {1005, 12}, {1006, 12}};
  idle.SetTransition(kEvConnect, &connect);
  idle.SetTransition(kEvTerm, &term);
  connect.SetTransition(kEvConnectReady, &ready, ActionConnectToReady);
  connect.SetTransition(kEvDisconnect, &disconnect);
  ready.SetTransition(kEvDisconnect, &disconnect);
  ready.SetTransition(kEvSave, &fileOpen);
  fileOpen.SetTransition(kEvOpened, &pkvdSave);
  fileOpen.SetTransition(kEvOpenFailed, &ready, ActionOpenError);
  fileOpen.SetTransition(kEvClose, &fileClose);
  fileOpen.SetTransition(kEvDisconnect, &disconnect);
  pkvdSave.SetTransition(kEvClose, &fileClose);
  pkvdSave.SetTransition(kEvFailure, &error);
  pkvdSave.SetTransition(kEvDisconnect, &disconnect);
  fileClose.SetTransition(kEvClosed, &ready, ActionSaveToReady);
  fileClose.SetTransition(kEvDisconnect, &disconnect);
  error.SetTransition(kEvClose, &fileClose);
  error.SetTransition(kEvDisconnect, &disconnect);
  disconnect.SetTransition(kEvLastNode, &idle);
  // The conversion save.
  ready.SetTransition(kEvConversion, &fcOpen);
  fcOpen.SetTransition(kEvOpened, &fcRdHead);
  fcOpen.SetTransition(kEvClose, &fcClose);
  fcOpen.SetTransition(kEvDisconnect, &disconnect, ActionFcSaveDisconnect);
  fcRdHead.SetTransition(kEvHeaderRead, &fcFrames);
  fcRdHead.SetTransition(kEvClose, &fcClose);
  fcRdHead.SetTransition(kEvClosed, &ready, ActionPkvdClosed);
  fcRdHead.SetTransition(kEvDisconnect, &disconnect, ActionFcSaveDisconnect);
  fcFrames.SetTransition(kEvClose, &fcClose);
  fcFrames.SetTransition(kEvClosed, &ready, ActionPkvdClosed);
  fcFrames.SetTransition(kEvDisconnect, &disconnect, ActionFcSaveDisconnect);
  fcClose.SetTransition(kEvClosed, &ready);
  fcClose.SetTransition(kEvDisconnect, &disconnect, ActionFcSaveDisconnect);
}

// ---- channel ----

CImc::CImc(CZeloThreadManager* owner)
    : CVeyTTThread("IMC", &handler_, owner), node_(owner), handler_("IMC", owner) {
  handler_.thread = this;
  loopErrorCode = kImcOsError;
  pkvSaveMode_ = ReadZeloDword(kAviDownloadKey, "PkvSaveMode") == 1;
}

CImc::~CImc() {
  CloseOutput(false);
  // A conversion the channel's end cut off: what was written is closed as a whole output.
  if (converter_) {
    try {
      converter_->EndOutput();
    } catch (const ulvoException& e) {
      node_->TraceError(e);
    } catch (const std::exception& e) {
      node_->WriteErrLog(std::string("IMC: conversion output not closed: ") + e.what());
    }
    converter_.reset();
  }
  ring_.Clear();
  for (ZeloBdpParam* request : strays_) delete request;
}

void CImc::BindChannels() {
  for (const char* peer : {"API", "IMC", "SIO"}) {
    try {
      AddChannel(peer);
    } catch (const CThreadManager::XFind&) {
      node_->WriteActLog(std::string("IMC: no channel ") + peer);
    }
  }
  transport_ = dynamic_cast<CSio*>(node_->FindChannel("SIO"));
}

void CImc::SignalStop() {
  EndArrivedBlocks();
  CVeyTTThread::SignalStop();
}

// ---- caller buffers and requests ----

void CImc::AddSaveBuffer(std::uintptr_t address, std::uint32_t size) {
  std::lock_guard guard(bufferListLock_);
  callerBuffers_.push_back({address, size});
}

void CImc::ClearSaveBuffers() {
  std::lock_guard guard(bufferListLock_);
  callerBuffers_.clear();
}

std::size_t CImc::SaveBufferCount() const {
  std::lock_guard guard(bufferListLock_);
  return callerBuffers_.size();
}

ZeloBdpParam* CImc::TakeRequest() {
  std::lock_guard guard(ringLock_);
  ZeloBdpParam* request = ring_.Acquire();
  if (request) request->state = 1;
  return request;
}

void CImc::ReleaseBuffer(ZeloBdpParam* request) {
  if (request == nullptr) return;
  std::lock_guard guard(ringLock_);
  if (ring_.Contains(request)) {
    request->state = 0;
    ring_.Release(request);
    return;
  }
  // A request of an earlier save that was still out when its ring was emptied.
  for (auto it = strays_.begin(); it != strays_.end(); ++it)
    if (*it == request) {
      delete request;
      strays_.erase(it);
      return;
    }
}

void CImc::SendRequest(ZeloBdpParam* request, std::uint32_t argument) {
  request->state = 1;
  request->requestedSize = blockSize_;
  request->received = 0;
  request->argument = argument;
  // Straight to the recorded-data pair where the transport takes it so: the request goes out
  // from this thread, waiting for no other thread's turn (nor behind a command list the
  // transport is sending).
  if (transport_ == nullptr || !transport_->PassPkvdRequest(request)) Post("SIO", 1013, request);
}

bool CImc::PostBlockRequest(std::uint32_t argument) {
  if (blockSize_ == 0) return false;
  ZeloBdpParam* request = TakeRequest();
  if (request == nullptr) return false;
  SendRequest(request, argument);
  return true;
}

bool CImc::Returned(ZeloBdpParam* request) {
  std::lock_guard guard(ringLock_);
  if (ring_.Contains(request)) return true;
  for (auto it = strays_.begin(); it != strays_.end(); ++it)
    if (*it == request) {
      delete request;
      strays_.erase(it);
      break;
    }
  return false;
}

void CImc::DropRequests() {
  std::lock_guard guard(ringLock_);
  for (auto& slot : ring_.Slots()) {
    if (slot.item && slot.used && slot.item->state != 0)
      strays_.push_back(slot.item);  // the transport, the container or a queued 1053 holds it
    else
      delete slot.item;
    slot.item = nullptr;
  }
  ring_.Slots().clear();
}

std::uint32_t CImc::RequestsOut() {
  std::lock_guard guard(ringLock_);
  std::uint32_t out = 0;
  for (const auto& slot : ring_.Slots())
    if (slot.item && slot.item->state == 1) ++out;
  return out;
}

bool CImc::WantsAnotherRequest() {
  const std::uint32_t out = RequestsOut();
  if (out == 0) return true;
  // The camera takes as many tokens at once as the pair announces; one of them is left for the
  // command lists, which go out meanwhile.
  if (out + 1 >= bufferCount_) return false;
  const std::uint64_t asked = static_cast<std::uint64_t>(bytesRead_) + std::uint64_t{out} * blockSize_;
  return asked < static_cast<std::uint64_t>(totalSize_);
}

void CImc::FillRequests() {
  while (WantsAnotherRequest() && PostBlockRequest(0)) {
  }
}

bool CImc::AllIdle() {
  std::lock_guard guard(ringLock_);
  for (const auto& slot : ring_.Slots())
    if (slot.item && slot.item->state == 1) return false;
  return true;
}

// ---- messages to the API channel ----

CZeloThreadManager* CImc::TargetNode() const { return node_->GetNodeManager(currentNode_); }

void CImc::PostApi(std::int32_t id, void* data) {
  const auto it = nodeQueues_.find(currentNode_);
  if (it == nodeQueues_.end()) {
    char text[48];
    std::snprintf(text, sizeof text, "Camera port = %d", currentNode_);
    throw ulvoException(kImcSource, __LINE__, kImcNoApiQueue, 0,
                        std::string(text) + "API MessageQue Not Find.");
  }
  it->second->Post(CMsgObject(name, id, 0, data), kNormalPriority, true, false);
}

ZeloFuncParam* CImc::PushProgress(ZeloBdpParam* block, std::int64_t bytes) {
  ZeloFuncParamQ progress(kProgressId, bytes, kStatusNew, progressSequence_++ & 0x7FFFFFFF);
  progress.block = reinterpret_cast<std::intptr_t>(block);
  return TargetNode()->PushParameter(progress);
}

void CImc::ReportFailure(const ulvoException& error) {
  ReportError(error, true);
  Post("IMC", kEvFailure, IntData(error.osError), kFailurePriority);
}

// ---- connection ----

void CImc::BeginConnect(CMsgObject* message) {
  const auto head = static_cast<std::uint16_t>(DataInt(MsgData(message)));
  if (auto* sio = dynamic_cast<CSio*>(node_->FindChannel("SIO"))) {
    if (const v3link::CCtlTkp* tkp = sio->GetTokenPort(1)) {
      blockSize_ = tkp->MaxTokenSize();
      bufferCount_ = tkp->NumToken() > 1 ? tkp->NumToken() : 2;
    }
  }
  node_->GetNodeManager(head)->saveBufferMaxSize = blockSize_.load();
  currentNode_ = head;
  Post("IMC", kEvConnectReady, IntData(head));
}

void CImc::RegisterNode(CMsgObject* message) {
  const auto head = static_cast<std::uint16_t>(DataInt(MsgData(message)));
  CZeloThreadManager* target = node_->GetNodeManager(head);
  target->saveBufferMaxSize = blockSize_.load();
  ulvo::CMessageQueue* queue = target->GetChannelQueue("API");
  nodeQueues_[head] = queue;
  queue->Post(CMsgObject(name, 1002, 0, nullptr), kNormalPriority, true, false);
}

// ---- saving ----

void CImc::OpenFile(CMsgObject* message) {
  const auto* request = static_cast<const CIfApiImc*>(MsgData(message));
  if (request == nullptr) {
    Post("IMC", kEvOpenFailed, IntData(kReasonCreate));
    return;
  }
  currentNode_ = static_cast<std::uint16_t>(request->node);
  CZeloThreadManager* target = TargetNode();
  ZeloFuncParam total;
  totalSize_ = target->catalogue.Get(kTotalSizeId, total) ? total.quadValue : 0;
  if (totalSize_ < 0) totalSize_ = 0;
  bytesRead_ = 0;
  bytesWritten_ = 0;
  check_ = {};
  writeFailed_ = false;
  closeRetries_ = 0;
  memorySave_ = target->saveMethod == kMemorySave;
  if (memorySave_) {
    if (SaveBufferCount() != 0) {
      Post("IMC", kEvOpened);
      return;
    }
    Post("IMC", kEvOpenFailed, IntData(kReasonCreate));
    target->ReportError(name, ulvoException(kImcSource, __LINE__, kImcOsError, 0,
                                            std::string("not entried save buffers.") + kOsText),
                        true);
    return;
  }
  path_ = request->path;
  const std::string directory = DirectoryOf(path_);
  const std::string folder = directory.empty() ? std::string(".") : directory;
  char sizeText[64];
  std::snprintf(sizeText, sizeof sizeText, "File total size = %" PRId64 "\n", totalSize_);
  // The free space is checked before anything is created, so a disk too small keeps no file.
  struct statvfs fs {};
  if (BaseOf(path_).empty() || ::statvfs(folder.c_str(), &fs) != 0) {
    const int osError = errno;
    Post("IMC", kEvOpenFailed, IntData(kReasonCreate));
    target->ReportError(name, ulvoException(kImcSource, __LINE__, kImcOsError, osError,
                                            std::string("PKVD Create error.") + kOsText),
                        true);
    return;
  }
  const auto available = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
  if (available < static_cast<std::uint64_t>(totalSize_)) {
    Post("IMC", kEvOpenFailed, IntData(kReasonDiskFull));
    // The system's number for a full volume (39, the other platform's, is another error here).
    target->ReportError(name, ulvoException(kImcSource, __LINE__, kImcDiskFull, ENOSPC,
                                            std::string(sizeText) + "not enough empty disk space."),
                        true);
    return;
  }
  // The bytes go to a hidden file of the same folder until the save is complete.
  std::string pattern = folder + "/." + BaseOf(path_) + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  file_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (file_ < 0) {
    const int osError = errno;
    Post("IMC", kEvOpenFailed, IntData(kReasonCreate));
    target->ReportError(this->name, ulvoException(kImcSource, __LINE__, kImcOsError, osError,
                                                  std::string("PKVD Create error.") + kOsText),
                        true);
    return;
  }
  tempPath_ = name.data();
  // The recording's room is taken on the disk at once, its size staying what has been written,
  // so that the file system need not reserve it page by page while the blocks stream in. A file
  // system that cannot do so (or a disk that filled meanwhile) leaves it to the writes, whose
  // failures end the save as before.
  if (totalSize_ > 0 && ::fallocate(file_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(totalSize_)) != 0) {
    char text[96];
    std::snprintf(text, sizeof text, "PKVD room not reserved (errno %d); the writes take it.", errno);
    node_->WriteActLog(text);
  }
  Post("IMC", kEvOpened);
}

void CImc::ReplyOpenFailed(CMsgObject* message) {
  const std::int32_t reason = DataInt(MsgData(message));
  CZeloThreadManager* target = TargetNode();
  ZeloFuncParam abort = target->catalogue.Find(kAbortId);
  abort.funcId = kAbortId;
  abort.type = ZFP_LONG;
  abort.longValue = reason;
  abort.status = reason;
  PostApi(1011, target->PushParameter(abort));
}

void CImc::ReplyConversionEnded() { PostFcClosed(0); }

void CImc::StartSave() {
  std::lock_guard guard(saveLock_);
  arrivedBlocks_ = false;
  heldProgress_ = 0;
  Post("SIO", 1064);
  DropRequests();
  const std::uint32_t size = blockSize_;
  if (memorySave_) {
    std::lock_guard guard(bufferListLock_);
    for (const CallerBuffer& b : callerBuffers_) {
      auto* request = new ZeloBdpParam(reinterpret_cast<std::uint8_t*>(b.address), b.size);
      ring_.Add(request);
    }
  } else {
    // One buffer more than the requests kept out: the block being written.
    const std::uint32_t buffers = bufferCount_;
    for (std::uint32_t i = 0; i < buffers; ++i) {
      auto* request = new OwnedRequest();
      request->storage.reset(new std::uint8_t[size]);
      request->buffer = request->storage.get();
      request->capacity = request->requestedSize = size;
      ring_.Add(request);
    }
  }
  // From its first request on, a file save's blocks are taken where they arrive
  // (BlockArrived); the lock keeps them until the API channel has the file's opening (1010).
  const auto api = nodeQueues_.find(currentNode_);
  saveQueue_ = api != nodeQueues_.end() ? api->second : nullptr;
  arrivedBlocks_ = !memorySave_ && blockSize_ != 0 && transport_ != nullptr && saveQueue_ != nullptr;
  try {
    if (memorySave_)
      PostBlockRequest(0);  // the container asks for the others as it takes the blocks
    else
      FillRequests();
    PostApi(1010, IntData(static_cast<std::int32_t>(totalSize_ & 0xFFFFFFFF)));
  } catch (...) {
    arrivedBlocks_ = false;
    throw;
  }
}

void CImc::EndArrivedBlocks() {
  // Waits for a block being taken on the receiving thread: from here on the file and the
  // counts are this thread's alone.
  std::lock_guard guard(saveLock_);
  arrivedBlocks_ = false;
  WakeHeldProgress();
}

void CImc::WakeForHeldProgress() {
  if (heldProgress_.load() == 0) return;
  std::lock_guard guard(saveLock_);
  WakeHeldProgress();
}

void CImc::WakeHeldProgress() {
  if (heldProgress_.exchange(0) != 0 && saveQueue_ != nullptr) saveQueue_->Set();
}

bool CImc::BlockArrived(ZeloBdpParam* request) {
  if (request == nullptr || request->received == 0) return false;
  std::lock_guard guard(saveLock_);
  if (!arrivedBlocks_) return false;
  {
    // A request of an earlier save is left to the channel, which deletes it.
    std::lock_guard ring(ringLock_);
    if (!ring_.Contains(request) || request->state != 1) return false;
  }
  request->state = 2;  // back from the transport
  CountIn(*request);
  RunGuarded([this] { return handler_.pkvdSave.GetTracePrefix(); }, kImcOsError, kImcSource, kOsText,
             [&] { SaveArrivedBlock(request); },
             [&](const ulvoException& e) {
               // The channel takes the failure (to Error) before the blocks behind it, which
               // then go to it.
               arrivedBlocks_ = false;
               if (request->state == 2) ReleaseBuffer(request);
               ReportFailure(e);
             });
  return true;
}

void CImc::SaveArrivedBlock(ZeloBdpParam* request) {
  // A free buffer's request goes out before this block is written, so that the camera keeps
  // as many requests while the file takes the block.
  FillRequests();
  if (!WriteBlock(*request)) {
    const int osError = errno;
    writeFailed_ = true;
    throw ulvoException(kImcSource, __LINE__, kImcOsError, osError, std::string("PKVD Write error.") + kOsText);
  }
  // Every block has its report; the first, every kProgressWakeEvery-th and the completing one
  // wake the API channel, which then takes the ones before them too.
  const bool wake = bytesWritten_ == request->received || bytesWritten_ >= totalSize_ ||
                    heldProgress_.load() + 1 >= kProgressWakeEvery;
  saveQueue_->Post(CMsgObject(name, 1022, 0, PushProgress(nullptr, bytesWritten_)), kNormalPriority, wake, false);
  heldProgress_ = wake ? 0 : heldProgress_.load() + 1;
  // The block's request goes out again while the bytes asked for do not cover the total.
  if (WantsAnotherRequest())
    SendRequest(request, request->received);
  else
    ReleaseBuffer(request);
}

void CImc::CountIn(const ZeloBdpParam& request) {
  bytesRead_ += request.received;
  if (!node_->ActLogOn()) return;
  char text[64];
  std::snprintf(text, sizeof text, "PKVD Read Bytes %d\n", static_cast<std::int32_t>(bytesRead_));
  node_->WriteActLog(text);
}

void CImc::SaveBlock(CMsgObject* message) {
  auto* request = static_cast<ZeloBdpParam*>(MsgData(message));
  std::unique_lock guard(saveLock_);
  if (!TakeBlock(request)) return;
  // No request is out: nothing arrives meanwhile, and the wait holds nobody up.
  guard.unlock();
  std::this_thread::sleep_for(std::chrono::milliseconds(kEmptyBlockRetryMs));
  guard.lock();
  SendRequest(request, 0);
  if (!memorySave_) FillRequests();
}

bool CImc::TakeBlock(ZeloBdpParam* request) {
  if (request == nullptr || !Returned(request)) return false;
  request->state = 2;  // back from the transport
  CountIn(*request);
  bool posted = false;
  if (memorySave_) posted = PostBlockRequest(request->received);
  if (request->received != 0) {
    if (memorySave_) {
      // The container consumes the block and gives the request back (ReleaseBuffer).
      PostApi(1022, PushProgress(request, bytesRead_));
      return false;
    }
    // A free buffer's request goes out before this block is written, so that the camera
    // keeps as many requests while the file takes the block.
    if (blockSize_ != 0) FillRequests();
    const bool written = WriteBlock(*request);
    const int osError = errno;
    if (!written) {
      writeFailed_ = true;
      ReleaseBuffer(request);
      throw ulvoException(kImcSource, __LINE__, kImcOsError, osError,
                          std::string("PKVD Write error.") + kOsText);
    }
    PostApi(1022, PushProgress(nullptr, bytesWritten_));
    if (blockSize_ == 0) {
      ReleaseBuffer(request);
      return false;
    }
    // The block's request goes out again while the bytes asked for do not cover the total
    // (and always when it is the last one out: the save ends when the API closes it).
    if (WantsAnotherRequest())
      SendRequest(request, request->received);
    else
      ReleaseBuffer(request);
    FillRequests();  // those set aside while the camera had no data
    return false;
  }
  // The camera has no data yet: the progress held back reaches the API channel now.
  if (!memorySave_) WakeHeldProgress();
  if (!memorySave_ && blockSize_ != 0 && RequestsOut() != 0) {
    // The camera has no data yet: the requests still out will come back so too. The last of
    // them waits, then they all go out again, so that the wait is not taken once per request.
    ReleaseBuffer(request);
    return false;
  }
  if (blockSize_ != 0 && !(memorySave_ && posted)) return true;
  ReleaseBuffer(request);
  return false;
}

bool CImc::WriteBlock(const ZeloBdpParam& request) {
  if (!WriteFully(file_, request.buffer, request.received)) return false;
  check_.Feed(request.buffer, request.received);
  bytesWritten_ += request.received;
  return true;
}

void CImc::CloseOutput(bool complete, bool damaged) {
  if (file_ < 0) return;
  bool renamed = false;
  if (complete) {
    // The temporary was made private; the recorded file gets the mode a new file would get.
    ::fchmod(file_, 0666 & ~CreationMask());
    const std::string name = damaged ? ulvo::DamagedPathOf(path_) : path_;
    renamed = ::fsync(file_) == 0 && ::close(file_) == 0 &&
              ::rename(tempPath_.c_str(), name.c_str()) == 0;
    if (!renamed) {
      const int osError = errno;
      ReportError(ulvoException(kImcSource, __LINE__, kImcOsError, osError,
                                std::string("PKVD Close error.") + kOsText),
                  true);
    }
  } else {
    ::close(file_);
  }
  file_ = -1;
  if (!renamed) ::unlink(tempPath_.c_str());
  tempPath_.clear();
}

void CImc::CloseFile(CMsgObject* message) {
  if (memorySave_) {
    Post("SIO", 1065, nullptr);
    Post("IMC", kEvClosed, MsgData(message), kClosePriority);
    return;
  }
  if (!AllIdle() && closeRetries_ < kCloseRetryLimit) {
    ++closeRetries_;
    std::this_thread::sleep_for(std::chrono::milliseconds(kCloseRetryMs));
    Post("IMC", kEvClose, MsgData(message), kClosePriority);
    return;
  }
  Post("SIO", 1065, nullptr);
  // Complete means in the file: a block dropped on its way in does not count.
  const bool complete = !writeFailed_ && bytesWritten_ >= totalSize_;
  if (file_ >= 0 && !complete && !writeFailed_) {
    char text[128];
    std::snprintf(text, sizeof text, "PKVD transfer ended at %" PRId64 " of %" PRId64 " bytes.",
                  bytesWritten_, totalSize_);
    ReportError(ulvoException(kImcSource, __LINE__, kImcOsError, 0, text), true);
  }
  // A save that wrote every byte announced is whole only when those bytes are the whole
  // recording: its check values match, and no more came than announced.
  using Verdict = jd_pkvd_fc::PkvdStreamCheck::Verdict;
  const bool written = file_ >= 0 && complete && (bytesWritten_ > 0 || totalSize_ > 0);
  const Verdict verdict = written ? check_.Finish() : Verdict::kIntact;
  const bool more = written && verdict == Verdict::kIntact && bytesWritten_ > totalSize_;
  const bool damaged = verdict != Verdict::kIntact || more;
  if (damaged)
    ReportError(ulvoException(kImcSource, __LINE__, kImcOsError, EBADMSG,
                              (more ? check_.OverrunFinding(static_cast<std::uint64_t>(totalSize_))
                                    : check_.Finding(verdict)) +
                                  " The download is kept as " + ulvo::DamagedPathOf(path_) + " "),
                true);
  CloseOutput(complete, damaged);
  DropRequests();
  Post("IMC", kEvClosed, MsgData(message), kClosePriority);
}

void CImc::DiscardBlock(CMsgObject* message) {
  auto* request = static_cast<ZeloBdpParam*>(MsgData(message));
  if (request == nullptr || !Returned(request)) return;
  bytesRead_ += request->received;
  // A block of a file save that comes back while the save closes still belongs to the
  // recording (the camera's end notice can overtake its last block): it goes into the file.
  if (!memorySave_ && file_ >= 0 && !writeFailed_ && request->received != 0 &&
      bytesWritten_ < totalSize_) {
    if (WriteBlock(*request)) {
      PostApi(1022, PushProgress(nullptr, bytesWritten_));
    } else {
      const int osError = errno;
      writeFailed_ = true;
      ReportError(ulvoException(kImcSource, __LINE__, kImcOsError, osError,
                                std::string("PKVD Write error.") + kOsText),
                  true);
    }
  }
  ReleaseBuffer(request);
}

void CImc::ReplySaveEnded() { PostApi(1017); }

void CImc::SkipBlock(CMsgObject* message) {
  auto* request = static_cast<ZeloBdpParam*>(MsgData(message));
  if (request == nullptr || !Returned(request)) return;
  bytesRead_ += request->received;
  if (ZeloBdpParam* next = TakeRequest()) SendRequest(next, request->received);
  ReleaseBuffer(request);
}

void CImc::DisconnectNode(CMsgObject* message) {
  const auto head = static_cast<std::uint16_t>(DataInt(MsgData(message)));
  const auto it = nodeQueues_.find(head);
  ulvo::CMessageQueue* queue =
      it != nodeQueues_.end() ? it->second : node_->GetNodeManager(head)->GetChannelQueue("API");
  queue->Post(CMsgObject(name, 1004, 0, nullptr), kNormalPriority, true, false);
  if (it != nodeQueues_.end()) nodeQueues_.erase(it);
  if (!nodeQueues_.empty()) return;
  CloseOutput(false);
  DropRequests();
  Post("IMC", kEvLastNode);
}

}  // namespace zeloax3
