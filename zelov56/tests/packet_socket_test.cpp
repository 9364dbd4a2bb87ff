// Packet headers, and the socket threads against the camera stand-in: exchanges on the three
// connections, a continued recording-data read, and every way a camera or link can fail, each
// ending with the failure (1024) and the close (1023) reported to SIO within a bounded time.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "platform/net/SocketErrors.h"
#include "testpeers/v6cam/V6Camera.h"
#include "zelov56/IMC/BdpParam.h"
#include "zelov56/SIO/Packet.h"
#include "zelov56/SIO/SockClientThread.h"
#include "zelov56/tests/NullTarget.h"
#include "zelov56/tests/RecorderThread.h"
#include "zelov56/tests/ZeloTestEnv.h"

namespace zelov56 {
namespace {

using testing::RecorderThread;

TEST(ZeloPacket, HeaderChecksInOrderAndKeepsWhatItStored) {
  struct Case {
    uint32_t length;
    const char* tag;
    uint8_t type;
    int result;
  } cases[] = {{31, "veyp", 0, 1}, {32, "veyp", 0, 0}, {40, "pyev", 0, 2},
               {40, "VEYP", 0, 2}, {40, "veyp", 6, 0}, {40, "veyp", 7, 3}};
  for (const Case& c : cases) {
    CVeyTTPacketV6Head out(c.length, c.type);
    std::memcpy(out.tag, c.tag, 4);
    uint8_t bytes[32];
    out.EncodeHead(bytes, true);
    EXPECT_EQ(bytes[0], 0);  // big-endian
    EXPECT_EQ(bytes[3], c.length);
    CVeyTTPacketV6 in;
    in.type = 99;
    EXPECT_EQ(in.DecodeHead(bytes, true), c.result) << c.length << c.tag << int{c.type};
    EXPECT_EQ(in.length, c.length);  // stored before it is checked
    if (c.result == 3) {
      EXPECT_EQ(in.type, 7);
    }
    if (c.result == 2) {
      EXPECT_EQ(in.type, 99);  // not reached
    }
    if (c.result == 0) {
      EXPECT_EQ(in.data, bytes + 32);
    }
  }
}

// A node whose SIO is a recorder; the socket threads under test are the node's own.
class SocketNode {
 public:
  SocketNode() : manager_(ServerConfig::V6(), &target_, "wk3 ", 1, "") {
    sio = testing::ReplaceWithRecorders(manager_, {"SIO"})[0];
    manager_.Start();
  }
  CSockClientThread* Thread(const char* name) {
    return static_cast<CSockClientThread*>(manager_.Find(name));
  }
  void Connect(const char* thread, uint16_t port) {
    info_[thread] = SockConnectInfo{0, &host_, port};
    Thread(thread)->handler->queue.Post(CMsgObject("SIO", 1001, 0, &info_[thread]), 5);
  }
  void Post(const char* thread, int32_t id, void* data) {
    Thread(thread)->handler->queue.Post(CMsgObject("SIO", id, 0, data), 5);
  }
  CZeloTcpThreadManager& Manager() { return manager_; }

  RecorderThread* sio;

