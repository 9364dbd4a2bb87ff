// The API thread's state sets, driven through scripted channel queues: the node's command,
// recording-data and live channels are recorders, requests come through the thread manager as
// the control sends them, and the channels' answers are posted by hand. The QV set's live and
// save states, a lost link during a save, the conversion save's time-stamp step, and what both
// sets do with a camera's stop-save notice while no save runs.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <thread>

#include "zelov56/API/Api.h"
#include "zelov56/API/ZeloResp.h"
#include "zelov56/LIVE/LiveInfoBlock.h"
#include "zelov56/Threads/ZeloThManage.h"
#include "zelov56/tests/EventLog.h"
#include "zelov56/tests/NullTarget.h"
#include "zelov56/tests/RecorderThread.h"
#include "zelov56/tests/ZeloTestEnv.h"

namespace zelov56 {
namespace {

using testing::RecorderThread;

class LogTarget : public testing::NullTarget {
 public:
  explicit LogTarget(testing::EventLog& log) : log_(log) {}
  void OnConnected(int32_t s) override { log_.Add("Connected(" + std::to_string(s) + ")"); }
  void OnDisconnected(int32_t s) override { log_.Add("Disconnected(" + std::to_string(s) + ")"); }
  void OnCommandEnd(int32_t id, int32_t s, int32_t) override {
    log_.Add("CommandEnd(" + std::to_string(id) + "," + std::to_string(s) + ")");
  }
  void OnSaveEnd() override { log_.Add("SaveEnd"); }
  void OnFcEnd() override { log_.Add("FcEnd"); }
  void OnDrpError(int32_t type, int32_t s, const std::string&) override {
    log_.Add("DrpError(" + std::to_string(type) + "," + std::to_string(s) + ")");
  }

 private:
  testing::EventLog& log_;
};

// A node whose API thread starts in Ready with recorders for RMC, IMC and LIVE.
class ApiNode {
 public:
  explicit ApiNode(const ServerConfig& config) : target_(log), manager(config, &target_, "qv5 ", 1, "") {
    auto recorders = testing::ReplaceWithRecorders(manager, {"RMC", "IMC", "LIVE"});
    rmc = recorders[0], imc = recorders[1], live = recorders[2];
    manager.Start();
    // Nothing is queued yet: the machine is put in Ready before the first message (the queue's
    // lock orders this before the thread's next look at its state).
    auto* handler = static_cast<CApiHandler*>(manager.Find("API")->handler);
    handler->current = &handler->ready;
    handler->currentName = "Ready";
    manager.connected = true;
  }
  ~ApiNode() { manager.Stop(); }

