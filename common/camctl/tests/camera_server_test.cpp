// The managers against the real camera servers and the camera stand-in on loopback: a WK camera
// connects, live images arrive in the ring buffer and the reader takes the newest, a save
// reports its start, progress and end with their texts, and the two heads of one camera share
// one server object with CommandEnd routed to the head that issued the command. The V5 side runs
// the same against ZeloV5 and a QV camera.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "common/camctl/ZeloManage.h"
#include "platform/com/activation.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "common/camctl/tests/CamCtlTestMessages.h"
#include "testpeers/v6cam/V6Camera.h"

namespace pelmora {
namespace {

using camctl_test::CamCtlTestEnv;
using camctl_test::DefaultMessage;
using camctl_test::EventMessage;
using camctl_test::EventRecorder;
using namespace std::chrono_literals;

struct Generation {
  const char* name;
  v6cam::Family family;
  const char* device;
  const char* key;
};
const Generation kV6{"V6", v6cam::Family::V6, "wk3 ", "SOFTWARE\\VEY\\ZELO_V6"};
const Generation kV5{"V5", v6cam::Family::V5, "qv5 ", "SOFTWARE\\VEY\\ZELO_V5"};

template <class Manage, class Device>
class CameraOf {
 public:
  CameraOf(const Generation& g, uint8_t headSlots = 1) : generation(g) {
    CamCtlTestEnv::UseRealServers();
    v6cam::Options options;
    options.family = g.family;
    options.deviceType = g.device;
    options.ttdbFolder = TVX_TTDB_DIR;
    options.headSlots = headSlots;
    camera = std::make_unique<v6cam::V6Camera>(options);
    started = camera->Start();
    CamCtlTestEnv::SetDword(g.key, "FindUDPPort", camera->SearchPort());
    CamCtlTestEnv::SetDword(std::string(g.key) + "\\Live", "LivePolingTime", 50);
    manager = std::make_unique<Manage>();
    manager->SetWindow(recorder.Ref());
  }
  ~CameraOf() {
    manager.reset();
    recorder.Pump();  // every text object still queued is taken and freed
    camera.reset();
  }
  // Connects the heads (0: a camera without heads) and waits for one Connected per head.
  bool Connect(std::vector<int> heads) {
    std::vector<Device> records;
    for (int h : heads)
      records.emplace_back(generation.device, 1, "127.0.0.1",
                           h == 0 ? 0xFFFF : static_cast<uint16_t>(h), 0, 0, h == 0 ? 1 : 2, -1);
    manager->ConnectDevices(records);
    size_t from = 0;
    for (size_t i = 0; i < heads.size(); ++i) {
      const int at = recorder.WaitFor(DefaultMessage(kEvConnected), from, 30s);
      if (at < 0) return false;
      from = static_cast<size_t>(at) + 1;
    }
    return true;
  }
  // Waits for the CommandEnd of `id`; its message, or none.
  std::optional<EventMessage> CommandEnd(uint16_t id, size_t from) {
    const int at = recorder.WaitFor(
        [&](const EventMessage& e) { return e.message == DefaultMessage(kEvCommandEnd) && e.low == id; },
        from, 30s);
    if (at < 0) return std::nullopt;
    return recorder.Messages()[static_cast<size_t>(at)];
  }

  const Generation& generation;
  std::unique_ptr<v6cam::V6Camera> camera;
  bool started = false;
  EventRecorder recorder{camctl_test::TextMessages(), camctl_test::ImageMessages()};
  std::unique_ptr<Manage> manager;
};

using V6Camera = CameraOf<CZeloV6Manage, CZeloV6Device>;
using V5Camera = CameraOf<CZeloV5Manage, CZeloV5Device>;

int32_t HeaderWidth(const CLiveData& live) {
  int32_t width = 0;
  std::memcpy(&width, live.image + 4, 4);
  return width;
}

// Starts live images, takes a few (each newer than the one before) and stops them again.
template <class Camera>
void LiveImagesArriveAndTheNewestIsTaken(Camera& c) {
  c.camera->live.mode = 1;  // bitmaps
  c.camera->live.width = 64;
  c.camera->live.height = 48;
  const size_t mark = c.recorder.Size();
  ASSERT_EQ(c.manager->LiveStart(1), 1);
  auto end = c.CommandEnd(5002, mark);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->lParam, 0);
  EXPECT_GE(c.recorder.WaitFor(DefaultMessage(kEvLiveStarted), mark), 0);
  EXPECT_EQ(c.manager->GetNodeStatus(1), 1u);

