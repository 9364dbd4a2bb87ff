// The bar's operations on the main window's camera controls and listed documents, the VOKA Eye
// live image, and the pending marks of the plan's scenes.
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <thread>
#include <tuple>

#include "pelmora/cambar/tests/CamBarFakes.h"
#include "pelmora/devdoc/DevDocHosts.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/devdoc/tests/DevDocTestHosts.h"
#include "platform/window/MessageBox.h"

namespace cambar_test {
namespace {

using namespace pelmora;
using namespace pelmora::cambar;

std::vector<int> Ids(int first, int last) {
  std::vector<int> ids(static_cast<size_t>(last - first + 1));
  std::iota(ids.begin(), ids.end(), first);
  return ids;
}

TEST(ZeloBarMainWindow, ClearCameraControlsEmptiesEveryBarsControls) {
  BarFixture f;
  FakeCameraBars& bars = f.cameraBars;
  f.bar->ClearCameraControls();
  using B = CameraControlBar;
  EXPECT_EQ(bars.combos[B::CameraList], Ids(1361, 1369));
  EXPECT_EQ(bars.combos[B::ParamList], Ids(1361, 1369));
  EXPECT_EQ(bars.combos[B::ParamList2], Ids(1352, 1360));
  EXPECT_EQ(bars.combos[B::PlaybackTool], Ids(1352, 1360));
  using Check = std::tuple<B, int, bool>;
  EXPECT_EQ(bars.checks, (std::vector<Check>{{B::CameraList, 1371, false}, {B::ParamList, 1371, false},
                                             {B::ParamList2, 1370, false}, {B::ParamList2, 1799, false}}));
  using Text = std::tuple<B, int, std::string>;
  EXPECT_EQ(bars.texts, (std::vector<Text>{{B::CameraList, 1020, ""}, {B::CameraList, 1021, ""},
                                           {B::CameraList, 1026, ""}, {B::PlaybackTool, 1023, ""},
                                           {B::PlaybackTool, 1107, ""}, {B::PlaybackTool, 1105, ""},
                                           {B::PlaybackTool, 1015, ""}, {B::PlaybackTool, 1032, "0"}}));
}

class SegmentDoc : public FakeBarDoc {
 public:
  SegmentDoc(int count, int current) : FakeBarDoc(kDocTypeQv, 1), count_(count), current_(current) {}
  int GetSegmentCount() override { return count_; }
  int GetCurrentSegment() override { return current_; }

