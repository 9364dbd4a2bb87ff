// Feeds arbitrary bytes as a camera's live image reply: the 64-byte header is read and, in
// every live mode and rotation, the picture is made or refused without reading beyond the
// reply.

#include <cstdint>
#include <vector>

#include "ulvolib/Utility/ulvoException.h"
#include "ulvolib/image/TiffFile.h"
#include "ulvolib/image/YcConverter.h"
#include "zelov56/LIVE/LiveHeader.h"
#include "zelov56/LIVE/LiveImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < zelov56::CBdpLiveDataRespCmnd::kSize + 1) return 0;
  // The first byte picks the live mode and the rotation; the rest is the reply.
  const int mode = data[0] % 6;
  const int angle = (data[0] / 6) % 4 * 90;
  std::vector<uint8_t> reply(data + 1, data + size);
  zelov56::CBdpLiveDataRespCmnd header;
  header.Read(reply.data(), true);
  static ulvo::TiffFile tiff;
  static ulvo::YcConverter converter(0);
  std::vector<uint8_t> image;
  try {
    zelov56::MakeLiveImage(header, reply.data(), reply.size(), mode, angle, tiff, converter, image);
  } catch (const ulvo::ulvoException&) {
  }
  return 0;
}
