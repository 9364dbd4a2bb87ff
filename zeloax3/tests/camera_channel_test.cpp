// The command and packet channels against the V3 camera stand-in, through the whole TCP
// transport: a recording API channel hands the node manager's requests to the command channel
// and records what comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include "testpeers/shared/testing/WaitUntil.h"
#include "zeloax3/RMC/Rmc.h"
#include "zeloax3/Threads/ChannelStub.h"
#include "zeloax3/tests/TestRig.h"

namespace zeloax3 {
namespace {

using namespace testing;

constexpr const char* kRmcKey = "SOFTWARE\\VEY\\ZELO_V3\\RMC";
constexpr const char* kDatapKey = "SOFTWARE\\VEY\\ZELO_V3\\DATAP";
constexpr std::uint32_t kTimeoutMs = 700;    // the command time-out the tests run with
constexpr std::uint32_t kSendPeriodMs = 100;  // the packet channel's list period

// The API channel as far as these tests need it: requests of the node manager go to "RMC" in
// records of its ring; connect and disconnect go to the working channels with the head
// number; a finished request leaves the node's request list.
class RecordingApi : public CChannelStub, public CApiRequestSource {
 public:
  explicit RecordingApi(CZeloThreadManager* owner)
      : CChannelStub("API", owner, {"API", "RMC", "IMC", "YC"}) {
    ring_.Allocate(kRingSize);
  }
  ~RecordingApi() override { ring_.Clear(); }  // the ring deletes its records only in Clear
  CApiRmcRing& RequestRing() override { return ring_; }

 protected:
  void OnMessage(CMsgObject& message) override {
    const bool fromNode = message.sender == nullptr;
    void* head = IntData(node->HeadNumber());
    switch (message.id) {
      case 1001:
      case 1003:
        if (fromNode)
          for (const char* peer : {"RMC", "IMC", "YC"}) Post(peer, message.id, head);
        break;
      case 1032:
      case 1033:
      case 1035:
        if (fromNode) {
          CIfApiRmc* record = ring_.Acquire();
          if (record == nullptr) {
            ADD_FAILURE() << "the API ring ran out of records";
            break;
          }
          record->node = node->HeadNumber();
          record->value = static_cast<ZeloFuncParam*>(message.data);
          Post("RMC", message.id, record);
        }
        break;
      case 1056:
        if (fromNode) Post("RMC", 1056, head);
        break;
      case 1036:
      case 1037:
      case 1039:
        if (message.data) node->ReleaseRequest(*static_cast<ZeloFuncParam*>(message.data));
        break;
      default:
        break;
    }
  }

 private:
  CApiRmcRing ring_;
};

class CameraChannels : public ::testing::Test {
 protected:
  void SetUp() override {
    TestEnv::SetDword(kRmcKey, "Timeout", kTimeoutMs);
    // Lists go out well within the command time-out (an answer a list late is not overdue).
    TestEnv::SetDword(kDatapKey, "PacketSendTime", kSendPeriodMs);
    if (std::getenv("TVX_DEBUG_LOGS")) {
      TestEnv::SetDword("SOFTWARE\\VEY\\ZELO_V3", "EnableActLog", 1);
      TestEnv::SetDword("SOFTWARE\\VEY\\ZELO_V3", "EnableCmndLog", 1);
    }
    rig = std::make_unique<NodeRig>([](v3cam::Options& o) { o.ttdbFolder = TestEnv::TtdbFolder(); });
    rig->host.standIns = false;
    rig->host.channels = [](const std::string& name, CZeloThreadManager* node) -> std::unique_ptr<CVeyTTThread> {
      if (name == "API") return std::make_unique<RecordingApi>(node);
      return nullptr;
    };
  }
  void TearDown() override {
    if (HasFailure() && rig && rig->node)
      for (const ulvoException& e : rig->node->RecentErrors())
        std::fprintf(stderr, "filed error %d: %s\n", e.code, e.message.c_str());
    rig.reset();
    TestEnv::DeleteValue(kRmcKey, "Timeout");
    TestEnv::DeleteValue(kRmcKey, "QueueingMax");
    TestEnv::DeleteValue(kRmcKey, "SendBufCount");
    TestEnv::DeleteValue(kDatapKey, "PacketSendTime");
  }

