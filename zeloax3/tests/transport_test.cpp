// A TCP node against the V3 camera stand-in: the connection comes up in order, packet lists,
// recorded data and live images go out and come back to their channels, and the connection
// goes down in order and comes up again. And the client socket the transport stands on.
#include <gtest/gtest.h>
#include <thread>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ulvolib/Utility/MakeDirectoryPath.h"
#include "v3link/CtlRecords.h"
#include "platform/net/SocketErrors.h"
#include "v3link/PacketList.h"
#include "zeloax3/SIO/TcpClient.h"
#include "zeloax3/SIO/SockErrors.h"
#include "zeloax3/SIO/TokenSocket.h"
#include "zeloax3/Threads/ZeloBdpParam.h"
#include "zeloax3/YC/Yc.h"
#include "zeloax3/tests/TestRig.h"

namespace zeloax3::testing {
namespace {

const std::string kFirst = "0014000c3   R_MODE ?";
const std::string kSecond = "001e000c3   L_BDP_TTLSIZ ?    ";

TEST(TcpClient, ConnectReceiveAttachAndClose) {
  CTcpClient client;
  // A host that does not resolve: no peer (all bits set, port 0) and WSAEINVAL.
  EXPECT_EQ(client.Connect(0, "no-such-host.invalid", 6091), 0);
  EXPECT_EQ(client.LastError(), platform::net::WSAEINVAL);
  EXPECT_EQ(client.m_nPeerAddress, CTcpClient::kNoPeerAddress);
  EXPECT_EQ(client.m_nPeerPort, 0);
  EXPECT_EQ(client.Close(true), 0);  // the socket the attempt made
  EXPECT_EQ(client.CloseIfOpen(), 0);
  EXPECT_EQ(client.Close(false), -1);  // nothing open

  // An adopted socket whose peer closes after half the bytes: that half, and no error.
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  EXPECT_EQ(&client.Attach(pair[0]), &client);
  client.m_dwRecvTimeout = 2000;
  ASSERT_EQ(::write(pair[1], "abcd", 4), 4);
  char buffer[8] = {};
  EXPECT_EQ(client.Receive(buffer, 2), 2u);  // the form without the error
  ::close(pair[1]);
  int error = -1;
  EXPECT_EQ(client.Receive(buffer, 4, error), 2u);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(std::string(buffer, 2), "cd");
  EXPECT_EQ(client.CloseIfOpen(), 0);
  EXPECT_FALSE(client.IsOpen());
}

TEST(TcpNode, ConnectsCarriesEveryKindOfTokenAndDisconnects) {
  // Every node log of this connection is left as a sample under the test output.
  const std::string folder = TestEnv::OutputFolder() + "/connection";
  ulvo::MakeDirectoryPath(folder);
  const char* const switches[] = {"EnableErrLog", "EnableActLog", "EnableCmndLog", "EnableTknLog",
                                  "EnableYcpLog"};
  for (const char* name : switches) TestEnv::SetDword("SOFTWARE\\VEY\\ZELO_V3", name, 1);
  NodeRig rig({}, folder);
  ASSERT_TRUE(rig.Start());
  for (const char* name : switches) TestEnv::DeleteValue("SOFTWARE\\VEY\\ZELO_V3", name);
  ASSERT_TRUE(rig.node->tknLog.IsOpen());
  ASSERT_TRUE(rig.Connect());
  ASSERT_TRUE(rig.WaitState("SIO", "Ready"));
  // The Started state's entry is what reports the start to the transport channel, and a
  // state becomes current once its entry is done: the name can still read "Start" here.
  EXPECT_TRUE(rig.WaitState("CTLP", "Started"));
  EXPECT_TRUE(rig.api.WaitFor(1002, 10s, nullptr, 3));  // from RMC, IMC and YC, one after another
  EXPECT_EQ(rig.node->connected.load(), 1);

  // One 1002 to the packet channel, with the command pair's entry of the camera's record.
  Recorder::Entry ready;
  ASSERT_TRUE(rig.datap.WaitFor(1002, 1s, &ready));
  EXPECT_EQ(rig.datap.Count(1002), 1);
  const auto* pair = static_cast<const v3link::CCtlTkp*>(ready.data);
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->Type(), v3link::kTkpCommand);
  EXPECT_EQ(pair->Port0(), rig.camera->DataPort(0, false));
  // The record went back with status bit 0 only and the watchdog left on.
  const std::vector<std::uint8_t> written = rig.camera->WrittenRecord();
  ASSERT_GE(written.size(), 96u);
  EXPECT_EQ(written[51], 0);
  EXPECT_EQ(written[54] << 8 | written[55], 1);
  EXPECT_TRUE(rig.camera->started);

