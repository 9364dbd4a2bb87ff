#pragma once
// A packet list: V3 packets written back to back in a text area of fixed size, with the
// position of each. A command frame carries one list in its block form:
//
//   2 characters   n, the number of packets, lower-case hexadecimal, zero-filled
//   4 x n          each packet's position counted from the start of the block (the first is
//                  2 + 4n), lower-case hexadecimal, zero-filled
//   the rest       the packets, in index order, without separators
//
// A list without packets has an empty block. Every operation takes the list's lock: the packet
// channel and the transport threads work on lists concurrently.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ulvolib/Utility/CLockSection.h"
#include "v3link/V3Packet.h"

namespace v3link {

class CPacketList {
 public:
  // The largest count and position the block form can carry.
  static constexpr std::uint32_t kMaxBlockCount = 0xFF;
  static constexpr std::uint32_t kMaxBlockPosition = 0xFFFF;

  CPacketList() = default;  // no text area
  // A zero-filled text area of `blockSize` bytes; at most `packetLimit` packets.
  CPacketList(std::uint32_t blockSize, std::uint32_t packetLimit);
  virtual ~CPacketList() = default;
  CPacketList(const CPacketList&) = delete;
  CPacketList& operator=(const CPacketList&) = delete;

  // The block of this list into `out`: true with the characters written (0 for an empty
  // list); false, writing nothing, when the block does not fit `capacity` or its count or a
  // position cannot be encoded.
  bool Serialize(char* out, std::size_t capacity, std::size_t& written) const;
  bool WriteBlock(char* out, std::size_t capacity, std::size_t& written) const {
    return Serialize(out, capacity, written);
  }
  // Replaces the list by the block's packets. The block may be this list's own text area (a
  // received payload is parsed in place). The block is checked before it is taken: the index
  // must lie within the block, and the positions must rise and point into the packet text that
  // is kept (at most BlockSize() - 1 characters, up to a zero byte). The packet limit does not
  // apply: it bounds appending only, and a camera's answer block may carry more packets than
  // that. A block that fails leaves the list empty: false.
  bool Deserialize(const char* block, std::size_t length);
  bool ReadBlock(const char* block, std::size_t length) { return Deserialize(block, length); }
  // Clears the positions and zero-fills the text area.
  void Clear();
  void Reset() { Clear(); }

  // Whether a packet fits: its total length, 4 characters of index per packet held, the text
  // held and 6 more stay below the block size, and fewer packets than the limit are held.
  bool HasRoom(const CVeyTTPacketV3Head& packet) const;
  // When the packet fits, it writes itself behind the text held (within the text area, which
  // keeps a terminating zero) and its position is recorded: true. Otherwise false, nothing
  // changed.
  bool Append(const CVeyTTPacketV3Head& packet);
  // The packet of an index reads itself from its position; false for an index outside the
  // list or a packet that cannot be read.
  bool ReadPacket(std::uint32_t index, CVeyTTPacketV3Head& packet) const;
  bool GetPacket(std::uint32_t index, CVeyTTPacketV3Head& packet) const { return ReadPacket(index, packet); }

  std::uint32_t Count() const;
  std::vector<std::uint32_t> Positions() const;  // relative to the text area
  std::uint32_t BlockSize() const { return blockSize_; }
  std::uint32_t PacketLimit() const { return packetLimit_; }
  // The text area (BlockSize() bytes); the packets end at its first zero byte.
  char* Text() { return text_.get(); }
  const char* Text() const { return text_.get(); }
  // Characters held in the text area.
  std::size_t TextLength() const;

 protected:
  mutable ulvo::CLockSection lock_{true};
  std::vector<std::uint32_t> positions_;
  std::unique_ptr<char[]> text_;
  std::uint32_t blockSize_ = 0;
  std::uint32_t packetLimit_ = 0;
};

}  // namespace v3link
