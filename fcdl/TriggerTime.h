#pragma once
// The camera's trigger stamps referred to the exposure of the frames. A block's trigger stamp
// (millisecond resolution) is corrected by the frame period, the shutter and the camera's
// timing generation: two rule groups (A by the timing type and frame-size bytes, B by the
// frame rate), each at two resolutions: ticks of 1/840 ms (jd_pkvd_fc::BlockStamp, fraction
// = count) and nanoseconds (jd_pkvd_fc::ExactStamp).
//
// The sections are the recording's records as stored (big-endian, read through SectionRecord);
// reads outside a record answer 0. Entry fields: status at 2 (3, 4 and 5 mark a valid
// stamp), trigger counter c at 28, flags F at 30, trigger stamp at 32, frame counter at 44.

#include <cstdint>

#include "jd_pkvd_fc/pkvd/BlockStamp.h"
#include "jd_pkvd_fc/pkvd/SectionRecord.h"

namespace fcdl {

using jd_pkvd_fc::BlockStamp;
using jd_pkvd_fc::ExactStamp;
using jd_pkvd_fc::SectionRecord;

// Adds signed nanoseconds with carries and borrows through microseconds, milliseconds,
// seconds and the calendar (every fourth year a leap year; the weekday byte becomes 255).
// -1 for a missing date-time.
int DtAddNanoseconds(ExactStamp* time, int64_t nanoseconds);
// Adds frames x 840000 / rate ticks, signed (a negative count moves back). A rate of 0 or
// less changes nothing.
void DtAddFrames(BlockStamp* time, int64_t frames, int32_t rate);

// The entry's stamp, moved by n - c - 1 frames when `flag` is set, n is above 1 and n is
// not c + 1.
void BlockTriggerTime(BlockStamp& out, const SectionRecord& play, int block, int n, int32_t rate,
                      bool flag);

// The exposure-reference date-time of the block's entry by group A (general and frame-size
// sections) and group B (frame rate and the general timing word), in ticks and nanoseconds.
// A block outside the table or a frame rate of 0 leaves the stamp as stored. Where the
// camera's exposure schedule stands in for the recorded shutter (UsesExposureChangeList),
// group A takes the schedule's numerator for the block as the file layer does
// (jd_pkvd_fc::SelectExposureNumerator: the list in the frame-size section).
void ExposureTimeA(BlockStamp& out, const SectionRecord& play, int block, const SectionRecord& gen,
                   const SectionRecord& fsz);
void ExposureTimeA(ExactStamp& out, const SectionRecord& play, int block, const SectionRecord& gen,
                   const SectionRecord& fsz);
void ExposureTimeB(BlockStamp& out, const SectionRecord& play, int block, int32_t rate,
                   uint16_t timingWord);
void ExposureTimeB(ExactStamp& out, const SectionRecord& play, int block, int32_t rate,
                   uint16_t timingWord);

}  // namespace fcdl