  // Takes the next image; null after five seconds.
  auto take = [&c](int32_t& ok) {
    CLiveData* live = nullptr;
    for (int i = 0; i < 500 && !live; ++i) {
      c.recorder.Pump();
      live = c.manager->GetLiveData(1, ok);
      if (!live) std::this_thread::sleep_for(10ms);
    }
    return live;
  };
  int32_t ok = 0;
  CLiveData* live = take(ok);
  ASSERT_NE(live, nullptr) << "no live image";
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(live->GetField(0), "1") << live->text;
  EXPECT_EQ(HeaderWidth(*live), 64);
  EXPECT_EQ(live->deviceText, c.generation.device);
  // While the reader holds its image the writer goes on; a second take gets nothing and the
  // held image stays as it was.
  c.camera->live.width = 32;
  const int sent = c.camera->live.images.load();
  for (int i = 0; i < 500 && c.camera->live.images.load() < sent + 4; ++i)
    std::this_thread::sleep_for(10ms);
  int32_t again = 0;
  EXPECT_EQ(c.manager->GetLiveData(1, again), nullptr);
  EXPECT_EQ(HeaderWidth(*live), 64);
  c.manager->ReleaseLiveData(1, live);
  // The next take is the newest image: the new width, never an older one.
  live = take(ok);
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(HeaderWidth(*live), 32);
  c.manager->ReleaseLiveData(1, live);

  const size_t stopMark = c.recorder.Size();
  ASSERT_EQ(c.manager->LiveStop(1), 1);
  ASSERT_TRUE(c.CommandEnd(5003, stopMark));
  EXPECT_GE(c.recorder.WaitFor(DefaultMessage(kEvLiveStopped), stopMark), 0);
  EXPECT_EQ(c.manager->GetNodeStatus(1), 0u);
}

TEST(ZeloCameraV6, ConnectsAWkCameraAndTakesLiveImages) {
  V6Camera c(kV6);
  ASSERT_TRUE(c.started) << c.camera->Error();
  ASSERT_TRUE(c.Connect({0}));
  const EventMessage connected = c.recorder.Messages()[0];
  EXPECT_EQ(connected.message, DefaultMessage(kEvConnected));
  EXPECT_EQ(connected.node, 1);  // the node in the high word
  EXPECT_EQ(connected.lParam, 0);
  EXPECT_EQ(c.manager->IsConnected(1), 1);
  std::string version;
  EXPECT_FALSE(c.manager->GetVersion(version).empty());
  std::string mode;
  EXPECT_EQ(c.manager->GetParameter(1, 1502, mode), 1);

  const size_t mark = c.recorder.Size();
  ASSERT_EQ(c.manager->Command(1, kZeloView), 1);
  auto end = c.CommandEnd(1502, mark);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->node, 1);
  if (end->lParam == 0) {
    EXPECT_GE(c.recorder.WaitFor([](const EventMessage& e) {
      return e.message == DefaultMessage(kEvModeChanged) && e.text == "VIEW";
    }, mark), 0);
  }
  LiveImagesArriveAndTheNewestIsTaken(c);

  // Disconnect: the flag is cleared by the event.
  const size_t off = c.recorder.Size();
  ASSERT_EQ(c.manager->Disconnect(1), 1);
  EXPECT_GE(c.recorder.WaitFor(DefaultMessage(kEvDisconnected), off), 0);
  EXPECT_EQ(c.manager->IsConnected(1), 0);
}