  // Connected and through the first inquiry-all: the API heard 1002 from "RMC".
  void Connect() {
    ASSERT_TRUE(rig->Start());
    ASSERT_TRUE(rig->Connect());
    ASSERT_TRUE(WaitFromRmc(1002, 10s));
    ASSERT_TRUE(rig->WaitState("RMC", "Ready"));
  }

  // Waits until "RMC" has posted `count` messages of the id to the API; the last into `out`.
  bool WaitFromRmc(std::int32_t id, std::chrono::milliseconds timeout, ZeloFuncParam* out = nullptr,
                   int count = 1) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
      int seen = 0;
      for (const Recorder::Entry& e : rig->api.All()) {
        if (e.sender != "RMC" || e.id != id) continue;
        if (++seen == count) {
          if (out && e.data) *out = *static_cast<const ZeloFuncParam*>(e.data);
          return true;
        }
      }
      std::this_thread::sleep_for(5ms);
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }
  int CountFromRmc(std::int32_t id) {
    int n = 0;
    for (const Recorder::Entry& e : rig->api.All()) n += e.sender == "RMC" && e.id == id;
    return n;
  }

  // A request through the node manager and its answer from "RMC".
  ZeloFuncParam Ask(const char* action, const ZeloFuncParam& value, std::int32_t answerId,
                    std::chrono::milliseconds timeout = 5s) {
    const int before = CountFromRmc(answerId);
    EXPECT_TRUE(rig->node->Request(action, &value));
    ZeloFuncParam answer;
    EXPECT_TRUE(WaitFromRmc(answerId, timeout, &answer, before + 1)) << action << " " << value.funcId;
    return answer;
  }

