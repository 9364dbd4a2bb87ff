// The frame rate and frame size dialog and the custom frame dialog on a QV camera stand-in
// driven by ZeloV5.so from the build: after the inquiry the control bar makes when it connects
// a camera, the dialogs offer the camera's own frame table, select its present rate and size,
// and take their limits from it.
#include <gtest/gtest.h>

#include <QComboBox>

#include <string>
#include <vector>

#include "common/ui/DialogControls.h"
#include "pelmora/camdocs/v5/tests/QvCameraFixture.h"
#include "pelmora/setdlg/CustomFrameSetDlg.h"
#include "pelmora/setdlg/FrameSettingCameras.h"
#include "pelmora/setdlg/FrameSettingDlg.h"

namespace setdlg_test {
namespace {

using pelmora::CFrameSettingDlg;
using pelmora::CustomFrameSetDlg;

// The inquiry of everything takes a few tens of milliseconds on loopback.
constexpr uint32_t kFrameInqAllTimeoutMs = 5000;

class FrameDialogsOnQvCamera : public camdocs_test::QvOnV5CameraBase<> {
 protected:
  void SetUp() override {
    savedHosts = pelmora::CurrentFrameSettingHosts();
    pelmora::CurrentFrameSettingHosts() = pelmora::FrameSettingHosts{};
    Connect(true);
    // What the control bar does once a camera is connected: one inquiry of everything, which
    // also reads the frame-size table (its count, then each entry).
    InquireAll(kFrameInqAllTimeoutMs);
  }
  void TearDown() override {
    QvOnV5CameraBase::TearDown();
    pelmora::CurrentFrameSettingHosts() = savedHosts;
  }
  void PrepareDocument(pelmora::CZeloV5Doc& d) override {
    d.m_tableEntry.devType = "qv5 ";
    d.m_tableEntry.cid = "1";
  }
  static std::vector<std::string> Items(QWidget* dialog, int id) {
    std::vector<std::string> out;
    auto* combo = pelmora::Control<QComboBox>(dialog, id);
    for (int i = 0; combo && i < combo->count(); ++i) out.push_back(combo->itemText(i).toStdString());
    return out;
  }
  pelmora::FrameSettingHosts savedHosts;
};

TEST_F(FrameDialogsOnQvCamera, DialogsOfferTheCamerasFrameTable) {
  ASSERT_EQ(doc->GetRecRateText(), "1000");
  ASSERT_EQ(doc->GetFrameSizeText(), "64x48");

  // Individual mode: the camera's rates, its present rate and size selected.
  CFrameSettingDlg frame(0, 1, {doc.get()});
  frame.EnsureInitialised();
  EXPECT_EQ(Items(&frame, CFrameSettingDlg::kIdRate), (std::vector<std::string>{"1000", "2000", "4000"}));
  EXPECT_EQ(Items(&frame, CFrameSettingDlg::kIdSize), (std::vector<std::string>{"64x48"}));
  EXPECT_EQ(pelmora::ControlText(&frame, CFrameSettingDlg::kIdRate), "1000");
  EXPECT_EQ(pelmora::ControlText(&frame, CFrameSettingDlg::kIdSize), "64x48");

  // The custom frame dialog's limits come from the same table.
  CustomFrameSetDlg custom(1, {doc.get()}, 0);
  custom.SetCustomValues(1000, 64, 48, 0);
  custom.SetOpeningState(0, 1000, 64, 48);
  custom.EnsureInitialised();
  EXPECT_EQ(custom.maxRate, 4000);
  EXPECT_EQ(custom.maxWidth, 64);
  EXPECT_EQ(custom.maxHeight, 48);
  EXPECT_EQ(Items(&custom, CustomFrameSetDlg::kIdRate), (std::vector<std::string>{"1000", "2000", "4000"}));
  std::string message;
  int32_t rate = 0, width = 0, height = 0;
  custom.WriteEntries(2000, 64, 48);
  EXPECT_TRUE(custom.Validate(false, message, rate, width, height)) << message;
  // Beyond the camera's tallest frame: corrected into the range, so not valid as typed.
  custom.WriteEntries(2000, 64, 64);
  EXPECT_FALSE(custom.Validate(false, message, rate, width, height));
  EXPECT_EQ(height, 48);
}

TEST_F(FrameDialogsOnQvCamera, CustomFrameReachesTheCamera) {
  ClearSets();
  CustomFrameSetDlg custom(1, {doc.get()}, 0);
  custom.SetCustomValues(1000, 64, 48, 0);
  custom.SetOpeningState(0, 1000, 64, 48);
  custom.EnsureInitialised();
  custom.WriteEntries(2000, 32, 16);
  EXPECT_TRUE(custom.DoOK()) << pelmora::ControlText(&custom, CustomFrameSetDlg::kIdError);
  EXPECT_EQ(SetsOf("R_IFSZC"), (std::vector<std::string>{"R_IFSZC 2000 2000 32x16 32 16 32 16"}));
  // The camera's next inquiry answers the new custom frame.
  ASSERT_TRUE(ctl->InqAllAndWait(1));
  int32_t rate = 0, width = 0, height = 0;
  ASSERT_TRUE(doc->GetCustomFrameSize(rate, width, height));
  EXPECT_EQ(rate, 2000);
  EXPECT_EQ(width, 32);
  EXPECT_EQ(height, 16);
}

}  // namespace
}  // namespace setdlg_test
