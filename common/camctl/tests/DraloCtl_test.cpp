// The controller over a camera-server manager, with a scripted manager: which server calls the
// operations make, the servers' completion rules, the typed getters, the set-and-wait variants
// with their attention waits, and the time-outs.
#include "common/camctl/DraloCtl.h"

#include <gtest/gtest.h>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloNode.h"
#include "common/camctl/ZeloV6Ctl.h"
#include "common/camctl/tests/CamCtlTestSupport.h"

using namespace camctl_test;
using pelmora::CCamCtlError;
using pelmora::CDraloCtl;

namespace {

// A completion with this code is an AttentionInqEnd: status carries the event id.
constexpr int kAttentionCode = 0xFFFF;

class FakeManage : public pelmora::CZeloManageBase {
 public:
  FakeManage() : CZeloManageBase(30) {}

  TestOwner* owner = nullptr;
  std::vector<std::string> calls;
  std::map<int16_t, bool> connected;
  std::map<int, std::string> parameters;
  std::vector<ScriptedCtl::Completion> script;  // posted after every accepted call
  int result = 1;
  bool throws = false;
  uint32_t nodeStatus = 0;

  int Save(int16_t node, const std::string& f) override { return Call("Save", node, 0, f); }
  int Command(int16_t node, int code) override { return Call("Command", node, code); }
  int Inquiry(int16_t node, int16_t id, const std::string& t) override {
    return Call("Inquiry", node, id, t);
  }
  int IsConnected(int16_t node) override { return node > 0 && connected[node] ? 1 : 0; }
  int SetParameterForHead(int16_t node, int head, int16_t id, const std::string& t) override {
    return Call("SetForHead" + std::to_string(head), node, id, t);
  }
  int SetParameter(int16_t node, int16_t id, const std::string& t) override {
    return Call("Set", node, id, t);
  }
  int GetParameterForHead(int16_t node, int head, int16_t id, std::string& t) override {
    return GetParameter(node, id, t);
  }
  int GetParameter(int16_t, int16_t id, std::string& t) override {
    auto it = parameters.find(id);
    if (it == parameters.end()) return 0;
    t = it->second;
    return 1;
  }
  int LiveStart(int16_t node) override { return Call("LiveStart", node, 0); }
  int LiveStop(int16_t node) override { return Call("LiveStop", node, 0); }
  uint32_t GetNodeStatus(int16_t) override { return nodeStatus; }
  int FcSave(int16_t node, const std::string& folder, const std::string& f) override {
    return Call("FcSave", node, 0, folder + "/" + f);
  }

 protected:
  std::unique_ptr<pelmora::CZeloNode> CreateNode(const pelmora::CZeloDeviceRecord&, bool) override {
    return nullptr;
  }
  const char* RegistryKey() const override { return "SOFTWARE\\VEY\\ZELO_TEST"; }

 private:
  int Call(const std::string& what, int16_t node, int arg, const std::string& text = {}) {
    calls.push_back(what + " " + std::to_string(node) + " " + std::to_string(arg) +
                    (text.empty() ? "" : " " + text));
    if (throws) throw std::runtime_error("dispatch failed");
    if (result == 0 || owner == nullptr) return result;
    for (const auto& c : script) {
      if (c.delayMs == 0)
        owner->Post(c.node, c.code, c.status);
      else
        owner->PostLater(c.node, c.code, c.status, c.delayMs);
    }
    return result;
  }
};

class TestDraloCtl : public CDraloCtl {
 public:
  TestDraloCtl() : CDraloCtl(std::make_unique<FakeManage>()) {}
  FakeManage& fake() { return static_cast<FakeManage&>(*Manager()); }

