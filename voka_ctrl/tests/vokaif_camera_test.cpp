// The controller object against the camera stand-in on loopback, driven by dispatch id as the
// main program drives it: connect (and a silent camera), view with live images, arm and record,
// loop play, saving the camera memory (and a stop half-way), the white and black balances, the
// failures the worker reports by table, the parameter slots running out, the guards around
// connect and disconnect, and two controllers at once. Every event any test receives is checked
// against the event interface's argument types.

#include <gtest/gtest.h>

#include <atomic>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "telgar/tests/TelgarTestEnv.h"
#include "testpeers/shared/testing/WaitUntil.h"
#include "testpeers/vokacam/VokaCamera.h"
#include "voka_ctrl/VokaHndl.h"
#include "voka_ctrl/tests/VokaifTestKit.h"

namespace voka_ctrl::testing {
namespace {

namespace fs = std::filesystem;
using namespace platform::com;
using vokacam::VokaCamera;
namespace Codes = vokacam::Codes;

constexpr int kWaitMs = 5000;
constexpr char kNode[] = "cam1";
constexpr uint64_t kSavedFrameBytes = 296640;

// One controller object on one stand-in, with a sink advised.
struct Controller {
  explicit Controller(const std::string& node = kNode) : node(node) {
    EXPECT_TRUE(cam.Start());
    object = CreateController();
    EXPECT_EQ(advise(object.get(), DIID__IVokaifEvents, sink->asUnknown(), &cookie), S_OK);
    EXPECT_EQ(PutProperty(object.get(), DISPID_IpAddress, Variant(cam.Address())), S_OK);
    logs = VokaifEnv::Get().logs + "/" + node;
    EXPECT_EQ(PutProperty(object.get(), DISPID_LogFilePath, Variant(logs)), S_OK);
  }
  ~Controller() {
    if (object && GetProperty(object.get(), DISPID_IsConnected).i4() == 1) Disconnect();
    ExpectEventTypes(sink->Events());
    if (object) unadvise(object.get(), DIID__IVokaifEvents, cookie);
    object.reset();
  }

  HRESULT Do(DISPID id, std::vector<Variant> args = {}) { return Call(object.get(), id, std::move(args)); }
  HRESULT Set(int16_t id, const std::string& text) { return Do(DISPID_Set, {Variant(id), Variant(text)}); }
  std::string Get(int16_t id) {
    Variant value;
    EXPECT_EQ(Call(object.get(), DISPID_Get, {Variant(id)}, &value), S_OK) << "Get " << id;
    return value.vt() == VT_BSTR ? value.bstr() : "<none>";
  }
  int Wait(const std::function<bool(const Event&)>& match, size_t from = 0, int timeoutMs = kWaitMs) {
    return sink->WaitFor(match, timeoutMs, from);
  }
  // Waits for the state's ModeChanged after `from`.
  bool ReachMode(const std::string& mode, size_t from = 0) { return Wait(IsMode(mode), from) >= 0; }

