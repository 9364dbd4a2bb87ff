// The item checks and the listing parsers of the initiator tool.

#include <gtest/gtest.h>

#include "platform/iscsi/IscsiNames.h"

namespace platform::iscsi {
namespace {

TEST(IscsiItems, AddressesNamesAndSessionIds) {
  for (const char* good : {"10.0.0.1", "192.168.0.255", "0.0.0.0", "255.255.255.255"})
    EXPECT_TRUE(IsIpv4Address(good)) << good;
  for (const char* bad : {"", "10.0.0", "10.0.0.1.", "10.0.0.256", "1234.0.0.1", "10.0.0.1 ",
                          "10.0.0.1;rm", "-p", "a.b.c.d", "10..0.1", "::1", "10.0.0.1:3260"})
    EXPECT_FALSE(IsIpv4Address(bad)) << bad;
  for (const char* good : {"iqn.2001-04.com.example", "iqn.2001-04.com.example:cam-1.disk0",
                           "iqn.1994-05.com.redhat:1a2b3c"})
    EXPECT_TRUE(IsIqnName(good)) << good;
  for (const char* bad : {"", "iqn.", "iqn.2001-13.com.example", "iqn.01-04.com.example",
                          "iqn.2001-04.", "iqn.2001-04.com.example:a b", "iqn.2001-04.com.x;id",
                          "iqn.2001-04.com.x\"", "eui.02004567A425678D", "--login",
                          "iqn.2001-04.$(reboot)"})
    EXPECT_FALSE(IsIqnName(bad)) << bad;
  EXPECT_FALSE(IsIqnName("iqn.2001-04.com." + std::string(220, 'a')));
  EXPECT_TRUE(IsSessionId("3"));
  EXPECT_TRUE(IsSessionId("123456789"));
  for (const char* bad : {"", "1234567890", "-u", "3 ", "x"}) EXPECT_FALSE(IsSessionId(bad)) << bad;
}

TEST(IscsiListings, TargetsSessionsAndInitiatorName) {
  const auto targets = ParseTargetList(
      "10.0.0.12:3260,1 iqn.2020-01.jp.tormavex:cam12\n"
      "10.0.0.1:3260,1 iqn.2020-01.jp.tormavex:cam1\r\n"
      "[fe80::1]:3260,1 iqn.2020-01.jp.tormavex:v6\n"    // not IPv4
      "10.0.0.3:3260,1 not-a-name\n"
      "10.0.0.4:99999,1 iqn.2020-01.jp.tormavex:port\n"
      "10.0.0.5:3260,1 iqn.2020-01.jp.tormavex:a extra\n"
      "\n"
      "10.0.0.6:3260 iqn.2020-01.jp.tormavex:nogroup");
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_EQ(targets[0].address, "10.0.0.12");
  EXPECT_EQ(targets[1].address, "10.0.0.1");
  EXPECT_EQ(targets[1].port, 3260);
  EXPECT_EQ(targets[1].portalGroup, 1);
  EXPECT_EQ(targets[1].name, "iqn.2020-01.jp.tormavex:cam1");
  EXPECT_EQ(targets[2].address, "10.0.0.6");

  const auto sessions = ParseSessionList(
      "tcp: [3] 10.0.0.1:3260,1 iqn.2020-01.jp.tormavex:cam1 (non-flash)\n"
      "tcp: [x] 10.0.0.1:3260,1 iqn.2020-01.jp.tormavex:cam1\n"
      "tcp: [4 10.0.0.1:3260,1 iqn.2020-01.jp.tormavex:cam1\n"
      "iscsiadm: No active sessions.\n"
      "tcp: [17] 10.0.0.12:3260,1 iqn.2020-01.jp.tormavex:cam12\n");
  ASSERT_EQ(sessions.size(), 2u);
  EXPECT_EQ(sessions[0].id, "3");
  EXPECT_EQ(sessions[0].address, "10.0.0.1");
  EXPECT_EQ(sessions[0].target, "iqn.2020-01.jp.tormavex:cam1");
  EXPECT_EQ(sessions[1].id, "17");

  EXPECT_EQ(ParseInitiatorName("## comment\n#InitiatorName=iqn.1999-01.com.x:old\n"
                               "InitiatorName=iqn.1993-08.org.debian:01:abc\n"),
            "iqn.1993-08.org.debian:01:abc");
  EXPECT_EQ(ParseInitiatorName("InitiatorName=not valid\n"), "");
  EXPECT_EQ(ParseInitiatorName(""), "");
}

TEST(IscsiListings, BoundedInput) {
  std::string many;
  for (int i = 0; i < 3000; ++i) many += "10.0.0.1:3260,1 iqn.2020-01.jp.tormavex:cam1\n";
  EXPECT_EQ(ParseTargetList(many).size(), kMaxListEntries);
  const std::string longLine = "10.0.0.1:3260,1 iqn.2020-01.jp.tormavex:" + std::string(5000, 'a');
  EXPECT_TRUE(ParseTargetList(longLine).empty());
}

}  // namespace
}  // namespace platform::iscsi
