// The packet channel's own behaviour, its operations called on the test's thread over a node
// whose channels do not run: what it hands on stays in the peers' queues.
#include <gtest/gtest.h>

#include <cstring>

#include "v3link/CtlRecords.h"
#include "v3link/PacketList.h"
#include "v3link/V3Packet.h"
#include "zeloax3/DATAP/Datap.h"
#include "zeloax3/RMC/Rmc.h"
#include "zeloax3/SIO/Sio.h"
#include "zeloax3/tests/TestRig.h"

namespace zeloax3 {
namespace {

using namespace testing;

// The command pair's token-port entry as the camera announces it.
v3link::CCtlTkp Entry(std::uint32_t blockSize, std::uint16_t packets) {
  std::uint8_t bytes[32] = {};
  bytes[0] = v3link::kTkpCommand;
  bytes[4] = blockSize >> 24;
  bytes[5] = blockSize >> 16;
  bytes[6] = blockSize >> 8;
  bytes[7] = blockSize;
  bytes[20] = packets >> 8;
  bytes[21] = packets;
  return v3link::CCtlTkp(bytes);
}

class PacketChannel : public ::testing::Test {
 protected:
  PacketChannel() : record("n", "jdt4", "1", "127.0.0.1"), host(TestEnv::Get().Folder("logs")) {
    host.standIns = false;
    node = std::make_unique<CZeloTcpThreadManager>(&host, 1, record, nullptr);
    datap = dynamic_cast<CDatap*>(node->FindChannel("DATAP"));
    rmc = dynamic_cast<CRmc*>(node->FindChannel("RMC"));
    datap->BindChannels();
    rmc->BindChannels();
    rmc->CreateBuffers();
  }
  void Connect(std::uint32_t blockSize, std::uint16_t packets) {
    entry = Entry(blockSize, packets);
    CMsgObject up("SIO", 1002, 0, &entry);
    datap->OnConnected(&up);
    Drain("RMC");
  }
  std::vector<CMsgObject> Drain(const std::string& channel) {
    std::vector<CMsgObject> out;
    CMsgObject message;
    auto* queue = node->GetChannelQueue(channel);
    while (queue->Count() != 0 && queue->Pop(message)) out.push_back(message);
    return out;
  }
  CIfRmcDatap* Line(const std::string& text, std::int32_t forNode = 0) {
    CIfRmcDatap* item = rmc->SendRing().Acquire();
    item->node = forNode;
    item->text = text;
    return item;
  }

  CZeloConnectionNode record;
  TestHost host;
  std::unique_ptr<CZeloTcpThreadManager> node;
  CDatap* datap = nullptr;
  CRmc* rmc = nullptr;
  v3link::CCtlTkp entry;
};

TEST_F(PacketChannel, ConnectionClampsWhatTheBlockCannotEncode) {
  struct Case {
    std::uint32_t blockSize;
    std::uint16_t packets;
    std::uint32_t keptSize, keptPackets;
  };
  const Case cases[] = {{1024, 16, 1024, 16}, {100000, 300, 65535, 255}, {65535, 255, 65535, 255}};
  for (const Case& c : cases) {
    entry = Entry(c.blockSize, c.packets);
    CMsgObject connected("SIO", 1002, 0, &entry);
    datap->OnConnected(&connected);
    EXPECT_EQ(datap->BlockSize(), c.keptSize);
    EXPECT_EQ(datap->PacketLimit(), c.keptPackets);
    const std::vector<CMsgObject> up = Drain("RMC");
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].id, 1002);
    EXPECT_EQ(DataInt(up[0].data), static_cast<std::int32_t>(c.keptPackets));
  }
}

TEST_F(PacketChannel, LinesThatFitNoListGoBackAsNotDelivered) {
  Connect(64, 4);
  // Too large even for an empty list: handed back at once, its item with it.
  CIfRmcDatap* large = Line("40 'G' 'S' 1 5 \"G_DTIME\" 5 \"0123456789012345678\"\n");
  CMsgObject send("RMC", 1050, 0, large);
  datap->SendText(&send);
  std::vector<CMsgObject> back = Drain("RMC");
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].id, kMsgNotDelivered);
  EXPECT_EQ(back[0].data, large);
  EXPECT_TRUE(Drain("SIO").empty());

  // A line that fits goes into the list and its item back to the ring.
  CIfRmcDatap* small = Line("24 'G' 'I' 2 5 \"G_DTIME\" 5\n");
  CMsgObject fits("RMC", 1050, 0, small);
  datap->SendText(&fits);
  EXPECT_TRUE(Drain("RMC").empty());
  EXPECT_EQ(rmc->SendRing().InUse(), 1u);  // only the undelivered one is still out

  // The command channel ends the waiting request of an undelivered line with status 1.
  rmc->RegisterNode(0);
  ZeloFuncParamS waiting(1008, std::string("0123456789012345678"), kStatusSet, 1);
  waiting.timeStamp = GetTickCount();
  node->ReserveRequest(waiting);
  rmc->OnNotDelivered(&back[0]);
  EXPECT_EQ(rmc->SendRing().InUse(), 0u);
  const std::vector<CMsgObject> api = Drain("API");
  ASSERT_EQ(api.size(), 1u);
  EXPECT_EQ(api[0].id, 1037);
  EXPECT_EQ(static_cast<ZeloFuncParam*>(api[0].data)->status, kStatusBusy);
}

