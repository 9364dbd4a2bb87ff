// Every fault switch of the camera stand-in against a TCP node: each ends in its error code and
// state within a bounded time, and the node disconnects afterwards without hanging.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "testpeers/shared/testing/WaitUntil.h"
#include "v3link/PacketList.h"
#include "zeloax3/SIO/SockClientThread.h"
#include "zeloax3/Threads/ZeloBdpParam.h"
#include "zeloax3/tests/TestRig.h"

namespace zeloax3::testing {
namespace {

// The bound of a step that waits for the control connection's reply time-out (5000 ms).
constexpr auto kReplyBound = 9s;

struct ConnectFault {
  const char* name;
  std::function<void(v3cam::Faults&)> set;
  int code;               // the error filed first
  const char* text;       // its message
  std::intptr_t failure;  // the error code DATAP receives with 1005; 0: the node closes (1004)
  const char* ctlpState;  // where the control connection ends
};

const ConnectFault kConnectFaults[] = {
    {"silent camera", [](v3cam::Faults& f) { f.silent = v3cam::kControl; }, 705,
     "CTLP:[GetConf] CTLP reply time out (request 2).", 13, "Error"},
    {"another camera", [](v3cam::Faults& f) { f.otherCamera = true; }, 602,
     "SIO:[Connect] Not mutched CTLP Parameter.", 18, "Started"},
    {"never ready", [](v3cam::Faults& f) { f.neverReady = true; }, 704,
     "CTLP:[ChkRedy] CTLP CheckReady Retry Over!\n", 13, "Error"},
    {"not ready ten times", [](v3cam::Faults& f) { f.notReadyCount = 10; }, 704,
     "CTLP:[ChkRedy] CTLP CheckReady Retry Over!\n", 13, "Error"},
    {"record counts beyond its payload", [](v3cam::Faults& f) { f.badRecordCounts = true; }, 703,
     "CTLP:[GetConf] CTLP CCP Length is invalid.", 13, "Error"},
    {"bad tag", [](v3cam::Faults& f) { f.badTag = v3cam::kControl; }, 703,
     "CTLP:[GetConf] Read token TagCheck error.", 13, "Error"},
    {"bad type", [](v3cam::Faults& f) { f.badType = v3cam::kControl; }, 703,
     "CTLP:[GetConf] Read token TokenTypeCheck error.", 13, "Error"},
    {"valid length below the head", [](v3cam::Faults& f) { f.shortValidLen = v3cam::kControl; },
     703, "CTLP:[GetConf] Read token ValidLenCheck error.", 13, "Error"},
    {"longer than the request allows", [](v3cam::Faults& f) { f.overLength = v3cam::kControl; },
     703, "CTLP:[GetConf] Read token payload exceeds the buffer.", 13, "Error"},
    {"slower than the reply time-out", [](v3cam::Faults& f) { f.slowMs = 5600; }, 705,
     "CTLP:[GetConf] CTLP reply time out (request 2).", 13, "Error"},
    {"close mid-reply", [](v3cam::Faults& f) { f.closeMidReply = v3cam::kControl; }, 0, "", 0,
     "Idle"},
};

void PrintTo(const ConnectFault& fault, std::ostream* out) { *out << fault.name; }

class ConnectionFaults : public ::testing::TestWithParam<ConnectFault> {};

TEST_P(ConnectionFaults, EndInTheirErrorAndStateAndDisconnect) {
  const ConnectFault& fault = GetParam();
  {
    NodeRig rig;
    ASSERT_TRUE(rig.Start());
    fault.set(rig.camera->faults);
    const auto begin = std::chrono::steady_clock::now();
    rig.node->Request("CONNECT");
    if (fault.failure != 0) {
      Recorder::Entry failed;
      ASSERT_TRUE(rig.datap.WaitFor(1005, kReplyBound, &failed));
      EXPECT_EQ(DataInt(failed.data), fault.failure);
      ulvoException error("", 0, 0, 0, "");
      ASSERT_TRUE(rig.WaitError(fault.code, 1s, &error));
      EXPECT_EQ(error.message, fault.text);
      EXPECT_TRUE(rig.WaitState("SIO", "Error", 1s));
      EXPECT_TRUE(rig.WaitState("CTLP", fault.ctlpState, 1s));
      EXPECT_EQ(rig.datap.Count(1002), 0);
      EXPECT_EQ(rig.camera->dataConnections, 0);
      ASSERT_TRUE(rig.Disconnect(5s));
    } else {
      ASSERT_TRUE(rig.datap.WaitFor(1004, kReplyBound));
      EXPECT_EQ(rig.datap.Count(1005), 0);
    }
    EXPECT_TRUE(rig.WaitState("SIO", "Idle", 2s));
    EXPECT_TRUE(rig.WaitState("CTLP", "Idle", 2s));
    EXPECT_LT(std::chrono::steady_clock::now() - begin, kReplyBound + 5s);
  }
}

std::string CaseName(const ::testing::TestParamInfo<ConnectFault>& info) {
  std::string name;
  for (const char* c = info.param.name; *c; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Table, ConnectionFaults, ::testing::ValuesIn(kConnectFaults), CaseName);

// The reply time-out counts from the request: messages that wake the control connection while it
// waits for a silent camera do not put the end of the step off.
TEST(ConnectionFaults, TheReplyTimeOutCountsFromTheRequestHoweverOftenTheChannelWakes) {
  NodeRig rig;
  ASSERT_TRUE(rig.Start());
  rig.camera->faults.silent = v3cam::kControl;
  const auto begin = std::chrono::steady_clock::now();
  rig.node->Request("CONNECT");
  Recorder::Entry failed;
  bool ended = false;
  while (!ended && std::chrono::steady_clock::now() - begin < kReplyBound) {
    rig.Post("CTLP", "TEST", 9999, nullptr);  // an id no state takes
    ended = rig.datap.WaitFor(1005, 300ms, &failed);
  }
  ASSERT_TRUE(ended);
  EXPECT_GE(std::chrono::steady_clock::now() - begin, 4900ms);
  EXPECT_EQ(DataInt(failed.data), 13);
  ulvoException error("", 0, 0, 0, "");
  ASSERT_TRUE(rig.WaitError(705, 1s, &error));
  EXPECT_EQ(error.message, "CTLP:[GetConf] CTLP reply time out (request 2).");
  ASSERT_TRUE(rig.Disconnect(5s));
}

// A node brought to Ready (its error log on), then a transfer under a fault.
class TransferFault : public ::testing::Test {
 protected:
  void SetUp() override {
    TestEnv::SetDword("SOFTWARE\\VEY\\ZELO_V3", "EnableErrLog", 1);
    ASSERT_TRUE(rig.Start());
    TestEnv::DeleteValue("SOFTWARE\\VEY\\ZELO_V3", "EnableErrLog");
    ASSERT_TRUE(rig.Connect());
    ASSERT_TRUE(rig.WaitState("SIO", "Ready"));
    // The camera serves its recording and live images to the requests posted here.
    rig.camera->downloading = true;
    rig.camera->liveOn = true;
  }
  void TearDown() override {
    if (!rig.WaitState("SIO", "Idle", 200ms)) {
      EXPECT_TRUE(rig.Disconnect(kReplyBound));
    }
    EXPECT_TRUE(rig.WaitState("SIO", "Idle", 2s));
  }
  void SendList(v3link::CPacketList& list) {
    const std::string block = "010006" + std::string("000f000c3   abc");
    ASSERT_TRUE(list.Deserialize(block.data(), block.size()));
    rig.Post("SIO", "DATAP", 1042, &list);
  }
  // Sends a list and waits until the camera has taken it.
  bool SendListToCamera(v3link::CPacketList& list) {
    const int lists = rig.camera->packetLists;
    SendList(list);
    return standin::testing::WaitUntil([&] { return rig.camera->packetLists > lists; }, std::chrono::seconds(5));
  }
  NodeRig rig;
  v3link::CPacketList list{1024, 16};
  std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(8192, 0xEE);
  ZeloBdpParam request{buffer.data(), 8192};
};

TEST_F(TransferFault, InvalidTokensAreReportedAndTheConnectionStays) {
  // Command pair, tag.
  rig.camera->faults.badTag = v3cam::kCommand;
  SendList(list);
  ulvoException error("", 0, 0, 0, "");
  ASSERT_TRUE(rig.WaitError(703, 5s, &error));
  EXPECT_EQ(error.message, "CmdRxSock:[Ready] Read token header TagCheck error.");
  EXPECT_EQ(rig.datap.Count(1043), 0);
  // Recorded data longer than asked for: nothing lands in the buffer.
  rig.camera->faults.badTag = 0;
  rig.camera->faults.overLength = v3cam::kRecorded;
  rig.Post("SIO", "IMC", 1013, &request);
  const auto filed = [&](const std::string& text) {
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < end) {
      for (const ulvoException& e : rig.node->RecentErrors())
        if (e.message == text) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  };
  EXPECT_TRUE(filed("PKVDRxSock:[Ready] Read token header payload exceeds the buffer."));
  EXPECT_EQ(buffer[0], 0xEE);
  EXPECT_EQ(rig.imc.Count(1053), 0);
  // Live images of type 8.
  rig.camera->faults.overLength = 0;
  rig.camera->faults.badType = v3cam::kLive;
  rig.Post("SIO", "YC", 1027, &request);
  EXPECT_TRUE(filed("YcRxSock:[Ready] Read token header TokenTypeCheck error."));
  EXPECT_EQ(rig.node->StateName("SIO"), "Ready");
  EXPECT_EQ(rig.node->StateName("YcRxSock"), "Ready");
}

TEST_F(TransferFault, StatusWordsOfAnswers) {
  // A status other than 0 is logged and the answer still goes on.
  rig.camera->faults.status = 5;
  rig.camera->faults.statusLinks = v3cam::kCommand;
  SendList(list);
  ASSERT_TRUE(rig.datap.WaitFor(1043, 5s));
  // The receive thread writes the line; give it the time a loaded machine may take.
  const auto logged = [&](const std::string& line) {
    const auto end = std::chrono::steady_clock::now() + 5s;
    do {
      std::ifstream log(rig.node->errorLog.Path());
      const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
      if (text.find(line) != std::string::npos) return true;
      std::this_thread::sleep_for(10ms);
    } while (std::chrono::steady_clock::now() < end);
    return false;
  };
  EXPECT_TRUE(logged("CCmdRxClientThread Receive Token status error(00000005)."));
  // All bits set: the answer is dropped.
  rig.camera->faults.status = 0xFFFFFFFF;
  std::vector<std::unique_ptr<v3link::CPacketList>> dropped;
  for (int i = 0; i < 6; ++i) {  // more than the camera's four tokens
    dropped.push_back(std::make_unique<v3link::CPacketList>(1024, 16));
    ASSERT_TRUE(SendListToCamera(*dropped.back())) << "list " << i << " never went out";
  }
  // The dropped answers gave their access arguments back: lists still go out and come back,
  // and none of the dropped ones reached DATAP before.
  rig.camera->faults.statusLinks = 0;
  v3link::CPacketList last(1024, 16);
  SendList(last);
  EXPECT_TRUE(rig.datap.WaitFor(1043, 5s, nullptr, 2));
  EXPECT_EQ(rig.datap.Count(1043), 2);
}

TEST_F(TransferFault, AReceiveThatNeverCompletesTimesOut) {
  auto* receive = dynamic_cast<CSockClientThread*>(rig.node->FindChannel("PKVDRxSock"));
  ASSERT_NE(receive, nullptr);
  receive->m_dwRecvTimeout = 300;
  rig.camera->faults.silent = v3cam::kRecorded;
  rig.Post("SIO", "IMC", 1013, &request);
  ulvoException error("", 0, 0, 0, "");
  ASSERT_TRUE(rig.WaitError(703, 5s, &error));
  EXPECT_EQ(error.message, "PKVDRxSock:[Ready] Read token data receive timeouted.");
}

TEST_F(TransferFault, DisconnectDoesNotWaitForASilentCamera) {
  // The command receive waits without a time limit; the disconnect cuts it short, and the cut
  // receive counts as complete: its access argument goes back to SIO (which, disconnecting by
  // then, hands nothing to DATAP).
  Recorder sio;
  rig.node->FindChannel("SIO")->handler->Watch([&](const ulvo::CMsgObject& m) { sio.Add(m); });
  rig.camera->faults.silent = v3cam::kAllLinks;
  ASSERT_TRUE(SendListToCamera(list));
  const auto begin = std::chrono::steady_clock::now();
  ASSERT_TRUE(rig.Disconnect(kReplyBound));
  EXPECT_LT(std::chrono::steady_clock::now() - begin, kReplyBound);
  EXPECT_EQ(rig.datap.Count(1043), 0);
  Recorder::Entry handedOn;
  const bool came = sio.WaitFor(1043, 2s, &handedOn);
  rig.node->FindChannel("SIO")->handler->Watch({});  // before the recorder goes
  ASSERT_TRUE(came);
  EXPECT_EQ(handedOn.sender, "CmdRxSock");
}

TEST_F(TransferFault, WithoutAFreeTokenNothingIsSentAndTheLinkStays) {
  // Every frame of the recorded-data transmit pool taken: the request does not go out, and the
  // thread neither fails nor takes the connection down.
  CTokenPool* pool = dynamic_cast<CSio*>(rig.node->FindChannel("SIO"))->TransmitPool("PKVDTxSock");
  ASSERT_NE(pool, nullptr);
  std::vector<v3link::CTcpToken*> taken;
  while (v3link::CTcpToken* frame = pool->Acquire()) taken.push_back(frame);
  rig.Post("SIO", "IMC", 1013, &request);
  // Nothing marks a request that is not sent: a short look that none reaches the camera.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(rig.camera->recordedRequests.load(), 0);
  EXPECT_EQ(rig.node->StateName("PKVDTxSock"), "Ready");
  EXPECT_EQ(rig.node->StateName("SIO"), "Ready");
  for (const ulvoException& e : rig.node->RecentErrors()) EXPECT_NE(e.code, 701) << e.message;
  // With its frames back the pair carries requests again (the receive still waiting takes the
  // first answer).
  for (v3link::CTcpToken* frame : taken) pool->Release(frame);
  std::vector<std::uint8_t> second(8192);
  ZeloBdpParam again{second.data(), 8192};
  rig.Post("SIO", "IMC", 1013, &again);
  ASSERT_TRUE(rig.imc.WaitFor(1053, 5s));
  EXPECT_EQ(rig.camera->recordedRequests.load(), 1);
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), rig.camera->Recording().begin()));
  EXPECT_TRUE(rig.Disconnect(kReplyBound));  // before the second request's buffer goes
}

