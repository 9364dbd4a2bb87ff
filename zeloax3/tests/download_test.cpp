// Downloads through the control against V3 camera stand-ins on loopback: a JD recording of three
// blocks into a recorded file and into the container's own buffers, a stop during the transfer,
// refused and too small folders, a file that fails a write, a camera that closes the
// recorded-data connection half-way, and a transfer that goes on while the transport channel's
// or the download channel's thread is held.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/IPKVD.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/JdPlay.h"
#include "jd_pkvd_fc/pkvd/PKVDFormat.h"
#include "platform/com/connection_point.h"
#include "platform/com/dispatch_driver.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v3cam/V3Camera.h"
#include "zeloax3/Control/ZeloAx3Ctrl.h"
#include "zeloax3/TcpAdrsFStream.h"
#include "zeloax3/Threads/ZeloV3.h"
#include "zeloax3/tests/ControlSupport.h"
#include "zeloax3/tests/LoopbackCamera.h"
#include "zeloax3/tests/TestRig.h"

namespace zeloax3 {
namespace {

using namespace std::chrono_literals;
using testing::App;
using testing::Event;
using testing::RecordingSink;
using testing::TestEnv;

constexpr auto kEventBound = 30s;
constexpr int kBlocks = 3;

// Keeps a copy of every buffer the control reports filled, taken while the event is delivered
// (the buffer goes back to the download right after).
class CopyingSink : public RecordingSink {
 public:
  HRESULT Invoke(DISPID id, DispatchFlags flags, DispParams& params, Variant* result,
                 ExcepInfo* info, unsigned* arg) override {
    if (id == DISPID_Transfered && params.args.size() == 3) {
      const auto* data = reinterpret_cast<const uint8_t*>(params.args[1].i8());
      const int32_t size = params.args[2].i4();
      std::lock_guard guard(lock_);
      if (data && size > 0) received_.insert(received_.end(), data, data + size);
    }
    return RecordingSink::Invoke(id, flags, params, result, info, arg);
  }
  std::vector<uint8_t> Received() {
    std::lock_guard guard(lock_);
    return received_;
  }

 private:
  std::mutex lock_;
  std::vector<uint8_t> received_;
};

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The entries of a folder (hidden ones too).
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  return names;
}

class ZeloAx3Download : public ::testing::Test {
 protected:
  void SetUp() override {
    TestEnv::Get();
    App();
    boxes_ = std::make_unique<platform::window::MessageBoxScript>();
    control_ = CZeloAx3Ctrl::Create();
    ASSERT_TRUE(control_);
    driver_.attach(ComPtr<IDispatch>(static_cast<IDispatch*>(control_.get())));
    sink_ = ComPtr<CopyingSink>(new CopyingSink());
    uint32_t cookie = 0;
    ASSERT_EQ(advise(static_cast<IDispatch*>(control_.get()), DIID_DZeloAx3Events,
                     static_cast<IDispatch*>(sink_.get()), &cookie),
              S_OK);
    for (const char* log : {"EnableActLog", "EnableCmndLog", "EnableErrLog"})
      TestEnv::SetDword("SOFTWARE\\VEY\\ZELO_V3", log, 1);
    folder_ = TestEnv::Get().Folder(std::string("download-") + TestName());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    if (HasFailure()) {
      // The node's activity and the control's calls, to see where the download went.
      for (const auto& e : std::filesystem::directory_iterator(TestEnv::Get().Folder("logs"))) {
        const std::vector<uint8_t> text = ReadBytes(e.path().string());
        const size_t from = text.size() > 6000 ? text.size() - 6000 : 0;
        std::printf("---- %s\n%s\n", e.path().filename().c_str(),
                    std::string(text.begin() + static_cast<std::ptrdiff_t>(from), text.end()).c_str());
      }
    }
    if (control_ && control_->NodeManager()) Call("Disconnect");
    control_ = nullptr;
    TestEnv::DeleteValue(TcpAdrsFStream::kKey, TcpAdrsFStream::kValue);
  }
  static std::string TestName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }

