// The API channel's state machine with stand-ins for the command, download and live-image
// channels that only record: each step posts one message (a request of the node manager or a
// report of a channel) and looks at the state reached, what the channel answered the container
// and what it sent to the other channels.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "zeloax3/API/Api.h"
#include "zeloax3/Threads/ChannelStub.h"
#include "zeloax3/Threads/ZeloThManage.h"
#include "zeloax3/tests/TestRig.h"

namespace zeloax3::testing {
namespace {

using namespace std::chrono_literals;
using S = ApiState;

// A response the channel gave: kind, parameter id, status.
struct Answer {
  std::int32_t kind, id, status;
  bool operator==(const Answer& o) const { return kind == o.kind && id == o.id && status == o.status; }
};
std::ostream& operator<<(std::ostream& out, const Answer& a) {
  return out << "{" << a.kind << ", " << a.id << ", " << a.status << "}";
}
using Answers = std::vector<Answer>;

class ApiHost : public TestHost {
 public:
  using TestHost::TestHost;
  void PostResponse(const ZeloRespParam& r) override {
    std::lock_guard guard(lock);
    // Kind 5 answers by its notice; DrpError keeps its number in the status column.
    const std::int32_t id = r.kind == kRespNotice && r.status == kNoticeError ? r.longValue : r.funcId;
    answers.push_back({r.kind, id, r.status});
    records.push_back(r);
  }
  bool MultiLiveStart() const override { return multiLive; }
  bool LiveAutoStart() const override { return autoStart; }
  Answers Take() {
    std::lock_guard guard(lock);
    Answers out;
    out.swap(answers);
    return out;
  }
  std::mutex lock;
  Answers answers;
  std::vector<ZeloRespParam> records;
  bool multiLive = false;
  bool autoStart = true;
};

// A working channel that records what reaches it and answers nothing by itself. The command
// channel's stand-in gives the command slots back unless told to hold them.
class Peer : public CChannelStub {
 public:
  Peer(const char* name, CZeloThreadManager* owner) : CChannelStub(name, owner, {name}) {}
  struct Seen {
    std::int32_t id;
    void* data;
    ZeloFuncParam value;  // of a command slot
  };
  std::vector<Seen> Take() {
    std::lock_guard guard(lock_);
    std::vector<Seen> out;
    out.swap(seen_);
    return out;
  }
  bool holdSlots = false;

 protected:
  void OnMessage(CMsgObject& message) override {
    Seen s{message.id, message.data, {}};
    if (std::string(name) == "RMC" && (message.id == 1032 || message.id == 1033 || message.id == 1035)) {
      auto* slot = static_cast<CIfApiRmc*>(message.data);
      if (slot && slot->value) node->EditRequest(slot->value, [&](ZeloFuncParam& v) { s.value = v; });
      if (slot && !holdSlots)
        dynamic_cast<CApiRequestSource*>(node->GetChannel("API"))->RequestRing().Release(slot);
    }
    std::lock_guard guard(lock_);
    seen_.push_back(s);
  }

 private:
  std::mutex lock_;
  std::vector<Seen> seen_;
};

class ApiChannel : public ::testing::Test {
 protected:
  void SetUp() override {
    host.channels = [this](const std::string& name, CZeloThreadManager* n) -> std::unique_ptr<CVeyTTThread> {
      if (name == "API") return nullptr;
      auto peer = std::make_unique<Peer>(name == "RMC" ? "RMC" : name == "IMC" ? "IMC" : name == "YC" ? "YC" : "DATAP", n);
      peers[name] = peer.get();
      return peer;
    };
    node = std::make_unique<CZeloScsiThreadManager>(&host, 1, CZeloConnectionNode("cam", "jdt4", "1", "127.0.0.1"), nullptr);
    api = dynamic_cast<CApi*>(node->FindChannel("API"));
    ASSERT_NE(api, nullptr);
    api->handler->Watch([this](const CMsgObject&) {
      std::lock_guard guard(lock_);
      ++handled_;
      changed_.notify_all();
    });
    node->StartThreads();
  }
  void TearDown() override { node->StopThreads(); }