 private:
  int count_, current_;
};

TEST(ZeloBarMainWindow, SegmentRowsDocumentRedrawAndForwarding) {
  BarFixture f;
  FakeCameraBars& bars = f.cameraBars;

  // The camera list loses the row of every segment but the current one.
  struct CameraList : IDevDocCameraList {
    void RemoveSubRows(CDevCtlDoc&) override {}
    int CountSubRows(const CDevCtlDoc&) const override { return 0; }
    std::vector<std::pair<CDevCtlDoc*, int>> SegmentRows() const override { return {}; }
    bool RemoveDocumentRow(CDevCtlDoc& doc, int segment) override {
      removed.emplace_back(&doc, segment);
      return true;
    }
    bool AddSubRow(CDevCtlDoc&, int, std::unique_ptr<CamListRowItem>) override { return false; }
    std::unique_ptr<CamListRowItem> CopyDocumentItem(const CDevCtlDoc&) override { return nullptr; }
    void RenewDocumentItem(CDevCtlDoc&) override {}
    void UpdateDocumentState(CDevCtlDoc&) override {}
    std::vector<std::pair<CDevCtlDoc*, int>> removed;
  } list;
  SegmentDoc four(4, 2), one(1, 1);
  f.bar->ForEachOtherSegment(&four);  // no camera list: nothing to do
  CurrentDevDocHosts().cameraList = &list;
  f.bar->ForEachOtherSegment(&four);
  f.bar->ForEachOtherSegment(&one);
  CurrentDevDocHosts().cameraList = nullptr;
  EXPECT_EQ(list.removed, (std::vector<std::pair<CDevCtlDoc*, int>>{{&four, 1}, {&four, 3}, {&four, 4}}));

  // Only connected documents refresh; a document without a frame still refreshes.
  FakeBarDoc& wk = f.Add(kDocTypeWk, 1);
  FakeBarDoc& gone = f.Add(kDocTypeQv, 2);
  gone.SetConnected(false);
  FakeBarDoc frameless(kDocTypeJd, 3);
  f.bar->RedrawDocs({&wk, &gone, nullptr, &frameless});
  EXPECT_EQ(wk.refreshes, 1);
  EXPECT_EQ(f.FrameOf(wk).calls, (std::vector<std::string>{"Redraw"}));
  EXPECT_EQ(gone.refreshes, 0);
  EXPECT_TRUE(f.FrameOf(gone).calls.empty());
  EXPECT_EQ(frameless.refreshes, 1);

  // Copied data reaches only a selected, connected JD camera.
  const uint8_t bytes[] = {'a', 'b', 'c'};
  const CopyDataBlock data{42, bytes};
  EXPECT_EQ(f.bar->ForwardCopyData(data), 0);  // nothing selected
  FakeBarDoc& jd = f.Add(kDocTypeJd, 4);
  for (CDevCtlDoc* selected : {static_cast<CDevCtlDoc*>(&wk), static_cast<CDevCtlDoc*>(&gone)}) {
    bars.selected = selected;
    EXPECT_EQ(f.bar->ForwardCopyData(data), 0);
  }
  bars.selected = &jd;
  EXPECT_EQ(f.bar->ForwardCopyData(data), 7);
  jd.SetConnected(false);
  EXPECT_EQ(f.bar->ForwardCopyData(data), 0);
  EXPECT_EQ(jd.copied, (std::vector<std::pair<uintptr_t, std::string>>{{42, "abc"}}));
  EXPECT_TRUE(wk.copied.empty());

  // The black-balance dialog hears of a document only while it runs.
  struct BBCalc : IBBCalcDialog {
    void OnBBStatusChanged(CDevCtlDoc* doc) override { docs.push_back(doc); }
    std::vector<CDevCtlDoc*> docs;
  } dialog;
  f.bar->ForwardToBBCalcDlg(&wk);
  f.bar->SetBBCalcDlg(&dialog);
  f.bar->ForwardToBBCalcDlg(&jd);
  f.bar->SetBBCalcDlg(nullptr);
  f.bar->ForwardToBBCalcDlg(&wk);
  EXPECT_EQ(dialog.docs, (std::vector<CDevCtlDoc*>{&jd}));
}

TEST(ZeloBarMainWindow, VokaEyeLiveImageIsTakenWholeFromTheEventSinkWhileLiveDisplayIsOn) {
  platform::window::MessageBoxScript boxes;  // no VOKA Eye server here: its notice is answered
  boxes.answer(platform::window::IDOK);
  BarFixture f(true, nullptr, true);
  ASSERT_NE(f.bar->VokaCtl(), nullptr);
  CVokaEvents& sink = *f.bar->VokaCtl()->Events();
  FakeBarDoc& voka = f.Add(kDocTypeVoka, 1, "voka");
  FakeFrame& frame = f.FrameOf(voka);
  constexpr size_t kImage = kVokaLiveImageBytes;
  std::vector<uint8_t> block(kImage);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7 + 1);
  // The controller's LiveRedraw on its own thread, with its block (null: no image).
  auto fire = [&](int node, const uint8_t* image) {
    sink.SetNode(static_cast<int16_t>(node));
    std::thread controller([&] {
      platform::com::DispParams params{{platform::com::Variant(std::string()), platform::com::Variant::fromPointer(image)}};
      sink.Invoke(4, platform::com::DISPATCH_METHOD, params, nullptr, nullptr, nullptr);
    });
    controller.join();
  };
  struct Case {
    const char* what;
    int liveEnable, node;
    bool image;
    size_t buffer;
  };
  for (const Case& c : {Case{"live display off", 0, 1, true, kImage}, Case{"no image", 1, 1, false, kImage},
                        Case{"no camera on the node", 1, 2, true, kImage},
                        Case{"document buffer too small", 1, 1, true, kImage - 1}}) {
    f.options.liveEnable = c.liveEnable;
    voka.liveBuffer.assign(c.buffer, 0);
    fire(c.node, c.image ? block.data() : nullptr);
    // What the bar would do with a posted message is done by now.
    QElapsedTimer settle;
    settle.start();
    PumpUntil([&] { return settle.elapsed() > 100; });
    EXPECT_EQ(voka.liveProcessed, 0) << c.what;
    EXPECT_TRUE(frame.posted.empty()) << c.what;
    EXPECT_EQ(voka.liveBuffer, std::vector<uint8_t>(c.buffer, 0)) << c.what;
  }

