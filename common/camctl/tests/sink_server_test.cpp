// The event sinks against the fake server: argument checks (refused events post nothing),
// the status rule of Connected, a camera marked to connect connected only by its Connected
// event, routing by head, pending queue and save head, the follow-ups of CommandEnd, live images
// into the node's buffers, owned copies of the conversion previews, Transfered sent with its
// data, and the inquire-and-disconnect sequence of a search connection.

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloNode.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "common/camctl/tests/CamCtlTestMessages.h"
#include "platform/com/variant.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/Event.h"
#include "ulvolib/Utility/MessagePump.h"

namespace pelmora {
namespace {

using camctl_test::CamCtlTestEnv;
using camctl_test::DefaultMessage;
using camctl_test::EventMessage;
using camctl_test::EventRecorder;
using camctl_test::IFakeZelo;
using platform::com::HRESULT;
using platform::com::Variant;
namespace com = platform::com;

CZeloV6Device Head(uint16_t cid, int head, uint8_t present = 1) {
  CZeloV6Device d("wk3 ", cid, "127.0.0.1", head == 0 ? 0xFFFF : static_cast<uint16_t>(head), 0, 0,
                  head == 0 ? 1 : 2, -1);
  d.present = present;
  return d;
}

// A packed 24-bit bitmap of width x height with every byte `fill`.
std::vector<uint8_t> Bitmap(int32_t width, int32_t height, uint8_t fill) {
  std::vector<uint8_t> dib(40 + static_cast<size_t>(width * height * 3), fill);
  const uint32_t header = 40;
  const uint16_t bits = 24;
  const uint32_t zero = 0;
  std::memcpy(&dib[0], &header, 4);
  std::memcpy(&dib[4], &width, 4);
  std::memcpy(&dib[8], &height, 4);
  std::memcpy(&dib[14], &bits, 2);
  std::memcpy(&dib[16], &zero, 4);
  std::memcpy(&dib[20], &zero, 4);
  std::memcpy(&dib[32], &zero, 4);
  return dib;
}

class ZeloSinkFake : public ::testing::Test {
 protected:
  void SetUp() override {
    CamCtlTestEnv::UseFakeServers();
    manager.SetWindow(recorder.Ref());
  }
  IFakeZelo& Connect(std::vector<CZeloV6Device> records, int32_t status = 0) {
    manager.ConnectDevices(records);
    IFakeZelo& fake = *CamCtlTestEnv::Fake(CamCtlTestEnv::FakeCount() - 1);
    fake.Fire(1, {Variant(status)});
    recorder.Pump();
    return fake;
  }
  std::vector<EventMessage> Since(size_t mark) {
    const auto all = recorder.Messages();
    return {all.begin() + static_cast<long>(mark), all.end()};
  }