  // One camera serving a JD recording of three blocks, connected as node 1 and selected, its
  // parameters inquired (the total size among them).
  void ConnectCamera(const std::function<void(v3cam::Options&)>& prepare = {}) {
    camera_ = testing::StartLoopbackCamera(61, [&](v3cam::Options& o) {  // 127.61.x.y
      o.jdBlocks = kBlocks;
      if (prepare) prepare(o);
    });
    ASSERT_TRUE(camera_.camera);
    const std::string path = TestEnv::Get().Folder("nodes") + "/" + TestName() + ".txt";
    std::ofstream(path) << "cam1," << camera_.camera->Settings().deviceType << ",1," << camera_.address << "\n";
    TestEnv::SetText(TcpAdrsFStream::kKey, TcpAdrsFStream::kValue, path);
    boxes_->answer(platform::window::IDOK);
    Call("Connect", {Variant(int16_t{0})});
    ASSERT_NE(control_->NodeManager(), nullptr);
    ASSERT_TRUE(WaitEvent(DISPID_Connected, [](const Event& e) { return e.args.back() == Variant(int32_t{0}); }));
    Put("Select", Variant(int16_t{1}));
    ASSERT_TRUE(Call("InqAll").boolVal());
    ASSERT_TRUE(WaitEvent(DISPID_InqAllEnd));
  }
  bool WaitEvent(DISPID id, const std::function<bool(const Event&)>& match = {}) {
    return sink_->WaitFor(
        [&](const std::vector<Event>& all) {
          for (const Event& e : all)
            if (e.id == id && (!match || match(e))) return true;
          return false;
        },
        kEventBound);
  }
  std::vector<DISPID> SaveEvents() const {
    std::vector<DISPID> ids;
    for (const Event& e : sink_->Events())
      if (e.id == DISPID_SaveStart || e.id == DISPID_Saving || e.id == DISPID_SaveEnd ||
          e.id == DISPID_Transfered)
        ids.push_back(e.id);
    return ids;
  }
  bool Save(const std::string& path) { return Call("Save", {Variant(path), Variant(false)}).boolVal(); }

  Variant Get(const std::string& name) { return driver_.invoke(name, DISPATCH_PROPERTYGET); }
  void Put(const std::string& name, Variant v) { driver_.invoke(name, DISPATCH_PROPERTYPUT, {std::move(v)}); }
  Variant Call(const char* name, std::vector<Variant> args = {}) {
    return driver_.invoke(name, DISPATCH_METHOD, std::move(args));
  }

  std::unique_ptr<platform::window::MessageBoxScript> boxes_;
  ComPtr<CZeloAx3Ctrl> control_;
  DispatchDriver driver_;
  ComPtr<CopyingSink> sink_;
  testing::LoopbackCamera camera_;
  std::string folder_;
};

auto ErrorCode(int32_t code) {
  return [code](const Event& e) { return e.args.size() > 2 && e.args[2] == Variant(code); };
}

// The recording arrives as the file the camera serves: SaveStart first with its size, Saving
// in between, SaveEnd last; the file opens with its three blocks and twelve frames. The sample
// is left under the component's test output.
TEST_F(ZeloAx3Download, SavesRecordedFile) {
  ConnectCamera();
  const std::vector<uint8_t>& served = camera_.camera->Recording();
  const std::string path = folder_ + "/recording.pkv";
  ASSERT_TRUE(Save(path));
  ASSERT_TRUE(WaitEvent(DISPID_SaveEnd));

  const std::vector<DISPID> order = SaveEvents();
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ(order.front(), DISPID_SaveStart);
  EXPECT_EQ(order.back(), DISPID_SaveEnd);
  EXPECT_EQ(std::count(order.begin(), order.end(), DISPID_SaveEnd), 1);
  EXPECT_GE(std::count(order.begin(), order.end(), DISPID_Saving), 1);
  EXPECT_EQ(sink_->Of(DISPID_SaveStart).front().args[1], Variant(std::to_string(served.size())));
  EXPECT_EQ(sink_->Of(DISPID_Saving).back().args[1], Variant(std::to_string(served.size())));

  ASSERT_EQ(ReadBytes(path), served);
  EXPECT_EQ(Entries(folder_), std::vector<std::string>{"recording.pkv"});  // no leftovers
  jd_pkvd_fc::IPKVD reader(path, true);
  std::vector<uint8_t> data;
  uint32_t version = 0;
  ASSERT_NE(reader.ReadSection(jd_pkvd_fc::kTagGENP, data, version, true), 0);
  jd_pkvd_fc::JdGen gen(data, version);
  ASSERT_NE(reader.ReadSection(jd_pkvd_fc::kTagPLAY, data, version, true), 0);
  jd_pkvd_fc::JdPlay play(data, version, gen.GetDeviceType());
  EXPECT_EQ(play.GetBlockCount(), kBlocks);

  const std::string sample = TestEnv::OutputFolder() + "/downloaded-three-blocks.pkv";
  std::filesystem::copy_file(path, sample, std::filesystem::copy_options::overwrite_existing);
}