  // Posts a message to the API channel and waits until it and everything the channel posted to
  // itself meanwhile have been handled.
  void Post(std::int32_t id, void* data = nullptr, const char* sender = nullptr) {
    std::unique_lock guard(lock_);
    const int before = handled_;
    node->GetChannelQueue("API")->Post(CMsgObject(sender, id, 0, data), kNormalPriority, true, false);
    ASSERT_TRUE(changed_.wait_for(guard, 5s, [&] { return handled_ > before; }));
    Settle(guard);
  }
  void Settle(std::unique_lock<std::mutex>& guard) {
    for (int quiet = 0; quiet < 3;) {
      const int seen = handled_;
      changed_.wait_for(guard, 15ms, [&] { return handled_ != seen; });
      quiet = handled_ == seen && node->GetChannelQueue("API")->Count() == 0 ? quiet + 1 : 0;
    }
  }
  // A request of the node manager.
  void Request(const char* action, ZeloFuncParam value) {
    std::unique_lock guard(lock_);
    const int before = handled_;
    ASSERT_TRUE(node->Request(action, &value));
    ASSERT_TRUE(changed_.wait_for(guard, 5s, [&] { return handled_ > before; }));
    Settle(guard);
  }
  // A reply of the command channel (1036, 1037, 1038, 1039), a notice (1040) or an end (1057).
  void Reply(std::int32_t id, ZeloFuncParam value) { Post(id, node->PushParameter(value), "RMC"); }
  void From(const char* channel, std::int32_t id, void* data = nullptr) { Post(id, data, channel); }

  std::vector<std::int32_t> Ids(const char* channel) {
    std::vector<std::int32_t> ids;
    for (const Peer::Seen& s : peers[channel]->Take()) ids.push_back(s.id);
    return ids;
  }
  void Connect() {
    Request("CONNECT", ZeloFuncParam());
    From("RMC", 1002);
    From("IMC", 1002);
    From("YC", 1002);
    ASSERT_EQ(api->CurrentState(), S::Ready);
    host.Take();
    for (const char* p : {"RMC", "IMC", "YC"}) peers[p]->Take();
  }
  ZeloFuncParam Catalogue(std::int32_t id) { return node->catalogue.Find(id); }
  bool CatalogueBool(std::int32_t id) { return Catalogue(id).boolValue != 0; }

