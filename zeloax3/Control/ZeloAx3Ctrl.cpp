#include "zeloax3/Control/ZeloAx3Ctrl.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <utility>

#include "platform/dynlib/dynlib.h"
#include "ulvolib/Utility/TickCount.h"
#include "zeloax3/Control/ZeloAx3Face.h"
#include "zeloax3/TcpAdrsFStream.h"
#include "zeloax3/Threads/ZeloResp.h"
#include "zeloax3/Threads/ZeloV3.h"
#include "zeloax3/Util/LogFolders.h"

namespace zeloax3 {

namespace {

// Parameter ids and values of the camera commands.
constexpr std::int32_t kIdMode = 1028;
constexpr std::int32_t kModeStop = 3;
constexpr std::int32_t kModePlay = 4;
constexpr std::int32_t kModeView = 5;
constexpr std::int32_t kModeArm = 6;
constexpr std::int32_t kModeRec = 7;
constexpr std::int32_t kModeLoopPlay = 18;
constexpr std::int32_t kIdSave = 5004;
constexpr std::int32_t kIdSyncStart = 1041;
constexpr std::int32_t kIdHubTrigger = 4008;
constexpr std::int32_t kIdTriggerTime = 1072;
constexpr std::int32_t kIdTimeTrigger = 1073;
constexpr std::int32_t kIdTimeEnd = 1074;

// Error codes of the control's own reports.
constexpr int kErrRefusedWhileConnected = 2;
constexpr int kErrIllegal = -1;

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return {};
  if (static_cast<std::size_t>(n) < sizeof buffer)
    return std::string(buffer, static_cast<std::size_t>(n));
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  va_start(args, format);
  std::vsnprintf(text.data(), text.size(), format, args);
  va_end(args);
  text.resize(static_cast<std::size_t>(n));
  return text;
}

std::mutex& HookLock() {
  static std::mutex lock;
  return lock;
}
CZeloAx3Ctrl::SaveDialog& SaveDialogHook() {
  static CZeloAx3Ctrl::SaveDialog hook;
  return hook;
}
CZeloAx3Ctrl::AboutPresenter& AboutHook() {
  static CZeloAx3Ctrl::AboutPresenter hook;
  return hook;
}

// The file holding this code (the control's library, or the program it is linked into).
std::string OwnModulePath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&OwnModulePath), &info) == 0 || !info.dli_fname)
    return {};
  return info.dli_fname;
}

}  // namespace

void CZeloAx3Ctrl::SetSaveDialog(SaveDialog dialog) {
  std::lock_guard guard(HookLock());
  SaveDialogHook() = std::move(dialog);
}

void CZeloAx3Ctrl::SetAboutPresenter(AboutPresenter presenter) {
  std::lock_guard guard(HookLock());
  AboutHook() = std::move(presenter);
}

CZeloAx3Ctrl::CZeloAx3Ctrl() : resp_(std::make_unique<CZeloResp>(this, "RespCtrl")) {}

HRESULT CZeloAx3Ctrl::finalConstruct() {
  try {
    resp_->Start();
  } catch (const ulvo::ulvoException& e) {
    return reportError(E_FAIL, IID_DZeloAx3, kControlProgId, e.message);
  }
  return S_OK;
}

ComPtr<CZeloAx3Ctrl> CZeloAx3Ctrl::Create() {
  ComPtr<CZeloAx3Ctrl> control(new CZeloAx3Ctrl());
  if (failed(control->finalConstruct())) return nullptr;
  return control;
}

CZeloAx3Ctrl::~CZeloAx3Ctrl() {
  std::unique_ptr<CZeloV3> manager;
  {
    std::lock_guard guard(managerLock_);
    manager = std::move(manager_);
  }
  manager.reset();
  if (resp_) resp_->Stop();
  resp_.reset();
}

// --- reporting ---------------------------------------------------------------------------------

void CZeloAx3Ctrl::Trace(const std::string& text) {
  std::lock_guard guard(managerLock_);
  if (manager_) manager_->Trace(text);
}

void CZeloAx3Ctrl::ReportException(const ulvo::ulvoException& error, std::int32_t node) {
  std::lock_guard guard(managerLock_);
  if (manager_) manager_->ReportException(error, node);
}

std::string CZeloAx3Ctrl::ConnectErrorLogPath() {
  const std::string folder = UserLogFolderMade();
  return folder.empty() ? std::string() : JoinPath(folder, "ZeloAxConnect.log");
}

