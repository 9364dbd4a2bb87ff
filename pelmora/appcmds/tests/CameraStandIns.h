#pragma once
// What every road through the program gives the V5/V6 camera stand-ins: a QV and a WK camera's
// settings and the servers' searches pointed at a stand-in's own port.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <utility>

#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "platform/registry/registry.h"
#include "testpeers/v5cam/QvRecording.h"
#include "testpeers/v6cam/V6Camera.h"

namespace pelmora::road {

// A QV camera (device "qv5 ") of the V5 stand-in answering as camera `cid`, with the program's
// command tables and the recording a QV camera makes.
inline v6cam::Options QvStandInOptions(uint16_t cid) {
  v6cam::Options options;
  options.family = v6cam::Family::V5;
  options.deviceType = "qv5 ";
  options.cameraId = cid;
  options.recording = v5cam::BuildQvFile;
  options.ttdbFolder = (ProgramRoot() / "prog" / "ttdb" / "v5").string();
  return options;
}

// A WK-1 camera (device "wk1 ") of the V6 stand-in answering as camera `cid`, with the program's
// command tables.
inline v6cam::Options WkStandInOptions(uint16_t cid) {
  v6cam::Options options;
  options.deviceType = "wk1 ";
  options.cameraId = cid;
  options.ttdbFolder = (ProgramRoot() / "prog" / "ttdb").string();
  return options;
}

// Answers the camera selection of File > Open Camera with OK by the mouse once it lists `rows`
// rows (`listed`, when given, takes the rows it showed); the poll that answers it, gone once it
// has answered. The caller then clicks File > Open Camera.
inline QPointer<QTimer> AnswerCameraSelectionOnceItLists(int rows, size_t* listed = nullptr) {
  QPointer<QTimer> poll = new QTimer();
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, rows, listed] {
    auto* select = dynamic_cast<CCameraSelect*>(QApplication::activeModalWidget());
    if (!select || !select->WasShown() || select->List()->rowCount() < rows) return;
    poll->stop();
    poll->deleteLater();
    if (listed) *listed = static_cast<size_t>(select->List()->rowCount());
    EXPECT_TRUE(ClickButton(select, 1));
  });
  poll->start();
  return poll;
}

// The server's search goes to the stand-in's port and waits briefly for answers.
inline void PointServerAt(const char* key, uint16_t port) {
  namespace reg = platform::registry;
  reg::Key k;
  ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, key, k), reg::kSuccess);
  ASSERT_EQ(k.setDword("FindUDPPort", port), reg::kSuccess);
  ASSERT_EQ(k.setDword("FindWait", 300), reg::kSuccess);
}

// A camera library's time-out setting held at a value for one test and removed again at its
// end: a test whose camera stays silent waits out the program's time-outs, and shorter ones
// leave what it checks the same.
class HeldSetting {
 public:
  HeldSetting(std::string key, std::string name, uint32_t value) : key_(std::move(key)), name_(std::move(name)) {
    namespace reg = platform::registry;
    reg::Key k;
    held_ = reg::createKey(reg::Root::LocalMachine, key_, k) == reg::kSuccess && k.setDword(name_, value) == reg::kSuccess;
  }
  ~HeldSetting() {
    namespace reg = platform::registry;
    reg::Key k;
    if (reg::createKey(reg::Root::LocalMachine, key_, k) == reg::kSuccess) (void)k.deleteValue(name_);
  }
  HeldSetting(const HeldSetting&) = delete;
  HeldSetting& operator=(const HeldSetting&) = delete;
  bool held() const { return held_; }

 private:
  std::string key_, name_;
  bool held_ = false;
};

// A search port where nothing answers, for a server whose cameras the road has none of: its
// search then finds no camera of another program on the machine (the default port is shared).
// A UDP socket of the road's own that takes the requests and never replies.
class SilentSearchPort {
 public:
  SilentSearchPort() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
  }
  ~SilentSearchPort() {
    if (fd_ >= 0) ::close(fd_);
  }
  SilentSearchPort(const SilentSearchPort&) = delete;
  SilentSearchPort& operator=(const SilentSearchPort&) = delete;

  // 0 when no socket could be had.
  uint16_t Port() const { return port_; }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

}  // namespace pelmora::road
