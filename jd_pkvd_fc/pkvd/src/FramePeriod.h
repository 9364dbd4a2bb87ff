#pragma once
// Frame-period arithmetic shared by the QV and WK frame-information models: where a frame period
// (or the exposure window inside it) begins relative to a stamp's sub-second part, the phase
// offset of a trigger-reset camera, frames as nanoseconds, the effective frame number under
// frame skipping, and the offsets of the frame-straddling placement. All results are signed
// nanoseconds; `d` is the stamp's sub-second part in seconds. A rate of 0 gives 0 (no period).

#include <cstdint>

namespace jd_pkvd_fc::detail {

// Start of the frame period holding d, moved back by the phase (degrees of one period).
int64_t BoundaryNs(double d, double rate, uint16_t phase);
// Start of the exposure window of length `windowNs` that holds d, or of the next one.
int64_t BoundaryAfterExposureNs(double d, int64_t windowNs, double rate, uint16_t phase);
// Distance of d from its frame boundary; 0 when not enabled or for frames before the trigger.
int64_t PhaseOffsetNs(double d, int64_t frame, bool enabled, double rate);
// frames × 1e9 / rate, the fraction rounded half up on the magnitude, the sign applied last.
int64_t FramesToNs(int64_t frames, uint32_t rate);
// The frame number after frame skipping: from `skipStart` on (and before the trigger) each
// recorded frame spans skip + 1 periods.
int64_t EffectiveFrame(int64_t frame, uint16_t skip, int32_t skipStart);

// Frame straddling: two exposures per pair of frames.
struct StraddleTerms {
  int64_t exposureNs = 0;
  int64_t gapNs = 0;
  int64_t lineNs = 0;
  int64_t marginNs = 0;
  int64_t frame = 0;       // effective frame minus the partition's frame offset
  uint32_t pairRate = 0;   // half the effective rate
  bool first = false;      // the pairs begin with the partition's first frame
  uint16_t phase = 0;
};
// Offsets to add to the whole-second parts of the frame and trigger stamps (whose sub-second
// parts are dFrame and dTrigger). False when the pair rate is 0.
bool StraddleOffsets(const StraddleTerms& t, double dFrame, double dTrigger, int64_t& frameNs,
                     int64_t& triggerNs);

}  // namespace jd_pkvd_fc::detail