  int BuildNodeTable(int16_t node) override {
    if (node != 0) {
      m_nodeTable[node] = 1;
      return 2;
    }
    int slot = 1;
    for (const auto& [n, on] : fake().connected) m_nodeTable[n] = slot++;
    return slot;
  }
  bool ReportWaitError(int16_t node, const std::string& text) override {
    m_owner.send(kWaitErrorMessage, static_cast<WPARAM>(static_cast<intptr_t>(node)),
                 reinterpret_cast<LPARAM>(&text));
    return true;
  }
  int ConnectedCount() override { return 0; }
  int NodeCount() override { return 0; }
  int DistinctConnectedCount() override { return 0; }
};

class DraloTest : public ::testing::Test {
 protected:
  DraloTest() {
    fake().owner = &owner;
    fake().connected[1] = true;
    fake().connected[2] = true;
    owner.controller = &ctl;
    owner.onCompletion = [this](int16_t node, int code, int32_t status) {
      if (code == kAttentionCode) ctl.OnAttentionInqEnd(node, status);
    };
    ctl.SetOwnerWindow(owner.target.ref());
  }
  FakeManage& fake() { return ctl.fake(); }
  std::vector<std::string> Reports() {
    std::vector<std::string> texts;
    for (const auto& r : owner.reports) texts.push_back(r.second);
    return texts;
  }

  TestOwner owner;
  TestDraloCtl ctl;
};

}  // namespace

TEST_F(DraloTest, AwaitedCommandsCallTheManagerAndWaitForTheirCode) {
  struct Case {
    const char* name;
    std::function<bool()> run;
    const char* call;
    int code;
  };
  const std::vector<Case> cases = {
      {"View", [&] { return ctl.ViewAndWait(1); }, "Command 1 1", 1502},
      {"Arm", [&] { return ctl.ArmAndWait(1); }, "Command 1 2", 1502},
      {"Rec", [&] { return ctl.RecAndWait(1); }, "Command 1 3", 1502},
      {"Play", [&] { return ctl.PlayAndWait(1); }, "Command 1 4", 1502},
      {"LoopPlay", [&] { return ctl.LoopPlayAndWait(1); }, "Command 1 5", 1502},
      {"Stop", [&] { return ctl.StopAndWait(2); }, "Command 2 6", 1502},
      {"Ready", [&] { return ctl.ReadyAndWait(1); }, "Command 1 7", 5006},
      {"ServerStop", [&] { return ctl.ServerStopAndWait(1); }, "Command 1 8", 1557},
      {"InqAll", [&] { return ctl.InqAllAndWait(1); }, "Command 1 0", 5001},
      {"LiveStart", [&] { return ctl.LiveStartAndWait(1); }, "LiveStart 1 0", 5002},
      {"LiveStop", [&] { return ctl.LiveStopAndWait(1); }, "LiveStop 1 0", 5003},
      {"Save", [&] { return ctl.SaveAndWait(1, "a.pkv"); }, "Save 1 0 a.pkv", 5004},
      {"FcSave", [&] { return ctl.FcSaveAndWait(1, "d", "a"); }, "FcSave 1 0 d/a", 7000},
      {"Inquiry", [&] { return ctl.InquiryAndWait(1, 1017, ""); }, "Inquiry 1 1017", 1017},
      {"Set", [&] { return ctl.SetAndWait(1, 2026, "1/1000"); }, "Set 1 2026 1/1000", 2026},
      {"SetLong", [&] { return ctl.SetLongAndWait(1, 2006, -5); }, "Set 1 2006 -5", 2006},
      {"SetShort", [&] { return ctl.SetShortAndWait(1, 2007, 7); }, "Set 1 2007 7", 2007},
      {"SetBoolean", [&] { return ctl.SetBooleanAndWait(1, 1066, true); }, "Set 1 1066 TRUE", 1066},
      {"SetBoolean live", [&] { return ctl.SetBooleanAndWait(1, 1900, false); }, "LiveStop 1 0",
       5003},
      {"SetForHead", [&] { return ctl.SetForHeadAndWait(1, 2, 2026, "x"); },
       "SetForHead2 1 2026 x", 2026},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake().calls.clear();
    // Another code first: it must not end the wait.
    const int16_t node = std::string(c.name) == "Stop" ? 2 : 1;
    fake().script = {{node, 4711, 0, 0}, {node, c.code, 0, 0}};
    EXPECT_TRUE(c.run());
    EXPECT_EQ(fake().calls, std::vector<std::string>{c.call});
    EXPECT_EQ(ctl.PendingCode(), 0);
  }
  EXPECT_TRUE(owner.reports.empty());
  // A manager call that fails ends the command at once; the slot is free again.
  fake().result = 0;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ctl.PlayAndWait(1));
  EXPECT_FALSE(ctl.InqAllAndWait(1));
  EXPECT_FALSE(ctl.ViewAndWait(1));
  EXPECT_LT(MsSince(start), 1000);
  EXPECT_EQ(ctl.PendingCode(), 0);
}