  // A request as the control sends it.
  int32_t Ctrl(int32_t id, const char* text = "") { return manager.Request("CTRL", ZeloFuncParamS(id, text, -1)); }
  // A message of a channel to the API thread.
  void From(const char* sender, int32_t id, void* data = nullptr) {
    manager.Find("API")->handler->queue.Post(CMsgObject(sender, id, 0, data), 5);
  }
  // Waits until the API thread is in the named state.
  bool In(const std::string& state) {
    for (int i = 0; i < 250; ++i) {
      if (manager.StateName("API") == state) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // Every message before this one has been handled: an inquiry reaches RMC.
  void Settle() {
    const size_t before = rmc->Count();
    manager.Request("INQ", ZeloFuncParamN(1801, -1));
    for (int i = 0; i < 250 && rmc->Count() == before; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  bool Has(RecorderThread* channel, int32_t id, size_t from = 0) {
    return channel->WaitFor(id, nullptr, from, std::chrono::seconds(5));
  }

  testing::EventLog log;
  RecorderThread *rmc = nullptr, *imc = nullptr, *live = nullptr;

 private:
  LogTarget target_;

 public:
  CZeloTcpThreadManager manager;
};

struct Script {
  const char* name;
  std::function<void(ApiNode&)> run;
};

// Ready -> the state of a save (Save) or of live images (Live), as the control starts them.
void ToSave(ApiNode& n) {
  n.Ctrl(5004);
  ASSERT_TRUE(n.In("Save"));
  ASSERT_TRUE(n.Has(n.imc, 1012));
}
void ToLive(ApiNode& n) {
  n.Ctrl(5002);
  ASSERT_TRUE(n.In("Live"));
  ASSERT_TRUE(n.Has(n.live, 1017));
}

const Script kQvScripts[] = {
    {"a live start during a save starts the images beside it, and their end returns to Save",
     [](ApiNode& n) {
       ToSave(n);
       const size_t mark = n.live->Count();
       n.Ctrl(5002);
       ASSERT_TRUE(n.In("IntDispSave"));
       EXPECT_TRUE(n.Has(n.live, 1017, mark));
       EXPECT_TRUE(n.manager.IsSaving());
       n.From("LIVE", 1021);
       EXPECT_TRUE(n.In("Save"));
       EXPECT_TRUE(n.manager.IsSaving());
     }},
    {"a save during live images runs beside them, and its end returns to Live", [](ApiNode& n) {
       ToLive(n);
       n.manager.Request("CTRL", ZeloFuncParamS(5004, "take.pkv", -1));
       ASSERT_TRUE(n.In("IntDispSave"));
       CMsgObject save;
       ASSERT_TRUE(n.imc->WaitFor(1012, &save));
       ASSERT_NE(save.data, nullptr);  // the save needs its request (the file name)
       EXPECT_EQ(static_cast<ZeloFuncParam*>(save.data)->strValue, "take.pkv");
       EXPECT_TRUE(n.manager.IsSaving());
       // The camera stops the save: READY while saving is a stop-save.
       n.manager.Request("CTRL", ZeloFuncParamS(1502, "READY", -1));
       EXPECT_TRUE(n.Has(n.imc, 1015));
       n.From("IMC", 1016);
       EXPECT_TRUE(n.In("Live"));
       EXPECT_GE(n.log.WaitFor("SaveEnd"), 0);
       EXPECT_GE(n.log.WaitFor("CommandEnd(5006,0)"), 0);
       EXPECT_FALSE(n.manager.IsSaving());
     }},
    {"a lost link during a save goes straight to Idle", [](ApiNode& n) {
       ToSave(n);
       n.From("RMC", 1023);
       EXPECT_TRUE(n.In("Idle"));
       EXPECT_GE(n.log.WaitFor("Disconnected(0)"), 0);
       EXPECT_FALSE(n.manager.IsSaving());
       EXPECT_FALSE(n.manager.connected);
     }},
    {"a lost link during live images and a save goes straight to Idle", [](ApiNode& n) {
       ToSave(n);
       n.Ctrl(5002);
       ASSERT_TRUE(n.In("IntDispSave"));
       n.From("RMC", 1023);
       EXPECT_TRUE(n.In("Idle"));
       EXPECT_GE(n.log.WaitFor("Disconnected(0)"), 0);
     }},
    {"a disconnect during live images stops them first; their end disconnects", [](ApiNode& n) {
       ToLive(n);
       const size_t mark = n.live->Count();
       n.manager.Request("DISCONNECT", ZeloFuncParam());
       EXPECT_TRUE(n.Has(n.live, 1020, mark));
       EXPECT_EQ(n.manager.StateName("API"), "Live");
       n.From("LIVE", 1021);
       EXPECT_TRUE(n.In("Ready"));
       EXPECT_TRUE(n.Has(n.rmc, 1022));
     }},
    {"a conversion save asks for the time stamps; with them it starts, and ends with FcEnd",
     [](ApiNode& n) {
       n.Ctrl(7000);
       ASSERT_TRUE(n.In("InqFcSaveTmsDat"));
       EXPECT_TRUE(n.Has(n.rmc, 1037));
       n.From("RMC", 1038, IntData(1));
       ASSERT_TRUE(n.In("Save"));  // the conversion save's state has the save's name
       CMsgObject start;
       ASSERT_TRUE(n.imc->WaitFor(1031, &start));
       ASSERT_NE(start.data, nullptr);
       EXPECT_EQ(static_cast<ZeloFuncParam*>(start.data)->nParamID, 7000);
       EXPECT_TRUE(n.manager.IsSaving());
       n.From("IMC", 1034, n.manager.AddReply(ZeloFuncParamL(7001, 5, 0)));
       EXPECT_TRUE(n.In("Ready"));
       EXPECT_GE(n.log.WaitFor("FcEnd"), 0);
       EXPECT_FALSE(n.manager.IsSaving());
     }},
    {"a conversion save without time stamps returns to Ready without FcEnd", [](ApiNode& n) {
       n.Ctrl(7000);
       ASSERT_TRUE(n.In("InqFcSaveTmsDat"));
       n.From("RMC", 1038);
       EXPECT_TRUE(n.In("Ready"));
       EXPECT_GE(n.log.WaitFor("CommandEnd(7000,"), 0);
       n.Settle();
       EXPECT_FALSE(n.log.Contains("FcEnd"));
     }},
    {"message 1026 and the waiting state's 1049 are ignored; errors in Save are raised unfiltered",
     [](ApiNode& n) {
       ToSave(n);
       n.From("RMC", 1026);
       n.From("RMC", 1049);
       NodeErrorRecord error{"x", 1, 405, 0, "gone"};
       n.From("", 1025, &error);
       n.Settle();
       EXPECT_EQ(n.manager.StateName("API"), "Save");
       EXPECT_GE(n.log.WaitFor("DrpError(1,405)"), 0);
     }},
    {"requests a state cannot run are refused with 23", [](ApiNode& n) {
       ToLive(n);
       n.Ctrl(5002);  // live images run already
       EXPECT_GE(n.log.WaitFor("CommandEnd(5002,23)"), 0);
       n.From("LIVE", 1021);
       ASSERT_TRUE(n.In("Ready"));
       n.Ctrl(5003);  // nothing to stop
       EXPECT_GE(n.log.WaitFor("CommandEnd(5003,23)"), 0);
     }},
};

class ZeloQvApiStates : public ::testing::TestWithParam<Script> {};

TEST_P(ZeloQvApiStates, Script) {
  testing::ZeloTestEnv::Get();
  ApiNode node(ServerConfig::V5());
  GetParam().run(node);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ZeloQvApiStates, ::testing::ValuesIn(kQvScripts), [](const auto& info) {
  return "Script" + std::to_string(info.index);
});

// A camera's notice that a save stopped, while no save runs, ends nothing: the end of the save
// it asks for is a bare event number, not a request to refuse (the thread read it as a record).
TEST(ZeloApiStates, AStopSaveNoticeOutsideASaveIsHarmlessInBothSets) {
  testing::ZeloTestEnv::Get();
  for (const ServerConfig* config : {&ServerConfig::V6(), &ServerConfig::V5()}) {
    SCOPED_TRACE(config->serverName);
    ApiNode node(*config);
    node.From("RMC", 1009, node.manager.AddReply(ZeloFuncParamS(5006, "", kNoticeParameterChanged)));
    node.Settle();
    EXPECT_EQ(node.manager.StateName("API"), "Ready");
    EXPECT_FALSE(node.log.Contains("CommandEnd(5006,23)"));
  }
}

// The QV server's API thread traces the messages it takes as [APP], the WK server's under the
// thread's own name.
TEST(ZeloApiStates, MessageTraceTagFollowsTheServer) {
  testing::ZeloTestEnv& env = testing::ZeloTestEnv::Get();
  for (const ServerConfig* config : {&ServerConfig::V6(), &ServerConfig::V5()}) {
    SCOPED_TRACE(config->serverName);
    env.SetDword(config->registryKey, "EnableActLog", 1);
    std::string path;
    {
      ApiNode node(*config);
      path = node.manager.LogFolder() + "ActNode.log";
      node.Settle();
    }
    env.DeleteValue(config->registryKey, "EnableActLog");
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    std::filesystem::remove(path);
    const bool qv = config == &ServerConfig::V5();
    EXPECT_NE(text.str().find(qv ? "[APP]     ev: " : "[API]     ev: "), std::string::npos);
    EXPECT_EQ(text.str().find(qv ? "[API]     ev: " : "[APP]     ev: "), std::string::npos);
  }
}

}  // namespace
}  // namespace zelov56
