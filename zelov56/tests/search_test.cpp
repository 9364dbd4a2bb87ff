// The UDP camera search: reply records and head lists, one datagram at a time (wrong tags,
// cut replies and repeats ignored), target addresses from the adapter list and the registry,
// and a search that finds the stand-in on the loopback network.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "testpeers/v6cam/Packet.h"
#include "testpeers/v6cam/V6Camera.h"
#include "zelov56/FindDevUDP.h"
#include "zelov56/ServerConfig.h"
#include "zelov56/tests/ZeloTestEnv.h"

namespace zelov56 {
namespace {

using platform::net::AdapterInfo;

std::vector<uint8_t> Reply(const char* device, uint16_t id, uint8_t slots = 1, uint32_t codes = 1) {
  v6cam::Options o;
  o.deviceType = device;
  o.cameraId = id;
  o.headSlots = slots;
  auto r = v6cam::EncodeSearchReply(o, 100, 101, 102);
  v6cam::PutBE32(r.data() + 40, codes);
  return r;
}

std::vector<AdapterInfo> LoopbackOnly() {
  return {AdapterInfo{"lo", {}, false, {{0x7F000001, 0xFF000000}}}};
}

FindV6DevUDP Search(FindV6DevUDP::AdapterSource adapters = LoopbackOnly) {
  return FindV6DevUDP("AD6S", "AD6R", "SOFTWARE\\vey\\NIC", std::move(adapters));
}

TEST(ZeloSearch, ReplyRecordsAndHeadLists) {
  CWkAcpReply reply;
  auto bytes = Reply("jdt6", 9, 4, 0x0303);  // slots 0 and 2 hold code 3
  ASSERT_EQ(reply.Read(bytes.data(), true), 0);
  EXPECT_EQ(reply.HeadList(), (std::list<uint32_t>{3, 0, 3, 0}));
  EXPECT_EQ(reply.AddressText(), "127.0.0.1");
  EXPECT_EQ(reply.livePort, 102);
  EXPECT_EQ(reply.SlotCode(9), 0u);
  uint8_t back[44];
  ASSERT_TRUE(reply.Write(back, true));
  EXPECT_EQ(std::memcmp(back, bytes.data(), 44), 0);
  reply.cameraId = 0;
  EXPECT_FALSE(reply.Write(back, true));  // nothing written without an id

  struct Bad {
    const char* name;
    size_t offset;
    uint8_t value;
  } bad[] = {{"tag", 3, 'X'}, {"valid word", 5, 2}, {"no slots", 39, 0}, {"nine slots", 39, 9}};
  for (const Bad& b : bad) {
    auto broken = Reply("jdt6", 9);
    broken[b.offset] = b.value;
    EXPECT_EQ(reply.Read(broken.data(), true), -1) << b.name;
  }
}

TEST(ZeloSearch, EachDatagramIsReadOnItsOwn) {
  auto search = Search();
  FindDevice device;
  auto good = Reply("wk3 ", 1);
  auto other = Reply("wk3 ", 2);
  auto wrongTag = good;
  wrongTag[0] = 'B';
  std::vector<uint8_t> cut(good.begin(), good.begin() + 43);
  // Two bytes ahead of the reply (built in place: gcc 12 misreads an insert after a short list).
  std::vector<uint8_t> padded(2 + other.size());
  padded[0] = 'x';
  padded[1] = 'y';
  std::copy(other.begin(), other.end(), padded.begin() + 2);
  search.ParseDatagram(wrongTag, 0x7F000001, device);
  search.ParseDatagram(cut, 0x7F000001, device);
  EXPECT_TRUE(search.results.empty());
  EXPECT_EQ(device.status, -1);
  search.ParseDatagram(good, 0x7F000001, device);
  search.ParseDatagram(good, 0x7F000001, device);  // a repeat: the first one stays
  search.ParseDatagram(padded, 0x0A000001, device);  // sent by another address than announced
  ASSERT_EQ(search.results.size(), 2u);
  EXPECT_EQ(device.status, 0);
  EXPECT_EQ(search.results.front().strDevType, "wk3 ");
  EXPECT_EQ(search.results.back().nCameraID, 2);
  EXPECT_EQ(search.results.back().strHost, "127.0.0.1");
  EXPECT_EQ(search.results.back().nCmdPort, 100);
  EXPECT_EQ(device.texts.back(), "reply from [10.0.0.1] announces [127.0.0.1]");

  // A device code shorter than four characters is padded with zero bytes, which it does not
  // carry: it matches a connect request for exactly that code.
  auto shortCode = Reply("ab", 3);
  shortCode[8] = shortCode[9] = 0;
  search.ParseDatagram(shortCode, 0x7F000001, device);
  ASSERT_EQ(search.results.size(), 3u);
  EXPECT_EQ(search.results.back().strDevType, "ab");
}

TEST(ZeloSearch, TargetsFollowTheAdapterListAndTheRegistry) {
  testing::ZeloTestEnv& env = testing::ZeloTestEnv::Get();
  auto adapters = [] {
    return std::vector<AdapterInfo>{
        AdapterInfo{"eth1", {0, 0x1B, 0x21, 1, 2, 3}, true, {{0xC0A80A05, 0xFFFFFF00}, {0, 0}}},
        AdapterInfo{"lo", {}, false, {{0x7F000001, 0xFF000000}}},
        AdapterInfo{"eth0", {0, 0x1B, 0x21, 1, 2, 4}, true, {{0xC0A80105, 0xFFFF0000}}}};
  };
  auto all = Search(adapters);
  // Ordered by the last dotted part first: 192.168.10.255, 192.168.255.255, 127.255.255.255.
  EXPECT_EQ(all.TargetAddresses(),
            (std::vector<uint32_t>{0xC0A80AFF, 0xC0A8FFFF, 0x7FFFFFFF}));
  env.SetDword("SOFTWARE\\vey\\NIC", "NicCount", 2);
  env.SetText("SOFTWARE\\vey\\NIC", "NicMAC1", "00-1B-21-01-02-04");
  env.SetText("SOFTWARE\\vey\\NIC", "NicMAC2", "00-1B-21-99-99-99");  // no adapter has it
  EXPECT_EQ(Search(adapters).TargetAddresses(), std::vector<uint32_t>{0xC0A8FFFF});
  env.SetDword("SOFTWARE\\vey\\NIC", "NicCount", 0);
}

TEST(ZeloSearch, FindsTheStandInOnTheLoopbackNetwork) {
  v6cam::Options options;
  options.deviceType = "wk1 ";
  options.cameraId = 4;
  v6cam::V6Camera camera(options);
  ASSERT_TRUE(camera.Start()) << camera.Error();

  auto search = Search();
  FindDevice device;
  device.port = camera.SearchPort();
  device.waitMs = 300;
  ASSERT_TRUE(search.Find(device));
  ASSERT_EQ(search.results.size(), 1u);
  const ZeloConnectParam& found = search.results.front();
  EXPECT_EQ(found.strDevType, "wk1 ");
  EXPECT_EQ(found.nCameraID, 4);
  EXPECT_EQ(found.nDataPort, camera.DataPort());
  EXPECT_EQ(found.strHost, "127.0.0.1");
  EXPECT_EQ(device.status, 0);
  EXPECT_EQ(device.texts.front(), "search [127.255.255.255]  port [" +
                                      std::to_string(camera.SearchPort()) + "]  timeout[300]");

  // Nobody answers: no result, the time-out as the status; no attempts: status 0.
  camera.faults.silentSearch = true;
  FindDevice quiet;
  quiet.port = camera.SearchPort();
  auto none = Search();
  none.Find(quiet);
  EXPECT_TRUE(none.results.empty());
  EXPECT_EQ(quiet.status, 10060);
  FindDevice noAttempts;
  noAttempts.attempts = 0;
  auto idle = Search();
  idle.Find(noAttempts);
  EXPECT_EQ(noAttempts.status, 0);
  EXPECT_TRUE(idle.results.empty());
}

// Each server's search (its own request and reply tags) finds the stand-in of its family on the
// loopback network and passes over the other family's camera.
TEST(ZeloSearch, EachServerFindsItsOwnFamilyOnly) {
  struct Row {
    const char* name;
    const ServerConfig& config;
    v6cam::Family family;
    const char* device;
  } rows[] = {{"V6", ServerConfig::V6(), v6cam::Family::V6, "wk3 "},
              {"V5", ServerConfig::V5(), v6cam::Family::V5, "qv5 "}};
  for (const Row& server : rows) {
    for (const Row& camera : rows) {
      SCOPED_TRACE(std::string(server.name) + " server, " + camera.name + " camera");
      v6cam::Options options;
      options.family = camera.family;
      options.deviceType = camera.device;
      options.cameraId = 3;
      v6cam::V6Camera peer(options);
      ASSERT_TRUE(peer.Start()) << peer.Error();
      FindV6DevUDP search(server.config.searchRequest, server.config.searchReply,
                          server.config.nicKey, LoopbackOnly);
      FindDevice device;
      device.port = peer.SearchPort();
      device.waitMs = 200;
      const bool same = &server.config == &camera.config;
      search.Find(device);
      ASSERT_EQ(search.results.size(), same ? 1u : 0u);
      if (same) EXPECT_EQ(search.results.front().strDevType, camera.device);
      if (!same) EXPECT_EQ(peer.searchRequests.load(), 0);  // the other family's request is ignored
    }
  }
}

}  // namespace
}  // namespace zelov56
