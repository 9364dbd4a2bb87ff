// The node's thread manager: construction from the registry (missing values refuse it), the
// log folder rules, numbering and routing of requests to the API thread, start order, the
// error ring and the request and reply lists.

#include <gtest/gtest.h>

#include <tuple>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "zelov56/Threads/ZeloThManage.h"
#include "zelov56/tests/NullTarget.h"
#include "zelov56/tests/ZeloTestEnv.h"

namespace zelov56 {
namespace {

using testing::ZeloTestEnv;
constexpr const char* kKey = "SOFTWARE\\VEY\\ZELO_V6";

// A node whose threads are made but never started: what Request posts stays in the queues.
struct Node {
  explicit Node(const std::string& device = "wk1 ", int number = 1, const std::string& path = "",
                const ServerConfig& config = ServerConfig::V6())
      : manager(config, &target, device, number, path) {}

  // The messages queued for the API thread: (id, record).
  std::vector<std::pair<int32_t, ZeloFuncParam*>> ApiMessages() {
    std::vector<std::pair<int32_t, ZeloFuncParam*>> out;
    CMsgObject m;
    while (manager.Find("API")->handler->queue.Pop(m))
      out.emplace_back(m.id, static_cast<ZeloFuncParam*>(m.data));
    return out;
  }

  testing::NullTarget target;
  CZeloTcpThreadManager manager;
};

TEST(ZeloThreadManager, RequestsAreNumberedAndRoutedWithHeadSelection) {
  ZeloTestEnv::Get();
  Node node;
  auto& m = node.manager;

  m.nCamHead = 2;
  // A set of a live setting of the server posts only the set.
  EXPECT_EQ(m.Request("SET", ZeloFuncParamW(1802, 5, -1)), 1);
  auto msgs = node.ApiMessages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].first, 1005);
  EXPECT_EQ(msgs[0].second->nStatus, kRequestSet);
  EXPECT_EQ(msgs[0].second->nCamHead, 2);

  // Any other set first selects the head: numbers n and n + 1, n + 1 returned.
  EXPECT_EQ(m.Request("SET", ZeloFuncParamS(1800, "x", -1)), 3);
  msgs = node.ApiMessages();
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_EQ(msgs[0].second->nParamID, 4007);
  EXPECT_EQ(msgs[0].second->lValue, 2);
  EXPECT_EQ(msgs[0].second->nSeqNo, 2);
  EXPECT_EQ(msgs[1].second->nParamID, 1800);
  EXPECT_EQ(msgs[1].second->nSeqNo, 3);

  // PLAY and LOOP select the head, compared exactly; head 0 selects nothing.
  struct Case {
    int32_t head;
    const char* mode;
    size_t messages;
  } cases[] = {{0, "PLAY", 1}, {1, "play", 1}, {1, "LOOP", 2}, {3, "VIEW", 1}};
  for (const Case& c : cases) {
    m.nCamHead = c.head;
    m.Request("CTRL", ZeloFuncParamS(1502, c.mode, -1));
    msgs = node.ApiMessages();
    ASSERT_EQ(msgs.size(), c.messages) << c.mode;
    EXPECT_EQ(msgs.back().first, 1003);
  }
  // A camera-mode control without a text is refused before anything is posted.
  EXPECT_THROW(m.Request("CTRL", ZeloFuncParamN(1502, -1)), ZeloParamError);
  EXPECT_TRUE(node.ApiMessages().empty());

