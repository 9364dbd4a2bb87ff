#pragma once
// The flags of a JD or F2 recording that decide its frame times and its exposure, read in one
// place for every layer that asks (the section objects, the block-time arithmetic, the
// control's download conversion): the general section's function-flag word and the play
// section's second flag word.
//
// Both are big-endian words whose bits count from the word's least significant end, as the
// record layout counts every flag of the function-flag word (bit 8 among them), so the flags
// named here sit in the words' last bytes (339 and 338; 1595): bit 7 of the word at 336 is
// 0x80 of byte 339, not 0x80 of byte 336, and bit 5 of the word at 1594 is 0x20 of byte 1595.
// The bytes at 336 and 1594 carry none of these flags.

#include <cstddef>
#include <cstdint>

#include "jd_pkvd_fc/pkvd/SectionRecord.h"

namespace jd_pkvd_fc::jd_flags {

// ---- General section: the 32-bit function-flag word at 336 ----
inline constexpr size_t kFunctionFlags = 336;

// External sync (EST) was available to the recording.
inline bool EstEnabled(const SectionRecord& gen) { return gen.Bit(kFunctionFlags, 2); }
// Frame times are referred to the exposure (frame-time mode 1) rather than to the trigger.
inline bool FrameTimeIsExposure(const SectionRecord& gen) { return gen.Bit(kFunctionFlags, 3); }
// Automatic-exposure data are present: the exposures the camera chose may stand in for the
// recorded shutter.
inline bool AutoExposureData(const SectionRecord& gen) { return gen.Bit(kFunctionFlags, 7); }
// Exposure timing is available (the function flag 8).
inline bool FunctionFlag8(const SectionRecord& gen) { return gen.Bit(kFunctionFlags, 8); }

// ---- Play section: the 16-bit second flag word at 1594 ----
inline constexpr size_t kSecondFlags = 1594;

// The recording was made through an image intensifier; its shutter code gives no value.
inline bool IntensifierUsed(const SectionRecord& play) { return (play.U16(kSecondFlags) >> 3) & 1u; }
// The external-sync flag (bit 0 of the condition flags at 188) is valid: bit 5 clear.
inline bool EstFlagValid(const SectionRecord& play) { return ((play.U16(kSecondFlags) >> 5) & 1u) == 0; }

// The external-sync flag itself, bit 0 of the play section's condition flags at 188.
inline bool EstFlag(const SectionRecord& play) { return (play.U32(188) & 1u) != 0; }

// The recording ran on external sync: EST available, its flag valid and set. Its frames then
// carry no time of their own, and no exposure schedule applies.
inline bool ExternalSyncOn(const SectionRecord& gen, const SectionRecord& play) {
  return EstEnabled(gen) && EstFlagValid(play) && EstFlag(play);
}

}  // namespace jd_pkvd_fc::jd_flags
