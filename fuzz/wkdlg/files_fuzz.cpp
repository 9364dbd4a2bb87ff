// Feeds arbitrary bytes to the WK dialog's file loaders (the first byte picks the loader). What
// a loader accepts stays inside its bounds (a LUT of at most 32 chunks of 128 entries without
// separators in them), and a list written back reads again; written and read once more, it
// stays the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "pelmora/wkdlg/WkFiles.h"

namespace wf = pelmora::wkfiles;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0: {
      pelmora::CDualRecParam pri, sec;
      if (!wf::ParseRecTrig(text, pri, sec)) return 0;
      if (pri.value2 < 0 || static_cast<size_t>(pri.value2) > pri.Count()) std::abort();
      pelmora::CDualRecParam pri2, sec2, pri3, sec3;
      if (!wf::ParseRecTrig(wf::FormatRecTrig(pri, sec), pri2, sec2) ||
          !wf::ParseRecTrig(wf::FormatRecTrig(pri2, sec2), pri3, sec3) || pri3.Format() != pri2.Format() ||
          sec3.Format() != sec2.Format())
        std::abort();
      break;
    }
    case 1: {
      pelmora::CSegDivParam sizes;
      if (!wf::ParseSegments(text, sizes)) return 0;
      if (sizes.count < 0 || sizes.values.size() != static_cast<size_t>(sizes.count)) std::abort();
      pelmora::CSegDivParam again, third;
      if (!wf::ParseSegments(wf::FormatSegments(sizes), again) || !wf::ParseSegments(wf::FormatSegments(again), third) ||
          third.Format() != again.Format())
        std::abort();
      break;
    }
    case 2: {
      pelmora::CWindowingParam windowing;
      if (!wf::ParseWindowing(text, windowing)) return 0;
      if (windowing.windows.size() > text.size()) std::abort();
      pelmora::CWindowingParam again, third;
      if (!wf::ParseWindowing(wf::FormatWindowing(windowing), again) ||
          !wf::ParseWindowing(wf::FormatWindowing(again), third) || third.Format() != again.Format())
        std::abort();
      break;
    }
    default: {
      std::vector<pelmora::CLutDataTable> chunks;
      if (!wf::ParseLut(text, chunks)) return 0;
      if (chunks.size() > static_cast<size_t>(wf::kLutChunks)) std::abort();
      for (const pelmora::CLutDataTable& chunk : chunks) {
        if (chunk.values.size() != static_cast<size_t>(wf::kLutChunkEntries)) std::abort();
        for (const std::string& v : chunk.values)
          if (v.find_first_of(", \t\r\n") != std::string::npos) std::abort();
      }
      break;
    }
  }
  return 0;
}
