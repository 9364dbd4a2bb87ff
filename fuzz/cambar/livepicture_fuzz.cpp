// Feeds arbitrary bytes as a packed live bitmap: read as a picture within exactly the bytes given,
// and the way a camera's live image travels: its header checked by the controller against a
// buffer slot, copied into the slot, and the slot read as a picture trusting the checked header.
// A picture never needs more bytes than the slot holds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/camctl/ZeloNode.h"
#include "pelmora/cambar/LivePicture.h"

namespace {

constexpr size_t kLiveFuzzSlotBytes = 1 << 16;

void LivePictureCheck(bool condition) {
  if (!condition) std::abort();
}

// The bytes a picture's pixels take in its packed form.
uint64_t LivePicturePixelBytes(const QImage& picture) {
  const uint64_t depth = picture.depth() == 8 ? 8 : picture.format() == QImage::Format_BGR888 ? 24 : 32;
  const uint64_t stride = ((static_cast<uint64_t>(picture.width()) * depth + 31) / 32) * 4;
  return stride * static_cast<uint64_t>(picture.height());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Within exactly the bytes given (a copy, so that a read beyond them is caught).
  const std::vector<uint8_t> exact(data, data + size);
  const QImage direct = pelmora::cambar::LivePictureFromDib(exact.empty() ? nullptr : exact.data(), exact.size());
  if (!direct.isNull()) LivePictureCheck(LivePicturePixelBytes(direct) <= exact.size());

  // Through a controller's buffer slot.
  std::vector<uint8_t> slot(kLiveFuzzSlotBytes, 0);
  if (size != 0) std::memcpy(slot.data(), data, std::min(size, slot.size()));
  const size_t packed = pelmora::PackedDibSize(slot.data(), slot.size());
  LivePictureCheck(packed <= slot.size());
  if (packed != 0) {
    const QImage picture = pelmora::cambar::LivePictureFromDib(slot.data());
    if (!picture.isNull()) LivePictureCheck(LivePicturePixelBytes(picture) <= packed);
  }
  const QImage bounded = pelmora::cambar::LivePictureFromDib(slot.data(), slot.size());
  if (!bounded.isNull()) LivePictureCheck(LivePicturePixelBytes(bounded) <= slot.size());
  return 0;
}
