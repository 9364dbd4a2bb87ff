#include "v3link/PacketList.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace v3link {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// `digits` hexadecimal characters as a number; -1 when one is no hexadecimal digit.
long ReadHex(const char* text, int digits) {
  long value = 0;
  for (int i = 0; i < digits; ++i) {
    const int d = HexDigit(text[i]);
    if (d < 0) return -1;
    value = value * 16 + d;
  }
  return value;
}

void WriteHex(char* out, std::uint32_t value, int digits) {
  static const char kDigits[] = "0123456789abcdef";
  for (int i = digits - 1; i >= 0; --i, value >>= 4) out[i] = kDigits[value & 0xF];
}

}  // namespace

CPacketList::CPacketList(std::uint32_t blockSize, std::uint32_t packetLimit)
    : text_(new char[blockSize]()), blockSize_(blockSize), packetLimit_(packetLimit) {}

std::size_t CPacketList::TextLength() const {
  std::lock_guard guard(lock_);
  return text_ ? strnlen(text_.get(), blockSize_) : 0;
}

std::uint32_t CPacketList::Count() const {
  std::lock_guard guard(lock_);
  return static_cast<std::uint32_t>(positions_.size());
}

std::vector<std::uint32_t> CPacketList::Positions() const {
  std::lock_guard guard(lock_);
  return positions_;
}

void CPacketList::Clear() {
  std::lock_guard guard(lock_);
  positions_.clear();
  if (text_) std::memset(text_.get(), 0, blockSize_);
}

bool CPacketList::HasRoom(const CVeyTTPacketV3Head& packet) const {
  std::lock_guard guard(lock_);
  const std::uint64_t held = text_ ? strnlen(text_.get(), blockSize_) : 0;
  const std::uint64_t needed =
      std::uint64_t{packet.totalLength} + 4 * std::uint64_t{positions_.size()} + held + 6;
  return needed < blockSize_ && positions_.size() < packetLimit_;
}

bool CPacketList::Append(const CVeyTTPacketV3Head& packet) {
  std::lock_guard guard(lock_);
  if (!text_ || !HasRoom(packet)) return false;
  const std::size_t offset = strnlen(text_.get(), blockSize_);
  std::string written;
  packet.Write(written);
  const std::size_t room = blockSize_ - 1 - offset;  // HasRoom leaves at least 6 free
  std::memcpy(text_.get() + offset, written.data(), std::min(written.size(), room));
  positions_.push_back(static_cast<std::uint32_t>(offset));
  return true;
}

bool CPacketList::ReadPacket(std::uint32_t index, CVeyTTPacketV3Head& packet) const {
  std::lock_guard guard(lock_);
  if (index >= positions_.size() || !text_) return false;
  const std::size_t position = positions_[index];
  return packet.Read(text_.get() + position, strnlen(text_.get(), blockSize_) - position);
}

bool CPacketList::Serialize(char* out, std::size_t capacity, std::size_t& written) const {
  std::lock_guard guard(lock_);
  written = 0;
  const std::size_t n = positions_.size();
  if (n == 0) return true;
  if (n > kMaxBlockCount || !text_) return false;
  const std::size_t index = 2 + 4 * n;
  const std::size_t text = strnlen(text_.get(), blockSize_);
  if (index + text > capacity) return false;
  for (std::uint32_t position : positions_)
    if (position + index > kMaxBlockPosition) return false;
  WriteHex(out, static_cast<std::uint32_t>(n), 2);
  for (std::size_t i = 0; i < n; ++i)
    WriteHex(out + 2 + 4 * i, static_cast<std::uint32_t>(positions_[i] + index), 4);
  std::memcpy(out + index, text_.get(), text);
  written = index + text;
  return true;
}

bool CPacketList::Deserialize(const char* block, std::size_t length) {
  std::lock_guard guard(lock_);
  auto fail = [&] {
    positions_.clear();
    if (text_) std::memset(text_.get(), 0, blockSize_);
    return false;
  };
  if (length == 0) {
    positions_.clear();
    if (text_) std::memset(text_.get(), 0, blockSize_);
    return true;
  }
  if (!text_ || blockSize_ == 0 || length < 2) return fail();
  // The packet limit bounds what this side puts into a list; an answer block may hold as many
  // packets as its count can carry, each checked against the text below.
  const long count = ReadHex(block, 2);
  if (count < 0) return fail();
  const std::size_t index = 2 + 4 * static_cast<std::size_t>(count);
  if (length < index) return fail();
  // The packet text that is kept: what follows the index, up to a zero byte, at most
  // BlockSize() - 1 characters.
  std::size_t kept = std::min<std::size_t>(length - index, blockSize_ - 1);
  if (const void* zero = std::memchr(block + index, 0, kept))
    kept = static_cast<std::size_t>(static_cast<const char*>(zero) - (block + index));
  std::vector<std::uint32_t> positions;
  positions.reserve(static_cast<std::size_t>(count));
  for (long i = 0; i < count; ++i) {
    const long raw = ReadHex(block + 2 + 4 * i, 4);
    if (raw < 0 || static_cast<std::size_t>(raw) < index) return fail();
    const std::size_t position = static_cast<std::size_t>(raw) - index;
    if (position >= kept) return fail();
    if (!positions.empty() && position <= positions.back()) return fail();
    positions.push_back(static_cast<std::uint32_t>(position));
  }
  // The block may be the text area itself: move the text forward, then clear what follows.
  std::memmove(text_.get(), block + index, kept);
  std::memset(text_.get() + kept, 0, blockSize_ - kept);
  positions_ = std::move(positions);
  return true;
}

}  // namespace v3link
