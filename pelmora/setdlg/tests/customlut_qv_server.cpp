// The custom LUT dialog on a QV camera stand-in driven by ZeloV5.so from the build, opened the way
// the camera grid opens it: the document reads the camera's custom table (black, white and gamma),
// an edit of the dialog reaches the camera as the whole table, and the camera's next inquiry
// answers it. Both tables: the live one (R_CLUT) and the recording's (P_CLUT).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "pelmora/camdocs/v5/tests/QvCameraFixture.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/setdlg/CustomLutDlg2.h"
#include "pelmora/setdlg/CustomLutFactory.h"

namespace setdlg_test {
namespace {

using pelmora::CCustomLutDlg2;

constexpr uint32_t kLutQvInqAllTimeoutMs = 5000;

class CustomLutOnQvCamera : public camdocs_test::QvOnV5CameraBase<> {
 protected:
  void SetUp() override {
    Connect(true);
    ctl->SetInqAllTimeout(kLutQvInqAllTimeoutMs);
    savedGrid = pelmora::FindDevDialogRunner(pelmora::DevDialog::GridCell);
    pelmora::RegisterCustomLutDialogs();
  }
  void TearDown() override {
    pelmora::RegisterDevDialog(pelmora::DevDialog::GridCell, savedGrid);
    QvOnV5CameraBase::TearDown();
  }
  void PrepareDocument(pelmora::CZeloV5Doc& d) override {
    d.m_tableEntry.devType = "qv5 ";
    d.m_tableEntry.cid = "1";
  }

  // Opens the dialog as the grid's cell of that table does, with `script` acting in it.
  int RunFromGrid(int mode, const std::function<int(CCustomLutDlg2&)>& script) {
    pelmora::UiHooks hooks = pelmora::GetUiHooks();
    hooks.runModal = [&](QDialog& dialog) {
      auto* lut = dynamic_cast<CCustomLutDlg2*>(&dialog);
      return lut ? script(*lut) : 2;
    };
    pelmora::ScopedUiHooks scoped(hooks);
    pelmora::DevDialogRequest request;
    request.dialog = pelmora::DevDialog::GridCell;
    request.text = "CCustomLutDlg2";
    request.cellId = mode;
    request.doc = doc.get();
    return pelmora::RunDevDialog(request).code;
  }

  pelmora::DevDialogRunner savedGrid;
};

TEST_F(CustomLutOnQvCamera, EditReachesTheCameraAsTheWholeTable) {
  struct Case {
    int mode;
    const char* name;
    const char* depthName;
  };
  for (const Case& c : {Case{CCustomLutDlg2::kModeLive, "R_CLUT", "R_DEPTH"},
                        Case{CCustomLutDlg2::kModeRecord, "P_CLUT", "P_DEPTH"}}) {
    SCOPED_TRACE(c.name);
    camera->tt.SetValue(c.depthName, {"12"});
    camera->tt.SetValue(c.name, {"400", "3600", "100"});
    ASSERT_TRUE(ctl->InqAllAndWait(1));
    const pelmora::CCustomLutParam before =
        c.mode == CCustomLutDlg2::kModeLive ? doc->GetCustomLut() : doc->GetPlayCustomLut();
    EXPECT_EQ(before.Format(), "400 3600 100");
    EXPECT_NE(before.valid, 0);
    ClearSets();

    const int result = RunFromGrid(c.mode, [](CCustomLutDlg2& d) {
      EXPECT_EQ(d.upper, 3600);
      EXPECT_EQ(d.lower, 400);
      EXPECT_EQ(d.gamma, 100);
      pelmora::SetControlText(&d, CCustomLutDlg2::kIdLowerEdit, "1000");
      d.OnLowerCommitted();
      d.OnOK();
      return d.result();
    });
    EXPECT_EQ(result, pelmora::kIdOk);
    EXPECT_EQ(SetsOf(c.name), (std::vector<std::string>{std::string(c.name) + " 1000 3600 100"}));
    ASSERT_TRUE(ctl->InqAllAndWait(1));
    const pelmora::CCustomLutParam after =
        c.mode == CCustomLutDlg2::kModeLive ? doc->GetCustomLut() : doc->GetPlayCustomLut();
    EXPECT_EQ(after.Format(), "1000 3600 100");
  }
  EXPECT_TRUE(boxes.calls().empty());
}

}  // namespace
}  // namespace setdlg_test