  ApiHost host{TestEnv::Get().Folder("logs")};
  std::map<std::string, Peer*> peers;
  std::unique_ptr<CZeloScsiThreadManager> node;
  CApi* api = nullptr;

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  int handled_ = 0;
};

ZeloFuncParam Long(std::int32_t id, std::int32_t value, std::int32_t tag) { return ZeloFuncParamL(id, value, kStatusNew, tag); }
ZeloFuncParam Bool(std::int32_t id, bool value, std::int32_t tag) { return ZeloFuncParamB(id, value ? 1 : 0, kStatusNew, tag); }
ZeloFuncParam Replied(ZeloFuncParam v, std::int32_t status) {
  v.status = status;
  return v;
}

TEST(ApiEventMap, MessagesBecomeTheirEvents) {
  const auto& map = CApiHandler::EventMap();
  ASSERT_EQ(map.size(), 38u);
  EXPECT_EQ(map.front(), std::make_pair(1001, 1));
  EXPECT_EQ(map.back(), std::make_pair(1076, 46));
  std::map<std::int32_t, std::int32_t> lookup(map.begin(), map.end());
  EXPECT_EQ(lookup[1069], 40);  // not in numeric order
  EXPECT_EQ(lookup[1070], 39);
  EXPECT_EQ(lookup[1005], 31);
  EXPECT_EQ(lookup[1006], 31);
  EXPECT_EQ(lookup[1008], 17);
  EXPECT_STREQ(ApiStateName(S::FcSaveAbort), "SaveAbort");
  EXPECT_STREQ(ApiStateName(S::Idle), "Idle");
}

TEST_F(ApiChannel, ConnectRequestsAndDisconnect) {
  struct Step {
    const char* what;
    std::function<void()> act;
    S state;
    Answers answers;
  };
  const std::vector<Step> steps = {
      {"disconnect while idle", [&] { Request("DISCONNECT", {}); }, S::Idle, {{kRespDisconnected, 0, 3}}},
      {"inquire all while idle", [&] { Request("INQALL", Long(4009, 0, -1)); }, S::Idle, {{kRespInqAllEnd, 0, 3}}},
      {"set while idle", [&] { Request("SET", Long(2007, 1, 40)); }, S::Idle, {{kRespCommandEnd, 2007, 3}}},
      {"download while idle", [&] { Request("CTRL", ZeloFuncParamS(5004, "/x.pkv", kStatusNew, 41)); }, S::Idle,
       {{kRespCommandEnd, 1028, 3}}},
      {"conversion download while idle", [&] { Request("CTRL", ZeloFuncParamS(7000, "", kStatusNew, 39)); }, S::Idle,
       {{kRespCommandEnd, 1028, 3}}},
      {"connect", [&] { Request("CONNECT", {}); }, S::RMCConnect, {}},
      {"connect while connecting", [&] { Request("CONNECT", {}); }, S::RMCConnect, {{kRespConnected, 0, 1}}},
      {"inquiry while connecting", [&] { Request("INQ", Long(2007, 0, 42)); }, S::RMCConnect, {{kRespCommandEnd, 2007, 3}}},
      {"inquire all while connecting", [&] { Request("INQALL", Long(4009, 0, -1)); }, S::RMCConnect, {{kRespInqAllEnd, 0, 1}}},
      {"RMC connected", [&] { From("RMC", 1002); }, S::IMCConnect, {}},
      {"IMC connected", [&] { From("IMC", 1002); }, S::YCConnect, {}},
      {"YC connected", [&] { From("YC", 1002); }, S::Ready, {{kRespConnected, 0, 0}}},
      {"connect while connected", [&] { Request("CONNECT", {}); }, S::Ready, {{kRespConnected, 0, 2}}},
      {"mode already set", [&] { Request("CTRL", Long(1028, 0, 43)); }, S::Ready, {{kRespCommandEnd, 1028, 19}}},
      {"live off is no set", [&] { Request("SET", Bool(1021, false, 44)); }, S::Ready, {{kRespCommandEnd, 1021, 11}}},
      {"transfer switch is no set in Ready", [&] { Request("SET", Bool(1080, true, 45)); }, S::Ready,
       {{kRespCommandEnd, 1080, 11}}},
      {"loop is kept here", [&] { Request("SET", Bool(1022, true, 46)); }, S::Ready, {{kRespCommandEnd, 1022, 0}}},
      {"segment beyond the count", [&] { Request("SET", Long(3044, 1, 47)); }, S::Ready, {{kRespCommandEnd, 3044, 11}}},
      {"negative segment", [&] { Request("SET", Long(3044, -1, 48)); }, S::Ready, {{kRespCommandEnd, 3044, 11}}},
      {"a set goes to the camera", [&] { Request("SET", Long(2007, 5, 49)); }, S::Ready, {}},
      {"its reply", [&] { Reply(1037, Replied(Long(2007, 5, 49), 0)); }, S::Ready, {{kRespCommandEnd, 2007, 0}}},
      {"a reply nobody waits for", [&] { Reply(1037, Replied(Long(2007, 5, 49), 0)); }, S::Ready, {}},
      {"an inquiry", [&] { Request("INQ", Long(2008, 0, 50)); }, S::Ready, {}},
      {"its reply", [&] { Reply(1039, Replied(Long(2008, 3, 50), 0)); }, S::Ready, {{kRespInquiryEnd, 2008, 0}}},
      {"inquire all", [&] { Request("INQALL", Long(4009, 0, -1)); }, S::Ready, {}},
      {"inquire all while one is out", [&] { Request("INQALL", Long(4009, 0, -1)); }, S::Ready,
       {{kRespInqAllEnd, 0, 1}}},
      {"its end", [&] { Reply(1057, Replied(Long(4009, 0, -1), 0)); }, S::Ready, {{kRespInqAllEnd, 0, 0}}},
      {"inquire all once more", [&] { Request("INQALL", Long(4009, 0, -1)); }, S::Ready, {}},
      {"a channel is lost", [&] { From("RMC", 1004); }, S::YCDisconnect, {}},
      {"the inquire-all's end still answers it", [&] { Reply(1057, Replied(Long(4009, 2007, -1), 0)); },
       S::YCDisconnect, {{kRespInqAllEnd, 2007, 0}}},
      {"disconnect while disconnecting", [&] { Request("DISCONNECT", {}); }, S::YCDisconnect, {{kRespDisconnected, 0, 1}}},
      {"set while disconnecting", [&] { Request("SET", Long(2007, 1, 51)); }, S::YCDisconnect, {{kRespCommandEnd, 2007, 1}}},
      {"conversion download while disconnecting", [&] { Request("CTRL", ZeloFuncParamS(7000, "", kStatusNew, 52)); },
       S::YCDisconnect, {{kRespCommandEnd, 1028, 1}}},
      {"YC closed", [&] { From("YC", 1004); }, S::IMCDisconnect, {}},
      {"IMC closed", [&] { From("IMC", 1004); }, S::RMCDisconnect, {}},
      {"RMC closed", [&] { From("RMC", 1004); }, S::Idle, {{kRespDisconnected, 0, 0}}},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(api->CurrentState(), step.state) << step.what;
    EXPECT_EQ(host.Take(), step.answers) << step.what;
  }
  EXPECT_EQ(Ids("RMC"), (std::vector<std::int32_t>{1001, 1033, 1035, 1056, 1056, 1003}));
  EXPECT_EQ(Ids("IMC"), (std::vector<std::int32_t>{1001, 1003}));
  EXPECT_EQ(Ids("YC"), (std::vector<std::int32_t>{1001, 1003}));
  EXPECT_TRUE(node->PendingRequests().empty());  // every request was answered once
  EXPECT_EQ(node->connected, 0);
  EXPECT_TRUE(CatalogueBool(1022));
}

TEST_F(ApiChannel, AFailedConnectIsReportedAndTheChannelsAskedSoFarAreClosed) {
  Request("CONNECT", {});
  From("RMC", 1002);
  From("IMC", 1004);  // the download channel could not connect (no status of its own)
  EXPECT_EQ(api->CurrentState(), S::IMCDisconnect);
  EXPECT_EQ(host.Take(), (Answers{{kRespConnected, 0, 5}}));
  From("RMC", 1005, IntData(13));  // a status report while disconnecting is only logged
  From("IMC", 1004);
  From("RMC", 1004);
  EXPECT_EQ(api->CurrentState(), S::Idle);
  EXPECT_EQ(host.Take(), (Answers{{kRespDisconnected, 0, 0}}));
  EXPECT_EQ(Ids("YC"), std::vector<std::int32_t>{});  // never asked, never closed
  EXPECT_EQ(Ids("IMC"), (std::vector<std::int32_t>{1001, 1003}));
  // A status report while connecting is the Connected status.
  Request("CONNECT", {});
  From("RMC", 1005, IntData(13));
  EXPECT_EQ(host.Take(), (Answers{{kRespConnected, 0, 13}}));
}

TEST_F(ApiChannel, ModeCommandsFollowTheModeAtCommandStart) {
  Connect();
  Request("SET", Bool(1022, true, 60));  // loop on
  host.Take();
  Request("CTRL", Long(1028, 4, 61));  // play, sent as loop play
  std::vector<Peer::Seen> sent = peers["RMC"]->Take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].id, 1032);
  EXPECT_EQ(sent[0].value.longValue, 18);
  EXPECT_EQ(Catalogue(1028).longValue, 2);  // busy while the command is out
  Reply(1036, Replied(Long(1028, 18, 61), 5));  // refused
  EXPECT_EQ(host.Take(), (Answers{{kRespCommandEnd, 1028, 5}}));
  EXPECT_EQ(Catalogue(1028).longValue, 0);  // restored
  // The camera's mode notice: REC starts a recording, its end is a notice of its own.
  ZeloFuncParam rec = Long(1028, 7, -1);
  rec.status = 10010;
  Reply(1040, rec);
  ZeloFuncParam end = Long(1028, 20, -1);
  end.status = 10010;
  Reply(1040, end);
  EXPECT_EQ(host.Take(), (Answers{{kRespNotice, 1028, 10010}, {kRespNotice, 1028, 10010}}));
  EXPECT_EQ(Catalogue(1028).longValue, 7);  // the end notice is no mode
  EXPECT_EQ(api->ModeAtCommandStart(), 7);
  // A changed parameter is reported, an unchanged one is not.
  ZeloFuncParam gain = Long(2007, 9, -1);
  gain.status = 10009;
  Reply(1040, gain);
  Reply(1040, gain);
  EXPECT_EQ(host.Take(), (Answers{{kRespNotice, 2007, 10009}}));
  EXPECT_TRUE(node->PendingRequests().empty());
}

