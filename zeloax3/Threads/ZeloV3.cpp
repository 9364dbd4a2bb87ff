#include "zeloax3/Threads/ZeloV3.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <exception>
#include <map>

#include "platform/com/hresult.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/WaitObjects.h"
#include "zeloax3/FcDL/FcCodecTexts.h"
#include "zeloax3/FindKelvDriver.h"
#include "zeloax3/TcpAdrsFStream.h"
#include "zeloax3/Threads/ZeloResp.h"
#include "zeloax3/Util/ZeloReg.h"
#include "zeloax3/ZeloAx3Strings.h"

namespace zeloax3 {

namespace {

constexpr const char* kSource = "zeloax3/Threads/ZeloV3";
constexpr std::int32_t kTotalMemory = 1026;
constexpr std::int32_t kInquireAll = 4009;
constexpr const char* kNotConnected = "Node not connected";

}  // namespace

struct CZeloV3::Discovery {
  CFindKelvDriver driver;
};

ZeloGetFuncNotSelect::ZeloGetFuncNotSelect(const char* file, int line)
    : ulvoException(file, line, CZeloV3::kErrNodeZero, errno,
                    "Get function of ZELO must not select 0 in Node ID.") {}

// ---- construction ----

CZeloV3::CZeloV3(CZeloControlSite* control, std::int32_t connectionType)
    : connectionType_(connectionType), control_(control), discovery_(std::make_unique<Discovery>()) {
  InstallFcCodecTexts();
  LoadNodes();
  control_->SetStartTime(static_cast<std::int64_t>(std::time(nullptr)));
  ReadSettings();

  try {
    BuildNodes();
  } catch (...) {
    for (auto& manager : managers_) {
      try {
        manager->StopThreads();
      } catch (...) {
      }
    }
    while (!managers_.empty()) managers_.pop_back();
    throw;
  }
  nodeCount_ = static_cast<std::int32_t>(nodes_.size());
  if (managers_.empty()) {
    std::string text = LoadZeloAx3String(IDS_CAMERA_NOT_REGISTERED);
    if (!nodeFileFailure_.empty()) text += " (" + nodeFileFailure_ + ")";
    throw ulvoException(kSource, __LINE__, kErrNoNode, 0, text);
  }
  if (CZeloResp* responses = control_->Responses()) responses->AttachNodeManager(this);
}

void CZeloV3::BuildNodes() {
  std::map<std::string, CZeloThreadManager*> groups;
  std::int32_t number = 0;
  for (const CZeloConnectionNode& node : nodes_) {
    ++number;
    const std::string key = node.deviceType + node.third;
    const auto leader = groups.find(key);
    CZeloThreadManager* parent = leader == groups.end() ? nullptr : leader->second;
    std::unique_ptr<CZeloThreadManager> manager;
    switch (connectionType_) {
      case kTcp:
        manager = std::make_unique<CZeloTcpThreadManager>(this, number, node, parent);
        break;
      case kScsi:
        manager = std::make_unique<CZeloScsiThreadManager>(this, number, node, parent);
        break;
      case kIScsi:
        manager = std::make_unique<CZeloIScsiThreadManager>(this, number, node, parent);
        break;
      default:
        throw ulvoException(kSource, __LINE__, kErrUnknownType, 0,
                            LoadZeloAx3String(IDS_DEVICE_NOT_REGISTERED));
    }
    if (parent == nullptr) groups.emplace(key, manager.get());
    managers_.push_back(std::move(manager));
  }

  if (!managers_.empty()) {
    try {
      const platform::com::HRESULT hr = discovery_->driver.createDispatch(kFindKelvProgId);
      if (platform::com::failed(hr))
        platform::window::messageBox(std::string(kFindKelvProgId) + ": " +
                                         platform::com::hresultName(hr),
                                     {}, platform::window::MB_OK);
    } catch (const std::exception& e) {
      platform::window::messageBox(e.what(), {}, platform::window::MB_OK);
    } catch (...) {
      platform::window::messageBox("FindKelv.CFindKelvCtrl", {}, platform::window::MB_OK);
    }
    for (auto& manager : managers_) manager->StartThreads();
  }
}

void CZeloV3::LoadNodes() {
  nodes_.clear();
  nodeFileFailure_.clear();
  try {
    std::unique_ptr<CZeloNodeReader> reader = control_->OpenNodeFile();
    CZeloConnectionNode node;
    while (reader && reader->ReadNode(node))
      if (!node.address.empty()) nodes_.push_back(node);
  } catch (const TcpAdrsFileError& e) {
    // Nothing to report through yet: the reason goes with the error of a node list left empty.
    nodeFileFailure_ = e.reason;
  } catch (...) {
    // The nodes read so far are kept.
  }
}

void CZeloV3::ReadSettings() {
  CZeloReg reg(kZeloV3Key);  // RegError when the control's key cannot be opened
  std::uint32_t logType = 1;
  std::string folder;
  try {
    if (reg.QueryDword("LogType", logType) != 0) logType = 1;
    reg.QueryText("ActLogPath", folder);
    if (logType != 1) folder = MakeActLogFolder(folder, static_cast<std::time_t>(control_->StartTime()));
    control_->SetActLogFolder(folder);
  } catch (...) {
  }
  try {
    std::uint32_t enabled = logType;
    reg.QueryDword("EnableAxIfLog", enabled);
    if (enabled != 0) log_.Open(UsableLogFolder(folder));
  } catch (...) {
  }
}

CZeloV3::~CZeloV3() {
  if (CZeloResp* responses = control_->Responses()) responses->DetachNodeManager();
  discovery_.reset();
  // Every node's channels stop before any manager goes: the heads of one camera post to their
  // leader's channels, and the leader's command channel to every head's API channel.
  for (auto& manager : managers_) {
    try {
      manager->StopThreads();
    } catch (const ulvoException& e) {
      ReportException(e, manager->NodeNumber());
    }
  }
  while (!managers_.empty()) managers_.pop_back();  // the heads before their leader
  log_.Close();
  nodes_.clear();
}

// ---- node rule ----

std::vector<CZeloThreadManager*> CZeloV3::Addressed() const {
  const std::int32_t selected = selected_;
  if (selected < 0 || selected > GetNodeCount())
    throw ulvoException(kSource, __LINE__, kErrNotConnected, 0, kNotConnected);
  if (selected > 0) return {managers_[static_cast<std::size_t>(selected - 1)].get()};
  std::vector<CZeloThreadManager*> all;
  for (const auto& manager : managers_) all.push_back(manager.get());
  return all;
}

CZeloThreadManager* CZeloV3::Selected(bool allowZero) const {
  const std::int32_t selected = selected_;
  if (selected < 1) throw ZeloGetFuncNotSelect(kSource, __LINE__);
  if (selected > GetNodeCount())
    throw ulvoException(kSource, __LINE__, kErrNotConnected, 0, kNotConnected);
  return managers_[static_cast<std::size_t>(selected - 1)].get();
}

CZeloThreadManager* CZeloV3::GetNodeThreadManager(std::int32_t node) const {
  if (node < 1 || node > GetNodeCount()) return nullptr;
  return managers_[static_cast<std::size_t>(node - 1)].get();
}

// ---- actions ----

bool CZeloV3::Connect(std::int32_t maxRetry, std::int32_t timeout) {
  const std::vector<CZeloThreadManager*> nodes = Addressed();
  if (selected_ == 0 && connectionType_ == kTcp) Discover(maxRetry, timeout);
  bool result = true;
  for (CZeloThreadManager* node : nodes) result = node->Request("CONNECT");
  return result;
}

void CZeloV3::Discover(std::int32_t maxRetry, std::int32_t timeout) {
  if (!discovery_ || !discovery_->driver.isAttached()) return;
  // The search rewrites dotted addresses into their canonical form in place: it works on copies,
  // and the nodes keep their addresses as written.
  std::vector<std::vector<char>> texts;
  texts.reserve(nodes_.size());
  std::vector<findkelv::FindDevice> table(nodes_.size() + 1);
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    const std::string& address = nodes_[i].address;
    texts.emplace_back(address.c_str(), address.c_str() + address.size() + 1);
    table[i].address = texts.back().data();
  }
  try {
    discovery_->driver.SetConnectionType(connectionType_);
    discovery_->driver.SetMaxRetry(maxRetry);
    discovery_->driver.SetTimeOutValue(timeout);
    discovery_->driver.StartFind(table.data());
  } catch (const std::exception& e) {
    platform::window::messageBox(e.what(), {}, platform::window::MB_OK);
  }
  for (std::size_t i = 0; i < nodes_.size(); ++i) nodes_[i].reachable = table[i].status == 1;
}