// The download keeps requests out for all but one of the camera's tokens (one left for the
// command lists), so that the next block is always asked for while one is being answered; the
// blocks still land in the file in their order, each reported as it is written.
TEST_F(ZeloAx3Download, KeepsRequestsInFlightAndWritesInOrder) {
  ConnectCamera([](v3cam::Options& o) {
    o.maxTokenSize[1] = 4096;  // many blocks
    o.numToken = 4;
  });
  camera_.camera->faults.slowMs = 2;  // the camera takes its time over every answer
  const std::string path = folder_ + "/pipelined.pkv";
  ASSERT_TRUE(Save(path));
  ASSERT_TRUE(WaitEvent(DISPID_SaveEnd));
  const std::vector<uint8_t>& served = camera_.camera->Recording();
  EXPECT_EQ(ReadBytes(path), served);
  // One progress report a block written, each count higher than the last, the last the total.
  std::vector<double> progress;
  for (const Event& e : sink_->Of(DISPID_Saving)) progress.push_back(std::stod(e.args[1].bstr()));
  EXPECT_EQ(progress.size(), (served.size() + 4095) / 4096);
  EXPECT_EQ(std::adjacent_find(progress.begin(), progress.end(), std::greater_equal<double>()), progress.end());
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), static_cast<double>(served.size()));
  // More than one out at a time, never more than three (two waiting behind the one answered).
  EXPECT_GE(camera_.camera->mostRecordedWaiting.load(), 1);
  EXPECT_LE(camera_.camera->mostRecordedWaiting.load(), 2);
}

// The progress of every block written reaches the container while the camera pauses: when the
// camera stops answering in the middle of the transfer, there is still one Saving for each block
// in the file, in order, the last giving every byte that is in it. The camera goes silent once a
// second block is written (at the first, a loaded machine may not have let it answer the second
// request yet, and the file would hold one block only).
TEST_F(ZeloAx3Download, ProgressOfEveryBlockWrittenArrivesWhileTheCameraPauses) {
  ConnectCamera([](v3cam::Options& o) { o.maxTokenSize[1] = 4096; });
  camera_.camera->faults.slowMs = 5;
  v3cam::V3Camera* camera = camera_.camera.get();
  auto savings = std::make_shared<std::atomic<int>>(0);
  sink_->onEvent = [camera, savings](DISPID id, const std::vector<Variant>&) {
    if (id == DISPID_Saving && ++*savings == 2) camera->faults.silent |= v3cam::kRecorded;  // answers no more blocks
  };
  ASSERT_TRUE(Save(folder_ + "/paused.pkv"));
  ASSERT_TRUE(sink_->WaitFor(
      [](const std::vector<Event>& all) {
        return std::count_if(all.begin(), all.end(), [](const Event& e) { return e.id == DISPID_Saving; }) >= 2;
      },
      5s))
      << "no second block written";
  // The bytes in the (still hidden) file once no more come.
  auto written = [&] {
    for (const auto& e : std::filesystem::directory_iterator(folder_)) return std::filesystem::file_size(e.path());
    return std::uintmax_t{0};
  };
  std::uintmax_t size = written();
  for (auto quiet = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() - quiet < 300ms;) {
    std::this_thread::sleep_for(20ms);
    if (written() != size) {
      size = written();
      quiet = std::chrono::steady_clock::now();
    }
  }
  ASSERT_GT(size, 4096u) << "the camera paused before a second block";
  const Variant bytes(std::to_string(size));
  EXPECT_TRUE(sink_->WaitFor(
      [&](const std::vector<Event>& all) {
        for (const Event& e : all)
          if (e.id == DISPID_Saving && e.args[1] == bytes) return true;
        return false;
      },
      5s))
      << "no Saving for the " << size << " bytes written";
  // One Saving a block written, in order: 4096, 8192, ... up to what the file holds.
  std::vector<std::uintmax_t> progress, expected;
  for (const Event& e : sink_->Of(DISPID_Saving)) progress.push_back(std::stoull(e.args[1].bstr()));
  for (std::uintmax_t at = 4096; at <= size; at += 4096) expected.push_back(at);
  EXPECT_EQ(progress, expected);
}