TEST_F(DraloTest, CompletionStatuses) {
  struct Case {
    int id;
    int32_t status;
    bool expected;
  };
  // 0, 3 and 19 are success; the frame-range ids take any status on one node.
  const Case cases[] = {{2026, 0, true},    {2026, 3, true},   {2026, 19, true},
                        {2026, 4, false},   {2026, -1, false}, {3521, 4, true},
                        {3522, -7, true},   {3012, 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " " << c.status);
    fake().script = {{1, c.id, c.status, 0}};
    if (c.id == 3522) fake().script.push_back({1, kAttentionCode, 14, 0});  // P_SAVEFRMRANGE
    EXPECT_EQ(ctl.SetAndWait(1, c.id, "1 10"), c.expected);
    if (!c.expected) {
      EXPECT_EQ(ctl.LastRejectedStatus(), c.status);
    }
  }
  // Node 0 on this controller: a set always fails, nothing sent.
  fake().calls.clear();
  EXPECT_FALSE(ctl.SetAndWait(0, 2026, "x"));
  EXPECT_TRUE(fake().calls.empty());
}

TEST_F(DraloTest, TypedGetters) {
  fake().parameters = {{2006, "123"}, {2007, ""}, {2008, "-7"}, {1066, "TRUE"},
                       {1067, "1"},   {1068, "FALSE"}, {3012, "10 200"}, {3047, ""}};
  EXPECT_EQ(ctl.GetLong(1, 2006), 123);
  EXPECT_EQ(ctl.GetLong(1, 2007), 0);
  EXPECT_EQ(ctl.GetShort(1, 2008), -7);
  EXPECT_TRUE(ctl.GetBoolean(1, 1066));
  EXPECT_TRUE(ctl.GetBoolean(1, 1067));
  EXPECT_FALSE(ctl.GetBoolean(1, 1068));
  long low = -1, high = -1;
  EXPECT_TRUE(ctl.GetRange(1, 3012, low, high));
  EXPECT_EQ(low, 10);
  EXPECT_EQ(high, 200);
  // The live parameters answer from the node's status and read no text.
  fake().nodeStatus = 1;
  EXPECT_TRUE(ctl.GetBoolean(1, 1900));
  fake().nodeStatus = 0;
  EXPECT_FALSE(ctl.GetBoolean(2, 1901));
  EXPECT_EQ(ctl.GetString(1, 2, 2006), "123");
  EXPECT_EQ(ctl.GetString(1, 2, 9999), "");

  struct Failure {
    std::function<void()> read;
    const char* text;
  };
  const Failure failures[] = {
      {[&] { ctl.GetLong(2, 9999); }, "GetLong(2 , 9999)\n"},
      {[&] { ctl.GetShort(-1, 9998); }, "GetShort(-1 , 9998)\n"},
      {[&] { ctl.GetBoolean(1, 9997); }, "GetBoolean(1 , 9997)\n"},
      {[&] { ctl.GetRange(1, 3047, low, high); }, "GetRange(1 , 3047)\n"},  // read, but empty
  };
  for (const Failure& f : failures) {
    try {
      f.read();
      ADD_FAILURE() << "no error for " << f.text;
    } catch (const CCamCtlError& e) {
      EXPECT_EQ(e.Text(), f.text);
    }
  }
  EXPECT_EQ(low, 0);  // cleared before the read
}

TEST_F(DraloTest, InqAllWaitsWithItsOwnTimeOutAndPutsTheCommandTimeOutBack) {
  ctl.SetCommandTimeout(100);
  ctl.SetInqAllTimeout(400);
  fake().script = {};  // the camera stays silent
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ctl.InqAllAndWait(1));
  EXPECT_GE(MsSince(start), 390);
  EXPECT_EQ(ctl.CommandTimeout(), 100u);
  // Also after a call that raised.
  fake().throws = true;
  EXPECT_FALSE(ctl.InqAllAndWait(1));
  EXPECT_EQ(ctl.CommandTimeout(), 100u);
  fake().throws = false;
  start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ctl.ViewAndWait(1));
  EXPECT_LT(MsSince(start), 390);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"CommandEnd TimeOut [400]ms, ParameterID[5001] (InqAll)",
                                                 "CommandEnd TimeOut [100]ms, ParameterID[1502] (mode command: VIEW, ARM, REC, PLAY, LOOP or READY)"}));
}