  std::unique_ptr<NodeRig> rig;
};

TEST_F(CameraChannels, InquiryAllSetsInquiriesRefusalsAndNotices) {
  Connect();
  // The first inquiry-all filed the camera's mode.
  EXPECT_EQ(rig->node->catalogue.Find(1028).status, 0);

  // A set is seen by the next inquiry.
  const ZeloFuncParamS time(1008, std::string("11:22:33"), kStatusNew, -1);
  ZeloFuncParam answer = Ask("SET", time, 1037);
  EXPECT_EQ(answer.funcId, 1008);
  EXPECT_EQ(answer.status, 0);
  answer = Ask("INQ", ZeloFuncParamN(1008, kStatusNew, -1), 1039);
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(answer.text.str(), "11:22:33");

  // A refused set ends with 100 + the camera's code.
  rig->camera->HandleCommand("G_DTIME", v3cam::V3Camera::TtHandling::kRefuse);
  answer = Ask("SET", time, 1037);
  EXPECT_GT(answer.status, 100);

  // An answer that comes with the next list still answers the set.
  rig->camera->HandleCommand("G_DTIME", v3cam::V3Camera::TtHandling::kLate);
  answer = Ask("SET", time, 1037);
  EXPECT_EQ(answer.status, 0);
  ASSERT_TRUE(rig->WaitState("RMC", "Ready"));

  // An error reply ends the set with "not supported" and files 405.
  rig->camera->HandleCommand("G_DTIME", v3cam::V3Camera::TtHandling::kAnswer);
  rig->camera->faults.ttRefusal = v3cam::kTtErrorReply;
  answer = Ask("SET", time, 1037);
  rig->camera->faults.ttRefusal = v3cam::kTtAnswer;
  EXPECT_EQ(answer.status, kStatusNotSupported);
  EXPECT_TRUE(rig->WaitError(405, 2s));
  ASSERT_TRUE(rig->WaitState("RMC", "Ready"));
  // The same for an inquiry: the failed command read from the error reply is an inquiry (406)
  // of the request's own sequence number.
  rig->camera->faults.ttRefusal = v3cam::kTtErrorReply;
  answer = Ask("INQ", ZeloFuncParamN(1008, kStatusNew, -1), 1039);
  rig->camera->faults.ttRefusal = v3cam::kTtAnswer;
  EXPECT_EQ(answer.status, kStatusNotSupported);
  EXPECT_TRUE(rig->WaitError(406, 2s));
  ASSERT_TRUE(rig->WaitState("RMC", "Ready"));
  // And for a control sent as an execute line: the control ends with the camera's failure, not
  // with the time-out.
  rig->camera->faults.ttRefusal = v3cam::kTtErrorReply;
  answer = Ask("CTRL", ZeloFuncParamN(1074, kStatusNew, -1), 1036);
  rig->camera->faults.ttRefusal = v3cam::kTtAnswer;
  EXPECT_EQ(answer.funcId, 1074);
  EXPECT_EQ(answer.status, kStatusNotSupported);
  ASSERT_TRUE(rig->WaitState("RMC", "Ready"));

  // A notice reaches the API as 1040.
  rig->camera->HandleCommand("G_DTIME", v3cam::V3Camera::TtHandling::kAnswer);
  rig->camera->QueueNotice(rig->camera->Commands().Notification("G_DTIME"));
  ZeloFuncParam notice;
  ASSERT_TRUE(WaitFromRmc(1040, 5s, &notice));
  EXPECT_EQ(notice.funcId, 1008);

  // Disconnect: the API hears 1004 from "RMC" once the data connection is closed.
  ASSERT_TRUE(rig->Disconnect());
  EXPECT_TRUE(WaitFromRmc(1004, 5s));
  EXPECT_TRUE(rig->WaitState("RMC", "Idle"));
}

TEST_F(CameraChannels, ASilentCameraEndsEachWaitingRequestWithTheTimeOut) {
  Connect();
  struct Case {
    const char* action;
    ZeloFuncParam value;
    const char* command;
    std::int32_t answerId;
    std::int32_t replyId;  // how the camera's reply answers it (by the reply's kind)
  };
  const Case cases[] = {
      {"SET", ZeloFuncParamS(1008, std::string("01:02:03"), kStatusNew, -1), "G_DTIME", 1037, 1037},
      {"INQ", ZeloFuncParamN(1008, kStatusNew, -1), "G_DTIME", 1039, 1039},
      {"CTRL", ZeloFuncParamS(1008, std::string("04:05:06"), kStatusNew, -1), "G_DTIME", 1036, 1037},
  };
  for (const Case& c : cases) {
    rig->camera->HandleCommand(c.command, v3cam::V3Camera::TtHandling::kSilent);
    const auto start = std::chrono::steady_clock::now();
    ZeloFuncParam answer = Ask(c.action, c.value, c.answerId, 5s);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(answer.status, kStatusTimeout) << c.action;
    EXPECT_GE(took, std::chrono::milliseconds(kTimeoutMs)) << c.action;
    EXPECT_LT(took, std::chrono::milliseconds(kTimeoutMs + 1500)) << c.action;
    // The time-out dropped the reservation: the same request goes out again and is answered.
    rig->camera->HandleCommand(c.command, v3cam::V3Camera::TtHandling::kAnswer);
    ASSERT_TRUE(rig->WaitState("RMC", "Ready"));
    answer = Ask(c.action, c.value, c.replyId);
    EXPECT_EQ(answer.status, 0) << c.action;
    ASSERT_TRUE(rig->WaitState("RMC", "Ready")) << c.action;
  }
}

TEST_F(CameraChannels, ASecondInquiryAllGoesOutInBatchesUnderTheQueueingMaximum) {
  TestEnv::SetDword(kRmcKey, "QueueingMax", 2);
  TestEnv::SetDword(kDatapKey, "PacketSendTime", 20);  // many round trips
  Connect();
  const std::size_t before = rig->camera->ReceivedCommands().size();
  ZeloFuncParam done;
  const int already = CountFromRmc(1057);
  const ZeloFuncParamL again(4009, 0, kStatusNew, -1);
  ASSERT_TRUE(rig->node->Request("INQALL", &again));
  ASSERT_TRUE(WaitFromRmc(1057, 20s, &done, already + 1));
  EXPECT_EQ(done.status, 0);
  EXPECT_TRUE(rig->WaitState("RMC", "Ready"));
  // Many commands went out, never more than two unanswered at a time.
  EXPECT_GT(rig->camera->ReceivedCommands().size() - before, 20u);
  const auto* rmc = dynamic_cast<CRmc*>(rig->node->FindChannel("RMC"));
  ASSERT_NE(rmc, nullptr);
  EXPECT_EQ(rmc->QueueingMax(), 2);
}

TEST_F(CameraChannels, ASecondInquiryAllReportsTheItemsThatFailedAndNamesTheLast) {
  Connect();
  rig->camera->HandleCommand("G_DTIME", v3cam::V3Camera::TtHandling::kSilent);
  const int already = CountFromRmc(1057);
  const ZeloFuncParamL again(4009, 0, kStatusNew, -1);
  ASSERT_TRUE(rig->node->Request("INQALL", &again));
  ZeloFuncParam done;
  ASSERT_TRUE(WaitFromRmc(1057, 10s, &done, already + 1));
  EXPECT_EQ(done.status, 0);
  EXPECT_EQ(done.GetLong(), 1008);
  ulvoException overdue(kRmcSource, 0, 0, 0, ""), failed = overdue;
  ASSERT_TRUE(rig->WaitError(404, 2s, &overdue));
  EXPECT_EQ(overdue.message, "ID 1008 is not responding.");
  ASSERT_TRUE(rig->WaitError(406, 2s, &failed));
  EXPECT_EQ(failed.message, "[InqAll] command timeout occured Zelo Propaty ID = 1008");
  EXPECT_TRUE(rig->WaitState("RMC", "Ready"));
}

// A packet channel that connects and takes every line, and never sends one: a link that is
// stuck, holding the records of the command channel's send ring.
class StuckDatap : public CChannelStub {
 public:
  explicit StuckDatap(CZeloThreadManager* owner) : CChannelStub("DATAP", owner, {"DATAP", "RMC"}) {}

