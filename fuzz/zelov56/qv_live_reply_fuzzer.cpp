// Feeds arbitrary bytes as a QV camera's live image reply: the 60-byte header is read and, in
// every live kind and rotation, the picture is made (palette pictures through the tone curve,
// YC pictures gathered over replies as the QV server does: one input may continue the picture an
// earlier one began) or refused without reading beyond the reply.

#include <cstdint>
#include <vector>

#include "ulvolib/Utility/ulvoException.h"
#include "ulvolib/image/TiffFile.h"
#include "ulvolib/image/YcConverter.h"
#include "zelov56/LIVE/LiveHeader.h"
#include "zelov56/LIVE/LiveImage.h"
#include "zelov56/LIVE/LiveInfoBlock.h"
#include "zelov56/LIVE/ToneCurve.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using zelov56::CBdpLiveDataRespCmnd;
  if (size < CBdpLiveDataRespCmnd::kQvSize + 1) return 0;
  // The first byte picks the live kind and the rotation; the rest is the reply.
  const int mode = data[0] % 6;
  const int angle = (data[0] / 6) % 4 * 90;
  std::vector<uint8_t> reply(data + 1, data + size);
  CBdpLiveDataRespCmnd header;
  header.Read(reply.data(), true, CBdpLiveDataRespCmnd::kQvSize);
  zelov56::LiveInfoBlock block;
  header.FillBlock(block, 0);
  static const auto toneCurve = zelov56::LiveTonePalette(0.45, 16);
  static const std::vector<platform::gdi::RGBQUAD> palette(toneCurve.begin(), toneCurve.end());
  static ulvo::TiffFile tiff;
  static ulvo::YcConverter converter(0);
  std::vector<uint8_t> image;
  try {
    zelov56::MakeLiveImage(header, reply.data(), reply.size(), mode, angle, tiff, converter, image, &palette, true);
  } catch (const ulvo::ulvoException&) {
  }
  return 0;
}
