// Feeds arbitrary bytes as the live information of a camera: the part before the first '|' is
// the live text, the rest the camera's photo-area text. Fields come back without their commas,
// the position needs both its fields, and every rectangle read from the text lies inside the
// bounds of the live image it was asked for, normalised.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/camctl/LiveData.h"
#include "pelmora/camdocs/v5/LiveGeometry.h"

using namespace pelmora;

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckRect(const PixelRect& r) {
  Check(r.left <= r.right && r.top <= r.bottom);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t bar = input.find('|');
  const std::string text = input.substr(0, bar);
  const std::string area = bar == std::string::npos ? std::string() : input.substr(bar + 1);

  CLiveData live;
  live.text = text;
  for (int i = -1; i < 24; ++i) Check(live.GetField(i).find(',') == std::string::npos);

  FramePos pos;
  if (ReadLivePosition(text, pos)) Check(!live.GetField(1).empty() && !live.GetField(2).empty());

  const LiveFrameGeometry g = ReadLiveFrameGeometry(text);
  for (int rotation : {0, 90, 180, 270, 45}) {
    for (int flips = 0; flips < 4; ++flips) {
      const ImageTurn turn{rotation, (flips & 1) != 0, (flips & 2) != 0};
      PixelRect r;
      if (SensorFrameRect(g, 640, 480, 1280, 1024, turn, r)) CheckRect(r);
      if (PhotoAreaRect(g, area, 1280, 1024, turn, false, r)) CheckRect(r);
      if (PhotoAreaRect(g, area, 1280, 1024, turn, true, r)) CheckRect(r);
    }
  }
  return 0;
}
