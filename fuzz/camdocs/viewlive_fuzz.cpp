// Feeds arbitrary bytes as a camera's live information to the view's readers: the upright
// reading of a camera mounted at 270 degrees and the AE area text computed from a frame on the
// image, for every rotation and flip. Fields never carry a comma; an area text, when there is
// one, is four numbers within the dialog's limits.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pelmora/camdocs/v5/ZeloV5ViewLiveData.h"

using namespace pelmora;

namespace {

void ViewLiveCheck(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const AeAreaLimits limits{-2000, 2000, -2000, 2000, 16, 1280, 16, 1024};
  for (bool turned : {false, true}) {
    const CLiveDataVRot live(turned, 640, 480, text);
    for (int i = -1; i < 24; ++i) ViewLiveCheck(live.GetField(i).find(',') == std::string::npos);
    for (int rotation : {0, 90, 180, 270}) {
      for (int flips = 0; flips < 4; ++flips) {
        const std::string area = ComputeAeAreaText(PixelRect{10, 20, 300, 200}, rotation, (flips & 1) != 0,
                                                    (flips & 2) != 0, 640, 480, live, limits);
        if (area.empty()) continue;
        long x = 0, y = 0, w = 0, h = 0;
        ViewLiveCheck(std::sscanf(area.c_str(), "%ld %ld %ld %ld", &x, &y, &w, &h) == 4);
        ViewLiveCheck(x >= limits.xMin && x <= limits.xMax && y >= limits.yMin && y <= limits.yMax);
        ViewLiveCheck(w >= limits.widthMin && w <= limits.widthMax);
        ViewLiveCheck(h >= limits.heightMin && h <= limits.heightMax);
      }
    }
  }
  return 0;
}