void CZeloAx3Ctrl::ReportConnectFailure(const ulvo::ulvoException& error) {
  // No node manager, so no control-interface log: the per-user log folder keeps the record and
  // the container learns of it through DrpError for node 0.
  const std::string path = ConnectErrorLogPath();
  if (!path.empty()) {
    std::ofstream log(path, std::ios::app);
    const unsigned long tick = ulvo::GetTickCount();
    log << tick << " : Node [0]\n"
        << tick << " : user error : [" << error.code << "]" << error.message << "\n"
        << tick << " : os error(last error) : " << error.osError << "\n"
        << tick << " : File name : " << (error.file ? error.file : "") << " line : " << error.line
        << "\n";
  }
  if (resp_) resp_->PostError(0, error);
}

template <class F>
bool CZeloAx3Ctrl::Request(F&& f) {
  if (!manager_) return false;
  try {
    return f(*manager_);
  } catch (const ulvo::ulvoException& e) {
    ReportException(e, 0);
  } catch (...) {
  }
  return false;
}

// --- connection --------------------------------------------------------------------------------

namespace {

// The node file as the node manager reads it; what the reader noted (lines it had to cut) is
// handed to the control when the reading ends, for the control-interface log.
class NotedNodeFile : public CZeloNodeReader {
 public:
  explicit NotedNodeFile(std::vector<std::string>& notes) : notes_(notes) {}
  ~NotedNodeFile() override {
    for (const std::string& note : stream_.Notes()) notes_.push_back(note);
  }
  bool ReadNode(CZeloConnectionNode& node) override { return stream_.ReadNode(node); }

 private:
  TcpAdrsFStream stream_;
  std::vector<std::string>& notes_;
};

}  // namespace

std::unique_ptr<CZeloNodeReader> CZeloAx3Ctrl::OpenNodeFile() {
  nodeFileNotes_.clear();
  return std::make_unique<NotedNodeFile>(nodeFileNotes_);
}

HRESULT CZeloAx3Ctrl::Connect(int16_t nDevice) {
  if (busy_) return S_OK;  // called from inside a running Connect or Disconnect
  busy_ = true;
  bool creating = false;
  try {
    if (!manager_) {
      creating = true;
      auto manager = std::make_unique<CZeloV3>(this, nDevice);
      {
        std::lock_guard guard(managerLock_);
        manager_ = std::move(manager);
      }
      for (const std::string& note : nodeFileNotes_) Trace("Z3C:node file " + note + "\n");
      nodeFileNotes_.clear();
    }
    creating = false;
    bool mode = true;
    get_CameraConnectedSettingsMode(&mode);
    settingsModeAtConnect_ = mode;
    Trace(Format("Z3C:Connect(%d)\n", nDevice));
    manager_->SetSelectedNode(0);
    manager_->Connect(icmpMaxRetry_, icmpTimeoutValue_);
  } catch (const ulvo::ulvoException& e) {
    creating ? ReportConnectFailure(e) : ReportException(e, 0);
  } catch (...) {
    const ulvo::ulvoException e(__FILE__, __LINE__, kErrIllegal, errno,
                                "Z3C:CZeloAx3Ctrl illegal exception!");
    creating ? ReportConnectFailure(e) : ReportException(e, 0);
  }
  busy_ = false;
  return S_OK;
}

HRESULT CZeloAx3Ctrl::Disconnect(bool* result) {
  *result = false;
  Trace("Z3C:Disconnect()\n");
  if (resp_) resp_->SetMultiLive(false);
  if (!manager_ || busy_) return S_OK;
  busy_ = true;
  try {
    manager_->SetSelectedNode(0);
    const bool done = manager_->Disconnect();
    std::unique_ptr<CZeloV3> manager;
    {
      std::lock_guard guard(managerLock_);
      manager = std::move(manager_);
    }
    manager.reset();  // outside the lock: the response thread may be tracing an event
    *result = done;
  } catch (const ulvo::ulvoException& e) {
    ReportException(e, 0);
  } catch (...) {
    ReportException(ulvo::ulvoException(__FILE__, __LINE__, kErrIllegal, errno,
                                        "Z3C:CZeloAx3Ctrl illegal exception!"),
                    0);
  }
  busy_ = false;
  return S_OK;
}

void CZeloAx3Ctrl::SelectNode(std::int16_t node) {
  if (!manager_) return;
  manager_->SetSelectedNode(node);
  modified_ = true;
}

