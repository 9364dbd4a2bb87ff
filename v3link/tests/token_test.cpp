// Token heads: the default head and heads built from descriptors byte for byte, payloads, and
// the check of received heads in its order.
#include "v3link/Token.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ulvolib/Utility/ulvoException.h"
#include "v3link/AccessArg.h"

namespace v3link {
namespace {

std::vector<std::uint8_t> Bytes(const CTokenHead& head) {
  return std::vector<std::uint8_t>(head.Bytes(), head.Bytes() + kTokenHeadSize);
}

std::vector<std::uint8_t> Wire(std::initializer_list<std::uint8_t> first,
                               std::initializer_list<std::uint8_t> last) {
  std::vector<std::uint8_t> bytes(first);
  bytes.resize(kTokenHeadSize - last.size(), 0);
  bytes.insert(bytes.end(), last);
  return bytes;
}

TEST(TokenHead, DefaultHeadInWireOrder) {
  EXPECT_EQ(Bytes(CTokenHead()),
            Wire({0, 0, 0, 0, 'T', 'k', 'n', 'H', 0x20, 0xFF}, {0, 0, 0, 0x20}));
}

TEST(TokenHead, HeadsFromDescriptors) {
  // Recorded data of 1000 bytes: the length counts the head; ValidLen stays 32.
  EXPECT_EQ(Bytes(CTokenHead(CTcpTokenDevCtrl(kTokenPkvd, 1000, 1000), 0)),
            Wire({0, 0, 4, 8, 'T', 'k', 'n', 'H', 0x20, 3}, {0, 0, 0, 0x20}));
  // A control read request: type 7, SubCode 2, the largest answer in DataSize.
  CTokenHead request(CTcpTokenDevCtrl(kTokenCtlRead), 2);
  request.SetDataSize(1024);
  EXPECT_EQ(Bytes(request), Wire({0, 0, 0, 0x20, 'T', 'k', 'n', 'H', 0x20, 7, 0, 2, 0, 0, 4, 0},
                                 {0, 0, 0, 0x20}));
  // A SCSI descriptor builds the same head.
  EXPECT_EQ(Bytes(CTokenHead(CScsiTokenDevCtrl(kTokenLive, 16), 0)),
            Wire({0, 0, 0, 0x30, 'T', 'k', 'n', 'H', 0x20, 5}, {0, 0, 0, 0x20}));
}

TEST(TokenHead, TypeAboveSevenIsRefusedAfterLengthAndTag) {
  CTokenHead head;
  head.Bytes()[4] = 'x';
  try {
    head.SetPayload(CTcpTokenDevCtrl(8, 100));
    FAIL() << "no exception";
  } catch (const ulvo::ulvoException& e) {
    EXPECT_EQ(e.message, "illegal data type DevCtrl");
  }
  EXPECT_EQ(head.Length(), 132u);
  EXPECT_TRUE(head.HasTag());
  EXPECT_EQ(head.TokenType(), kTokenTypeUnset);
}

TEST(Token, SetDataSetsLengthAndValidLenAndEmptiesAgain) {
  std::uint8_t payload[100] = {};
  CTcpToken token;
  token.SetData(payload, sizeof payload);
  EXPECT_EQ(token.head.Length(), 132u);
  EXPECT_EQ(token.head.ValidLen(), 132u);
  EXPECT_EQ(token.data, payload);
  token.SetData(nullptr, 0);
  EXPECT_EQ(token.data, nullptr);
  EXPECT_EQ(token.head.Length(), 32u);
}

TEST(AccessArg, EachKindOwnsAFreshDescriptorOfItsTransport) {
  CSockAccessArg tcp;
  CScsiAccessArg scsi;
  ASSERT_TRUE(tcp.devCtrl && scsi.devCtrl);
  EXPECT_EQ(tcp.devCtrl->device, kDeviceTcp);
  EXPECT_EQ(scsi.devCtrl->device, kDeviceScsi);
  EXPECT_EQ(tcp.devCtrl->recordSize, 17);
  EXPECT_EQ(tcp.devCtrl->recordKind, 3);
  EXPECT_EQ(tcp.word, 0u);
}

enum class Refusal { None, Tag, Length, ValidLen, Type, Capacity };

struct HeadCase {
  const char* what;
  std::uint32_t length, validLen;
  std::uint8_t headLength, type;
  bool tag;
  Refusal check, received;  // Check(), then CheckReceived(64)
};

Refusal Outcome(const CTokenHead& head, bool received) {
  try {
    if (received)
      head.CheckReceived(64);
    else
      head.Check();
    return Refusal::None;
  } catch (const CTokenHead::XTagCheck&) {
    return Refusal::Tag;
  } catch (const CTokenHead::XLengthCheck&) {
    return Refusal::Length;
  } catch (const CTokenHead::XValidLenCheck&) {
    return Refusal::ValidLen;
  } catch (const CTokenHead::XTokenTypeCheck&) {
    return Refusal::Type;
  } catch (const CTokenHead::XCapacityCheck&) {
    return Refusal::Capacity;
  }
}

TEST(TokenHead, ChecksReceivedHeadsInOrder) {
  const HeadCase cases[] = {
      {"sound", 40, 40, 32, 0, true, Refusal::None, Refusal::None},
      {"type 255 passes", 32, 32, 32, 255, true, Refusal::None, Refusal::None},
      {"wrong tag first of all", 40, 48, 32, 9, false, Refusal::Tag, Refusal::Tag},
      {"valid length above length, before the type", 40, 48, 32, 9, true, Refusal::Length,
       Refusal::Length},
      {"valid length below the head", 40, 16, 32, 0, true, Refusal::ValidLen, Refusal::ValidLen},
      {"type 8", 40, 40, 32, 8, true, Refusal::Type, Refusal::Type},
      {"type 254", 40, 40, 32, 254, true, Refusal::Type, Refusal::Type},
      {"a short head claiming less than was read", 16, 16, 16, 0, true, Refusal::None,
       Refusal::Length},
      {"payload beyond the buffer", 32 + 65, 40, 32, 3, true, Refusal::None, Refusal::Capacity},
      {"payload that just fits", 32 + 64, 40, 32, 3, true, Refusal::None, Refusal::None},
  };
  for (const HeadCase& c : cases) {
    CTokenHead head;
    head.SetLength(c.length);
    head.SetValidLen(c.validLen);
    head.Bytes()[8] = c.headLength;
    head.Bytes()[9] = c.type;
    if (!c.tag) head.Bytes()[7] = 'h';
    EXPECT_EQ(Outcome(head, false), c.check) << c.what;
    EXPECT_EQ(Outcome(head, true), c.received) << c.what;
  }
}

}  // namespace
}  // namespace v3link