  EventRecorder recorder{camctl_test::TextMessages(), camctl_test::ImageMessages()};
  CZeloV6Manage manager;
};

TEST_F(ZeloSinkFake, ArgumentChecks) {
  IFakeZelo& fake = Connect({Head(7, 0)});
  struct Row {
    const char* what;
    com::DISPID id;
    std::vector<Variant> args;
    HRESULT result;
    int posted;
  };
  int32_t word = 0;
  const Row rows[] = {
      {"unknown dispid", 24, {}, com::DISP_E_MEMBERNOTFOUND, 0},
      {"dispid 0", 0, {}, com::DISP_E_MEMBERNOTFOUND, 0},
      {"too few", 4, {Variant(int16_t{1})}, com::DISP_E_BADPARAMCOUNT, 0},
      {"too many", 5, {Variant(1)}, com::DISP_E_BADPARAMCOUNT, 0},
      {"id not a number", 4, {Variant("x"), Variant(0), Variant(0)}, com::DISP_E_TYPEMISMATCH, 0},
      {"status not a number", 4, {Variant(int16_t{2502}), Variant("abc"), Variant(1)},
       com::DISP_E_TYPEMISMATCH, 0},
      {"id out of range", 4, {Variant(int32_t{70000}), Variant(0), Variant(1)},
       com::DISP_E_TYPEMISMATCH, 0},
      {"texts that are numbers", 4, {Variant("2502"), Variant("0"), Variant("3")}, com::S_OK, 1},
      {"buffer not a reference", 18, {Variant(int16_t{1}), Variant(word), Variant(4u)},
       com::DISP_E_TYPEMISMATCH, 0},
      {"bitmap address not a number", 10, {Variant("1,2"), Variant("here")},
       com::DISP_E_TYPEMISMATCH, 0},
      {"auxiliary text", 23, {Variant("hello")}, com::S_OK, 1},
  };
  for (const Row& r : rows) {
    const size_t mark = recorder.Size();
    EXPECT_EQ(fake.Fire(r.id, r.args), std::vector<HRESULT>{r.result}) << r.what;
    EXPECT_EQ(Since(mark).size(), static_cast<size_t>(r.posted)) << r.what;
  }
  const auto last = recorder.Messages().back();
  EXPECT_EQ(last.message, DefaultMessage(kEvAuxText));
  EXPECT_EQ(last.text, "hello");
  EXPECT_EQ(last.node, 1);
}

TEST_F(ZeloSinkFake, ConnectedStatusRuleAndTheOrderOfHeads) {
  // Three heads of one camera: one Connected posts for the served heads first, the owner last.
  IFakeZelo& fake = Connect({Head(7, 1), Head(7, 2), Head(7, 3, 0)});
  const auto m = recorder.Messages();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].node, 2);
  EXPECT_EQ(m[1].node, 3);
  EXPECT_EQ(m[2].node, 1);
  EXPECT_EQ(m[0].lParam, 0);
  EXPECT_EQ(m[1].lParam, 21);  // not found again: not connected
  EXPECT_EQ(manager.IsConnected(3), 0);
  EXPECT_EQ(manager.IsConnected(2), 1);
  size_t mark = recorder.Size();
  fake.Fire(1, {Variant(int32_t{13})});
  for (const EventMessage& e : Since(mark)) EXPECT_EQ(e.lParam, 13);

  // Routing by head: 4007 names the head, RecStarted goes there when it is connected.
  mark = recorder.Size();
  fake.Fire(8, {Variant(int16_t{4007}), Variant("2")});
  fake.Fire(5, {});
  fake.Fire(8, {Variant(int16_t{4007}), Variant("3")});
  fake.Fire(5, {});  // head 3 is not connected: dropped
  fake.Fire(8, {Variant(int16_t{4007}), Variant("2")});
  fake.Fire(8, {Variant(int16_t{1502}), Variant("ARM")});
  fake.Fire(8, {Variant(int16_t{2502}), Variant("2000")});
  fake.Fire(9, {Variant(int16_t{3}), Variant(int32_t{77}), Variant("0 0")});
  fake.Fire(14, {Variant(int32_t{5}), Variant(int32_t{-2})});
  auto e = Since(mark);
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].message, DefaultMessage(kEvRecStarted));
  EXPECT_EQ(e[0].node, 2);
  EXPECT_EQ(e[1].message, DefaultMessage(kEvModeChanged));  // 1502 is a mode change
  EXPECT_EQ(e[1].text, "ARM");
  EXPECT_EQ(e[2].message, DefaultMessage(kEvParameterChanged));
  EXPECT_EQ(e[2].low, 2502);
  EXPECT_EQ(e[2].text, "2000");
  EXPECT_EQ(e[3].message, DefaultMessage(kEvFrameChanged));
  EXPECT_EQ(e[3].low, 3);
  EXPECT_EQ(e[3].lParam, 77);
  EXPECT_EQ(e[4].message, DefaultMessage(kEvDrpError));
  EXPECT_EQ(e[4].low, 5);
  EXPECT_EQ(e[4].lParam, -2);

  // Disconnected: every served node, flags cleared.
  mark = recorder.Size();
  fake.Fire(2, {Variant(int32_t{0})});
  EXPECT_EQ(Since(mark).size(), 3u);
  EXPECT_EQ(manager.IsConnected(1), 0);
}