HRESULT CZeloAx3Ctrl::get_Select(int16_t* v) {
  *v = manager_ ? static_cast<int16_t>(manager_->GetSelectedNode()) : int16_t{-1};
  Trace(Format("Z3C:G_S(%d)\n", *v));
  return S_OK;
}

HRESULT CZeloAx3Ctrl::put_Select(int16_t v) {
  Trace(Format("Z3C:S_S(%d)\n", v));
  SelectNode(v);
  return S_OK;
}

HRESULT CZeloAx3Ctrl::get_ConnectionSize(int32_t* v) {
  *v = 0;
  if (manager_) {
    try {
      *v = manager_->GetConnectedCount();
    } catch (const ulvo::ulvoException& e) {
      ReportException(e, 0);
    } catch (...) {
    }
  }
  Trace(Format("Z3C:G_CS(%d)\n", *v));
  return S_OK;
}

HRESULT CZeloAx3Ctrl::get_DrpConnectionStatus(int32_t* v) {
  *v = 0;
  if (manager_) {
    try {
      *v = manager_->GetConnectedCount();
    } catch (...) {
    }
  }
  Trace(Format("Z3C:G_CS(%d)\n", *v));
  return S_OK;
}

HRESULT CZeloAx3Ctrl::get_Version(std::string* v) {
  // The version built into the library that holds the control; empty when that file has none.
  v->clear();
  const std::string path = OwnModulePath();
  try {
    if (!path.empty()) *v = platform::dynlib::readLibraryVersion(path).value_or("");
  } catch (const std::exception&) {
    // A program (the control linked into it) is no library that can be loaded for its version.
  }
  Trace(Format("Z3C:VER(%s)\n", v->c_str()));
  return S_OK;
}

HRESULT CZeloAx3Ctrl::get_ConnectionRegSize(int32_t* v) {
  *v = manager_ ? manager_->GetNodeCount() : 0;
  Trace(Format("Z3C:G_CRS(%d)\n", *v));
  return S_OK;
}

HRESULT CZeloAx3Ctrl::get_LiveBmpAutoDelete(bool* v) {
  *v = resp_ && resp_->LiveBmpAutoDelete();
  Trace(Format("Z3C:GetLiveBmpAutoDelete(%d)\n", *v));
  return S_OK;
}

HRESULT CZeloAx3Ctrl::put_LiveBmpAutoDelete(bool v) {
  if (manager_) {
    ReportException(
        ulvo::ulvoException(__FILE__, __LINE__, kErrRefusedWhileConnected, 0,
                            "Cannot change LiveBmpAutoDelete proparty during connection."),
        0);
    return S_OK;
  }
  Trace(Format("Z3C:SetLiveBmpAutoDelete(%d)\n", v));
  if (resp_) resp_->SetLiveBmpAutoDelete(v);
  return S_OK;
}

HRESULT CZeloAx3Ctrl::get_IcmpMaxRetry(int32_t* v) {
  *v = icmpMaxRetry_;
  Trace(Format("Z3C:GetIcmpMaxRetry(%d)\n", *v));
  return S_OK;
}

HRESULT CZeloAx3Ctrl::put_IcmpMaxRetry(int32_t v) {
  Trace(Format("Z3C:SetIcmpMaxRetry(%d)\n", v));
  if (manager_) {
    ReportException(
        ulvo::ulvoException(__FILE__, __LINE__, kErrRefusedWhileConnected, 0,
                            "Cannot change SetIcmpMaxRetry proparty during connection."),
        0);
    return S_OK;
  }
  icmpMaxRetry_ = v;
  return S_OK;
}

HRESULT CZeloAx3Ctrl::get_IcmpTimeoutValue(int32_t* v) {
  *v = icmpTimeoutValue_;
  Trace(Format("Z3C:GetIcmpTimeoutValue(%d)\n", *v));
  return S_OK;
}

HRESULT CZeloAx3Ctrl::put_IcmpTimeoutValue(int32_t v) {
  Trace(Format("Z3C:SetIcmpTimeoutValue(%d)\n", v));
  if (manager_) {
    ReportException(
        ulvo::ulvoException(__FILE__, __LINE__, kErrRefusedWhileConnected, 0,
                            "Cannot change SetIcmpTimeoutValue proparty during connection."),
        0);
    return S_OK;
  }
  icmpTimeoutValue_ = v;
  return S_OK;
}

HRESULT CZeloAx3Ctrl::get_LiveAutoStart(bool* v) {
  *v = liveAutoStart_;
  return S_OK;
}

