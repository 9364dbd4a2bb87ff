// The frame exporters (the waveform composite: its size, where frame and picture go, the
// picture's time, the grey around them) and the segment scan.
#include "pelmora/writers/SegScanDlg.h"
#include "pelmora/writers/src/PackedDib.h"
#include "pelmora/writers/tests/WriterTestUtil.h"

namespace pelmora::testing {
namespace {

namespace gdi = platform::gdi;

TEST(ConvExWave, CompositeOfFrameAndWaveformPicture) {
  JdSourceDoc doc({512, 512, 1, 1, 1000});
  FakeWaveView view(641, 200);
  doc.waveView = &view;
  ConvExWave wave(doc);
  int W = 0, H = 0;
  EXPECT_EQ(wave.GetImageSize(W, H), 644 * 712 * 3 + 40);
  EXPECT_EQ(W, 644);
  EXPECT_EQ(H, 712);
  EXPECT_EQ(wave.Begin(), 1);
  EXPECT_EQ(view.prepared, 1);

  const std::vector<uint8_t> frame = doc.Develop(0, 0);
  const uint8_t* image = nullptr;
  size_t bits = 0;
  ASSERT_EQ(wave.Export(frame.data(), frame.size(), 250, image, bits), 1);
  EXPECT_EQ(bits, size_t{644} * 712 * 3);
  ASSERT_EQ(view.times, (std::vector<double>{250.0}));  // 250 × 1000 / 1000 frames per second
  detail::DibView out, in;
  ASSERT_TRUE(detail::ReadPackedDib(image, bits + 40, out));
  ASSERT_TRUE(detail::ReadPackedDib(frame.data(), frame.size(), in));
  auto pixel = [](const detail::DibView& v, int x, int y) {
    const uint8_t* p = v.Row(y) + 3 * x;
    return gdi::RGB(p[2], p[1], p[0]);
  };
  // The frame at x = 66, y = 0; the picture at x = 1, y = 512; grey elsewhere.
  EXPECT_EQ(pixel(out, 66, 0), pixel(in, 0, 0));
  EXPECT_EQ(pixel(out, 66 + 511, 511), pixel(in, 511, 511));
  EXPECT_EQ(pixel(out, 65, 0), gdi::RGB(180, 180, 180));
  EXPECT_EQ(pixel(out, 66 + 512, 100), gdi::RGB(180, 180, 180));
  EXPECT_EQ(pixel(out, 1, 512), gdi::RGB(10, 200, 30));
  EXPECT_EQ(pixel(out, 641, 711), gdi::RGB(10, 200, 30));
  EXPECT_EQ(pixel(out, 0, 600), gdi::RGB(180, 180, 180));
  EXPECT_EQ(pixel(out, 643, 600), gdi::RGB(180, 180, 180));
  ASSERT_EQ(wave.Export(frame.data(), frame.size(), 0, image, bits), 1);
  EXPECT_EQ(view.times.back(), 0.0);
  EXPECT_EQ(wave.End(), 1);
  view.restoreResult = false;
  EXPECT_EQ(wave.End(), 0);

  // Without a waveform view the picture is of size 0: the frame on grey, rounded to 4.
  JdSourceDoc plain({64, 48, 1, 1, 500});
  ConvExWave none(plain);
  EXPECT_EQ(none.GetImageSize(W, H), 64 * 48 * 3 + 40);
  EXPECT_EQ(none.End(), 0);
}

TEST(ConvExFactory, ModesAndTheNormalExporter) {
  JdSourceDoc doc;
  EXPECT_NE(dynamic_cast<ConvExNormal*>(ConvExFactory(0, doc).Create().get()), nullptr);
  EXPECT_NE(dynamic_cast<ConvExWave*>(ConvExFactory(1, doc).Create().get()), nullptr);
  EXPECT_EQ(ConvExFactory(2, doc).Create(), nullptr);
  ConvExNormal normal(doc);
  const std::vector<uint8_t> frame = doc.Develop(0, 1);
  const uint8_t* image = nullptr;
  size_t bits = 0;
  ASSERT_EQ(normal.Export(frame.data(), frame.size(), 7, image, bits), 1);
  EXPECT_EQ(image, frame.data());  // the frame itself, not a copy
  EXPECT_EQ(bits, frame.size() - 40);
}

// A camera whose segment changes can fail from a given segment on.
struct FakeCamera : SegmentScanTarget {
  int current = 1;
  int failAt = 0;
  std::vector<int> changes;
  int GetCurrentSegment() override { return current; }
  bool ChangeSegment(int segment) override {
    changes.push_back(segment);
    return segment != failAt;
  }
};

TEST(CSegScanDlg, StepsThroughEverySegmentButTheCurrentOne) {
  struct Case {
    int count, current, failAt, cancelAfter;
    std::vector<int> changes;
    int end;
  };
  const Case cases[] = {
      {1, 1, 0, -1, {}, platform::window::IDOK},
      {4, 2, 0, -1, {1, 3, 4}, platform::window::IDOK},
      {4, 1, 3, -1, {2, 3}, CSegScanDlg::kEndFailed},
      {5, 1, 0, 2, {2, 3}, platform::window::IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count * 100 + c.current);
    RecordingHost host;
    FakeCamera camera;
    camera.current = c.current;
    camera.failAt = c.failAt;
    CSegScanDlg dlg(host, &camera, c.count, 1, "Segment", "");
    int pumps = 0;
    host.onPump = [&] {
      if (++pumps == c.cancelAfter) dlg.OnCancel();
    };
    EXPECT_EQ(dlg.DoModal(), c.end);
    EXPECT_EQ(camera.changes, c.changes);
    EXPECT_TRUE(dlg.HasStarted());
  }
  // The remaining text counts the segments left.
  RecordingHost host;
  FakeCamera camera;
  CSegScanDlg dlg(host, &camera, 3, 1, "Segment", "");
  EXPECT_EQ(dlg.DoModal(), platform::window::IDOK);
  EXPECT_EQ(dlg.RemainingText(), "Remaining 1 Segment");
  // Without a camera the scan ends at once with IDCANCEL; a second showing starts nothing.
  CSegScanDlg none(host, nullptr, 3, 1, "Segment", "");
  EXPECT_EQ(none.DoModal(), platform::window::IDCANCEL);
  EXPECT_FALSE(none.OnShowWindow(true));
}

}  // namespace
}  // namespace pelmora::testing