  // A packet list of two packets comes back with the camera's echo.
  v3link::CPacketList list(pair->MaxTokenSize(), pair->NumPackets());
  const std::string block = "02000a001e" + kFirst + kSecond;
  ASSERT_TRUE(list.Deserialize(block.data(), block.size()));
  std::memset(list.Text() + 3, 'x', 1);  // the echo must carry what was sent
  const std::string sent(list.Text());
  rig.Post("SIO", "DATAP", 1042, &list);
  Recorder::Entry answered;
  ASSERT_TRUE(rig.datap.WaitFor(1043, 5s, &answered));
  EXPECT_EQ(answered.data, &list);
  EXPECT_EQ(list.Positions(), (std::vector<std::uint32_t>{0, 20}));
  EXPECT_EQ(std::string(list.Text()), sent);

  // Two recorded-data blocks: the first and the next bytes of the camera's recording (a
  // download the camera runs), each handed from the receiving thread straight to the download
  // channel.
  rig.camera->downloading = true;
  std::vector<std::uint8_t> buffer(4096, 0xEE);
  ZeloBdpParam request(buffer.data(), static_cast<std::uint32_t>(buffer.size()));
  const std::vector<std::uint8_t>& recording = rig.camera->Recording();
  for (int block = 0; block < 2; ++block) {
    rig.Post("SIO", "IMC", 1013, &request);
    Recorder::Entry got;
    ASSERT_TRUE(rig.imc.WaitFor(1053, 5s, &got, block + 1));
    EXPECT_EQ(got.data, &request);
    EXPECT_EQ(got.sender, "PKVDRxSock");
    ASSERT_EQ(request.received, 4096u);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), recording.begin() + 4096 * block));
  }

  // Live (the camera serving it): a TIFF header frame, then a data frame, each stamped on its
  // way.
  rig.camera->liveOn = true;
  std::vector<std::uint8_t> live(64 * 48 * 2 + 64);
  ZeloBdpParam liveRequest(live.data(), static_cast<std::uint32_t>(live.size()));
  rig.Post("SIO", "YC", 1027, &liveRequest);
  ASSERT_TRUE(rig.yc.WaitFor(1053, 5s));
  EXPECT_EQ(liveRequest.kind, 1);
  EXPECT_EQ(std::memcmp(live.data(), "II*", 4), 0);
  rig.Post("SIO", "YC", 1027, &liveRequest);
  ASSERT_TRUE(rig.yc.WaitFor(1053, 5s, nullptr, 2));
  EXPECT_EQ(liveRequest.kind, 2);
  EXPECT_EQ(liveRequest.received, 64u * 48 * 2);
  auto* yc = dynamic_cast<CYc*>(rig.node->FindChannel("YC"));
  ASSERT_NE(yc, nullptr);
  EXPECT_NE(yc->TokenSentTick(), 0u);
  EXPECT_NE(yc->TokenReceivedTick(), 0u);

  // Disconnect: stop, then every connection closed, then 1004.
  ASSERT_TRUE(rig.Disconnect());
  EXPECT_TRUE(rig.WaitState("SIO", "Idle", 2s));
  EXPECT_TRUE(rig.WaitState("CTLP", "Idle", 2s));
  EXPECT_FALSE(rig.camera->started);
  EXPECT_EQ(rig.camera->controlRequests[6], 1);  // the camera was stopped
  EXPECT_EQ(ulvo::WaitForSingleObject(rig.node->disconnectEvent.handle, 2000), ulvo::WAIT_OBJECT_0);
  EXPECT_EQ(rig.node->connected.load(), 0);
  EXPECT_TRUE(rig.node->RecentErrors().empty());

  // And once more.
  ASSERT_TRUE(rig.Connect());
  ASSERT_TRUE(rig.WaitState("SIO", "Ready"));
  rig.Post("SIO", "DATAP", 1042, &list);
  ASSERT_TRUE(rig.datap.WaitFor(1043, 5s, nullptr, 2));
  ASSERT_TRUE(rig.Disconnect());
  EXPECT_EQ(rig.camera->controlConnections, 2);

  // The token log holds the camera's record and a line per token.
  std::ifstream in(rig.node->tknLog.Path());
  const std::string tokens((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(tokens.find("# CCP \n"), std::string::npos);
  EXPECT_NE(tokens.find("  Product S/N\t= 4d2\n"), std::string::npos);
  EXPECT_NE(tokens.find("Token Send. Type[0], length[92].\n"), std::string::npos);
  EXPECT_NE(tokens.find("Token Recv. Type[3], length[4128].\n"), std::string::npos);
}

TEST(TcpNode, ReadyChecksOfEachStartCountAfresh) {
  // Six not-ready answers per connection, nine allowed: the second start must not inherit the
  // first start's count.
  TestEnv::SetDword("SOFTWARE\\VEY\\ZELO_V3\\CTLP", "RetryCount", 9);
  NodeRig rig;
  ASSERT_TRUE(rig.Start());
  TestEnv::DeleteValue("SOFTWARE\\VEY\\ZELO_V3\\CTLP", "RetryCount");
  rig.camera->faults.notReadyCount = 6;
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(rig.Connect()) << "round " << round;
    ASSERT_TRUE(rig.WaitState("SIO", "Ready"));
    ASSERT_TRUE(rig.Disconnect());
  }
  EXPECT_EQ(rig.camera->controlRequests[4], 14);
  EXPECT_TRUE(rig.node->RecentErrors().empty());
}