HRESULT CZeloAx3Ctrl::put_LiveAutoStart(bool v) {
  Trace(Format("Z3C:SetLiveAutoStart(%d)\n", v));
  liveAutoStart_ = v;
  modified_ = true;
  return S_OK;
}

HRESULT CZeloAx3Ctrl::get_MultiLiveStart(bool* v) {
  *v = multiLiveStart_;
  Trace(Format("Z3C:GetMultiLiveStart(%d)\n", *v));
  return S_OK;
}

HRESULT CZeloAx3Ctrl::put_MultiLiveStart(bool v) {
  Trace(Format("Z3C:SetMultiLiveStart(%d)\n", v));
  multiLiveStart_ = v;
  if (resp_) resp_->SetMultiLive(v);
  modified_ = true;
  return S_OK;
}

HRESULT CZeloAx3Ctrl::get_MultiLiveInterval(int32_t* v) {
  *v = multiLiveInterval_;
  Trace(Format("Z3C:GetMultiLiveInterval(%d)\n", *v));
  return S_OK;
}

HRESULT CZeloAx3Ctrl::put_MultiLiveInterval(int32_t v) {
  Trace(Format("Z3C:SetMultiLiveInterval(%d)\n", v));
  multiLiveInterval_ = v;
  modified_ = true;
  return S_OK;
}

HRESULT CZeloAx3Ctrl::get_CameraConnectedSettingsMode(bool* v) {
  *v = cameraConnectedSettingsMode_;
  Trace(Format("Z3C:G_CSM(%d)\n", *v));
  return S_OK;
}

HRESULT CZeloAx3Ctrl::put_CameraConnectedSettingsMode(bool v) {
  Trace(Format("Z3C:S_CSM(%d)\n", v));
  cameraConnectedSettingsMode_ = v;
  modified_ = true;
  return S_OK;
}

// --- node request wrappers ---------------------------------------------------------------------

bool CZeloAx3Ctrl::ControlNode(const ZeloFuncParam& value) {
  return Request([&](CZeloV3& m) { return m.Control(value); });
}

bool CZeloAx3Ctrl::SetNodeParameter(const ZeloFuncParam& value) {
  const bool done = Request([&](CZeloV3& m) {
    return value.funcId == 1022 || value.funcId == kIdTriggerTime ? m.SetLocal(value)
                                                                  : m.Set(value);
  });
  if (done) modified_ = true;
  return done;
}

bool CZeloAx3Ctrl::GetNodeParameter(ZeloFuncParam& value) {
  return Request([&](CZeloV3& m) { return m.Get(value); });
}

bool CZeloAx3Ctrl::InquireNode(std::int32_t parameterId) {
  const bool done = Request([&](CZeloV3& m) { return m.Inquiry(parameterId); });
  if (done) modified_ = true;
  return done;
}

bool CZeloAx3Ctrl::WriteDebugCommand(const std::string& text) {
  return Request([&](CZeloV3& m) { return m.CommandWrite(text); });
}

bool CZeloAx3Ctrl::SendDebugPacket() {
  return Request([&](CZeloV3& m) { return m.CommandSend(); });
}

// --- camera commands ---------------------------------------------------------------------------

bool CZeloAx3Ctrl::Mode(const char* trace, std::int32_t mode) {
  Trace(trace);
  return ControlNode(ZeloFuncParamL(kIdMode, mode, kStatusNew, -1));
}

HRESULT CZeloAx3Ctrl::Stop(bool* r) {
  *r = Mode("Z3C:Stop()\n", kModeStop);
  return S_OK;
}
HRESULT CZeloAx3Ctrl::View(bool* r) {
  *r = Mode("Z3C:View()\n", kModeView);
  return S_OK;
}
HRESULT CZeloAx3Ctrl::Arm(bool* r) {
  *r = Mode("Z3C:Arm()\n", kModeArm);
  return S_OK;
}
HRESULT CZeloAx3Ctrl::Rec(bool* r) {
  *r = Mode("Z3C:Rec()\n", kModeRec);
  return S_OK;
}
HRESULT CZeloAx3Ctrl::Play(bool* r) {
  *r = Mode("Z3C:Play()\n", kModePlay);
  return S_OK;
}
HRESULT CZeloAx3Ctrl::LPlay(bool* r) {
  *r = Mode("Z3C:LPlay()\n", kModeLoopPlay);
  return S_OK;
}
HRESULT CZeloAx3Ctrl::Stop2(int16_t node, bool* r) {
  SelectNode(node);
  return Stop(r);
}
HRESULT CZeloAx3Ctrl::View2(int16_t node, bool* r) {
  SelectNode(node);
  return View(r);
}
HRESULT CZeloAx3Ctrl::Arm2(int16_t node, bool* r) {
  SelectNode(node);
  return Arm(r);
}
HRESULT CZeloAx3Ctrl::Rec2(int16_t node, bool* r) {
  SelectNode(node);
  return Rec(r);
}
HRESULT CZeloAx3Ctrl::Play2(int16_t node, bool* r) {
  SelectNode(node);
  return Play(r);
}
HRESULT CZeloAx3Ctrl::LPlay2(int16_t node, bool* r) {
  SelectNode(node);
  return LPlay(r);
}

