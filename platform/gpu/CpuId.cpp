#include "platform/gpu/CpuId.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <atomic>

namespace platform::gpu {
namespace {

std::atomic<int> g_answerForTest{-1};

}  // namespace

void CCpuId::SetAnswerForTest(int answer) { g_answerForTest = answer; }

bool CCpuId::HasMmx() {
  if (const int forced = g_answerForTest.load(); forced >= 0) return forced != 0;
#if defined(__x86_64__) || defined(__i386__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  return (edx >> 23) & 1u;
#else
  return false;
#endif
}

}  // namespace platform::gpu
