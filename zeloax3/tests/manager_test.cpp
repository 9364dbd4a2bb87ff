// Thread managers: the channels of each node kind, their start and stop order, head groups,
// requests to the API channel, the lists, the error ring, the node logs and the registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "ulvolib/Utility/LocalTime.h"
#include "ulvolib/Utility/MakeDirectoryPath.h"
#include "zeloax3/API/Api.h"
#include "zeloax3/RMC/Rmc.h"
#include "zeloax3/Threads/ChannelStub.h"
#include "zeloax3/Threads/ZeloThManage.h"
#include "zeloax3/Util/LogFolders.h"
#include "zeloax3/Util/ZeloReg.h"
#include "zeloax3/tests/TestRig.h"

namespace zeloax3::testing {
namespace {

const char* const kRoot = "SOFTWARE\\VEY\\ZELO_V3";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The lines of a log without their "%ld : " tick prefix.
std::vector<std::string> LogLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  static const std::regex prefix("^[0-9]+ : ");
  for (std::string line; std::getline(in, line);) {
    EXPECT_TRUE(std::regex_search(line, prefix)) << line;
    lines.push_back(std::regex_replace(line, prefix, ""));
  }
  return lines;
}

// An API channel that only lets the tests watch what reaches it (the node's own API channel
// would answer the requests and take them off the request list).
class ApiStandIn : public CChannelStub {
 public:
  explicit ApiStandIn(CZeloThreadManager* owner) : CChannelStub("API", owner, {"API"}) {}

 protected:
  void OnMessage(ulvo::CMsgObject&) override {}
};

std::unique_ptr<CVeyTTThread> WithApiStandIn(const std::string& name, CZeloThreadManager* node) {
  if (name == "API") return std::make_unique<ApiStandIn>(node);
  return nullptr;
}

CZeloConnectionNode Record(const std::string& fifth = {}) {
  return CZeloConnectionNode("camera", "jdp5", "1234", "127.0.0.1", fifth);
}

class LogSwitches {
 public:
  explicit LogSwitches(std::initializer_list<const char*> names) : names_(names) {
    for (const char* name : names_) TestEnv::SetDword(kRoot, name, 1);
  }
  ~LogSwitches() {
    for (const char* name : names_) TestEnv::DeleteValue(kRoot, name);
  }