// The control bar marks each camera it asks to connect in the record's connected byte: the node
// is not connected before its Connected event, and stays unconnected when the set-up fails
// (status 22: the first inquiry timed out; 5 a set-up error; 13 a lost link).
TEST_F(ZeloSinkFake, ACameraMarkedToConnectIsConnectedOnlyWhenItsConnectionSucceeds) {
  for (const int32_t status : {22, 5, 13, 0}) {
    SCOPED_TRACE(status);
    std::vector<CZeloV6Device> records{CZeloV6Device("wk1 ", 7, "127.0.0.1", 0xFFFF, 0, 1, 1, -1)};
    manager.ConnectDevices(records);
    const int16_t node = static_cast<int16_t>(records[0].nodeNumber);
    ASSERT_GT(node, 0);
    EXPECT_EQ(manager.IsConnected(node), 0);
    CamCtlTestEnv::Fake(CamCtlTestEnv::FakeCount() - 1)->Fire(1, {Variant(status)});
    recorder.Pump();
    EXPECT_EQ(manager.IsConnected(node), status == 0 ? 1 : 0);
  }
}

TEST_F(ZeloSinkFake, ACameraWithoutHeadNumbersTakesEventsForAnyHead) {
  // The server selects head 1 before its inquiry after an attention; a camera connected without
  // head numbers still gets the end of that inquiry and the events after it.
  IFakeZelo& fake = Connect({Head(7, 0)});
  size_t mark = recorder.Size();
  fake.Fire(8, {Variant(int16_t{4007}), Variant("1")});
  fake.Fire(16, {Variant(int32_t{1})});
  fake.Fire(8, {Variant(int16_t{2502}), Variant("2000")});
  auto e = Since(mark);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].message, DefaultMessage(kEvAttentionInqEnd));
  EXPECT_EQ(e[0].lParam, 1);
  EXPECT_EQ(e[0].node, 1);
  EXPECT_EQ(e[1].message, DefaultMessage(kEvParameterChanged));
  EXPECT_EQ(e[1].node, 1);

  // Not once it is disconnected.
  fake.Fire(2, {Variant(int32_t{0})});
  mark = recorder.Size();
  fake.Fire(16, {Variant(int32_t{1})});
  for (const EventMessage& m : Since(mark)) EXPECT_NE(m.message, DefaultMessage(kEvAttentionInqEnd));
}

TEST_F(ZeloSinkFake, AHeadNoNodeServesIsDropped) {
  // A camera connected by heads: a head number none of its nodes has names nobody.
  IFakeZelo& fake = Connect({Head(7, 1)});
  const size_t mark = recorder.Size();
  fake.Fire(8, {Variant(int16_t{4007}), Variant("2")});
  fake.Fire(16, {Variant(int32_t{1})});
  EXPECT_EQ(Since(mark).size(), 0u);
}

TEST_F(ZeloSinkFake, CommandEndFollowUps) {
  IFakeZelo& fake = Connect({Head(7, 0)});
  fake.SetParameterText(1502, "VIEW");
  size_t mark = recorder.Size();
  fake.Fire(4, {Variant(int16_t{1502}), Variant(int32_t{0}), Variant(int32_t{1})});
  auto e = Since(mark);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].message, DefaultMessage(kEvCommandEnd));
  EXPECT_EQ(e[0].low, 1502);
  EXPECT_EQ(e[1].message, DefaultMessage(kEvModeChanged));
  EXPECT_EQ(e[1].text, "VIEW");
  mark = recorder.Size();
  fake.Fire(4, {Variant(int16_t{1502}), Variant(int32_t{19}), Variant(int32_t{2})});
  EXPECT_EQ(Since(mark).size(), 1u);  // a failed mode command: CommandEnd only

  mark = recorder.Size();
  fake.Fire(4, {Variant(int16_t{5002}), Variant(int32_t{0}), Variant(int32_t{3})});
  EXPECT_EQ(manager.GetNodeStatus(1), 1u);
  fake.Fire(4, {Variant(int16_t{5003}), Variant(int32_t{0}), Variant(int32_t{4})});
  EXPECT_EQ(manager.GetNodeStatus(1), 0u);
  e = Since(mark);
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[1].message, DefaultMessage(kEvLiveStarted));
  EXPECT_EQ(e[3].message, DefaultMessage(kEvLiveStopped));

  mark = recorder.Size();
  fake.Fire(3, {Variant(int32_t{0})});
  fake.Fire(16, {Variant(int32_t{4})});
  fake.Fire(17, {});
  fake.Fire(15, {Variant("warm")});
  e = Since(mark);
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].message, DefaultMessage(kEvInqAllEnd));
  EXPECT_EQ(e[1].message, DefaultMessage(kEvAttentionInqEnd));
  EXPECT_EQ(e[1].lParam, 4);
  EXPECT_EQ(e[2].message, DefaultMessage(kEvArmStarted));
  EXPECT_EQ(e[3].text, "warm");
}