TEST_F(ApiChannel, AllSlotsLentAnswersBusyAtOnce) {
  Connect();
  peers["RMC"]->holdSlots = true;
  for (int i = 0; i < static_cast<int>(CApi::kSlotCount); ++i) Request("SET", Long(2007, i, 100 + i));
  EXPECT_TRUE(host.Take().empty());
  Request("SET", Long(2007, 99, 200));
  EXPECT_EQ(host.Take(), (Answers{{kRespCommandEnd, 2007, 1}}));
  Request("CTRL", Long(1028, 5, 201));
  EXPECT_EQ(host.Take(), (Answers{{kRespCommandEnd, 1028, 1}}));
  EXPECT_EQ(Catalogue(1028).longValue, 0);  // the mode is not left busy
  Request("INQ", Long(2008, 0, 202));
  EXPECT_EQ(host.Take(), (Answers{{kRespCommandEnd, 2008, 1}}));
  for (const Peer::Seen& s : peers["RMC"]->Take()) EXPECT_NE(s.data, nullptr);  // never a null slot
}

TEST_F(ApiChannel, AResumeWithoutASlotForTheHeadSelectionEndsBusy) {
  host.autoStart = false;
  Connect();
  Request("SET", Bool(1021, true, 90));
  Reply(1037, Replied(Bool(1021, true, 90), 0));
  From("YC", 1024);
  ASSERT_EQ(api->CurrentState(), S::LiveSuspend);
  host.Take();
  peers["RMC"]->holdSlots = true;
  for (int i = 0; i < static_cast<int>(CApi::kSlotCount); ++i) Request("SET", Long(2007, i, 100 + i));
  host.Take();
  node->multiHead = 1;  // a camera of several heads selects the head's channel first
  Request("SET", Bool(1080, true, 91));
  EXPECT_EQ(api->CurrentState(), S::LiveSuspend);
  EXPECT_EQ(host.Take(), (Answers{{kRespCommandEnd, 1080, 1}}));
  EXPECT_EQ(node->FindParameter(1080), nullptr);
  node->multiHead = 0;
}