  // The image is the one of the event: the controller may rewrite its block at once.
  f.options.liveEnable = 1;
  voka.liveBuffer.assign(kImage, 0);
  fire(1, block.data());
  const std::vector<uint8_t> fired = block;
  std::fill(block.begin(), block.end(), uint8_t{0xEE});
  ASSERT_TRUE(PumpUntil([&] { return voka.liveProcessed == 1; }));
  EXPECT_EQ(voka.liveBuffer, fired);
  EXPECT_EQ(frame.posted, (std::vector<Posted>{{App(0x1), 0, 0}}));
  // A LiveRedraw message whose image was already taken changes nothing.
  f.bar->OnMessage(App(0x603), NodeHigh(1), 1);
  EXPECT_EQ(voka.liveProcessed, 1);
}

// A VOKA Eye document whose state texts the controller's event sink sets.
class VokaDoc : public FakeBarDoc, public IVokaStateTexts {
 public:
  VokaDoc() : FakeBarDoc(kDocTypeVoka, 1, "voka") {}
  std::string GetStateText() const override { return state; }
  void SetStateText(const std::string& text) override { state = text; }
  void SetPreviousStateText(const std::string& text) override { previous = text; }
  std::string state = "READY", previous;
};

TEST(ZeloBarRouting, VokaEyeModeChangesReachTheDocumentAndCloseAllClosesTheCameras) {
  platform::window::MessageBoxScript boxes;  // no VOKA Eye server here: its notice is answered
  boxes.answer(platform::window::IDOK);
  ZeloBarControllers controllers;
  controllers.voka = [](platform::window::TargetRef owner) { return std::make_unique<CVokaifManage>(owner); };
  ZeloBarOptions options;
  ZeloBarHosts hosts;
  hosts.options = [&] { return options; };
  CZeloBar bar(std::move(hosts), std::move(controllers));
  ASSERT_EQ(bar.Create(), 0);
  ASSERT_NE(bar.VokaCtl(), nullptr);
  VokaDoc doc;
  bar.RegisterCameraDoc(&doc);
  auto mode = [&](const std::string& text) {
    platform::com::DispParams params{{platform::com::Variant(text)}};
    bar.VokaCtl()->Events()->Invoke(3, platform::com::DISPATCH_METHOD, params, nullptr, nullptr, nullptr);
  };
  mode("ARM");
  mode("REC");
  ASSERT_TRUE(PumpUntil([&] { return doc.state == "REC"; }));
  EXPECT_EQ(doc.previous, "ARM");

  struct Application : pelmora::testing::RecordingHosts {
    void CloseAllCameras() override { ++closes; }
    int closes = 0;
  } application;
  bar.Window().post(App(0x14), 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return application.closes == 1; }));
  bar.UnregisterCameraDoc(&doc);
}

TEST(ZeloBarPlan, PendingMarkOfTheFirstSceneOfADocument) {
  BarFixture f;
  FakeBarDoc& a = f.Add(kDocTypeQv, 1);
  FakeBarDoc& b = f.Add(kDocTypeWk, 2);
  FakeBarDoc other(kDocTypeQv, 3);
  auto scene = [](CDevCtlDoc& doc, int segment) {
    SceneParam s;
    s.document = &doc;
    s.segment = segment;
    return s;
  };
  f.bar->DownloadParam().scenes = {scene(b, 1), scene(a, 2), scene(a, 3)};
  for (const SceneParam& s : f.bar->DownloadParam().scenes) f.bar->SetScenePending(s, true);

  EXPECT_EQ(f.bar->ClearScenePending(&a), 1);
  const auto& scenes = f.bar->DownloadParam().scenes;
  EXPECT_FALSE(f.bar->IsScenePending(scenes[1]));
  EXPECT_TRUE(f.bar->IsScenePending(scenes[2]));  // only the first scene of the document
  EXPECT_TRUE(f.bar->IsScenePending(scenes[0]));
  EXPECT_EQ(f.bar->ClearScenePending(&a), 1);     // found again, already clear
  EXPECT_TRUE(f.bar->IsScenePending(scenes[2]));
  EXPECT_EQ(f.bar->ClearScenePending(&other), 0);
  EXPECT_EQ(f.bar->ClearScenePending(nullptr), 0);

  // A closing document takes its marks along.
  const SceneParam third = scenes[2];
  f.bar->UnregisterCameraDoc(&a);
  EXPECT_FALSE(f.bar->IsScenePending(third));
  EXPECT_TRUE(f.bar->IsScenePending(f.bar->DownloadParam().scenes[0]));
}

}  // namespace
}  // namespace cambar_test