// Holds a channel's thread: once held, it stops after the next message it handles, until
// released (at the latest when the hold goes). `onStop` runs on that thread as it stops.
class ChannelHold {
 public:
  explicit ChannelHold(CVeyTTThread* channel, std::function<void()> onStop = {}) : channel_(channel) {
    channel_->handler->Watch([this, onStop](const CMsgObject&) {
      std::unique_lock guard(lock_);
      if (hold_ && !stopped_) {
        stopped_ = true;
        if (onStop) onStop();
        changed_.notify_all();
      }
      changed_.wait(guard, [&] { return !hold_; });
    });
  }
  ~ChannelHold() {
    Release();
    channel_->handler->Watch({});
  }
  void Hold() {
    std::lock_guard guard(lock_);
    hold_ = true;
  }
  void Release() {
    {
      std::lock_guard guard(lock_);
      hold_ = false;
    }
    changed_.notify_all();
  }
  bool WaitStopped() {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, kEventBound, [&] { return stopped_; });
  }

 private:
  CVeyTTThread* channel_;
  std::mutex lock_;
  std::condition_variable changed_;
  bool hold_ = false;
  bool stopped_ = false;
};

// The block requests of a file save do not wait for the transport channel's thread: held by
// other work (a command list, after which it pauses), it keeps none of them back, and the
// recording still comes whole and in order.
TEST_F(ZeloAx3Download, BlocksKeepComingWhileTheTransportChannelIsHeld) {
  ConnectCamera([](v3cam::Options& o) { o.maxTokenSize[1] = 4096; });
  camera_.camera->faults.slowMs = 1;
  const std::vector<uint8_t>& served = camera_.camera->Recording();
  CZeloThreadManager* node = control_->NodeManager()->GetNodeThreadManager(1);
  ASSERT_NE(node, nullptr);
  CVeyTTThread* sio = node->FindChannel("SIO");
  ASSERT_NE(sio, nullptr);
  ChannelHold hold(sio);
  const std::string path = folder_ + "/held.pkv";
  ASSERT_TRUE(Save(path));
  ASSERT_TRUE(WaitEvent(DISPID_Saving));
  hold.Hold();
  const std::string total = std::to_string(served.size());
  const bool whole = WaitEvent(DISPID_Saving, [&](const Event& e) { return e.args.size() > 1 && e.args[1] == Variant(total); });
  hold.Release();
  EXPECT_TRUE(whole) << "the transfer stopped while the transport channel was held";
  ASSERT_TRUE(WaitEvent(DISPID_SaveEnd));
  EXPECT_EQ(ReadBytes(path), served);
}