TEST_F(ApiChannel, LiveStartsSuspendsResumesAndStopsForADisconnect) {
  Connect();
  Request("SET", Bool(1021, true, 70));
  EXPECT_EQ(api->CurrentState(), S::LiveStart);
  EXPECT_EQ(Ids("RMC"), std::vector<std::int32_t>{1033});
  Reply(1037, Replied(Bool(1021, true, 70), 0));
  EXPECT_EQ(Ids("YC"), std::vector<std::int32_t>{1026});
  From("YC", 1024);  // the view is open: the request ends, auto start resumes the view
  EXPECT_EQ(api->CurrentState(), S::LiveSuspend);
  EXPECT_EQ(host.Take(), (Answers{{kRespCommandEnd, 1021, 0}, {kRespNextLive, 0, -1}}));
  EXPECT_EQ(Ids("YC"), std::vector<std::int32_t>{1070});
  From("YC", 1071);
  EXPECT_EQ(api->CurrentState(), S::Live);
  EXPECT_TRUE(CatalogueBool(1021));
  EXPECT_TRUE(CatalogueBool(1080));
  Request("CTRL", ZeloFuncParamS(7000, "", kStatusNew, 72));  // no download while live
  EXPECT_EQ(host.Take(), (Answers{{kRespCommandEnd, 1028, 1}}));
  // The rotation suspends the node with its own entry (tag 0) and hears its end.
  ZeloFuncParamB entry(1080, 0, kStatusNew, 0);
  Post(1033, &entry, "RespCtrl");
  EXPECT_EQ(Ids("YC"), std::vector<std::int32_t>{1068});
  From("YC", 1069);
  EXPECT_EQ(api->CurrentState(), S::LiveSuspend);
  Answers answers = host.Take();
  ASSERT_EQ(answers, (Answers{{kRespCommandEnd, 1080, 0}, {kRespNextLive, 0, -1}}));
  EXPECT_EQ(host.records[host.records.size() - 2].sequence, 0);
  // The rotation's next suspend comes before the resume it asked for has ended: it is carried
  // out once the view runs again.
  ZeloFuncParamB resume(1080, 1, kStatusNew, 0), suspend(1080, 0, kStatusNew, 0);
  node->GetChannelQueue("API")->Post(CMsgObject("RespCtrl", 1033, 0, &resume), kNormalPriority, true, false);
  Post(1033, &suspend, "RespCtrl");
  EXPECT_EQ(Ids("YC"), std::vector<std::int32_t>{1070});
  From("YC", 1071);
  EXPECT_EQ(Ids("YC"), std::vector<std::int32_t>{1068});
  From("YC", 1069);
  EXPECT_EQ(api->CurrentState(), S::LiveSuspend);
  EXPECT_FALSE(CatalogueBool(1080));
  host.Take();
  // A disconnect while live stops live first.
  Request("DISCONNECT", {});
  EXPECT_EQ(api->CurrentState(), S::LiveStop);
  EXPECT_TRUE(api->DisconnectAfterLive());
  Request("SET", Long(2007, 1, 71));  // busy while live stops
  EXPECT_EQ(host.Take(), (Answers{{kRespCommandEnd, 2007, 1}}));
  std::vector<Peer::Seen> stop = peers["RMC"]->Take();
  ASSERT_EQ(stop.size(), 1u);
  EXPECT_EQ(stop[0].value.funcId, 1021);
  EXPECT_EQ(stop[0].value.boolValue, 0);
  Reply(1037, Replied(stop[0].value, 0));
  EXPECT_EQ(Ids("YC"), std::vector<std::int32_t>{1031});
  From("YC", 1025);  // closed: Ready, then the disconnect that waited
  EXPECT_EQ(api->CurrentState(), S::YCDisconnect);
  EXPECT_FALSE(CatalogueBool(1021));
  EXPECT_FALSE(api->DisconnectAfterLive());
}