bool CZeloV3::Disconnect() {
  const std::vector<CZeloThreadManager*> nodes = Addressed();
  std::vector<ulvo::HANDLE> events;
  for (CZeloThreadManager* node : nodes) events.push_back(node->disconnectEvent.handle);
  bool result = true;
  for (CZeloThreadManager* node : nodes) result = node->Request("DISCONNECT");
  // One wait holds at most 64 handles: wait in batches (the events are manual to nobody but
  // the API channels, which set them once).
  for (std::size_t first = 0; first < events.size(); first += ulvo::CWaitObjects::kMaxHandles) {
    ulvo::CWaitObjects batch;
    for (std::size_t i = first; i < events.size() && i < first + ulvo::CWaitObjects::kMaxHandles; ++i)
      batch.Add(events[i]);
    batch.WaitPumping(true, ulvo::INFINITE);
  }
  return result;
}

bool CZeloV3::Set(const ZeloFuncParam& value) {
  bool result = true;
  for (CZeloThreadManager* node : Addressed()) result = node->Request("SET", &value);
  return result;
}

bool CZeloV3::SetLocal(const ZeloFuncParam& value) {
  for (CZeloThreadManager* node : Addressed()) {
    ZeloFuncParam entry = node->catalogue.Find(value.funcId);
    entry.AssignValue(value);
    entry.status = 0;
    node->catalogue.Update(entry);
    ZeloFuncParam done(value.type, value.funcId, 0);
    PostResponse(ZeloRespParam(done, kRespCommandEnd, node->NodeNumber()));
  }
  return true;
}