HRESULT CZeloAx3Ctrl::Save(const std::string& fileName, bool dialog, bool* r) {
  *r = false;
  Trace("Z3C:Save()\n");
  std::string name = fileName;
  if (dialog) {
    SaveDialog hook;
    {
      std::lock_guard guard(HookLock());
      hook = SaveDialogHook();
    }
    const std::optional<std::string> chosen =
        hook ? hook(fileName) : ZeloAx3Face::AskSaveFileName(ControlWindow(), fileName);
    if (!chosen) return S_OK;  // cancelled
    name = *chosen;
  }
  *r = ControlNode(ZeloFuncParamS(kIdSave, name, kStatusNew, -1));
  return S_OK;
}

HRESULT CZeloAx3Ctrl::Save2(int16_t node, const std::string& fileName, bool dialog, bool* r) {
  SelectNode(node);
  return Save(fileName, dialog, r);
}

HRESULT CZeloAx3Ctrl::TimeTrigger(bool* r) {
  Trace("Z3C:TimeTrigger()\n");
  ZeloFuncParamS time(kIdTriggerTime, std::string(), kStatusNew, -1);
  std::string text;
  if (GetNodeParameter(time) && time.type == ZFP_TEXT) text = time.GetString();
  SetNodeParameter(ZeloFuncParamS(kIdTimeTrigger, text, kStatusNew, -1));
  *r = true;
  return S_OK;
}

HRESULT CZeloAx3Ctrl::TimeTrigger2(int16_t node, bool* r) {
  SelectNode(node);
  return TimeTrigger(r);
}

HRESULT CZeloAx3Ctrl::TimeEnd(bool* r) {
  Trace("Z3C:TimeEnd()\n");
  *r = SetNodeParameter(ZeloFuncParamN(kIdTimeEnd));
  return S_OK;
}

HRESULT CZeloAx3Ctrl::TimeEnd2(int16_t node, bool* r) {
  SelectNode(node);
  return TimeEnd(r);
}

HRESULT CZeloAx3Ctrl::SyncStart(bool* r) {
  Trace("Z3C:SyncStart()\n");
  *r = ControlNode(ZeloFuncParamS(kIdSyncStart, "0", kStatusNew, -1));
  return S_OK;
}

HRESULT CZeloAx3Ctrl::SyncStart2(int16_t node, bool* r) {
  SelectNode(node);
  return SyncStart(r);
}

HRESULT CZeloAx3Ctrl::KHubTrig(bool* r) {
  Trace("Z3C:KHubTrig()\n");
  *r = ControlNode(ZeloFuncParamB(kIdHubTrigger, 0, kStatusNew, -1));
  return S_OK;
}

HRESULT CZeloAx3Ctrl::KHubTrig2(int16_t node, bool* r) {
  SelectNode(node);
  return KHubTrig(r);
}

HRESULT CZeloAx3Ctrl::Inquiry(int32_t id, bool* r) {
  Trace(Format("Inquiry(%d)\n", id));
  *r = InquireNode(id);
  return S_OK;
}

HRESULT CZeloAx3Ctrl::InqAll(bool* r) {
  Trace("Z3C:InqAll()\n");
  *r = Request([](CZeloV3& m) { return m.InquireAll(); });
  return S_OK;
}

HRESULT CZeloAx3Ctrl::InqAll2(int16_t node, bool* r) {
  SelectNode(node);
  return InqAll(r);
}

HRESULT CZeloAx3Ctrl::DbgCommandSet(const std::string& command, bool* r) {
  Trace("Z3C:DbgCommandSet()\n");
  WriteDebugCommand(command);
  *r = true;
  return S_OK;
}

HRESULT CZeloAx3Ctrl::DbgCommandSet2(int16_t node, const std::string& command, bool* r) {
  SelectNode(node);
  return DbgCommandSet(command, r);
}