TEST_F(ApiChannel, DownloadRequestsAreCheckedAndBusyStatesAnswerAtOnce) {
  Connect();
  Request("CTRL", ZeloFuncParamS(5004, "/no/such/folder/rec.pkv", kStatusNew, 80));
  EXPECT_EQ(api->CurrentState(), S::Ready);
  EXPECT_EQ(host.Take(), (Answers{{kRespCommandEnd, 1028, 27}, {kRespNotice, 102, 10016}}));
  // A download with format conversion has no output folder until its settings exist.
  Request("CTRL", ZeloFuncParamS(7000, "", kStatusNew, 79));
  EXPECT_EQ(api->CurrentState(), S::Ready);
  EXPECT_EQ(host.Take(), (Answers{{kRespCommandEnd, 1028, 27}, {kRespNotice, 102, 10016}}));
  const std::string folder = TestEnv::Get().Folder("downloads");
  Request("CTRL", ZeloFuncParamS(5004, folder + "/rec.pkv", kStatusNew, 81));
  EXPECT_EQ(api->CurrentState(), S::SaveInit);
  std::vector<Peer::Seen> mode = peers["RMC"]->Take();
  ASSERT_EQ(mode.size(), 1u);
  EXPECT_EQ(mode[0].id, 1032);
  EXPECT_EQ(mode[0].value.longValue, 8);
  EXPECT_TRUE(node->saving);
  Request("INQALL", Long(4009, 0, -1));  // answered busy, no longer left waiting
  EXPECT_EQ(host.Take(), (Answers{{kRespInqAllEnd, 0, 1}}));
  ZeloFuncParam save = Long(1028, 8, -1);
  save.status = 10010;
  Reply(1040, save);  // the camera is in mode 8: the file is opened
  EXPECT_EQ(api->CurrentState(), S::ImcOpen);
  EXPECT_EQ(Ids("IMC"), std::vector<std::int32_t>{1009});
  host.Take();
  Request("SET", Long(2007, 1, 82));
  Request("INQ", Long(2007, 0, 83));
  Request("INQALL", Long(4009, 0, -1));
  EXPECT_EQ(host.Take(), (Answers{{kRespCommandEnd, 2007, 1}, {kRespCommandEnd, 2007, 1}, {kRespInqAllEnd, 0, 1}}));
  From("IMC", 1011);  // the file could not be opened
  EXPECT_EQ(api->CurrentState(), S::Ready);
  EXPECT_EQ(host.Take(), (Answers{{kRespCommandEnd, 1028, CApi::kStatusSaveRefused}}));
  EXPECT_FALSE(node->saving);
  // A download that a lost channel ends before it runs leaves no download behind.
  Request("CTRL", ZeloFuncParamS(5004, folder + "/rec2.pkv", kStatusNew, 84));
  EXPECT_EQ(api->CurrentState(), S::SaveInit);
  for (const char* channel : {"RMC", "YC", "IMC", "RMC"}) From(channel, 1004);
  EXPECT_EQ(api->CurrentState(), S::Idle);
  EXPECT_FALSE(node->saving);
}

