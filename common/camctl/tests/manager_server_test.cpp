// The camera-server managers against the fake server: event-message defaults, node numbering
// and server sharing of ConnectDevices, the log folder, head selection and pending registration
// of commands, the command table, the refusals of unconnected nodes, immediate failures, and
// the node's live buffers.

#include <gtest/gtest.h>

#include <regex>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloNode.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "common/camctl/tests/CamCtlTestMessages.h"
#include "platform/com/variant.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/UserFolders.h"

namespace pelmora {
namespace {

using camctl_test::CamCtlTestEnv;
using camctl_test::DefaultMessage;
using camctl_test::EventMessage;
using camctl_test::EventRecorder;
using camctl_test::IFakeZelo;
using platform::com::Variant;

constexpr const char* kV6Key = "SOFTWARE\\VEY\\ZELO_V6";

CZeloV6Device Head(uint16_t cid, int head) {
  return CZeloV6Device("wk3 ", cid, "127.0.0.1", head == 0 ? 0xFFFF : static_cast<uint16_t>(head),
                       0, 0, head == 0 ? 1 : 2, -1);
}

class ZeloManageFake : public ::testing::Test {
 protected:
  void SetUp() override {
    CamCtlTestEnv::UseFakeServers();
    manager.SetWindow(recorder.Ref());
  }
  // Connects the records and answers Connected(0) on every fake server.
  void Connect(std::vector<CZeloV6Device> records) {
    const int before = CamCtlTestEnv::FakeCount();
    manager.ConnectDevices(records);
    for (int i = before; i < CamCtlTestEnv::FakeCount(); ++i)
      CamCtlTestEnv::Fake(i)->Fire(1, {Variant(int32_t{0})});
    recorder.Pump();
  }
  IFakeZelo& Fake(int i) { return *CamCtlTestEnv::Fake(i); }
  // The node of the last CommandEnd message, or -1.
  int CommandEndNode() {
    const auto m = recorder.Messages();
    for (auto it = m.rbegin(); it != m.rend(); ++it)
      if (it->message == DefaultMessage(kEvCommandEnd)) return it->node;
    return -1;
  }