TEST_F(ZeloSinkFake, ALiveCommandsEndFindsTheLiveStatusAlreadySet) {
  // A wait for LiveStart or LiveStop ends on the CommandEnd and reads the live status at once.
  // The event comes on the server's thread; while this thread holds the status lock, that
  // thread cannot set the status, so a CommandEnd that arrives meanwhile was posted too early.
  IFakeZelo& fake = Connect({Head(7, 0)});
  for (const auto& entry : {std::pair<int16_t, uint32_t>{5002, 1}, {5003, 0}}) {
    const int16_t command = entry.first;  // (lambdas below capture it)
    const uint32_t live = entry.second;
    const size_t mark = recorder.Size();
    const auto isEnd = [&](const EventMessage& e) {
      return e.message == DefaultMessage(kEvCommandEnd) && e.low == static_cast<uint16_t>(command);
    };
    std::thread server;
    {
      std::lock_guard hold(manager.m_lockStatus);
      server = std::thread([&fake, command] {
        fake.Fire(4, {Variant(command), Variant(int32_t{0}), Variant(int32_t{1})});
      });
      EXPECT_EQ(recorder.WaitFor(isEnd, mark, std::chrono::milliseconds(300)), -1)
          << command << ": the CommandEnd came before the live status was set";
    }
    ASSERT_GE(recorder.WaitFor(isEnd, mark), 0) << command;
    EXPECT_EQ(manager.GetNodeStatus(1), live) << command;
    server.join();
    const auto e = Since(mark);
    ASSERT_EQ(e.size(), 2u) << command;  // the end, then its follow-up
    EXPECT_EQ(e[1].message, DefaultMessage(live ? kEvLiveStarted : kEvLiveStopped)) << command;
  }
}

TEST_F(ZeloSinkFake, LiveImagesGoIntoTheBuffersOfTheirHead) {
  IFakeZelo& fake = Connect({Head(7, 1), Head(7, 2)});
  std::vector<uint8_t> image = Bitmap(8, 4, 0x5A);
  fake.Fire(10, {Variant("2,101,7"), Variant::fromPointer(image.data())});
  int32_t ok = 0;
  EXPECT_EQ(manager.GetLiveData(1, ok), nullptr);  // head 1 got nothing
  CLiveData* live = manager.GetLiveData(2, ok);
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(live->text, "2,101,7");
  EXPECT_EQ(live->image[40], 0x5A);
  EXPECT_EQ(live->deviceText, "wk3 ");
  manager.ReleaseLiveData(2, live);

  // Dropped: an empty head field, heads 0 and 9, a header that does not check out.
  std::vector<uint8_t> bad = Bitmap(8, 4, 0x11);
  const int32_t huge = 0x7FFFFFFF;
  std::memcpy(&bad[4], &huge, 4);
  for (const auto& [text, bitmap] : std::vector<std::pair<const char*, uint8_t*>>{
           {",101", image.data()}, {"0,101", image.data()}, {"9,101", image.data()},
           {"2,102", bad.data()}}) {
    EXPECT_EQ(fake.Fire(10, {Variant(text), Variant::fromPointer(bitmap)}),
              std::vector<HRESULT>{com::S_OK});
    EXPECT_EQ(manager.GetLiveData(2, ok), nullptr) << text;
  }
  // Without a bitmap only the text is new.
  fake.Fire(10, {Variant("2,103"), Variant::fromPointer(nullptr)});
  live = manager.GetLiveData(2, ok);
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(live->text, "2,103");
  std::vector<CLiveData*> all;
  std::vector<int32_t> flags;
  EXPECT_EQ(manager.GetAllLiveData(1, all, flags), 8);
  EXPECT_EQ(all[1], nullptr);  // still held by the reader
  manager.ReleaseAllLiveData(1, all);
  manager.ReleaseLiveData(2, live);
}

