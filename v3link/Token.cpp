#include "v3link/Token.h"

#include <cstring>

#include "ulvolib/Utility/ulvoException.h"
#include "v3link/BigEndian.h"

namespace v3link {

namespace {

constexpr const char* kSource = "v3link/Token";
constexpr std::uint8_t kTag[4] = {'T', 'k', 'n', 'H'};
constexpr std::uint8_t kLastTokenType = 7;

}  // namespace

CTokenDevCtrl::CTokenDevCtrl(std::uint8_t device, std::uint8_t tokenType, std::uint32_t dataSize,
                             std::uint32_t requestSize, bool flag, std::uint32_t extra)
    : device(device),
      tokenType(tokenType),
      flag(flag ? 1 : 0),
      dataSize(dataSize),
      requestSize(requestSize),
      extra(extra) {}

CTokenHead::CTokenHead() {
  std::memset(bytes_, 0, sizeof bytes_);
  std::memcpy(bytes_ + 4, kTag, sizeof kTag);
  bytes_[8] = static_cast<std::uint8_t>(kTokenHeadSize);
  bytes_[9] = kTokenTypeUnset;
  WriteBe32(bytes_ + 28, kTokenHeadSize);
}

CTokenHead::CTokenHead(const CTokenDevCtrl& descriptor, std::uint8_t subCode) : CTokenHead() {
  SetPayload(descriptor);
  bytes_[11] = subCode;
}

void CTokenHead::SetPayload(const CTokenDevCtrl& descriptor) {
  WriteBe32(bytes_, HeadLength() + descriptor.dataSize);
  std::memcpy(bytes_ + 4, kTag, sizeof kTag);
  if (descriptor.tokenType > kLastTokenType)
    throw ulvo::ulvoException(kSource, __LINE__, 0, 0, "illegal data type DevCtrl");
  bytes_[9] = static_cast<std::uint8_t>(descriptor.tokenType);
}

bool CTokenHead::Check() const {
  if (!HasTag()) throw XTagCheck{};
  if (Length() < ValidLen()) throw XLengthCheck{};
  if (ValidLen() < HeadLength()) throw XValidLenCheck{};
  if (TokenType() > kLastTokenType && TokenType() != kTokenTypeUnset) throw XTokenTypeCheck{};
  return true;
}

std::uint32_t CTokenHead::CheckReceived(std::uint32_t capacity) const {
  Check();
  if (Length() < kTokenHeadSize) throw XLengthCheck{};
  const std::uint32_t payload = Length() - kTokenHeadSize;
  if (payload > capacity) throw XCapacityCheck{};
  return payload;
}

std::uint32_t CTokenHead::Length() const { return ReadBe32(bytes_); }
void CTokenHead::SetLength(std::uint32_t length) { WriteBe32(bytes_, length); }
bool CTokenHead::HasTag() const { return std::memcmp(bytes_ + 4, kTag, sizeof kTag) == 0; }
std::uint32_t CTokenHead::DataSize() const { return ReadBe32(bytes_ + 12); }
void CTokenHead::SetDataSize(std::uint32_t size) { WriteBe32(bytes_ + 12, size); }
std::uint32_t CTokenHead::Status() const { return ReadBe32(bytes_ + 16); }
void CTokenHead::SetStatus(std::uint32_t status) { WriteBe32(bytes_ + 16, status); }
std::uint32_t CTokenHead::ValidLen() const { return ReadBe32(bytes_ + 28); }
void CTokenHead::SetValidLen(std::uint32_t validLen) { WriteBe32(bytes_ + 28, validLen); }

void CToken::SetData(void* payload, std::uint32_t length) {
  data = static_cast<std::uint8_t*>(payload);
  dataLength = length;
  head.SetLength(length + head.HeadLength());
  head.SetValidLen(length + head.HeadLength());
}

}  // namespace v3link
