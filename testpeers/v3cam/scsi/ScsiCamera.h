#pragma once
// The V3 camera stand-in as a SCSI target: the commands a SCSI-attached camera answers, in
// process, over the same camera (V3Camera) that serves TCP. Each command is carried to the
// camera's own connections on loopback and its answer back:
//
//   INQUIRY (12)            96 bytes: the device type text from byte 45, the serial number as four
//                           hexadecimal digits from byte 49
//   RESERVE (16) / RELEASE (17)  one holder at a time; another gets RESERVATION CONFLICT
//   Ctl OUT (E7) / Ctl IN (E5)   a control request and its answer (head and payload)
//   Cmd Write (EE, EF) / Cmd Read (EC, ED)  a packet list and the answer to it (head, payload)
//   Bdt Read (E8, E9)       recorded data (stream 0: the data alone) or a live image (stream 1:
//                           head and image; its SubCode at byte 11)
//
// Like a device behind a host adapter, it takes no transfer longer than the adapter's
// scatter-gather limit (maxTransfer): such a request is refused before it reaches the camera.
//
// Faults are switches: the next n commands answer unit attention, sense key 9 with E4 or E5, the
// command's time-out, or a check condition with short sense data; reads can come back short or
// padded to the full transfer length.

#include <atomic>
#include <deque>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/scsi/ScsiTargetRegistry.h"
#include "testpeers/v3cam/V3Camera.h"

namespace v3cam {

struct ScsiFaults {
  std::atomic<int> unitAttention{0};  // the next n commands
  std::atomic<int> vendorE4{0};
  std::atomic<int> vendorE5{0};
  std::atomic<int> timeouts{0};       // ETIMEDOUT without reaching the camera
  std::atomic<int> shortSense{0};     // CHECK CONDITION with 8 sense bytes
  std::atomic<bool> endless{false};   // the conditions above never run out
  std::atomic<int> shortReads{0};     // the next n reads move fewer bytes than a head
  std::atomic<int> paddedReads{0};    // the next n reads move the whole transfer length
};

// The scatter-gather limit of the host adapter the camera is seen through (bytes).
inline constexpr std::uint32_t kScatterGatherLimit = 163840;

class ScsiCamera : public platform::scsi::ScsiTarget {
 public:
  // The camera must be started; its connections are opened on first use.
  explicit ScsiCamera(V3Camera& camera);
  ~ScsiCamera() override;

  int Execute(platform::scsi::ScsiRequest& request) override;

  ScsiFaults faults;
  // The longest transfer taken; a longer one fails with EINVAL, as the system's pass-through
  // refuses it.
  std::atomic<std::uint32_t> maxTransfer{kScatterGatherLimit};
  // What the control sent: operation codes in order, and the acknowledge values of the extended
  // command reads (bytes 3-4) and recorded-data reads (bytes 12-15).
  std::vector<std::uint8_t> Operations() const;
  std::vector<std::uint32_t> CommandAcknowledges() const;
  std::uintptr_t Holder() const { return holder_; }

 private:
  bool InjectFault(platform::scsi::ScsiRequest& request);
  int Control(platform::scsi::ScsiRequest& request, bool read);
  int CommandWrite(platform::scsi::ScsiRequest& request);
  int CommandRead(platform::scsi::ScsiRequest& request);
  int BulkRead(platform::scsi::ScsiRequest& request);
  void Inquiry(platform::scsi::ScsiRequest& request) const;
  // A connection to one of the camera's ports (0 control; else pair * 2 + 1 requests, + 2 answers).
  int Connection(int index);
  void CloseConnections();
  // Sends a frame and reads the answer frame: false when the camera is gone.
  bool Exchange(int requests, int answers, const std::vector<std::uint8_t>& frame,
                std::vector<std::uint8_t>& answer);
  static void Deliver(platform::scsi::ScsiRequest& request, const std::uint8_t* data, std::size_t size);

  V3Camera& camera_;
  mutable std::mutex lock_;
  int sockets_[7] = {-1, -1, -1, -1, -1, -1, -1};
  std::atomic<std::uintptr_t> holder_{0};
  bool commandWritten_ = false;
  std::vector<std::uint8_t> pending_;
  std::deque<std::string> held_;  // answer packets that did not fit the last read  // the list written, sent with the next read
  std::vector<std::uint8_t> operations_;
  std::vector<std::uint32_t> acknowledges_;
};

}  // namespace v3cam
