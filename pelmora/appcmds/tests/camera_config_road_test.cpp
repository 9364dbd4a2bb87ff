// Camera > Camera Configuration Setting through the program as main() builds it, with the two
// heads of a QV camera (DE-5) from its stand-in, a P1V1 head on port 1 and a B1S4 head on ports 5
// to 8: the dialog lists the head configuration the camera keeps and the heads plugged into its
// ports, each head once with its ports; each head's window reads both heads of the recording.
#include <QMdiArea>

#include <string>
#include <vector>

#include "common/camctl/CamInfoParams.h"
#include "common/ui/ToolTipListCtrl.h"
#include "pelmora/appcmds/tests/De5HeadsRoad.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/setdlg/CamCfgSetDlg.h"
#include "platform/window/MessageBox.h"

namespace pelmora::road {
namespace {

constexpr int kCameraConfigurationCommand = 33093;
constexpr auto kConfigDialogLimit = std::chrono::seconds(30);

using HeadRows = std::vector<std::vector<std::string>>;

HeadRows ConfigDialogRows(CToolTipListCtrl& list) {
  HeadRows rows;
  for (int row = 0; row < list.rowCount(); ++row) {
    rows.emplace_back();
    for (int column = 0; column < list.columnCount(); ++column) rows.back().push_back(list.GetItemText(row, column));
  }
  return rows;
}

std::string ConfigDialogText(const HeadRows& rows) {
  std::string text;
  for (const auto& row : rows) {
    text += "\n ";
    for (const std::string& cell : row) text += " [" + cell + "]";
  }
  return text;
}

class CameraConfigRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    de5.headKinds = {2, 0, 0, 0, 4};
    ASSERT_NO_FATAL_FAILURE(de5.Start());
  }
  void TearDown() override {
    Manager().OnCloseAll();
    de5.End();
  }

  De5Heads de5;
  platform::window::MessageBoxScript boxes;
};

// The configuration list shows each configured head once (its ports, its type, its unit); the
// list of the heads connecting now shows each plugged head once with its ports and its ID.
TEST_F(CameraConfigRoad, TheDialogListsEachHeadOfTheCamera) {
  ASSERT_NO_FATAL_FAILURE(de5.Open());
  CDevCtlDoc* head = de5.heads.front();
  Frame().MdiArea()->setActiveSubWindow(head->GetViewFrame());
  ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == head; }, kConfigDialogLimit));

  HeadRows configured, connected;
  bool answered = false;
  WhenModalOf<CamCfgSetDlg>([&](CamCfgSetDlg& dialog) {
    ASSERT_TRUE(WaitFor([&] { return dialog.isVisible(); }, kConfigDialogLimit));
    configured = ConfigDialogRows(*dialog.ConfigList());
    connected = ConfigDialogRows(*dialog.ConnectedList());
    Screenshot(dialog, "camera_configuration_setting.png");
    ASSERT_TRUE(ClickButton(&dialog, CamCfgSetDlg::kIdNo));
    answered = true;
  });
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kCameraConfigurationCommand, "Camera Configuration Setting with the head in front",
                                       kConfigDialogLimit));
  ASSERT_TRUE(WaitFor([&] { return answered && QApplication::activeModalWidget() == nullptr; }, kConfigDialogLimit));

  const std::string name = head->GetNicknameText();
  // DRP, DRP Port, Type, Number.
  EXPECT_EQ(configured, (HeadRows{{name, "1", "Q-HED", "1"}, {name, "5,6,7,8", "YS-HED", "5"}}))
      << ConfigDialogText(configured);
  // DRP, DRP Port, Camera Head, ID, Type (no head is registered by name).
  const std::string id1 = std::to_string(v6cam::HeadId(1)), id5 = std::to_string(v6cam::HeadId(5));
  EXPECT_EQ(connected, (HeadRows{{name, "1", "", id1, "Q-HED"}, {name, "5,6,7,8", "", id5, "YS-HED"}}))
      << ConfigDialogText(connected);
  for (const auto& call : boxes.calls()) ADD_FAILURE() << "a box: " << call.text;
}

// The heads of the recording in the camera's memory, as each head's window reads them from the
// camera: both heads, each with its type, its ports and the recording's date and time.
TEST_F(CameraConfigRoad, EachHeadsWindowReadsBothHeadsOfTheRecording) {
  de5.qv->tt.Record(30);
  ASSERT_NO_FATAL_FAILURE(de5.Open());
  for (CDevCtlDoc* head : de5.heads) {
    const std::string text = head->GetCameraInfoText(true);
    SCOPED_TRACE(head->GetHeadPortText() + ": " + text);
    std::vector<CQV5CamParam> recorded;
    CPCamInfoParam(text).GetGroups(recorded);
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].type, "P1V1");
    EXPECT_EQ(recorded[0].ports, (std::vector<int32_t>{1}));
    EXPECT_EQ(recorded[1].type, "B1S4");
    EXPECT_EQ(recorded[1].ports, (std::vector<int32_t>{5, 6, 7, 8}));
    for (const CQV5CamParam& entry : recorded) EXPECT_EQ(entry.timeText, "24/01/02 03:04:05");
  }
  for (const auto& call : boxes.calls()) ADD_FAILURE() << "a box: " << call.text;
}

}  // namespace
}  // namespace pelmora::road
