#pragma once
// The exposure-reference date-time of a block entry as the frame information and the block
// texts use it: the rule group chosen on the recording's own shutter (group A for the T4/T5
// heads from general version 2.5 on, or when the frame-size byte at 106 and the play flags
// call for it; group B otherwise), computed on working copies of the sections so the
// recording's bytes stay untouched; an exposure pair with both values set stands in for the
// play section's shutter.

#include <cstdint>

#include "fcdl/TriggerTime.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/JdPlay.h"

namespace fcdl {

bool UsesGroupA(const jd_pkvd_fc::JdGen& gen, const jd_pkvd_fc::JdPlay& play,
                const jd_pkvd_fc::JdFsz& fsz);
// The T4/T5 heads from general version 2.5 on: group A always, and their block trigger times
// are moved at the frame-size section's own rate and timing byte.
bool IsT45FromVersion25(const jd_pkvd_fc::JdGen& gen);
// Whether the exposure-time data may replace the shutter of block 0: the general flag word's
// bit 7, the AE switch, not the suppressed frame-time case, one trigger, not block mode.
bool ExposureTimeTest(const jd_pkvd_fc::JdGen& gen, const jd_pkvd_fc::JdPlay& play);

// Group B takes `rate` and `timingWord`; group A the sections' own.
void ExposureReference(BlockStamp& out, const jd_pkvd_fc::JdGen& gen, const jd_pkvd_fc::JdPlay& play,
                       const jd_pkvd_fc::JdFsz& fsz, int block, int32_t rate, uint16_t timingWord,
                       uint32_t numerator = 0, uint32_t denominator = 0);
void ExposureReference(ExactStamp& out, const jd_pkvd_fc::JdGen& gen, const jd_pkvd_fc::JdPlay& play,
                       const jd_pkvd_fc::JdFsz& fsz, int block, int32_t rate, uint16_t timingWord,
                       uint32_t numerator = 0, uint32_t denominator = 0);

}  // namespace fcdl