bool CZeloV3::Control(const ZeloFuncParam& value) {
  bool result = true;
  for (CZeloThreadManager* node : Addressed()) result = node->Request("CTRL", &value);
  return result;
}

bool CZeloV3::Inquiry(std::int32_t parameterId) {
  bool result = true;
  for (CZeloThreadManager* node : Addressed()) {
    const ZeloFuncParam value = node->catalogue.Find(parameterId);
    result = node->Request("INQ", &value);
  }
  return result;
}

bool CZeloV3::InquireAll() {
  const std::vector<CZeloThreadManager*> nodes = Addressed();
  if (nodes.empty()) return false;
  const ZeloFuncParamL value(kInquireAll, 0, kStatusNew, -1);
  bool result = true;
  for (CZeloThreadManager* node : nodes) result = node->Request("INQALL", &value);
  return result;
}

bool CZeloV3::CommandWrite(const std::string& text) {
  bool result = true;
  for (CZeloThreadManager* node : Addressed()) result = node->CommandText("CMDW", text);
  return result;
}

bool CZeloV3::CommandSend() {
  bool result = true;
  for (CZeloThreadManager* node : Addressed()) result = node->CommandText("CMDS", {});
  return result;
}

bool CZeloV3::SetSaveMethod(std::uint16_t method) {
  bool result = true;
  for (auto& node : managers_) {
    try {
      node->SetSaveMethod(static_cast<std::int16_t>(method));
    } catch (...) {
      result = false;
    }
  }
  return result;
}

// ---- reads ----

bool CZeloV3::Get(ZeloFuncParam& value) {
  CZeloThreadManager* node = Selected(false);
  value.CopyFrom(node->catalogue.Find(value.funcId));
  if (value.funcId == kTotalMemory && node->LargeMemoryFlag() != 0 && value.type == ZFP_LONG)
    value.longValue >>= 2;  // arithmetic: towards minus infinity
  return true;
}

std::uint16_t CZeloV3::GetSaveMethod() {
  return static_cast<std::uint16_t>(Selected(false)->saveMethod.load());
}

std::uint32_t CZeloV3::GetSaveBufferMaxSize() { return Selected(false)->saveBufferMaxSize; }

void CZeloV3::AddSaveBuffer(std::uintptr_t address, std::uint32_t size) {
  CZeloThreadManager* node = Selected(false);
  if (node->IsSaving()) return;
  node->AddSaveBuffer(address, size);
}

void CZeloV3::ClearAllSaveBuffer() {
  CZeloThreadManager* node = Selected(false);
  if (node->IsSaving()) return;
  node->ClearSaveBuffers();
}

std::int32_t CZeloV3::GetConnectedCount() const {
  std::int32_t count = 0;
  for (const auto& node : managers_) count += node->connected != 0;
  return count;
}

// ---- log ----

void CZeloV3::WriteAxIfLog(const std::string& text) {
  if (log_.IsOpen()) log_.Write(text);
}

void CZeloV3::Trace(const std::string& text) { WriteAxIfLog(text); }

void CZeloV3::ReportException(const ulvoException& error, std::int32_t node) {
  char text[2048];
  std::snprintf(text, sizeof text,
                "Node [%d]\nuser error : [%d]%s\nos error(last error) : %d\nFile name : %s line : %d\n",
                node, error.code, error.message.c_str(), error.osError,
                error.file ? error.file : "", error.line);
  ulvo::DebugOutput("%s", text);
  ulvo::DebugOutput("%s", "\n");
  Trace(text);
}

// ---- what the thread managers read ----

std::string CZeloV3::ActLogFolder() const { return control_->ActLogFolder(); }
bool CZeloV3::ConnectedSettingsMode() const { return control_->ConnectedSettingsMode(); }
bool CZeloV3::LiveAutoStart() const { return control_->LiveAutoStart(); }
bool CZeloV3::MultiLiveStart() const { return control_->MultiLiveStart(); }

void CZeloV3::PostResponse(const ZeloRespParam& record) {
  if (CZeloResp* responses = control_->Responses()) responses->PostResponse(record);
}

}  // namespace zeloax3
