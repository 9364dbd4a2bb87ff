// The V5 server's command channel against the QV stand-in: the multiple-attention poll and the
// events of its bits, the switch to the single attention, the sets the channel answers itself,
// and the time stamps an inquire-all and the fetch before a conversion save read.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "zelov56/IF2TT/DrpParam.h"
#include "zelov56/RMC/Rmc.h"
#include "zelov56/Threads/ZeloThManage.h"
#include "zelov56/tests/ConnectedControl.h"
#include "zelov56/tests/NullTarget.h"
#include "zelov56/tests/RecorderThread.h"

namespace zelov56 {
namespace {

using namespace platform::com;

class ZeloV5Commands : public testing::ConnectedControlOf<CZeloV5Ctrl> {
 protected:
  CZeloTcpThreadManager* Node() { return control->ThreadManager(); }
  bool WaitForState(const std::string& thread, const std::string& state) {
    for (int i = 0; i < 250; ++i) {
      if (Node()->StateName(thread) == state) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // The conversion save's time-stamp fetch, asked of the command channel as the API thread does.
  void FetchTimeStamps() {
    ASSERT_TRUE(WaitForState("RMC", "Ready"));
    Node()->directory.at("API")->Post("RMC", 1037);
  }
  CDrpParameter& Head1() { return *Node()->GetNode(0); }
};

TEST_F(ZeloV5Commands, MultipleAttentionBitsBecomeEventsInOrder) {
  // Every head of the list starts with its mode bit; the first poll reports it.
  ASSERT_GE(log.WaitFor("ModeChanged(", 0, std::chrono::seconds(10)), 0);
  // Recording settings changed and recording started on head 1.
  size_t mark = log.Size();
  camera->tt.RaiseHeadAttention(1, 0x2000 | 0x4);
  const int started = log.WaitFor("RecStarted()", mark, std::chrono::seconds(10));
  const int row = log.WaitFor("AttentionInqEnd(10)", mark, std::chrono::seconds(10));
  ASSERT_GE(started, 0);
  ASSERT_GE(row, 0);
  EXPECT_LT(started, row);

  // A single attention is not what this camera is polled for.
  mark = log.Size();
  camera->tt.RaiseAttention(0x8);
  EXPECT_LT(log.WaitFor("RecEnded()", mark, std::chrono::milliseconds(1500)), 0);
  // A list the camera cannot give (its valid flag clear) switches the polls to the single one.
  camera->tt.invalidAttentionList = true;
  EXPECT_GE(log.WaitFor("RecEnded()", mark, std::chrono::seconds(10)), 0);
}

TEST_F(ZeloV5Commands, SetsTheChannelAnswersItself) {
  struct Row {
    int16_t id;
    const char* value;
    int32_t status;
  } rows[] = {{1804, "ON", 11}, {1805, "9", 11}, {1805, "", 11}, {1805, "2", 0}, {1803, "300", 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.id) + " " + row.value);
    int32_t seq = 0;
    ASSERT_EQ(control->Set(row.id, row.value, &seq), S_OK);
    EXPECT_EQ(Status(seq), row.status);
  }
  EXPECT_EQ(Node()->nSaveHead, 2);  // 9 left it, 2 took it
}

TEST_F(ZeloV5Commands, TimeStampsOfAnInquireAllAndOfTheSaveFetch) {
  // Without time stamps the fetch ends at once and asks for nothing.
  ASSERT_EQ(camera->tt.Value("P_TMSENB"), "OFF");
  FetchTimeStamps();
  ASSERT_TRUE(WaitForState("RMC", "Ready"));
  EXPECT_TRUE(Head1().GetTimeStamps2().empty());

  camera->tt.Record(30);
  camera->tt.SetValue("P_TMSENB", {"ON"});
  ASSERT_EQ(control->InqAll(), S_OK);
  ASSERT_GE(log.WaitFor("InqAllEnd(0)", 0, std::chrono::seconds(60)), 0);
  EXPECT_EQ(Head1().Text(3060), "ON");
  // The inquire-all asked for the recorded block's first and last frame (and the first again).
  const auto stamps = Head1().GetTimeStamps();
  ASSERT_EQ(stamps.size(), 3u);
  const std::vector<int32_t> frames = {0, 29, 0};
  for (size_t i = 0; i < stamps.size(); ++i) {
    EXPECT_EQ(stamps[i].block, 0);
    EXPECT_EQ(stamps[i].frame, frames[i]);
    const auto bytes = v6cam::TimeStampBytes(0, frames[i]);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), stamps[i].area.begin())) << i;
  }
  // The save fetch: the save range's ends, into the save list.
  FetchTimeStamps();
  for (int i = 0; i < 250 && Head1().GetTimeStamps2().size() < 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto saved = Head1().GetTimeStamps2();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].frame, 0);
  EXPECT_EQ(saved[1].frame, 29);
  const auto last = v6cam::TimeStampBytes(0, 29);
  EXPECT_TRUE(std::equal(last.begin(), last.end(), saved[1].area.begin()));

  // A camera's text that is no stamp leaves the record empty.
  camera->tt.malformedStamps = true;
  Head1().ClearTimeStamps(true);
  FetchTimeStamps();
  for (int i = 0; i < 250 && Head1().GetTimeStamps2().size() < 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(WaitForState("RMC", "Ready"));
  const auto empty = Head1().GetTimeStamps2();
  ASSERT_EQ(empty.size(), 2u);
  for (const auto& e : empty)
    EXPECT_TRUE(std::all_of(e.area.begin(), e.area.end(), [](uint8_t b) { return b == 0; }));
}

