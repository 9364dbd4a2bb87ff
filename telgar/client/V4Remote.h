#pragma once
// The VOKA Eye's command layer over the telegram library: one request per command id (a write
// of one 32-bit value or a read that returns a block), the settle delay after mode changes,
// the transfer mode switched off and on around display changes, and frame numbers offset by 12
// (the controller counts frames from 0, the camera from 12). Every request goes through the
// virtual RequestCommand, so a derived layer sees all traffic.

#include <array>
#include <cstdint>
#include <string>

#include "telgar/client/TelgarDll.h"

namespace telgar::client {

// Command ids of the controller's camera operations.
namespace CmdId {
inline constexpr int kCamState = 0, kCamMode = 1, kRecMode = 2, kTrgMode = 3, kTrgFramePos = 8;
inline constexpr int kStartFrame = 18, kEndFrame = 19, kPlayMode = 20, kPlayFramePos = 21;
inline constexpr int kPlaySpeed = 22, kWhiteBalance = 25, kBlackBalance = 26, kBusy = 27;
inline constexpr int kRGain = 28, kGGain = 29, kBGain = 30, kTransferMode = 51;
inline constexpr int kLiveImage = 52, kFrameImage = 53, kRawFrame = 56, kBlackFrame = 58;
inline constexpr int kCinData = 59, kSetData = 60, kDefData = 61, kDisplayOut = 63;
}  // namespace CmdId

class CV4Remote : public TelgarDll {
 public:
  static constexpr int kFrameOffset = 12;
  static constexpr uint32_t kImageBytes = 892160;        // live and frame images
  static constexpr uint32_t kFrameRecordBytes = 594800;  // raw and black frame records
  static constexpr uint32_t kCinBytes = 64, kSetBytes = 868, kDefBytes = 552;
  static constexpr uint32_t kDefaultSettleMs = 300;
  // A read whose answer is shorter than what the read needs (nothing is copied).
  static constexpr int kShortAnswer = -7;
  // Writes of these ids are followed by the settle delay.
  static constexpr std::array<int, 5> kSettleIds = {CmdId::kCamMode, CmdId::kRecMode,
                                                    CmdId::kDisplayOut, CmdId::kTransferMode,
                                                    CmdId::kBlackBalance};
  static constexpr char kRegistryKey[] = "SOFTWARE\\VEY\\ZELO_V5";

  // Reads "VokaCmdDelay" (throws RegError when the key is missing), loads the library
  // (TelgarException) and starts this layer's traffic.
  explicit CV4Remote(std::string clsid = kControllerClsid);
  ~CV4Remote() override;

  int RequestCommand(int id, int rw, uint32_t value, char** data, int* len) override;

  // A write of one value; the settle delay follows writes of the settle ids, failed or not.
  int Write(int id, uint32_t value);
  // The answer's first 32-bit word; 0 on failure.
  int ReadValue(int id, uint32_t* value);
  bool IsBusy();
  int GetPlayPosition(int16_t* position);
  int GetFrameRange(int* first, int* last);

  // Block reads into `destination` (which holds the block): the whole block on success; a
  // shorter answer fails with kShortAnswer.
  int ReadLiveImage(uint8_t* destination);
  int ReadFrameImage(int frame, uint8_t* destination);
  int ReadRawFrame(int frame, uint8_t* destination);
  int ReadBlackFrame(int frame, uint8_t* destination);
  int ReadCinData(uint8_t* destination);
  int ReadSetData(uint8_t* destination);
  int ReadDefData(uint8_t* destination);

  int SetCameraMode(int mode);
  int SetRecMode();
  int Trigger();
  int SetPlayMode(int mode);
  int RunWhiteBalance();
  int RunBlackBalance();
  int SetPlayPosition(int frame);
  int SetTriggerPosition(int frame);
  int SetFrameRange(int first, int last);

  // Transfer mode: SetTransferMode switches to `mode` (through 0 when both are non-zero) and
  // reports nothing; SelectTransferMode does the same and reports; ClearTransferMode sets 0.
  void SetTransferMode(int mode);
  int SelectTransferMode(int mode);
  int ClearTransferMode();
  // Display output on or off, with a running transfer mode paused around it.
  int SetDisplayOutput(bool on);

  uint32_t SettleDelayMs() const { return settleMs_; }

 private:
  int ReadBlock(int id, uint32_t value, uint32_t size, uint8_t* destination);
  bool IsSettleId(int id) const;

  uint32_t settleMs_ = kDefaultSettleMs;
};

}  // namespace telgar::client
