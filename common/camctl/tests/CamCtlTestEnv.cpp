#include "common/camctl/tests/CamCtlTestEnv.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <utility>

#include "common/camctl/ZeloManage.h"
#include "platform/com/activation.h"
#include "platform/com/dispatch_driver.h"
#include "platform/registry/registry.h"

namespace camctl_test {

namespace reg = platform::registry;
namespace win = platform::window;

CamCtlTestEnv& CamCtlTestEnv::Get() {
  static CamCtlTestEnv env;
  return env;
}

CamCtlTestEnv::CamCtlTestEnv() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tvx-camctl-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  root_ = pattern;
  setenv("TORMAVEX_REGISTRY_DIR", Folder("registry").c_str(), 1);
  setenv("XDG_STATE_HOME", Folder("state").c_str(), 1);
  const std::string run = Folder("run");
  chmod(run.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  // Each server reads the command tables of its own camera generation: the QV server given the
  // V6 tables cannot build the QV-only telegrams (L_MCH_ATTENTIONS) and its commands never go out.
  const std::pair<const char*, std::string> servers[] = {
      {"SOFTWARE\\VEY\\ZELO_V6", std::string(TVX_TTDB_DIR)},
      {"SOFTWARE\\VEY\\ZELO_V5", std::string(TVX_TTDB_DIR) + "/v5"}};
  for (const auto& [key, tables] : servers) {
    SetText(key, "TtCmdDb", tables + "/ttcmd.csv");
    SetText(key, "TtPrmDb", tables + "/ttprm.csv");
    SetText(key, "ActLogPath", Folder("logs") + "/");
    SetDword(key, "FindWait", 300);
  }
}

CamCtlTestEnv::~CamCtlTestEnv() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string CamCtlTestEnv::Folder(const std::string& name) const {
  const std::string path = root_ + "/" + name;
  mkdir(path.c_str(), 0700);
  return path;
}

void CamCtlTestEnv::UseFakeServers() {
  Get();
  platform::com::registerServerLibrary(std::filesystem::canonical(TVX_CAMCTL_FAKE_SERVER).string());
}

void CamCtlTestEnv::UseRealServers() {
  Get();
  platform::com::registerServerLibrary(std::filesystem::canonical(TVX_ZELOV6_SERVER).string());
  platform::com::registerServerLibrary(std::filesystem::canonical(TVX_ZELOV5_SERVER).string());
}

namespace {
void* FakeLibrary() {
  static void* handle = nullptr;
  if (!handle)
    handle = dlopen(std::filesystem::canonical(TVX_CAMCTL_FAKE_SERVER).c_str(),
                    RTLD_NOW | RTLD_NOLOAD);
  return handle;
}
}  // namespace

int CamCtlTestEnv::FakeCount() {
  void* lib = FakeLibrary();
  if (!lib) return 0;
  auto count = reinterpret_cast<FakeZeloCountFn>(dlsym(lib, "FakeZeloCount"));
  return count ? count() : 0;
}

IFakeZelo* CamCtlTestEnv::Fake(int index) {
  void* lib = FakeLibrary();
  if (!lib) return nullptr;
  auto at = reinterpret_cast<FakeZeloAtFn>(dlsym(lib, "FakeZeloAt"));
  return at ? at(index) : nullptr;
}

void CamCtlTestEnv::FailInNextFake(platform::com::DISPID id, platform::com::HRESULT hr) {
  void* lib = FakeLibrary();
  if (!lib) {
    // Not loaded yet: load it through a class object of the registered fake.
    UseFakeServers();
    platform::com::DispatchDriver probe;
    probe.createDispatch("ZeloV6.ZeloV6Ctrl");
    lib = FakeLibrary();
  }
  auto fail = reinterpret_cast<FakeZeloFailInNextFn>(dlsym(lib, "FakeZeloFailInNext"));
  if (fail) fail(id, hr);
}

void CamCtlTestEnv::SetDword(const std::string& key, const std::string& name, uint32_t value) {
  reg::Key k;
  if (reg::createKey(reg::Root::LocalMachine, key, k) == reg::kSuccess) k.setDword(name, value);
}

void CamCtlTestEnv::SetText(const std::string& key, const std::string& name,
                            const std::string& text) {
  reg::Key k;
  if (reg::createKey(reg::Root::LocalMachine, key, k) == reg::kSuccess) k.setString(name, text);
}

void CamCtlTestEnv::DeleteValue(const std::string& key, const std::string& name) {
  reg::Key k;
  if (reg::openKey(reg::Root::LocalMachine, key, reg::Access::ReadWrite, k) == reg::kSuccess)
    k.deleteValue(name);
}

void CamCtlTestEnv::DeleteKey(const std::string& key) {
  reg::deleteKeyTree(reg::Root::LocalMachine, key);
}

EventRecorder::EventRecorder(std::set<win::UINT> textMessages, std::set<win::UINT> imageMessages)
    : textMessages_(std::move(textMessages)),
      imageMessages_(std::move(imageMessages)),
      target_([this](win::UINT m, win::WPARAM w, win::LPARAM l) { return Handle(m, w, l); }) {}

win::LRESULT EventRecorder::Handle(win::UINT m, win::WPARAM w, win::LPARAM l) {
  EventMessage e;
  e.message = m;
  e.node = win::HIWORD(w);
  e.low = win::LOWORD(w);
  e.lParam = l;
  if (textMessages_.count(m) && l) e.text = *pelmora::TakeEventText(l);
  if (imageMessages_.count(m) && l) e.imageSize = pelmora::TakeEventImage(l)->size();
  if (onSend) onSend(e);
  std::lock_guard guard(lock_);
  messages_.push_back(std::move(e));
  return 0;
}

void EventRecorder::Pump() { target_.dispatchPending(); }

int EventRecorder::WaitFor(const std::function<bool(const EventMessage&)>& predicate,
                           size_t from, std::chrono::milliseconds timeout) {
  const auto limit = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    target_.dispatchPending();
    {
      std::lock_guard guard(lock_);
      for (size_t i = from; i < messages_.size(); ++i)
        if (predicate(messages_[i])) return static_cast<int>(i);
    }
    if (std::chrono::steady_clock::now() > limit) return -1;
    target_.waitAndDispatch(std::chrono::milliseconds(20));
  }
}

int EventRecorder::WaitFor(win::UINT message, size_t from, std::chrono::milliseconds timeout) {
  return WaitFor([message](const EventMessage& e) { return e.message == message; }, from, timeout);
}

std::vector<EventMessage> EventRecorder::Messages() {
  target_.dispatchPending();
  std::lock_guard guard(lock_);
  return messages_;
}

size_t EventRecorder::Size() {
  std::lock_guard guard(lock_);
  return messages_.size();
}

}  // namespace camctl_test
