// The collective frame rate dialog on two QV camera stand-ins driven by ZeloV5.so from the build:
// a chosen rate reaches both cameras, Cancel puts both back, and each camera's next inquiry
// answers what the dialog left. A camera that refuses leaves its old values on screen.
#include <gtest/gtest.h>

#include <QComboBox>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloV5Ctl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "common/ui/DialogControls.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/v5/tests/CameraSetLog.h"
#include "pelmora/camdocs/v5/tests/QvCameraFixture.h"
#include "pelmora/setdlg/FrameSettingCameras.h"
#include "pelmora/setdlg/FrameSettingDlg.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v5cam/QvRecording.h"
#include "testpeers/v6cam/V6Camera.h"

namespace setdlg_test {
namespace {

using pelmora::CFrameSettingDlg;

// The inquiry of everything takes a few tens of milliseconds on loopback.
constexpr uint32_t kPairInqAllTimeoutMs = 5000;

class FrameDialogOnTwoQvCameras : public ::testing::Test {
 protected:
  void SetUp() override {
    savedHosts = pelmora::CurrentFrameSettingHosts();
    pelmora::CurrentFrameSettingHosts() = pelmora::FrameSettingHosts{};
    using camctl_test::CamCtlTestEnv;
    CamCtlTestEnv::Get();
    CamCtlTestEnv::UseRealServers();
    // Both stand-ins answer the search on one port: the server's broadcast reaches each.
    for (uint16_t id : {uint16_t{1}, uint16_t{2}}) {
      v6cam::Options options;
      options.family = v6cam::Family::V5;
      options.deviceType = "qv5 ";
      options.cameraId = id;
      options.ttdbFolder = TVX_TTDB_DIR "/v5";
      options.recording = v5cam::BuildQvFile;
      if (!cameras.empty()) options.searchPort = cameras.front()->SearchPort();
      cameras.push_back(std::make_unique<v6cam::V6Camera>(options));
      logs.push_back(std::make_unique<camdocs_test::CameraSetLog>());
      logs.back()->Attach(*cameras.back());
      ASSERT_TRUE(cameras.back()->Start()) << cameras.back()->Error();
    }
    CamCtlTestEnv::SetDword(camdocs_test::kQvServerKey, "FindUDPPort", cameras.front()->SearchPort());
    CamCtlTestEnv::SetDword(camdocs_test::kQvServerKey, "FindWait", camdocs_test::kQvFindWaitMs);

    pelmora::ZeloBarControllers controllers;
    controllers.v5 = [this] {
      auto real = std::make_unique<pelmora::CZeloV5Ctl>();
      ctl = real.get();
      return std::unique_ptr<pelmora::CDraloCtl>(std::move(real));
    };
    bar = std::make_unique<pelmora::CZeloBar>(pelmora::ZeloBarHosts{}, std::move(controllers));
    ASSERT_EQ(bar->Create(), 0);
    ASSERT_NE(ctl, nullptr);
    ctl->SetCommandTimeout(camdocs_test::kQvCommandTimeoutMs);
    ctl->SetInqAllTimeout(kPairInqAllTimeoutMs);
    for (int16_t node : {int16_t{1}, int16_t{2}}) {
      auto doc = std::make_unique<pelmora::CZeloV5Doc>();
      ASSERT_TRUE(doc->OnNewDocument());
      doc->m_nNode = node;
      doc->m_tableEntry.devType = "qv5 ";
      doc->m_tableEntry.cid = std::to_string(node);
      ASSERT_EQ(bar->RegisterCameraDoc(doc.get()), 0);
      ASSERT_EQ(doc->m_pCamCtl, ctl);
      docs.push_back(std::move(doc));
    }

    std::vector<pelmora::CZeloV5Device> records;
    ctl->V5Manager().FindDevices(0, records);
    ASSERT_EQ(records.size(), 2u);
    std::sort(records.begin(), records.end(),
              [](const auto& a, const auto& b) { return a.cameraId < b.cameraId; });
    ctl->V5Manager().ConnectDevices(records);
    ASSERT_TRUE(camdocs_test::QvPumpUntil([this] {
      return std::all_of(docs.begin(), docs.end(), [](const auto& d) {
        d->RefreshCameraState();
        return d->IsCameraConnected() && d->IsStateReady();
      });
    }));
    // What the control bar does once the cameras are connected: one inquiry of everything each.
    for (int16_t node : {int16_t{1}, int16_t{2}}) ASSERT_TRUE(ctl->InqAllAndWait(node));
    for (auto& log : logs) log->Clear();
  }
  void TearDown() override {
    for (auto& doc : docs)
      if (bar) bar->UnregisterCameraDoc(doc.get());
    if (ctl) ctl->Manager()->Disconnect(0);
    camdocs_test::QvPumpUntil([] { return false; }, 50);
    bar.reset();
    docs.clear();
    cameras.clear();
    pelmora::CurrentFrameSettingHosts() = savedHosts;
  }
  std::vector<pelmora::CDevCtlDoc*> Docs() const {
    std::vector<pelmora::CDevCtlDoc*> out;
    for (const auto& d : docs) out.push_back(d.get());
    return out;
  }
  // Reads every value of each camera again, as after a change the camera announces.
  void InquireBoth() {
    for (int16_t node : {int16_t{1}, int16_t{2}}) ASSERT_TRUE(ctl->InqAllAndWait(node));
  }
  static void Choose(CFrameSettingDlg& dialog, const std::string& rate) {
    auto* combo = pelmora::Control<QComboBox>(&dialog, CFrameSettingDlg::kIdRate);
    const int index = combo->findText(QString::fromStdString(rate));
    ASSERT_GE(index, 0) << rate;
    combo->setCurrentIndex(index);
    dialog.OnRateChosen();
  }