// A file save's blocks do not pass through the download channel's thread: while that thread is
// held, the camera is still asked for the next blocks, and every block is written and reported
// (Saving up to the total); once it goes on, the save ends with the recording whole and in order.
TEST_F(ZeloAx3Download, BlocksAreWrittenWhileTheDownloadChannelIsHeld) {
  ConnectCamera([](v3cam::Options& o) { o.maxTokenSize[1] = 4096; });
  camera_.camera->faults.slowMs = 1;
  const std::vector<uint8_t>& served = camera_.camera->Recording();
  CZeloThreadManager* node = control_->NodeManager()->GetNodeThreadManager(1);
  ASSERT_NE(node, nullptr);
  CVeyTTThread* imc = node->FindChannel("IMC");
  ASSERT_NE(imc, nullptr);
  std::atomic<int> requestsWhenHeld{-1};
  ChannelHold hold(imc, [&] { requestsWhenHeld = camera_.camera->recordedRequests.load(); });
  const std::string path = folder_ + "/held.pkv";
  ASSERT_TRUE(Save(path));
  ASSERT_TRUE(WaitEvent(DISPID_Saving));
  hold.Hold();
  // A message the channel has no use for (event 4) makes it stop.
  node->GetChannelQueue("IMC")->Post(CMsgObject("test", 1004), 5, true, false);
  const bool held = hold.WaitStopped();
  const std::string total = std::to_string(served.size());
  const bool whole =
      held && WaitEvent(DISPID_Saving, [&](const Event& e) { return e.args.size() > 1 && e.args[1] == Variant(total); });
  const int asked = camera_.camera->recordedRequests.load() - requestsWhenHeld;
  const bool ended = !sink_->Of(DISPID_SaveEnd).empty();
  hold.Release();
  EXPECT_TRUE(held) << "the channel did not stop";
  EXPECT_TRUE(whole) << "blocks stopped while the download channel was held";
  EXPECT_GE(asked, 5);
  EXPECT_FALSE(ended) << "the save ended without the download channel";
  ASSERT_TRUE(WaitEvent(DISPID_SaveEnd));
  EXPECT_EQ(ReadBytes(path), served);
  EXPECT_EQ(Entries(folder_), std::vector<std::string>{"held.pkv"});
}

// A file that cannot take the next block (here: the process's file-size limit) ends the save
// with the write error and SaveEnd, and leaves no file behind; the node saves again afterwards.
TEST_F(ZeloAx3Download, WriteFailureLeavesNoFile) {
  ConnectCamera([](v3cam::Options& o) { o.maxTokenSize[1] = 4096; });
  const std::vector<uint8_t>& served = camera_.camera->Recording();
  ASSERT_GT(served.size(), 3u * 4096);
  struct rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto signal = std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
  struct rlimit limited = before;
  limited.rlim_cur = 2 * 4096 + 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const std::string path = folder_ + "/limited.pkv";
  const bool saved = Save(path);
  const bool failed = saved && WaitEvent(DISPID_DrpError, ErrorCode(201));
  const bool ended = saved && WaitEvent(DISPID_SaveEnd);
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, signal);
  ASSERT_TRUE(saved);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(ended);
  EXPECT_EQ(SaveEvents().back(), DISPID_SaveEnd);
  EXPECT_TRUE(sink_->WaitFor([&](const std::vector<Event>&) { return Entries(folder_).empty(); }, 10s))
      << Entries(folder_).front();
  bool named = false;
  for (const Event& e : sink_->Of(DISPID_DrpError))
    for (const Variant& a : e.args) named |= a.vt() == VT_BSTR && a.bstr().find("PKVD Write error.") != std::string::npos;
  EXPECT_TRUE(named);

  sink_->Clear();
  ASSERT_TRUE(Save(path));
  ASSERT_TRUE(WaitEvent(DISPID_SaveEnd));
  EXPECT_EQ(ReadBytes(path), served);
}