  // Control ids and their messages; stop-saving posts a record of its own.
  const std::pair<int32_t, int32_t> routes[] = {{5002, 1017}, {5003, 1020}, {5004, 1012},
                                                {7000, 1031}, {5005, 1003}, {5006, 1015}};
  for (auto [id, message] : routes) {
    ZeloFuncParamS record(id, "READY", -1);
    const int32_t seq = m.Request("CTRL", record);
    msgs = node.ApiMessages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].first, message);
    EXPECT_EQ(msgs[0].second->nSeqNo, seq);
    EXPECT_EQ(msgs[0].second->nStatus, kRequestControl);
    if (id == 5006) {
      EXPECT_EQ(msgs[0].second->strValue, "");  // not the caller's record
    }
    EXPECT_NE(msgs[0].second, &record);
  }
  m.nCamHead = 0;
  EXPECT_EQ(m.Request("INQALL", ZeloFuncParamN(5001, -1)), 0);
  EXPECT_EQ(m.Request("CONNECT", ZeloFuncParam()), 0);
  EXPECT_EQ(m.Request("DISCONNECT", ZeloFuncParam()), 0);
  msgs = node.ApiMessages();
  ASSERT_EQ(msgs.size(), 3u);
  EXPECT_EQ(msgs[0].first, 1010);
  EXPECT_EQ(msgs[0].second->nStatus, kRequestInquiry);
  EXPECT_EQ(msgs[1].first, 1001);
  EXPECT_EQ(msgs[1].second, &m.connectRecord);
  EXPECT_EQ(msgs[2].first, 1022);

  // A request name the node does not know posts nothing and gives -1, with or without a head.
  for (int32_t head : {0, 2}) {
    m.nCamHead = head;
    for (const char* name : {"", "set", "PAUSE", "INQUIRY"}) {
      EXPECT_EQ(m.Request(name, ZeloFuncParamS(1800, "x", -1)), -1) << name;
      EXPECT_TRUE(node.ApiMessages().empty()) << name;
    }
  }
}

// The routing rules in which the servers differ: a return to READY during a save, the save head
// ahead of a save with conversion, and the ids that stop a save.
TEST(ZeloThreadManager, RoutingRulesFollowTheServer) {
  ZeloTestEnv::Get();
  struct Row {
    const char* what;
    bool saving;
    int32_t head, saveHead;
    int32_t id;
    const char* text;
    // The messages posted (id, parameter, camera head) for V6 and for V5.
    std::vector<std::tuple<int32_t, int32_t, int32_t>> v6, v5;
  };
  const Row rows[] = {
      {"READY while saving", true, 1, 0, 1502, "READY", {{1003, 1502, 1}}, {{1015, 5006, -1}}},
      {"READY while not saving", false, 1, 0, 1502, "READY", {{1003, 1502, 1}}, {{1003, 1502, 1}}},
      {"VIEW while saving", true, 2, 0, 1502, "VIEW", {{1003, 1502, 2}}, {{1003, 1502, 2}}},
      {"FcSave with save head 3, head 1", false, 1, 3, 7000, "/d",
       {{1031, 7000, 1}}, {{1005, 4007, 3}, {1031, 7000, 1}}},
      {"FcSave without a save head", false, 1, 0, 7000, "/d", {{1031, 7000, 1}}, {{1031, 7000, 1}}},
      {"5006 stops the save", false, 0, 0, 5006, "READY", {{1015, 5006, -1}}, {{1015, 5006, -1}}},
      {"5007", false, 0, 0, 5007, "READY", {{1015, 5007, -1}}, {{1003, 5007, 0}}},
  };
  for (const ServerConfig* config : {&ServerConfig::V6(), &ServerConfig::V5()}) {
    Node node("wk1 ", 1, "", *config);
    auto& m = node.manager;
    for (const Row& r : rows) {
      SCOPED_TRACE(config->serverName + ": " + r.what);
      m.nCamHead = r.head;
      m.nSaveHead = r.saveHead;
      m.saveActive = r.saving;
      const int32_t seq = m.Request("CTRL", ZeloFuncParamS(r.id, r.text, -1));
      const auto msgs = node.ApiMessages();
      const auto& expected = config == &ServerConfig::V6() ? r.v6 : r.v5;
      ASSERT_EQ(msgs.size(), expected.size());
      for (size_t i = 0; i < msgs.size(); ++i) {
        EXPECT_EQ(msgs[i].first, std::get<0>(expected[i]));
        EXPECT_EQ(msgs[i].second->nParamID, std::get<1>(expected[i]));
        if (std::get<2>(expected[i]) >= 0) EXPECT_EQ(msgs[i].second->nCamHead, std::get<2>(expected[i]));
        if (msgs[i].second->nParamID == 4007) EXPECT_EQ(msgs[i].second->lValue, r.saveHead);
      }
      EXPECT_EQ(msgs.back().second->nSeqNo, seq);  // the number of the caller's request
      if (msgs.size() == 2) EXPECT_EQ(msgs[0].second->nSeqNo + 1, seq);
    }
    m.saveActive = false;
  }
}