template <class Camera>
void SaveReportsStartProgressAndEnd(Camera& c) {
  ASSERT_TRUE(c.started) << c.camera->Error();
  ASSERT_TRUE(c.Connect({0}));
  c.camera->tt.Record(20);
  ASSERT_TRUE(c.camera->tt.Recording());
  const size_t recorded = c.camera->tt.Recording()->size();
  const std::string path =
      CamCtlTestEnv::Get().Folder("saves") + "/camera-" + c.generation.name + ".pkv";
  const size_t mark = c.recorder.Size();
  ASSERT_EQ(c.manager->Save(1, path), 1);
  const int endAt = c.recorder.WaitFor(DefaultMessage(kEvSaveEnd), mark, 60s);
  ASSERT_GE(endAt, 0);
  const auto all = c.recorder.Messages();
  std::vector<EventMessage> started, saving;
  for (size_t i = mark; i < static_cast<size_t>(endAt); ++i) {
    if (all[i].message == DefaultMessage(kEvSaveStarted)) started.push_back(all[i]);
    if (all[i].message == DefaultMessage(kEvSaving)) saving.push_back(all[i]);
  }
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].text, std::to_string(recorded));
  EXPECT_EQ(started[0].node, 1);
  ASSERT_FALSE(saving.empty());
  EXPECT_EQ(saving.back().text, std::to_string(recorded));
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(static_cast<size_t>(info.st_size), recorded);
}

template <class Camera>
void TwoHeadsShareOneServer(Camera& c) {
  ASSERT_TRUE(c.started) << c.camera->Error();
  ASSERT_TRUE(c.Connect({1, 2}));
  std::vector<int16_t> owners;
  c.manager->GetServerNodes(owners);
  EXPECT_EQ(owners, std::vector<int16_t>{1});  // one server object for the camera
  const auto connected = c.recorder.Messages();
  ASSERT_GE(connected.size(), 2u);
  EXPECT_EQ(connected[0].node, 2);  // the served head first, the owner last
  EXPECT_EQ(connected[1].node, 1);
  EXPECT_EQ(c.manager->IsConnected(1), 1);
  EXPECT_EQ(c.manager->IsConnected(2), 1);

  for (int16_t node : {2, 1, 2}) {
    const size_t mark = c.recorder.Size();
    ASSERT_EQ(c.manager->Command(node, kZeloStop), 1);
    const auto end = c.CommandEnd(1502, mark);
    ASSERT_TRUE(end) << node;
    EXPECT_EQ(end->node, node);
  }
}

TEST(ZeloCameraV6, SaveReportsStartProgressAndEnd) {
  V6Camera c(kV6);
  SaveReportsStartProgressAndEnd(c);
}

TEST(ZeloCameraV6, TwoHeadsShareOneServerAndGetTheirOwnCommandEnds) {
  V6Camera c(kV6, 2);
  TwoHeadsShareOneServer(c);
}

TEST(ZeloCameraV5, SaveReportsStartProgressAndEnd) {
  V5Camera c(kV5);
  SaveReportsStartProgressAndEnd(c);
}

TEST(ZeloCameraV5, TwoHeadsShareOneServerAndGetTheirOwnCommandEnds) {
  V5Camera c(kV5, 2);
  TwoHeadsShareOneServer(c);
}

TEST(ZeloCameraV5, ConnectsAQvCameraAndTakesLiveImages) {
  V5Camera c(kV5);
  ASSERT_TRUE(c.started) << c.camera->Error();
  ASSERT_TRUE(c.Connect({0}));
  EXPECT_EQ(c.recorder.Messages()[0].lParam, 0);
  EXPECT_EQ(c.manager->IsConnected(1), 1);
  LiveImagesArriveAndTheNewestIsTaken(c);
}

// The last wait on a node's threads returns while they still run their final instructions in
// the server library: freeing the unused libraries right after the last object is gone must not
// unmap that code (the program's exit does the same). The library stays mapped, and a camera
// connects through it again afterwards.
template <class Camera>
void ServerLibraryOutlivesItsLastObject(const Generation& g, const char* library) {
  for (int round = 0; round < 2; ++round) {
    {
      Camera c(g);
      ASSERT_TRUE(c.started) << c.camera->Error();
      ASSERT_TRUE(c.Connect({0})) << "round " << round;
      EXPECT_EQ(c.manager->IsConnected(1), 1);
    }
    platform::com::freeUnusedLibraries();
    void* mapped = dlopen(std::filesystem::canonical(library).c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(mapped, nullptr) << library << " was unloaded with its threads still ending";
    if (mapped) dlclose(mapped);
  }
}

TEST(ZeloServerLibrary, StaysMappedAfterItsLastObjectAndConnectsAgain) {
  ServerLibraryOutlivesItsLastObject<V6Camera>(kV6, TVX_ZELOV6_SERVER);
  ServerLibraryOutlivesItsLastObject<V5Camera>(kV5, TVX_ZELOV5_SERVER);
}

}  // namespace
}  // namespace pelmora