TEST_F(PacketChannel, RepliesWaitForAFreeReceiveItemInOrder) {
  Connect(1024, 16);
  // Every receive item is taken.
  std::vector<CIfRmcDatap*> taken;
  while (CIfRmcDatap* item = rmc->ReceiveRing().Acquire()) taken.push_back(item);
  v3link::CPacketList answered(1024, 16);
  const std::string first = "32 'L' 'I' 1 5 \"L_MODE\" 24 \"READY\"\n";
  const std::string second = "24 'G' 'I' 2 5 \"G_DTIME\" 5\n";
  answered.Append(v3link::CDatapPacketV3(first.c_str()));
  answered.Append(v3link::CDatapPacketV3(second.c_str()));
  CMsgObject back("SIO", 1043, 0, &answered);
  datap->OnReceived(&back);
  EXPECT_TRUE(Drain("RMC").empty());  // kept, not dropped

  rmc->ReceiveRing().Release(taken[0]);
  datap->OnTick();
  std::vector<CMsgObject> delivered = Drain("RMC");
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(static_cast<CIfRmcDatap*>(delivered[0].data)->text, first);
  rmc->ReceiveRing().Release(taken[1]);
  datap->OnTick();
  delivered = Drain("RMC");
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(static_cast<CIfRmcDatap*>(delivered[0].data)->text, second);
}

TEST_F(PacketChannel, TicksSendOneListAtATimeEvenWhenEmpty) {
  Connect(1024, 16);
  datap->OnTick();
  std::vector<CMsgObject> sent = Drain("SIO");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].id, 1042);
  EXPECT_EQ(static_cast<v3link::CPacketList*>(sent[0].data)->Count(), 0u);
  datap->OnTick();  // the list is still out
  EXPECT_TRUE(Drain("SIO").empty());
  CMsgObject back("SIO", 1043, 0, sent[0].data);
  datap->OnReceived(&back);
  datap->OnTick();
  EXPECT_EQ(Drain("SIO").size(), 1u);
  EXPECT_EQ(datap->ListsInFlight(), 1);
}

TEST_F(PacketChannel, AHeadIsTakenOnlyWithASelectionThatWentIntoAList) {
  // A camera of several heads: the transport holds its configuration record, and every change
  // of head puts a target selection before the head's lines.
  v3link::CCtlCpp configuration;
  std::memcpy(configuration.head + 36, "jdt4", 4);
  configuration.head[49] = 1;     // the serial number the node was registered with
  configuration.head[50] = 0x23;  // target mode, heads 1 and 2
  auto* sio = dynamic_cast<CSio*>(node->FindChannel("SIO"));
  ASSERT_NE(sio, nullptr);
  CMsgObject control("SIO", 1001, 0, nullptr);
  sio->ConnectControl(&control);
  CMsgObject configured("CTLP", 1047, 0, &configuration);
  sio->ConnectSockets(&configured);
  Connect(1024, 16);
  ASSERT_NE(datap->TargetMode(), 0u);
  const std::string inquiry = "24 'G' 'I' 2 5 \"G_DTIME\" 5\n";

  // Lines for heads 1 and 2 in turn, never answered: each change sends the list and selects
  // the head in the next one, until no list is left for a selection.
  CIfRmcDatap* refused = nullptr;
  for (std::int32_t i = 0, head = 1; i < 200 && refused == nullptr; ++i, head = 3 - head) {
    CMsgObject send("RMC", 1050, 0, Line(inquiry, head));
    datap->SendText(&send);
    for (const CMsgObject& m : Drain("RMC"))
      if (m.id == kMsgNotDelivered) refused = static_cast<CIfRmcDatap*>(m.data);
  }
  ASSERT_NE(refused, nullptr);
  const std::int32_t head = refused->node;
  rmc->SendRing().Release(refused);

  // Every list comes back; the next line for that head is still preceded by its selection.
  const auto answerAll = [&] {
    for (const CMsgObject& m : Drain("SIO")) {
      if (m.id != 1042) continue;
      CMsgObject answered("SIO", 1043, 0, m.data);
      datap->OnReceived(&answered);
    }
    for (const CMsgObject& m : Drain("RMC")) rmc->ReceiveRing().Release(static_cast<CIfRmcDatap*>(m.data));
  };
  answerAll();
  datap->OnTick();  // takes a free list
  CMsgObject send("RMC", 1050, 0, Line(inquiry, head));
  datap->SendText(&send);
  EXPECT_EQ(rmc->SendRing().InUse(), 0u);  // taken, not handed back
  answerAll();  // the list the change of head sent
  datap->OnTick();
  const std::vector<CMsgObject> sent = Drain("SIO");
  ASSERT_EQ(sent.size(), 1u);
  auto* list = static_cast<v3link::CPacketList*>(sent[0].data);
  ASSERT_EQ(list->Count(), 2u);
  v3link::CDatapPacketV3 first;
  ASSERT_TRUE(list->ReadPacket(0, first));
  const std::string selection(first.text, first.textLength);
  EXPECT_NE(selection.find("L_TARGET_CHP"), std::string::npos) << selection;
  EXPECT_EQ(selection.substr(selection.find_last_of(' ') + 1), std::to_string(head) + "\n");
}

}  // namespace
}  // namespace zeloax3
