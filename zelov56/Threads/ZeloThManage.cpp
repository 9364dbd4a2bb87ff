#include "zelov56/Threads/ZeloThManage.h"

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/LocalTime.h"
#include "zelov56/Commands/TtDb.h"
#include "zelov56/IF2TT/AxIf2ttCmd.h"
#include "zelov56/IMC/Imc.h"
#include "zelov56/Threads/NodeThreads.h"
#include "zelov56/Util/Registry.h"
#include "zelov56/Util/Tick.h"
#include "ulvolib/Utility/UserFolders.h"

namespace zelov56 {

namespace {

constexpr const char* kSource = "Threads/ZeloThManage";
constexpr int32_t kStopParameter = 1557;  // L_STOP

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

bool SameRequest(const ZeloFuncParam& a, const ZeloFuncParam& b) {
  return a.nParamID == b.nParamID && a.nSeqNo == b.nSeqNo;
}

}  // namespace

std::string UnescapeText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i >= text.size()) break;  // a backslash at the very end is dropped
    out += text[i] == 'n' ? '\n' : text[i] == 't' ? '\t' : text[i];
  }
  return out;
}

// ---- construction ----

CZeloThreadManager::CZeloThreadManager(const ServerConfig& config, IZeloEventTarget* target,
                                       const std::string& device, int node,
                                       const std::string& logFilePath)
    : connectRecord(device, static_cast<uint16_t>(node)),
      nodeNumber(node),
      deviceText(device),
      m_config(config),
      m_target(target),
      m_cmdLog("CmdNode", "Cmd", node, ulvoLogWFile::kNoNumber, "log") {
  for (size_t i = 0; i < kHeadCount; ++i) m_nodes.push_back(std::make_unique<CDrpParameter>(*config.catalogue));

  // The two database paths have no default. A missing key or value is named in the error, so
  // that whoever sets the server up sees what to add.
  std::unique_ptr<CZeloV6Reg> reg;
  long status = 0;
  try {
    reg = std::make_unique<CZeloV6Reg>(m_config.registryKey);
    status = reg->QueryString("TtCmdDb", m_cmdDbPath);
  } catch (const ulvo::RegError& e) {
    status = e.osError != 0 ? e.osError : 2;
  }
  const std::string where = " under HKEY_LOCAL_MACHINE\\" + m_config.registryKey;
  if (status != 0) {
    char text[64];
    std::snprintf(text, sizeof text, "%s Registry value Read error(%ld)", "TtCmdDb", status);
    const ulvoException error(kSource, __LINE__, 0, static_cast<int>(status),
                              text + (": no value TtCmdDb" + where) + "\n");
    ReportError(nullptr, error, false);
    throw error;
  }
  if (reg->QueryString("TtPrmDb", m_prmDbPath) != 0) {
    const ulvoException error(kSource, __LINE__, 0, 0,
                              "TtPrmDB File Name Read error: no value TtPrmDb" + where);
    ReportError(nullptr, error, false);
    throw error;
  }
  while (!m_cmdDbPath.empty() && m_cmdDbPath.back() == '\0') m_cmdDbPath.pop_back();
  while (!m_prmDbPath.empty() && m_prmDbPath.back() == '\0') m_prmDbPath.pop_back();
  ulvo::DebugOutput("TtCmdDb%s\nTtPrmDb%s\n", m_cmdDbPath.c_str(), m_prmDbPath.c_str());
  try {
    m_db = std::make_unique<ttcv3db>(m_cmdDbPath, m_prmDbPath);
  } catch (const ulvoException& e) {
    // Without a database every command is answered as not supported; the node still connects.
    ReportError(nullptr, e, false);
  }
  m_converter = std::make_unique<CAxTTConverter>(*m_config.idTable);
  for (size_t i = 0; i < storeKeys.size(); ++i) storeKeys[i] = static_cast<uint32_t>(i);

  StartEventThread();
  OpenLogs(logFilePath);
}

void CZeloThreadManager::StartEventThread() {
  m_resp = std::make_unique<CZeloResp>(m_target, this);
  m_resp->Run();
}