  pelmora::FrameSettingHosts savedHosts;
  std::vector<std::unique_ptr<v6cam::V6Camera>> cameras;
  std::vector<std::unique_ptr<camdocs_test::CameraSetLog>> logs;
  std::unique_ptr<pelmora::CZeloBar> bar;
  pelmora::CZeloV5Ctl* ctl = nullptr;
  std::vector<std::unique_ptr<pelmora::CZeloV5Doc>> docs;
  platform::window::MessageBoxScript boxes;
};

TEST_F(FrameDialogOnTwoQvCameras, BothTakeTheRateAndCancelPutsBothBack) {
  for (const auto& doc : docs) {
    ASSERT_EQ(doc->GetRecRateText(), "1000");
    ASSERT_EQ(doc->GetFrameSizeText(), "64x48");
  }
  CFrameSettingDlg dialog(1, 1, Docs());
  dialog.EnsureInitialised();
  Choose(dialog, "2000");
  for (size_t i = 0; i < cameras.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(logs[i]->Of("R_CFSZ"), (std::vector<std::string>{"R_CFSZ 2"}));
    logs[i]->Clear();
  }
  InquireBoth();
  for (const auto& doc : docs) {
    EXPECT_EQ(doc->GetRecRateText(), "2000");
    EXPECT_EQ(doc->GetFrameSizeText(), "32x24");
  }
  EXPECT_EQ(pelmora::ControlText(&dialog, CFrameSettingDlg::kIdRate), "2000");

  EXPECT_TRUE(dialog.DoCancel());
  for (const auto& box : boxes.calls()) ADD_FAILURE() << "unexpected box: " << box.text;
  for (size_t i = 0; i < cameras.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(logs[i]->Take().empty());
  }
  InquireBoth();
  for (const auto& doc : docs) {
    EXPECT_EQ(doc->GetRecRateText(), "1000");
    EXPECT_EQ(doc->GetFrameSizeText(), "64x48");
  }
}

TEST_F(FrameDialogOnTwoQvCameras, RefusingCameraLeavesItsOldValuesOnScreen) {
  // Individual dialog of the second camera, which refuses every command from now on.
  cameras[1]->faults.refuse = true;
  CFrameSettingDlg dialog(0, 1, {docs[1].get()});
  dialog.EnsureInitialised();
  Choose(dialog, "2000");
  EXPECT_EQ(pelmora::ControlText(&dialog, CFrameSettingDlg::kIdRate), "1000");
  EXPECT_EQ(pelmora::ControlText(&dialog, CFrameSettingDlg::kIdSize), "64x48");
  EXPECT_EQ(docs[1]->GetRecRateText(), "1000");
  // The other camera was not asked.
  EXPECT_TRUE(logs[0]->Take().empty());

  // In the collective dialog the camera that takes the rate has it, the refusing one keeps its own.
  CFrameSettingDlg both(1, 1, Docs());
  both.EnsureInitialised();
  Choose(both, "2000");
  cameras[1]->faults.refuse = false;
  InquireBoth();
  EXPECT_EQ(docs[0]->GetRecRateText(), "2000");
  EXPECT_EQ(docs[1]->GetRecRateText(), "1000");
  EXPECT_EQ(docs[1]->GetFrameSizeText(), "64x48");
}

}  // namespace
}  // namespace setdlg_test
