#pragma once
// Calendar arithmetic of JD block date-times, whose sub-millisecond field counts ticks of
// 1/840 ms, and the rules that place a frame's exposure inside the camera's time-stamp clock
// step. Plain functions without state; the calendar here is the recorder's own (every fourth
// year a leap year), not the local one.
//
// Record arguments are the family's section records as stored (big-endian, read through
// SectionRecord): the JD play record, the general record and the frame-size record, each
// addressed from the start of its section.

#include <cstdint>

#include "jd_pkvd_fc/pkvd/BlockStamp.h"
#include "jd_pkvd_fc/pkvd/SectionRecord.h"

namespace jd_pkvd_fc {

// 0 valid, -1 invalid or null.
int IsValidDateTime(const BlockStamp* record);
// Adds signed seconds; writes the date and time (bytes 0-7) into out, the spare byte 255.
// Nothing is written for a null out or an invalid input. Returns 0.
int AddSeconds(BlockStamp* out, const BlockStamp* in, int64_t seconds);
// Adds signed ticks; -1 for a null record, else 0.
int AddTicks(BlockStamp* record, int64_t ticks);
// Adds whole frame periods at the frame-size record's rate (FSZP 48): frames x 840000 / rate
// ticks. A negative count moves the date-time back (the tick sum is signed 64-bit).
void AddFrames(BlockStamp* record, int64_t frames, const SectionRecord* fsz);
// The same at a given rate (frames per second); a rate of 0 changes nothing.
void AddFramesAtRate(BlockStamp* record, int64_t frames, uint32_t rate);

// Shutter and clock tests.
bool IsShutterOff(int16_t shutterCode, int32_t numerator);
bool IsShutterFlagA(int16_t shutterCode, int32_t numerator, uint32_t playFlags);
bool IsShutterFlagB(int16_t shutterCode, int32_t numerator, uint32_t playFlags);
int GetExposureClockType(uint16_t clockWord, const char* deviceType);
// Whether the exposures the camera chose (its exposure schedule) stand in for the recorded
// shutter: automatic-exposure data present (JdFlags.h) and switched on (play byte 204), not
// on external sync, one trigger (count at 184 at most 1) and not block mode (trigger word at
// 162 neither 4 nor with bit 15). Every layer that asks takes this one answer.
bool UsesExposureChangeList(const SectionRecord& play, const SectionRecord& gen);
// Whole frames in 19 ms at the rate (0 for a rate of 0 or of 1000000 and above).
uint32_t GetExposureChangeLag(uint32_t rate);
// The exposure numerator the camera's exposure schedule gives for the block's frame counter
// (play 272 + 64 x block + 44) plus the lag and `extraFrames`. The schedule lies in the
// frame-size record at 368: count, start position, then up to eight 8-byte entries of
// numerator and first frame, walked from entry 0 over `count` entries, or as a ring of eight
// from the start position when the count is 8 or more. 0 when the count is 0 or the start
// lies past it. The one reader of the schedule: the file layer's block times and the download
// conversion's trigger-time rules both take their numerator here.
uint16_t SelectExposureNumerator(uint32_t extraFrames, const SectionRecord& play, int block,
                                 const SectionRecord& fsz);
int64_t ScaleToNanoseconds(int64_t value, int digits);

// The block's date-time moved to the end of its phase cycle when the switch is on.
void GetPhasedBlockTime(BlockStamp* out, const SectionRecord& play, int block,
                        const SectionRecord& fsz, bool phaseSwitch);
// The date-time of the block's exposure. When `exposure` is given it replaces the recorded
// shutter (numerator, denominator) and the shutter code becomes -1.
struct ExposurePair {
  int32_t numerator = 0;
  int32_t denominator = 0;
};
void GetExposureTime(BlockStamp* out, const SectionRecord& play, int block,
                     const SectionRecord& gen, const SectionRecord& fsz,
                     const ExposurePair* exposure = nullptr);

// One of the seven exposure rules, chosen from the clock type, phase switch and counts.
void SelectFrameTimeRule(BlockStamp* out, const SectionRecord& play, int block,
                         const SectionRecord& fsz, int16_t shutterCode, int32_t numerator,
                         uint32_t denominator, bool phaseSwitch, int clockType,
                         uint32_t playFlags);
void ExposureTimeRule(int rule, BlockStamp* out, const SectionRecord& play, int block,
                      const SectionRecord& fsz, int16_t shutterCode, int32_t numerator,
                      uint32_t denominator);

// The time of a block's first frame as the JD play object gives it: by the frame rate and the
// phase cycle (burst recordings without the frame-time mode), or, for the newer timing
// generation and every block under the frame-time mode, by the block's exposure (an event
// exposure pair in place of the recorded shutter when given).
inline void ComputeBlockTime(BlockStamp* out, const SectionRecord& play, int block,
                             const SectionRecord& fsz, bool phaseSwitch) {
  GetPhasedBlockTime(out, play, block, fsz, phaseSwitch);
}
inline void ComputeBlockTimeNewTiming(BlockStamp* out, const SectionRecord& play, int block,
                                      const SectionRecord& gen, const SectionRecord& fsz,
                                      const ExposurePair* exposure = nullptr) {
  GetExposureTime(out, play, block, gen, fsz, exposure);
}
// A block time in the exact form (microseconds and nanoseconds), rounded as the exact texts
// show it.
inline ExactStamp ComputeExactBlockTime(const BlockStamp& blockTime) {
  return RoundExactStamp(ToExactStamp(blockTime));
}

}  // namespace jd_pkvd_fc