HRESULT CZeloAx3Ctrl::DbgPacketSend(bool* r) {
  Trace("Z3C:DbgPacketSend()\n");
  SendDebugPacket();
  *r = true;
  return S_OK;
}

HRESULT CZeloAx3Ctrl::DbgPacketSend2(int16_t node, bool* r) {
  SelectNode(node);
  return DbgPacketSend(r);
}

HRESULT CZeloAx3Ctrl::AbortZuvaRudav(bool* r) {
  Trace("Z3C:AbortZuvaRudav()\n");
  *r = true;
  return S_OK;
}

HRESULT CZeloAx3Ctrl::LoadZuvaRudav(bool* r) {
  Trace("Z3C:LoadZuvaRudav()\n");
  *r = true;
  return S_OK;
}

HRESULT CZeloAx3Ctrl::StartZuvaRudav(bool* r) {
  Trace("Z3C:StartZuvaRudav()\n");
  *r = true;
  return S_OK;
}

HRESULT CZeloAx3Ctrl::AddSaveBuffer(int16_t node, int64_t address, int32_t size) {
  Trace(Format("Z3C:AddSaveBuffer(%d, %08llx, %d)\n", node,
               static_cast<unsigned long long>(address), size));
  if (!manager_) return S_OK;
  SelectNode(node);
  Request([&](CZeloV3& m) {
    m.AddSaveBuffer(static_cast<std::uintptr_t>(address), static_cast<std::uint32_t>(size));
    return true;
  });
  return S_OK;
}

HRESULT CZeloAx3Ctrl::ClearAllSaveBuffer(int16_t node) {
  Trace(Format("Z3C:ClearAllSaveBuffer(%d)\n", node));
  if (!manager_) return S_OK;
  SelectNode(node);
  Request([](CZeloV3& m) {
    m.ClearAllSaveBuffer();
    return true;
  });
  return S_OK;
}

HRESULT CZeloAx3Ctrl::get_SaveMethod(int16_t* v) {
  *v = -1;
  Request([&](CZeloV3& m) {
    *v = static_cast<int16_t>(m.GetSaveMethod());
    return true;
  });
  Trace(Format("Z3C:GetSaveMethod(%d)\n", *v));
  return S_OK;
}

HRESULT CZeloAx3Ctrl::put_SaveMethod(int16_t v) {
  Trace(Format("Z3C:SetSaveMethod(%d)\n", v));
  if (Request([&](CZeloV3& m) { return m.SetSaveMethod(static_cast<std::uint16_t>(v)); }))
    modified_ = true;
  return S_OK;
}

HRESULT CZeloAx3Ctrl::get_SaveBufferMaxSize(int32_t* v) {
  *v = 0;
  Request([&](CZeloV3& m) {
    *v = static_cast<int32_t>(m.GetSaveBufferMaxSize());
    return true;
  });
  Trace(Format("Z3C:GetSaveBufferMaxSize(%d)\n", *v));
  return S_OK;
}

HRESULT CZeloAx3Ctrl::AboutBox() {
  AboutPresenter hook;
  {
    std::lock_guard guard(HookLock());
    hook = AboutHook();
  }
  if (hook)
    hook(ControlWindow());
  else
    ZeloAx3Face::ShowAboutBox(ControlWindow());
  return S_OK;
}

// --- events ------------------------------------------------------------------------------------

void CZeloAx3Ctrl::Fire(DISPID id, std::vector<Variant> args) { events_.fire(id, args); }

namespace {
Variant Node(std::int32_t node) { return Variant(static_cast<int16_t>(node)); }
Variant Long(std::int32_t value) { return Variant(static_cast<int32_t>(value)); }
Variant Short(std::int32_t value) { return Variant(static_cast<int16_t>(value)); }
Variant Address(std::intptr_t value) { return Variant(static_cast<long long>(value)); }
}  // namespace

void CZeloAx3Ctrl::FireZuvaRudavStoped(std::int32_t node) {
  Trace(Format("FireZuvaRudavStoped(%d)\n", static_cast<int16_t>(node)));
  Fire(DISPID_ZuvaRudavStoped, {Node(node)});
}

void CZeloAx3Ctrl::FireCommandEnd(std::int32_t node, std::int32_t id, std::int32_t status) {
  // The status travels as its low 16 bits, sign kept.
  const std::int32_t shortStatus = static_cast<int16_t>(status);
  Trace(Format("FireCommandEnd(%d, %d, %d)\n", static_cast<int16_t>(node), id, shortStatus));
  Fire(DISPID_CommandEnd, {Node(node), Long(id), Long(shortStatus)});
}

