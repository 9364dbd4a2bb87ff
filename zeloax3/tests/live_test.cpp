// Live images through the control against V3 camera stand-ins on loopback: the picture the camera
// serves in pieces arrives as LiveRedraw bitmaps, turned by the node's rotation and stretched for
// the cameras that need it; an oversized header is refused while live goes on; the bitmaps are
// deleted after the event or left to the container; Live := false stops the camera's live.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/connection_point.h"
#include "platform/com/dispatch_driver.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/BmpFile.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v3cam/V3Camera.h"
#include "zeloax3/Control/ZeloAx3Ctrl.h"
#include "zeloax3/TcpAdrsFStream.h"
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
namespace gdi = platform::gdi;

constexpr auto kEventBound = 30s;

// Keeps a copy of every live picture while its event is delivered (it may be deleted right
// after).
class PictureSink : public RecordingSink {
 public:
  HRESULT Invoke(DISPID id, DispatchFlags flags, DispParams& params, Variant* result,
                 ExcepInfo* info, unsigned* arg) override {
    if (id == DISPID_LiveRedraw && params.args.size() == 2) {
      auto* bitmap = reinterpret_cast<gdi::Bitmap*>(params.args[1].i8());
      std::lock_guard guard(lock_);
      if (gdi::Bitmap::isBitmap(bitmap)) pictures_.push_back(bitmap->dib());
    }
    return RecordingSink::Invoke(id, flags, params, result, info, arg);
  }
  std::vector<gdi::Dib> Pictures() {
    std::lock_guard guard(lock_);
    return pictures_;
  }
  void ClearPictures() {
    std::lock_guard guard(lock_);
    pictures_.clear();
  }

 private:
  std::mutex lock_;
  std::vector<gdi::Dib> pictures_;
};

// The camera's words as colours, worked out here on their own: (blue, green, red) per pixel,
// rows from the top.
struct Rgb {
  int r, g, b;
};
std::vector<std::vector<Rgb>> Expected(const std::vector<uint8_t>& words, int width, int height) {
  std::vector<std::vector<Rgb>> rows(static_cast<size_t>(height), std::vector<Rgb>(static_cast<size_t>(width)));
  const auto clamp = [](int v) { return std::clamp(v, 0, 255); };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; x += 2) {
      const uint8_t* w = words.data() + (static_cast<size_t>(y) * width + x) * 2;
      const int cb = w[2] - 128, cr = w[3] - 128;
      const int b = (cb * 116130) >> 16, g = (cb * 22554 + cr * 46802) >> 16, r = (cr * 91881) >> 16;
      for (int k = 0; k < 2; ++k) {
        const int luma = w[k];
        rows[static_cast<size_t>(y)][static_cast<size_t>(x + k)] = {clamp(luma + r), clamp(luma - g), clamp(luma + b)};
      }
    }
  return rows;
}

// How many pixels of the picture differ from the expected rows turned by `degrees`.
int Differences(const gdi::Dib& dib, const std::vector<std::vector<Rgb>>& rows, int degrees) {
  const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
  const bool turned = degrees == 90 || degrees == 270;
  if (dib.width() != (turned ? h : w) || dib.height() != (turned ? w : h)) return -1;
  int differences = 0;
  for (int y = 0; y < dib.height(); ++y)
    for (int x = 0; x < dib.width(); ++x) {
      int sx = x, sy = y;
      if (degrees == 90) sx = y, sy = h - 1 - x;
      if (degrees == 180) sx = w - 1 - x, sy = h - 1 - y;
      if (degrees == 270) sx = w - 1 - y, sy = x;
      const Rgb e = rows[static_cast<size_t>(sy)][static_cast<size_t>(sx)];
      const gdi::COLORREF c = dib.pixel(x, y);
      differences += (c & 0xFF) != static_cast<uint32_t>(e.r) || ((c >> 8) & 0xFF) != static_cast<uint32_t>(e.g) ||
                     ((c >> 16) & 0xFF) != static_cast<uint32_t>(e.b);
    }
  return differences;
}

