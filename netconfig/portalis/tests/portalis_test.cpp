#include "netconfig/portalis/Portalis.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "netconfig/adapters/AdapterMap.h"
#include "netconfig/portalis/BoardTable.h"
#include "netconfig/portalis/tests/NetconfigFixture.h"

namespace portalis {
namespace {

using netconfig_test::NetFixture;

class Portalis : public ::testing::Test {
 protected:
  void SetUp() override {
    net.TunedBefore();
    LoadBoardTable();
  }
  void TearDown() override { ClearBoardTable(); }
  NetFixture net;
};

NicBoardInfo Info(uint16_t size = sizeof(NicBoardInfo), uint16_t version = NIC_BOARD_INFO_VERSION) {
  NicBoardInfo info{};
  info.size = size;
  info.version = version;
  return info;
}

TEST_F(Portalis, BoardInfoChecksAndNeededLengths) {
  ASSERT_EQ(GetNicBoardID(nullptr, 0, nullptr), 3);
  const struct {
    int16_t id;
    uint16_t size, version;
    int16_t result;
  } cases[] = {
      {0, sizeof(NicBoardInfo) - 1, 0x100, -3},
      {0, sizeof(NicBoardInfo), 0xFF, -3},
      {3, sizeof(NicBoardInfo), 0x100, -2},
      {-1, sizeof(NicBoardInfo), 0x100, -2},
      {0, sizeof(NicBoardInfo), 0x100, 0},
      {0, sizeof(NicBoardInfo) + 8, 0x101, 0},
  };
  for (const auto& c : cases) {
    NicBoardInfo info = Info(c.size, c.version);
    EXPECT_EQ(GetNicBoardInfo(c.id, &info), c.result) << c.id << " " << c.size << " " << c.version;
    EXPECT_EQ(info.nameNeeded, c.result == 0 ? sizeof "eth0 (e1000e)" : 0);
  }

  NicBoardInfo info = Info();
  ASSERT_EQ(GetNicBoardInfo(0, &info), 0);
  EXPECT_EQ(info.ipNeeded, sizeof "192.168.0.10");  // the first address only
  EXPECT_EQ(info.maskNeeded, sizeof "255.255.255.0");
  EXPECT_EQ(info.gatewayNeeded, sizeof "192.168.0.1");
  EXPECT_EQ(info.mtu, 1496);

  // A buffer one byte short receives nothing; the others are filled.
  char name[13], ip[13], mask[14], gateway[12];
  std::memset(name, 'x', sizeof name);
  info.name = name;
  info.nameCapacity = sizeof name;
  info.ipAddress = ip;
  info.ipCapacity = sizeof ip;
  info.subnetMask = mask;
  info.maskCapacity = sizeof mask;
  info.gateway = gateway;
  info.gatewayCapacity = sizeof gateway;
  ASSERT_EQ(GetNicBoardInfo(0, &info), 0);
  EXPECT_EQ(name[0], 'x');
  EXPECT_EQ(info.nameNeeded, 14);
  EXPECT_STREQ(ip, "192.168.0.10");
  EXPECT_STREQ(mask, "255.255.255.0");
  EXPECT_STREQ(gateway, "192.168.0.1");

  NicBoardInfo ib = Info();
  ASSERT_EQ(GetNicBoardInfo(2, &ib), 0);
  EXPECT_EQ(ib.mtu, -1);
  EXPECT_EQ(ib.gatewayNeeded, 1);
}

TEST_F(Portalis, IdAndNameLists) {
  uint32_t needed = 0;
  EXPECT_EQ(GetNicBoardID(nullptr, 100, &needed), 3);
  EXPECT_EQ(needed, 6u);
  int16_t ids[3] = {-7, -7, -7};
  EXPECT_EQ(GetNicBoardID(ids, 4, &needed), 3);
  EXPECT_EQ(ids[0], 0);
  EXPECT_EQ(ids[1], 1);
  EXPECT_EQ(ids[2], -7);

  int16_t ticks[3] = {};
  EXPECT_EQ(GetNicBoardDelAckTicks(ticks, sizeof ticks, nullptr), 3);
  EXPECT_EQ(ticks[0], 2);
  EXPECT_EQ(ticks[1], -1);

  // The descriptions as zero-terminated texts; one that does not fit ends the list.
  const std::string all = std::string("eth0 (e1000e)") + '\0' + "eth1 (igb)" + '\0' + "ib0 (ib_ipoib)" + '\0';
  char names[64];
  EXPECT_EQ(GetNicBoardName(names, sizeof names, &needed), 3);
  EXPECT_EQ(needed, all.size() + 1);
  EXPECT_EQ(std::string(names, all.size() + 1), all + '\0');
  std::memset(names, 'x', sizeof names);
  GetNicBoardName(names, 26, &needed);
  EXPECT_EQ(std::string(names, 27), std::string("eth0 (e1000e)") + '\0' + "eth1 (igb)" + '\0' + '\0' + "x");
}

TEST_F(Portalis, SettersWriteDeleteOrLeaveTheStore) {
  // Equal to the cached value: nothing written (-2 and 0 as the two setters answer).
  EXPECT_EQ(SetNicBoardTcpDelAckTicks(1, -1), -2);
  EXPECT_EQ(SetNicTcpAckFrequency(0, 1), 0);
  EXPECT_EQ(NetFixture::Number("eth1", "TcpDelAckTicks"), -1);

  EXPECT_EQ(SetNicTcpAckFrequency(1, 1), 0);
  EXPECT_EQ(NetFixture::Number("eth1", "TcpAckFrequency"), 1);
  EXPECT_EQ(GetNicTcpAckFrequency(1), 1);
  EXPECT_EQ(SetNicTcpAckFrequency(0, -1), 0);  // -1 deletes
  EXPECT_EQ(NetFixture::Number("eth0", "TcpAckFrequency"), -1);
  EXPECT_EQ(SetNicBoardTcpDelAckTicks(0, 0), 0);
  EXPECT_EQ(NetFixture::Number("eth0", "TcpDelAckTicks"), 0);

  // MTU: -1 on an absent value writes nothing; on a set one it deletes.
  EXPECT_EQ(SetNicBoardMTU(1, -1), 0);
  EXPECT_EQ(SetNicBoardMTU(0, -1), 0);
  EXPECT_EQ(NetFixture::Number("eth0", "MTU"), -1);
  EXPECT_EQ(GetNicBoardMTU(0), -1);

  // A board without Interfaces key (nothing on this system makes one): the first value written
  // makes it.
  EXPECT_EQ(DelNicBoardTcpDelAckTicks(2), 2);
  EXPECT_EQ(SetNicTcpAckFrequency(2, 1), 0);
  EXPECT_EQ(GetNicTcpAckFrequency(2), 1);
  EXPECT_EQ(NetFixture::Number("ib0", "TcpAckFrequency"), 1);
  EXPECT_EQ(DelNicBoardTcpDelAckTicks(0), 0);
  EXPECT_EQ(NetFixture::Number("eth0", "TcpDelAckTicks"), -1);
  EXPECT_EQ(GetNicBoardTcpDelAckTicks(0), 0);  // not a cached change

  for (int16_t bad : {int16_t{-1}, int16_t{3}}) {
    EXPECT_EQ(SetNicTcpAckFrequency(bad, 1), -2);
    EXPECT_EQ(SetNicBoardMTU(bad, 1), -2);
    EXPECT_EQ(GetNicBoardMTU(bad), -2);
    EXPECT_EQ(DelNicBoardTcpDelAckTicks(bad), -2);
  }
}

TEST_F(Portalis, DelAckTicksForEveryBoard) {
  const int16_t shortList[2] = {5, 5};
  EXPECT_EQ(SetNicBoardDelAckTicks(shortList, sizeof shortList), 0);
  EXPECT_EQ(NetFixture::Number("eth0", "TcpDelAckTicks"), 2);
  const int16_t values[3] = {-1, 3, 4};
  EXPECT_EQ(SetNicBoardDelAckTicks(values, sizeof values), -1);
  EXPECT_EQ(NetFixture::Number("eth0", "TcpDelAckTicks"), -1);
  EXPECT_EQ(NetFixture::Number("eth1", "TcpDelAckTicks"), 3);
  EXPECT_EQ(GetNicBoardTcpDelAckTicks(2), 4);  // cached although ib0 has no key
  EXPECT_EQ(SetNicBoardTcpDelAckTicks(2, -1), 0);  // nothing to delete from the missing key
  EXPECT_EQ(GetNicBoardTcpDelAckTicks(2), -1);
  const int16_t again[3] = {-1, 3, -1};
  EXPECT_EQ(SetNicBoardDelAckTicks(again, sizeof again), 0);  // nothing differs
}

TEST_F(Portalis, PathMtuDiscoverySwitch) {
  int32_t value = 7;
  EXPECT_EQ(GetEnablePMTUDiscovery(&value), 0);  // the Interfaces keys made the Parameters key
  EXPECT_EQ(value, -1);
  EXPECT_EQ(SetEnablePMTUDiscovery(0), 0);
  EXPECT_EQ(GetEnablePMTUDiscovery(&value), 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(SetEnablePMTUDiscovery(-1), 0);
  EXPECT_EQ(GetEnablePMTUDiscovery(&value), 0);
  EXPECT_EQ(value, -1);
}

TEST(PortalisFallback, NetworkCardsInRegistryOrderWhenTheListFails) {
  NetFixture net;
  net.failList = true;
  namespace reg = platform::registry;
  const struct {
    const char* key;
    const char* service;
    const char* description;
  } cards[] = {{"9", "eth1", "Second card"}, {"2", "eth0", "First card"}, {"5", "eth1", "Again"},
               {"7", "broken", nullptr}};
  for (const auto& c : cards) {
    reg::Key k;
    reg::createKey(reg::Root::LocalMachine, std::string(netconfig::kNetworkCardsKey) + "\\" + c.key, k);
    k.setString("ServiceName", c.service);
    if (c.description) k.setString("Description", c.description);
  }
  NetFixture::SetNumber("eth1", "TcpAckFrequency", 1);
  LoadBoardTable();
  char names[64];
  ASSERT_EQ(GetNicBoardName(names, sizeof names, nullptr), 3);
  EXPECT_EQ(std::string(names, 30), std::string("Second card") + '\0' + "First card" + '\0' + "Again" + '\0' + '\0');
  EXPECT_EQ(GetNicTcpAckFrequency(0), 1);
  EXPECT_EQ(GetNicTcpAckFrequency(2), 1);
  ClearBoardTable();

  // With a list, NetworkCards adds the adapters it names that the list lacks.
  net.failList = false;
  netconfig::SetAdapterSource([&]() -> std::optional<std::vector<netconfig::AdapterRecord>> {
    return net.adapters;
  });
  netconfig::AdapterMap map;
  ASSERT_TRUE(netconfig::CopyAdapterMap(map));
  EXPECT_EQ(map.size(), 3u);
  EXPECT_EQ(map["eth1"], "eth1 (igb)");  // the list's description wins
  EXPECT_EQ(map.count("broken"), 0u);
}

TEST(AdapterMac, BufferSizesAndLongAddresses) {
  NetFixture net;
  char mac[32];
  uint32_t size = 17;
  EXPECT_FALSE(netconfig::FindAdapterMac("eth0 (e1000e)", "192.168.0.11", mac, &size));
  EXPECT_EQ(size, 18u);
  ASSERT_TRUE(netconfig::FindAdapterMac("eth0 (e1000e)", "192.168.0.11", mac, &size));
  EXPECT_STREQ(mac, "00-1B-21-0A-0B-0C");
  EXPECT_EQ(std::strlen(mac), 17u);

  // An 8-byte address needs 24 bytes: an 18-byte buffer gets nothing.
  std::memset(mac, 'x', sizeof mac);
  size = 18;
  EXPECT_FALSE(netconfig::FindAdapterMac("ib0 (ib_ipoib)", "172.16.0.2", mac, &size));
  EXPECT_EQ(size, 24u);
  EXPECT_EQ(mac[0], 'x');
  ASSERT_TRUE(netconfig::FindAdapterMac("ib0 (ib_ipoib)", "172.16.0.2", mac, &size));
  EXPECT_STREQ(mac, "80-00-02-08-FE-80-00-01");

  // The description only qualifies: the first adapter with the address answers.
  size = 18;
  EXPECT_TRUE(netconfig::FindAdapterMac("eth1 (igb)", "192.168.0.10", mac, &size));
  EXPECT_STREQ(mac, "00-1B-21-0A-0B-0C");
  EXPECT_FALSE(netconfig::FindAdapterMac("eth9", "192.168.0.10", mac, &size));
  EXPECT_FALSE(netconfig::FindAdapterMac("eth0 (e1000e)", "192.168.0.1", mac, &size));
}

// The machine's own list: the loopback interface is no network board (it would be listed, ticked
// and have its MTU set like a card).
TEST(LiveAdapters, TheLoopbackIsNotListed) {
  const auto live = netconfig::ReadLiveAdapters();
  if (!live) return;  // no adapter besides the loopback
  for (const auto& a : *live) {
    std::ifstream flags("/sys/class/net/" + a.name + "/flags");
    unsigned long value = 0;
    flags >> std::hex >> value;
    EXPECT_EQ(value & 0x8, 0u) << a.name;  // IFF_LOOPBACK
  }
}

}  // namespace
}  // namespace portalis