// The save fetch asks for the event frames of an event recording after its block's save range;
// a recording whose method also names BURST is a burst recording and its event frames are not
// asked for. With a conversion rate the frames move onto those the conversion keeps (recorded at
// 1000, converted at 500: every second frame, the start and the events onto the next kept one).
TEST_F(ZeloV5Commands, TheSaveFetchAsksForEventFramesOfEventRecordingsOnly) {
  camera->tt.Record(30);
  camera->tt.SetValue("P_TMSENB", {"ON"});
  ASSERT_EQ(control->InqAll(), S_OK);
  ASSERT_GE(log.WaitFor("InqAllEnd(0)", 0, std::chrono::seconds(60)), 0);
  struct Row {
    const char* method;
    uint32_t rate;
    std::vector<int32_t> frames;
  } rows[] = {{"EVENT", 0, {0, 29, 5, 7}},
              {"BURST EVENT", 0, {0, 29}},
              {"NORMAL", 0, {0, 29}},
              {"EVENT", 500, {0, 28, 6, 8}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.method) + " " + std::to_string(row.rate));
    ASSERT_TRUE(WaitForState("RMC", "Ready"));
    Node()->fcParams.FcConvPps = row.rate;
    Head1().Update(ZeloFuncParamS(3502, "1000", 0));
    Head1().Update(ZeloFuncParamS(3038, row.method, 0));
    Head1().Update(ZeloFuncParamS(3032, "5 7", 0));
    Head1().ClearTimeStamps(true);
    FetchTimeStamps();
    for (int i = 0; i < 250 && Head1().GetTimeStamps2().empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(WaitForState("RMC", "Ready"));
    std::vector<int32_t> frames;
    for (const auto& stamp : Head1().GetTimeStamps2()) {
      EXPECT_EQ(stamp.block, 0);
      frames.push_back(stamp.frame);
    }
    EXPECT_EQ(frames, row.frames);
  }
}

}  // namespace
}  // namespace zelov56

