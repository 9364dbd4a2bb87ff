// The packet-list block: what a list of packets writes, how a received block is taken apart,
// and the blocks refused before anything is read from them.
#include "v3link/PacketList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace v3link {
namespace {

const std::string kFirst = "0014000c3   R_MODE ?";            // 20 characters
const std::string kSecond = "001e000c3   L_BDP_TTLSIZ ?    ";  // 30 characters
const std::string kTwoPackets = "02000a001e" + kFirst + kSecond;

std::string Write(const CPacketList& list, std::size_t capacity = 1024) {
  std::vector<char> out(capacity);
  std::size_t written = 99;
  EXPECT_TRUE(list.Serialize(out.data(), out.size(), written));
  return std::string(out.data(), written);
}

TEST(PacketList, BlockOfTwoPackets) {
  ASSERT_EQ(kFirst.size(), 20u);
  ASSERT_EQ(kSecond.size(), 30u);
  CPacketList list(256, 16);
  ASSERT_TRUE(list.Deserialize(kTwoPackets.data(), kTwoPackets.size()));
  EXPECT_EQ(list.Positions(), (std::vector<std::uint32_t>{0, 20}));
  EXPECT_EQ(std::string(list.Text()), kFirst + kSecond);
  EXPECT_EQ(list.Text()[50], '\0');
  EXPECT_EQ(Write(list), kTwoPackets);

  std::vector<char> tight(kTwoPackets.size() - 1);
  std::size_t written = 0;
  EXPECT_FALSE(list.Serialize(tight.data(), tight.size(), written));
  EXPECT_EQ(written, 0u);
}

TEST(PacketList, EmptyListsAndEmptyBlocks) {
  CPacketList list(64, 4);
  EXPECT_EQ(Write(list), "");
  ASSERT_TRUE(list.Deserialize("00", 2));
  EXPECT_EQ(list.Count(), 0u);
  ASSERT_TRUE(list.Deserialize("", 0));
  EXPECT_EQ(list.Count(), 0u);
}

TEST(PacketList, ParsesAReceivedBlockInPlace) {
  CPacketList list(256, 16);
  // A longer text held before must not show through the shorter block read over it.
  const std::string longer = "01000600000000000000000000000000000000000000000000000000000000000";
  ASSERT_TRUE(list.Deserialize(longer.data(), longer.size()));
  std::memcpy(list.Text(), kTwoPackets.data(), kTwoPackets.size());
  ASSERT_TRUE(list.Deserialize(list.Text(), kTwoPackets.size()));
  EXPECT_EQ(std::string(list.Text()), kFirst + kSecond);
  EXPECT_EQ(list.Positions(), (std::vector<std::uint32_t>{0, 20}));
}

TEST(PacketList, AnswerBlockMayHoldMorePacketsThanTheLimit) {
  // The limit bounds what is appended; a camera may answer with more packets than that, and
  // each one is read back in place.
  CPacketList list(256, 1);
  std::memcpy(list.Text(), kTwoPackets.data(), kTwoPackets.size());
  ASSERT_TRUE(list.Deserialize(list.Text(), kTwoPackets.size()));
  EXPECT_EQ(list.Count(), 2u);
  CDatapPacketV3 read;
  ASSERT_TRUE(list.ReadPacket(1, read));
  EXPECT_EQ(std::string(read.text, read.textLength), "L_BDP_TTLSIZ ?    ");
  EXPECT_FALSE(list.Append(CDatapPacketV3("abc")));  // the limit still holds for appending
}

TEST(PacketList, RefusesBlocksTheCameraGotWrong) {
  struct Case {
    const char* what;
    std::string block;
    std::uint32_t blockSize, limit;
  };
  const Case cases[] = {
      {"one character", "0", 256, 16},
      {"index longer than the block", "03000b0010", 256, 16},
      {"count not hexadecimal", "0x000a" + kFirst, 256, 16},
      {"position not hexadecimal", "01zz06" + kFirst, 256, 16},
      {"position inside the index", "020002001e" + kFirst + kSecond, 256, 16},
      {"positions falling", "02001e000a" + kFirst + kSecond, 256, 16},
      {"positions repeating", "02000a000a" + kFirst + kSecond, 256, 16},
      {"position past the text", "02000a0040" + kFirst + kSecond, 256, 16},
      {"position past the kept text", kTwoPackets, 20, 16},
      {"position behind a zero byte", "02000a001e" + kFirst + std::string(1, '\0') + kSecond, 256,
       16},
  };
  for (const Case& c : cases) {
    CPacketList list(c.blockSize, c.limit);
    ASSERT_TRUE(list.Deserialize("010006abc", 9));  // what the list held before
    EXPECT_FALSE(list.Deserialize(c.block.data(), c.block.size())) << c.what;
    EXPECT_EQ(list.Count(), 0u) << c.what;
    EXPECT_EQ(list.TextLength(), 0u) << c.what;
  }
}

TEST(PacketList, WriteRefusesWhatTheBlockCannotCarry) {
  // A list filled past what the block form can carry (the packet channel checks its limits
  // when it appends; the block form refuses in any case).
  struct Filled : CPacketList {
    using CPacketList::CPacketList;
    void Fill(std::size_t n, std::uint32_t step) {
      positions_.clear();
      std::memset(text_.get(), 0, blockSize_);
      for (std::size_t i = 0; i < n; ++i) positions_.push_back(static_cast<std::uint32_t>(i * step));
      std::memset(text_.get(), 'x', n * step);
    }
  } list(140000, 512);
  std::vector<char> out(150000);
  std::size_t written = 0;
  list.Fill(256, 1);  // 256 packets: the count has two digits
  EXPECT_FALSE(list.Serialize(out.data(), out.size(), written));
  list.Fill(2, 65600);  // a position beyond four digits
  EXPECT_FALSE(list.Serialize(out.data(), out.size(), written));
  list.Fill(255, 1);
  EXPECT_TRUE(list.Serialize(out.data(), out.size(), written));
  EXPECT_EQ(written, 2 + 4 * 255 + 255u);
}

TEST(PacketList, PacketsAreAppendedWhileTheyFitAndReadBack) {
  // Room: total length + 4 per packet held + the text held + 6 must stay below the capacity.
  CPacketList list(100, 16);
  CVeyTTPacketV3Head fits(89, 12, 3, "   ");
  CVeyTTPacketV3Head tooLong(94, 12, 3, "   ");
  EXPECT_TRUE(list.HasRoom(fits));
  EXPECT_FALSE(list.HasRoom(tooLong));
  EXPECT_FALSE(list.Append(tooLong));
  EXPECT_EQ(list.Count(), 0u);

  const CDatapPacketV3 abc("abc");
  std::string head;
  abc.Write(head);
  EXPECT_EQ(head, "000f000c3   abc");
  ASSERT_TRUE(list.Append(abc));
  ASSERT_TRUE(list.Append(CDatapPacketV3("L_MODE")));
  EXPECT_EQ(std::string(list.Text()), "000f000c3   abc0012000c3   L_MODE");
  EXPECT_EQ(list.Positions(), (std::vector<std::uint32_t>{0, 15}));
  EXPECT_EQ(Write(list), "02000a0019000f000c3   abc0012000c3   L_MODE");

  CDatapPacketV3 read;
  ASSERT_TRUE(list.ReadPacket(1, read));
  EXPECT_EQ(read.totalLength, 0x12u);
  EXPECT_EQ(read.headLength, 12u);
  EXPECT_EQ(read.type, '3');  // a head read from text keeps the character
  EXPECT_EQ(std::string(read.text, read.textLength), "L_MODE");
  EXPECT_FALSE(list.ReadPacket(2, read));

  // Two packets of 32 in a list of 100: 32 + 8 + 64 + 6 is not below 100.
  CPacketList small(100, 16);
  const std::string twenty(20, 'x');
  ASSERT_TRUE(small.Append(CDatapPacketV3(twenty.c_str())));
  ASSERT_TRUE(small.Append(CDatapPacketV3(twenty.c_str())));
  EXPECT_FALSE(small.Append(CDatapPacketV3(twenty.c_str())));
  CPacketList one(100, 1);  // the packet limit
  ASSERT_TRUE(one.Append(abc));
  EXPECT_FALSE(one.Append(abc));
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.TextLength(), 0u);
}

TEST(PacketList, PacketHeadsThatCannotBeReadAreRefused) {
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"fewer than 12 characters", "000f000c3  "},
      {"total length not hexadecimal", "00g f000c3   abc"},
      {"head length below 12", "000f00083   abc"},
      {"total below the head", "000a000c3   abc"},
      {"total beyond the text", "0010000c3   abc"},
  };
  for (const Case& c : cases) {
    CDatapPacketV3 packet;
    EXPECT_FALSE(packet.Read(c.text.data(), c.text.size())) << c.what;
    EXPECT_EQ(packet.text, nullptr) << c.what;
  }
}

}  // namespace
}  // namespace v3link