 protected:
  void OnMessage(CMsgObject& message) override {
    if (message.id == 1001) Post("RMC", 1002, IntData(16));
    if (message.id == 1003) Post("RMC", 1004);
  }
};

TEST_F(CameraChannels, AnInquiryAllWaitingForAFreeLineKeepsItsTimeOutAndItsStop) {
  // The send ring (four records) is spent on lines the link never sends: the next batch of the
  // inquiry-all waits for a free record, retrying. The retries kept the channel from its
  // time-out check and from a stop request: the unanswered lines were never reported, and the
  // node could not be stopped (Disconnect and the control's release hung).
  TestEnv::SetDword(kRmcKey, "SendBufCount", 1);
  rig->host.channels = [](const std::string& name, CZeloThreadManager* node) -> std::unique_ptr<CVeyTTThread> {
    if (name == "API") return std::make_unique<RecordingApi>(node);
    if (name == "DATAP") return std::make_unique<StuckDatap>(node);
    return nullptr;
  };
  ASSERT_TRUE(rig->Start());
  ASSERT_TRUE(rig->node->Request("CONNECT"));
  ASSERT_TRUE(rig->WaitState("RMC", "Ready"));
  const auto overdue = [&] {
    int n = 0;
    for (const ulvoException& e : rig->node->RecentErrors()) n += e.code == 404;
    return n;
  };
  const int before = overdue();
  const ZeloFuncParamL again(4009, 0, kStatusNew, -1);
  ASSERT_TRUE(rig->node->Request("INQALL", &again));
  // The pass's lines that went out are reported overdue by the time-out while the batch waits.
  const auto reported = std::chrono::steady_clock::now() + 10s;
  while (overdue() == before && std::chrono::steady_clock::now() < reported) std::this_thread::sleep_for(5ms);
  EXPECT_GT(overdue(), before);
  // And a stop ends the channel.
  auto stopped = std::async(std::launch::async, [&] { rig->node->StopThreads(); });
  ASSERT_EQ(stopped.wait_for(10s), std::future_status::ready);
}

TEST_F(CameraChannels, ALostLinkAnswersTheWaitingRequestBeforeDisconnected) {
  Connect();
  rig->camera->HandleCommand("G_DTIME", v3cam::V3Camera::TtHandling::kSilent);
  const int before = CountFromRmc(1037);
  const auto asked = [&] {
    const std::vector<std::string> lines = rig->camera->ReceivedCommands();
    return std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("\"G_DTIME\"") != std::string::npos; });
  };
  const auto askedBefore = asked();
  const ZeloFuncParamS time(1008, std::string("01:02:03"), kStatusNew, -1);
  ASSERT_TRUE(rig->node->Request("SET", &time));
  // The set has reached the camera, which keeps it unanswered.
  ASSERT_TRUE(standin::testing::WaitUntil([&] { return asked() > askedBefore; }, 5s));
  rig->node->Request("DISCONNECT");
  ZeloFuncParam answer;
  ASSERT_TRUE(WaitFromRmc(1037, 5s, &answer, before + 1));
  EXPECT_EQ(answer.status, kStatusUserAbort);
  ASSERT_TRUE(WaitFromRmc(1004, 5s));
  // The answer came first.
  const std::vector<Recorder::Entry> all = rig->api.All();
  std::size_t answered = all.size(), closed = all.size();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].sender != "RMC") continue;
    if (all[i].id == 1037 && answered == all.size()) answered = i;
    if (all[i].id == 1004 && closed == all.size()) closed = i;
  }
  EXPECT_LT(answered, closed);
}