TEST_F(ZeloSinkFake, SaveAndConversionEventsGoToTheSaveHead) {
  IFakeZelo& fake = Connect({Head(7, 1), Head(7, 2)});
  fake.SetParameterText(1805, "2");
  size_t mark = recorder.Size();
  fake.Fire(11, {Variant("123456789012")});
  fake.Fire(12, {Variant("42 bytes")});
  fake.Fire(12, {Variant("none")});
  fake.Fire(13, {});
  fake.Fire(19, {Variant(int32_t{30})});
  fake.Fire(21, {Variant("3/30")});
  std::vector<uint8_t> first = Bitmap(4, 2, 1), second = Bitmap(8, 8, 2);
  fake.Fire(22, {Variant::fromPointer(first.data())});
  fake.Fire(22, {Variant::fromPointer(second.data())});
  fake.Fire(22, {Variant::fromPointer(nullptr)});  // the previous image again
  fake.Fire(20, {});
  auto e = Since(mark);
  ASSERT_EQ(e.size(), 10u);
  for (const EventMessage& m : e) EXPECT_EQ(m.node, 2);
  EXPECT_EQ(e[0].text, "123456789012");
  EXPECT_EQ(e[1].text, "42");
  EXPECT_EQ(e[2].text, "0");
  EXPECT_EQ(e[3].message, DefaultMessage(kEvSaveEnd));
  EXPECT_EQ(e[4].text, "30");
  EXPECT_EQ(e[5].text, "3/30");
  EXPECT_EQ(e[6].imageSize, first.size());  // each preview its own copy
  EXPECT_EQ(e[7].imageSize, second.size());
  EXPECT_EQ(e[8].imageSize, second.size());
  EXPECT_EQ(e[9].message, DefaultMessage(kEvFcEnd));

  // A save head that is not connected drops the events.
  fake.SetParameterText(1805, "5");
  mark = recorder.Size();
  fake.Fire(13, {});
  EXPECT_EQ(Since(mark).size(), 0u);
}

TEST_F(ZeloSinkFake, TransferedIsSentWithItsData) {
  IFakeZelo& fake = Connect({Head(7, 0)});
  int32_t data[4] = {1, 2, 3, 4};
  const CSaveData* seen = nullptr;
  int16_t head = 0;
  uint32_t size = 0;
  const int32_t* buffer = nullptr;
  recorder.onSend = [&](const EventMessage& m) {
    if (m.message != DefaultMessage(kEvTransfered)) return;
    seen = reinterpret_cast<const CSaveData*>(m.lParam);
    head = seen->head;
    size = seen->size;
    buffer = seen->buffer;
  };
  // The owner thread is the test thread: the send is handled in the call.
  fake.Fire(18, {Variant(int16_t{1}), Variant::byRef(data), Variant(16u)});
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(head, 1);
  EXPECT_EQ(size, 16u);
  EXPECT_EQ(buffer, data);
}

TEST_F(ZeloSinkFake, TransferedNotTakenInTimeIsDropped) {
  IFakeZelo& fake = Connect({Head(7, 0)});
  int32_t data[2] = {1, 2};
  std::vector<HRESULT> result;
  // Fired on another thread while this one (the window's) does not serve its messages.
  std::thread server([&] { result = fake.Fire(18, {Variant(int16_t{1}), Variant::byRef(data), Variant(8u)}); });
  server.join();  // returns: the send gave up
  EXPECT_EQ(result, std::vector<HRESULT>{com::S_OK});
  const size_t mark = recorder.Size();
  recorder.Pump();
  EXPECT_EQ(Since(mark).size(), 0u);  // withdrawn, never delivered after the event ended
}

