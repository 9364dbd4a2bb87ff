#pragma once
// What the parameter table reads and writes besides the settings: the play position, the
// camera's status word, the live flag and the values kept for ids 1801 and 1802; and the
// camera commands through which a written value is applied.

#include <atomic>
#include <cstdint>

#include "voka_ctrl/ParameterSet.h"

namespace voka_ctrl {

// Status bits of the camera (CAMSTATE).
namespace Status {
inline constexpr uint16_t kBalanceRunning = 0x0002, kView = 0x0004, kArmed = 0x0010, kRecording = 0x0020,
                          kNotPlaying = 0x0040, kMemory = 0x0100;
}  // namespace Status

// The camera commands a parameter's apply sends; each returns the telegram library's result.
class CCameraWriter {
 public:
  virtual ~CCameraWriter() = default;
  virtual int Write(int id, uint32_t value) = 0;
  virtual int SetTriggerPosition(int frame) = 0;
  virtual int SetPlayPosition(int frame) = 0;
};

struct CV4ParamData : CV4Settings {
  uint16_t playPosition = 0;
  uint16_t status = 0;           // the camera's status word of the last poll
  std::atomic<bool> live{false}; // also set and cleared on the client's thread
  int32_t value1801 = 500;
  int32_t value1802 = 0;

  // The zero frame of the frames exchanged with the client: the play set's trigger frame.
  int ZeroFrame() const { return play.TriggerFrame(); }
};

}  // namespace voka_ctrl