TEST_F(DraloTest, SetsWaitForTheAttentionTheirParameterBrings) {
  ctl.SetAttentionTimeout(300);
  // R_WB "SET": the completion, then attention event 5 of the node.
  fake().script = {{1, 2021, 0, 0}, {1, kAttentionCode, 5, 60}};
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(ctl.SetAndWait(1, 2021, "SET"));
  EXPECT_GE(MsSince(start), 55);
  // Any other value waits for the completion only.
  fake().script = {{1, 2021, 0, 0}};
  EXPECT_TRUE(ctl.SetAndWait(1, 2021, "AUTO"));
  EXPECT_TRUE(owner.reports.empty());

  // P_PLAYFRMRANGE waits for event 14 only while the server plays.
  fake().parameters[1553] = "VIEW";
  fake().script = {{2, 3012, 0, 0}};
  EXPECT_TRUE(ctl.SetAndWait(2, 3012, "1 100"));
  fake().parameters[1553] = "PLAY";
  start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ctl.SetAndWait(2, 3012, "1 100"));  // the attention never arrives
  EXPECT_GE(MsSince(start), 290);
  EXPECT_EQ(Reports(), std::vector<std::string>{"AttentionInq TimeOut [300]ms, EventID[14]"});
  EXPECT_EQ(owner.reports[0].first, 2);
  EXPECT_FALSE(ctl.Attention().IsPrepared());

  // The head form waits for the attention as well; a failed completion closes it unwaited.
  fake().script = {{1, 2021, 0, 0}, {1, kAttentionCode, 5, 30}};
  EXPECT_TRUE(ctl.SetForHeadAndWait(1, 2, 2021, "SET"));
  fake().script = {{1, 2021, 8, 0}};
  EXPECT_FALSE(ctl.SetForHeadAndWait(1, 2, 2021, "SET"));
  EXPECT_FALSE(ctl.Attention().IsPrepared());
  EXPECT_EQ(owner.reports.size(), 1u);

  // A set that does not go out leaves no attention behind: the next one waits for its own.
  fake().result = 0;
  EXPECT_FALSE(ctl.SetAndWait(1, 2021, "SET"));
  EXPECT_FALSE(ctl.Attention().IsPrepared());
  fake().result = 1;
  fake().script = {{1, 2021, 0, 0}, {1, kAttentionCode, 5, 30}};
  EXPECT_TRUE(ctl.SetAndWait(1, 2021, "SET"));
  EXPECT_EQ(owner.reports.size(), 1u);
}

TEST_F(DraloTest, CancelEndsTheCommandWaitButNotTheAttentionWait) {
  ctl.CancelWait();  // nothing runs: nothing happens
  EXPECT_EQ(ctl.PendingCode(), 0);
  constexpr int kCancelCode = 4712;
  owner.onCompletion = [this](int16_t node, int code, int32_t status) {
    if (code == kCancelCode) ctl.CancelWait();
    if (code == kAttentionCode) ctl.OnAttentionInqEnd(node, status);
  };
  ctl.SetCommandTimeout(5000);
  ctl.SetUpdateDriverTimeout(60000);
  // During the command wait the cancel ends it with false.
  fake().script = {{1, kCancelCode, 0, 40}};
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ctl.SetAndWait(1, 1562, ""));
  EXPECT_LT(MsSince(start), 2000);
  // During the attention wait that follows the change (L_UPDTDRV, event 17) it does nothing: the
  // wait goes on until the camera's inquiry has ended.
  fake().script = {{1, 1562, 0, 0}, {1, kCancelCode, 0, 40}, {1, kAttentionCode, 17, 300}};
  start = std::chrono::steady_clock::now();
  EXPECT_TRUE(ctl.SetAndWait(1, 1562, ""));
  EXPECT_GE(MsSince(start), 250);
  EXPECT_LT(MsSince(start), 5000);
  EXPECT_FALSE(ctl.Attention().IsPrepared());
  EXPECT_TRUE(owner.reports.empty());
  // A disconnected camera ends the attention wait as well.
  owner.onCompletion = [this](int16_t node, int, int32_t) { fake().connected[node] = false; };
  fake().script = {{1, 1562, 0, 0}, {1, 4713, 0, 40}};
  start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ctl.SetAndWait(1, 1562, ""));
  EXPECT_LT(MsSince(start), 2000);
  EXPECT_TRUE(owner.reports.empty());
}

