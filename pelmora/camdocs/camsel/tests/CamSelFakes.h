#pragma once
// Stand-ins for the camera selection's tests: an ICMP transport whose hosts answer as a test
// says, the discovery stand-in's registration, and camera-table and found-record builders.

#include <arpa/inet.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/CameraTable.h"
#include "common/camctl/CamDevice.h"
#include "pelmora/probes/Icmp.h"
#include "platform/com/activation.h"
#include "platform/net/IcmpEcho.h"
#include "platform/net/SocketErrors.h"

namespace pelmora::camsel_test {

// How a probed host behaves.
struct EchoHost {
  int answerOnTry = 0;          // 1..n: the echo of that request comes back; 0: never
  std::string replyFrom;        // empty: the host itself; else the reply comes from there
};

struct EchoWorld {
  std::mutex mutex;
  std::map<std::string, EchoHost> hosts;
  std::map<std::string, int> requests;  // per host
};

class FakeEchoTransport : public platform::net::IcmpTransport {
 public:
  // `openFails`: the socket cannot be opened (no right to ICMP sockets).
  FakeEchoTransport(std::shared_ptr<EchoWorld> world, bool openFails) : world_(std::move(world)), openFails_(openFails) {}
  int Open(uint32_t, uint32_t, int& stage) override {
    if (openFails_) {
      stage = 1;
      return platform::net::WSAEACCES;
    }
    open_ = true;
    return 0;
  }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  uint16_t WireIdentifier(uint16_t requested) const override { return requested; }
  int SendTo(const uint8_t* message, size_t length, uint32_t address, int&) override {
    std::lock_guard lock(world_->mutex);
    const std::string host = Text(address);
    const int tries = ++world_->requests[host];
    const EchoHost& h = world_->hosts[host];
    pending_.clear();
    if (h.answerOnTry == tries) {
      pending_.assign(message, message + length);
      pending_[0] = 0;  // echo reply
      from_ = h.replyFrom.empty() ? address : ::inet_addr(h.replyFrom.c_str());
    }
    return static_cast<int>(length);
  }
  int Receive(uint8_t* buffer, size_t capacity, uint32_t, uint32_t& source, int& error) override {
    if (pending_.empty()) {
      error = platform::net::WSAETIMEDOUT;
      return -1;
    }
    const size_t n = std::min(capacity, pending_.size());
    std::memcpy(buffer, pending_.data(), n);
    source = from_;
    pending_.clear();
    return static_cast<int>(n);
  }
 private:
  static std::string Text(uint32_t address) {
    in_addr a{};
    a.s_addr = address;
    return ::inet_ntoa(a);
  }
  std::shared_ptr<EchoWorld> world_;
  bool openFails_ = false;
  std::vector<uint8_t> pending_;
  uint32_t from_ = 0;
  bool open_ = false;
};

inline void RegisterFakeDiscovery(bool on) {
  const std::string path = std::filesystem::canonical(TVX_CAMSEL_FAKE_FINDKELV).string();
  if (on)
    platform::com::registerServerLibrary(path);
  else
    platform::com::unregisterServerLibrary(path);
}

inline CTormavexJdtblParam Entry(const std::string& name, const std::string& type, const std::string& ip,
                                 const std::string& cid) {
  return CTormavexJdtblParam(name, type, ip, cid, 1, 0, -1, "");
}

inline CTormavexJdTbl Table(std::vector<CTormavexJdtblParam> entries) {
  CTormavexJdTbl t;
  t.entries = std::move(entries);
  return t;
}

// A found QV record: (type, CID, address, head number, head kind, head value, error word).
inline CZeloV5Device FoundQv(const std::string& type, uint16_t cid, const std::string& ip, int heads = -1,
                             int kind = 1, int value = -1, uint32_t error = 0) {
  CZeloV5Device d(type, cid, ip, static_cast<uint16_t>(heads), 0, 0, kind, value);
  d.status = error;
  return d;
}

}  // namespace pelmora::camsel_test
