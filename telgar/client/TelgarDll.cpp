#include "telgar/client/TelgarDll.h"

#include <cerrno>
#include <cstring>
#include <type_traits>

#include "telgar/client/ModuleFolder.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace telgar::client {

namespace {

constexpr char kNotBoundText[] = "no load tlgctr.dll function!";
constexpr int kAddressBuffer = 256;

}  // namespace

TelgarDll::TelgarDll(std::string clsid) : clsid_(std::move(clsid)) {
  if (!Load())
    throw TelgarException(__FILE__, __LINE__, TelgarException::kLoadFailed, errno, "Telgar.dll load failed!");
  Bind();
}

TelgarDll::~TelgarDll() {
  Cleanup();
  Unbind();
  Unload();
}

bool TelgarDll::Load() {
  std::string error;
  try {
    path_ = platform::dynlib::libraryPath(ControllerModuleFolder(clsid_), kLibraryFile);
    library_ = platform::dynlib::Library::tryLoad(path_, &error);
  } catch (const platform::dynlib::LoadError& e) {
    // Only an absolute folder is taken: never a search path or the working folder.
    error = e.what();
  }
  if (library_.isLoaded()) {
    ulvo::DebugOutput("  Load Success %s library\n", path_.c_str());
    return true;
  }
  if (errno == 0) errno = ENOENT;
  ulvo::DebugOutput("  Load Failed(Err:%d) %s library\n", errno, path_.c_str());
  return false;
}

bool TelgarDll::Unload() {
  if (!library_.isLoaded()) return false;
  library_.unload();
  ulvo::DebugOutput("  Unload Success %s library\n", path_.c_str());
  return true;
}

void TelgarDll::Bind() {
  auto bind = [this](auto& entry, const char* name) {
    entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(library_.symbol(name));
  };
  bind(request_, "tlgRequestCommand");
  bind(startup_, "tlgStartup");
  bind(cleanup_, "tlgCleanup");
  bind(setDstIpAddr_, "tlgSetDstIpAddr");
  bind(getDstIpAddr_, "tlgGetDstIpAddr");
  bind(setDstPort_, "tlgSetDstPort");
  bind(getDstPort_, "tlgGetDstPort");
  bind(createEngine_, "tlgCreateEngine");
  bind(destroyEngine_, "tlgDestroyEngine");
  bind(engineRequest_, "tlgEngineRequestCommand");
  bind(engineSetDstIpAddr_, "tlgEngineSetDstIpAddr");
  bind(engineGetDstIpAddr_, "tlgEngineGetDstIpAddr");
  bind(engineSetDstPort_, "tlgEngineSetDstPort");
  bind(engineGetDstPort_, "tlgEngineGetDstPort");
  bind(cancel_, "tlgCancelCommand");
  bind(engineCancel_, "tlgEngineCancelCommand");
}

void TelgarDll::Unbind() {
  request_ = nullptr;
  startup_ = nullptr;
  cleanup_ = nullptr;
  setDstIpAddr_ = nullptr;
  getDstIpAddr_ = nullptr;
  setDstPort_ = nullptr;
  getDstPort_ = nullptr;
  createEngine_ = nullptr;
  destroyEngine_ = nullptr;
  engineRequest_ = nullptr;
  engineSetDstIpAddr_ = nullptr;
  engineGetDstIpAddr_ = nullptr;
  engineSetDstPort_ = nullptr;
  engineGetDstPort_ = nullptr;
  cancel_ = nullptr;
  engineCancel_ = nullptr;
}

void TelgarDll::Startup() {
  if (engine_ || flatStarted_) return;
  if (createEngine_ && destroyEngine_ && engineRequest_) {
    engine_ = createEngine_();
    if (engine_) return;
  }
  if (startup_) {
    startup_();
    flatStarted_ = true;
  }
}

void TelgarDll::Cleanup() {
  if (engine_) {
    if (destroyEngine_) destroyEngine_(engine_);
    engine_ = nullptr;
    return;
  }
  if (flatStarted_ && cleanup_) cleanup_();
  flatStarted_ = false;
}

void TelgarDll::NotBound() const {
  throw TelgarException(__FILE__, __LINE__, TelgarException::kNotBound, 0, kNotBoundText);
}

int TelgarDll::RequestCommand(int id, int rw, uint32_t value, char** data, int* len) {
  if (engine_) {
    if (!engineRequest_) NotBound();
    return engineRequest_(engine_, id, rw, value, data, len);
  }
  if (!request_) NotBound();
  return request_(id, rw, value, data, len);
}

int TelgarDll::CancelCommand() {
  if (engine_) {
    if (!engineCancel_) NotBound();
    return engineCancel_(engine_);
  }
  if (!cancel_) NotBound();
  return cancel_();
}

int TelgarDll::SetDstIpAddr(char* text, int size) {
  if (engine_) {
    if (!engineSetDstIpAddr_) NotBound();
    return engineSetDstIpAddr_(engine_, text, size);
  }
  if (!setDstIpAddr_) NotBound();
  return setDstIpAddr_(text, size);
}

int TelgarDll::GetDstIpAddr(char* buffer, int size) {
  if (engine_) {
    if (!engineGetDstIpAddr_) NotBound();
    return engineGetDstIpAddr_(engine_, buffer, size);
  }
  if (!getDstIpAddr_) NotBound();
  return getDstIpAddr_(buffer, size);
}

int TelgarDll::SetDstPort(int port) {
  if (engine_) {
    if (!engineSetDstPort_) NotBound();
    return engineSetDstPort_(engine_, port);
  }
  if (!setDstPort_) NotBound();
  return setDstPort_(port);
}

int TelgarDll::GetDstPort(int* port) {
  if (engine_) {
    if (!engineGetDstPort_) NotBound();
    return engineGetDstPort_(engine_, port);
  }
  if (!getDstPort_) NotBound();
  return getDstPort_(port);
}

void TelgarDll::SetDstIpAddrText(const std::string& text) {
  std::string copy = text;
  SetDstIpAddr(copy.data(), static_cast<int>(copy.size() + 1));
}

std::string TelgarDll::GetDstIpAddrText() {
  char buffer[kAddressBuffer] = {};
  GetDstIpAddr(buffer, sizeof buffer);
  buffer[kAddressBuffer - 1] = '\0';
  return buffer;
}

}  // namespace telgar::client
