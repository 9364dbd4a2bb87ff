#pragma once
// A stand-in for a VOKA Eye camera on this machine. It answers telegrams over TCP (one
// exchange per connection), UDP (answers go to the sender's address at the reply port) and a
// serial line (the master end of a pseudo-terminal pair; a client opens the slave path). It
// keeps a 32-bit register per command code (writes store, reads answer the stored value), runs
// the camera model of CameraModel.h (status word, recording, play position, data blocks and
// frame records) and answers the block reads with blocks of the sizes the controller expects.
// Faults are switches, settable at any time.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "testpeers/vokacam/CameraModel.h"
#include "testpeers/vokacam/Telegram.h"

namespace vokacam {

// Command codes the stand-in gives a meaning of their own.
namespace Codes {
inline constexpr uint16_t kSerialId = 0x0004;
inline constexpr uint16_t kTransferMode = 0x0330;  // TRS_MODE
inline constexpr uint16_t kCameraMode = 0x03C0;    // CAM_MODE
inline constexpr uint16_t kCameraState = 0xF010;   // CAMSTATE
inline constexpr uint16_t kBusy = 0xF014;          // CAM_BUSY
inline constexpr uint16_t kDisplayOut = 0xF032;    // DISP_OUT
inline constexpr uint16_t kPlayPosition = 0xF02A;  // PLAYFPOS
inline constexpr uint16_t kLiveImage = 0xF060;     // FIT_08_M
inline constexpr uint16_t kFrameImage = 0xF064;    // FIT_08_I
inline constexpr uint16_t kRawFrame = 0xF066;      // RAW_10_I
inline constexpr uint16_t kBlackFrame = 0xF072;    // BLK_10_I
inline constexpr uint16_t kCinData = 0xF07A;
inline constexpr uint16_t kSetData = 0xF07C;
inline constexpr uint16_t kDefData = 0xF07E;
inline constexpr uint16_t kRecMode = 0x0042;       // REC_MODE
inline constexpr uint16_t kTrigger = 0xF020;       // TRG_MODE
inline constexpr uint16_t kPlayMode = 0x0314;      // PLAYMODE
inline constexpr uint16_t kStartFrame = 0x0302;    // S_FRM_IS
inline constexpr uint16_t kEndFrame = 0x0304;      // E_FRM_IS
inline constexpr uint16_t kTriggerFrame = 0xF028;  // TRG_FPOS
inline constexpr uint16_t kWhiteBalance = 0xF046;  // AWB_ON
inline constexpr uint16_t kBlackBalance = 0xF04A;  // ABB_ON
inline constexpr uint16_t kRedGain = 0xF050, kGreenGain = 0xF052, kBlueGain = 0xF054;
inline constexpr uint16_t kHGain = 0x1043;         // HGAIN
inline constexpr uint16_t kGamma = 0x100F;         // GAMON
inline constexpr uint16_t kFrameRate = 0xF024;     // FRATE_IS
inline constexpr uint16_t kGainSelect = 0xF02C;    // GAINSLCT
inline constexpr uint16_t kShutterCode = 0x0060;   // EXP_STD
inline constexpr uint16_t kExposureMode = 0x0080;  // EXP_MODE, then EXP_CTMM, EXP_CTMU, EXP_CTMN
inline constexpr uint16_t kExposureMs = 0x0082, kExposureUs = 0x0084, kExposure100Ns = 0x0086;
inline constexpr uint16_t kTriggerDelay = 0x0078;  // TRG_DLYS, then TRG_DLYM, TRG_DLYU, TRG_DLYN
}  // namespace Codes

inline constexpr uint32_t kImageBytes = 892160;        // live and frame images
inline constexpr uint32_t kFrameRecordBytes = 594800;  // raw and black frame records
inline constexpr uint32_t kCinBytes = 64, kSetBytes = 868, kDefBytes = 552;
inline constexpr uint32_t kMaxAnswerData = 1843200;    // the most a controller accepts
inline constexpr uint16_t kCameraPort = 63000;
// Frame blocks: width and height (16 bits, LSB first) at bytes 24 and 26, the requested frame
// value at byte 28, 16-bit pixels from byte 96.
inline constexpr uint32_t kWidthOffset = 24, kHeightOffset = 26, kFrameOffset = 28, kPixelOffset = 96;

// The size of the block a read of `code` answers, 0 for a register read.
uint32_t BlockSize(uint16_t code);

struct Faults {
  std::atomic<bool> silent{false};            // requests get no answer
  std::atomic<bool> nakAll{false};            // every request is refused ...
  std::atomic<int> nakCommand{-1};            // ... or that command code only
  std::atomic<int32_t> nakCode{-1005};        // with this code
  std::atomic<uint32_t> chunkBytes{0};        // answers go out in pieces of this size (0: whole)
  std::atomic<int> chunkDelayMs{0};           // pause between pieces
  std::atomic<int> delayMs{0};                // pause before an answer
  std::atomic<int64_t> closeAfterBytes{-1};   // after that many answer bytes: close (TCP), stop
  std::atomic<bool> oversized{false};         // the head announces more than kMaxAnswerData
  std::atomic<bool> wrongCode{false};         // the answer carries a code no command has
  std::atomic<bool> wrongEtx{false};
  std::atomic<bool> wrongBcc{false};
  std::atomic<int64_t> shortBlock{-1};        // block reads answer this many bytes ...
  std::atomic<int> shortBlockCommand{-1};     // ... or reads of that command code only
  // Damage on the way: the answers to reads of `damageCommand` (the raw frame records of a
  // save; -1: every block read) reach the controller with this many data bytes flipped, this
  // many bytes of the telegram's head flipped from its kind byte on, or a length field that
  // announces this many bytes fewer, after the camera made its check byte.
  std::atomic<int> damageFrameBytes{0};
  std::atomic<int> damageHeadBytes{0};
  std::atomic<uint32_t> damageSizeBytes{0};
  std::atomic<int> damageCommand{Codes::kRawFrame};
  // The refusal, the short answer and the damage of one command code start after that many
  // requests of the code were answered as usual (a failure half-way through a save, say).
  std::atomic<int> faultAfter{0};

