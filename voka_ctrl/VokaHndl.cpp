#include "voka_ctrl/VokaHndl.h"

#include <cerrno>
#include <chrono>
#include <exception>
#include <thread>

#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/winregs.h"
#include "voka_ctrl/VokaErrors.h"
#include "voka_ctrl/VokaStates.h"

namespace voka_ctrl {

namespace {

constexpr uint32_t kSystemCodeLimit = 0x1000000;
constexpr int32_t kUnclassifiedDrp = 101;
constexpr size_t kShortLogFolder = 3;  // a log folder text shorter than this selects the default

}  // namespace

DrpCode DrpCodeOf(const ulvo::ulvoException& e) {
  if (e.osError != 0) return {e.osError < static_cast<int32_t>(kSystemCodeLimit) ? 2 : 1, e.osError};
  return {1, e.code};
}

// ---- construction ----

CVokaHndl::CVokaHndl(CVokaOwner& owner, std::string clsid) : owner_(owner) {
  camData_ = std::make_unique<CV4CamData>(clsid);
  ulvo::CRreg key(kZeloRegistryKey, ulvo::HKEY_LOCAL_MACHINE);
  uint32_t value = 0;
  if (key.QueryDword(kRecendTimerValue, value) == 0) recendTimer_ = value;
  if (key.QueryDword(kMQTimerValue, value) == 0) mqTimer_ = value;
  waits_.Add(queue_.handle);
  waits_.Add(stopEvent_.handle);
  CreateStates();
}

void CVokaHndl::CreateStates() {
  auto make = [this]<class S>(S*) {
    auto state = std::make_unique<S>(*this);
    S* p = state.get();
    states_.push_back(std::move(state));
    return p;
  };
  StIdle* idle = make(static_cast<StIdle*>(nullptr));
  StReady* ready = make(static_cast<StReady*>(nullptr));
  StView* view = make(static_cast<StView*>(nullptr));
  StArmBusy* armBusy = make(static_cast<StArmBusy*>(nullptr));
  StArm* arm = make(static_cast<StArm*>(nullptr));
  StRec* rec = make(static_cast<StRec*>(nullptr));
  StPlay* play = make(static_cast<StPlay*>(nullptr));
  StSaveBlk* saveBlk = make(static_cast<StSaveBlk*>(nullptr));
  StSaveRaw* saveRaw = make(static_cast<StSaveRaw*>(nullptr));
  StError* error = make(static_cast<StError*>(nullptr));
  StWB* wb = make(static_cast<StWB*>(nullptr));
  StBB* bb = make(static_cast<StBB*>(nullptr));
  StWB2* wb2 = make(static_cast<StWB2*>(nullptr));
  StBB2* bb2 = make(static_cast<StBB2*>(nullptr));

  using namespace Key;
  idle->SetTransition(kConnected, ready);
  ready->SetTransition(Msg::kDisconnect, idle);
  ready->SetTransition(kToView, view);
  ready->SetTransition(kPlaying, play);
  ready->SetTransition(kSaveStarted, saveBlk);
  ready->SetTransition(kError, error);
  ready->SetTransition(Msg::kBlackBalance, bb);
  ready->SetTransition(Msg::kWhiteBalance, wb);
  ready->SetTransition(Msg::kArm, arm);
  view->SetTransition(Msg::kDisconnect, idle);
  view->SetTransition(kError, error);
  view->SetTransition(kToReady, ready);
  view->SetTransition(Msg::kArm, armBusy);
  view->SetTransition(Msg::kBlackBalance, bb2);
  view->SetTransition(Msg::kWhiteBalance, wb2);
  armBusy->SetTransition(kArmed, arm);
  arm->SetTransition(Msg::kDisconnect, idle);
  arm->SetTransition(kError, error);
  arm->SetTransition(kRecording, rec);
  arm->SetTransition(kToReady, ready);
  rec->SetTransition(Msg::kDisconnect, idle);
  rec->SetTransition(kError, error);
  rec->SetTransition(kRecordingEnded, ready);
  play->SetTransition(Msg::kDisconnect, idle);
  play->SetTransition(kToReady, ready);
  saveBlk->SetTransition(Msg::kDisconnect, idle);
  saveBlk->SetTransition(kToReady, ready);
  saveBlk->SetTransition(kBlackDone, saveRaw);
  saveBlk->SetTransition(kSaveEnded, ready);
  saveRaw->SetTransition(Msg::kDisconnect, idle);
  saveRaw->SetTransition(kToReady, ready);
  saveRaw->SetTransition(kSaveEnded, ready);
  for (StWB* balance : {wb, static_cast<StWB*>(bb)}) {
    balance->SetTransition(Msg::kDisconnect, idle);
    balance->SetTransition(kToReady, ready);
  }
  for (StWB* balance : {static_cast<StWB*>(wb2), static_cast<StWB*>(bb2)}) {
    balance->SetTransition(Msg::kDisconnect, idle);
    balance->SetTransition(kToView, view);
  }
  current_ = idle;  // without its entry
}

CVokaHndl::~CVokaHndl() {
  current_ = nullptr;
  states_.clear();
  close_logs();
  ReleaseErrorLog();
}

// ---- client-side operations ----

void CVokaHndl::Post(int32_t id, CVokaParam* slot) { queue_.Post(CVokaMsg(id, slot), kPriority, true); }

void CVokaHndl::SetConnectTexts(const std::string& device, const std::string& node,
                                std::shared_ptr<CVokaErrLog> errLog) {
  std::lock_guard guard(textLock_);
  deviceText_ = device;
  nodeText_ = node;
  pendingErrLog_ = std::move(errLog);
}

void CVokaHndl::SetLogFolder(const std::string& folder) {
  std::lock_guard guard(textLock_);
  logFolder_ = folder;
}

void CVokaHndl::SetSaveFileName(const std::string& name) {
  std::lock_guard guard(textLock_);
  saveFileName_ = name;
}

std::string CVokaHndl::SaveFileName() const {
  std::lock_guard guard(textLock_);
  return saveFileName_;
}

std::string CVokaHndl::StateName() const {
  const CVokaState* state = current_.load();
  return state ? state->name : "";
}

void CVokaHndl::ParameterChanged(int id, const std::string& text) {
  owner_.Fire_ParameterChanged(static_cast<int16_t>(id), text);
}

// ---- logs ----

void CVokaHndl::OpenLogs() {
  std::string node, folder;
  std::shared_ptr<CVokaErrLog> errLog;
  {
    std::lock_guard guard(textLock_);
    node = nodeText_;
    folder = logFolder_;
    errLog = std::move(pendingErrLog_);
  }
  // A connect after a failed one starts fresh logs, as the object's own logs do.
  close_logs();
  ReleaseErrorLog();
  errLog_ = std::move(errLog);
  camData_->SetErrorLog(errLog_.get());
  camData_->Remote().SetErrorLog(errLog_.get());
  const std::string where = folder.size() < kShortLogFolder ? std::string() : folder;
  actLog_ = std::make_unique<CVokaActLog>(node);
  actLog_->Open(where);
  camData_->Remote().OpenCommandLog(node, where);
}

void CVokaHndl::close_logs() {
  if (actLog_) {
    actLog_->Close();
    actLog_.reset();
    ulvo::DebugOutput("\n CVokaHndl::close_logs() --- Closed action log.\n");
  }
  if (camData_) camData_->Remote().close_cmd_log();
}

void CVokaHndl::ReleaseErrorLog() {
  if (camData_) {
    camData_->SetErrorLog(nullptr);
    camData_->Remote().SetErrorLog(nullptr);
  }
  errLog_.reset();  // the object may hold the log still; the last owner closes it
}

void CVokaHndl::LogError(const ulvo::ulvoException& e) {
  if (errLog_) errLog_->ErrorLine(e);
  ulvo::DebugOutput("CVokaHndl: %s (%s:%d)\n", e.message.c_str(), e.file ? e.file : "", e.line);
}

void CVokaHndl::LogUnclassified(const char* what, const char* file, int line) {
  LogError(ulvo::ulvoException(file, line, 0, 0, std::string("VokaIF unclassified failure: ") + what));
}

// ---- completion ----

int32_t CVokaHndl::CommandEndCode(int32_t id, int32_t paramId) {
  switch (id) {
    case Msg::kView:
    case Msg::kArm:
    case Msg::kRec:
    case Msg::kLPlay:
    case Msg::kStop: return CmdCode::kMode;
    case Msg::kSave: return CmdCode::kSave;
    case Msg::kSetParameter: return paramId;
    case Msg::kLiveStart: return CmdCode::kLiveStart;
    case Msg::kLiveStop: return CmdCode::kLiveStop;
    default: return CmdCode::kNone;
  }
}

void CVokaHndl::ReportError(int32_t id, int32_t type, int32_t code) {
  if (id == Msg::kSave) owner_.Fire_DrpError(type, code);
}

// ---- the worker loop ----

uint32_t CVokaHndl::ThreadHandlerProc() {
  const uint32_t timeout = mqTimer_;
  ulvo::DebugOutput("Start --> CVokaHndl::ThreadHandlerProc()\n");
  while (!stop_.load()) {
    const uint32_t result = waits_.Wait(false, timeout);
    if (result == ulvo::WAIT_OBJECT_0) {
      ProcessQueue();
    } else if (result == ulvo::WAIT_OBJECT_0 + 1) {
      stop_ = true;
    } else if (result == ulvo::WAIT_TIMEOUT) {
      Tick();
    } else {
      static constexpr char kInvalid[] = "CVokaHndl::ThreadHandlerProc() - Invalid Event occurred.";
      if (errLog_) errLog_->WriteLine(kInvalid);
      ulvo::DebugOutput("%s\n", kInvalid);
    }
  }
  ulvo::DebugOutput("Done --> CVokaHndl::ThreadHandlerProc()\n");
  return 0;
}

void CVokaHndl::Tick() {
  try {
    std::lock_guard guard(camData_->Lock());
    current_ = static_cast<CVokaState*>(current_.load()->HandleEvent(Msg::kTick, nullptr));
  } catch (const VokaRemoteError& e) {
    LogError(e);
  } catch (const ulvo::ulvoException& e) {
    LogError(e);
  } catch (const std::exception& e) {
    LogUnclassified(e.what(), __FILE__, __LINE__);
  } catch (...) {
    LogUnclassified("unknown exception", __FILE__, __LINE__);
  }
}

void CVokaHndl::ProcessQueue() {
  CVokaMsg message;
  // The event resets itself on the wake-up, so the whole queue is served now, including what
  // the messages themselves post (a save's steps).
  while (queue_.Pop(message)) ProcessMessage(message);
}

void CVokaHndl::Fail(int32_t id, const ulvo::ulvoException* e, DrpCode drp, int32_t code, int32_t status) {
  if (e) LogError(*e);
  ReportError(id, drp.type, drp.code);
  if (code != CmdCode::kNone) owner_.Fire_CommandEnd(code, status, 0);
}

void CVokaHndl::ProcessMessage(const CVokaMsg& message) {
  const int32_t id = message.id;
  CVokaParam* slot = message.param;
  const int32_t paramId = slot ? slot->id : 0;
  const bool connected = camData_->IsConnected();

  if (id == Msg::kConnect && !connected) {
    try {
      OpenLogs();
    } catch (const ulvo::ulvoException& e) {
      LogError(e);
    }
  }
  CVokaState* before = current_.load();
  if (actLog_) actLog_->ActionLine(before->name, message);

  const int32_t code = CommandEndCode(id, paramId);
  using namespace CmdStatus;
  try {
    int32_t status = kOk;
    if (connected ? id != Msg::kConnect : id == Msg::kConnect) {
      std::lock_guard guard(camData_->Lock());
      current_ = static_cast<CVokaState*>(before->HandleEvent(id, slot));
    } else if (!connected) {
      status = kNotConnected;
    }
    if (code != CmdCode::kNone) {
      int32_t reported = code;
      if (id == Msg::kStop && (before->Mode() == Mode::kSaveBlk || before->Mode() == Mode::kSaveRaw))
        reported = CmdCode::kSaveStop;
      // A white balance started by this Set answers when it has ended (SETWB, SETWB2).
      const bool balanceStarted =
          status == kOk && (paramId == 2021 || paramId == 3021) && slot && slot->text == "SET";
      if (!balanceStarted) owner_.Fire_CommandEnd(reported, status, 0);
    }
  } catch (const VokaFaildBlkDataAlloc& e) {
    Fail(id, &e, {2, e.osError}, CmdCode::kSaveStop, kBlockAlloc);
  } catch (const VokaNotEnoughDiskSpace& e) {
    Fail(id, &e, {1, kDiskSpace}, CmdCode::kSaveStop, kDiskSpace);
  } catch (const VokaWriteErr& e) {
    Fail(id, &e, {2, e.osError}, CmdCode::kSaveStop, kWrite);
  } catch (const VokaModeError& e) {
    Fail(id, &e, {1, kMode}, CmdCode::kMode, kMode);
  } catch (const VokaParamNotSupport& e) {
    Fail(id, &e, {1, kNotSupported}, paramId, kNotSupported);
  } catch (const VokaIllegalParam& e) {
    Fail(id, &e, {1, kIllegal}, paramId, kIllegal);
  } catch (const VokaFindNotSaveDir& e) {
    Fail(id, &e, {2, e.osError}, code, kWrite);
  } catch (const VokaRemoteError& e) {
    // A white balance that could not start answers for the parameter that asked for it, whose
    // Set was left unanswered.
    const int32_t answered = id == Msg::kWhiteBalance ? e.code : code;
    Fail(id, &e, {4, e.osError}, answered, kRemote);
  } catch (const ulvo::ulvoException& e) {
    Fail(id, &e, DrpCodeOf(e), code, kUtility);
  } catch (const std::exception& e) {
    LogUnclassified(e.what(), __FILE__, __LINE__);
    Fail(id, nullptr, {1, kUnclassifiedDrp}, code, kOther);
  } catch (...) {
    LogUnclassified("unknown exception", __FILE__, __LINE__);
    Fail(id, nullptr, {1, kUnclassifiedDrp}, code, kOther);
  }
  if (slot) params_.Release(slot);
  if (id == Msg::kDisconnect) {
    if (camData_->IsConnected()) {
      // The state refused the Disconnect (ARMBUSY): the client may ask again.
      owner_.ClearDisconnectRequested();
    } else {
      // The worker's logs of the connection end with its Disconnect, on this thread.
      close_logs();
      ReleaseErrorLog();
    }
  }
}

// ---- the worker thread ----

CVokaThrd::CVokaThrd(CVokaOwner& owner, std::string clsid) : handler_(owner, std::move(clsid)) {
  thread_ = std::make_unique<ulvo::MyThread>(&handler_, CVokaHndl::kName, ulvo::CREATE_SUSPENDED);
  ulvo::ResumeThread(thread_->handle);
}

CVokaThrd::~CVokaThrd() {
  handler_.SignalStop();
  const auto grace = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStopGraceMs);
  while (!handler_.StopFlag() && std::chrono::steady_clock::now() < grace)
    ulvo::WaitForSingleObject(thread_->handle, kStopPollMs);
  // The worker still serves requests to a camera that does not answer: the one under way is
  // abandoned and the rest fail at once. Asked again on every poll, so a request sent just as
  // it was given up is abandoned too.
  while (!handler_.StopFlag()) {
    handler_.Data().Remote().GiveUpRequests();
    ulvo::WaitForSingleObject(thread_->handle, kStopPollMs);
  }
  ulvo::WaitForSingleObject(thread_->handle, ulvo::INFINITE);
  thread_.reset();
}