std::string CZeloThreadManager::MakeLogFolder(const std::string& logFilePath) const {
  // The device text and node number name a folder: they never reach a path unchecked.
  const std::string leaf =
      ulvo::SafeFileNameComponent(deviceText + "_" + std::to_string(nodeNumber));
  const std::string chosen = Trimmed(logFilePath);
  if (!chosen.empty()) {
    const std::string folder = WithSlash(chosen) + leaf + "/";
    if (CreateFolderTree(folder)) return folder;
  }
  std::string root;
  ReadRegistryText(m_config.registryKey, "ActLogPath", root);
  root = Trimmed(root);
  if (root.empty()) root = ulvo::UserLogFolder();  // an empty root is the per-user log folder
  std::string folder = WithSlash(root) + leaf;
  uint32_t logType = 0;
  ReadRegistryDword(m_config.registryKey, "LogType", logType);
  if (logType == 1) {
    const ulvo::LocalTime t = ulvo::currentLocalTime();
    char dated[40];
    std::snprintf(dated, sizeof dated, "/%d%02d%02d %02d%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    folder += dated;
  }
  return folder + "/";
}

void CZeloThreadManager::OpenLogs(const std::string& logFilePath) {
  m_logFolder = MakeLogFolder(logFilePath);
  CreateFolderTree(m_logFolder);
  struct Switch {
    const char* value;
    ulvoLogWFile* log;
  };
  const Switch switches[] = {{"EnableAxIfLog", &m_ifLog},
                             {"EnableErrLog", &m_errLog},
                             {"EnableActLog", &m_actLog},
                             {"EnableCmndLog", &m_cmdLog}};
  for (const Switch& s : switches) {
    uint32_t on = 0;
    if (ReadRegistryDword(m_config.registryKey, s.value, on) && on != 0) s.log->Open(m_logFolder);
  }
  uint32_t live = 0;
  if (ReadRegistryDword(m_config.registryKey, "EnableLiveLog", live) && live != 0) {
    std::lock_guard guard(m_liveLock);
    m_liveLogEnabled = true;
    m_liveLogPath = m_logFolder + "Live.log";
    m_liveLog = std::fopen(m_liveLogPath.c_str(), "w");
    if (m_liveLog) {
      std::fputs("Type, Size, ReqSend, TknSend, TknRecv, RspRecv, Convrt, Event\n", m_liveLog);
      std::fflush(m_liveLog);
    }
  }
  uint32_t saveTime = 0;
  if (m_config.readsOutputSaveTime) ReadRegistryDword(m_config.registryKey, "OutputSaveTime", saveTime);
  outputSaveTime = saveTime != 0;
}

CZeloThreadManager::~CZeloThreadManager() {
  try {
    Stop();
  } catch (const ulvoException&) {
    // A thread without a handle cannot be waited for; the others were stopped.
  }
  m_nodes.clear();
  {
    std::lock_guard guard(m_requestLock);
    m_requests.clear();
  }
  {
    std::lock_guard guard(m_replyLock);
    m_replies.clear();
  }
  m_ifLog.Close();
  m_errLog.Close();
  m_cmdLog.Close();
  m_actLog.Close();
  {
    std::lock_guard guard(m_liveLock);
    if (m_liveLog) std::fclose(m_liveLog);
    m_liveLog = nullptr;
  }
  if (m_resp) m_resp->StopAndWait();
  m_resp.reset();
  directory.clear();
  m_db.reset();
  m_converter.reset();
}

// ---- start and stop ----

void CZeloThreadManager::Start() {
  for (auto& [name, thread] : directory) {
    if (!thread || thread->handle == nullptr)
      throw ulvoException(kSource, __LINE__, -1, errno, "invalid thread handle ");
    if (ulvo::ResumeThread(thread->handle) == 0xFFFFFFFFu)
      throw ulvoException(kSource, __LINE__, -1, errno, "cannot resume thread");
    thread->resumed = true;
    ulvo::WaitForSingleObject(thread->handler->startEvent.handle, ulvo::INFINITE);
  }
  for (auto& entry : directory) entry.second->ConnectChannels();
}

void CZeloThreadManager::Stop() {
  for (auto& [name, thread] : directory) {
    if (!thread || thread->handle == nullptr)
      throw ulvoException(kSource, __LINE__, -1, errno, "invalid thread handle ");
    thread->RequestStop();
    // A thread that never ran ends when its handle closes; only resumed ones are awaited.
    if (thread->resumed) ulvo::WaitForSingleObject(thread->handle, ulvo::INFINITE);
  }
}

// ---- logs and errors ----

void CZeloThreadManager::WriteActivityLog(const std::string& text) { m_actLog.WriteLine(text); }
void CZeloThreadManager::WriteErrorLog(const std::string& text) { m_errLog.WriteLine(text); }

void CZeloThreadManager::LogError(const ulvoException& e) {
  char text[96];
  std::snprintf(text, sizeof text, ",OS_ERR=%d,USR_ERR=%d,FNAME=%s(%d)\n", e.osError, e.code,
                e.file ? e.file : "", e.line);
  m_errLog.Write(e.message + text);
}

void CZeloThreadManager::ReportError(const char* sender, const ulvoException& error,
                                     bool notify) {
  std::lock_guard guard(m_errorLock);
  NodeErrorRecord& slot = m_errors[m_errorIndex];
  slot = NodeErrorRecord{error.file ? error.file : "", error.line, error.code, error.osError,
                     error.message};
  if (notify) {
    if (CVeyTTThread* api = TryFind("API"))
      api->handler->queue.Post(CMsgObject(sender, 1025, 0, &slot), kNormalPriority, true, false);
  }
  LogError(error);
  m_errorIndex = (m_errorIndex + 1) % kErrorRingSize;
}

// ---- stores and lists ----

CDrpParameter* CZeloThreadManager::GetNode(int index) {
  if (index < 0 || static_cast<size_t>(index) >= m_nodes.size()) return m_nodes.front().get();
  return m_nodes[static_cast<size_t>(index)].get();
}

ZeloFuncParam* CZeloThreadManager::AddRequest(const ZeloFuncParam& record) {
  std::lock_guard guard(m_requestLock);
  m_requests.push_back(std::make_unique<ZeloFuncParam>(record));
  return m_requests.back().get();
}

ZeloFuncParam* CZeloThreadManager::FindRequest(const ZeloFuncParam& record) {
  std::lock_guard guard(m_requestLock);
  for (auto& r : m_requests)
    if (SameRequest(*r, record)) return r.get();
  return nullptr;
}

ZeloFuncParam* CZeloThreadManager::FindRequestById(int32_t id) {
  std::lock_guard guard(m_requestLock);
  for (auto& r : m_requests)
    if (r->nParamID == id) return r.get();
  return nullptr;
}

ZeloFuncParam* CZeloThreadManager::FindExpiredRequest(uint32_t timeoutMs) {
  std::lock_guard guard(m_requestLock);
  const uint32_t now = GetTickCount();
  for (auto& r : m_requests)
    if (r->nStatus < 0 && r->nStatus >= kRequestControl && now - r->dwTime >= timeoutMs)
      return r.get();
  return nullptr;
}

bool CZeloThreadManager::RemoveRequest(const ZeloFuncParam& record) {
  std::lock_guard guard(m_requestLock);
  for (auto it = m_requests.begin(); it != m_requests.end(); ++it)
    if (SameRequest(**it, record)) {
      m_requests.erase(it);
      return true;
    }
  return false;
}

std::vector<ZeloFuncParam> CZeloThreadManager::TakeRequests(
    const std::function<bool(const ZeloFuncParam&)>& which) {
  std::vector<ZeloFuncParam> taken;
  std::lock_guard guard(m_requestLock);
  for (auto it = m_requests.begin(); it != m_requests.end();) {
    if (which(**it)) {
      taken.push_back(**it);
      it = m_requests.erase(it);
    } else {
      ++it;
    }
  }
  return taken;
}

size_t CZeloThreadManager::PendingCount() const {
  std::lock_guard guard(m_requestLock);
  return m_requests.size();
}

ZeloFuncParam* CZeloThreadManager::AddReply(const ZeloFuncParam& record) {
  std::lock_guard guard(m_replyLock);
  m_replies.push_back(std::make_unique<ZeloFuncParam>(record));
  return m_replies.back().get();
}

bool CZeloThreadManager::RemoveReply(const ZeloFuncParam& record) {
  std::lock_guard guard(m_replyLock);
  // The very record first, so that a copy another message still carries is never the one freed.
  for (auto it = m_replies.begin(); it != m_replies.end(); ++it)
    if (it->get() == &record) {
      m_replies.erase(it);
      return true;
    }
  for (auto it = m_replies.begin(); it != m_replies.end(); ++it)
    if (SameRequest(**it, record)) {
      m_replies.erase(it);
      return true;
    }
  return false;
}

bool CZeloThreadManager::DropReply(const ZeloFuncParam* record) {
  std::lock_guard guard(m_replyLock);
  for (auto it = m_replies.begin(); it != m_replies.end(); ++it)
    if (it->get() == record) {
      m_replies.erase(it);
      return true;
    }
  return false;
}

size_t CZeloThreadManager::ReplyCount() const {
  std::lock_guard guard(m_replyLock);
  return m_replies.size();
}

int32_t CZeloThreadManager::NextRequestNumber() {
  uint32_t current = m_requestCounter.load();
  uint32_t next;
  do {
    next = current >= 0x7FFFFFFFu ? 1 : current + 1;
  } while (!m_requestCounter.compare_exchange_weak(current, next));
  return static_cast<int32_t>(next);
}

// ---- services ----

bool CZeloThreadManager::IsLive() const { return StateName("LIVE") == "Live"; }

bool CZeloThreadManager::IsSaving() const {
  // The API thread's Save state, from its entry to its end action: a container that answers
  // SaveEnd at once finds the save over even though the state changes a moment later.
  return saveActive;
}

void CZeloThreadManager::NoteCameraStop() {
  if (!IsSaving()) return;
  if (CImc* imc = Imc()) imc->NoteCameraStop();
}

void CZeloThreadManager::SetSaveMethod(int16_t method) {
  if (!IsSaving()) saveMethod = method;
}

// ---- live timing ----

void CZeloThreadManager::AddLiveTiming(const CYcpLog& record) {
  std::lock_guard guard(m_liveLock);
  m_liveTimings.push_back(record);
  while (m_liveTimings.size() > 64) m_liveTimings.pop_front();
}

void CZeloThreadManager::ClearLiveTimings() {
  std::lock_guard guard(m_liveLock);
  m_liveTimings.clear();
}

void CZeloThreadManager::StampLiveTiming(bool eventTime) {
  std::lock_guard guard(m_liveLock);
  for (auto it = m_liveTimings.rbegin(); it != m_liveTimings.rend(); ++it) {
    if (it->kind == 2 && it->size != 0 && it->event == 0) {
      it->event = GetTickCount();
      if (eventTime && m_liveLogEnabled && m_liveLog) {
        std::fprintf(m_liveLog, "%c,%u,%u,%u,%u,%u,%u,%u\n",
                     it->kind == 1 ? 'H' : it->kind == 2 ? 'I' : 'N', it->size, it->reqSend,
                     it->tknSend, it->tknRecv, it->rspRecv, it->convert, it->event);
        std::fflush(m_liveLog);
      }
      return;
    }
  }
}

void CZeloThreadManager::WriteLiveTiming(const CYcpLog& record) { AddLiveTiming(record); }

// ---- TCP node ----

CZeloTcpThreadManager::CZeloTcpThreadManager(const ServerConfig& config,
                                             IZeloEventTarget* target, const std::string& device,
                                             int node, const std::string& logFilePath)
    : CZeloThreadManager(config, target, device, node, logFilePath) {
  CreateThreads();
}

CZeloTcpThreadManager::~CZeloTcpThreadManager() = default;

void CZeloTcpThreadManager::CreateThreads() {
  for (const NodeThreadSpec& spec : NodeThreadSpecs()) {
    std::unique_ptr<CVeyTTThread> thread;
    try {
      thread = spec.make(*this);
    } catch (const ulvoException&) {
      throw;  // the thread's own construction error reaches the caller as it is
    } catch (...) {
      thread.reset();
    }
    if (!thread)
      throw ulvoException(".\\Threads\\ZeloThManage", __LINE__, spec.failureCode, errno,
                          spec.failureText);
    directory.emplace(spec.name, std::move(thread));
  }
}

void CZeloTcpThreadManager::PostApi(int32_t id, void* data) {
  CVeyTTThread* api = Find("API");
  api->handler->queue.Post(CMsgObject(nullptr, id, 0, data), kNormalPriority, true, false);
}

int32_t CZeloTcpThreadManager::Request(const std::string& name, const ZeloFuncParam& record) {
  const int32_t head = nCamHead;
  if (name == "CONNECT") {
    PostApi(1001, &connectRecord);
    return 0;
  }
  if (name == "DISCONNECT") {
    PostApi(1022, nullptr);
    return 0;
  }
  auto pending = [&](const ZeloFuncParam& source, int32_t kind, int32_t seq, bool setHead) {
    ZeloFuncParam* copy = AddRequest(source);
    copy->nStatus = kind;
    copy->nSeqNo = seq;
    if (setHead) copy->nCamHead = head;
    return copy;
  };
  if (name == "INQALL") {
    ZeloFuncParam* copy = pending(record, kRequestInquiry, record.nSeqNo, true);
    PostApi(1010, copy);
    return 0;
  }
  auto selectHeadOf = [&](int32_t which, int32_t kind) {
    ZeloFuncParamL select(4007, which, kind);
    select.nCamHead = which;
    PostApi(1005, pending(select, kind, NextRequestNumber(), false));
  };
  auto selectHead = [&](int32_t kind) { selectHeadOf(head, kind); };
  auto stopSave = [&](int32_t id) {
    const int32_t seq = NextRequestNumber();
    ZeloFuncParam* stop = AddRequest(ZeloFuncParamS(id, "", kRequestControl, seq));
    PostApi(1015, stop);
    return seq;
  };
  const auto& stopIds = m_config.stopSaveIds;
  if (name == "CTRL") {
    int32_t message = 1003;
    switch (record.nParamID) {
      case 1502: {
        const std::string& mode = record.GetText();  // a mode without a text is refused here
        if (mode == "READY" && m_config.readyStopsSave && IsSaving()) return stopSave(5006);
        if (mode == "READY") NoteCameraStop();
        if ((mode == "PLAY" || mode == "LOOP") && head >= 1) selectHead(kRequestControl);
        break;
      }
      case 5002: message = 1017; break;
      case 5003: message = 1020; break;
      case 5004: message = 1012; break;
      case 7000:
        message = 1031;
        if (m_config.fcSaveSelectsSaveHead && nSaveHead >= 1) selectHeadOf(nSaveHead, kRequestControl);
        break;
      default:
        if (std::find(stopIds.begin(), stopIds.end(), record.nParamID) != stopIds.end())
          return stopSave(record.nParamID);
        break;
    }
    const int32_t seq = NextRequestNumber();
    PostApi(message, pending(record, kRequestControl, seq, true));
    return seq;
  }
  const bool set = name == "SET";
  const bool inquiry = name == "INQ";
  if (!set && !inquiry) return -1;  // no request of that name: nothing is posted
  const int32_t id = record.nParamID;
  if (set && id == kStopParameter) NoteCameraStop();
  if (head >= 1 && id != 1801 && id != 1802 && id != 1803) selectHead(kRequestSet);
  const int32_t seq = NextRequestNumber();
  PostApi(set ? 1005 : 1007, pending(record, set ? kRequestSet : kRequestInquiry, seq, true));
  return seq;
}

}  // namespace zelov56