  void Clear();
};

struct Options {
  // The address to serve on; empty: a free address of 127/8 chosen at start (the port stays).
  std::string address;
  uint16_t tcpPort = kCameraPort;
  bool tcp = true;
  bool udp = false;
  uint16_t udpPort = kCameraPort;
  uint16_t udpReplyPort = kCameraPort;  // where answers to datagrams go
  bool serial = false;                  // serve a pseudo-terminal pair
  uint16_t frameWidth = 360;
  uint16_t frameHeight = 412;
};

struct Request {
  std::string transport;  // "tcp", "udp" or "serial"
  char dir = 'R';
  uint16_t code = 0;
  uint32_t value = 0;
  int64_t atMs = 0;       // steady clock, ms
};

class VokaCamera {
 public:
  explicit VokaCamera(Options options = {});
  ~VokaCamera();
  VokaCamera(const VokaCamera&) = delete;
  VokaCamera& operator=(const VokaCamera&) = delete;

  bool Start(std::string* error = nullptr);
  void Stop();

  Faults& faults() { return faults_; }
  const std::string& Address() const { return address_; }
  const std::string& SerialPath() const;
  uint16_t TcpPort() const { return options_.tcpPort; }

  uint32_t Register(uint16_t code) const;
  void SetRegister(uint16_t code, uint32_t value);
  std::vector<Request> Requests() const;
  void ClearRequests();  // also restarts the counts that faultAfter looks at
  int ConnectionsAccepted() const { return accepted_.load(); }
  // TCP connections that the client closed (end of stream or reset) after its request, counted
  // once the camera's end is closed as well.
  int ConnectionsClosedByClient() const { return closedByClient_.load(); }
  // Answers whose bytes have all gone out on the TCP connection or the serial line (as far as
  // closeAfterBytes lets them).
  int AnswersSent() const { return answersSent_.load(); }

  CameraModel& model() { return model_; }

  // The answer to a request as the faults of content shape it (none when silent).
  std::vector<uint8_t> Answer(const Telegram& request);

 private:
  struct Servers;
  void Record(const std::string& transport, const Telegram& t);
  // Applies the damage switches to an answer's bytes.
  void DamageOnTheWay(std::vector<uint8_t>& bytes) const;
  void ServeConnection(int fd);
  // Sends an answer the way the faults of delivery say; false when it was cut short.
  bool Deliver(int fd, const std::vector<uint8_t>& bytes, bool stream);

  Options options_;
  std::string address_;
  Faults faults_;
  mutable std::mutex lock_;
  std::unordered_map<uint16_t, uint32_t> registers_;
  std::unordered_map<uint16_t, int> requestsOf_;  // requests per command code
  CameraModel model_;
  std::vector<Request> requests_;
  std::atomic<int> accepted_{0};
  std::atomic<int> closedByClient_{0};
  std::atomic<int> answersSent_{0};
  std::unique_ptr<Servers> servers_;
};

}  // namespace vokacam