TEST_F(ApiChannel, ProgressOutsideTheSavingStatesIsDroppedAndReleased) {
  // The download channel's progress (1022, parameter 5007 in the node's transit list) in states
  // that take none: no Saving, and nothing left behind in the transit list.
  Connect();
  const std::string folder = TestEnv::Get().Folder("downloads");
  std::int32_t sequence = 0;
  auto progress = [&] {
    const ZeloFuncParamQ value(5007, 65536, 0, kStatusNew, ++sequence);
    From("IMC", 1022, node->PushParameter(value));
    EXPECT_FALSE(node->ReleaseParameter(value)) << "left in transit in state " << static_cast<int>(api->CurrentState());
  };
  progress();  // Ready
  Request("CTRL", ZeloFuncParamS(5004, folder + "/rec.pkv", kStatusNew, 81));
  ASSERT_EQ(api->CurrentState(), S::SaveInit);
  progress();
  ZeloFuncParam save = Long(1028, 8, -1);
  save.status = 10010;
  Reply(1040, save);
  ASSERT_EQ(api->CurrentState(), S::ImcOpen);
  progress();
  for (const Answer& a : host.Take()) EXPECT_NE(a.kind, kRespSaving);
}

TEST_F(ApiChannel, ErrorRecordsBecomeDrpErrorsByTheirCode) {
  Connect();
  node->ReportError("T", ulvoException("f", 1, 0, 5, "system"), true);
  node->ReportError("T", ulvoException("f", 2, 1 << 24, 0, "device"), true);
  node->ReportError("T", ulvoException("f", 3, 703, 0, "link"), true);
  Post(9999, nullptr, "T");  // an event no state knows: it passes after the three reports
  std::vector<ZeloRespParam> records;
  {
    std::lock_guard guard(host.lock);
    for (const ZeloRespParam& r : host.records)
      if (r.kind == kRespNotice && r.status == kNoticeError) records.push_back(r);
  }
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].shortValue, 1);
  EXPECT_EQ(records[0].longValue, 5);
  EXPECT_EQ(records[0].text.str(), "system");
  EXPECT_EQ(records[1].shortValue, 3);
  EXPECT_EQ(records[2].shortValue, 2);
  EXPECT_EQ(records[2].longValue, 703);
}

}  // namespace
}  // namespace zeloax3::testing
