// Feeds arbitrary bytes as a command answer block read into a packet list (the first byte
// picks the list's packet limit, which bounds appending only): a block that is taken must leave
// rising positions inside the text it kept, no more than the count can carry, and must be
// written back as a block of the same packets.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "v3link/PacketList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  constexpr uint32_t kBlockSize = 1024;
  const uint32_t limit = data[0];
  const size_t length = size - 1 < kBlockSize ? size - 1 : kBlockSize;
  v3link::CPacketList list(kBlockSize, limit);
  // The block is parsed where the token was read: in the list's own text area.
  std::memcpy(list.Text(), data + 1, length);
  if (!list.Deserialize(list.Text(), length)) {
    if (list.Count() != 0 || list.TextLength() != 0) std::abort();
    return 0;
  }
  const std::vector<uint32_t> positions = list.Positions();
  const size_t text = list.TextLength();
  if (positions.size() > v3link::CPacketList::kMaxBlockCount) std::abort();
  for (size_t i = 0; i < positions.size(); ++i) {
    if (positions[i] >= text) std::abort();
    if (i > 0 && positions[i] <= positions[i - 1]) std::abort();
  }
  std::vector<char> block(kBlockSize + 4 * 256 + 2);
  size_t written = 0;
  if (!list.Serialize(block.data(), block.size(), written)) std::abort();
  v3link::CPacketList again(kBlockSize, limit);
  if (!again.Deserialize(block.data(), written) || again.Positions() != positions) std::abort();
  return 0;
}