TEST(TcpNode, RecordNotYetValidIsAskedForAgainAndTheWatchdogSwitchIsWrittenBack) {
  TestEnv::SetDword("SOFTWARE\\VEY\\ZELO_V3\\CTLP", "EnableWDT", 0);
  NodeRig rig;
  ASSERT_TRUE(rig.Start());
  TestEnv::DeleteValue("SOFTWARE\\VEY\\ZELO_V3\\CTLP", "EnableWDT");
  rig.camera->faults.notValidCount = 2;
  ASSERT_TRUE(rig.Connect());
  EXPECT_EQ(rig.camera->controlRequests[2], 3);
  const std::vector<std::uint8_t> written = rig.camera->WrittenRecord();
  ASSERT_GE(written.size(), 96u);
  EXPECT_EQ(written[51], 1);                          // watchdog off
  EXPECT_EQ(written[54] << 8 | written[55], 0x0001);  // only bit 0 written back
  ASSERT_TRUE(rig.Disconnect());
}

// A connection the camera resets reaches the socket's reader and writer as the system's error, as
// its first read or write of the reset gives it (a second one would find the end of the
// connection or a broken pipe instead).
TEST(TokenSocket, AResetConnectionIsReportedWithItsError) {
  for (const bool reading : {true, false}) {
    SCOPED_TRACE(reading ? "read" : "write");
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    static const TokenReadTexts kTexts{"tag ", "length ", "valid length ", "type ", "capacity ", "read: ", "os "};
    CTokenSocket socket(kFdRead, kTexts);
    int error = 0;
    ASSERT_EQ(socket.OpenConnection(0, "127.0.0.1", ntohs(address.sin_port), error), CTokenSocket::ConnectStep::None);
    const int peer = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    const linger reset{1, 0};
    ASSERT_EQ(::setsockopt(peer, SOL_SOCKET, SO_LINGER, &reset, sizeof reset), 0);
    ::close(peer);
    ::close(listener);
    // The reset has arrived: the socket is readable.
    pollfd arrived{socket.SocketHandle(), POLLIN, 0};
    ASSERT_EQ(::poll(&arrived, 1, 5000), 1);
    int reported = 0;
    try {
      if (reading) {
        v3link::CToken token;
        std::vector<std::uint8_t> data(64);
        token.data = data.data();
        std::size_t bytes = 0;
        socket.ReadToken(token, static_cast<std::uint32_t>(data.size()), bytes);
      } else {
        std::vector<std::uint8_t> data(64, 0x11);
        v3link::CToken token;
        token.SetData(data.data(), static_cast<std::uint32_t>(data.size()));
        socket.WriteToken(token);
      }
    } catch (const SockOSException& e) {
      reported = e.osError;
    } catch (const ulvo::ulvoException& e) {
      ADD_FAILURE() << "reported as: " << e.message;
    }
    EXPECT_EQ(reported, platform::net::SocketErrorFromErrno(ECONNRESET));
    socket.CloseConnection();
  }
}

}  // namespace
}  // namespace zeloax3::testing