class ZeloAx3Live : public ::testing::Test {
 protected:
  void SetUp() override {
    TestEnv::Get();
    App();
    // Live data asked for every 20 ms instead of every second.
    TestEnv::SetDword("SOFTWARE\\VEY\\ZELO_V3\\YC", "YCPolingTime", 20);
    boxes_ = std::make_unique<platform::window::MessageBoxScript>();
    control_ = CZeloAx3Ctrl::Create();
    ASSERT_TRUE(control_);
    driver_.attach(ComPtr<IDispatch>(static_cast<IDispatch*>(control_.get())));
    sink_ = ComPtr<PictureSink>(new PictureSink());
    uint32_t cookie = 0;
    ASSERT_EQ(advise(static_cast<IDispatch*>(control_.get()), DIID_DZeloAx3Events,
                     static_cast<IDispatch*>(sink_.get()), &cookie),
              S_OK);
  }
  void TearDown() override {
    if (control_ && control_->NodeManager()) Call("Disconnect");
    control_ = nullptr;
    TestEnv::DeleteValue(TcpAdrsFStream::kKey, TcpAdrsFStream::kValue);
    TestEnv::DeleteValue("SOFTWARE\\VEY\\ZELO_V3\\YC", "YCPolingTime");
  }

  // `count` cameras of the device type, serving their live pictures in pieces of 2 KiB, as
  // nodes 1 to count; node 1 selected.
  void ConnectCamera(const std::string& device, int count = 1) {
    std::string nodes;
    for (int i = 1; i <= count; ++i) {
      testing::LoopbackCamera camera = testing::StartLoopbackCamera(62, [&](v3cam::Options& o) {  // 127.62.x.y
        o.deviceType = device;
        o.serial = static_cast<uint16_t>(i);
        o.maxTokenSize[2] = 2048;
        o.liveMark = false;  // the pictures compared are the camera's still picture
      });
      ASSERT_TRUE(camera.camera);
      nodes += "cam" + std::to_string(i) + "," + device + "," + std::to_string(i) + "," + camera.address + "\n";
      (i == 1 ? camera_ : others_.emplace_back()) = std::move(camera);
    }
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string path = TestEnv::Get().Folder("nodes") + "/" + name + ".txt";
    std::ofstream(path) << nodes;
    TestEnv::SetText(TcpAdrsFStream::kKey, TcpAdrsFStream::kValue, path);
    boxes_->answer(platform::window::IDOK);
    Call("Connect", {Variant(int16_t{0})});
    ASSERT_NE(control_->NodeManager(), nullptr);
    ASSERT_TRUE(sink_->WaitCount(DISPID_Connected, static_cast<size_t>(count), kEventBound));
    for (const Event& e : sink_->Of(DISPID_Connected)) ASSERT_EQ(e.args.back(), Variant(int32_t{0}));
    Put("Select", Variant(int16_t{1}));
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
  bool WaitPictures(size_t count, std::chrono::milliseconds bound = kEventBound) {
    return sink_->WaitFor([&](const std::vector<Event>&) { return sink_->Pictures().size() >= count; }, bound);
  }
  std::vector<std::vector<Rgb>> CameraPicture() const {
    const v3cam::Options& o = camera_.camera->Settings();
    return Expected(camera_.camera->LivePicture(), o.liveWidth, o.liveHeight);
  }

  Variant Get(const std::string& name) { return driver_.invoke(name, DISPATCH_PROPERTYGET); }
  void Put(const std::string& name, Variant v) { driver_.invoke(name, DISPATCH_PROPERTYPUT, {std::move(v)}); }
  Variant Call(const char* name, std::vector<Variant> args = {}) {
    return driver_.invoke(name, DISPATCH_METHOD, std::move(args));
  }

  std::unique_ptr<platform::window::MessageBoxScript> boxes_;
  ComPtr<CZeloAx3Ctrl> control_;
  DispatchDriver driver_;
  ComPtr<PictureSink> sink_;
  testing::LoopbackCamera camera_;
  std::vector<testing::LoopbackCamera> others_;
};

// The pictures equal the camera's at every rotation the node is set to; one is left as a BMP
// sample; Live := false stops the camera's live and the pictures.
TEST_F(ZeloAx3Live, PicturesFollowTheRotation) {
  Put("LiveBmpAutoDelete", Variant(true));  // taken only before Connect
  ConnectCamera("jdt4");
  Put("Live", Variant(true));
  ASSERT_TRUE(WaitPictures(2));
  EXPECT_TRUE(camera_.camera->liveOn);
  const auto expected = CameraPicture();
  EXPECT_EQ(Differences(sink_->Pictures().back(), expected, 0), 0);
  ASSERT_EQ(gdi::writeBmpFile(TestEnv::OutputFolder() + "/live-frame.bmp", sink_->Pictures().back()),
            gdi::BmpStatus::Ok);

  for (int16_t degrees : {90, 180, 270, 0}) {
    ASSERT_TRUE(Call("SetShort", {Variant(int16_t{1}), Variant(int32_t{1076}), Variant(degrees)}).boolVal());
    sink_->ClearPictures();
    // The next pictures (the re-rendered one first) show the new turn.
    ASSERT_TRUE(sink_->WaitFor(
        [&](const std::vector<Event>&) {
          const auto pictures = sink_->Pictures();
          return !pictures.empty() && Differences(pictures.back(), expected, degrees) == 0;
        },
        kEventBound))
        << degrees;
  }

  // 45 degrees is no turn: refused with 11, the pictures stay as they are.
  ASSERT_TRUE(Call("SetShort", {Variant(int16_t{1}), Variant(int32_t{1076}), Variant(int16_t{45})}).boolVal());
  EXPECT_TRUE(WaitEvent(DISPID_CommandEnd, [](const Event& e) {
    return e.args[1] == Variant(int32_t{1076}) && e.args[2] == Variant(int32_t{11});
  }));
  sink_->ClearPictures();
  ASSERT_TRUE(WaitPictures(1));
  EXPECT_EQ(Differences(sink_->Pictures().back(), expected, 0), 0);

  Put("Live", Variant(false));
  ASSERT_TRUE(WaitEvent(DISPID_CommandEnd, [](const Event& e) { return e.args[1] == Variant(int32_t{1021}); }));
  EXPECT_TRUE(sink_->WaitFor([&](const std::vector<Event>&) { return !camera_.camera->liveOn; }, kEventBound));
  sink_->ClearPictures();
  // Nothing marks a picture that no longer comes: a short look that none does.
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(sink_->Pictures().empty());
  // With LiveBmpAutoDelete every bitmap went after its event.
  for (const Event& e : sink_->Of(DISPID_LiveRedraw))
    EXPECT_FALSE(gdi::Bitmap::isBitmap(reinterpret_cast<gdi::Bitmap*>(e.args[1].i8())));
}

// Live stopped and started again in one connection (as around a download): each start and
// stop ends without error and the camera's pictures come again.
TEST_F(ZeloAx3Live, LiveStartsAgainAfterAStop) {
  ConnectCamera("jdt4");
  const auto liveEnds = [&] {
    std::vector<Variant> statuses;
    for (const Event& e : sink_->Of(DISPID_CommandEnd))
      if (e.args[1] == Variant(int32_t{1021})) statuses.push_back(e.args[2]);
    return statuses;
  };
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    sink_->ClearPictures();
    Put("Live", Variant(true));
    ASSERT_TRUE(WaitPictures(1));
    EXPECT_EQ(Differences(sink_->Pictures().back(), CameraPicture(), 0), 0);
    Put("Live", Variant(false));
    ASSERT_TRUE(sink_->WaitFor([&](const std::vector<Event>&) { return liveEnds().size() == 2u * round; },
                               kEventBound));
    EXPECT_FALSE(camera_.camera->liveOn);
  }
  EXPECT_EQ(liveEnds(), std::vector<Variant>(4, Variant(int32_t{0})));
}