  void Connect() {
    const size_t from = sink->Count();
    ASSERT_EQ(Do(DISPID_Connect, {Variant("dev"), Variant(node)}), S_OK);
    const int connected = Wait(IsConnected(0), from);
    ASSERT_GE(connected, 0);
    ASSERT_GE(Wait(IsMode("READY"), static_cast<size_t>(connected)), 0);
  }
  void Disconnect() {
    const size_t from = sink->Count();
    ASSERT_EQ(Do(DISPID_Disconnect), S_OK);
    const int done = Wait(IsEvent(DISPID_Disconnected), from);
    ASSERT_GE(done, 0);
    EXPECT_EQ(sink->Events()[static_cast<size_t>(done)].args[0].i4(), 0);
  }
  // Starts a save of the whole memory into `path` and waits for its first frame's progress.
  void StartWholeSave(const std::string& path) {
    ASSERT_EQ(Set(3047, "0 0 119"), S_OK);
    const size_t from = sink->Count();
    ASSERT_EQ(Do(DISPID_Save, {Variant(path)}), S_OK);
    ASSERT_GE(Wait(IsEvent(DISPID_Saving), from), 0);
  }
  // The status reads the stand-in has received: every tick of the worker begins with one.
  size_t StatusPolls() const {
    const std::vector<vokacam::Request> requests = cam.Requests();
    return static_cast<size_t>(std::count_if(requests.begin(), requests.end(), [](const vokacam::Request& r) {
      return r.dir == 'R' && r.code == Codes::kCameraState;
    }));
  }
  // Waits until `ticks` ticks have begun after the call. The worker runs one tick at a time, so
  // every tick under way at the call has then ended, with whatever it raised.
  bool WaitTicks(size_t ticks) const {
    const size_t start = StatusPolls();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (StatusPolls() < start + ticks) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  std::string node;
  std::string logs;
  VokaCamera cam;
  ComPtr<IDispatch> object;
  ComPtr<Sink> sink = makeObject<Sink>();
  uint32_t cookie = 0;
};

std::string SaveFolder(const std::string& name) {
  const std::string folder = telgar::testing::TelgarTestEnv::Get().Folder("vokaif-saves/" + name);
  for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
  return folder;
}

int64_t Number(const Event& e) { return std::stoll(e.args.at(0).bstr()); }

// A client that connects again from its Disconnected handler, the moment it hears of it.
class ReconnectingSink : public Sink {
 public:
  HRESULT Invoke(DISPID id, platform::com::DispatchFlags flags, platform::com::DispParams& params, Variant* result,
                 platform::com::ExcepInfo* excep, unsigned* argErr) override {
    if (id == DISPID_Disconnected && object != nullptr && answer.load() == kNone)
      answer = Call(object, DISPID_Connect, {Variant("dev"), Variant(kNode)});
    return Sink::Invoke(id, flags, params, result, excep, argErr);
  }
  static constexpr HRESULT kNone = -1;
  IDispatch* object = nullptr;
  std::atomic<HRESULT> answer{kNone};
};

TEST(VokaifCamera, AConnectAsSoonAsDisconnectedIsTold) {
  Controller c;
  ComPtr<ReconnectingSink> reconnecting = makeObject<ReconnectingSink>();
  ASSERT_EQ(unadvise(c.object.get(), DIID__IVokaifEvents, c.cookie), S_OK);
  ASSERT_EQ(advise(c.object.get(), DIID__IVokaifEvents, reconnecting->asUnknown(), &c.cookie), S_OK);
  c.sink = reconnecting;
  c.Connect();
  const size_t from = c.sink->Count();
  reconnecting->object = c.object.get();
  ASSERT_EQ(c.Do(DISPID_Disconnect), S_OK);
  const int gone = c.Wait(IsEvent(DISPID_Disconnected), from);
  ASSERT_GE(gone, 0);
  EXPECT_EQ(reconnecting->answer.load(), S_OK);  // not refused as still disconnecting
  reconnecting->object = nullptr;
  const int connected = c.Wait(IsConnected(0), static_cast<size_t>(gone));
  ASSERT_GE(connected, 0);
  ASSERT_GE(c.Wait(IsMode("READY"), static_cast<size_t>(connected)), 0);
}

TEST(VokaifCamera, ConnectViewLiveArmRecordAndDisconnectWithTwoSinksInAdviseOrder) {
  Controller c;
  CallOrder order;
  ComPtr<Sink> failing = makeObject<Sink>("first", &order), second = makeObject<Sink>("second", &order);
  failing->failWith = E_FAIL;  // a sink that fails does not stop the next one
  ASSERT_EQ(unadvise(c.object.get(), DIID__IVokaifEvents, c.cookie), S_OK);
  uint32_t cookieFirst = 0, cookieSecond = 0;
  ASSERT_EQ(advise(c.object.get(), DIID__IVokaifEvents, failing->asUnknown(), &cookieFirst), S_OK);
  ASSERT_EQ(advise(c.object.get(), DIID__IVokaifEvents, second->asUnknown(), &cookieSecond), S_OK);
  c.sink = second;
  c.cookie = cookieSecond;

  c.Connect();
  EXPECT_EQ(GetProperty(c.object.get(), DISPID_IsConnected).i4(), 1);
  const std::vector<Event> connect = c.sink->Events();
  EXPECT_NE(connect.front().thread, std::this_thread::get_id());  // raised on the worker
  EXPECT_EQ(c.Do(DISPID_Connect, {Variant("dev"), Variant(kNode)}), S_FALSE);  // connected already

  // View: answered at once, the state follows the camera's view bit.
  size_t from = c.sink->Count();
  ASSERT_EQ(c.Do(DISPID_View), S_OK);
  EXPECT_GE(c.Wait(IsCommandEnd(1502, 0), from), 0);
  ASSERT_TRUE(c.ReachMode("VIEW", from));

  // LiveStart answers before it returns, on the caller's thread; then every tick in VIEW with
  // the view bit hands over the address of a whole image.
  from = c.sink->Count();
  ASSERT_EQ(c.Do(DISPID_LiveStart), S_OK);
  const int live = c.sink->Find(IsCommandEnd(5002, 0), from);
  ASSERT_GE(live, 0);
  EXPECT_EQ(c.sink->Events()[static_cast<size_t>(live)].thread, std::this_thread::get_id());
  const int redraw = c.Wait(IsEvent(DISPID_LiveRedraw), from);
  ASSERT_GE(redraw, 0);
  const Event image = c.sink->Events()[static_cast<size_t>(redraw)];
  EXPECT_EQ(image.args[0].bstr(), "");
  ASSERT_EQ(image.image.size(), kImageBytes);
  EXPECT_EQ(image.image[vokacam::kWidthOffset] | image.image[vokacam::kWidthOffset + 1] << 8, 360);
  EXPECT_EQ(image.image[vokacam::kHeightOffset] | image.image[vokacam::kHeightOffset + 1] << 8, 412);
  from = c.sink->Count();
  ASSERT_EQ(c.Do(DISPID_LiveStop), S_OK);
  EXPECT_GE(c.sink->Find(IsCommandEnd(5003, 0), from), 0);
  // A tick that read the live flag before LiveStop may still hand over its image; once a tick
  // has begun after LiveStop, that one has ended, and no later tick redraws.
  ASSERT_TRUE(c.WaitTicks(1));
  from = c.sink->Count();
  ASSERT_TRUE(c.WaitTicks(3));
  EXPECT_EQ(c.sink->Find(IsEvent(DISPID_LiveRedraw), from), -1);

  // Arm in VIEW, then Rec: RecStarted comes before REC's ModeChanged; the recording ends
  // RecendTimer after the entry (no trigger delay is set), with RecEnded and READY.
  from = c.sink->Count();
  ASSERT_EQ(c.Do(DISPID_Arm), S_OK);
  ASSERT_TRUE(c.ReachMode("ARMBUSY", from));
  ASSERT_TRUE(c.ReachMode("ARM", from));
  from = c.sink->Count();
  ASSERT_EQ(c.Do(DISPID_Rec), S_OK);
  const int started = c.Wait(IsEvent(DISPID_RecStarted), from);
  ASSERT_GE(started, 0);
  EXPECT_EQ(c.Wait(IsMode("REC"), from), started + 1);
  const int ended = c.Wait(IsEvent(DISPID_RecEnded), from);
  ASSERT_GE(ended, 0);
  const std::vector<Event> rec = c.sink->Events();
  EXPECT_GE(rec[static_cast<size_t>(ended)].at - rec[static_cast<size_t>(started)].at,
            std::chrono::milliseconds(kRecendTimerMs - 2));
  EXPECT_GE(c.Wait(IsMode("READY"), static_cast<size_t>(ended)), 0);
  EXPECT_GE(c.sink->Find(IsCommandEnd(1502, 0), from), 0);

  // Disconnect: refused further commands and a refused Connect until Disconnected was raised,
  // then a Connect is taken again; the camera's settings file is written beside the module.
  const std::string settings = VokaifEnv::Get().module + "/voka_001B2C3D4E5F.ini";
  fs::remove(settings);
  from = c.sink->Count();
  ASSERT_EQ(c.Do(DISPID_Disconnect), S_OK);
  // The interface log of this connection, read before any later Connect starts a new one.
  const std::string ifLog = ReadAll(c.logs + "/voka_cam1/IfNode.log");
  const HRESULT again = c.Do(DISPID_Connect, {Variant("dev"), Variant(kNode)});
  if (again == S_FALSE) {
    EXPECT_EQ(c.Do(DISPID_View), S_FALSE);
    const int gone = c.Wait(IsEvent(DISPID_Disconnected), from);
    ASSERT_GE(gone, 0);
    EXPECT_EQ(c.sink->Events()[static_cast<size_t>(gone)].args[0].i4(), 0);
  } else {
    // On a loaded machine the disconnection can end before the next call arrives; then the
    // Connect is taken, which is what the controller does once it is disconnected.
    EXPECT_EQ(again, S_OK);
    const int gone = c.Wait(IsEvent(DISPID_Disconnected), from);
    ASSERT_GE(gone, 0);
    EXPECT_EQ(c.sink->Events()[static_cast<size_t>(gone)].args[0].i4(), 0);
    const int connected = c.Wait(IsConnected(0), static_cast<size_t>(gone));
    ASSERT_GE(connected, 0);
    ASSERT_GE(c.Wait(IsMode("READY"), static_cast<size_t>(connected)), 0);
    c.Disconnect();
  }
  EXPECT_TRUE(fs::exists(settings));
  EXPECT_EQ(GetProperty(c.object.get(), DISPID_IsConnected).i4(), 0);
  EXPECT_EQ(c.Do(DISPID_View), S_FALSE);

  // The interface log has one line per accepted member and none for refused ones.
  EXPECT_NE(ifLog.find(" : Connect dev, cam1\n"), std::string::npos) << ifLog;
  for (const char* line : {" : View\n", " : LiveStart\n", " : LiveStop\n", " : Arm\n", " : Rec\n", " : Disconnect\n"})
    EXPECT_NE(ifLog.find(line), std::string::npos) << line;
  EXPECT_EQ(std::count(ifLog.begin(), ifLog.end(), '\n'), 7) << ifLog;

  c.Connect();

  // Both sinks received every event, the failing one first.
  c.Disconnect();
  const std::vector<Event> firstEvents = failing->Events(), secondEvents = second->Events();
  ASSERT_EQ(firstEvents.size(), secondEvents.size());
  for (size_t i = 0; i < firstEvents.size(); ++i) EXPECT_EQ(firstEvents[i].id, secondEvents[i].id);
  {
    std::lock_guard guard(order.lock);
    ASSERT_EQ(order.calls.size(), 2 * firstEvents.size());
    for (size_t i = 0; i < order.calls.size(); i += 2) {
      EXPECT_EQ(order.calls[i].rfind("first:", 0), 0u) << i;
      EXPECT_EQ(order.calls[i + 1].rfind("second:", 0), 0u) << i;
    }
  }
  ExpectEventTypes(firstEvents);
  EXPECT_EQ(unadvise(c.object.get(), DIID__IVokaifEvents, cookieFirst), S_OK);
}

// Over a slow link a short recording begins and ends between two status polls: the camera goes
// from armed straight to holding a recording. It is told as every recording is, RecStarted and
// RecEnded before READY, with the recording taken over by then; an Arm in READY that never
// armed the camera, with that recording still in memory, tells none.
TEST(VokaifCamera, ARecordingBetweenTwoPollsIsToldWithItsFrames) {
  Controller c;
  c.Connect();
  EXPECT_EQ(c.Get(3501), "1");  // nothing recorded yet
  size_t from = c.sink->Count();
  ASSERT_EQ(c.Do(DISPID_View), S_OK);
  ASSERT_TRUE(c.ReachMode("VIEW", from));
  from = c.sink->Count();
  ASSERT_EQ(c.Do(DISPID_Arm), S_OK);
  ASSERT_TRUE(c.ReachMode("ARM", from));

  // Every answer comes well after the recording it follows has ended.
  c.cam.model().switches().recordMs = 5;
  c.cam.faults().delayMs = 60;
  from = c.sink->Count();
  ASSERT_EQ(c.Do(DISPID_Rec), S_OK);
  const int started = c.Wait(IsEvent(DISPID_RecStarted), from);
  ASSERT_GE(started, 0) << "the recording was not told";
  const int ended = c.Wait(IsEvent(DISPID_RecEnded), static_cast<size_t>(started));
  ASSERT_GE(ended, 0);
  const int ready = c.Wait(IsMode("READY"), static_cast<size_t>(ended));
  ASSERT_GE(ready, 0);
  EXPECT_EQ(c.sink->Find(IsMode("REC"), from), -1) << "the recording bit was seen after all";
  EXPECT_EQ(c.sink->Find(IsMode("READY"), from), ready);
  EXPECT_EQ(c.Get(3501), "0");
  const std::string whole = c.Get(3998);
  EXPECT_EQ(c.Get(3047), "0 " + whole);
  EXPECT_EQ(c.Get(3012), "0 " + whole);

  c.cam.faults().delayMs = 0;
  from = c.sink->Count();
  ASSERT_EQ(c.Do(DISPID_Arm), S_OK);
  ASSERT_TRUE(c.ReachMode("ARM", from));
  ASSERT_TRUE(c.ReachMode("READY", from));
  EXPECT_EQ(c.sink->Find(IsEvent(DISPID_RecStarted), from), -1);
  EXPECT_EQ(c.sink->Find(IsEvent(DISPID_RecEnded), from), -1);
}

TEST(VokaifCamera, ASilentCameraLeavesTheControllerIdle) {
  Controller c;
  c.cam.faults().silent = true;
  ASSERT_EQ(c.Do(DISPID_Connect, {Variant("dev"), Variant(kNode)}), S_OK);
  const int connected = c.Wait(IsEvent(DISPID_Connected), 0, 20000);
  ASSERT_GE(connected, 0);
  EXPECT_EQ(c.sink->Events()[static_cast<size_t>(connected)].args[0].i4(), -4);
  // An idle controller runs no ticks to wait for: a look of a few tick periods that nothing comes.
  std::this_thread::sleep_for(std::chrono::milliseconds(5 * kMQTimerMs));
  EXPECT_EQ(c.sink->Find(IsEvent(DISPID_ModeChanged)), -1);
  EXPECT_EQ(GetProperty(c.object.get(), DISPID_IsConnected).i4(), 0);
  EXPECT_EQ(c.Do(DISPID_View), S_FALSE);
  // Once the camera answers, a new Connect is taken.
  c.cam.faults().silent = false;
  c.Connect();
}

TEST(VokaifCamera, LoopPlayReportsOnlyPositionsThatMoveRelativeToTheTrigger) {
  Controller c;
  c.cam.model().SetMemoryHoldsRecording(true);
  c.cam.model().SetTriggerFrame(45);  // the play set's zero frame after connect
  c.Connect();
  size_t from = c.sink->Count();
  ASSERT_EQ(c.Do(DISPID_LPlay), S_OK);
  EXPECT_GE(c.Wait(IsCommandEnd(1502, 0), from), 0);
  ASSERT_TRUE(c.ReachMode("LOOP", from));
  ASSERT_GE(c.Wait(IsEvent(DISPID_FrameChanged), from), 0);

  // A camera that stays on its frame raises nothing; a move is reported relative to frame 45.
  c.cam.model().switches().playPositionMoves = false;
  ASSERT_TRUE(c.WaitTicks(1));  // a tick that read the position before has ended
  from = c.sink->Count();
  ASSERT_TRUE(c.WaitTicks(3));
  EXPECT_EQ(c.sink->Find(IsEvent(DISPID_FrameChanged), from), -1);
  c.cam.model().OnWrite(Codes::kPlayPosition, 70 + vokacam::CameraModel::kFrameNumberOffset);
  const int moved = c.Wait(IsEvent(DISPID_FrameChanged), from);
  ASSERT_GE(moved, 0);
  const Event e = c.sink->Events()[static_cast<size_t>(moved)];
  EXPECT_EQ(e.args[0].i4(), 25);
  EXPECT_EQ(e.args[1].bstr(), "25");

  from = c.sink->Count();
  ASSERT_EQ(c.Do(DISPID_Stop), S_OK);
  EXPECT_GE(c.Wait(IsCommandEnd(1502, 0), from), 0);
  ASSERT_TRUE(c.ReachMode("READY", from));
}

TEST(VokaifCamera, SaveWritesARecordedFileAndReportsItsSizeStepByStep) {
  Controller c;
  c.Connect();
  const std::string folder = SaveFolder("whole");
  const std::string path = folder + "/voka-save.pkv";
  ASSERT_EQ(c.Set(3047, "0 5 7"), S_OK);  // frames 5 to 7 (no recording: zero frame 0)
  ASSERT_GE(c.Wait(IsCommandEnd(3047, 0)), 0);
  EXPECT_GE(c.sink->Find(IsParameterChanged(3012, c.Get(3012))), 0);

  size_t from = c.sink->Count();
  ASSERT_EQ(c.Do(DISPID_Save, {Variant(path)}), S_OK);
  const int end = c.Wait(IsEvent(DISPID_SaveEnd), from);
  ASSERT_GE(end, 0);
  ASSERT_TRUE(c.ReachMode("READY", static_cast<size_t>(end)));
  const std::vector<Event> events = c.sink->Events();
  EXPECT_GE(c.sink->Find(IsCommandEnd(5004, 0), from), 0);
  const int started = c.sink->Find(IsEvent(DISPID_SaveStarted), from);
  ASSERT_GE(started, 0);
  const int64_t planned = Number(events[static_cast<size_t>(started)]);
  int64_t saved = 0;
  int steps = 0;
  for (size_t i = from; i < events.size(); ++i)
    if (events[i].id == DISPID_Saving) {
      saved += Number(events[i]);
      ++steps;
    }
  EXPECT_EQ(steps, 6);  // three black and three raw frames
  EXPECT_EQ(saved, planned);
  EXPECT_EQ(static_cast<uint64_t>(planned), fs::file_size(path));
  EXPECT_GT(static_cast<uint64_t>(planned), 3 * kSavedFrameBytes);
  {
    jd_pkvd_fc::JdIPKVD reader(path, true);
    EXPECT_EQ(reader.GetFamily(), jd_pkvd_fc::JdIPKVD::Family::V4);
    EXPECT_EQ(reader.GetFrameBytes(), kSavedFrameBytes);
  }
  LeaveSample(path, "voka-save.pkv");
  c.Disconnect();
  LeaveSample(c.logs + "/voka_cam1/IfNode.log", "IfNode.log");
  EXPECT_NE(ReadAll(c.logs + "/voka_cam1/IfNode.log").find(" : Save " + path + "\n"), std::string::npos);
}

TEST(VokaifCamera, StopWhileSavingEndsTheSaveWithoutAFile) {
  Controller c;
  c.Connect();
  const std::string folder = SaveFolder("stopped");
  const std::string path = folder + "/stopped.pkv";
  ASSERT_EQ(c.Set(3047, "0 0 119"), S_OK);
  size_t from = c.sink->Count();
  ASSERT_EQ(c.Do(DISPID_Save, {Variant(path)}), S_OK);
  ASSERT_GE(c.Wait(IsEvent(DISPID_Saving), from), 0);
  ASSERT_EQ(c.Do(DISPID_Stop), S_OK);
  const int stopped = c.Wait(IsCommandEnd(5006, 0), from);
  ASSERT_GE(stopped, 0);
  // The step message that was queued meets READY: a mode error, answered 1502 with 23.
  EXPECT_GE(c.Wait(IsCommandEnd(1502, 23), static_cast<size_t>(stopped)), 0);
  const int end = c.sink->Find(IsEvent(DISPID_SaveEnd), from);
  ASSERT_GE(end, 0);
  EXPECT_LT(end, stopped);
  EXPECT_EQ(c.sink->Find(IsEvent(DISPID_DrpError), from), -1);
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::is_empty(folder));  // the temporary file is gone too
  EXPECT_EQ(c.Get(1502), "READY");
}

// The camera gone half-way through a save, its connection cut mid-answer or refused: the save
// ends with the camera's error and its end event sooner than one response time-out (the
// transport tells the failure at once; each request would otherwise wait that long, three
// times over).
TEST(VokaifCamera, ACameraLostWhileSavingEndsTheSaveWithItsError) {
  for (const bool midAnswer : {true, false}) {
    SCOPED_TRACE(midAnswer ? "cut mid-answer" : "refused");
    Controller c;
    c.Connect();
    const std::string path = SaveFolder(midAnswer ? "cut" : "gone") + "/lost.pkv";
    ASSERT_EQ(c.Set(3047, "0 0 119"), S_OK);
    size_t from = c.sink->Count();
    ASSERT_EQ(c.Do(DISPID_Save, {Variant(path)}), S_OK);
    ASSERT_GE(c.Wait(IsEvent(DISPID_Saving), from), 0);
    const auto lost = std::chrono::steady_clock::now();
    if (midAnswer) c.cam.faults().closeAfterBytes = 100;
    else c.cam.Stop();
    const int end = c.Wait(IsEvent(DISPID_SaveEnd), from, static_cast<int>(10 * kResponseTimeoutMs));
    ASSERT_GE(end, 0);
    const auto took = std::chrono::steady_clock::now() - lost;
    EXPECT_LT(took, std::chrono::milliseconds(kResponseTimeoutMs))
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    const int drp = c.sink->Find(IsEvent(DISPID_DrpError), from);
    EXPECT_GE(drp, 0);
    EXPECT_LT(drp, end);
    c.cam.faults().Clear();
  }
}

TEST(VokaifCamera, FailuresAreAnsweredByTable) {
  Controller c;
  c.Connect();
  size_t from = c.sink->Count();
  // A Set of an id the table does not hold is accepted, then answered "not supported"; an
  // illegal value "illegal"; a Set in the right form succeeds.
  EXPECT_EQ(c.Set(9999, "x"), S_OK);
  EXPECT_EQ(c.Set(3047, "0 10 5"), S_OK);
  EXPECT_EQ(c.Set(2014, "a comment"), S_OK);
  EXPECT_GE(c.Wait(IsCommandEnd(9999, 10), from), 0);
  EXPECT_GE(c.Wait(IsCommandEnd(3047, 11), from), 0);
  EXPECT_GE(c.Wait(IsCommandEnd(2014, 0), from), 0);
  EXPECT_EQ(c.Get(2014), "a comment");
  Variant none;
  EXPECT_EQ(Call(c.object.get(), DISPID_Get, {Variant(int16_t{9999})}, &none), S_FALSE);
  EXPECT_TRUE(none.isEmpty());

  // A Save in VIEW is refused by the mode: DrpError(1, 23) and CommandEnd(1502, 23).
  from = c.sink->Count();
  ASSERT_EQ(c.Do(DISPID_View), S_OK);
  ASSERT_TRUE(c.ReachMode("VIEW", from));
  from = c.sink->Count();
  ASSERT_EQ(c.Do(DISPID_Save, {Variant(SaveFolder("refused") + "/x.pkv")}), S_OK);
  const int drp = c.Wait(IsDrpError(1, 23), from);
  ASSERT_GE(drp, 0);
  EXPECT_EQ(c.Wait(IsCommandEnd(1502, 23), from), drp + 1);

  // The mode parameter set to READY: answered for the parameter, then a mode error for the
  // message it posts.
  from = c.sink->Count();
  ASSERT_EQ(c.Set(1502, "READY"), S_OK);
  const int answered = c.Wait(IsCommandEnd(1502, 0), from);
  ASSERT_GE(answered, 0);
  EXPECT_GE(c.Wait(IsCommandEnd(1502, 23), static_cast<size_t>(answered)), 0);

  // A save into a folder that does not exist: DrpError of type 2 and CommandEnd(5004, 12).
  from = c.sink->Count();
  ASSERT_EQ(c.Do(DISPID_Stop), S_OK);
  ASSERT_TRUE(c.ReachMode("READY", from));
  from = c.sink->Count();
  ASSERT_EQ(c.Do(DISPID_Save, {Variant(SaveFolder("missing") + "/no/such/folder/x.pkv")}), S_OK);
  const int missing = c.Wait(IsCommandEnd(5004, 12), from);
  ASSERT_GE(missing, 0);
  const int missingDrp = c.sink->Find(IsEvent(DISPID_DrpError), from);
  ASSERT_GE(missingDrp, 0);
  EXPECT_EQ(c.sink->Events()[static_cast<size_t>(missingDrp)].args[0].i4(), 2);
  EXPECT_EQ(c.sink->Find(IsEvent(DISPID_SaveStarted), from), -1);
}

TEST(VokaifCamera, ADisconnectRefusedInArmBusyCanBeAskedAgain) {
  Controller c;
  c.Connect();
  size_t from = c.sink->Count();
  ASSERT_EQ(c.Do(DISPID_View), S_OK);
  ASSERT_TRUE(c.ReachMode("VIEW", from));
  c.cam.model().switches().armDelayMs = 1000;  // ARMBUSY waits that long for the armed bit
  from = c.sink->Count();
  ASSERT_EQ(c.Do(DISPID_Arm), S_OK);
  ASSERT_TRUE(c.ReachMode("ARMBUSY", from));
  from = c.sink->Count();
  ASSERT_EQ(c.Do(DISPID_Disconnect), S_OK);
  ASSERT_GE(c.Wait(IsCommandEnd(1502, 23), from), 0);
  EXPECT_EQ(c.sink->Find(IsEvent(DISPID_Disconnected), from), -1);
  EXPECT_EQ(GetProperty(c.object.get(), DISPID_IsConnected).i4(), 1);
  ASSERT_TRUE(c.ReachMode("ARM", from));
  c.Disconnect();
}

TEST(VokaifCamera, BalancesEndWithTheirEventsAndAFailedBalanceKeepsTheGains) {
  Controller c;
  c.cam.model().switches().balanceMs = 150;
  c.Connect();

  // White balance in READY: no answer at the Set, the answer when SETWB ends.
  size_t from = c.sink->Count();
  ASSERT_EQ(c.Set(3021, "SET"), S_OK);
  ASSERT_TRUE(c.ReachMode("SETWB", from));
  const int changed = c.Wait(IsParameterChanged(3021, "REG"), from);
  ASSERT_GE(changed, 0);
  EXPECT_EQ(c.Wait(IsCommandEnd(3021, 0), from), changed + 1);
  EXPECT_TRUE(c.ReachMode("READY", static_cast<size_t>(changed)));
  EXPECT_EQ(c.Get(3021), "REG");

  // Black balance in READY: the play position comes back, 1090 reports "ON".
  from = c.sink->Count();
  ASSERT_EQ(c.Set(3057, "ON"), S_OK);
  ASSERT_TRUE(c.ReachMode("SETBB", from));
  EXPECT_GE(c.Wait(IsParameterChanged(1090, "ON"), from), 0);
  EXPECT_TRUE(c.ReachMode("READY", from));

  // White balance in VIEW (SETWB2) answers for the recording set's 2021.
  from = c.sink->Count();
  ASSERT_EQ(c.Do(DISPID_View), S_OK);
  ASSERT_TRUE(c.ReachMode("VIEW", from));
  from = c.sink->Count();
  ASSERT_EQ(c.Set(2021, "SET"), S_OK);
  ASSERT_TRUE(c.ReachMode("SETWB2", from));
  const int changed2 = c.Wait(IsParameterChanged(2021, "REG"), from);
  ASSERT_GE(changed2, 0);
  EXPECT_EQ(c.Wait(IsCommandEnd(2021, 0), from), changed2 + 1);
  EXPECT_TRUE(c.ReachMode("VIEW", static_cast<size_t>(changed2)));
  from = c.sink->Count();
  ASSERT_EQ(c.Do(DISPID_Stop), S_OK);
  ASSERT_TRUE(c.ReachMode("READY", from));

  // A balance whose status poll fails, and one whose gains cannot be read: status 5, the gains
  // and the selection kept, no ParameterChanged.
  from = c.sink->Count();
  ASSERT_EQ(c.Set(3021, "3100K"), S_OK);
  ASSERT_GE(c.Wait(IsCommandEnd(3021, 0), from), 0);
  c.cam.model().switches().balanceMs = 1000;
  for (const uint16_t failing : {Codes::kCameraState, Codes::kRedGain}) {
    from = c.sink->Count();
    ASSERT_EQ(c.Set(3021, "SET"), S_OK);
    ASSERT_TRUE(c.ReachMode("SETWB", from));
    c.cam.faults().nakCommand = failing;
    EXPECT_GE(c.Wait(IsCommandEnd(3021, 5), from), 0) << failing;
    c.cam.faults().nakCommand = -1;
    EXPECT_TRUE(c.ReachMode("READY", from));
    EXPECT_EQ(c.sink->Find(IsEvent(DISPID_ParameterChanged), from), -1);
    EXPECT_EQ(c.Get(3021), "3100K");
    // The camera's balance ends.
    EXPECT_TRUE(standin::testing::WaitUntil(
        [&] { return (c.cam.model().Status() & vokacam::StatusBits::kBalance) == 0; }, std::chrono::milliseconds(kWaitMs)));
  }
}

TEST(VokaifCamera, TheThirtyThirdSetWhileTheWorkerIsBusyFails) {
  Controller c;
  c.Connect();
  // The camera holds its answers back: once it has a request, the worker waits on it for the
  // whole response time-out, and nothing it was sent meanwhile is served.
  c.cam.faults().delayMs = 3 * static_cast<int>(kResponseTimeoutMs);
  ASSERT_TRUE(c.WaitTicks(1));  // the tick under way as the camera began to hold its answers has ended
  c.cam.ClearRequests();
  for (int i = 0; i < 1000 && c.cam.Requests().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_FALSE(c.cam.Requests().empty());
  const size_t from = c.sink->Count();
  for (int i = 0; i < 32; ++i) EXPECT_EQ(c.Set(2014, "c" + std::to_string(i)), S_OK) << i;
  EXPECT_EQ(c.Set(2014, "one too many"), S_FALSE);
  // The refusal is in the error log at once, not only once the log is closed.
  EXPECT_NE(ReadAll(c.logs + "/voka_cam1/Error.log").find("Voka ringbuffer empty."), std::string::npos);
  c.cam.faults().delayMs = 0;
  EXPECT_TRUE(c.sink->WaitForCount(IsCommandEnd(2014, 0), 32, kWaitMs, from));
  EXPECT_EQ(c.Get(2014), "c31");  // served in posting order
  const size_t after = c.sink->Count();
  EXPECT_EQ(c.Set(2014, "again"), S_OK);  // the slots are free again
  ASSERT_GE(c.Wait(IsCommandEnd(2014, 0), after), 0);
  c.Disconnect();
  EXPECT_NE(ReadAll(c.logs + "/voka_cam1/Error.log").find("Voka ringbuffer empty."), std::string::npos);
}

TEST(VokaifCamera, ReleasingTheControllerWhileItsCameraIsSilentEndsSoonAfterItsGrace) {
  // A save whose camera stops answering half-way, with ten Sets of the comment queued behind its
  // step: they ask nothing of the camera, but the worker serves its whole queue before it sees
  // the end. Left alone it would wait every attempt of the step under way, and of the camera
  // requests that follow it (the failed save's way back to READY), a whole response time-out
  // each; the release waits its grace, then abandons the request under way and gives the rest
  // up, so that the queue is through at once.
  Controller c;
  c.Connect();
  ASSERT_NO_FATAL_FAILURE(c.StartWholeSave(SaveFolder("silent") + "/held.pkv"));
  c.cam.faults().silent = true;
  for (int i = 0; i < 10; ++i) ASSERT_EQ(c.Set(2014, "s" + std::to_string(i)), S_OK) << i;
  unadvise(c.object.get(), DIID__IVokaifEvents, c.cookie);
  const auto start = std::chrono::steady_clock::now();
  c.object.reset();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::milliseconds(CVokaThrd::kStopGraceMs + kResponseTimeoutMs / 2))
      << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
  c.cam.faults().Clear();
}

TEST(VokaifCamera, AGetAnswersAtOnceWhileTheWorkerWaitsForASilentCamera) {
  // The main program reads parameters on its window's thread (the download's progress, the
  // recording range) while the worker serves a save whose camera has stopped answering: each
  // request waits its attempts' response time-outs, and no read may wait with it.
  Controller c;
  c.Connect();
  ASSERT_EQ(c.Set(2014, "kept"), S_OK);
  ASSERT_GE(c.Wait(IsCommandEnd(2014, 0)), 0);
  const std::string path = SaveFolder("silent-get") + "/held.pkv";
  const size_t from = c.sink->Count();
  ASSERT_NO_FATAL_FAILURE(c.StartWholeSave(path));
  c.cam.faults().silent = true;
  for (int round = 0; round < 3; ++round) {
    // A request the camera will not answer is under way.
    const size_t sent = c.cam.Requests().size();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (c.cam.Requests().size() <= sent && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(c.cam.Requests().size(), sent) << round;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(c.Get(2014), "kept") << round;
    EXPECT_EQ(c.Get(1502), "SAVE") << round;
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::milliseconds(kResponseTimeoutMs / 3))
        << round << ": " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
  }
  // The save fails as before: its frame read is a camera command that failed.
  c.cam.faults().silent = false;
  EXPECT_GE(c.Wait(IsEvent(DISPID_SaveEnd), from, static_cast<int>(20 * kResponseTimeoutMs)), 0);
  EXPECT_FALSE(fs::exists(path));
}

TEST(VokaifCamera, ASetIsReadOnlyOnceTheCameraTookIt) {
  // The light mode goes to the camera at once in READY. While the camera holds its answer back
  // a read answers what the camera has: the value before until the camera took the new one,
  // and the value before again once the camera refused another.
  constexpr uint16_t kLightModeCode = 0x006A;
  Controller c;
  c.Connect();
  const std::string before = c.Get(1097);
  const std::string sent = before == "ON" ? "OFF" : "ON";
  c.cam.faults().delayMs = static_cast<int>(kResponseTimeoutMs) * 2 / 3;
  const auto whileSent = [&c](const std::string& expected) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    const auto sentToCamera = [&c] {
      const std::vector<vokacam::Request> requests = c.cam.Requests();
      return std::any_of(requests.begin(), requests.end(),
                         [](const vokacam::Request& r) { return r.dir == 'W' && r.code == kLightModeCode; });
    };
    while (!sentToCamera() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(sentToCamera());
    EXPECT_EQ(c.Get(1097), expected);
  };
  struct Step {
    const char* text;
    bool refused;
    const char* readAfter;
  } steps[] = {{sent.c_str(), false, sent.c_str()}, {before.c_str(), true, sent.c_str()}};
  std::string current = before;
  for (const Step& step : steps) {
    c.cam.faults().nakCommand = step.refused ? kLightModeCode : -1;
    c.cam.ClearRequests();
    const size_t from = c.sink->Count();
    ASSERT_EQ(c.Set(1097, step.text), S_OK);
    ASSERT_NO_FATAL_FAILURE(whileSent(current)) << step.text;
    const int end = c.Wait(IsEvent(DISPID_CommandEnd), from);
    ASSERT_GE(end, 0) << step.text;
    const Event answered = c.sink->Events()[static_cast<size_t>(end)];
    EXPECT_EQ(answered.args[0].i4(), 1097);
    EXPECT_EQ(answered.args[1].i4() != 0, step.refused) << step.text;
    EXPECT_EQ(c.Get(1097), step.readAfter) << step.text;
    current = step.readAfter;
  }
  c.cam.faults().Clear();
}

TEST(VokaifCamera, TwoControllersOnTwoCamerasStayApart) {
  auto a = std::make_unique<Controller>("camA");
  auto b = std::make_unique<Controller>("camB");
  b->cam.model().SetMac({0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x60});
  ASSERT_EQ(a->Do(DISPID_Connect, {Variant("dev"), Variant("camA")}), S_OK);
  ASSERT_EQ(b->Do(DISPID_Connect, {Variant("dev"), Variant("camB")}), S_OK);
  ASSERT_GE(a->Wait(IsConnected(0)), 0);
  ASSERT_GE(b->Wait(IsConnected(0)), 0);
  ASSERT_TRUE(a->ReachMode("READY"));
  ASSERT_TRUE(b->ReachMode("READY"));

  const size_t fromB = b->sink->Count();
  ASSERT_EQ(a->Do(DISPID_View), S_OK);
  ASSERT_TRUE(a->ReachMode("VIEW"));
  ASSERT_TRUE(b->WaitTicks(2));  // what A's VIEW did to B would show by then
  EXPECT_EQ(b->sink->Find(IsEvent(DISPID_CommandEnd), fromB), -1);
  EXPECT_EQ(b->sink->Find(IsMode("VIEW")), -1);
  EXPECT_EQ(a->cam.model().Value(Codes::kCameraMode), 1u);
  EXPECT_EQ(b->cam.model().Value(Codes::kCameraMode), 0u);
  EXPECT_EQ(GetProperty(a->object.get(), DISPID_IpAddress).bstr(), a->cam.Address());
  EXPECT_EQ(GetProperty(b->object.get(), DISPID_IpAddress).bstr(), b->cam.Address());

  a->Disconnect();
  b->Disconnect();
  EXPECT_TRUE(fs::exists(VokaifEnv::Get().module + "/voka_001B2C3D4E5F.ini"));
  EXPECT_TRUE(fs::exists(VokaifEnv::Get().module + "/voka_001B2C3D4E60.ini"));
  EXPECT_TRUE(fs::exists(a->logs + "/voka_camA/ActLog.log"));
  EXPECT_TRUE(fs::exists(b->logs + "/voka_camB/CmdNode.log"));
}

}  // namespace
}  // namespace voka_ctrl::testing