void CZeloAx3Ctrl::FireConnected(std::int32_t node, std::int32_t status) {
  Trace(Format("FireConnected(%d, %d)\n", static_cast<int16_t>(node), status));
  Fire(DISPID_Connected, {Node(node), Long(status)});
}

void CZeloAx3Ctrl::FireDbgShellReply(std::int32_t node, const std::string& text) {
  Trace(Format("FireDbgShellReply(%d, %s)\n", static_cast<int16_t>(node), text.c_str()));
  Fire(DISPID_DbgShellReply, {Node(node), Variant(text)});
}

void CZeloAx3Ctrl::FireDisconnected(std::int32_t node, std::int32_t status) {
  Trace(Format("FireDisconnected(%d, %d)\n", static_cast<int16_t>(node), status));
  Fire(DISPID_Disconnected, {Node(node), Long(status)});
}

void CZeloAx3Ctrl::FireDrpAuxPortReply(std::int32_t node, const std::string& text) {
  Trace(Format("FireDrpAuxPortReply(%d, %s)\n", static_cast<int16_t>(node), text.c_str()));
  Fire(DISPID_DrpAuxPortReply, {Node(node), Variant(text)});
}

void CZeloAx3Ctrl::FireDrpError(std::int32_t node, std::int32_t type, std::int32_t error,
                                const std::string& text) {
  Trace(Format("FireDrpError(%d, %d, %d, %s)\n", static_cast<int16_t>(node), type, error,
               text.c_str()));
  Fire(DISPID_DrpError, {Node(node), Long(type), Long(error), Variant(text)});
}

void CZeloAx3Ctrl::FireDrpWarning(std::int32_t node, std::int32_t code, const std::string& text) {
  Trace(Format("FireDrpWarning(%d, %d, %s)\n", static_cast<int16_t>(node),
               static_cast<int16_t>(code), text.c_str()));
  Fire(DISPID_DrpWarning, {Node(node), Short(code), Variant(text)});
}

void CZeloAx3Ctrl::FireFrameChanged(std::int32_t node, std::int32_t, std::int32_t frame) {
  Trace(Format("FireFrameChanged(%d, %d)\n", static_cast<int16_t>(node), frame));
  Fire(DISPID_FrameChanged, {Node(node), Long(frame)});
}

void CZeloAx3Ctrl::FireLiveRedraw(std::int32_t node, std::intptr_t bitmap) {
  Trace(Format("FireLiveRedraw(%d, 0x%08llx)\n", static_cast<int16_t>(node),
               static_cast<unsigned long long>(bitmap)));
  Fire(DISPID_LiveRedraw, {Node(node), Address(bitmap)});
}

void CZeloAx3Ctrl::FireModeChanged(std::int32_t node, std::int32_t mode) {
  Trace(
      Format("FireModeChanged(%d, %d)\n", static_cast<int16_t>(node), static_cast<int16_t>(mode)));
  Fire(DISPID_ModeChanged, {Node(node), Short(mode)});
}

void CZeloAx3Ctrl::FireParameterChanged(std::int32_t node, std::int32_t id) {
  Trace(Format("FireParameterChanged(%d, %d)\n", static_cast<int16_t>(node), id));
  Fire(DISPID_ParameterChanged, {Node(node), Long(id)});
}

void CZeloAx3Ctrl::FirePlayEnd(std::int32_t node) {
  Trace(Format("FirePlayEnd(%d)\n", static_cast<int16_t>(node)));
  Fire(DISPID_PlayEnd, {Node(node)});
}

void CZeloAx3Ctrl::FireRecEnd(std::int32_t node) {
  Trace(Format("FireRecEnd(%d)\n", static_cast<int16_t>(node)));
  Fire(DISPID_RecEnd, {Node(node)});
}

void CZeloAx3Ctrl::FireRecStart(std::int32_t node) {
  Trace(Format("FireRecStart(%d)\n", static_cast<int16_t>(node)));
  Fire(DISPID_RecStart, {Node(node)});
}

void CZeloAx3Ctrl::FireSaveEnd(std::int32_t node) {
  Trace(Format("FireSaveEnd(%d)\n", static_cast<int16_t>(node)));
  Fire(DISPID_SaveEnd, {Node(node)});
}