// A "jdp5" camera's pictures are stretched to 8/5 of their height; the middle row is the
// camera's middle row.
TEST_F(ZeloAx3Live, StretchedForTheCamerasThatNeedIt) {
  ConnectCamera("jdp5");
  Put("Live", Variant(true));
  ASSERT_TRUE(WaitPictures(1));
  const gdi::Dib picture = sink_->Pictures().back();
  const v3cam::Options& o = camera_.camera->Settings();
  EXPECT_EQ(picture.width(), o.liveWidth);
  ASSERT_EQ(picture.height(), o.liveHeight * 8 / 5);
  // Output row H/2 reads source row h/2 exactly (position 0 around the centre).
  const auto expected = CameraPicture();
  const auto& middle = expected[static_cast<size_t>(o.liveHeight / 2)];
  for (int x = 0; x < o.liveWidth; ++x) {
    const gdi::COLORREF c = picture.pixel(x, picture.height() / 2);
    EXPECT_EQ(static_cast<int>(c & 0xFF), middle[static_cast<size_t>(x)].r) << x;
  }
}

// A header larger than a live buffer is refused (302) and live goes on: once the camera sends a
// fitting header, pictures arrive. Without LiveBmpAutoDelete the container keeps the bitmaps.
TEST_F(ZeloAx3Live, OversizedHeaderRefusedAndBitmapsKept) {
  Put("LiveBmpAutoDelete", Variant(false));
  ConnectCamera("jdt4");
  camera_.camera->faults.oversizedLiveHeader = true;
  Put("Live", Variant(true));
  ASSERT_TRUE(WaitEvent(DISPID_DrpError, [](const Event& e) { return e.args[2] == Variant(int32_t{302}); }));
  EXPECT_TRUE(sink_->Of(DISPID_LiveRedraw).empty());
  camera_.camera->faults.oversizedLiveHeader = false;
  ASSERT_TRUE(WaitPictures(1));
  EXPECT_EQ(Differences(sink_->Pictures().back(), CameraPicture(), 0), 0);
  Put("Live", Variant(false));
  ASSERT_TRUE(WaitEvent(DISPID_CommandEnd, [](const Event& e) { return e.args[1] == Variant(int32_t{1021}); }));
  // Every bitmap handed out is still there; the container deletes them.
  for (const Event& e : sink_->Of(DISPID_LiveRedraw)) {
    auto* bitmap = reinterpret_cast<gdi::Bitmap*>(e.args[1].i8());
    ASSERT_TRUE(gdi::Bitmap::isBitmap(bitmap));
    delete bitmap;
  }
}