// Damage on the way, as the stand-in's switches make it: frame bytes or the first bytes (the
// "PKVD" tag first) flipped after the camera took their checksums, a total size (L_BDP_TTLSIZ)
// that arrives as one block's worth (the blocks, asked for until the camera ends, bring the
// whole file: more than announced). The save runs to its end, the failure is told once with what
// was found and where the file is kept, and the file is kept under the damaged name, not under
// its own.
TEST_F(ZeloAx3Download, DamageOnTheWayIsReportedAndKeptBesideTheName) {
  constexpr uint32_t kBlock = 4096;
  ConnectCamera([](v3cam::Options& o) { o.maxTokenSize[1] = kBlock; });
  const std::vector<uint8_t> served = camera_.camera->Recording();
  ASSERT_GT(served.size(), 4 * kBlock);
  const struct {
    const char* name;
    int frames, head;
    uint64_t fewer;
    std::string told;
    size_t kept, flipped;
  } cases[] = {
      {"frames", 2, 0, 0, "PKVD FRAM CRC Error.", served.size(), 2},
      {"tag", 0, 1, 0, "PKVD Headder TAG error.", served.size(), 1},
      {"head", 0, 48, 0, "PKVD Headder TAG error.", served.size(), 48},
      {"size of one block", 0, 0, served.size() - kBlock,
       "PKVD transfer of 4096 bytes brought " + std::to_string(served.size()) + ".", served.size(), 0},
  };
  const std::string path = folder_ + "/damaged.pkv";
  const std::string kept = folder_ + "/damaged-damaged.pkv";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(kept);
    sink_->Clear();
    v3cam::Faults& faults = camera_.camera->faults;
    faults.damageFrameBytes = c.frames;
    faults.damageHeadBytes = c.head;
    faults.damageSizeBytes = c.fewer;
    if (c.fewer != 0) {  // the total as it arrives now
      ASSERT_TRUE(Call("InqAll").boolVal());
      ASSERT_TRUE(WaitEvent(DISPID_InqAllEnd));
    }
    ASSERT_TRUE(Save(path));
    ASSERT_TRUE(WaitEvent(DISPID_SaveEnd));
    faults.damageFrameBytes = 0;
    faults.damageHeadBytes = 0;
    faults.damageSizeBytes = 0;
    std::vector<std::string> told;
    for (const Event& e : sink_->Of(DISPID_DrpError))
      for (const Variant& a : e.args)
        if (a.vt() == VT_BSTR) told.push_back(a.bstr());
    ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
    EXPECT_NE(told[0].find(c.told), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("The download is kept as " + kept), std::string::npos) << told[0];
    EXPECT_TRUE(WaitEvent(DISPID_DrpError, ErrorCode(201)));
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{"damaged-damaged.pkv"});
    const std::vector<uint8_t> bytes = ReadBytes(kept);
    ASSERT_EQ(bytes.size(), c.kept);
    size_t differ = 0;
    for (size_t i = 0; i < bytes.size(); ++i) differ += bytes[i] != served[i];
    EXPECT_EQ(differ, c.flipped);
  }

  // The next download is whole and takes its name.
  sink_->Clear();
  ASSERT_TRUE(Call("InqAll").boolVal());
  ASSERT_TRUE(WaitEvent(DISPID_InqAllEnd));
  ASSERT_TRUE(Save(path));
  ASSERT_TRUE(WaitEvent(DISPID_SaveEnd));
  EXPECT_TRUE(sink_->Of(DISPID_DrpError).empty());
  EXPECT_TRUE(ReadBytes(path) == served);
}

// A one-block recording of another camera type downloads as the file the camera serves; the
// file gets the mode the process's creation mask allows, not a fixed one.
TEST_F(ZeloAx3Download, SavesOneBlockOfAnotherCamera) {
  ConnectCamera([](v3cam::Options& o) {
    o.deviceType = "jdr5";
    o.jdBlocks = 1;
  });
  const std::string path = folder_ + "/one.pkv";
  const mode_t mask = ::umask(077);
  const bool saved = Save(path) && WaitEvent(DISPID_SaveEnd);
  ::umask(mask);
  ASSERT_TRUE(saved);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(ReadBytes(path), camera_.camera->Recording());
  jd_pkvd_fc::IPKVD reader(path, true);
  std::vector<uint8_t> data;
  uint32_t version = 0;
  ASSERT_NE(reader.ReadSection(jd_pkvd_fc::kTagGENP, data, version, true), 0);
  jd_pkvd_fc::JdGen gen(data, version);
  EXPECT_EQ(gen.GetDeviceType(), "jdr5");
  ASSERT_NE(reader.ReadSection(jd_pkvd_fc::kTagPLAY, data, version, true), 0);
  EXPECT_EQ(jd_pkvd_fc::JdPlay(data, version, gen.GetDeviceType()).GetBlockCount(), 1);
}

