// The defect filter dialog (the matrix in the centre of the grid, resizing, OK) and the black
// level dialog over a stand-in server (its opening state, applying, Cancel, Enter).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "jd_pkvd_fc/dialogs/CustomSlider.h"
#include "jd_pkvd_fc/dialogs/DefectFilterDlg.h"
#include "jd_pkvd_fc/dialogs/HistgramWnd.h"
#include "jd_pkvd_fc/dialogs/tests/DialogTesting.h"

namespace jd_pkvd_fc::dialog_test {
namespace {

std::vector<int> EnabledIds(CDefectFilterDlg& d) {
  std::vector<int> ids;
  for (int row = 0; row < 9; ++row)
    for (int column = 0; column < 9; ++column)
      if (d.Control<QLineEdit>(CDefectFilterDlg::GridId(row, column))->isEnabled())
        ids.push_back(CDefectFilterDlg::GridId(row, column));
  return ids;
}

TEST(DefectFilterDialog, ThreeByThreeMatrixSitsInTheCentre) {
  CDefectFilterDlg d;
  d.m_defect.Resize(3, 3);
  int k = 1;
  for (auto& row : d.m_defect.kernel)
    for (auto& w : row.weights) w = k++;
  d.OnInitDialog();
  EXPECT_EQ(EnabledIds(d), (std::vector<int>{345, 346, 347, 355, 356, 357, 365, 366, 367}));
  EXPECT_EQ(d.Control<QLineEdit>(345)->text(), "1");
  EXPECT_EQ(d.Control<QLineEdit>(367)->text(), "9");
  EXPECT_EQ(d.m_columns->currentText(), "3");
  EXPECT_EQ(d.m_rows->currentText(), "3");

  // Five columns: the grid widens around the same texts, so each row reads 0, a, b, c, 0.
  d.OnColumnsChanged(2);
  EXPECT_EQ(EnabledIds(d).size(), 15u);
  d.Control<QLineEdit>(356)->setText("-7");
  d.Control<QPushButton>(1)->click();
  EXPECT_EQ(d.Result(), 1);
  ASSERT_EQ(d.Rows(), 3);
  EXPECT_EQ(d.m_defect.kernel[0].weights, (std::vector<int32_t>{0, 1, 2, 3, 0}));
  EXPECT_EQ(d.m_defect.kernel[1].weights, (std::vector<int32_t>{0, 4, -7, 6, 0}));
  EXPECT_EQ(d.m_defect.kernel[2].weights, (std::vector<int32_t>{0, 7, 8, 9, 0}));
}

TEST(DefectFilterDialog, EmptyMatrixAndCancel) {
  CDefectFilterDlg d;
  d.OnInitDialog();
  EXPECT_EQ(d.m_columns->currentText(), "1");
  EXPECT_EQ(d.m_rows->currentText(), "1");
  EXPECT_TRUE(EnabledIds(d).empty());
  d.OnRowsChanged(0);  // one row of no columns: still empty
  EXPECT_TRUE(EnabledIds(d).empty());
  d.OnColumnsChanged(4);
  EXPECT_EQ(EnabledIds(d).size(), 9u);  // the middle row
  d.Control<QLineEdit>(CDefectFilterDlg::GridId(4, 0))->setText("5");
  d.Control<QPushButton>(2)->click();
  EXPECT_EQ(d.Result(), 2);
  EXPECT_EQ(d.m_defect.kernel[0].weights[0], 0);  // Cancel reads nothing
}

class BlackLevelDialog : public ::testing::Test {
 protected:
  // A 12-bit recording (base 64) whose converter holds 54: the offset shown is 10.
  std::unique_ptr<CFPNOffsDlg> Open(uint16_t value = 54, int base = 64) {
    std::vector<uint16_t> frame(16, 0);
    frame[3] = 700;
    auto d = std::make_unique<CFPNOffsDlg>(&owner, base, value, 4, 4, frame);
    d->OnInitDialog();
    return d;
  }
  FakeOwner owner;
};

TEST_F(BlackLevelDialog, OpensWithTheOffsetOfTheConvertersValue) {
  auto d = Open();
  EXPECT_EQ(d->m_edit->text(), "10");
  EXPECT_EQ(d->m_slider->GetThumbPos(0), 10);
  ASSERT_EQ(d->m_slider->m_marks.size(), 1u);
  EXPECT_EQ(d->m_slider->m_marks[0].m_pos, 10 - 64 + 512);
  EXPECT_EQ(d->m_histogram->m_counts[0], 15);
  EXPECT_EQ(d->m_histogram->m_counts[700], 1);
  EXPECT_TRUE(d->Control<QPushButton>(228)->isHidden());
  EXPECT_TRUE(owner.calls.empty());
  // The offset is the difference taken as 16 bits, as the property FPNBlackOffset reads it; one
  // beyond the edit's range leaves the edit empty.
  EXPECT_EQ(Open(54, 16)->m_initial, -38);
  auto wrapped = Open(static_cast<uint16_t>(16 - 300), 16);
  EXPECT_EQ(wrapped->m_initial, 300);
  EXPECT_EQ(wrapped->m_edit->text(), "");
}

TEST_F(BlackLevelDialog, CancelRestoresOkKeeps) {
  auto d = Open();
  d->OnThumbMoving(50);
  EXPECT_EQ(d->m_edit->text(), "50");
  EXPECT_EQ(d->m_slider->m_marks[0].m_pos, 50 - 64 + 512);
  EXPECT_TRUE(owner.calls.empty());  // class 1 previews on release
  d->OnThumbReleased();
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"offset 14", "preview"}));
  d->OnCancel();
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"offset 54", "preview"}));

  auto kept = Open();
  owner.conversionClass = 8;
  kept->OnThumbMoving(50);
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"offset 14", "preview"}));
  kept->Control<QPushButton>(1)->click();
  EXPECT_EQ(kept->Result(), 1);
  EXPECT_TRUE(owner.calls.empty());
}

// 300 typed is limited to 205 whether the edit loses the focus or Enter is pressed in it (the
// edit commits before the dialog hears Enter), and a failed preview shows nothing.
TEST_F(BlackLevelDialog, TypedOffsetsAreLimited) {
  auto d = Open();
  owner.succeed = false;
  d->m_edit->setText("300");
  EXPECT_EQ(d->m_slider->GetThumbPos(0), 205);
  LoseFocus(d->m_edit);
  EXPECT_EQ(d->m_edit->text(), "205");
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"offset " + std::to_string(uint16_t(64 - 205)), "preview"}));

  d->show();
  d->m_edit->setFocus();
  d->m_edit->setText("-300");
  Press(d->m_edit, Qt::Key_Return, "\r");
  EXPECT_EQ(d->m_edit->text(), "-205");
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"offset 269", "preview"}));
  EXPECT_EQ(d->Result(), 0);
}

}  // namespace
}  // namespace jd_pkvd_fc::dialog_test
