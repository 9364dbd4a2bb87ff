#pragma once
// What the processor offers, asked of its identification instruction at every call (never
// kept): the conversion engine picks between the plain and the vector form of a routine by it.

namespace platform::gpu {

class CCpuId {
 public:
  // True when the processor reports the MMX feature (bit 23 of the feature word in EDX of
  // identification leaf 1), whoever made it; false on processors without that instruction.
  static bool HasMmx();
  // Tests: makes HasMmx answer `answer` (0 or 1) instead of asking; -1 asks again.
  static void SetAnswerForTest(int answer);
};

}  // namespace platform::gpu
