#pragma once
// What the V3 control's tests share: a private registry and log environment, a recorder of the
// messages the stand-in channels receive, and a TCP node wired to a V3 camera stand-in on a
// loopback address of its own (with the real control port 6091).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "testpeers/v3cam/V3Camera.h"
#include "zeloax3/Threads/ZeloThManage.h"

namespace zeloax3::testing {

using namespace std::chrono_literals;

class TestEnv {
 public:
  // Creates the folders, points the registry store and the per-user folders at them and
  // writes the control's key with the database paths.
  static TestEnv& Get();
  const std::string& Root() const { return root_; }
  std::string Folder(const std::string& name) const;  // created
  // The installed tt tables ttcmd.csv and ttprm.csv.
  static std::string TtdbFolder() { return TVX_V3_TTDB_DIR; }
  // The folder for samples a person may open (build/test-output/zeloax3), or a temporary one.
  static std::string OutputFolder();

  static void SetDword(const std::string& key, const std::string& name, std::uint32_t value);
  static void SetText(const std::string& key, const std::string& name, const std::string& text);
  static void DeleteValue(const std::string& key, const std::string& name);
  static void DeleteKey(const std::string& key);

 private:
  TestEnv();
  std::string root_;
};

class TestHost : public CZeloHost {
 public:
  explicit TestHost(std::string folder = {}) : folder(std::move(folder)) {}
  std::string ActLogFolder() const override { return folder; }
  // With `standIns` the command and packet channels are stand-ins that only pass the
  // connection messages on (RMC: 1001/1003 to DATAP, DATAP's reports to API; DATAP: to and from
  // SIO), so that a test meets the transport alone.
  std::unique_ptr<CVeyTTThread> CreateChannel(const std::string& name, CZeloThreadManager* node) override;
  bool ConnectedSettingsMode() const override { return settingsMode; }
  std::string folder;
  bool standIns = true;
  bool settingsMode = false;  // a ready camera gets the set-all after its first inquiry-all
  // Asked first for every channel (null: as above).
  std::function<std::unique_ptr<CVeyTTThread>(const std::string&, CZeloThreadManager*)> channels;
};

// The messages one stand-in channel received.
class Recorder {
 public:
  struct Entry {
    std::string sender;
    std::int32_t id;
    void* data;
  };
  void Add(const ulvo::CMsgObject& message);
  // Waits until `count` messages of the id have arrived; the last of them into `out`.
  bool WaitFor(std::int32_t id, std::chrono::milliseconds timeout, Entry* out = nullptr,
               int count = 1);
  int Count(std::int32_t id) const;
  std::vector<Entry> All() const;

 private:
  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Entry> entries_;
};

// A TCP node and its camera.
class NodeRig {
 public:
  // `prepare` may change the stand-in's options before it starts.
  explicit NodeRig(std::function<void(v3cam::Options&)> prepare = {}, std::string logFolder = {});
  ~NodeRig();

  // Starts the camera (on a free loopback address) and the node; false when either fails.
  bool Start();
  bool Connect(std::chrono::milliseconds timeout = 10s);  // until DATAP has its 1002
  bool Disconnect(std::chrono::milliseconds timeout = 10s);  // until DATAP has its 1004 and
                                                             // the API channel is Idle again
  // Waits until a channel is in the state.
  bool WaitState(const std::string& channel, const std::string& state,
                 std::chrono::milliseconds timeout = 10s);
  // Waits until an error of the code is filed; its copy into `out`.
  bool WaitError(int code, std::chrono::milliseconds timeout, ulvoException* out = nullptr);
  void Post(const std::string& channel, const std::string& sender, std::int32_t id, void* data);

  std::unique_ptr<v3cam::V3Camera> camera;
  std::unique_ptr<CZeloTcpThreadManager> node;
  TestHost host;
  Recorder api, rmc, imc, yc, datap;
  std::string address;

 private:
  std::function<void(v3cam::Options&)> prepare_;
};

}  // namespace zeloax3::testing