 private:
  testing::NullTarget target_;
  CZeloTcpThreadManager manager_;
  std::string host_ = "127.0.0.1";
  std::map<std::string, SockConnectInfo> info_;
};

class ZeloSockets : public ::testing::Test {
 protected:
  void SetUp() override {
    // A read waits for the command time-out and at least 2 s more before it takes a silent
    // camera for dead: 2500 ms here, whatever SockReadTimeout says below that.
    testing::ZeloTestEnv::Get().SetDword("SOFTWARE\\VEY\\ZELO_V6\\RMC", "Timeout", 500);
    testing::ZeloTestEnv::Get().SetDword("SOFTWARE\\VEY\\ZELO_V6", "SockReadTimeout", 1500);
    ASSERT_TRUE(camera.Start()) << camera.Error();
  }
  void TearDown() override {
    testing::ZeloTestEnv::Get().DeleteValue("SOFTWARE\\VEY\\ZELO_V6\\RMC", "Timeout");
  }
  v6cam::V6Camera camera;
};

TEST_F(ZeloSockets, CommandExchangeAndACloseByTheCamera) {
  SocketNode node;
  node.Connect("CmdSock", camera.CommandPort());
  ASSERT_TRUE(node.sio->WaitFor(1002));
  std::string text = "hello camera";
  node.Post("CmdSock", 1027, &text);
  CMsgObject reply;
  ASSERT_TRUE(node.sio->WaitFor(1029, &reply));
  EXPECT_EQ(reply.data, &text);
  EXPECT_EQ(text, "hello camera");  // the stand-in echoes

  // The camera goes away while nothing is exchanged: one close, no failure.
  camera.Stop();
  ASSERT_TRUE(node.sio->WaitFor(1023));
  const auto ids = node.sio->Ids();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 1024), 0);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 1023), 1);
}

TEST_F(ZeloSockets, EveryFailedExchangeReportsAndCloses) {
  struct Case {
    const char* name;
    std::atomic<bool> v6cam::Faults::*fault;  // none: the camera answers as it should
    const char* text;
    size_t commandLength = 0;  // 0: a short command
  } cases[] = {
      {"silent", &v6cam::Faults::silent, "cmd read token Read token CmdSock send packet not returned! read time-out [2500 ms]"},
      {"close mid reply", &v6cam::Faults::closeMidReply, "cmd read token cmd packet data read error"},
      {"bad tag", &v6cam::Faults::badTag, "cmd read token Read token header TagCheck error"},
      {"bad type", &v6cam::Faults::badType, "cmd read token Read token header PacketTypeCheck error"},
      {"short length", &v6cam::Faults::shortLength, "cmd read token Read token header LengthCheck error"},
      {"oversized", &v6cam::Faults::oversized, "cmd read token cmd packet too long"},
      // A command that cannot be written is not waited on for a reply.
      {"write refused", nullptr, "CmdSock write packet error occured", kMaxSendPacket},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    v6cam::V6Camera faulty;
    ASSERT_TRUE(faulty.Start());
    if (c.fault) (faulty.faults.*c.fault) = true;
    SocketNode node;
    node.Connect("CmdSock", faulty.CommandPort());
    ASSERT_TRUE(node.sio->WaitFor(1002));
    std::string text = c.commandLength ? std::string(c.commandLength, 'x') : "command";
    const auto start = std::chrono::steady_clock::now();
    node.Post("CmdSock", 1027, &text);
    CMsgObject failure;
    ASSERT_TRUE(node.sio->WaitFor(1024, &failure));
    ASSERT_TRUE(node.sio->WaitFor(1023));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_FALSE(node.sio->WaitFor(1029, nullptr, 0, std::chrono::milliseconds(1)));
    const NodeErrorRecord& error = node.Manager().ErrorAt(node.Manager().ErrorIndex() - 1);
    EXPECT_EQ(error.message.rfind(c.text, 0), 0u) << error.message;
    // A read that nothing ends but the dead-peer time is logged as a time-out.
    if (c.fault == &v6cam::Faults::silent) {
      EXPECT_EQ(error.osError, platform::net::WSAETIMEDOUT);
    }
  }
}

