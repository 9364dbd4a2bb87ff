#pragma once
// The network event of a socket as a handle a channel's wait set can hold: a watcher thread
// polls the socket's descriptor and sets an automatic-reset event when the socket becomes
// readable (kFdRead, when asked for) or the connection closes, fails or is shut down
// (kFdClose). The channel then takes the events that were noticed.
//
// Like the platform's event selection, a readable socket is reported once and not again until
// the channel has read from it (RearmRead); a close is reported once per connection.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

#include "ulvolib/Utility/Event.h"

namespace zeloax3 {

inline constexpr std::uint32_t kFdRead = 0x01;
inline constexpr std::uint32_t kFdClose = 0x20;

class CSocketEvent {
 public:
  CSocketEvent();
  ~CSocketEvent();
  CSocketEvent(const CSocketEvent&) = delete;
  CSocketEvent& operator=(const CSocketEvent&) = delete;

  // Starts watching a connected socket for the events of `mask` (kFdClose, with kFdRead or not).
  // False when the watcher cannot be started.
  bool Start(int socket, std::uint32_t mask);
  // Stops watching and forgets what was noticed; the event is reset.
  void Stop();
  // The events noticed since the last call (kFdRead, kFdClose), cleared.
  std::uint32_t TakeEvents();
  // The channel has read from the socket: a socket still readable is reported again.
  void RearmRead();

  ulvo::HANDLE Handle() const { return event_.handle; }

 private:
  void Watch(int socket, std::uint32_t mask);
  void Wake();

  ulvo::Event event_{0};
  int wake_ = -1;  // eventfd that interrupts the watcher's poll
  std::thread watcher_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> readArmed_{false};
  std::atomic<std::uint32_t> pending_{0};
};

}  // namespace zeloax3
