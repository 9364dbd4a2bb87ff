#pragma once
// The stand-in's camera: a status word whose bits follow the commands it is sent (after a
// switchable delay), a recording of N frames after a trigger, a play position that moves while
// the camera plays, and the data blocks a controller reads: camera information with a chosen
// MAC address, settings with the white-balance gains and the correction curves, a defect list,
// frame images, and raw and black frame records whose samples are computed on request from
// (frame, x, y) and never stored, so a test can compute what a record holds; a recording is a
// picture with the moving mark of the live images, so a saved file shows which frame is which.
// Live and frame images are 8-bit colour pictures computed the same way: a live image from its
// number (each read of the live image is the next one), a frame image from its frame.
//
// Frame numbers here are the controller's (0 to 119); the camera's numbers on the wire are 12
// above them.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace vokacam {

// Status bits (CAMSTATE).
namespace StatusBits {
inline constexpr uint16_t kBalance = 0x0002, kView = 0x0004, kArmed = 0x0010, kRecording = 0x0020,
                          kNotPlaying = 0x0040, kMemory = 0x0100;
}  // namespace StatusBits

struct ModelSwitches {
  std::atomic<int> statusDelayMs{0};    // a commanded change shows in the status word this much later
  // The same delay for one bit alone (-1: statusDelayMs): the view bit after CAM_MODE, the
  // armed bit after REC_MODE, the recording bit after the trigger.
  std::atomic<int> viewDelayMs{-1};
  std::atomic<int> armDelayMs{-1};
  std::atomic<int> recordingDelayMs{-1};
  std::atomic<bool> playPositionMoves{true};  // false: the play position stays while playing
  std::atomic<int> balanceMs{50};       // how long a white or black balance runs
  std::atomic<int> recordMs{100};       // from the trigger to the end of the recording
  std::atomic<int> recordFrames{60};    // N: frames recorded after the trigger
  std::atomic<uint16_t> frameWidth{360};   // the frame head of images and frame records
  std::atomic<uint16_t> frameHeight{412};
};

struct TriggerTime {
  uint16_t year = 2012;
  uint8_t month = 9, day = 5, hour = 14, minute = 28, second = 34;
};

class CameraModel {
 public:
  static constexpr int kFrameNumberOffset = 12;  // camera frame numbers are this far above ours
  static constexpr int kMemoryFrames = 120;
  static constexpr int kCalibrationGroups = 3, kCurveRows = 8, kSegments = 5;
  static constexpr int kCurveColumns = 45;  // sensor columns that one curve row corrects

  struct CurveRow {
    uint16_t gain[kSegments];
    uint16_t threshold[kSegments - 1];
    int16_t offset[kSegments];
  };

  CameraModel(uint16_t width, uint16_t height);

  ModelSwitches& switches() { return switches_; }

  // A write the camera received.
  void OnWrite(uint16_t code, uint32_t value);
  // The registers the model answers itself (status word, busy, play position); false for others.
  bool Read(uint16_t code, uint32_t& value);
  // The block a read of `code` with the request value answers.
  std::vector<uint8_t> Block(uint16_t code, uint32_t value);

  // The red, green and blue bytes of a live or frame image of `width` x `height` at (x, y); `value`
  // is the number the image head carries at byte 28 (the live image's number, the frame's
  // number on the wire).
  static std::array<uint8_t, 3> ImagePixel(uint32_t value, int x, int y, int width, int height);
  // The sensor's records: kSensorWidth x kSensorHeight samples at most.
  static constexpr int kSensorWidth = 362, kSensorHeight = 414;
  // What the sensor sees in `frame` at (x, y), above its black level: a ramp with the moving
  // mark of every stand-in (the frame's number in cells along the top, bars stepping across).
  static uint16_t PictureLevel(int frame, int x, int y);
  // Samples of the raw and black record of `frame` at sensor position (x, y): the raw sample is
  // the black sample plus the picture's level as the column's sensitivity gives it, so that a
  // save through the built-in correction curves keeps the picture's level.
  static uint16_t RawSample(int frame, int x, int y);
  static int16_t BlackSample(int frame, int x, int y);
  // The built-in correction curve of (group, row); smooth at every segment boundary.
  static CurveRow DefaultCurve(int group, int row);

  uint16_t Status();
  void SetMemoryHoldsRecording(bool holds);
  int PlayPosition();
  void SetMac(const std::array<uint8_t, 6>& mac);
  std::array<uint8_t, 6> Mac() const;
  // The gains the settings block reports (red, green, blue, horizontal enhancement).
  void SetGains(uint16_t red, uint16_t green, uint16_t blue, uint16_t horizontal);
  void SetCurve(int group, int row, const CurveRow& curve);
  CurveRow Curve(int group, int row) const;
  // The defect list: kind, column and row offsets, entries (at most 128 are kept) and the
  // count the block states (-1: the number of entries).
  void SetDefects(uint16_t kind, int16_t columnOffset, int16_t rowOffset,
                  std::vector<std::pair<uint16_t, uint16_t>> entries, int count = -1);
  void SetTriggerTime(const TriggerTime& time);
  void SetTriggerFrame(int frame);
  int TriggerFrame() const;
  // A register of the model's own copy (what the last write of `code` stored).
  uint32_t Value(uint16_t code) const;

 private:
  struct Pending {
    int64_t dueMs;
    uint16_t set, clear;
    bool endsRecording;
  };
  void Schedule(int64_t afterMs, uint16_t set, uint16_t clear, bool endsRecording = false);
  int DelayOf(const std::atomic<int>& bitDelay) const;
  void SettleLocked();
  uint32_t ValueLocked(uint16_t code, uint32_t fallback) const;
  void FrameHeadLocked(std::vector<uint8_t>& b, uint32_t value) const;
  std::vector<uint8_t> CinDataLocked() const;
  std::vector<uint8_t> SetDataLocked() const;
  std::vector<uint8_t> DefDataLocked() const;

  ModelSwitches switches_;
  mutable std::mutex lock_;
  uint16_t status_ = StatusBits::kNotPlaying;
  std::vector<Pending> pending_;
  std::vector<std::pair<uint16_t, uint32_t>> values_;
  uint32_t playPosition_ = kFrameNumberOffset;
  std::array<uint8_t, 6> mac_{0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
  uint16_t gains_[4] = {83, 64, 101, 0};
  CurveRow curves_[kCalibrationGroups][kCurveRows];
  uint16_t defectKind_ = 1;
  int16_t defectColumnOffset_ = 0, defectRowOffset_ = 0;
  std::vector<std::pair<uint16_t, uint16_t>> defects_;
  int defectCount_ = 0;
  TriggerTime triggerTime_;
  int triggerFrame_ = 60;
  uint32_t liveImages_ = 0;  // live images read so far
};

}  // namespace vokacam