namespace zelov56 {
namespace {

// Commands the camera never answers keep their send buffers until a late reply or the end of the
// link: with 16 × 4 buffers, once 64 commands are in flight the next set completes at once with 1
// (queue full) and the channel is back in Ready; a new connection has its buffers again.
// Nothing the camera answers may wait behind the unanswered sets, or its reply would give a
// buffer back at a moment of its own: the polls are stopped, and the connection does not take
// the camera for dead (and go on with the next command) while the buffers fill.
class ZeloV5InFlight : public testing::ConnectedControlOf<CZeloV5Ctrl> {
 protected:
  ZeloV5InFlight() {
    commandTimeout = 150;  // short: the commands are to time out
    pollPeriod = 100;
    sendBufCount = 16;
    sockReadTimeout = 120000;
  }
  // Stops the polls and sends sets that time out until one completes with 1 (no buffer left);
  // the number of sets that timed out before it.
  int FillTheBuffers(int buffers) {
    int32_t seq = 0;
    EXPECT_GE(log.WaitFor("ModeChanged(", 0, std::chrono::seconds(10)), 0);  // the first poll is over
    EXPECT_EQ(control->Set(1803, "-1", &seq), S_OK);
    EXPECT_EQ(Status(seq), 0);
    int timedOut = 0;
    for (; timedOut <= buffers; ++timedOut) {
      EXPECT_EQ(control->Set(1069, "7", &seq), S_OK);
      const int status = Status(seq);
      if (status != 7) {
        EXPECT_EQ(status, 1);
        break;
      }
    }
    return timedOut;
  }
  bool WaitForReady() {
    for (int i = 0; i < 250; ++i) {
      if (control->ThreadManager()->StateName("RMC") == "Ready") return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
};

TEST_F(ZeloV5InFlight, SixtyFourCommandsWithoutReplyMakeTheNextSetCompleteWithOne) {
  camera->tt.LeaveUnanswered("G_SEGCNT");
  EXPECT_EQ(FillTheBuffers(64), 64);
  int32_t seq = 0;
  const size_t mark = log.Size();
  ASSERT_EQ(control->Set(1069, "7", &seq), S_OK);
  EXPECT_EQ(Status(seq, mark), 1);
  EXPECT_TRUE(WaitForReady());

  camera->tt.LeaveUnanswered("");
  size_t at = log.Size();
  ASSERT_EQ(control->Disconnect(), S_OK);
  ASSERT_GE(log.WaitFor("Disconnected(", at), 0);
  at = log.Size();
  ASSERT_EQ(control->Connect(StandIn::kDevice, 1), S_OK);
  ASSERT_GE(log.WaitFor("Connected(0)", at), 0);
  ASSERT_EQ(control->Set(1069, "7", &seq), S_OK);
  EXPECT_EQ(Status(seq, at), 0);
}

class ZeloV5SixteenBuffers : public ZeloV5InFlight {
 protected:
  ZeloV5SixteenBuffers() { sendBufCount = 4; }
};

// A reply that comes after its command timed out gives the buffer back: once every buffer is
// taken, the camera answers the commands still waiting on the connection, and the next set is
// sent and answered on the same connection.
TEST_F(ZeloV5SixteenBuffers, LateRepliesGiveTheirBuffersBack) {
  camera->tt.HoldReplies("G_SEGCNT");
  EXPECT_EQ(FillTheBuffers(16), 16);
  ASSERT_TRUE(WaitForReady());
  int32_t seq = 0;
  ASSERT_EQ(control->Set(1069, "7", &seq), S_OK);
  EXPECT_EQ(Status(seq), 1);

  camera->tt.HoldReplies("");
  int status = 1;
  for (int i = 0; i < 50 && status == 1; ++i) {
    ASSERT_TRUE(WaitForReady());
    ASSERT_EQ(control->Set(1069, "7", &seq), S_OK);
    status = Status(seq);
    if (status == 1) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(status, 0);
}

class ZeloV5TwoHeads : public testing::ConnectedControlOf<CZeloV5Ctrl> {};

// A set of R_EXPMODE marks the next list's one head without the recording-settings bit with it;
// a general setting on one head reaches the other listed head.
TEST_F(ZeloV5TwoHeads, ExposureModeMarkerAndSharedSettings) {
  camera->tt.attentionHeads = {1, 2};
  ASSERT_GE(log.WaitFor("ModeChanged(", 0, std::chrono::seconds(10)), 0);
  // Both heads are listed once the first two-head list has been read; then no poll until the
  // marker is set.
  ASSERT_TRUE(HeadsListed());
  int32_t seq = 0;
  ASSERT_EQ(control->Set(1803, "-1", &seq), S_OK);
  EXPECT_EQ(Status(seq), 0);
  // No state marks the end of a poll under way as it stopped: a short pause lets its reports
  // come before the mark.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  size_t mark = log.Size();
  camera->tt.RaiseHeadAttention(1, 0x2000);  // head 1 has it; head 2 alone lacks it
  ASSERT_EQ(control->Set(2056, "1", &seq), S_OK);
  EXPECT_EQ(Status(seq), 0);
  ASSERT_EQ(control->Set(1803, "200", &seq), S_OK);
  EXPECT_EQ(Status(seq), 0);
  // Row 10 is reported for both heads: head 1 by the camera, head 2 by the marker.
  ASSERT_TRUE(log.WaitForCount("AttentionInqEnd(10)", 2, mark, std::chrono::seconds(10)));
  const auto events = log.Events();
  EXPECT_EQ(std::count(events.begin() + static_cast<long>(mark), events.end(), "AttentionInqEnd(10)"), 2);

  ASSERT_EQ(control->Set(1069, "7", &seq), S_OK);
  EXPECT_EQ(Status(seq), 0);
  for (int i = 0; i < 100 && control->ThreadManager()->GetNode(1)->Text(1069) != "7"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(control->ThreadManager()->GetNode(1)->Text(1069), "7");
}


// Two heads of one head group: the second head's inquire-all leaves the values the group
// shares to the first, and the end of the inquire-all copies the first head's answers to it.
TEST_F(ZeloV5TwoHeads, TheSecondHeadOfAGroupTakesTheSharedValuesOfTheFirst) {
  camera->tt.attentionHeads = {1, 2};
  ASSERT_GE(log.WaitFor("ModeChanged(", 0, std::chrono::seconds(10)), 0);
  // The camera's inquiries of R_MTBLK are counted (the relay is put in while no connection
  // talks to the camera).
  size_t mark = log.Size();
  ASSERT_EQ(control->Disconnect(), S_OK);
  ASSERT_GE(log.WaitFor("Disconnected(", mark), 0);
  auto asked = std::make_shared<std::atomic<int>>(0);
  camera->tt.relay = [asked](const std::string& name, char type, const std::vector<std::string>&,
                             std::vector<std::string>&) {
    if (name == "R_MTBLK" && type != 'S' && type != 'X') ++*asked;
    return false;
  };
  mark = log.Size();
  const int listedBefore = camera->tt.MultiHeadListsServed();
  ASSERT_EQ(control->Connect(StandIn::kDevice, 1), S_OK);
  ASSERT_GE(log.WaitFor("Connected(0)", mark), 0);
  ASSERT_GE(log.WaitFor("ModeChanged(", mark, std::chrono::seconds(10)), 0);
  ASSERT_TRUE(HeadsListed(listedBefore));
  CZeloTcpThreadManager* node = control->ThreadManager();
  node->GetNode(0)->key = node->GetNode(1)->key = 7;
  camera->tt.SetValue("R_MTBLK", {"5"});
  ASSERT_NE(node->GetNode(1)->Text(2034), "5");
  *asked = 0;
  mark = log.Size();
  ASSERT_EQ(control->InqAll(), S_OK);
  ASSERT_GE(log.WaitFor("InqAllEnd(0)", mark, std::chrono::seconds(60)), 0);
  EXPECT_EQ(asked->load(), 1);  // by the first head only
  EXPECT_EQ(node->GetNode(0)->Text(2034), "5");
  EXPECT_EQ(node->GetNode(1)->Text(2034), "5");
  control->Disconnect();
  log.WaitFor("Disconnected(", mark);
}
}  // namespace
}  // namespace zelov56

namespace zelov56 {
namespace {

// The end of the set-up, run on the test's thread with one recorder in the place of both the
// API thread and the channel's own queue, so that the recorder holds what the channel posts to
// either in the order it was posted. A client may send its first request as soon as the API
// thread has the connection; that request must find the first poll ahead of it, or an
// inquire-all of a camera polled for its heads' attentions runs before any head is listed and
// covers none of them (and nothing inquires them afterwards).
TEST(ZeloV5SetUpEnd, TheFirstPollIsQueuedBeforeTheConnectionIsReported) {
  testing::ZeloTestEnv::Get();
  testing::NullTarget target;
  CZeloTcpThreadManager node(ServerConfig::V5(), &target, "qv5 ", 1, "");
  auto recorders = testing::ReplaceWithRecorders(node, {"API", "RMC", "SIO", "IMC", "LIVE"});
  testing::RecorderThread* both = recorders[0];
  node.Start();
  auto channel = std::make_unique<CRmc>(&node);
  CRmc* rmc = channel.get();
  rmc->ConnectChannels();
  rmc->channels["RMC"] = rmc->channels["API"];
  std::unique_ptr<CVeyTTThread> ownRecorder = std::move(node.directory["RMC"]);
  node.directory["RMC"] = std::move(channel);
  CRmcHandler& h = rmc->handlerObject;
  h.current = &h.init;
  h.currentName = "Init";
  struct Opener : CVeyTTHandler {
    static void Run(CVeyTTHandler& handler, int32_t event, CMsgObject* m) { (handler.*&Opener::Dispatch)(event, m); }
  };
  CMsgObject done("RMC", 3);
  Opener::Run(h, 3, &done);  // the mode inquiry was answered
  EXPECT_STREQ(h.currentName.load(), "Ready");
  both->handler->queue.Post(CMsgObject("RMC", 9999), 5);
  ASSERT_TRUE(both->WaitFor(9999));
  EXPECT_EQ(both->Ids(), (std::vector<int32_t>{17, 1002, 9999}));
  std::unique_ptr<CVeyTTThread> rmcThread = std::move(node.directory["RMC"]);
  node.directory["RMC"] = std::move(ownRecorder);
  node.Stop();
}

}  // namespace
}  // namespace zelov56

namespace zelov56 {
namespace {

// Every QV model's inquire-all asks the camera for its own set and ends without a failure.
TEST(ZeloV5InquireAll, EveryModelsSetIsAnswered) {
  testing::ZeloTestEnv& env = testing::ZeloTestEnv::Get();
  const ServerConfig& config = ServerConfig::V5();
  env.SetDword(config.rmcKey, "Timeout", 1500);
  env.SetDword(config.rmcKey, "Poling", 200);
  // The model's own settings are asked for, the other models' not (a camera of another model is
  // planned as a DE-5, as the multiple-attention flag is set from the start).
  struct Row {
    const char* device;
    std::vector<std::string> asked, notAsked;
  } rows[] = {
      {"DA2_", {"G_AUTOARM", "P_EXPPTIME"}, {"G_TRIGIFEX", "G_CHP_SEL", "P_WFRAME"}},
      {"qv5 ", {"G_CHP_SEL", "P_CAMINFO"}, {"G_AUTOARM", "G_TRIGIFEX", "P_WFRAME", "P_EXPPTIME"}},
      {"qv8 ", {"G_TRIGIFEX", "P_WFRAME"}, {"G_AUTOARM", "G_CHP_SEL", "P_EXPPTIME"}},
      {"qv1 ", {"G_CHP_SEL"}, {"G_AUTOARM", "G_TRIGIFEX", "P_WFRAME", "P_EXPPTIME"}},
  };
  for (const Row& row : rows) {
    const char* device = row.device;
    SCOPED_TRACE(device);
    struct Inquiries {
      std::mutex lock;
      std::set<std::string> names;
    };
    auto inquiries = std::make_shared<Inquiries>();
    v6cam::Options options;
    options.family = v6cam::Family::V5;
    options.deviceType = device;
    options.ttdbFolder = testing::ZeloTestEnv::V5TtdbFolder();
    v6cam::V6Camera camera(options);
    camera.tt.relay = [inquiries](const std::string& name, char type, const std::vector<std::string>&,
                                  std::vector<std::string>&) {
      if (type != 'S' && type != 'X') {
        std::lock_guard guard(inquiries->lock);
        inquiries->names.insert(name);
      }
      return false;
    };
    ASSERT_TRUE(camera.Start()) << camera.Error();
    env.SetDword(config.registryKey, "FindUDPPort", camera.SearchPort());
    env.SetDword(config.registryKey, "FindWait", 200);
    ComPtr<CZeloV5Ctrl> control = makeObject<CZeloV5Ctrl>();
    ASSERT_EQ(control->finalConstruct(), S_OK);
    testing::EventLog log;
    ComPtr<testing::ControlEvents> sink = makeObject<testing::ControlEvents>(log, config.eventsIid);
    uint32_t cookie = 0;
    ASSERT_EQ(advise(control->asUnknown(), config.eventsIid, sink->asUnknown(), &cookie), S_OK);
    ASSERT_EQ(control->Connect(device, 1), S_OK);
    ASSERT_GE(log.WaitFor("Connected(0)"), 0);
    // The first list's mode bits are refreshed first; only the control's inquire-all is counted.
    ASSERT_GE(log.WaitFor("ModeChanged(", 0, std::chrono::seconds(10)), 0);
    {
      std::lock_guard guard(inquiries->lock);
      inquiries->names.clear();
    }
    const size_t mark = log.Size();
    ASSERT_EQ(control->InqAll(), S_OK);
    EXPECT_GE(log.WaitFor("InqAllEnd(0)", mark, std::chrono::seconds(60)), 0) << ::testing::PrintToString(log.Events());
    {
      std::lock_guard guard(inquiries->lock);
      for (const std::string& name : row.asked) EXPECT_EQ(inquiries->names.count(name), 1u) << name;
      for (const std::string& name : row.notAsked) EXPECT_EQ(inquiries->names.count(name), 0u) << name;
    }
    std::string value;
    EXPECT_EQ(control->Get(1017, &value), S_OK);
    EXPECT_EQ(value, device);
    control->Disconnect();
    log.WaitFor("Disconnected(", mark, std::chrono::seconds(10));
    unadvise(control->asUnknown(), config.eventsIid, cookie);
  }
  env.DeleteValue(config.rmcKey, "Timeout");
  env.DeleteValue(config.rmcKey, "Poling");
}

}  // namespace
}  // namespace zelov56
