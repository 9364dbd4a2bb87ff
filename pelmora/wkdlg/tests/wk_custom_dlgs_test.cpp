// The WK custom dynamic-range and image-trigger dialogs and the IP address dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "pelmora/wkdlg/IpAddressSettingDlg.h"
#include "pelmora/wkdlg/WkCustomDlgs.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

template <class W = QWidget>
W* WkCtl(QWidget* root, int id) {
  return root->findChild<W*>(QStringLiteral("id%1").arg(id));
}

CCustomDresParam ThreeSlopes(int count) {
  CCustomDresParam value;
  value.slopeCount = count;
  value.slopes = {{1, 10}, {-2, 20}, {3, 30}};
  return value;
}

TEST(WkCustomDres, ReadOnlyShowsWithOnlyOk) {
  CWKCstmDresDlg dialog(ThreeSlopes(3), true);
  dialog.EnsureInitialised();
  EXPECT_FALSE(WkCtl(&dialog, 2218)->isEnabled());
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(WkCtl(&dialog, CWKCstmDresDlg::kSlopeIds[i])->isEnabled());
    EXPECT_FALSE(WkCtl(&dialog, CWKCstmDresDlg::kLengthIds[i])->isEnabled());
  }
  EXPECT_TRUE(WkCtl<QPushButton>(&dialog, 2)->isHidden());
  EXPECT_EQ(WkCtl<QLineEdit>(&dialog, 1767)->text(), "-2");
  WkCtl<QPushButton>(&dialog, 1)->click();
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_EQ(dialog.Value().Format(), "3 1 10 -2 20 3 30");
}

TEST(WkCustomDres, CountLimitsTheRows) {
  // Two of three stored entries are shown and stored.
  CWKCstmDresDlg dialog(ThreeSlopes(2), false);
  dialog.EnsureInitialised();
  EXPECT_EQ(WkCtl<QComboBox>(&dialog, 2218)->currentText(), "2");
  EXPECT_EQ(WkCtl<QLineEdit>(&dialog, 1768)->text(), "");
  WkCtl<QLineEdit>(&dialog, 1774)->setText("25");
  WkCtl<QPushButton>(&dialog, 1)->click();
  EXPECT_EQ(dialog.Value().Format(), "2 1 10 -2 25");

  // Counts the three rows cannot hold are refused and the dialog stays open.
  for (const char* typed : {"0", "4", "x", "-1"}) {
    platform::window::MessageBoxScript boxes;
    CWKCstmDresDlg refused(ThreeSlopes(3), false);
    refused.EnsureInitialised();
    WkCtl<QComboBox>(&refused, 2218)->setEditText(typed);
    refused.OnOK();
    EXPECT_EQ(boxes.calls().size(), 1u) << typed;
    EXPECT_EQ(refused.Value().Format(), "3 1 10 -2 20 3 30") << typed;
  }
}

TEST(WkCustomImgTrg, TypeKeptAsTyped) {
  CItCustomParam value;
  ASSERT_TRUE(value.Parse("RATIO -5 300"));
  CWKCstmImgTrgDlg dialog(value, false);
  dialog.EnsureInitialised();
  EXPECT_EQ(WkCtl<QComboBox>(&dialog, 2215)->currentText(), "RATIO");
  EXPECT_EQ(WkCtl<QLineEdit>(&dialog, 1765)->text(), "-5");
  EXPECT_FALSE(WkCtl<QPushButton>(&dialog, 2)->isHidden());
  WkCtl<QLineEdit>(&dialog, 1766)->setText("70000");  // kept as a 16-bit value
  dialog.OnOK();
  EXPECT_EQ(dialog.Value().Format(), "RATIO -5 4464");

  CWKCstmImgTrgDlg readOnly(value, true);
  readOnly.EnsureInitialised();
  EXPECT_FALSE(WkCtl(&readOnly, 2215)->isEnabled());
  EXPECT_FALSE(WkCtl(&readOnly, 1766)->isEnabled());
  EXPECT_TRUE(WkCtl<QPushButton>(&readOnly, 2)->isHidden());
}

TEST(IpAddressSetting, Checks) {
  struct Case {
    const char* address;
    const char* mask;
    const char* gateway;
    bool ok;
  };
  const Case cases[] = {
      {"192.168.0.10", "255.255.255.0", "192.168.0.1", true},
      {"10.1.2.3", "255.0.0.0", "10.255.255.254", true},
      {"192.168.0.10", "255.255.255.0", "192.168.1.1", false},   // gateway outside
      {"192.168.0.10", "255.0.255.0", "192.168.0.1", false},     // mask with a hole
      {"192.168.0.10", "0.0.0.0", "192.168.0.1", false},
      {"192.168.0.256", "255.255.255.0", "192.168.0.1", false},
      {"192.168.0", "255.255.255.0", "192.168.0.1", false},
      {"192.168.0.10 x", "255.255.255.0", "192.168.0.1", false},
      {"192.168.0.0", "255.255.255.0", "192.168.0.1", false},    // the network itself
      {"192.168.0.255", "255.255.255.0", "192.168.0.1", false},  // its broadcast
      {"192.168.0.10", "255.255.255.0", "192.168.0.10", false},
      {"192.168.0.10", "255.255.255.0", "192.168.0.0", false},    // gateway: the network itself
      {"192.168.0.10", "255.255.255.0", "192.168.0.255", false},  // gateway: its broadcast
      {"", "255.255.255.0", "192.168.0.1", false},
      {"1.2.3.4/8", "255.255.255.0", "1.2.3.1", false},
      // A camera without a gateway: "-" as it reports it, or 0.0.0.0.
      {"192.168.0.10", "255.255.255.0", "-", true},
      {"192.168.0.10", "255.255.255.0", "0.0.0.0", true},
      {"192.168.0.10", "255.255.255.0", "--", false},
      {"192.168.0.0", "255.255.255.0", "-", false},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckIpSettings(c.address, c.mask, c.gateway).empty(), c.ok) << c.address << " " << c.mask << " " << c.gateway;
}

TEST(IpAddressSetting, EditsTheRecord) {
  EthConfig config;
  config.texts = {"00:11:22:33:44:55", "192.168.0.10", "255.255.255.0", "192.168.0.1"};
  CIpAddressSettingDlg dialog;
  platform::window::MessageBoxScript boxes;
  // Run modally through the record: a refused entry keeps the dialog open and the record.
  QMetaObject::invokeMethod(
      &dialog,
      [&] {
        EXPECT_EQ(WkCtl<QLabel>(&dialog, 2222)->text(), "00:11:22:33:44:55");
        WkCtl<QLineEdit>(&dialog, 1878)->setText("10.0.0.1");
        WkCtl<QPushButton>(&dialog, 1)->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(config.texts[3], "192.168.0.1");
        WkCtl<QLineEdit>(&dialog, 1010)->setText(" 192.168.0.20 ");
        WkCtl<QLineEdit>(&dialog, 1878)->setText("192.168.0.254");
        WkCtl<QPushButton>(&dialog, 1)->click();
      },
      Qt::QueuedConnection);
  EXPECT_EQ(dialog.DoModalFor(config), 1);
  EXPECT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(config.texts[0], "00:11:22:33:44:55");
  EXPECT_EQ(config.texts[1], "192.168.0.20");
  EXPECT_EQ(config.texts[3], "192.168.0.254");
}

}  // namespace
}  // namespace pelmora
