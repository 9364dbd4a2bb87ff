#include "cif2pkvd/decode/CpuInfo.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif
#include <cstring>

namespace cif2pkvd {

CpuInfo::CpuInfo() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(0, &a, &b, &c, &d)) return;
  char vendor[13] = {};
  std::memcpy(vendor, &b, 4);
  std::memcpy(vendor + 4, &d, 4);
  std::memcpy(vendor + 8, &c, 4);
  m_vendor = vendor;
  if (m_vendor != "GenuineIntel" || a == 0) return;
  unsigned sig = 0;
  if (!__get_cpuid(1, &sig, &b, &c, &d)) return;
  m_code = CodeOf(int((sig >> 8) & 15), int((sig >> 4) & 15), int((sig >> 12) & 3));
#endif
}

int CpuInfo::CodeOf(int family, int model, int type) {
  if (family == 4) return 11;
  if (family == 5 && type == 0) return model == 1 ? 1 : model == 2 ? 2 : model == 4 ? 5 : -1;
  if (family == 5 && type == 1) return model == 2 ? 3 : model == 3 ? 4 : model == 4 ? 6 : -1;
  if (family == 6 && type == 0) {
    if (model == 1) return 7;
    if (model == 3 || model == 5 || model == 6) return 8;
    if (model == 7) return 12;
    return -1;
  }
  if (family == 6 && type == 1) return 10;
  return -1;
}

}  // namespace cif2pkvd