TEST_F(CameraChannels, ModeNoticesStartTheSetAllAndThePlayInquiryAll) {
  // A ready camera (mode 3) gets the set-all after the first inquiry-all.
  rig->host.settingsMode = true;
  Connect();
  const auto sent = [&](const std::string& piece) {
    const std::vector<std::string> lines = rig->camera->ReceivedCommands();
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(piece) != std::string::npos; });
  };
  const auto waitSent = [&](const std::string& piece, long count) {
    for (int i = 0; i < 500 && sent(piece) < count; ++i) std::this_thread::sleep_for(10ms);
    return sent(piece) >= count;
  };
  EXPECT_TRUE(waitSent("'S' ", 1));
  EXPECT_EQ(sent("\"G_FRAMETIME\""), 1);
  ASSERT_TRUE(rig->WaitState("RMC", "Ready"));

  // The end of a recording starts the play inquiry-all: the play parameters are asked for and
  // reach the API as notices (10009), after the mode notice itself.
  const long playBefore = sent("'P' 'I'");
  const int noticesBefore = CountFromRmc(1040);
  const std::string line = "'L' 'N' 0 5 \"L_MODE\" 24 \"REC_END\"\n";
  rig->camera->QueueNotice(std::to_string(line.size()) + " " + line);
  ZeloFuncParam mode;
  ASSERT_TRUE(WaitFromRmc(1040, 5s, &mode, noticesBefore + 1));
  EXPECT_EQ(mode.funcId, 1028);
  EXPECT_EQ(mode.longValue, 20);
  EXPECT_TRUE(waitSent("'P' 'I'", playBefore + 5));
  EXPECT_TRUE(WaitFromRmc(1040, 10s, nullptr, noticesBefore + 5));
  EXPECT_TRUE(rig->WaitState("RMC", "Ready", 10s));
}

TEST_F(CameraChannels, ARecordingIsFoundByThePlayInquiryAllItsEndStarts) {
  Connect();
  const std::size_t segmentsBefore = rig->node->catalogue.SegmentCount();
  const int noticesBefore = CountFromRmc(1040);
  // REC: the camera records a block and ends with REC_END, which starts the play inquiry-all.
  ZeloFuncParam answer = Ask("CTRL", ZeloFuncParamL(1028, 7, kStatusNew, -1), 1037);
  EXPECT_EQ(answer.status, 0);
  ASSERT_TRUE(WaitFromRmc(1040, 5s, nullptr, noticesBefore + 2));  // REC, REC_END
  // The blocks arrive one reply at a time: wait for all of them, not only the first.
  for (int i = 0; i < 500 && rig->node->catalogue.SegmentCount() < rig->camera->Commands().Blocks().size(); ++i)
    std::this_thread::sleep_for(10ms);
  EXPECT_EQ(rig->node->catalogue.SegmentCount(), rig->camera->Commands().Blocks().size());
  EXPECT_GT(rig->camera->Commands().Blocks().size(), segmentsBefore);
  EXPECT_TRUE(rig->WaitState("RMC", "Ready", 10s));
  EXPECT_EQ(rig->camera->Commands().Mode(), "READY");
}

TEST_F(CameraChannels, ASaveNoticeRunsTheSaveInquiryAllAndTellsTheApiItIsReady) {
  Connect();
  const int noticesBefore = CountFromRmc(1040);
  const std::string line = "'L' 'N' 0 5 \"L_MODE\" 24 \"SAVE\"\n";
  rig->camera->QueueNotice(std::to_string(line.size()) + " " + line);
  ASSERT_TRUE(WaitFromRmc(1058, 5s));
  // The notified mode rides in the pass and reaches the API when it ends, after the size.
  ZeloFuncParam size, mode;
  ASSERT_TRUE(WaitFromRmc(1040, 5s, &size, noticesBefore + 1));
  ASSERT_TRUE(WaitFromRmc(1040, 5s, &mode, noticesBefore + 2));
  EXPECT_EQ(size.funcId, 1049);
  const std::vector<std::string> lines = rig->camera->ReceivedCommands();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("\"L_BDP_TTLSIZ\"") != std::string::npos; }));
  EXPECT_TRUE(rig->WaitState("RMC", "Ready"));
  EXPECT_EQ(mode.funcId, 1028);
  EXPECT_EQ(mode.longValue, 8);
}

