// An unsigned decimal edit put in place of a dialog's edit control.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "common/ui/DialogControls.h"
#include "common/ui/NumberEdit.h"
#include "common/ui/UnsignedEditAttach.h"

namespace pelmora {
namespace {

TEST(UnsignedEditAttach, TakesTheControlsPlace) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* before = WithId(new QLineEdit(&dialog), 1000);
  auto* old = WithId(new QLineEdit(&dialog), 1001);
  auto* after = WithId(new QLineEdit(&dialog), 1002);
  layout->addWidget(before);
  layout->addWidget(old);
  layout->addWidget(after);
  old->setText("12.5");
  old->setToolTip("rate");
  old->setEnabled(false);

  CUnsignedDecimalEdit* edit = CreateUnsignedDecimalEdit(&dialog, 1001, 0, 6553.5, 6);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(Control<CUnsignedDecimalEdit>(&dialog, 1001), edit);
  EXPECT_EQ(layout->indexOf(edit), 1);
  EXPECT_EQ(layout->indexOf(old), -1);
  EXPECT_EQ(edit->text(), "12.5");
  EXPECT_EQ(edit->toolTip(), "rate");
  EXPECT_FALSE(edit->isEnabled());
  EXPECT_EQ(edit->maxLength(), 6);
  EXPECT_EQ(edit->GetDigits(), 1);
  EXPECT_DOUBLE_EQ(edit->GetRange().max, 6553.5);

  // Typing follows the unsigned edit's rules: no sign, one digit after the point.
  edit->setEnabled(true);
  edit->clear();
  QTest::keyClicks(edit, "-7.25");
  EXPECT_EQ(edit->text(), "7.2");

  EXPECT_EQ(CreateUnsignedDecimalEdit(&dialog, 4242, 0, 1, 3), nullptr);
  EXPECT_EQ(CreateUnsignedDecimalEdit(nullptr, 1001, 0, 1, 3), nullptr);
}

TEST(UnsignedEditAttach, KeepsThePlaceOfAControlWithoutLayout) {
  QDialog dialog;
  auto* old = WithId(new QLineEdit(&dialog), 7);
  old->setGeometry(10, 20, 80, 24);
  old->hide();
  CUnsignedDecimalEdit* edit = CreateUnsignedDecimalEdit(&dialog, 7, 1, 100, 0);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->geometry(), QRect(10, 20, 80, 24));
  EXPECT_TRUE(edit->isHidden());
  EXPECT_EQ(edit->maxLength(), 32767);  // no limit asked for
}

}  // namespace
}  // namespace pelmora
