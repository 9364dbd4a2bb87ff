#include "zeloax3/Threads/ZeloThManage.h"

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <thread>

#include "ulvolib/Utility/DebugOutput.h"
#include "zeloax3/API/Api.h"
#include "zeloax3/DATAP/Datap.h"
#include "zeloax3/IMC/Imc.h"
#include "zeloax3/RMC/Rmc.h"
#include "zeloax3/CTLP/CtlpScsiThread.h"
#include "zeloax3/SCC/Isc.h"
#include "zeloax3/SCC/Scc.h"
#include "zeloax3/SCC/SccSupport.h"
#include "zeloax3/SIO/CtlpSockThread.h"
#include "zeloax3/SIO/Sio.h"
#include "zeloax3/SIO/SockClientThread.h"
#include "zeloax3/Util/Tick.h"
#include "zeloax3/Util/ZeloReg.h"
#include "zeloax3/YC/Yc.h"

namespace zeloax3 {

namespace {

constexpr const char* kSource = "zeloax3/Threads/ZeloThManage";
constexpr const char* kLiveReportHeader =
    "Type, Size, ReqSend, TknSend, TknRecv, RspRecv, Convrt, Event\n";
constexpr std::int32_t kCameraModeParameter = 1028;
constexpr std::int32_t kCameraModeSave = 8;
constexpr std::int32_t kCameraModeReady = 3;

std::uint16_t HeadNumber(const std::string& fifth) {
  return fifth.empty() ? 0 : static_cast<std::uint16_t>(std::strtoul(fifth.c_str(), nullptr, 10));
}

}  // namespace

const CAxTTConverter& CZeloHost::TranslationTable() const {
  static const CAxTTConverter table;
  return table;
}

ZeloConnectParam::ZeloConnectParam(const CZeloConnectionNode& node)
    : ZeloFuncParam(ZFP_NONE, 0, kStatusNew),
      name(node.name),
      deviceType(node.deviceType),
      third(node.third),
      address(node.address),
      headNumber(HeadNumber(node.fifth)) {}

// ---- construction ----

CZeloThreadManager::CZeloThreadManager(CZeloHost* host, std::int32_t node,
                                       const CZeloConnectionNode& record,
                                       CZeloThreadManager* parent)
    : nodeNumber(node),
      host(host),
      connectRequest(record),
      errorLog("Error", static_cast<std::uint16_t>(node), "log"),
      cmdLog("CmdNode", static_cast<std::uint16_t>(node), "log"),
      actLog("ActNode", static_cast<std::uint16_t>(node), "log"),
      tknLog("TknNode", static_cast<std::uint16_t>(node), "log"),
      parent(parent),
      errorRing(kErrorRingSize, ulvoException("", 0, 0, 0, "")) {
  OpenLogs();
  try {
    RegisterHead();
    ReadTtDatabases();
  } catch (...) {
    // A construction that fails runs no destructor: the live report is closed here.
    if (liveReport != nullptr) std::fclose(liveReport);
    liveReport = nullptr;
    throw;
  }
}

void CZeloThreadManager::OpenLogs() {
  // Each switch is its own value: one that is missing (or not a number) is off.
  const std::string folder = UsableLogFolder(host ? host->ActLogFolder() : std::string());
  if (folder.empty()) return;  // no folder at all: no log, never the working folder
  struct Switch {
    const char* name;
    ulvoLogWFile* log;
  };
  const Switch switches[] = {{"EnableErrLog", &errorLog},
                             {"EnableActLog", &actLog},
                             {"EnableCmndLog", &cmdLog},
                             {"EnableTknLog", &tknLog}};
  for (const Switch& s : switches)
    if (ReadZeloDword(kZeloV3Key, s.name) != 0) s.log->Open(folder);
  liveReportEnabled = ReadZeloDword(kZeloV3Key, "EnableYcpLog") != 0;
  if (liveReportEnabled) {
    liveReportName = JoinPath(folder, "Bdp-yc" + std::to_string(nodeNumber) + ".log");
    liveReport = std::fopen(liveReportName.c_str(), "we");
    if (liveReport != nullptr) {
      std::fputs(kLiveReportHeader, liveReport);
      std::fflush(liveReport);
    }
  }
}

void CZeloThreadManager::RegisterHead() {
  const std::uint32_t head = connectRequest.headNumber;
  if (parent != nullptr && !parent->RegisterNode(head, this)) parent = nullptr;
  if (parent == nullptr) RegisterNode(head, this);
}

void CZeloThreadManager::ReadTtDatabases() {
  CZeloReg reader(kZeloV3Key);  // a key that cannot be opened: its RegError leaves
  std::string commandFile, parameterFile;
  const ulvo::RegStatus commandStatus = reader.QueryText("TtCmdDb", commandFile);
  if (commandStatus != 0) {
    char text[96];
    std::snprintf(text, sizeof text, "%s Registory value Read error(%d)\n", "TtCmdDb",
                  static_cast<int>(commandStatus));
    throw ulvoException(kSource, __LINE__, 1, 0, text);
  }
  if (reader.QueryText("TtPrmDb", parameterFile) != 0)
    throw ulvoException(kSource, __LINE__, 1, 0, "TtPrmDB File Name Read error");
  ulvo::DebugOutput("%s", "TtCmdDb");
  ulvo::DebugOutput("%s", commandFile.c_str());
  ulvo::DebugOutput("%s", "\n");
  ulvo::DebugOutput("%s", "TtPrmDb");
  ulvo::DebugOutput("%s", parameterFile.c_str());
  ulvo::DebugOutput("%s", "\n");
  ttDatabases = std::make_unique<ttcv3db>(commandFile, parameterFile);
}

template <class Channel>
void CZeloThreadManager::CreateChannel(const char* name, int userError, const char* label) {
  std::unique_ptr<CVeyTTThread> channel;
  try {
    if (host) channel = host->CreateChannel(name, this);
    if (!channel) channel = std::make_unique<Channel>(this);
  } catch (const ulvoException&) {
    throw;
  } catch (...) {
    throw ulvoException(kSource, __LINE__, userError, errno,
                        std::string("Can't create ") + label + ". ");
  }
  AddChannel(name, std::move(channel));
}

void CZeloThreadManager::CreateCommonChannels() {
  CreateChannel<CApi>("API", 0, "API");
  if (parent != nullptr) return;  // a later head of a group uses its leader's channels
  CreateChannel<CRmc>("RMC", 1, "RMC");
  CreateChannel<CImc>("IMC", 2, "IMC");
  CreateChannel<CYc>("YC", 3, "YC");
  CreateChannel<CDatap>("DATAP", 6, "DATAP");
}

CZeloTcpThreadManager::CZeloTcpThreadManager(CZeloHost* host, std::int32_t node,
                                             const CZeloConnectionNode& record,
                                             CZeloThreadManager* parent)
    : CZeloThreadManager(host, node, record, parent) {
  CreateCommonChannels();
  if (Parent() != nullptr) return;
  CreateChannel<CSio>("SIO", 9, "SIO");
  CreateChannel<CCtlpSockThread>("CTLP", 11, "CTLP Sock");
  CreateChannel<CYcTxClientThread>("YcTxSock", 12, "YcTx Sock");
  CreateChannel<CYcRxClientThread>("YcRxSock", 13, "YcRx Sock");
  CreateChannel<CPkvdTxClientThread>("PKVDTxSock", 14, "PKVDTx Sock");
  CreateChannel<CPkvdRxClientThread>("PKVDRxSock", 15, "PKVDRx Sock");
  CreateChannel<CCmdTxClientThread>("CmdTxSock", 16, "CmdTx Sock");
  CreateChannel<CCmdRxClientThread>("CmdRxSock", 17, "CmdRx Sock");
}

CZeloScsiThreadManager::CZeloScsiThreadManager(CZeloHost* host, std::int32_t node,
                                               const CZeloConnectionNode& record,
                                               CZeloThreadManager* parent)
    : CZeloThreadManager(host, node, record, parent) {
  CreateCommonChannels();
  if (Parent() != nullptr) return;
  CreateChannel<CScc>("SIO", 10, "SCC");
  CreateChannel<CCtlpScsiThread>("CTLP", 11, "CTLP");
}

CZeloIScsiThreadManager::CZeloIScsiThreadManager(CZeloHost* host, std::int32_t node,
                                                 const CZeloConnectionNode& record,
                                                 CZeloThreadManager* parent)
    : CZeloThreadManager(host, node, record, parent),
      iscsi(std::make_unique<v3link::CiSCSIControl>(
          platform::iscsi::IscsiadmPath(), platform::iscsi::InitiatorNameFile(),
          std::chrono::milliseconds(SccIScsiRunTimeout()))) {
  if (!connectRequest.address.empty()) {
    LoginCamera();
    loginDelayMs = SccIScsiRegDelay();
    std::this_thread::sleep_for(std::chrono::milliseconds(loginDelayMs));
  }
  try {
    CreateCommonChannels();
    if (Parent() != nullptr) return;
    CreateChannel<CIsc>("SIO", 8, "iSCSI");
    CreateChannel<CCtlpIScsiThread>("CTLP", 11, "CTLP");
  } catch (...) {
    // A node that cannot be built runs no destructor: its session ends here.
    if (!connectRequest.address.empty()) iscsi->LogoutTarget(connectRequest.address);
    throw;
  }
}

CZeloIScsiThreadManager::~CZeloIScsiThreadManager() {
  // The channels stop first: the session ends after nothing uses the device any more.
  try {
    StopThreads();
  } catch (const ulvoException& e) {
    OnError(e);
  }
  if (!connectRequest.address.empty() && !iscsi->LogoutTarget(connectRequest.address))
    WriteErrLog("iSCSI: " + iscsi->LastFailure());
  loggedIn_ = false;
}

bool CZeloIScsiThreadManager::LoginCamera() {
  loggedIn_ = !connectRequest.address.empty() && iscsi->LoginTarget(connectRequest.address);
  loginFailure_ = loggedIn_ ? std::string() : iscsi->LastFailure();
  if (!loggedIn_) WriteErrLog("iSCSI: " + loginFailure_);
  return loggedIn_;
}

// ---- destruction ----

CZeloThreadManager::~CZeloThreadManager() {
  try {
    StopThreads();
  } catch (const ulvoException& e) {
    OnError(e);
  }
  {
    std::lock_guard guard(requestLock);
    requests.clear();
  }
  {
    std::lock_guard guard(transitLock);
    transit.clear();
  }
  errorLog.Close();
  cmdLog.Close();
  actLog.Close();
  tknLog.Close();
  if (liveReport != nullptr) std::fclose(liveReport);
  liveReport = nullptr;
  ttDatabases.reset();
  // The channels go with the CThreadManager part, in name order; none of them runs any more.
}

// ---- channels and heads ----

CVeyTTThread* CZeloThreadManager::GetChannel(const std::string& name) const {
  if (CVeyTTThread* channel = FindChannel(name)) return channel;
  if (parent != nullptr) return parent->GetChannel(name);
  throw XFind(name, __LINE__);
}

ulvo::CMessageQueue* CZeloThreadManager::GetChannelQueue(const std::string& name) const {
  return &GetChannel(name)->handler->queue;
}

std::uint8_t CZeloThreadManager::LargeMemoryFlag() const {
  return parent != nullptr ? parent->multiHead.load() : multiHead.load();
}

bool CZeloThreadManager::RegisterNode(std::uint32_t head, CZeloThreadManager* manager) {
  return nodeMap.emplace(head, manager).second;
}

CZeloThreadManager* CZeloThreadManager::GetNodeManager(std::uint32_t head) {
  const auto it = nodeMap.find(head);
  return it == nodeMap.end() ? this : it->second;
}

// ---- requests ----

bool CZeloThreadManager::Request(const std::string& action, const ZeloFuncParam* value) {
  std::int32_t id = 0;
  void* data = nullptr;
  if (action == "CONNECT") {
    connectRequest.connectCounter = 0;
    id = 1001;
    data = &connectRequest;
  } else if (action == "DISCONNECT") {
    disconnectEvent.Reset();
    id = 1003;
  } else {
    if (value == nullptr) return false;
    ZeloFuncParam request = *value;
    if (action == "INQALL") {
      id = 1056;
      request.status = kStatusInquiry;
    } else if (action == "SET") {
      id = 1033;
      request.status = kStatusSet;
    } else if (action == "INQ") {
      id = 1035;
      request.status = kStatusInquiry;
    } else if (action == "CTRL") {
      id = 1032;
      if (value->funcId == 5004) {
        id = 1007;
      } else if (value->funcId == 7000) {
        id = 1072;
      } else if (value->funcId == kCameraModeParameter &&
                 value->longValue == kCameraModeReady && IsSaving()) {
        // READY during a download asks for the download's end.
        id = 1008;
        ZeloFuncParam abort;
        if (catalogue.Get(5006, abort)) request = abort;
      }
      request.status = kStatusControl;
    } else {
      return false;
    }
    request.timeStamp = GetTickCount();  // the command time-out counts from here
    data = ReserveRequest(request);
  }
  GetChannelQueue("API")->Post(CMsgObject(nullptr, id, 0, data), kNormalPriority, true, false);
  return true;
}

bool CZeloThreadManager::CommandText(const std::string& action, const std::string& text) {
  if (action == "CMDS") {
    GetChannelQueue("DATAP")->Post(CMsgObject(nullptr, 10, 0, nullptr), kNormalPriority, true,
                                   false);
    return true;
  }
  if (action == "CMDW") {
    auto* rmc = dynamic_cast<CRmc*>(GetChannel("RMC"));
    CIfRmcDatap* record = rmc ? rmc->TakeCommandRecord() : nullptr;
    if (record == nullptr) {
      cmdLog.Write("CMDW refused (no free command record): " + text);
      return false;
    }
    record->node = static_cast<std::int32_t>(connectRequest.headNumber);
    record->text = text;
    GetChannelQueue("DATAP")->Post(CMsgObject(nullptr, 1050, 0, record), kNormalPriority, true,
                                   false);
    return true;
  }
  return false;
}

bool CZeloThreadManager::IsSaving() const {
  if (saving) return true;
  ZeloFuncParam mode;
  return catalogue.Get(kCameraModeParameter, mode) && mode.longValue == kCameraModeSave;
}

void CZeloThreadManager::SetSaveMethod(std::int16_t method) {
  if (!IsSaving()) saveMethod = method;
}

// The download channel of the node's connection (the group leader's), or null.
static CImc* DownloadChannel(const CZeloThreadManager* manager) {
  CVeyTTThread* channel = manager->FindChannel("IMC");
  if (channel == nullptr && manager->Parent() != nullptr) channel = manager->Parent()->FindChannel("IMC");
  return dynamic_cast<CImc*>(channel);
}

void CZeloThreadManager::AddSaveBuffer(std::uintptr_t address, std::uint32_t size) {
  if (IsSaving()) return;
  if (auto* imc = DownloadChannel(this))
    imc->AddSaveBuffer(address, size);
}

void CZeloThreadManager::ClearSaveBuffers() {
  if (IsSaving()) return;
  if (auto* imc = DownloadChannel(this))
    imc->ClearSaveBuffers();
}

void CZeloThreadManager::ReleaseSaveBuffer(void* block) {
  if (auto* imc = DownloadChannel(this))
    imc->ReleaseBuffer(static_cast<ZeloBdpParam*>(block));
}

bool CZeloThreadManager::RequestSaveBlock(std::uint32_t argument) {
  if (!IsSaving()) return false;
  auto* imc = DownloadChannel(this);
  return imc != nullptr && imc->PostBlockRequest(argument);
}

// ---- lists ----

template <class F>
ZeloFuncParam* CZeloThreadManager::FindIn(std::list<std::unique_ptr<ZeloFuncParam>>& list,
                                          std::mutex& lock, F&& match) {
  std::lock_guard guard(lock);
  for (auto& entry : list)
    if (match(*entry)) return entry.get();
  return nullptr;
}

ZeloFuncParam* CZeloThreadManager::ReserveRequest(const ZeloFuncParam& value) {
  std::lock_guard guard(requestLock);
  requests.push_back(std::make_unique<ZeloFuncParam>(value));
  return requests.back().get();
}

ZeloFuncParam* CZeloThreadManager::FindRequest(std::int32_t parameterId, std::int32_t key) {
  return FindIn(requests, requestLock, [&](const ZeloFuncParam& v) {
    const bool idMatches = v.funcId == parameterId ||
                           (parameterId == 3037 && (v.funcId == 3016 || v.funcId == 3017));
    return idMatches && v.sequence == key;
  });
}

ZeloFuncParam* CZeloThreadManager::FindRequestLike(const ZeloFuncParam& value) {
  return FindRequest(value.funcId, value.sequence);
}

ZeloFuncParam* CZeloThreadManager::FindParameter(std::int32_t parameterId) {
  return FindIn(requests, requestLock,
                [&](const ZeloFuncParam& v) { return v.funcId == parameterId; });
}

ZeloFuncParam* CZeloThreadManager::FindExpiredRequest(std::uint32_t tick) {
  return FindIn(requests, requestLock, [&](const ZeloFuncParam& v) { return v.timeStamp < tick; });
}

bool CZeloThreadManager::ReleaseRequest(const ZeloFuncParam& value) {
  std::lock_guard guard(requestLock);
  for (auto it = requests.begin(); it != requests.end(); ++it)
    if ((*it)->funcId == value.funcId && (*it)->sequence == value.sequence) {
      requests.erase(it);
      return true;
    }
  return false;
}

std::vector<ZeloFuncParam> CZeloThreadManager::PendingRequests() {
  std::lock_guard guard(requestLock);
  std::vector<ZeloFuncParam> copies;
  copies.reserve(requests.size());
  for (const auto& entry : requests) copies.push_back(*entry);
  return copies;
}

bool CZeloThreadManager::HoldsRequest(const ZeloFuncParam* request) {
  std::lock_guard guard(requestLock);
  for (const auto& entry : requests)
    if (entry.get() == request) return true;
  return false;
}

ZeloFuncParam* CZeloThreadManager::PushParameter(const ZeloFuncParam& value) {
  std::lock_guard guard(transitLock);
  transit.push_back(std::make_unique<ZeloFuncParam>(value));
  return transit.back().get();
}

bool CZeloThreadManager::ReleaseParameter(const ZeloFuncParam& value) {
  std::lock_guard guard(transitLock);
  for (auto it = transit.begin(); it != transit.end(); ++it)
    if ((*it)->funcId == value.funcId && (*it)->sequence == value.sequence) {
      transit.erase(it);
      return true;
    }
  return false;
}

// ---- errors and logs ----

void CZeloThreadManager::ReportError(const char* sender, const ulvoException& error,
                                     bool notify) {
  std::lock_guard guard(errorLock);
  ulvoException& slot = errorRing[errorIndex];
  slot = error;
  if (notify) {
    if (CVeyTTThread* api = FindChannel("API"))
      api->handler->queue.Post(CMsgObject(sender, 1055, 0, &slot), kNormalPriority, true, false);
  }
  OnError(slot);
  errorIndex = (errorIndex + 1) % kErrorRingSize;
  if (errorCount < kErrorRingSize) ++errorCount;
}

ulvoException CZeloThreadManager::CopyError(const void* slot) const {
  std::lock_guard guard(errorLock);
  for (const ulvoException& e : errorRing)
    if (&e == slot) return e;
  return ulvoException(kSource, __LINE__, 0, 0, "no such error record");
}

std::vector<ulvoException> CZeloThreadManager::RecentErrors() const {
  std::lock_guard guard(errorLock);
  std::vector<ulvoException> errors;
  const std::size_t first = (errorIndex + kErrorRingSize - errorCount) % kErrorRingSize;
  for (std::size_t i = 0; i < errorCount; ++i)
    errors.push_back(errorRing[(first + i) % kErrorRingSize]);
  return errors;
}

void CZeloThreadManager::OnError(const ulvoException& error) {
  char text[1024];
  std::snprintf(text, sizeof text,
                "%s  OS error = %d  User error = %d  File name = %s  File line = %d\n",
                error.message.c_str(), error.osError, error.code, error.file ? error.file : "",
                error.line);
  ulvo::DebugOutput("%s", text);
  ulvo::DebugOutput("%s", "\n");
  WriteErrLog(text);
}

void CZeloThreadManager::WriteLiveReport(const CYcpLog& record) {
  std::lock_guard guard(liveLock);
  record.WriteTo(liveReport);
}

void CZeloThreadManager::AppendYcLog(const CYcpLog& record) {
  std::lock_guard guard(liveLock);
  pendingLive.push_back(record);
}

void CZeloThreadManager::ClearYcLog() {
  std::lock_guard guard(liveLock);
  pendingLive.clear();
}

void CZeloThreadManager::StampLiveFrame() {
  std::lock_guard guard(liveLock);
  for (auto it = pendingLive.rbegin(); it != pendingLive.rend(); ++it)
    if (it->kind == 2 && it->size != 0 && it->eventFired == 0) {
      it->eventFired = GetTickCount();
      it->WriteTo(liveReport);
      pendingLive.erase(std::next(it).base());
      return;
    }
}

}  // namespace zeloax3