TEST(ZeloSinkWindow, EventsForAClosedWindowAreDropped) {
  CamCtlTestEnv::UseFakeServers();
  CZeloV6Manage manager;
  {
    EventRecorder gone{camctl_test::TextMessages()};
    manager.SetWindow(gone.Ref());
  }
  std::vector<CZeloV6Device> records = {Head(7, 0)};
  manager.ConnectDevices(records);
  IFakeZelo& fake = *CamCtlTestEnv::Fake(0);
  // Nothing is posted and no text object is made (a sanitizer run sees no leak).
  for (const auto& [id, args] : std::vector<std::pair<com::DISPID, std::vector<Variant>>>{
           {1, {Variant(int32_t{0})}}, {7, {Variant("VIEW")}}, {15, {Variant("warm")}},
           {11, {Variant("10")}}, {23, {Variant("aux")}}})
    EXPECT_EQ(fake.Fire(id, args), std::vector<HRESULT>{com::S_OK}) << id;
  EXPECT_EQ(manager.IsConnected(1), 1);
}

TEST(ZeloSinkSearch, AnAbortedSearchConnectionEndsOnce) {
  CamCtlTestEnv::UseFakeServers();
  EventRecorder recorder{camctl_test::TextMessages()};
  CZeloV5Manage manager;
  manager.SetWindow(recorder.Ref());
  manager.StartSearchConnection({CZeloV5Device("qv5 ", 7, "127.0.0.2", 0xFFFF, 0, 0, 1, -1),
                                 CZeloV5Device("qv5 ", 8, "127.0.0.3", 0xFFFF, 0, 0, 1, -1)});
  IFakeZelo& first = *CamCtlTestEnv::Fake(0);
  first.Fire(1, {Variant(int32_t{0})});  // the first camera connects and is inquired
  first.ClearCalls();
  manager.AbortSearchConnection();
  EXPECT_EQ(first.Calls(), std::vector<std::string>{"Disconnect()"});  // only the connected one
  EXPECT_TRUE(CamCtlTestEnv::Fake(1)->Calls().back().rfind("Connect(", 0) == 0);
  EXPECT_FALSE(manager.IsSearchConnecting());
  const auto m = recorder.Messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].message, DefaultMessage(kEvSearchEnd));
}

// The test thread plays the user-interface thread; the server's events come from another one.
class TestThreadPump : public ulvo::MessagePump {
 public:
  TestThreadPump() : previous_(ulvo::setMessagePump(this)) {}
  ~TestThreadPump() override { ulvo::setMessagePump(previous_); }
  bool IsPumpThread() const override { return std::this_thread::get_id() == thread_; }
  void Pump(std::uint32_t) override { ++runs; }
  int runs = 0;

 private:
  std::thread::id thread_ = std::this_thread::get_id();
  ulvo::MessagePump* previous_;
};

void FireFromEventThread(IFakeZelo& fake, com::DISPID id, std::vector<Variant> args) {
  std::thread([&] { fake.Fire(id, std::move(args)); }).join();
}

TEST_F(ZeloSinkFake, AnEventFromTheEventThreadWakesThePumpingWaitOfTheUserInterfaceThread) {
  // What the event posted runs as the event ends, not when the wait's quiet slice ends: a wait
  // shorter than one slice pumps when its time is up, and once more at once when it was woken.
  IFakeZelo& fake = Connect({Head(7, 0)});
  TestThreadPump pump;
  ulvo::Event never(1);
  const ulvo::HANDLE handles[] = {never.handle};
  const auto runsOfAShortWait = [&] {
    const int before = pump.runs;
    EXPECT_EQ(ulvo::WaitPumpingMessages(1, handles, false, ulvo::kPumpWaitSliceMs - 1),
              ulvo::WAIT_TIMEOUT);
    return pump.runs - before;
  };
  runsOfAShortWait();  // takes the wake of the connection's event
  EXPECT_EQ(runsOfAShortWait(), 1);
  const size_t mark = recorder.Size();
  FireFromEventThread(fake, 23, {Variant("hello")});  // auxiliary text
  EXPECT_EQ(runsOfAShortWait(), 2);
  recorder.Pump();
  EXPECT_EQ(Since(mark).size(), 1u);
}