TEST_F(ZeloSockets, RefusedConnectionsAndStopsAreBounded) {
  SocketNode node;
  const uint16_t port = camera.CommandPort();
  camera.Stop();  // nothing listens there any more
  node.Connect("CmdSock", port);
  CMsgObject failure;
  ASSERT_TRUE(node.sio->WaitFor(1024, &failure));
  EXPECT_EQ(DataInt(failure.data), platform::net::WSAECONNREFUSED);
  ASSERT_TRUE(node.sio->WaitFor(1023));

  // A node taken down while a read waits on a silent camera ends at once.
  v6cam::V6Camera silent;
  ASSERT_TRUE(silent.Start());
  silent.faults.silent = true;
  testing::ZeloTestEnv::Get().SetDword("SOFTWARE\\VEY\\ZELO_V6", "SockReadTimeout", 600000);
  const auto start = std::chrono::steady_clock::now();
  {
    SocketNode waiting;
    waiting.Connect("CmdSock", silent.CommandPort());
    ASSERT_TRUE(waiting.sio->WaitFor(1002));
    std::string text = "never answered";
    waiting.Post("CmdSock", 1027, &text);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    // A close asked for while the read waits ends it at once: a close, no failure, no report.
    const size_t errors = waiting.Manager().ErrorIndex();
    waiting.Thread("CmdSock")->AbortExchange();  // as SIO does with its close request
    waiting.Post("CmdSock", 1022, nullptr);
    ASSERT_TRUE(waiting.sio->WaitFor(1023, nullptr, 0, std::chrono::seconds(5)));
    const auto ids = waiting.sio->Ids();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 1024), 0);
    EXPECT_EQ(waiting.Manager().ErrorIndex(), errors);

    // The next connection of the same thread works again.
    silent.faults.silent = false;
    waiting.Connect("CmdSock", silent.CommandPort());
    ASSERT_TRUE(waiting.sio->WaitForCount(1002, 2));
    waiting.Post("CmdSock", 1027, &text);
    ASSERT_TRUE(waiting.sio->WaitFor(1029));
    EXPECT_EQ(text, "never answered");
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST_F(ZeloSockets, RecordingDataAndLiveExchanges) {
  SocketNode node;
  node.Connect("PKVDSock", camera.DataPort());
  ASSERT_TRUE(node.sio->WaitForCount(1002, 1));
  // The stand-in echoes: a request of 2000 bytes comes back as a reply of 2000 data bytes.
  ZeloBdpParam record(4096);
  for (uint32_t i = 0; i < 2000; ++i) record.buffer[i] = static_cast<uint8_t>(i * 7);
  record.requestLength = 2000;
  node.Post("PKVDSock", 1027, &record);
  ASSERT_TRUE(node.sio->WaitForCount(1029, 1));
  EXPECT_EQ(record.receivedLength, 2000u);

  // A read-on of nothing is a reply that never came.
  record.requestLength = 0;
  node.Post("PKVDSock", 1028, &record);
  ASSERT_TRUE(node.sio->WaitForCount(1024, 1));
  ASSERT_TRUE(node.sio->WaitForCount(1023, 1));

  // Live: an echo that fits, then a request too long for one packet is never written.
  node.Connect("LiveSock", camera.LivePort());
  ASSERT_TRUE(node.sio->WaitForCount(1002, 2));
  ZeloBdpParam live(4096);
  live.requestLength = 40;
  node.Post("LiveSock", 1027, &live);
  ASSERT_TRUE(node.sio->WaitForCount(1029, 2));
  EXPECT_EQ(live.receivedLength, 40u);
  live.requestLength = 4000;
  node.Post("LiveSock", 1027, &live);
  ASSERT_TRUE(node.sio->WaitForCount(1024, 2));
  ASSERT_TRUE(node.sio->WaitForCount(1023, 2));

  // A live reply announcing more than the record's buffer ends the connection.
  v6cam::V6Camera oversized;
  ASSERT_TRUE(oversized.Start());
  oversized.faults.oversized = true;
  node.Connect("LiveSock", oversized.LivePort());
  ASSERT_TRUE(node.sio->WaitForCount(1002, 3));
  live.requestLength = 40;
  node.Post("LiveSock", 1027, &live);
  ASSERT_TRUE(node.sio->WaitForCount(1024, 3));
  const NodeErrorRecord& error = node.Manager().ErrorAt(node.Manager().ErrorIndex() - 1);
  EXPECT_NE(error.message.find("alloc buffer socket data read error"), std::string::npos) << error.message;
}

}  // namespace
}  // namespace zelov56
