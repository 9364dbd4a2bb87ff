// Feeds arbitrary bytes as a VOKA Eye live block (padded or cut to the block's size) and as the
// camera's texts: a block that is taken converts within its rows, one that is refused writes
// nothing, and the text readers never read past their reply.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "pelmora/camdocs/voka/VokaLiveBlock.h"
#include "pelmora/camdocs/voka/VokaTexts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> block(data, data + size);
  const bool whole = block.size() >= pelmora::kVokaLiveBlockBytes;
  block.resize(pelmora::kVokaLiveBlockBytes, 0x5A);
  pelmora::VokaLiveSize live;
  if (pelmora::ReadVokaLiveSize(block, live)) {
    if (live.width < 1 || live.height < 1 ||
        static_cast<size_t>(live.width) * live.height > pelmora::kVokaLiveBlockMaxPixels)
      std::abort();
    const size_t stride = pelmora::VokaBitmapStride(live.width);
    std::vector<uint8_t> rows(stride * static_cast<size_t>(live.height));
    if (!pelmora::VokaLiveBlockToBgrRows(block, rows.data(), stride)) std::abort();
  }
  // A short block is never taken.
  if (!whole) {
    std::vector<uint8_t> cut(data, data + size);
    if (pelmora::ReadVokaLiveSize(cut, live)) std::abort();
  }
  const std::string text(reinterpret_cast<const char*>(data), size < 256 ? size : 256);
  (void)pelmora::VokaIpAddressFromReply(text);
  (void)pelmora::VokaMacAddressFromReply(text, true);
  (void)pelmora::VokaTriggerTimeFromReply(text);
  (void)pelmora::VokaCustomShutterText(text);
  (void)pelmora::VokaShutterTextNanos(text);
  if (pelmora::VokaIsMacCode(text) && text.size() != 12) std::abort();
  return 0;
}