TEST(ZeloSinkSearch, AFailedHeadSelectionOnTheEventThreadShowsNoBox) {
  CamCtlTestEnv::UseFakeServers();
  TestThreadPump pump;
  platform::window::MessageBoxScript boxes;
  EventRecorder recorder{camctl_test::TextMessages()};
  CZeloV5Manage manager;
  manager.SetWindow(recorder.Ref());
  manager.StartSearchConnection({CZeloV5Device("qv5 ", 7, "127.0.0.2", 1, 0, 0, 2, -1)});
  ASSERT_EQ(CamCtlTestEnv::FakeCount(), 1);
  IFakeZelo& fake = *CamCtlTestEnv::Fake(0);
  fake.SetFailure(19, com::DISP_E_EXCEPTION, "no such head");  // CamHeadNo
  fake.ClearCalls();
  FireFromEventThread(fake, 1, {Variant(int32_t{0})});
  EXPECT_EQ(fake.Calls(), (std::vector<std::string>{"CamHeadNo=1", "Inquiry(1100,)"}));
  EXPECT_TRUE(boxes.calls().empty());
  // On the user-interface thread the same failure is still shown.
  std::string text;
  manager.GetParameter(1, 1100, text);
  EXPECT_EQ(boxes.calls().size(), 1u);
  boxes.clear();
  FireFromEventThread(fake, 4, {Variant(int16_t{1100}), Variant(int32_t{0}), Variant(int32_t{1})});
  EXPECT_EQ(fake.Calls().back(), "Disconnect()");
  FireFromEventThread(fake, 2, {Variant(int32_t{0})});
  EXPECT_TRUE(boxes.calls().empty());
  EXPECT_FALSE(manager.IsSearchConnecting());
  const auto m = recorder.Messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].message, DefaultMessage(kEvSearchEnd));
}

TEST(ZeloSinkSearch, InquiresStoresAndDisconnectsEachCamera) {
  CamCtlTestEnv::UseFakeServers();
  EventRecorder recorder{camctl_test::TextMessages()};
  CZeloV5Manage manager;
  manager.SetWindow(recorder.Ref());
  std::vector<CZeloV5Device> found = {CZeloV5Device("qv5 ", 7, "127.0.0.2", 1, 0, 0, 2, -1),
                                      CZeloV5Device("qv5 ", 7, "127.0.0.2", 2, 0, 0, 2, -1),
                                      CZeloV5Device("qv5 ", 8, "127.0.0.3", 0xFFFF, 0, 0, 1, -1)};
  manager.StartSearchConnection(found);
  ASSERT_EQ(CamCtlTestEnv::FakeCount(), 2);  // one head of each camera
  IFakeZelo& first = *CamCtlTestEnv::Fake(0);
  IFakeZelo& second = *CamCtlTestEnv::Fake(1);
  EXPECT_EQ(first.Calls()[2], "AttMask=0000000000000000");
  first.SetParameterText(1100, "1 1 P1V1 42 0,1 2 P1V1 43 0,");
  for (IFakeZelo* f : {&first, &second}) {
    f->ClearCalls();
    f->Fire(1, {Variant(int32_t{0})});
    f->Fire(3, {Variant(int32_t{0})});  // dropped during the search
  }
  EXPECT_EQ(first.Calls(), (std::vector<std::string>{"CamHeadNo=1", "Inquiry(1100,)"}));
  EXPECT_EQ(recorder.Messages().size(), 0u);
  for (IFakeZelo* f : {&first, &second}) {
    f->Fire(4, {Variant(int16_t{1100}), Variant(int32_t{0}), Variant(int32_t{1})});
    EXPECT_EQ(f->Calls().back(), "Disconnect()");
  }
  first.Fire(2, {Variant(int32_t{0})});
  EXPECT_TRUE(manager.IsSearchConnecting());  // the second camera is still disconnecting
  second.Fire(2, {Variant(int32_t{0})});
  EXPECT_FALSE(manager.IsSearchConnecting());
  const auto m = recorder.Messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].message, DefaultMessage(kEvSearchEnd));
  const std::vector<CZeloV5Device> stored = manager.FoundDevices();
  EXPECT_EQ(stored[0].headValue, 42);
  EXPECT_EQ(stored[1].headValue, 43);
  EXPECT_EQ(stored[2].headValue, -1);
  manager.CheckSearchFinished(7);
  EXPECT_EQ(recorder.Messages().size(), 1u);  // posted once
}

}  // namespace
}  // namespace pelmora
