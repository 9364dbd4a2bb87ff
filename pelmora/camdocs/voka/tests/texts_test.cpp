// The VOKA Eye camera's texts: network and MAC replies, the trigger time, the sensor-gain codes,
// the custom shutter both ways, range fields, the trigger interface written back, and the
// white-balance gain file with its name built only from a clean MAC reply.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "pelmora/camdocs/voka/VokaGainFile.h"
#include "pelmora/camdocs/voka/VokaTexts.h"

namespace pelmora {
namespace {

TEST(VokaTexts, NetworkMacAndTriggerTimeReplies) {
  struct Row {
    std::string reply, expected;
  };
  for (const Row& r : std::vector<Row>{{"1 10.1.168.192/16 x", "192.168.1.10"},
                                       {"1 1.0.168.192/24 x", "192.168.0.1"},
                                       {"1 1.0.168.192 x", "192.168.0.1"},
                                       {"1 10.1.168.192/16", "1 10.1.168.192/16"},  // two fields
                                       {"1 10.1.168 x", "---"}})
    EXPECT_EQ(VokaIpAddressFromReply(r.reply), r.expected) << r.reply;

  // Ten characters: five pieces; eleven: six, the last of one character; twelve: a whole address.
  EXPECT_EQ(VokaMacAddressFromReply("001B21ABCD", true), "000000000000");
  EXPECT_EQ(VokaMacAddressFromReply("001B21ABCD", false), "00-00-00-00-00-00");
  EXPECT_EQ(VokaMacAddressFromReply("001B21ABCD0", true), "001B21ABCD0");
  EXPECT_EQ(VokaMacAddressFromReply("001B21ABCD0", false), "00-1B-21-AB-CD-0");
  EXPECT_EQ(VokaMacAddressFromReply("001B21ABCD0F", false), "00-1B-21-AB-CD-0F");
  EXPECT_EQ(VokaMacAddressFromReply("", true), "000000000000");
  EXPECT_TRUE(VokaIsMacCode("001b21ABCD0F"));
  for (const char* bad : {"001B21ABCD0", "001B21ABCD0FF", "001B21ABCD/F", "../../etc/x"}) EXPECT_FALSE(VokaIsMacCode(bad));

  EXPECT_EQ(VokaTriggerTimeFromReply("1 261218031502 5"), "26/12/18 03:15:02");
  EXPECT_EQ(VokaTriggerTimeFromReply("1 26121803"), "1 26121803");
  EXPECT_EQ(VokaTriggerTimeFromReply("1 2612180315 5"), "---");
}

TEST(VokaTexts, SensorGainCodesAndShutter) {
  EXPECT_EQ(VokaGainTextToCode("0db"), "0");
  EXPECT_EQ(VokaGainTextToCode("6db"), "1");
  EXPECT_EQ(VokaGainTextToCode("12db"), "2");
  for (const char* refused : {"+6db", "6DB", " 6db", ""}) EXPECT_EQ(VokaGainTextToCode(refused), "") << refused;
  EXPECT_EQ(VokaGainCodeToText("2"), "12db");
  // A code text that is no number ("---" while disconnected) counts as 0.
  EXPECT_EQ(VokaGainCodeToText("---"), "0db");
  EXPECT_EQ(VokaGainCodeToText("----"), "0db");
  EXPECT_EQ(VokaGainCodeToText("3"), "");

  EXPECT_EQ(VokaCustomShutterText("12500 1000000000 0"), "12.5us");
  EXPECT_EQ(VokaCustomShutterText("1 100000 0"), "10us");
  EXPECT_EQ(VokaCustomShutterText("garbage"), "0us");
  EXPECT_EQ(VokaShutterTextNanos("0.0015us"), 1u);
  EXPECT_EQ(VokaShutterTextNanos("12.5us"), 12500u);
  EXPECT_EQ(VokaShutterTextNanos("us"), 0u);
  EXPECT_EQ(VokaShutterTextNanos("-5us"), 0u);
  EXPECT_EQ(VokaShutterTextNanos("1e30us"), 4294967295u);
}

TEST(VokaTexts, FieldsBlockTextAndTriggerInterface) {
  EXPECT_EQ(VokaReplyField("0 10 999", 3), 999);
  EXPECT_EQ(VokaReplyField("0 10", 3), 0);
  EXPECT_EQ(VokaReplyField("0 x 5", 2), 0);
  EXPECT_EQ(VokaReplyField("0 99999999999 5", 2), 0);
  EXPECT_EQ(VokaBlockText("1/2026", 0, 999), "1/2026 0...999");
  EXPECT_EQ(VokaTriggerInterfaceWithPolarity("TTL POSI 3", "NEGA"), "TTL NEGA 3");
  EXPECT_EQ(VokaTriggerInterfaceWithPolarity("TTL POSI", "NEGA"), "");
}

class VokaGainFileTest : public ::testing::Test {
 protected:
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("voka-gain-" + std::to_string(::getpid()) + "/");
  void SetUp() override { std::filesystem::create_directories(folder); }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string Write(const std::string& mac, int rec, int play) {
    const std::string path = VokaGainFilePath(folder.string(), mac);
    std::ofstream out(path);
    for (const char* section : {"REC", "PLAY"}) {
      out << "[" << section << "]\n";
      for (const char* t : {"3100", "5000", "9000"})
        for (const char* c : {"R", "G", "B"})
          out << "WB" << t << "_" << c << "GAIN=" << (std::string(section) == "REC" ? rec : play) << "\n";
    }
    return path;
  }
};

TEST_F(VokaGainFileTest, InitialisedOnlyWhenAGainDiffers) {
  EXPECT_FALSE(IsVokaGainFileInitialized(Write("001B21ABCD0F", 64, 64)));
  EXPECT_TRUE(IsVokaGainFileInitialized(Write("001B21ABCD10", 64, 65)));
  EXPECT_TRUE(IsVokaGainFileInitialized(Write("001B21ABCD11", 70, 70)));
  EXPECT_FALSE(IsVokaGainFileInitialized(VokaGainFilePath(folder.string(), "001B21ABCD12")));  // missing
  EXPECT_EQ(VokaGainFilePath(folder.string(), "001B21ABCD0F"), folder.string() + "voka_001B21ABCD0F.ini");
  // A reply of eleven digits, or one carrying path characters, names no file at all.
  EXPECT_EQ(VokaGainFilePath(folder.string(), "001B21ABCD0"), "");
  EXPECT_EQ(VokaGainFilePath(folder.string(), "../../x/abcd"), "");
  EXPECT_FALSE(IsVokaGainFileInitialized(""));
}

}  // namespace
}  // namespace pelmora