TEST_F(TransferFault, ACameraClosingMidAnswerTakesTheConnectionDown) {
  rig.camera->faults.closeMidReply = v3cam::kRecorded;
  rig.Post("SIO", "IMC", 1013, &request);
  ASSERT_TRUE(rig.datap.WaitFor(1004, 10s));
  EXPECT_TRUE(rig.WaitState("SIO", "Idle", 2s));
  // The camera closes both connections of the pair. When the receive meets the close first, the
  // half answer is filed as a failed read and its request stays behind; when the disconnect that
  // the request connection's close starts ends the receive first (a loaded machine), the request
  // goes back to IMC with only what had been read. Either way the half answer never counts as
  // a whole one.
  const std::string failedRead = "PKVDRxSock:[Ready] Read token data receive timeouted.";
  const auto filed = [&] {
    for (const ulvoException& e : rig.node->RecentErrors())
      if (e.message == failedRead) return true;
    return false;
  };
  ASSERT_TRUE(standin::testing::WaitUntil([&] { return filed() || rig.imc.Count(1053) > 0; }, 5s))
      << "neither a failed read nor the request back";
  if (rig.imc.Count(1053) == 0) return;  // the failed read: nothing handed on
  EXPECT_FALSE(filed()) << "the request came back and its read was filed as failed as well";
  EXPECT_EQ(rig.imc.Count(1053), 1);
  for (const Recorder::Entry& entry : rig.imc.All())
    if (entry.id == 1053) EXPECT_EQ(entry.data, &request);
  // At most the half that was sent, and just the camera's own bytes.
  const std::size_t received = request.received;
  EXPECT_LT(received, buffer.size() / 2) << "the cut answer counted as " << received << " bytes";
  const std::size_t kept = std::min(received, buffer.size());
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(kept),
                         rig.camera->Recording().begin()));
  EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(kept), buffer.end(),
                          [](std::uint8_t b) { return b == 0xEE; }))
      << "bytes beyond the " << received << " counted were written";
}

TEST_F(TransferFault, SlowAnswersAndALimitedLinkStillDeliver) {
  rig.camera->faults.slowMs = 100;
  rig.camera->faults.bytesPerSecond = 32768;
  const auto begin = std::chrono::steady_clock::now();
  rig.Post("SIO", "IMC", 1013, &request);
  ASSERT_TRUE(rig.imc.WaitFor(1053, 5s));
  EXPECT_GE(std::chrono::steady_clock::now() - begin, 300ms);  // 100 ms + 8 KiB at 32 KiB/s
  EXPECT_EQ(request.received, 8192u);
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), rig.camera->Recording().begin()));
}

}  // namespace
}  // namespace zeloax3::testing