  EventRecorder recorder{camctl_test::TextMessages(), camctl_test::ImageMessages()};
  CZeloV6Manage manager;
};

TEST(ZeloManageEvents, DefaultMessagesAndReplacements) {
  CZeloV6Manage v6;
  CZeloV5Manage v5;
  EXPECT_EQ(v6.EventMessages().size(), 30u);
  EXPECT_EQ(v5.EventMessages().size(), 29u);
  struct Row {
    int index;
    uint16_t message;
  };
  const Row rows[] = {{0, 0x2B11}, {12, 0x2B1D}, {23, 0x2B1E}, {13, 0x2B1F},
                      {22, 0x2B28}, {24, 0x2B29}, {28, 0x2B2D}, {29, 0x2B2E}};
  for (const Row& r : rows) {
    EXPECT_EQ(v6.EventMessages().at(r.index), r.message) << r.index;
    if (r.index < 29) {
      EXPECT_EQ(v5.EventMessages().at(r.index), r.message) << r.index;
    }
  }
  EXPECT_EQ(v6.SetEventMessage(29, 0x8000 + 0x433), 1);
  EXPECT_EQ(v6.EventMessages().at(29), 0x8433);
  EXPECT_EQ(v5.SetEventMessage(29, 0x8433), 0);
  EXPECT_EQ(v5.EventMessages().count(29), 0u);
  EXPECT_EQ(v6.SetEventMessage(30, 1), 0);
  EXPECT_EQ(v6.SetEventMessage(-1, 1), 0);
  EXPECT_EQ(v6.NextNodeNumber(), 1);
}

TEST_F(ZeloManageFake, ConnectDevicesSharesTheServerOfTheHeadsOfOneCall) {
  std::vector<CZeloV6Device> records = {Head(7, 1), Head(7, 2), Head(7, 0)};
  manager.ConnectDevices(records);
  ASSERT_EQ(CamCtlTestEnv::FakeCount(), 2);  // the first and the third record
  EXPECT_EQ(records[0].nodeNumber, 1);
  EXPECT_EQ(records[1].nodeNumber, 2);
  EXPECT_EQ(records[2].nodeNumber, 3);
  EXPECT_EQ(manager.NextNodeNumber(), 4);
  std::vector<int16_t> owners;
  manager.GetServerNodes(owners);
  EXPECT_EQ(owners, (std::vector<int16_t>{1, 3}));
  for (int i = 0; i < 2; ++i) {
    const std::vector<std::string> calls = Fake(i).Calls();
    ASSERT_EQ(calls.size(), 4u) << i;
    const std::regex folder("LogFilePath=" + CamCtlTestEnv::Get().Folder("logs") +
                            "/[0-9]{8} [0-9]{6}/");
    EXPECT_TRUE(std::regex_match(calls[0], folder)) << calls[0];
    EXPECT_EQ(calls[1], "ConnectionType=0");
    EXPECT_EQ(calls[2], "AttMask=FFFFFFFFFFFFFFFF");
    EXPECT_EQ(calls[3], "Connect(wk3 ,7)");
    EXPECT_EQ(Fake(i).SinkCount(), 1u);
  }
  // Only servers made in the same call are shared.
  std::vector<CZeloV6Device> more = {Head(7, 3)};
  manager.ConnectDevices(more);
  EXPECT_EQ(CamCtlTestEnv::FakeCount(), 3);
  EXPECT_EQ(more[0].nodeNumber, 4);

  // Live buffers: eight for the multi-head camera (a sharing node reads its owner's), one for
  // the camera without heads; an invalid node has none.
  std::vector<CLiveData*> data;
  std::vector<int32_t> flags;
  EXPECT_EQ(manager.GetAllLiveData(2, data, flags), 8);
  manager.ReleaseAllLiveData(2, data);
  EXPECT_EQ(manager.GetAllLiveData(3, data, flags), 1);
  manager.ReleaseAllLiveData(3, data);
  EXPECT_EQ(manager.GetAllLiveData(9, data, flags), 0);
  EXPECT_TRUE(data.empty());
  int32_t ok = 5;
  EXPECT_EQ(manager.GetLiveData(9, ok), nullptr);
  EXPECT_EQ(ok, 5);

  EXPECT_EQ(manager.DeleteAllNodes(), 1);
  EXPECT_EQ(CamCtlTestEnv::FakeCount(), 0);  // every server object released
}

TEST_F(ZeloManageFake, ACameraThatFailsToSetUpLeavesTheOthersConnecting) {
  CamCtlTestEnv::FailInNextFake(17, platform::com::DISP_E_EXCEPTION);  // ConnectionType
  std::vector<CZeloV6Device> records = {Head(7, 0), Head(8, 0)};
  EXPECT_EQ(manager.ConnectDevices(records), 1);
  EXPECT_EQ(records[0].nodeNumber, -1);
  EXPECT_EQ(records[1].nodeNumber, 1);
  ASSERT_EQ(CamCtlTestEnv::FakeCount(), 1);  // the failed camera's server is released
  EXPECT_EQ(Fake(0).Calls().back(), "Connect(wk3 ,8)");
  EXPECT_EQ(manager.NodeCount(), 1u);
}

TEST_F(ZeloManageFake, LogFolderWithoutTheValueOrTheKey) {
  // Without the value, or with an empty one, the time folder goes into the user's log folder.
  const std::string userLogs = ulvo::UserLogFolder();
  ASSERT_FALSE(userLogs.empty());
  std::vector<CZeloV6Device> records;
  for (bool absent : {true, false}) {
    if (absent)
      CamCtlTestEnv::DeleteValue(kV6Key, "ActLogPath");
    else
      CamCtlTestEnv::SetText(kV6Key, "ActLogPath", "");
    records = {Head(7, 0)};
    manager.ConnectDevices(records);
    const std::string put = Fake(0).Calls()[0];
    const std::string prefix = "LogFilePath=" + userLogs;
    ASSERT_EQ(put.compare(0, prefix.size(), prefix), 0) << put;
    EXPECT_TRUE(std::regex_match(put.substr(prefix.size()), std::regex("[0-9]{8} [0-9]{6}/")))
        << put;
    manager.DeleteAllNodes();
  }
  CamCtlTestEnv::DeleteKey(kV6Key);
  records = {Head(7, 0)};
  manager.ConnectDevices(records);
  EXPECT_EQ(Fake(0).Calls()[0], "LogFilePath=");
  manager.DeleteAllNodes();
  CamCtlTestEnv::SetText(kV6Key, "ActLogPath", CamCtlTestEnv::Get().Folder("logs") + "/");
}

TEST_F(ZeloManageFake, CommandsSelectTheHeadAndRegisterTheIssuingNode) {
  Connect({Head(7, 1), Head(7, 2), Head(8, 0)});
  ASSERT_EQ(manager.IsConnected(2), 1);
  Fake(0).ClearCalls();
  Fake(1).ClearCalls();

  EXPECT_EQ(manager.Command(0, kZeloView), 1);
  EXPECT_EQ(Fake(0).Calls(), (std::vector<std::string>{"CamHeadNo=1", "View()"}));
  EXPECT_EQ(Fake(1).Calls(), (std::vector<std::string>{"View()"}));  // no heads: nothing put
  Fake(0).Fire(4, {Variant(int16_t{1502}), Variant(int32_t{0}), Variant(int32_t{1})});
  EXPECT_EQ(CommandEndNode(), 1);

  Fake(0).ClearCalls();
  EXPECT_EQ(manager.Command(2, kZeloView), 1);
  EXPECT_EQ(Fake(0).Calls(), (std::vector<std::string>{"CamHeadNo=2", "View()"}));
  Fake(0).Fire(4, {Variant(int16_t{1502}), Variant(int32_t{0}), Variant(int32_t{2})});
  EXPECT_EQ(CommandEndNode(), 2);
  // The queue is empty: the head that connected last (the owner).
  Fake(0).Fire(4, {Variant(int16_t{1502}), Variant(int32_t{0}), Variant(int32_t{3})});
  EXPECT_EQ(CommandEndNode(), 1);
  Fake(1).Fire(4, {Variant(int16_t{1502}), Variant(int32_t{0}), Variant(int32_t{1})});
  EXPECT_EQ(CommandEndNode(), 3);

  // The command table of each generation.
  Fake(0).ClearCalls();
  struct Row {
    int code;
    const char* call;
  };
  const Row rows[] = {{kZeloInqAll, "InqAll()"}, {kZeloArm, "Arm()"},      {kZeloRec, "Rec()"},
                      {kZeloPlay, "Play()"},     {kZeloLPlay, "LPlay()"},  {kZeloStop, "Stop()"},
                      {kZeloReady, "Set(5006,)"}, {kZeloSet1557, "Set(1557,)"},
                      {kZeloLiveStart, "LiveStart()"}, {kZeloLiveStop, "LiveStop()"},
                      {kZeloPause, "Pause()"},   {kZeloReadyNoSave, "Set(5007,)"}};
  for (const Row& r : rows) {
    Fake(1).ClearCalls();
    EXPECT_EQ(manager.Command(3, r.code), 1) << r.call;
    EXPECT_EQ(Fake(1).Calls(), std::vector<std::string>{r.call});
  }
  Fake(1).ClearCalls();
  EXPECT_EQ(manager.Command(0, 13), 0);
  EXPECT_EQ(manager.Command(0, -1), 0);
  EXPECT_EQ(manager.Command(4, kZeloView), 0);  // beyond the list
  EXPECT_TRUE(Fake(0).Calls().empty());
  EXPECT_TRUE(Fake(1).Calls().empty());
  std::vector<int16_t> list = {1, 3};
  EXPECT_EQ(manager.CommandList(list, kZeloStop), 1);
  list.push_back(9);
  EXPECT_EQ(manager.CommandList(list, kZeloStop), 0);
  EXPECT_EQ(manager.CommandList({}, kZeloStop), 1);
}

TEST_F(ZeloManageFake, V5CommandTableEndsAtLiveStop) {
  EventRecorder v5Recorder{camctl_test::TextMessages()};
  CZeloV5Manage v5;
  v5.SetWindow(v5Recorder.Ref());
  std::vector<CZeloV5Device> records = {CZeloV5Device("qv5 ", 3, "127.0.0.1", 0xFFFF, 0, 0, 1, -1)};
  v5.ConnectDevices(records);
  IFakeZelo& fake = Fake(0);
  EXPECT_FALSE(fake.IsV6());
  fake.ClearCalls();
  EXPECT_EQ(v5.Command(1, kZeloPause), 0);
  EXPECT_EQ(v5.Command(1, kZeloReadyNoSave), 0);
  EXPECT_EQ(v5.Command(1, kZeloLiveStop), 1);
  EXPECT_EQ(fake.Calls(), std::vector<std::string>{"LiveStop()"});
  // The V5 sink knows no event 23.
  EXPECT_EQ(fake.Fire(23, {Variant("aux")}), std::vector<platform::com::HRESULT>{platform::com::DISP_E_MEMBERNOTFOUND});
}

TEST_F(ZeloManageFake, ParametersOfUnconnectedNodesAndNodeZero) {
  std::vector<CZeloV6Device> records = {Head(7, 0), Head(8, 0)};
  manager.ConnectDevices(records);
  Fake(0).ClearCalls();
  Fake(1).ClearCalls();
  // Not connected: a single node takes no setting and says so, per head as well.
  EXPECT_EQ(manager.SetParameter(1, 2502, "2000"), 0);
  EXPECT_EQ(manager.SetParameterForHead(1, 1, 2502, "2000"), 0);
  EXPECT_EQ(manager.SetParameterForHead(0, 1, 2502, "2000"), 0);
  EXPECT_TRUE(Fake(0).Calls().empty());
  // Node 0 sends to every node, connected or not.
  EXPECT_EQ(manager.SetParameter(0, 2502, "2000"), 1);
  EXPECT_EQ(Fake(0).Calls(), std::vector<std::string>{"Set(2502,2000)"});
  EXPECT_EQ(Fake(1).Calls(), std::vector<std::string>{"Set(2502,2000)"});
  EXPECT_EQ(manager.SetParameter(3, 2502, "2000"), 0);
  std::string text = "kept";
  EXPECT_EQ(manager.GetParameter(5, 1502, text), 0);
  EXPECT_EQ(text, "kept");
  Fake(0).SetParameterText(1502, "VIEW");
  EXPECT_EQ(manager.GetParameter(1, 1502, text), 1);
  EXPECT_EQ(text, "VIEW");
  EXPECT_EQ(manager.GetNodeStatus(0), 0u);
  EXPECT_EQ(manager.IsConnected(3), 0);
  std::string version;
  EXPECT_EQ(manager.GetVersion(version), "9.9.9.9");
}

TEST_F(ZeloManageFake, FrameOperationsPassTheirArgumentsThrough) {
  std::vector<CZeloV6Device> records = {Head(7, 1)};
  manager.ConnectDevices(records);
  IFakeZelo& fake = Fake(0);
  fake.ClearCalls();
  int32_t width = 0, height = 0, length = 0, timing = 0;
  std::vector<uint8_t> buffer(16);
  const int64_t frame = (int64_t{1} << 32) + 5;  // one 64-bit value, not two halves
  EXPECT_EQ(manager.GetCurrentFrameSize(1, 2, frame, width, height), 0);
  EXPECT_EQ(width, 77);
  EXPECT_EQ(height, 77);
  EXPECT_EQ(manager.GetFrameDIB(1, 2, frame, 3, buffer.data(), 16, length), 0);
  EXPECT_EQ(length, 77);
  EXPECT_EQ(manager.GetStraddlingFrameType(1, 2, frame, timing), 0);
  EXPECT_EQ(manager.GetMaxFrameSize(1, width, height), 0);
  EXPECT_EQ(manager.SetFrameSetting(1, 4), 0);
  EXPECT_EQ(manager.PkvdLiveStart(1), 0);
  EXPECT_EQ(manager.PkvdLiveStop(1), 0);
  EXPECT_EQ(manager.SetFcType(1, 3), 1);
  EXPECT_EQ(manager.FcSave(1, "saves", "x"), 1);
  const std::vector<std::string> calls = fake.Calls();
  ASSERT_EQ(calls.size(), 9u);
  EXPECT_EQ(calls[0], "GetCurentFrameSize(2,4294967301,0,0)");
  EXPECT_EQ(calls[1].rfind("GetFrameDIB(2,4294967301,3,", 0), 0u) << calls[1];
  EXPECT_EQ(calls[2], "GetStraddlingFrameType(2,4294967301,0)");
  EXPECT_EQ(calls[4], "SetFrameSetting(4)");
  EXPECT_EQ(calls[7], "FcType=3");  // no head selection
  EXPECT_EQ(calls[8], "FcSave(saves,x)");  // not connected: no head put either
  fake.SetResult(87, Variant(int32_t{-15}));
  EXPECT_EQ(manager.PkvdLiveStart(1), -15);
  EXPECT_EQ(manager.PkvdLiveStart(2), 0);  // no such node: no call
  EXPECT_EQ(manager.GetFrameDIB(0, 2, frame, 3, buffer.data(), 16, length), 0);
}

TEST_F(ZeloManageFake, ImmediateFailuresEndTheCall) {
  Connect({Head(7, 1), Head(7, 2)});
  IFakeZelo& fake = Fake(0);
  // A negative status returned at once: no event will come, the call fails and the issuing
  // node is not left in the queue.
  fake.SetResult(4, Variant(int32_t{-1}));
  EXPECT_EQ(manager.Command(2, kZeloView), 0);
  EXPECT_EQ(manager.LastImmediateStatus(), -1);
  fake.Fire(4, {Variant(int16_t{2502}), Variant(int32_t{0}), Variant(int32_t{9})});
  EXPECT_EQ(CommandEndNode(), 1);  // routed by head, not to the withdrawn node 2
  fake.SetResult(10, Variant(int32_t{-15}));
  EXPECT_EQ(manager.Save(2, "x.pkv"), 0);
  EXPECT_EQ(manager.LastImmediateStatus(), -15);
  fake.SetResult(12, Variant(int32_t{-1}));
  EXPECT_EQ(manager.SetParameter(2, 2502, "1"), 0);
  EXPECT_EQ(manager.SetParameterForHead(2, 2, 2502, "1"), 0);
  fake.SetResult(13, Variant(int32_t{-1}));
  EXPECT_EQ(manager.Inquiry(1, 2502, ""), 0);
  fake.SetResult(12, Variant(int32_t{4}));
  EXPECT_EQ(manager.SetParameter(2, 2502, "1"), 1);

  // A dispatch failure: Save reports it in a message box; commands fail silently.
  platform::window::MessageBoxScript boxes;
  fake.SetFailure(10, platform::com::DISP_E_EXCEPTION, "no room for the recording");
  EXPECT_EQ(manager.Save(1, "x.pkv"), 0);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "no room for the recording");
  fake.SetFailure(5, platform::com::DISP_E_EXCEPTION, "refused");
  EXPECT_EQ(manager.Command(1, kZeloArm), 0);
  EXPECT_EQ(boxes.calls().size(), 1u);
  // A failed head selection is reported and the call goes on.
  fake.SetFailure(19, platform::com::DISP_E_EXCEPTION, "no such head");
  EXPECT_EQ(manager.Command(1, kZeloStop), 1);
  EXPECT_EQ(boxes.calls().size(), 2u);
}

}  // namespace
}  // namespace pelmora