// A camera of two heads (1 and 2): each head is a node of its own under one connection.
TEST(CameraHeads, EachHeadsRepliesReachItsOwnNode) {
  TestEnv::Get();
  TestHost host(TestEnv::Get().Folder("logs"));
  host.standIns = false;
  host.channels = [](const std::string& name, CZeloThreadManager* node) -> std::unique_ptr<CVeyTTThread> {
    if (name == "API") return std::make_unique<RecordingApi>(node);
    return nullptr;
  };
  v3cam::Options options;
  options.ttdbFolder = TestEnv::TtdbFolder();
  options.headStatus = 0x23;  // target mode, heads 1 and 2
  std::unique_ptr<v3cam::V3Camera> camera;
  for (int attempt = 0; attempt < 50 && !camera; ++attempt) {
    options.address = 0x7F390000u | static_cast<std::uint32_t>(std::rand() % 0xFFFE + 1);
    camera = std::make_unique<v3cam::V3Camera>(options);
    if (!camera->Start()) camera.reset();
  }
  ASSERT_TRUE(camera);
  char address[32];
  std::snprintf(address, sizeof address, "127.57.%u.%u", (options.address >> 8) & 0xFF, options.address & 0xFF);
  const CZeloConnectionNode first("head1", "jdt4", "1", address, "1");
  const CZeloConnectionNode second("head2", "jdt4", "1", address, "2");
  auto leader = std::make_unique<CZeloTcpThreadManager>(&host, 1, first, nullptr);
  auto other = std::make_unique<CZeloTcpThreadManager>(&host, 2, second, leader.get());
  Recorder api1, api2;
  leader->FindChannel("API")->handler->Watch([&](const CMsgObject& m) { api1.Add(m); });
  other->FindChannel("API")->handler->Watch([&](const CMsgObject& m) { api2.Add(m); });
  leader->StartThreads();
  other->StartThreads();
  const auto fromRmc = [](Recorder& r, std::int32_t id, int count, ZeloFuncParam* out = nullptr) {
    for (int i = 0; i < 1000; ++i) {
      int seen = 0;
      for (const Recorder::Entry& e : r.All())
        if (e.sender == "RMC" && e.id == id && ++seen == count) {
          if (out && e.data) *out = *static_cast<const ZeloFuncParam*>(e.data);
          return true;
        }
      std::this_thread::sleep_for(10ms);
    }
    return false;
  };

  ASSERT_TRUE(leader->Request("CONNECT"));
  ASSERT_TRUE(fromRmc(api1, 1002, 1));
  ASSERT_TRUE(other->Request("CONNECT"));
  ASSERT_TRUE(fromRmc(api2, 1002, 1));

  const ZeloFuncParamS time(1008, std::string("07:08:09"), kStatusNew, -1);
  ASSERT_TRUE(leader->Request("SET", &time));
  ZeloFuncParam answer;
  ASSERT_TRUE(fromRmc(api1, 1037, 1, &answer));
  EXPECT_EQ(answer.status, 0);
  const ZeloFuncParamN ask(1008, kStatusNew, -1);
  ASSERT_TRUE(other->Request("INQ", &ask));
  ASSERT_TRUE(fromRmc(api2, 1039, 1, &answer));
  EXPECT_EQ(answer.text.str(), "07:08:09");
  // Neither head heard the other's answer.
  for (const Recorder::Entry& e : api1.All()) EXPECT_FALSE(e.sender == "RMC" && e.id == 1039);
  for (const Recorder::Entry& e : api2.All()) EXPECT_FALSE(e.sender == "RMC" && e.id == 1037);
  // The camera was told the head before the lines of each.
  const std::vector<std::string> lines = camera->ReceivedCommands();
  const auto selects = [&](const char* head) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find("\"L_TARGET_CHP_SI\"") != std::string::npos && l.find("'S'") != std::string::npos &&
             l.substr(l.find_last_of(' ') + 1) == std::string(head) + "\n";
    });
  };
  EXPECT_TRUE(selects("1"));
  EXPECT_TRUE(selects("2"));

  other->StopThreads();
  leader->StopThreads();
  other.reset();
  leader.reset();
  camera->Stop();
}

}  // namespace
}  // namespace zeloax3