TEST(ZeloThreadManager, OnlyTheV6NodeReadsOutputSaveTime) {
  ZeloTestEnv::Get();
  for (const ServerConfig* config : {&ServerConfig::V6(), &ServerConfig::V5()}) {
    ZeloTestEnv::SetDword(config->registryKey, "OutputSaveTime", 1);
    Node node("wk1 ", 1, "", *config);
    EXPECT_EQ(node.manager.outputSaveTime, config == &ServerConfig::V6()) << config->serverName;
    ZeloTestEnv::DeleteValue(config->registryKey, "OutputSaveTime");
  }
}

TEST(ZeloThreadManager, RequestNumbersAreNeverZeroOrNegative) {
  ZeloTestEnv::Get();
  Node node;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(node.manager.NextRequestNumber(), i + 1);
  node.manager.SeedRequestCounter(0x7FFFFFFE);
  EXPECT_EQ(node.manager.NextRequestNumber(), 0x7FFFFFFF);
  EXPECT_EQ(node.manager.NextRequestNumber(), 1);
  node.manager.SeedRequestCounter(-1);  // a counter left at all bits set goes on at 1 too
  EXPECT_EQ(node.manager.NextRequestNumber(), 1);
}

TEST(ZeloThreadManager, StartsInNameOrderAndStopsCleanly) {
  ZeloTestEnv& env = ZeloTestEnv::Get();
  env.SetDword(kKey, "EnableActLog", 1);
  env.SetDword(kKey, "EnableAxIfLog", 1);
  std::string path;
  {
    Node node("wk3 ", 4);
    node.manager.Start();
    path = node.manager.LogFolder() + "ActNode.log";
    EXPECT_EQ(node.manager.LogFolder(), env.Root() + "/logs/wk3 _4/");
  }
  env.DeleteValue(kKey, "EnableActLog");
  env.DeleteValue(kKey, "EnableAxIfLog");
  std::ifstream in(path);
  std::string line, order;
  while (std::getline(in, line))
    if (auto p = line.find(" start !"); p != std::string::npos)
      order += line.substr(line.find(" : ") + 3, line.find(" ", line.find(" : ") + 3) - line.find(" : ") - 3) + ",";
  EXPECT_EQ(order, "API,CmdSock,IMC,LIVE,LiveSock,PKVDSock,RMC,SIO,");
}