// The camera's end notice can overtake its last block: the save waits for the block, puts it
// into the file and only then gives the file its name (it was dropped, and the file that lacked
// it was named as complete).
TEST_F(ZeloAx3Download, LastBlockAfterTheEndNotice) {
  ConnectCamera([](v3cam::Options& o) { o.maxTokenSize[1] = 16384; });
  camera_.camera->faults.lastBlockAfterStopMs = 1500;
  const std::string path = folder_ + "/overtaken.pkv";
  ASSERT_TRUE(Save(path));
  ASSERT_TRUE(WaitEvent(DISPID_SaveEnd));
  EXPECT_EQ(ReadBytes(path), camera_.camera->Recording());
  EXPECT_EQ(Entries(folder_), std::vector<std::string>{"overtaken.pkv"});
  EXPECT_EQ(SaveEvents().back(), DISPID_SaveEnd);
}

// Save method 1: every block lands in one of the container's buffers and is reported with
// Transfered; together they are the recording.
TEST_F(ZeloAx3Download, SavesIntoCallerBuffers) {
  ConnectCamera([](v3cam::Options& o) { o.maxTokenSize[1] = 16384; });  // four blocks, three buffers
  const int32_t blockSize = Get("SaveBufferMaxSize").i4();
  ASSERT_GT(blockSize, 0);
  Put("SaveMethod", Variant(int16_t{1}));
  std::vector<std::vector<uint8_t>> buffers(3, std::vector<uint8_t>(static_cast<size_t>(blockSize)));
  for (auto& b : buffers)
    Call("AddSaveBuffer", {Variant(int16_t{1}), Variant(static_cast<long long>(reinterpret_cast<intptr_t>(b.data()))),
                           Variant(blockSize)});
  ASSERT_TRUE(Save(folder_ + "/unused.pkv"));
  ASSERT_TRUE(WaitEvent(DISPID_SaveEnd));

  const std::vector<uint8_t>& served = camera_.camera->Recording();
  EXPECT_EQ(sink_->Received(), served);
  const auto transfers = sink_->Of(DISPID_Transfered);
  EXPECT_EQ(transfers.size(), (served.size() + blockSize - 1) / blockSize);
  for (const Event& e : transfers) {
    const auto address = e.args[1].i8();
    bool known = false;
    for (auto& b : buffers) known |= address == static_cast<long long>(reinterpret_cast<intptr_t>(b.data()));
    EXPECT_TRUE(known) << address;
  }
  EXPECT_TRUE(sink_->Of(DISPID_Saving).empty());
  EXPECT_TRUE(Entries(folder_).empty());
}

// Stop during a slow transfer aborts the download; SaveEnd ends it and no file stays behind.
TEST_F(ZeloAx3Download, StopAbortsTransfer) {
  ConnectCamera([](v3cam::Options& o) { o.maxTokenSize[1] = 4096; });
  // The recording takes about three seconds; the abort goes with the next command list.
  camera_.camera->faults.bytesPerSecond = 16 * 1024;
  const std::string path = folder_ + "/stopped.pkv";
  ASSERT_TRUE(Save(path));
  ASSERT_TRUE(WaitEvent(DISPID_Saving));
  ASSERT_TRUE(Call("Stop").boolVal());
  ASSERT_TRUE(WaitEvent(DISPID_SaveEnd));
  EXPECT_FALSE(camera_.camera->downloading);
  EXPECT_TRUE(Entries(folder_).empty()) << Entries(folder_).front();
  EXPECT_EQ(SaveEvents().back(), DISPID_SaveEnd);
}