// Two cameras with MultiLiveStart: their views take turns and the pictures of both arrive.
TEST_F(ZeloAx3Live, TwoCamerasTakeTurns) {
  Put("LiveAutoStart", Variant(false));
  Put("MultiLiveInterval", Variant(int32_t{300}));
  ConnectCamera("jdt4", 2);
  Put("Select", Variant(int16_t{0}));
  Put("Live", Variant(true));
  ASSERT_TRUE(sink_->WaitFor(
      [&](const std::vector<Event>&) {
        int ends = 0;
        for (const Event& e : sink_->Of(DISPID_CommandEnd)) ends += e.args[1] == Variant(int32_t{1021});
        return ends >= 2;
      },
      kEventBound));
  Put("MultiLiveStart", Variant(true));
  // The shown node changes at every interval: at least two turns of each.
  const auto turns = [&] {
    std::vector<int> order;
    for (const Event& e : sink_->Of(DISPID_LiveRedraw))
      if (order.empty() || order.back() != e.Node()) order.push_back(e.Node());
    return order;
  };
  ASSERT_TRUE(sink_->WaitFor([&](const std::vector<Event>&) { return turns().size() >= 4; }, kEventBound))
      << ::testing::PrintToString(turns());
  for (int node : turns()) EXPECT_TRUE(node == 1 || node == 2) << node;
  Put("MultiLiveStart", Variant(false));
  Put("Live", Variant(false));
}

}  // namespace
}  // namespace zeloax3
