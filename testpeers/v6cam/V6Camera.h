#pragma once
// A stand-in for a V6 camera on the local machine. It answers the UDP camera search and
// accepts the command, recording-data and live connections, keeps its camera state, and can be
// told to misbehave (faults) the way cameras and networks do.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "testpeers/v6cam/TtCamera.h"

namespace v6cam {

// Ways to misbehave, switched at any time.
struct Faults {
  std::atomic<bool> silentSearch{false};   // no search reply
  std::atomic<bool> silent{false};         // commands and requests get no reply
  std::atomic<bool> refuse{false};         // commands are answered with an error reply
  std::atomic<bool> closeMidReply{false};  // the connection closes half-way through a reply
  std::atomic<bool> badTag{false};         // replies carry a wrong packet tag
  std::atomic<bool> badType{false};        // replies carry a packet type above 6
  std::atomic<bool> shortLength{false};    // replies announce a length below the header's
  std::atomic<bool> oversized{false};      // replies announce far more data than they carry
  std::atomic<int> slowMs{0};              // a delay before every reply
};

struct Options {
  std::string deviceType = "wk3 ";  // four characters
  uint16_t cameraId = 1;
  uint32_t address = 0x7F000001;    // the address the camera announces and listens on
  uint16_t searchPort = 0;          // 0: an ephemeral port
  uint16_t commandPort = 0;
  uint16_t dataPort = 0;
  uint16_t livePort = 0;
  uint8_t headSlots = 1;
  bool searchOnAnyAddress = true;   // broadcasts reach only a socket bound to any address
  std::string ttdbFolder;           // the command tables; empty: commands are echoed
};

class V6Camera {
 public:
  explicit V6Camera(Options options = {});
  ~V6Camera();
  V6Camera(const V6Camera&) = delete;
  V6Camera& operator=(const V6Camera&) = delete;

  // Opens the sockets and starts serving; false (with Error()) when a port cannot be had.
  bool Start();
  void Stop();
  bool Running() const { return running_; }
  const std::string& Error() const { return error_; }

  uint16_t SearchPort() const { return searchPort_; }
  uint16_t CommandPort() const { return ports_[0]; }
  uint16_t DataPort() const { return ports_[1]; }
  uint16_t LivePort() const { return ports_[2]; }
  const Options& Settings() const { return options_; }

  Faults faults;
  TtCamera tt;  // the command side

  // Counters a test can watch.
  std::atomic<int> searchRequests{0};
  std::atomic<int> connections[3] = {0, 0, 0};
  std::atomic<int> packetsReceived{0};

 private:
  void SearchLoop();
  void AcceptLoop(int channel);
  void Serve(int channel, int socket);
  // The reply to one request on a channel (0 command, 1 recording data, 2 live); false when the
  // request gets no reply.
  bool Answer(int channel, const std::vector<uint8_t>& request, std::vector<uint8_t>& reply);

  Options options_;
  std::atomic<bool> running_{false};
  std::string error_;
  int stopPipe_[2] = {-1, -1};
  int searchSocket_ = -1;
  int listeners_[3] = {-1, -1, -1};
  uint16_t searchPort_ = 0;
  uint16_t ports_[3] = {0, 0, 0};
  std::vector<std::thread> threads_;
  std::mutex clientLock_;
  std::vector<int> clients_;
};

}  // namespace v6cam
