// The trigger input dialog on a QV camera stand-in driven by ZeloV5.so from the build: after the
// inquiry the control bar makes when it connects a camera, the dialog shows the camera's trigger
// inputs, and OK writes the chosen inputs and filter to the camera, whose next inquiry answers
// them.
#include <gtest/gtest.h>

#include <QComboBox>

#include <string>
#include <vector>

#include "common/ui/DialogControls.h"
#include "pelmora/camdocs/v5/tests/QvCameraFixture.h"
#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/setdlg/IOParamTrigDlg.h"
#include "pelmora/shell/StringTable.h"

namespace setdlg_test {
namespace {

using pelmora::CIOParamTrigDlg;

constexpr uint32_t kIoTrigInqAllTimeoutMs = 5000;

class TriggerDialogOnQvCamera : public camdocs_test::QvOnV5CameraBase<> {
 protected:
  void SetUp() override {
    pelmora::SetCamParamTextSource([](int id) { return pelmora::LoadString(id, pelmora::kLangEnglish); });
    savedHosts = pelmora::CurrentIOParamHosts();
    pelmora::CurrentIOParamHosts() = pelmora::IOParamHosts{};
    Connect(true);
    ctl->SetInqAllTimeout(kIoTrigInqAllTimeoutMs);
    ASSERT_TRUE(ctl->InqAllAndWait(1));
  }
  void TearDown() override {
    QvOnV5CameraBase::TearDown();
    pelmora::CurrentIOParamHosts() = savedHosts;
    pelmora::SetCamParamTextSource(nullptr);
  }
  void PrepareDocument(pelmora::CZeloV5Doc& d) override {
    d.m_tableEntry.devType = "qv5 ";
    d.m_tableEntry.cid = "1";
  }
  static void Choose(QWidget* dialog, int id, const std::string& text) {
    auto* combo = pelmora::Control<QComboBox>(dialog, id);
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(combo->findText(QString::fromStdString(text)));
    ASSERT_GE(combo->currentIndex(), 0) << text;
  }
  pelmora::IOParamHosts savedHosts;
};

TEST_F(TriggerDialogOnQvCamera, OkWritesTheTriggerInputsAndFilter) {
  ClearSets();
  CIOParamTrigDlg dialog({doc.get()});
  dialog.EnsureInitialised();
  ASSERT_TRUE(dialog.IsCustom());
  Choose(&dialog, CIOParamTrigDlg::kIdSelect, "TRIG2");
  Choose(&dialog, CIOParamTrigDlg::kIdTrig1, "Nega");
  Choose(&dialog, CIOParamTrigDlg::kIdTrig2, "CRNT ON");
  pelmora::SetControlText(&dialog, CIOParamTrigDlg::kIdFilter, "12.3");
  EXPECT_TRUE(dialog.DoOK());
  const std::vector<std::string> sets = TakeSets();
  EXPECT_NE(std::find(sets.begin(), sets.end(), "G_TRIGIF TRIG2 NEGA POSI"), sets.end()) << ::testing::PrintToString(sets);
  EXPECT_NE(std::find(sets.begin(), sets.end(), "G_TRIGFILTER 123"), sets.end()) << ::testing::PrintToString(sets);

  // The camera's next inquiry answers what the dialog wrote, and a new dialog shows it.
  ASSERT_TRUE(ctl->InqAllAndWait(1));
  EXPECT_EQ(doc->GetTrigIfTypeText(), "TRIG2");
  EXPECT_EQ(doc->GetTrigIfPolarity1Text(), "NEGA");
  EXPECT_EQ(doc->GetTrigIfPolarity2Text(), "POSI");
  EXPECT_EQ(doc->GetTrigFilterText(), "123");
  CIOParamTrigDlg again({doc.get()});
  again.EnsureInitialised();
  EXPECT_EQ(again.GetComboText(CIOParamTrigDlg::kIdSelect), "TRIG2");
  EXPECT_EQ(again.GetComboText(CIOParamTrigDlg::kIdTrig2), "CRNT ON");
  EXPECT_EQ(pelmora::ControlText(&again, CIOParamTrigDlg::kIdFilter), "12.3");
}

}  // namespace
}  // namespace setdlg_test
