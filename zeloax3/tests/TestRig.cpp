#include "zeloax3/tests/TestRig.h"

#include <arpa/inet.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <thread>

#include "platform/registry/registry.h"
#include "ulvolib/Utility/MakeDirectoryPath.h"
#include "v3link/CtlRecords.h"
#include "zeloax3/Threads/ChannelStub.h"

namespace zeloax3::testing {

namespace reg = platform::registry;

namespace {

void WriteDword(const std::string& key, const std::string& name, std::uint32_t value) {
  reg::Key k;
  if (reg::createKey(reg::Root::LocalMachine, key, k) == reg::kSuccess) k.setDword(name, value);
}

void WriteText(const std::string& key, const std::string& name, const std::string& text) {
  reg::Key k;
  if (reg::createKey(reg::Root::LocalMachine, key, k) == reg::kSuccess) k.setString(name, text);
}

}  // namespace

TestEnv& TestEnv::Get() {
  static TestEnv env;
  return env;
}

namespace {
std::string* removeAtExit = nullptr;

// The temporary folder goes when the test program ends. A channel thread still writing a log
// there may keep a file open or fail to make one: removing what can be removed is enough.
void RemoveTestFolder() {
  if (removeAtExit == nullptr || removeAtExit->empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(*removeAtExit, ignored);
}
}  // namespace

TestEnv::TestEnv() {
  char pattern[] = "/tmp/tvx-zeloax3-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
  root_ = pattern;
  removeAtExit = new std::string(root_);  // lives until the process ends
  std::atexit(RemoveTestFolder);
  setenv("TORMAVEX_REGISTRY_DIR", Folder("registry").c_str(), 1);
  setenv("XDG_STATE_HOME", Folder("state").c_str(), 1);
  const std::string run = Folder("run");
  chmod(run.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  WriteText("SOFTWARE\\VEY\\ZELO_V3", "TtCmdDb", TtdbFolder() + "/ttcmd.csv");
  WriteText("SOFTWARE\\VEY\\ZELO_V3", "TtPrmDb", TtdbFolder() + "/ttprm.csv");
  WriteText("SOFTWARE\\VEY\\ZELO_V3", "ActLogPath", Folder("logs"));
  // A ready check retried at once keeps the tests short.
  WriteDword("SOFTWARE\\VEY\\ZELO_V3\\CTLP", "RetryInterval", 20);
}

std::string TestEnv::Folder(const std::string& name) const {
  const std::string path = root_ + "/" + name;
  mkdir(path.c_str(), 0700);
  return path;
}

std::string TestEnv::OutputFolder() {
  const char* output = std::getenv("TORMAVEX_TEST_OUTPUT");
  const std::string folder = output && *output ? output : Get().Folder("output");
  ulvo::MakeDirectoryPath(folder);
  return folder;
}

void TestEnv::SetDword(const std::string& key, const std::string& name, std::uint32_t value) {
  Get();  // never the user's own registry
  WriteDword(key, name, value);
}

void TestEnv::SetText(const std::string& key, const std::string& name, const std::string& text) {
  Get();  // never the user's own registry
  WriteText(key, name, text);
}

void TestEnv::DeleteValue(const std::string& key, const std::string& name) {
  Get();  // never the user's own registry
  reg::Key k;
  if (reg::openKey(reg::Root::LocalMachine, key, reg::Access::ReadWrite, k) == reg::kSuccess)
    k.deleteValue(name);
}

void TestEnv::DeleteKey(const std::string& key) {
  Get();  // never the user's own registry
  reg::deleteKeyTree(reg::Root::LocalMachine, key);
}

// ---- recorder ----

void Recorder::Add(const ulvo::CMsgObject& message) {
  {
    std::lock_guard guard(lock_);
    entries_.push_back({message.sender ? message.sender : "", message.id, message.data});
  }
  changed_.notify_all();
}

bool Recorder::WaitFor(std::int32_t id, std::chrono::milliseconds timeout, Entry* out,
                       int count) {
  std::unique_lock guard(lock_);
  const bool found = changed_.wait_for(guard, timeout, [&] {
    int seen = 0;
    for (const Entry& e : entries_)
      if (e.id == id && ++seen == count) {
        if (out) *out = e;
        return true;
      }
    return false;
  });
  return found;
}

int Recorder::Count(std::int32_t id) const {
  std::lock_guard guard(lock_);
  int n = 0;
  for (const Entry& e : entries_) n += e.id == id;
  return n;
}

std::vector<Recorder::Entry> Recorder::All() const {
  std::lock_guard guard(lock_);
  return entries_;
}

// ---- node rig ----

namespace {

// The command channel's stand-in: it opens the packet channel's data connection on 1001,
// closes it on 1003 and passes the packet channel's reports (1002, 1004, 1005) to the API.
class RmcStandIn : public CChannelStub {
 public:
  explicit RmcStandIn(CZeloThreadManager* owner) : CChannelStub("RMC", owner, {"RMC", "API", "DATAP"}) {}

 protected:
  void OnMessage(ulvo::CMsgObject& message) override {
    const bool fromPacket = message.sender && std::string(message.sender) == "DATAP";
    switch (message.id) {
      case 1001: Post("DATAP", 1001, &node->connectRequest); break;
      case 1003: Post("DATAP", 1003, IntData(GetNodeNumber())); break;
      case 1002:
      case 1004:
      case 1005:
        if (fromPacket) Post("API", message.id, message.data);
        break;
      default: break;
    }
  }
};

// The packet channel's stand-in: connect and close go to the transport (close with priority
// 1), the transport's reports to the command channel (1002 with the packet limit).
class DatapStandIn : public CChannelStub {
 public:
  explicit DatapStandIn(CZeloThreadManager* owner) : CChannelStub("DATAP", owner, {"DATAP", "RMC", "SIO"}) {}

 protected:
  void OnMessage(ulvo::CMsgObject& message) override {
    switch (message.id) {
      case 1001: Post("SIO", 1001, message.data); break;
      case 1003: Post("SIO", 1003, nullptr, 1); break;
      case 1002: {
        const auto* entry = static_cast<const v3link::CCtlTkp*>(message.data);
        Post("RMC", 1002, IntData(entry ? entry->NumPackets() : 0));
        break;
      }
      case 1004: Post("RMC", 1004); break;
      case 1005: Post("RMC", 1005, message.data); break;
      default: break;
    }
  }
};

}  // namespace

std::unique_ptr<CVeyTTThread> TestHost::CreateChannel(const std::string& name, CZeloThreadManager* node) {
  if (channels)
    if (auto own = channels(name, node)) return own;
  if (!standIns) return nullptr;
  if (name == "RMC") return std::make_unique<RmcStandIn>(node);
  if (name == "DATAP") return std::make_unique<DatapStandIn>(node);
  return nullptr;
}

NodeRig::NodeRig(std::function<void(v3cam::Options&)> prepare, std::string logFolder)
    : host(logFolder.empty() ? TestEnv::Get().Folder("logs") : logFolder),
      prepare_(std::move(prepare)) {
  TestEnv::Get();
}

NodeRig::~NodeRig() {
  // As the node manager does: the channels stop before their manager goes.
  if (node) node->StopThreads();
  node.reset();
  if (camera) camera->Stop();
}

bool NodeRig::Start() {
  // A loopback address of its own, so that parallel tests never share port 6091.
  std::random_device random;
  for (int attempt = 0; attempt < 50; ++attempt) {
    v3cam::Options options;
    options.address = 0x7F380000u | (random() % 0xFFFE + 1);  // 127.56.x.y
    options.serial = 1234;
    if (prepare_) prepare_(options);
    camera = std::make_unique<v3cam::V3Camera>(options);
    if (camera->Start()) break;
    camera.reset();
  }
  if (!camera) return false;
  in_addr a{};
  a.s_addr = htonl(camera->Settings().address);
  char text[INET_ADDRSTRLEN];
  inet_ntop(AF_INET, &a, text, sizeof text);
  address = text;
  const CZeloConnectionNode record("camera", camera->Settings().deviceType,
                                   std::to_string(camera->Settings().serial), address);
  node = std::make_unique<CZeloTcpThreadManager>(&host, 1, record, nullptr);
  const std::pair<const char*, Recorder*> stubs[] = {
      {"API", &api}, {"RMC", &rmc}, {"IMC", &imc}, {"YC", &yc}, {"DATAP", &datap}};
  for (const auto& stubEntry : stubs) {
    Recorder* recorder = stubEntry.second;
    CVeyTTThread* channel = node->FindChannel(stubEntry.first);
    if (channel == nullptr) return false;
    auto record = [recorder](const ulvo::CMsgObject& m) { recorder->Add(m); };
    if (auto* stub = dynamic_cast<CChannelStub*>(channel))
      stub->SetObserver(record);
    else
      channel->handler->Watch(record);
  }
  node->StartThreads();
  return true;
}

bool NodeRig::Connect(std::chrono::milliseconds timeout) {
  const int before = datap.Count(1002);
  node->Request("CONNECT");
  return datap.WaitFor(1002, timeout, nullptr, before + 1);
}

bool NodeRig::Disconnect(std::chrono::milliseconds timeout) {
  const int before = datap.Count(1004);
  node->Request("DISCONNECT");
  // The API channel takes the next connect only once its disconnect has come back to Idle.
  return datap.WaitFor(1004, timeout, nullptr, before + 1) && WaitState("API", "Idle", timeout);
}

bool NodeRig::WaitState(const std::string& channel, const std::string& state,
                        std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (node->StateName(channel) == state) return true;
    std::this_thread::sleep_for(5ms);
  }
  return node->StateName(channel) == state;
}

bool NodeRig::WaitError(int code, std::chrono::milliseconds timeout, ulvoException* out) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  do {
    for (const ulvoException& e : node->RecentErrors())
      if (e.code == code) {
        if (out) *out = e;
        return true;
      }
    std::this_thread::sleep_for(5ms);
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

void NodeRig::Post(const std::string& channel, const std::string& sender, std::int32_t id,
                   void* data) {
  static std::mutex namesLock;
  static std::vector<std::unique_ptr<std::string>> names;  // senders outlive the messages
  const char* name;
  {
    std::lock_guard guard(namesLock);
    names.push_back(std::make_unique<std::string>(sender));
    name = names.back()->c_str();
  }
  node->GetChannelQueue(channel)->Post(ulvo::CMsgObject(name, id, 0, data), 5, true, false);
}

}  // namespace zeloax3::testing