// Folders that cannot take the file: a missing or refused folder ends the request with 27 and
// DrpError 102; a disk smaller than the recording ends it with reason 20 before any file is
// made; a camera that refuses mode SAVE leaves no file either.
TEST_F(ZeloAx3Download, RefusedSaves) {
  ConnectCamera();
  struct Case {
    std::string path;
    int32_t status;
    int32_t error;  // DrpError's code, 0: none expected
  };
  camera_.camera->faults.reportedTotal = int64_t{1} << 60;
  ASSERT_TRUE(Call("InqAll").boolVal());
  ASSERT_TRUE(sink_->WaitCount(DISPID_InqAllEnd, 2, kEventBound));
  const Case cases[] = {
      {folder_ + "/missing/x.pkv", 27, 102},
      {folder_ + "/bad|name/x.pkv", 27, 102},
      {folder_ + "/too-large.pkv", 20, 202},
  };
  for (const Case& c : cases) {
    sink_->Clear();
    ASSERT_TRUE(Save(c.path)) << c.path;
    EXPECT_TRUE(WaitEvent(DISPID_CommandEnd, [&](const Event& e) {
      return e.args[1] == Variant(int32_t{1028}) && e.args[2] == Variant(c.status);
    })) << c.path;
    EXPECT_TRUE(WaitEvent(DISPID_DrpError, ErrorCode(c.error))) << c.path;
    EXPECT_TRUE(Entries(folder_).empty()) << c.path;
    EXPECT_TRUE(sink_->Of(DISPID_SaveStart).empty()) << c.path;
  }
}

// A camera that refuses mode SAVE or the start of the transfer: the request ends with a
// failure status, nothing is saved and a later download goes through.
TEST_F(ZeloAx3Download, CameraRefusals) {
  ConnectCamera();
  struct Case {
    const char* name;
    std::function<void(v3cam::V3Camera&, bool)> fault;
    bool closes;  // the opened download is closed again: SaveEnd, with DrpError 201
  };
  const Case cases[] = {
      {"mode SAVE", [](v3cam::V3Camera& c, bool on) { c.faults.refuseSaveMode = on; }, false},
      {"L_BDP_START",
       [](v3cam::V3Camera& c, bool on) {
         c.HandleCommand("L_BDP_START", on ? v3cam::TtHandling::kRefuse : v3cam::TtHandling::kAnswer);
       },
       true},
  };
  for (const Case& c : cases) {
    sink_->Clear();
    c.fault(*camera_.camera, true);
    ASSERT_TRUE(Save(folder_ + "/refused.pkv")) << c.name;
    EXPECT_TRUE(WaitEvent(DISPID_CommandEnd, [](const Event& e) {
      return e.args[1] == Variant(int32_t{1028}) && e.args[2] != Variant(int32_t{0});
    })) << c.name;
    c.fault(*camera_.camera, false);
    if (c.closes) {
      EXPECT_TRUE(WaitEvent(DISPID_SaveEnd)) << c.name;
      EXPECT_TRUE(WaitEvent(DISPID_DrpError, ErrorCode(201))) << c.name;
    }
    EXPECT_TRUE(sink_->Of(DISPID_SaveStart).empty()) << c.name;
    EXPECT_TRUE(Entries(folder_).empty()) << c.name;
    // The node is ready again: the next download saves the recording.
    sink_->Clear();
    const std::string path = folder_ + "/after.pkv";
    ASSERT_TRUE(Save(path)) << c.name;
    ASSERT_TRUE(WaitEvent(DISPID_SaveEnd)) << c.name;
    EXPECT_EQ(ReadBytes(path), camera_.camera->Recording()) << c.name;
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{"after.pkv"}) << c.name;
    std::filesystem::remove(path);
  }
}

// A camera that closes the recorded-data connection in the middle of a block leaves no file
// under the requested name (nor its temporary).
TEST_F(ZeloAx3Download, CameraClosingMidTransferLeavesNoFile) {
  ConnectCamera([](v3cam::Options& o) { o.maxTokenSize[1] = 4096; });
  camera_.camera->faults.bytesPerSecond = 256 * 1024;
  const std::string path = folder_ + "/cut.pkv";
  ASSERT_TRUE(Save(path));
  ASSERT_TRUE(WaitEvent(DISPID_Saving));
  camera_.camera->faults.closeMidReply = v3cam::kRecorded;
  EXPECT_TRUE(sink_->WaitFor(
      [&](const std::vector<Event>&) {
        return !sink_->Of(DISPID_SaveEnd).empty() || !sink_->Of(DISPID_Disconnected).empty();
      },
      kEventBound));
  // Whatever ends the save, the partial file goes with it.
  EXPECT_TRUE(sink_->WaitFor([&](const std::vector<Event>&) { return Entries(folder_).empty(); }, 10s))
      << Entries(folder_).size();
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace zeloax3