TEST_F(DraloTest, RefusedSetsOfTheShortFormsEndAtOnceAndSaySo) {
  // A set the manager refuses brings no completion: no wait for it, the slot is free again, no
  // attention event stays prepared, and the owner is told of the refusal as of a time-out.
  ctl.SetCommandTimeout(5000);
  fake().result = 0;
  const struct {
    const char* name;
    std::function<bool()> set;
    const char* report;
  } sets[] = {
      {"short", [&] { return ctl.SetShortAndWait(1, 2007, 3); }, "Set Refused, ParameterID[2007]"},
      {"boolean", [&] { return ctl.SetBooleanAndWait(1, 1066, true); }, "Set Refused, ParameterID[1066]"},
      {"head", [&] { return ctl.SetForHeadAndWait(1, 2, 2021, "SET"); }, "Set Refused, ParameterID[2021]"},
  };
  for (const auto& [name, set, report] : sets) {
    SCOPED_TRACE(name);
    owner.reports.clear();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(set());
    EXPECT_LT(MsSince(start), 1000);
    EXPECT_EQ(ctl.PendingCode(), 0);
    EXPECT_FALSE(ctl.HasWaitEvents());
    EXPECT_FALSE(ctl.Attention().IsPrepared());
    EXPECT_EQ(Reports(), std::vector<std::string>{report});
    ASSERT_EQ(owner.reports.size(), 1u);
    EXPECT_EQ(owner.reports[0].first, 1);
  }
  owner.reports.clear();
  // WaitForCode sends nothing and answers false even when the completion comes.
  fake().result = 1;
  fake().calls.clear();
  owner.Post(1, 5002, 0);
  EXPECT_FALSE(ctl.WaitForCode(1, 5002, 0, 0));
  EXPECT_TRUE(fake().calls.empty());
  EXPECT_TRUE(owner.reports.empty());
  // Not connected: nothing waits, nothing is sent.
  EXPECT_FALSE(ctl.SetShortAndWait(3, 2007, 3));
  EXPECT_FALSE(ctl.SetBooleanAndWait(3, 1900, true));
  EXPECT_FALSE(ctl.SetForHeadAndWait(3, 1, 2007, "3"));
  EXPECT_FALSE(ctl.WaitForCode(3, 5002, 0, 0));
  EXPECT_TRUE(fake().calls.empty());
}

TEST(ZeloV6CtlWithoutCameras, EveryCommandEndsAtOnceWithoutAReport) {
  TestOwner owner;
  pelmora::CZeloV6Ctl ctl;
  ctl.SetOwnerWindow(owner.target.ref());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ctl.ViewAndWait(0));  // no server node: the cancel slot only
  EXPECT_FALSE(ctl.InqAllAndWait(0));
  EXPECT_FALSE(ctl.ArmAndWait(1));   // not connected
  EXPECT_FALSE(ctl.SetAndWait(1, 2020, "5"));
  EXPECT_LT(MsSince(start), 1000);
  EXPECT_TRUE(owner.reports.empty());
  EXPECT_EQ(ctl.PendingCode(), 0);
  EXPECT_EQ(ctl.NodeCount(), 0);
  EXPECT_EQ(ctl.ConnectedCount(), 0);
  EXPECT_EQ(ctl.DistinctConnectedCount(), 0);
  bool ok = false;
  EXPECT_EQ(ctl.GetLiveData(1, ok), nullptr);
  EXPECT_FALSE(ok);  // no such node: the flag is left as it was
  try {
    ctl.GetLong(1, 2020);
    ADD_FAILURE() << "no error";
  } catch (const CCamCtlError& e) {
    EXPECT_EQ(e.Text(), "GetLong(1 , 2020)\n");
  }
}
