// The V6 server driven the way any client program drives it: created by its ProgID from the
// installed ZeloV6.so, in a program that has no application object, whose own folder holds no
// development engine, and with no conversion server registered. A download with conversion
// writes an AVI file and a TIFF sequence with their superimposed texts that outside readers
// take; one that fails half-way leaves nothing in the folder and says so.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/com/activation.h"
#include "platform/com/connection_point.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/server_module.h"
#include "testpeers/v6cam/V6Camera.h"
#include "zelov56/ZeloV6Ids.h"
#include "zelov56/tests/EventLog.h"
#include "zelov56/tests/ZeloTestEnv.h"

extern char** environ;

namespace zelov56 {
namespace {

using namespace platform::com;
namespace fs = std::filesystem;
using testing::ControlEvents;
using testing::EventLog;
using testing::ZeloTestEnv;

constexpr const char* kKey = "SOFTWARE\\VEY\\ZELO_V6";
constexpr int kFrames = 6;

// Runs a tool by its path with its arguments (no shell); its exit code, its output in `out`.
int RunTool(const std::string& tool, const std::vector<std::string>& args, std::string& out) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> argv{const_cast<char*>(tool.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  if (spawned != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ZeloPlainClient : public ::testing::Test {
 protected:
  void SetUp() override {
    ZeloTestEnv& env = ZeloTestEnv::Get();
    ASSERT_EQ(registerServerLibrary(TVX_ZELOV6_SERVER), S_OK);
    v6cam::Options options;
    options.ttdbFolder = ZeloTestEnv::TtdbFolder();
    camera = std::make_unique<v6cam::V6Camera>(options);
    ASSERT_TRUE(camera->Start()) << camera->Error();
    env.SetDword(kKey, "FindUDPPort", camera->SearchPort());
    env.SetDword(kKey, "FindWait", 200);
    v6cam::WkRecordingOptions recording;
    recording.width = 128;
    recording.height = 96;
    recording.blockFrames = {kFrames};
    camera->tt.RecordWk(recording);
    camera->data.chunkBytes = 4096;

    ASSERT_EQ(control.createDispatch("ZeloV6.ZeloV6Ctrl"), S_OK);
    sink = makeObject<ControlEvents>(log);
    ASSERT_EQ(advise(control.dispatch(), DIID__IZeloV6CtrlEvents, sink->asUnknown(), &cookie), S_OK);
    control.call(DISPID_Connect, {Variant(std::string("wk3 ")), Variant(int16_t{1})});
    ASSERT_GE(log.WaitFor("Connected(0)"), 0) << ::testing::PrintToString(log.Events());
    // Every item of the superimposition, drawn with the fonts.
    control.setProperty(control.idOf("FcSiType"), Variant(int16_t{1}));
  }
  void TearDown() override {
    if (control.dispatch()) {
      const size_t mark = log.Size();
      control.call(DISPID_Disconnect);
      log.WaitFor("Disconnected(", mark, std::chrono::seconds(10));
      unadvise(control.dispatch(), DIID__IZeloV6CtrlEvents, cookie);
    }
    control = DispatchDriver();
    camera.reset();
  }
  // Runs FcSave of the recording into `folder` under `name` as output type `type`; the events
  // from the call to FcEnd.
  std::vector<std::string> FcSave(const std::string& folder, const std::string& name, int16_t type) {
    control.setProperty(control.idOf("FcFileType"), Variant(type));
    const size_t mark = log.Size();
    control.call(DISPID_FcSave, {Variant(folder + "/"), Variant(name)});
    EXPECT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(60)), 0);
    const auto events = log.Events();
    return {events.begin() + static_cast<long>(mark), events.end()};
  }
  static std::vector<std::string> Ends(const std::vector<std::string>& events) {
    std::vector<std::string> ends;
    for (const std::string& e : events)
      if (e.rfind("CommandEnd(7000,", 0) == 0 || e.rfind("DrpError(", 0) == 0) ends.push_back(e);
    return ends;
  }

  std::unique_ptr<v6cam::V6Camera> camera;
  DispatchDriver control;
  EventLog log;
  ComPtr<ControlEvents> sink;
  uint32_t cookie = 0;
};

TEST_F(ZeloPlainClient, AviAndTiffOutputsThatOutsideReadersTake) {
  const std::string folder = ZeloTestEnv::Get().Folder("plain-client");
  const auto avi = FcSave(folder, "plain.avi", 0);
  EXPECT_EQ(Ends(avi).size(), 1u) << ::testing::PrintToString(avi);
  EXPECT_EQ(Ends(avi).front().rfind("CommandEnd(7000,0,", 0), 0u) << ::testing::PrintToString(avi);
  std::string probe;
  ASSERT_EQ(RunTool("/usr/bin/ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0",
                                         "-show_entries", "stream=nb_read_frames,width,height",
                                         "-of", "default=noprint_wrappers=1", folder + "/plain.avi"},
                    probe),
            0)
      << probe;
  EXPECT_NE(probe.find("nb_read_frames=" + std::to_string(kFrames)), std::string::npos) << probe;
  EXPECT_NE(probe.find("width=128"), std::string::npos) << probe;

  const auto tiff = FcSave(folder, "plain", 2);
  EXPECT_EQ(Ends(tiff).size(), 1u) << ::testing::PrintToString(tiff);
  for (int frame = 0; frame < kFrames; ++frame) {
    char name[64];
    std::snprintf(name, sizeof name, "/plain_%08d.tif", frame);
    std::string info;
    EXPECT_EQ(RunTool("/usr/bin/tiffinfo", {folder + name}, info), 0) << name << ": " << info;
    EXPECT_NE(info.find("Image Width: 128"), std::string::npos) << info;
  }
  EXPECT_TRUE(fs::exists(folder + "/plain_tif.txt"));
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    fs::copy_file(folder + "/plain.avi", fs::path(out) / "plain-client.avi", fs::copy_options::overwrite_existing);
    fs::copy_file(folder + "/plain_00000000.tif", fs::path(out) / "plain-client.tif",
                  fs::copy_options::overwrite_existing);
  }
}

TEST_F(ZeloPlainClient, AConversionThatFailsHalfWayLeavesNothingAndSaysSo) {
  const std::string folder = ZeloTestEnv::Get().Folder("plain-client-cut");
  const auto served = camera->tt.WkRecordingData();
  for (int16_t type : {int16_t{0}, int16_t{2}}) {
    SCOPED_TRACE(type);
    // Inside the fourth frame.
    camera->data.closeAfter = static_cast<int64_t>(served->headerBytes + served->frameBytes * 3 + 100);
    const auto events = FcSave(folder, "cut", type);
    EXPECT_TRUE(fs::is_empty(folder)) << fs::directory_iterator(folder)->path();
    // The request ended when the conversion started; the failure is told before FcEnd.
    const auto ends = Ends(events);
    ASSERT_GE(ends.size(), 2u) << ::testing::PrintToString(events);
    EXPECT_EQ(ends.front().rfind("CommandEnd(7000,0,", 0), 0u);
    EXPECT_EQ(ends[1].rfind("DrpError(", 0), 0u) << ::testing::PrintToString(events);
    // The link is built again for the next conversion.
    camera->data.closeAfter = -1;
    size_t mark = log.Size();
    control.call(DISPID_Disconnect);
    ASSERT_GE(log.WaitFor("Disconnected(", mark, std::chrono::seconds(10)), 0);
    mark = log.Size();
    control.call(DISPID_Connect, {Variant(std::string("wk3 ")), Variant(int16_t{1})});
    ASSERT_GE(log.WaitFor("Connected(0)", mark), 0);
  }
}

}  // namespace
}  // namespace zelov56

// A program of its own: nothing else in it registers a conversion server or makes an
// application object.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