TEST(ZeloThreadManager, LogFolderRules) {
  ZeloTestEnv& env = ZeloTestEnv::Get();
  {
    // The device text and node number name one folder level, never a path.
    Node node("../x", 2);
    EXPECT_EQ(node.manager.LogFolder(), env.Root() + "/logs/.._x_2/");
    EXPECT_TRUE(std::filesystem::is_directory(node.manager.LogFolder()));
    EXPECT_EQ(node.manager.connectRecord.strDevType, "../x");
  }
  {
    // A six-character device keeps four in the record, all six in the folder.
    Node node("wk1abc", 1);
    EXPECT_EQ(node.manager.connectRecord.strDevType, "wk1a");
    EXPECT_EQ(node.manager.LogFolder(), env.Root() + "/logs/wk1abc_1/");
  }
  env.SetDword(kKey, "LogType", 1);
  {
    Node node("wk1", 1);
    const std::string folder = node.manager.LogFolder();
    const std::string dated = folder.substr(folder.rfind('/', folder.size() - 2) + 1);
    EXPECT_EQ(dated.size(), 16u) << folder;  // "%d%02d%02d %02d%02d%02d/"
    EXPECT_EQ(dated[8], ' ');
    // LogFilePath replaces the folder (and has no dated level).
    Node chosen("wk1", 1, "  " + env.Root() + "/chosen  ");
    EXPECT_EQ(chosen.manager.LogFolder(), env.Root() + "/chosen/wk1_1/");
  }
  env.DeleteValue(kKey, "LogType");
  // An empty root is the per-user log folder.
  env.SetText(kKey, "ActLogPath", "");
  {
    Node node("wk1", 1);
    EXPECT_EQ(node.manager.LogFolder(), env.Root() + "/state/tormavex/log/wk1_1/");
  }
  env.SetText(kKey, "ActLogPath", env.Folder("logs"));
}

TEST(ZeloThreadManager, MissingDatabasePathsOrKeyRefuseTheNode) {
  ZeloTestEnv& env = ZeloTestEnv::Get();
  env.DeleteValue(kKey, "TtPrmDb");
  try {
    Node node;
    FAIL();
  } catch (const ulvoException& e) {
    EXPECT_EQ(e.message, "TtPrmDB File Name Read error: no value TtPrmDb under HKEY_LOCAL_MACHINE\\SOFTWARE\\VEY\\ZELO_V6");
  }
  env.SetText(kKey, "TtPrmDb", ZeloTestEnv::TtdbFolder() + "/ttprm.csv");
  env.DeleteValue(kKey, "TtCmdDb");
  try {
    Node node;
    FAIL();
  } catch (const ulvoException& e) {
    EXPECT_EQ(e.message, "TtCmdDb Registry value Read error(2): no value TtCmdDb under HKEY_LOCAL_MACHINE\\SOFTWARE\\VEY\\ZELO_V6\n");
  }
  env.SetText(kKey, "TtCmdDb", ZeloTestEnv::TtdbFolder() + "/ttcmd.csv");
}

TEST(ZeloThreadManager, ErrorRingAndLists) {
  ZeloTestEnv::Get();
  Node node;
  auto& m = node.manager;
  for (int i = 0; i < 33; ++i)
    m.ReportError("RMC", ulvoException("src", i, 400 + i, 0, "e" + std::to_string(i)), false);
  EXPECT_EQ(m.ErrorAt(0).message, "e32");  // the 33rd report reuses the first slot
  EXPECT_EQ(m.ErrorAt(1).message, "e1");
  EXPECT_EQ(m.ErrorIndex(), 1u);

  ZeloFuncParamS a(1502, "VIEW", -4, 10);
  ZeloFuncParam* copy = m.AddRequest(a);
  EXPECT_NE(copy, &a);
  EXPECT_EQ(m.FindRequest(a), copy);
  EXPECT_EQ(m.FindRequestById(1502), copy);
  EXPECT_EQ(m.FindExpiredRequest(0), copy);
  EXPECT_EQ(m.FindExpiredRequest(0x7FFFFFFF), nullptr);
  EXPECT_TRUE(m.RemoveRequest(a));
  EXPECT_FALSE(m.RemoveRequest(a));
  ZeloFuncParam* reply = m.AddReply(a);
  m.AddReply(a);
  EXPECT_TRUE(m.RemoveReply(*reply));
  EXPECT_EQ(m.ReplyCount(), 1u);

  EXPECT_EQ(UnescapeText("a\\nb\\tc\\\\d\\qe\\"), "a\nb\tc\\dqe");
  EXPECT_EQ(m.GetNode(9), m.GetNode(0));
  EXPECT_EQ(m.HeadStore(2), m.GetNode(1));
}

}  // namespace
}  // namespace zelov56
