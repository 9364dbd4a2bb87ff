// Feeds arbitrary bytes as an event-time section: a section shorter than its header or than
// its count announces must be refused with the section error; an accepted one answers every
// entry and every frame lookup from the entries it holds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/ETimeSections.h"
#include "jd_pkvd_fc/pkvd/PKVDException.h"

using namespace jd_pkvd_fc;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> section(data, size);
  try {
    const CJdETime etime(section);
    // The entries that were accepted are all there, and nothing past them.
    if (size < CJdETime::kHeaderSize) std::abort();
    const uint16_t stored = LoadBE16(data + 50);
    if ((size - CJdETime::kHeaderSize) / CJdETime::kEntrySize < stored) std::abort();
    for (int i = -1; i <= stored; ++i) {
      int32_t first = 0, last = 0;
      uint32_t n = 0, d = 0;
      const bool found = etime.GetEvent(i, &first, &last, &n, &d);
      if (found != (i >= 0 && i < stored)) std::abort();
      if (found) {
        uint32_t en = 0, ed = 0;
        // Some range holds `first`, so the lookup answers (counts above the 16-bit signed
        // event count are reported negative, and the lookup then walks no entry).
        if (stored <= 0x7FFF && first <= last && !etime.GetExposureAt(first, &en, &ed))
          std::abort();
      }
    }
    // Lookups of frames at the edges of the value range.
    for (int32_t frame : {INT32_MIN, -1, 0, 1, INT32_MAX}) {
      uint32_t n = 0, d = 0;
      (void)etime.GetExposureAt(frame, &n, &d);
    }
  } catch (const PKVDException& e) {
    if (e.code != kErrRead) std::abort();
  }
  return 0;
}