 private:
  std::vector<const char*> names_;
};

TEST(ThreadManagers, TcpLeaderStartsAndStopsItsThirteenChannelsInNameOrder) {
  // A sample of the activity log is left under the test output.
  const std::string folder = TestEnv::OutputFolder() + "/start-stop";
  ulvo::MakeDirectoryPath(folder);
  TestHost host(folder);
  const std::vector<std::string> order = {
      "API",        "CTLP", "CmdRxSock", "CmdTxSock", "DATAP",    "IMC",     "PKVDRxSock",
      "PKVDTxSock", "RMC",  "SIO",       "YC",        "YcRxSock", "YcTxSock"};
  {
    LogSwitches on({"EnableActLog"});
    CZeloTcpThreadManager leader(&host, 1, Record(), nullptr);
    EXPECT_EQ(leader.ChannelNames(), order);
    EXPECT_EQ(leader.GetConnectType(), CZeloThreadManager::kTcp);
    leader.StartThreads();
    leader.StopThreads();
  }
  std::vector<std::string> started, done;
  static const std::regex start("^(\\S+)  ?start !$"), end("^(\\S+)  ?Done !$");
  for (const std::string& line : LogLines(JoinPath(folder, "ActNode1.log"))) {
    std::smatch m;
    if (std::regex_match(line, m, start)) started.push_back(m[1]);
    if (std::regex_match(line, m, end)) done.push_back(m[1]);
  }
  // The control connection's loop signals that it runs before it writes its start line, so the
  // lines of any channels resumed after it may come first (on a busy machine several of them);
  // every other channel writes its line before the next one is resumed.
  auto withoutCtlp = [](std::vector<std::string> names) {
    names.erase(std::remove(names.begin(), names.end(), "CTLP"), names.end());
    return names;
  };
  EXPECT_EQ(withoutCtlp(started), withoutCtlp(order)) << ::testing::PrintToString(started);
  const auto ctlp = std::find(started.begin(), started.end(), "CTLP");
  EXPECT_TRUE(ctlp != started.end() && ctlp > started.begin()) << ::testing::PrintToString(started);
  EXPECT_EQ(done, order);
}

TEST(ThreadManagers, HeadGroupsShareTheLeadersChannels) {
  TestHost host(TestEnv::Get().Folder("logs"));
  CZeloTcpThreadManager leader(&host, 1, Record("0"), nullptr);
  CZeloTcpThreadManager second(&host, 2, Record("1"), &leader);
  CZeloTcpThreadManager again(&host, 3, Record("1"), &leader);  // head 1 is taken: a leader
  EXPECT_EQ(second.ChannelNames(), std::vector<std::string>{"API"});
  EXPECT_EQ(second.Parent(), &leader);
  EXPECT_EQ(again.ChannelNames().size(), 13u);
  EXPECT_EQ(again.Parent(), nullptr);
  EXPECT_EQ(second.GetChannel("SIO"), leader.GetChannel("SIO"));
  EXPECT_EQ(second.GetChannel("API"), second.FindChannel("API"));
  EXPECT_EQ(leader.GetNodeManager(1), &second);
  EXPECT_EQ(leader.GetNodeManager(4), &leader);
  leader.multiHead = 1;
  EXPECT_EQ(second.LargeMemoryFlag(), 1);
  second.StartThreads();  // only its own API channel
  EXPECT_EQ(leader.StateName("SIO"), "Idle");
  second.StopThreads();
  CZeloScsiThreadManager scsi(&host, 4, Record(), nullptr);
  EXPECT_EQ(scsi.ChannelNames(), (std::vector<std::string>{"API", "CTLP", "DATAP", "IMC", "RMC", "SIO", "YC"}));
}

TEST(ThreadManagers, RequestsBecomeMessagesToTheApiChannel) {
  TestHost host(TestEnv::Get().Folder("logs"));
  host.channels = WithApiStandIn;
  CZeloScsiThreadManager node(&host, 1, Record(), nullptr);
  Recorder api;
  static_cast<CChannelStub*>(node.FindChannel("API"))->SetObserver([&](const ulvo::CMsgObject& m) {
    api.Add(m);
  });
  node.StartThreads();
  struct Case {
    const char* action;
    std::int32_t parameter, value;
    bool saving;
    std::int32_t message, status;
  };
  const Case cases[] = {{"SET", 2007, 0, false, 1033, -3},  {"INQ", 2007, 0, false, 1035, -2},
                        {"INQALL", 0, 0, false, 1056, -2},  {"CTRL", 5004, 0, false, 1007, -4},
                        {"CTRL", 7000, 0, false, 1072, -4}, {"CTRL", 1028, 3, false, 1032, -4},
                        {"CTRL", 1028, 3, true, 1008, -4},  {"CTRL", 1028, 5, true, 1032, -4}};
  int posted = 0;
  for (const Case& c : cases) {
    node.saving = c.saving;
    ZeloFuncParam value(ZFP_LONG, c.parameter, kStatusNew, 40 + posted);
    value.longValue = c.value;
    ASSERT_TRUE(node.Request(c.action, &value));
    Recorder::Entry entry;
    ASSERT_TRUE(api.WaitFor(c.message, 2s, &entry, c.message == 1032 ? (posted == 5 ? 1 : 2) : 1))
        << c.action << " " << c.parameter;
    const auto* request = static_cast<const ZeloFuncParam*>(entry.data);
    EXPECT_EQ(request->status, c.status) << c.action << " " << c.parameter;
    if (c.message == 1008)  // the download's abort: the catalogue's entry of 5006 is sent
      EXPECT_EQ(node.FindRequest(5006, -1), request);
    else
      EXPECT_EQ(node.FindRequest(c.parameter, 40 + posted), request);
    ++posted;
  }
  EXPECT_FALSE(node.Request("SET"));  // no value
  EXPECT_FALSE(node.Request("JUMP", nullptr));
  ASSERT_TRUE(node.Request("CONNECT"));
  Recorder::Entry connect;
  ASSERT_TRUE(api.WaitFor(1001, 2s, &connect));
  EXPECT_EQ(connect.data, &node.connectRequest);
  EXPECT_EQ(node.connectRequest.connectCounter, 0u);
  EXPECT_EQ(node.connectRequest.headNumber, 0);
  EXPECT_FALSE(node.CommandText("CMDW", "R_MODE ?"));  // no command record free yet
  node.StopThreads();
}

TEST(ThreadManagers, ListsFindTheOldestMatch) {
  TestHost host(TestEnv::Get().Folder("logs"));
  CZeloScsiThreadManager node(&host, 1, Record(), nullptr);
  ZeloFuncParam play(ZFP_LONG, 3016, kStatusInquiry, 7);
  ZeloFuncParam later(ZFP_LONG, 3037, kStatusInquiry, 7);
  ZeloFuncParam* first = node.ReserveRequest(play);
  node.ReserveRequest(later);
  EXPECT_EQ(node.FindRequest(3037, 7), first);  // 3037 also matches a 3016 before it
  EXPECT_EQ(node.FindRequest(3037, 8), nullptr);
  EXPECT_EQ(node.FindParameter(3037)->funcId, 3037);
  EXPECT_EQ(node.FindExpiredRequest(first->timeStamp), nullptr);
  EXPECT_EQ(node.FindExpiredRequest(first->timeStamp + 1), first);
  EXPECT_TRUE(node.ReleaseRequest(play));
  EXPECT_FALSE(node.ReleaseRequest(play));
  ZeloFuncParam* moved = node.PushParameter(later);
  EXPECT_NE(moved, nullptr);
  EXPECT_TRUE(node.ReleaseParameter(later));
}

TEST(ThreadManagers, TheErrorRingKeepsTheLastThirtyTwo) {
  TestHost host(TestEnv::Get().Folder("logs"));
  host.channels = WithApiStandIn;
  CZeloScsiThreadManager node(&host, 1, Record(), nullptr);
  Recorder api;
  static_cast<CChannelStub*>(node.FindChannel("API"))->SetObserver([&](const ulvo::CMsgObject& m) {
    api.Add(m);
  });
  for (int i = 1; i <= 33; ++i)
    node.ReportError("T", ulvoException("f", i, i, 0, "error " + std::to_string(i)), i == 1);
  const std::vector<ulvoException> errors = node.RecentErrors();
  ASSERT_EQ(errors.size(), 32u);
  EXPECT_EQ(errors.front().message, "error 2");
  EXPECT_EQ(errors.back().message, "error 33");
  // The 1055 of the first report names a slot that the 33rd has overwritten.
  node.StartThreads();
  Recorder::Entry report;
  ASSERT_TRUE(api.WaitFor(1055, 2s, &report));
  EXPECT_EQ(report.sender, "T");
  EXPECT_EQ(node.CopyError(report.data).message, "error 33");
  node.StopThreads();
}

TEST(ThreadManagers, TtDatabaseSettingsAreRequired) {
  TestHost host(TestEnv::Get().Folder("logs"));
  const std::string command = TestEnv::TtdbFolder() + "/ttcmd.csv";
  TestEnv::DeleteValue(kRoot, "TtCmdDb");
  try {
    CZeloTcpThreadManager node(&host, 1, Record(), nullptr);
    ADD_FAILURE() << "built without TtCmdDb";
  } catch (const ulvoException& e) {
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.message, "TtCmdDb Registory value Read error(2)\n");
  }
  TestEnv::SetText(kRoot, "TtCmdDb", command);
  const std::string parameter = TestEnv::TtdbFolder() + "/ttprm.csv";
  TestEnv::DeleteValue(kRoot, "TtPrmDb");
  try {
    CZeloTcpThreadManager node(&host, 1, Record(), nullptr);
    ADD_FAILURE() << "built without TtPrmDb";
  } catch (const ulvoException& e) {
    EXPECT_EQ(e.message, "TtPrmDB File Name Read error");
  }
  // A table that cannot be read ends the construction with the reader's error.
  const std::string missing = TestEnv::Get().Folder("ttdb") + "/missing.csv";
  TestEnv::SetText(kRoot, "TtPrmDb", missing);
  try {
    CZeloTcpThreadManager node(&host, 1, Record(), nullptr);
    ADD_FAILURE() << "built without a parameter table";
  } catch (const ulvoException& e) {
    EXPECT_EQ(e.message, "FileException:" + missing + " Realize Error");
  }
  TestEnv::SetText(kRoot, "TtPrmDb", parameter);
  CZeloTcpThreadManager node(&host, 1, Record(), nullptr);
  ASSERT_NE(node.ttDatabases, nullptr);
  EXPECT_EQ(node.ttDatabases->commandFile, command);
  EXPECT_NE(node.ttDatabases->Find("L_MODE"), nullptr);
}