void CZeloAx3Ctrl::FireSyncNotStabled(std::int32_t node) {
  Trace(Format("FireSyncNotStabled(%d)\n", static_cast<int16_t>(node)));
  Fire(DISPID_SyncNotStabled, {Node(node)});
}

void CZeloAx3Ctrl::FireSyncStarted(std::int32_t node, std::int32_t status) {
  Trace(Format("FireSyncStarted(%d, %d)\n", static_cast<int16_t>(node), status));
  Fire(DISPID_SyncStarted, {Node(node), Long(status)});
}

void CZeloAx3Ctrl::FireInqAllEnd(std::int32_t node, std::int32_t id, std::int32_t status) {
  Trace(Format("FireInqAllEnd(%d, %d)\n", static_cast<int16_t>(node), status));
  Fire(DISPID_InqAllEnd, {Node(node), Long(id), Long(status)});
}

void CZeloAx3Ctrl::FireSaveStart(std::int32_t node, std::int64_t size) {
  const std::string text = std::to_string(size);
  Trace(Format("FireSaveStart(%d, %s)\n", static_cast<int16_t>(node), text.c_str()));
  Fire(DISPID_SaveStart, {Node(node), Variant(text)});
}

void CZeloAx3Ctrl::FireSaving(std::int32_t node, std::int64_t size) {
  const std::string text = std::to_string(size);
  Trace(Format("FireSaving(%d, %s)\n", static_cast<int16_t>(node), text.c_str()));
  Fire(DISPID_Saving, {Node(node), Variant(text)});
}

void CZeloAx3Ctrl::FireFrameChanged2(std::int32_t node, std::int32_t segment, std::int32_t frame) {
  Trace(Format("OnFireFrameChanged2(%d, %d, %d)\n", static_cast<int16_t>(node),
               static_cast<int16_t>(segment), frame));
  Fire(DISPID_FrameChanged2, {Node(node), Short(segment), Long(frame)});
}

void CZeloAx3Ctrl::FireTransfered(std::int32_t node, std::intptr_t buffer, std::int32_t bytes) {
  Trace(Format("FireTransfered(%d, %08llx, %d)\n", static_cast<int16_t>(node),
               static_cast<unsigned long long>(buffer), bytes));
  Fire(DISPID_Transfered, {Node(node), Address(buffer), Long(bytes)});
}

void CZeloAx3Ctrl::FireFcStart(std::int32_t node, std::int32_t value) {
  Trace(Format("FireFcStart(%d, %d)\n", static_cast<int16_t>(node), value));
  Fire(DISPID_FcStart, {Node(node), Variant(std::to_string(value))});
}

void CZeloAx3Ctrl::FireFcIng(std::int32_t node, const std::string& text) {
  Trace(Format("FireFcIng(%d, %s)\n", static_cast<int16_t>(node), text.c_str()));
  Fire(DISPID_FcIng, {Node(node), Variant(text)});
}

void CZeloAx3Ctrl::FireFcEnd(std::int32_t node) {
  Trace(Format("FireFcEnd(%d)\n", static_cast<int16_t>(node)));
  Fire(DISPID_FcEnd, {Node(node)});
}

// The preview picture (a 40-byte bitmap header and its pixels) goes to the container as a byte
// array: an address alone would not tell it how much memory it may read, nor for how long.
void CZeloAx3Ctrl::FireFcPtrate(std::int32_t node, const std::string& picture) {
  Trace(Format("FireFcPtrate(%d, %08zx)\n", static_cast<int16_t>(node), picture.size()));
  Fire(DISPID_FcPtrate, {Node(node), Variant(platform::com::ByteArray(picture.begin(), picture.end()))});
}

HRESULT CZeloAx3Ctrl::EnumConnectionPoints(std::vector<ComPtr<IConnectionPoint>>* out) {
  ConnectionPoint* points[] = {&events_};
  return enumConnectionPoints(points, out);
}

HRESULT CZeloAx3Ctrl::FindConnectionPoint(const IID& iid, IConnectionPoint** out) {
  ConnectionPoint* points[] = {&events_};
  return findConnectionPoint(points, iid, out);
}

// --- the face ----------------------------------------------------------------------------------

HRESULT CZeloAx3Ctrl::CreateControlWindow(uintptr_t parent, uintptr_t* window) {
  if (!window) return E_POINTER;
  if (!face_) face_ = new ZeloAx3Face(reinterpret_cast<QWidget*>(parent), this);
  *window = reinterpret_cast<uintptr_t>(ControlWindow());
  return S_OK;
}

}  // namespace zeloax3
