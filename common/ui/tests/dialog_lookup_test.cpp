#include "common/ui/DialogLookup.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

using namespace pelmora;

namespace {

class DialogLookupTest : public ::testing::Test {
 protected:
  // A dialog with a list combo (id 1385, inside a group box) and an editable one (id 1386).
  void SetUp() override {
    auto* group = new QGroupBox(&dialog);
    auto* layout = new QVBoxLayout(group);
    list = new QComboBox(group);
    list->setObjectName("id1385");
    list->addItems({"1024x1024", "512x512", "1024x1024"});
    layout->addWidget(list);
    editable = new QComboBox(&dialog);
    editable->setObjectName("id1386");
    editable->setEditable(true);
    editable->addItems({"A", "B"});
  }

  QDialog dialog;
  QComboBox* list = nullptr;
  QComboBox* editable = nullptr;
};

}  // namespace

TEST_F(DialogLookupTest, FindComboItemGivesTheFirstEqualItem) {
  EXPECT_EQ(FindComboItem(&dialog, 1385, "1024x1024"), 0);
  EXPECT_EQ(FindComboItem(&dialog, 1385, "512x512"), 1);
  EXPECT_EQ(FindComboItem(&dialog, 1385, "512X512"), -1);  // exact comparison
  EXPECT_EQ(FindComboItem(&dialog, 1385, "256x256"), -1);
  EXPECT_EQ(FindComboItem(&dialog, 9999, "512x512"), -1);  // no such control
  EXPECT_EQ(FindComboItem(nullptr, 1385, "512x512"), -1);  // no dialog
}

TEST_F(DialogLookupTest, GetComboTextPrefersTheSelectedItem) {
  list->setCurrentIndex(1);
  EXPECT_EQ(GetComboText(&dialog, 1385), "512x512");
  list->setCurrentIndex(-1);
  EXPECT_EQ(GetComboText(&dialog, 1385), "");

  editable->setCurrentIndex(-1);
  editable->lineEdit()->setText("typed");
  EXPECT_EQ(GetComboText(&dialog, 1386), "typed");
  editable->setCurrentIndex(1);
  EXPECT_EQ(GetComboText(&dialog, 1386), "B");

  EXPECT_EQ(GetComboText(nullptr, 1385), "");
  EXPECT_EQ(GetComboText(&dialog, 1), "");
}

TEST_F(DialogLookupTest, FindMenuItemByTextCountsSeparators) {
  QMenu menu;
  menu.addAction("&Open");
  menu.addSeparator();
  menu.addMenu("&Recent");
  menu.addAction("E&xit");
  EXPECT_EQ(FindMenuItemByText(&menu, "&Open"), 0);
  EXPECT_EQ(FindMenuItemByText(&menu, "&Recent"), 2);
  EXPECT_EQ(FindMenuItemByText(&menu, "E&xit"), 3);
  EXPECT_EQ(FindMenuItemByText(&menu, "Exit"), -1);
  EXPECT_EQ(FindMenuItemByText(nullptr, "&Open"), -1);
}