TEST(ThreadManagers, AConstructionWithoutItsDatabasesLeavesNoFileOpen) {
  const auto openFiles = [] {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
      ++n;
    return n;
  };
  TestHost host(TestEnv::Get().Folder("logs"));
  LogSwitches on({"EnableErrLog", "EnableYcpLog"});
  TestEnv::DeleteValue(kRoot, "TtPrmDb");
  const std::size_t before = openFiles();
  EXPECT_THROW(CZeloScsiThreadManager(&host, 5, Record(), nullptr), ulvoException);
  EXPECT_EQ(openFiles(), before);  // the node logs and the live report are closed again
  TestEnv::SetText(kRoot, "TtPrmDb", TestEnv::TtdbFolder() + "/ttprm.csv");
}

TEST(ThreadManagers, AManagerFailingHalfWayEndsItsThreadsWithoutWaiting) {
  // Two channels built (never started), then the construction fails.
  class Failing : public CZeloThreadManager {
   public:
    Failing(CZeloHost* host) : CZeloThreadManager(host, 1, Record(), nullptr) {
      AddChannel("API", std::make_unique<CApi>(this));
      AddChannel("RMC", std::make_unique<CRmc>(this));
      throw ulvoException("test", __LINE__, 9, 0, "Can't create SIO. ");
    }
    std::int32_t GetConnectType() const override { return kTcp; }
  };
  TestHost host(TestEnv::Get().Folder("logs"));
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_THROW(Failing failing(&host), ulvoException);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 2s);
}