void CVokaThrd::Connect(const std::string& device, const std::string& node, std::shared_ptr<CVokaErrLog> errLog) {
  handler_.SetConnectTexts(device, node, std::move(errLog));
  handler_.Post(Msg::kConnect);
}

void CVokaThrd::Disconnect() {
  handler_.Post(Msg::kDisconnect);
  // The worker closes its logs itself once it has handled the Disconnect.
  std::this_thread::sleep_for(std::chrono::milliseconds(kDisconnectWaitMs));
}

void CVokaThrd::Save(const std::string& fileName) {
  handler_.SetSaveFileName(fileName);
  handler_.Post(Msg::kSave);
}

void CVokaThrd::Set(int16_t id, const std::string& text) {
  CVokaParam* slot = handler_.AcquireSlot();
  if (!slot) throw ulvo::ulvoException(__FILE__, __LINE__, 0, errno, "Voka ringbuffer empty.");
  slot->id = id;
  slot->text = text;
  handler_.Post(Msg::kSetParameter, slot);
}

std::string CVokaThrd::GetParameter(int16_t id) {
  std::lock_guard guard(handler_.Data().Lock());
  return CVokaParamTable::Read(id, handler_);
}

void CVokaThrd::SetIpAddress(const std::string& address) { handler_.Data().Remote().SetDstIpAddrText(address); }

std::string CVokaThrd::GetIpAddress() { return handler_.Data().Remote().GetDstIpAddrText(); }

}  // namespace voka_ctrl
