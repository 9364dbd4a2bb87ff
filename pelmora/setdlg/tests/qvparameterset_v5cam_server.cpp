// The QV Detail settings end to end: ZeloV5.so from the build drives the QV camera stand-in on
// loopback; a pixel bit depth chosen and an exposure phase typed in the dialog reach the camera
// and come back in its next inquiry, and a refusing camera leaves the old value on screen.
#include <gtest/gtest.h>

#include <QComboBox>

#include <string>
#include <vector>

#include "common/ui/DialogControls.h"
#include "pelmora/camdocs/v5/tests/QvCameraFixture.h"
#include "pelmora/setdlg/ParameterSetHosts.h"
#include "pelmora/setdlg/QvParameterSetDlg.h"

namespace setdlg_test {
namespace {

using namespace pelmora;

class QvDetailOnV5Camera : public camdocs_test::QvOnV5CameraBase<> {
 protected:
  void SetUp() override {
    hosts = CurrentParameterSetHosts();
    CurrentParameterSetHosts() = ParameterSetHosts{};
    Connect(true);
  }
  void TearDown() override {
    dialog.reset();
    QvOnV5CameraBase::TearDown();
    CurrentParameterSetHosts() = hosts;
  }
  void Open() {
    doc->SetActiveInFrame(true);
    // What the camera frame's set-up reads after connecting: the values the dialog shows.
    for (int id : {2055, 2058}) doc->InquireParam(id);
    dialog = std::make_unique<CQvParameterSetDlg>(doc.get(), nullptr);
    dialog->EnsureInitialised();
  }
  // An entry of a combo other than the shown one and "CUSTOM"; empty when there is none.
  std::string OtherEntry(int id) {
    auto* combo = Control<QComboBox>(dialog.get(), id);
    for (int i = 0; combo && i < combo->count(); ++i) {
      const std::string text = S(combo->itemText(i));
      if (text != dialog->GetComboText(id) && text != "CUSTOM") return text;
    }
    return {};
  }
  std::unique_ptr<CQvParameterSetDlg> dialog;
  ParameterSetHosts hosts;
};

TEST_F(QvDetailOnV5Camera, ValuesReachTheCameraAndRefusalKeepsTheOldValue) {
  Open();
  // A pixel bit depth chosen in the dialog: sent, and the camera's next inquiry answers it.
  ClearSets();
  EXPECT_EQ(dialog->SetParam(1577, "12"), 1);
  EXPECT_EQ(SetsOf("R_DEPTH"), (std::vector<std::string>{"R_DEPTH 12"}));
  doc->InquireParam(2055);
  EXPECT_EQ(doc->GetDepthText(), "12bit");
  // The exposure phase typed and applied with Return.
  SetControlText(dialog.get(), 1130, "180");
  ControlWidget(dialog.get(), 1130)->setFocus();
  dialog->ApplyEdits(true);
  doc->InquireParam(2058);
  EXPECT_EQ(doc->GetExposurePhaseText(), "180");
  EXPECT_EQ(ControlText(dialog.get(), 1130), "180");
  // A refusing camera: the old value stays on screen and in the camera.
  camera->faults.refuse = true;
  EXPECT_EQ(dialog->SetParam(1130, "90"), 0);
  camera->faults.refuse = false;
  EXPECT_EQ(ControlText(dialog.get(), 1130), "180");
  doc->InquireParam(2058);
  EXPECT_EQ(doc->GetExposurePhaseText(), "180");
}

}  // namespace
}  // namespace setdlg_test
