// The network search with a scripted echo service per address and the V3 camera stand-in on
// its own loopback address with the real control port: the widening hop limit, the attempt
// count, shared addresses, the probe order, identification results, and a stop from a handler.

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <map>

#include "findkelv/FindTcpListDlg.h"
#include "findkelv/tests/FindKelvTestKit.h"
#include "testpeers/v3cam/V3Camera.h"

namespace findkelv::testing {
namespace {

TEST(FindTcpListDlg, WidensTheHopLimitWithEachAttempt) {
  ScriptedEcho echo;
  echo.hops["10.1.0.1"] = 3;
  RecordingOwner owner;
  CFindTcpListDlg dlg(owner, echo);
  dlg.retries = 3;
  Table table(std::vector<std::string>{"10.1.0.1", "10.1.0.2"});
  dlg.LoadTable(table.Simple());
  dlg.Run();
  ASSERT_EQ(echo.requests.size(), 3u + 4u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(echo.requests[i].hopLimit, std::optional<uint8_t>(i + 1));
  EXPECT_EQ(echo.requests[6].hopLimit, std::optional<uint8_t>(4));
  EXPECT_EQ(table.Simple()[0].status, 1);
  EXPECT_EQ(table.Simple()[1].status, 0);
  EXPECT_EQ(owner.events, (std::vector<std::string>{"found:0", "ended"}));
  EXPECT_EQ(echo.open, 0);
}

TEST(FindTcpListDlg, MaxRetryZeroSendsOneRequestWithTheSystemHopLimit) {
  ScriptedEcho echo;
  RecordingOwner owner;
  CFindTcpListDlg dlg(owner, echo);
  dlg.retries = 0;
  Table table(std::vector<std::string>{"10.1.0.1", "not an address", "255.255.255.255"});
  dlg.LoadTable(table.Simple());
  dlg.Run();
  ASSERT_EQ(echo.requests.size(), 1u);
  EXPECT_EQ(echo.requests[0].hopLimit, std::nullopt);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(table.Simple()[i].status, 0) << i;
}

TEST(FindTcpListDlg, SharedAddressesGetOneSeriesAndAreProbedInTextOrder) {
  ScriptedEcho echo;
  echo.hops = {{"10.0.0.9", 1}, {"10.0.0.10", 1}};
  RecordingOwner owner;
  CFindTcpListDlg dlg(owner, echo);
  dlg.retries = 3;
  Table table(std::vector<std::string>{"10.0.0.9", "10.0.0.10", "10.0.0.9"});
  dlg.LoadTable(table.Simple());
  dlg.Run();
  ASSERT_EQ(echo.requests.size(), 2u);
  EXPECT_EQ(echo.requests[0].address, "10.0.0.10");
  EXPECT_EQ(owner.events, (std::vector<std::string>{"found:1", "found:0", "found:2", "ended"}));
  EXPECT_EQ(table.Simple()[2].status, 1);
}

TEST(FindTcpListDlg, IdentifiesExtendedEntriesAgainstTheCamera) {
  v3cam::Options options;
  options.address = 0x7F370101;  // 127.55.1.1
  options.deviceType = "jdt4";
  options.serial = 321;
  options.headStatus = 0x27;
  v3cam::V3Camera camera(options);
  ASSERT_TRUE(camera.Start());
  ScriptedEcho echo;
  echo.hops = {{"127.55.1.1", 1}, {"127.55.1.2", 1}};  // the second answers but has no control port
  RecordingOwner owner;
  CFindTcpListDlg dlg(owner, echo);
  dlg.retries = 3;
  Table table(std::vector<std::vector<std::string>>{{"jdt4", "321", "127.55.1.1"},
                                                    {"jdt4", "322", "127.55.1.1"},
                                                    {"jdt4", "321", "127.55.1.2"},
                                                    {"jdt4", "321", "127.55.1.3"},
                                                    {"jdt4", "70000", "127.55.1.1"}});
  dlg.LoadTableEx(table.Extended());
  dlg.Run();
  FindDeviceEx* r = table.Extended();
  EXPECT_EQ(r[0].status, kStatusFound);
  EXPECT_EQ(r[0].headCount, 3);
  EXPECT_EQ(r[1].status, kStatusOtherCamera);
  EXPECT_EQ(r[2].status, kStatusNoCamera);
  EXPECT_EQ(r[3].status, kStatusNoCamera);
  EXPECT_EQ(r[4].status, kStatusOtherCamera);
  EXPECT_EQ(owner.events, (std::vector<std::string>{"found:0", "ended"}));
  EXPECT_EQ(camera.controlRequests[2].load(), 1);

  // CheckDevice: the same exchange, a failed connection giving 13.
  EXPECT_EQ(dlg.CheckDevice(&r[2], 0), kStatusBadConfig);
  EXPECT_EQ(dlg.CheckDevice(&r[0], 0), kStatusFound);
}

TEST(FindTcpListDlg, AStopFromAHandlerLeavesTheRestUndecided) {
  ScriptedEcho echo;
  echo.hops = {{"10.2.0.1", 1}, {"10.2.0.2", 1}, {"10.2.0.3", 1}};
  RecordingOwner owner;
  CFindTcpListDlg dlg(owner, echo);
  dlg.retries = 2;
  owner.onFound = [&](int32_t) { dlg.Abort(); };
  Table table(std::vector<std::string>{"10.2.0.1", "10.2.0.1", "10.2.0.2", "10.2.0.3"});
  dlg.LoadTable(table.Simple());
  dlg.Run();
  EXPECT_EQ(owner.events, (std::vector<std::string>{"found:0"}));
  EXPECT_EQ(table.Simple()[2].status, -1);
  EXPECT_EQ(table.Simple()[3].status, -1);
  EXPECT_EQ(echo.requests.size(), 1u);
}

TEST(FindTcpListDlg, AnEchoChannelTheSystemRefusesCountsAsNoReply) {
  ScriptedEcho echo;
  echo.hops["10.3.0.1"] = 1;
  echo.refuseOpen = true;
  RecordingOwner owner;
  CFindTcpListDlg dlg(owner, echo);
  dlg.retries = 1;
  Table table(std::vector<std::vector<std::string>>{{"jdt4", "1", "10.3.0.1"}});
  dlg.LoadTableEx(table.Extended());
  dlg.Run();
  EXPECT_TRUE(echo.requests.empty());
  EXPECT_EQ(table.Extended()[0].status, kStatusNoCamera);
  EXPECT_EQ(owner.events, (std::vector<std::string>{"ended"}));
}

}  // namespace
}  // namespace findkelv::testing