TEST(NodeLogs, NamesLinesAndSwitches) {
  const std::string folder = TestEnv::Get().Folder("switches");
  TestHost host(folder);
  {
    // Error log on, activity log missing: only the error log (a missing switch is off).
    LogSwitches on({"EnableErrLog"});
    CZeloScsiThreadManager node(&host, 3, Record(), nullptr);
    EXPECT_TRUE(node.errorLog.IsOpen());
    EXPECT_FALSE(node.actLog.IsOpen());
    EXPECT_EQ(node.errorLog.Path(), folder + "/Error3.log");
    node.OnError(ulvoException("zeloax3/X", 42, 7, 3, "boom"));
  }
  EXPECT_EQ(LogLines(folder + "/Error3.log"),
            (std::vector<std::string>{
                "boom  OS error = 3  User error = 7  File name = zeloax3/X  File line = 42"}));
  {
    // A switch is read whatever its type: a text "0" is the bytes '0' and a zero, not zero (on);
    // a text longer than four bytes cannot be read as a number (off).
    TestEnv::SetText(kRoot, "EnableYcpLog", "0");
    EXPECT_TRUE(CZeloScsiThreadManager(&host, 3, Record(), nullptr).LiveReportEnabled());
    TestEnv::SetText(kRoot, "EnableYcpLog", "1234");
    CZeloScsiThreadManager node(&host, 3, Record(), nullptr);
    EXPECT_FALSE(node.LiveReportEnabled());
    TestEnv::SetDword(kRoot, "EnableYcpLog", 1);
    CZeloScsiThreadManager reporting(&host, 4, Record(), nullptr);
    ASSERT_TRUE(reporting.LiveReportEnabled());
    CYcpLog record;
    record.kind = 2;
    record.size = 100;
    record.requestSent = 1;
    record.tokenSent = 2;
    record.tokenReceived = 3;
    record.responseReceived = 4;
    record.converted = 5;
    record.eventFired = 6;
    reporting.WriteLiveReport(record);
    TestEnv::DeleteValue(kRoot, "EnableYcpLog");
  }
  EXPECT_EQ(ReadFile(folder + "/Bdp-yc4.log"),
            "Type, Size, ReqSend, TknSend, TknRecv, RspRecv, Convrt, Event\nI,100,1,2,3,4,5,6\n");

  ulvoLogWFile log("ZeloAxIf", ulvoLogWFile::kNoNumber, "log");
  ASSERT_TRUE(log.Open(folder + "/"));
  EXPECT_EQ(log.Path(), folder + "/ZeloAxIf.log");
  log.Write("abc");
  log.Write("line\n");
  log.Write("");
  log.WriteRaw("raw");
  log.Close();
  const std::string text = ReadFile(folder + "/ZeloAxIf.log");
  EXPECT_TRUE(std::regex_match(text, std::regex("[0-9]+ : abc\n[0-9]+ : line\n[0-9]+ : \n[0-9]+ : raw")))
      << text;
  EXPECT_FALSE(log.Open(""));  // neither the working folder nor the root
}

