#pragma once
// The V3 control's control connection (the "CTLP" channel of a TCP node that is never started)
// reading what a camera answers on it: one end of a socket pair is the channel's connection,
// and the steps of a session read the answers the other end wrote, each through the channel's
// own reply read (CCtlpSockThread::ReadReply): the configuration record (RecvGetConf), the
// answer to the record written back (RecvSetConf), the ready checks (RecvCheckReady), the start
// (RecvStart), what comes while started (Drain) and the stop (RecvStop). A step that did not
// get its answer reads the next one; one that did goes on to the next step. Shared by the
// target and its seed writer.
//
// Input: byte 0 picks the step the session starts with (modulo 6); the rest is what the camera
// sends.

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/common/FuzzTemp.h"
#include "fuzz/zeloax3/RmcReplyRun.h"
#include "platform/registry/registry.h"
#include "zeloax3/SIO/CtlpSockThread.h"
#include "zeloax3/SIO/SockErrors.h"
#include "zeloax3/Threads/ZeloThManage.h"

namespace fuzz::v3ctlp {

using namespace zeloax3;
using fuzz::v3rmc::Check;

enum Phase { kGetConf, kSetConf, kCheckReady, kStart, kStarted, kStop, kPhaseCount };

// The tt tables (a node needs them), and ready checks that give up after four answers without
// a pause between them.
inline void PrepareCtlpSettings() {
  static const bool done = [] {
    fuzz::v3rmc::PrepareSettings();
    namespace reg = platform::registry;
    reg::Key key;
    Check(reg::createKey(reg::Root::LocalMachine, "SOFTWARE\\VEY\\ZELO_V3\\CTLP", key) == reg::kSuccess);
    key.setDword("RetryCount", 4);
    key.setDword("RetryInterval", 0);
    return true;
  }();
  (void)done;
}

class CtlpHost : public CZeloHost {
 public:
  std::string ActLogFolder() const override { return fuzz::TempFolder(); }
};

// Runs the session over `answers`; the number of steps that got their answer.
inline int RunSession(int first, const std::uint8_t* answers, std::size_t size) {
  PrepareCtlpSettings();
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return 0;
  const int buffer = 1 << 20;
  ::setsockopt(pair[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
  ::setsockopt(pair[1], SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
  const ssize_t sent = size == 0 ? 0 : ::send(pair[1], answers, size, MSG_NOSIGNAL);
  ::shutdown(pair[1], SHUT_WR);  // the answers end here; the requests still have room
  if (sent != static_cast<ssize_t>(size)) {
    ::close(pair[0]);
    ::close(pair[1]);
    return 0;
  }

  // One node for the process (made with the tt tables, which takes long); each session starts
  // the channel from no configuration and no ready answers, on a connection of its own.
  static CtlpHost host;
  static CZeloTcpThreadManager& node =
      *new CZeloTcpThreadManager(&host, 1, CZeloConnectionNode("n", "jdt4", "1", "127.0.0.1"), nullptr);
  auto* ctlp = static_cast<CCtlpSockThread*>(node.GetChannel("CTLP"));
  static const bool bound = (ctlp->BindChannels(), true);
  (void)bound;
  ctlp->configuration = v3link::CCtlCpp();
  ctlp->ResetNotReadyCount();
  ctlp->Attach(pair[0]);
  ctlp->m_dwRecvTimeout = 50;

  // The event a step posts when it got its answer.
  static constexpr std::int32_t kDone[kPhaseCount] = {4, 5, 6, 7, 1052, 9};
  int answered = 0;
  int phase = first % kPhaseCount;
  for (int read = 0; read < 64 && phase < kPhaseCount; ++read) {
    try {
      switch (phase) {
        case kGetConf: ctlp->RecvGetConf(); break;
        case kSetConf: ctlp->RecvSetConf(); break;
        case kCheckReady: ctlp->RecvCheckReady(); break;
        case kStart: ctlp->RecvStart(); break;
        case kStarted: ctlp->Drain(); break;
        default: ctlp->RecvStop(); break;
      }
    } catch (const InvalidTokenException&) {
      // Reported; the connection stays and reads on.
    } catch (const ulvo::ulvoException&) {
      break;  // the connection ends (a socket failure, a ready check given up)
    }
    // What the step posted to the channel itself and to the transport.
    bool done = false;
    CMsgObject m;
    ulvo::CMessageQueue* own = node.GetChannelQueue("CTLP");
    while (own->Count() != 0 && own->Pop(m)) done = done || m.id == kDone[phase];
    ulvo::CMessageQueue* sio = node.GetChannelQueue("SIO");
    while (sio->Count() != 0 && sio->Pop(m)) {
    }
    if (phase == kStarted) {
      // Nothing left to read: the session goes on to the stop.
      pollfd waiting{pair[0], POLLIN, 0};
      done = ::poll(&waiting, 1, 0) <= 0 || (waiting.revents & POLLHUP) != 0;
    }
    if (done) {
      ++answered;
      ++phase;
      if (phase == kCheckReady) ctlp->ResetNotReadyCount();
    }
  }
  ctlp->CloseConnection();
  ::close(pair[1]);
  return answered;
}

}  // namespace fuzz::v3ctlp
