#include "voka_ctrl/Vokaif.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <mutex>

#include "platform/registry/registry.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace voka_ctrl {

using namespace platform::com;

namespace {

std::mutex g_moduleLock;
std::string g_moduleFolder;

// The folder of the registered server module with a trailing '/', or empty.
std::string RegisteredModuleFolder() {
  namespace reg = platform::registry;
  reg::Key key;
  std::string path;
  const std::string subKey = "CLSID\\" + CLSID_Vokaif.toString() + "\\InprocServer32";
  if (reg::openKey(reg::Root::ClassesRoot, subKey, reg::Access::Read, key) != reg::kSuccess) return {};
  if (key.getString("", path) != reg::kSuccess) return {};
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// ---- construction ----

CVokaif::CVokaif() {
  std::string folder = RegisteredModuleFolder();
  std::lock_guard guard(g_moduleLock);
  g_moduleFolder = std::move(folder);
}

HRESULT CVokaif::finalConstruct() {
  try {
    worker_ = std::make_unique<CVokaThrd>(*this);
    return S_OK;
  } catch (const ulvo::ulvoException& e) {
    return reportError(E_FAIL, IID_IVokaif, kVokaifProgId, e.message);
  } catch (const std::exception& e) {
    return reportError(E_FAIL, IID_IVokaif, kVokaifProgId, e.what());
  }
}

CVokaif::~CVokaif() {
  worker_.reset();  // stops and joins the worker first: no event and no log use after this
  if (ifLog_) ifLog_->Close();
  ifLog_.reset();
  errLog_.reset();
}

std::string CVokaif::ModuleFolder() {
  std::lock_guard guard(g_moduleLock);
  return g_moduleFolder;
}

// ---- helpers ----

bool CVokaif::Refused() { return !worker_ || !worker_->IsConnected() || disconnectRequested_.load(); }

void CVokaif::IfLine(const std::string& text) {
  if (ifLog_) ifLog_->WriteLine(text);
}

void CVokaif::ErrorLine(const ulvo::ulvoException& e) {
  if (errLog_) errLog_->ErrorLine(e);
  ulvo::DebugOutput("CVokaif: %s\n", e.message.c_str());
}

void CVokaif::OsException(int line) { ErrorLine(ulvo::ulvoException(kSourceUnit, line, 0, errno, kOsExceptionText)); }

template <class Post>
HRESULT CVokaif::Command(const char* debugLine, const char* ifLine, Post post, int line) {
  ulvo::DebugOutput("%s", debugLine);
  if (Refused()) return S_FALSE;
  try {
    post();
    IfLine(ifLine);
    return S_OK;
  } catch (const ulvo::ulvoException& e) {
    ErrorLine(e);
  } catch (...) {
    OsException(line);
  }
  return S_FALSE;
}

// ---- IVokaif ----

HRESULT CVokaif::Connect(const std::string& bstrDev, const std::string& bstrMac) {
  ulvo::DebugOutput("CVokaif::Connect(%s, %s);\n", bstrDev.c_str(), bstrMac.c_str());
  if (!worker_ || worker_->IsConnected() || disconnectRequested_.load()) return S_FALSE;
  try {
    ResetLogTimeFolder();
    deviceText_ = bstrDev;
    nodeText_ = bstrMac;
    // The logs of an earlier Connect whose connect failed make way for fresh ones.
    std::unique_ptr<CVokaIfLog> oldIfLog = std::move(ifLog_);
    std::shared_ptr<CVokaErrLog> oldErrLog = std::move(errLog_);
    ifLog_ = std::make_unique<CVokaIfLog>(nodeText_);
    ifLog_->Open(logFolder_);
    errLog_ = std::make_shared<CVokaErrLog>(nodeText_);
    errLog_->Open(logFolder_);
    worker_->Connect(deviceText_, nodeText_, errLog_);
    if (oldIfLog) oldIfLog->Close();
    oldIfLog.reset();
    oldErrLog.reset();
    IfLine("Connect " + deviceText_ + ", " + nodeText_ + "\n");
    return S_OK;
  } catch (const ulvo::ulvoException& e) {
    ErrorLine(e);
  } catch (...) {
    OsException(__LINE__);
  }
  return S_FALSE;
}

HRESULT CVokaif::Disconnect() {
  ulvo::DebugOutput("CVokaif::Disconnect()\n");
  if (Refused()) return S_FALSE;
  disconnectRequested_ = true;
  worker_->Disconnect();
  IfLine("Disconnect");
  if (ifLog_) ifLog_->Close();
  ifLog_.reset();
  // The worker holds the error log until it has handled the Disconnect; the last holder
  // closes it.
  errLog_.reset();
  return S_OK;
}

HRESULT CVokaif::View() {
  return Command("CVokaif::View()\n", "View", [this] { worker_->View(); }, __LINE__);
}

HRESULT CVokaif::Arm() {
  return Command("CVokaif::Arm()\n", "Arm", [this] { worker_->Arm(); }, __LINE__);
}

HRESULT CVokaif::Rec() {
  return Command("CVokaif::Rec()\n", "Rec", [this] { worker_->Rec(); }, __LINE__);
}

HRESULT CVokaif::LPlay() {
  return Command("CVokaif::LPlay()\n", "Play", [this] { worker_->LPlay(); }, __LINE__);
}

HRESULT CVokaif::Stop() {
  return Command("CVokaif::Stop()\n", "Stop", [this] { worker_->Stop(); }, __LINE__);
}

HRESULT CVokaif::Save(const std::string& bstrFname) {
  const std::string line = "Save " + bstrFname;
  return Command("CVokaif::Save()\n", line.c_str(), [&] { worker_->Save(bstrFname); }, __LINE__);
}

HRESULT CVokaif::Get(int16_t nID, std::string* pVal) {
  if (!pVal) return E_POINTER;
  if (Refused()) return S_FALSE;
  try {
    std::string text = worker_->GetParameter(nID);
    char line[64];
    std::snprintf(line, sizeof line, "Get %d, ", nID);
    IfLine(line + text);
    *pVal = std::move(text);
    return S_OK;
  } catch (const ulvo::ulvoException& e) {
    ErrorLine(e);
  } catch (...) {
    OsException(__LINE__);
  }
  return S_FALSE;
}

HRESULT CVokaif::Set(int16_t nID, const std::string& strVal) {
  ulvo::DebugOutput("CVokaif::Set(%d, %s)\n", nID, strVal.c_str());
  char head[64];
  std::snprintf(head, sizeof head, "Set %d, ", nID);
  const std::string line = head + strVal;
  if (Refused()) return S_FALSE;
  try {
    worker_->Set(nID, strVal);
    IfLine(line);
    return S_OK;
  } catch (const ulvo::ulvoException& e) {
    ErrorLine(e);
  } catch (...) {
    OsException(__LINE__);
  }
  return S_FALSE;
}

HRESULT CVokaif::LiveStart() {
  ulvo::DebugOutput("CVokaif::LiveStart()\n");
  if (Refused()) return S_FALSE;
  worker_->SetLive();
  Fire_CommandEnd(CmdCode::kLiveStart, CmdStatus::kOk, 0);
  IfLine("LiveStart");
  return S_OK;
}

HRESULT CVokaif::LiveStop() {
  ulvo::DebugOutput("CVokaif::LiveStop()\n");
  if (Refused()) return S_FALSE;
  worker_->ClearLive();
  Fire_CommandEnd(CmdCode::kLiveStop, CmdStatus::kOk, 0);
  IfLine("LiveStop");
  return S_OK;
}

HRESULT CVokaif::get_LogFilePath(std::string* pVal) {
  ulvo::DebugOutput("CVokaif::get_LogFilePath()\n");
  if (!pVal) return E_POINTER;
  *pVal = logFolder_;
  IfLine("get_LogFilePath " + logFolder_);
  return S_OK;
}

HRESULT CVokaif::put_LogFilePath(const std::string& newVal) {
  ulvo::DebugOutput("CVokaif::put_LogFilePath(%s)\n", newVal.c_str());
  logFolder_ = newVal;
  if (worker_) worker_->SetLogFolder(newVal);
  IfLine("put_LogFilePath " + newVal);
  return S_OK;
}

HRESULT CVokaif::get_IpAddress(std::string* pVal) {
  ulvo::DebugOutput("CVokaif::get_IpAddress()\n");
  if (!pVal) return E_POINTER;
  if (!worker_) return S_FALSE;
  try {
    *pVal = worker_->GetIpAddress();
    IfLine("get_IpAddress " + *pVal);
    return S_OK;
  } catch (const ulvo::ulvoException& e) {
    ErrorLine(e);
  }
  return S_FALSE;
}

HRESULT CVokaif::put_IpAddress(const std::string& newVal) {
  ulvo::DebugOutput("CVokaif::put_IpAddress(%s)\n", newVal.c_str());
  if (!worker_) return S_FALSE;
  try {
    worker_->SetIpAddress(newVal);
    return S_OK;
  } catch (const ulvo::ulvoException& e) {
    ErrorLine(e);
  }
  return S_FALSE;
}

HRESULT CVokaif::get_IsConnected(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = worker_ && worker_->IsConnected() ? 1 : 0;
  return S_OK;
}

// ---- ISupportErrorInfo, IConnectionPointContainer ----

HRESULT CVokaif::InterfaceSupportsErrorInfo(const IID& iid) { return iid == IID_IVokaif ? S_OK : S_FALSE; }

HRESULT CVokaif::EnumConnectionPoints(std::vector<ComPtr<IConnectionPoint>>* out) {
  ConnectionPoint* points[] = {&events_};
  return enumConnectionPoints(points, out);
}

HRESULT CVokaif::FindConnectionPoint(const IID& iid, IConnectionPoint** out) {
  ConnectionPoint* points[] = {&events_};
  return findConnectionPoint(points, iid, out);
}

// ---- events ----

void CVokaif::Fire(DISPID id, std::vector<Variant> args) {
  // The sinks as they are now, taken under the connection point's lock: a client may advise
  // or unadvise on its own thread while the worker fires.
  std::vector<ConnectData> sinks;
  if (failed(events_.EnumConnections(&sinks))) return;
  for (const ConnectData& connection : sinks) {
    ComPtr<IDispatch> sink;
    if (failed(connection.sink->QueryInterface(DIID__IVokaifEvents, sink.put()))) continue;
    DispParams params{args};
    Variant result;
    try {
      sink->Invoke(id, DISPATCH_METHOD, params, &result, nullptr, nullptr);  // a sink's result is not ours
    } catch (const std::exception& e) {
      ulvo::DebugOutput("CVokaif: event %d: sink %u failed: %s\n", id, connection.cookie, e.what());
    } catch (...) {
      ulvo::DebugOutput("CVokaif: event %d: sink %u failed\n", id, connection.cookie);
    }
  }
}

void CVokaif::Fire_Connected(int32_t result) { Fire(DISPID_Connected, {Variant(result)}); }
void CVokaif::Fire_Disconnected(int32_t status) { Fire(DISPID_Disconnected, {Variant(status)}); }
void CVokaif::Fire_ModeChanged(const std::string& mode) { Fire(DISPID_ModeChanged, {Variant(mode)}); }
void CVokaif::Fire_LiveRedraw(const std::string& liveData, const uint8_t* image) {
  Fire(DISPID_LiveRedraw, {Variant(liveData), Variant::fromPointer(image)});
}
void CVokaif::Fire_RecEnded() { Fire(DISPID_RecEnded); }
void CVokaif::Fire_RecStarted() { Fire(DISPID_RecStarted); }
void CVokaif::Fire_SaveStarted(const std::string& size) { Fire(DISPID_SaveStarted, {Variant(size)}); }
void CVokaif::Fire_Saving(const std::string& size) { Fire(DISPID_Saving, {Variant(size)}); }
void CVokaif::Fire_SaveEnd() { Fire(DISPID_SaveEnd); }
void CVokaif::Fire_ParameterChanged(int16_t id, const std::string& text) {
  Fire(DISPID_ParameterChanged, {Variant(id), Variant(text)});
}
void CVokaif::Fire_DrpError(int32_t type, int32_t error) { Fire(DISPID_DrpError, {Variant(type), Variant(error)}); }
void CVokaif::Fire_CommandEnd(int32_t id, int32_t status, int32_t seq) {
  Fire(DISPID_CommandEnd, {Variant(id), Variant(status), Variant(seq)});
}
void CVokaif::Fire_FrameChanged(int32_t frame, const std::string& time) {
  Fire(DISPID_FrameChanged, {Variant(frame), Variant(time)});
}

// ---- the member table ----

const DispatchTable<CVokaif>& CVokaif::members() {
  using C = CVokaif;
  static const auto table = [] {
    DispatchTable<C> t;
    t.method(DISPID_Connect, "Connect", &C::Connect)
        .method(DISPID_Disconnect, "Disconnect", &C::Disconnect)
        .method(DISPID_View, "View", &C::View)
        .method(DISPID_Arm, "Arm", &C::Arm)
        .method(DISPID_Rec, "Rec", &C::Rec)
        .method(DISPID_LPlay, "LPlay", &C::LPlay)
        .method(DISPID_Stop, "Stop", &C::Stop)
        .method(DISPID_Save, "Save", &C::Save)
        // A Get that fails leaves the caller's result empty.
        .custom(DISPID_Get, "Get", MemberKind::Method, {VT_I2}, VT_BSTR,
                [](C& self, std::vector<Variant>& args, Variant& result) -> HRESULT {
                  std::string text;
                  const HRESULT hr = self.Get(args[0].i2(), &text);
                  if (hr == S_OK) result = Variant(std::move(text));
                  return hr;
                })
        .method(DISPID_Set, "Set", &C::Set)
        .method(DISPID_LiveStart, "LiveStart", &C::LiveStart)
        .method(DISPID_LiveStop, "LiveStop", &C::LiveStop)
        .property(DISPID_LogFilePath, "LogFilePath", &C::get_LogFilePath, &C::put_LogFilePath)
        .property(DISPID_IpAddress, "IpAddress", &C::get_IpAddress, &C::put_IpAddress)
        .propGet(DISPID_IsConnected, "IsConnected", &C::get_IsConnected);
    return t;
  }();
  return table;
}

}  // namespace voka_ctrl