TEST(NodeLogs, ActivityLogFolders) {
  ulvo::LocalTime t;
  t.year = 2011;
  t.month = 2;
  t.day = 3;
  t.hour = 4;
  t.minute = 5;
  t.second = 6;
  const std::time_t start = ulvo::fromLocalTime(t);
  const std::string root = TestEnv::Get().Folder("activity");
  EXPECT_EQ(MakeActLogFolder(root, start), root + "/20110203 040506/");
  EXPECT_EQ(MakeActLogFolder(root + "/", start), root + "/20110203 040506/");  // exists: kept
  // A folder that cannot be made, and no folder at all: the per-user log folder.
  const std::string user = UserLogFolderMade();
  ASSERT_FALSE(user.empty());
  EXPECT_EQ(MakeActLogFolder("/proc/no-such-place", start), user);
  EXPECT_EQ(MakeActLogFolder("", start).rfind(user, 0), 0u);
  EXPECT_EQ(UsableLogFolder(""), user);
}

TEST(Settings, ChannelValuesReadAsNumbersWithTheirDefaults) {
  const std::string key = "SOFTWARE\\VEY\\ZELO_V3\\SIO";
  TestEnv::DeleteKey(key);
  EXPECT_EQ(ReadZeloDword(kSioKey, "CommandPolingTime"), 5000u);  // no key
  EXPECT_EQ(ReadKeepAliveInterval("KeepAliveInterval"), ulvo::INFINITE);
  TestEnv::SetDword(key, "KeepAliveInterval", 2);
  TestEnv::SetDword(key, "PkvdKeepAliveInterval", 0);
  TestEnv::SetText(key, "CommandPolingTime", "1234");  // five bytes: no number, the default
  EXPECT_EQ(ReadKeepAliveInterval("KeepAliveInterval"), 120000u);
  EXPECT_EQ(ReadKeepAliveInterval("PkvdKeepAliveInterval"), ulvo::INFINITE);
  EXPECT_EQ(ReadZeloDword(kSioKey, "CommandPolingTime"), 5000u);
  // Any other type is read by its bytes: a text "12" is '1', '2' and a zero byte.
  TestEnv::SetText(key, "CommandPolingTime", "12");
  EXPECT_EQ(ReadZeloDword(kSioKey, "CommandPolingTime"), 0x3231u);
  TestEnv::DeleteKey(key);
  struct Default {
    const char* key;
    const char* name;
    std::uint32_t value;
  };
  const Default defaults[] = {{kRmcKey, "SendBufCount", 64}, {kRmcKey, "Timeout", 15000},
                              {kDatapKey, "SendBufCount", 16}, {kCtlpKey, "RetryCount", 10},
                              {kCtlpKey, "EnableWDT", 1},     {kSccKey, "MaxSGSize", 255},
                              {kYcKey, "YCPolingTime", 1000}, {kZeloV3Key, "LogType", 1}};
  for (const Default& d : defaults) EXPECT_EQ(ZeloRegDefault(d.key, d.name), d.value) << d.name;
}

}  // namespace
}  // namespace zeloax3::testing
