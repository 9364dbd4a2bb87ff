// The QV document's frame rate and size writes end to end: ZeloV5.so from the build drives the QV
// camera stand-in on loopback. A write of the standard frame waits for the camera's frame-size
// change notice and the server's inquiry after it; a custom frame goes to the camera with all of
// its fields.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/v5/tests/QvCameraFixture.h"

namespace pelmora {
namespace {

// The inquiry of everything takes a few tens of milliseconds on loopback.
constexpr uint32_t kFrameSizeInqAllTimeoutMs = 5000;
// A write that waits for the notice ends well inside the attention time-out (15 s).
constexpr auto kFrameWriteLimit = std::chrono::milliseconds(5000);

class QvFrameSizeOnV5Camera : public camdocs_test::QvOnV5CameraBase<> {
 protected:
  void SetUp() override {
    Connect(true);
    // The inquiry the control bar makes on connecting fills the camera's frame-size table.
    InquireAll(kFrameSizeInqAllTimeoutMs);
  }
  void PrepareDocument(CZeloV5Doc& d) override {
    d.m_tableEntry.devType = "qv5 ";
    d.m_tableEntry.cid = "1";
  }
};

TEST_F(QvFrameSizeOnV5Camera, RateWriteEndsWithTheCamerasNoticeAndReadsBack) {
  ASSERT_EQ(doc->GetRecRateText(), "1000");
  ASSERT_EQ(doc->GetFrameSizeText(), "64x48");
  ClearSets();

  // Rate first: 2000 frames per second comes with the camera's 32x24 frame.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(doc->SetRecordRateText("2000"), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kFrameWriteLimit);
  EXPECT_EQ(SetsOf("R_CFSZ"), (std::vector<std::string>{"R_CFSZ 2"}));
  EXPECT_EQ(doc->GetRecRateText(), "2000");
  EXPECT_EQ(doc->GetFrameSizeText(), "32x24");

  // A second write after the server's inquiry of the first one: back to 1000 and 64x48.
  const auto again = std::chrono::steady_clock::now();
  EXPECT_EQ(doc->SetRecordRateText("1000"), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - again, kFrameWriteLimit);
  EXPECT_EQ(doc->GetRecRateText(), "1000");
  EXPECT_EQ(doc->GetFrameSizeText(), "64x48");
}

TEST_F(QvFrameSizeOnV5Camera, CustomFrameReachesTheCameraWithAllItsFields) {
  ClearSets();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(doc->SetCustomFrameSize(2000, 32, 16, false), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kFrameWriteLimit);
  EXPECT_EQ(SetsOf("R_IFSZC"), (std::vector<std::string>{"R_IFSZC 2000 2000 32x16 32 16 32 16"}));
  int32_t rate = 0, width = 0, height = 0;
  ASSERT_TRUE(doc->GetCustomFrameSize(rate, width, height));
  EXPECT_EQ(rate, 2000);
  EXPECT_EQ(width, 32);
  EXPECT_EQ(height, 16);
}

}  // namespace
}  // namespace pelmora
