// The WK maintenance windows in the window catalogue (common/ui/testing/WindowCatalogue.h). Their
// texts exist in Japanese alone, whatever the session's language: the new-function evaluation
// dialog over a WK camera, and the three dialogs its buttons open as a user opens them (the
// custom image trigger and custom dynamic range of the recording group, the IP address
// setting), are checked in Japanese, and so are the boxes they open over a refused entry, a
// file they would replace or a file they cannot read or write.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/wkdlg/IpAddressSettingDlg.h"
#include "pelmora/wkdlg/WkCustomDlgs.h"
#include "pelmora/wkdlg/WkNewFuncDlg.h"
#include "pelmora/wkdlg/tests/FakeWkCamera.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

using uitest::ExpectInCatalogue;
using uitest::TextLanguage;

std::string Id(int id) { return "id" + std::to_string(id); }

// The button of the dialog opens a window over it, which `check` checks; it is closed then.
void ButtonOpens(QWidget& dialog, int button, const std::function<void(QWidget& window)>& check) {
  SCOPED_TRACE(button);
  bool opened = false;
  uitest::OnNextModal([&](QWidget& window) {
    opened = true;
    check(window);
    static_cast<QDialog&>(window).reject();
  });
  auto* push = dialog.findChild<QPushButton*>(QString::fromStdString(Id(button)));
  ASSERT_NE(push, nullptr);
  QTest::mouseClick(push, Qt::LeftButton);
  EXPECT_TRUE(opened);
}

// The evaluation dialog over a WK camera, shown as the menu command shows it, with the custom
// dialogs its buttons open; the toolkit speaks Japanese.
class WkWindowCatalogue : public testing::Test {
 protected:
  void SetUp() override {
    uitest::UseToolkitLanguage(1041);
    InstallWkCustomDialogs();
    dialog.EnsureInitialised();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  }
  void TearDown() override {
    CWkNewFuncDlg::ImgTrgDialog() = nullptr;
    CWkNewFuncDlg::DresDialog() = nullptr;
    CWkNewFuncDlg::FileChooser() = nullptr;
    uitest::UseToolkitLanguage(0);
  }

  platform::window::MessageBoxScript boxes;
  wktest::FakeWkCamera camera;
  CWkNewFuncDlg dialog{&camera};
};

TEST_F(WkWindowCatalogue, NewFunctionDialogAndItsDialogsInJapanese) {
  // The playback group's fields show the camera's values as it answers them (a method, a
  // count, a level).
  uitest::WindowCheckOptions values;
  for (int id : {2177, 2178, 2181, 2183, 2184, 2185, 2187, 2189, 2194, 2195}) {
    values.valueControls.insert(Id(id));
    values.dataControls.insert(Id(id));
  }
  ExpectInCatalogue<CWkNewFuncDlg>("pelmora", dialog, TextLanguage::kJapanese, {}, values);
  // The custom image trigger's labels are the camera's field names, as its template has them.
  uitest::WindowCheckOptions fields;
  for (int id : {CWKCstmImgTrgDlg::kTypeLabel, CWKCstmImgTrgDlg::kOverLabel, CWKCstmImgTrgDlg::kUnderLabel})
    fields.dataControls.insert(Id(id));
  ButtonOpens(dialog, CWkNewFuncDlg::IDC_REC_IT_CUSTOM, [&](QWidget& window) {
    ExpectInCatalogue<CWKCstmImgTrgDlg>("pelmora", window, TextLanguage::kJapanese, {}, fields);
  });
  ButtonOpens(dialog, CWkNewFuncDlg::IDC_REC_DRES_CUSTOM, [](QWidget& window) {
    ExpectInCatalogue<CWKCstmDresDlg>("pelmora", window, TextLanguage::kJapanese);
  });
  uitest::WindowCheckOptions address;
  address.valueControls.insert(Id(CIpAddressSettingDlg::IDC_MAC));
  ButtonOpens(dialog, CWkNewFuncDlg::IDC_IP_ADDRESS, [&](QWidget& window) {
    ExpectInCatalogue<CIpAddressSettingDlg>("pelmora", window, TextLanguage::kJapanese, {}, address);
  });
  EXPECT_TRUE(boxes.calls().empty());
}

// Types `text` into the edit as a user does: everything selected, then the keys.
void Type(QLineEdit* edit, const char* text) {
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, QString::fromUtf8(text));
}

// A click on the window's button `button` opens a message box, which must show `text` under the
// WK dialogs' caption; it is closed by a click on its button `answer`.
void ClickOpensBox(QWidget& window, int button, const std::string& text, QMessageBox::StandardButton answer) {
  bool opened = false;
  uitest::OnNextModal([&](QWidget& shown) {
    opened = true;
    auto* box = qobject_cast<QMessageBox*>(&shown);
    if (box == nullptr) {
      ADD_FAILURE() << "not a message box: " << shown.metaObject()->className();
      shown.close();
      return;
    }
    EXPECT_EQ(box->text().toStdString(), text);
    EXPECT_EQ(box->windowTitle().toStdString(), "警告");
    QAbstractButton* close = box->button(answer);
    if (close == nullptr) {
      ADD_FAILURE() << "the box has no such button";
      box->reject();
      return;
    }
    QTest::mouseClick(close, Qt::LeftButton);
  });
  auto* push = window.findChild<QPushButton*>(QString::fromStdString(Id(button)));
  ASSERT_NE(push, nullptr);
  QTest::mouseClick(push, Qt::LeftButton);
  EXPECT_TRUE(opened) << text;
}

// The boxes over an entry the dialogs refuse, and the question before a file is replaced, speak
// the dialogs' Japanese; what they refuse is not taken.
TEST_F(WkWindowCatalogue, BoxesSpeakJapanese) {
  boxes.showBoxes(true);
  const std::string dres = dialog.recDres.Format();
  ButtonOpens(dialog, CWkNewFuncDlg::IDC_REC_DRES_CUSTOM, [](QWidget& window) {
    auto* count = window.findChild<QComboBox*>(QString::fromStdString(Id(CWKCstmDresDlg::IDC_COUNT)));
    ASSERT_NE(count, nullptr);
    Type(count->lineEdit(), "4");
    ClickOpensBox(window, 1, "ドレススロープ数は1～3で入力してください。", QMessageBox::Ok);
    EXPECT_TRUE(window.isVisible());
  });
  EXPECT_EQ(dialog.recDres.Format(), dres);

  const EthConfig read = dialog.ethConfig;
  ButtonOpens(dialog, CWkNewFuncDlg::IDC_IP_ADDRESS, [](QWidget& window) {
    struct Case {
      const char* address;
      const char* mask;
      const char* gateway;
      const char* text;
    };
    const Case cases[] = {
        {"192.168.0.300", "255.255.255.0", "192.168.0.1",
         "IPアドレスは0～255の4つの数をピリオドで区切って入力してください。"},
        {"192.168.0.10", "255.0.255.0", "192.168.0.1",
         "サブネットマスクは255.255.255.0のように上位から1が続くマスクを入力してください。"},
        {"192.168.0.255", "255.255.255.0", "192.168.0.1",
         "IPアドレスにはネットワークアドレスとブロードキャストアドレス以外のアドレスを入力してください。"},
        {"192.168.0.10", "255.255.255.0", "gateway",
         "デフォルトゲートウェイは0～255の4つの数をピリオドで区切って入力してください（なしの場合は -）。"},
        {"192.168.0.10", "255.255.255.0", "192.168.1.1",
         "デフォルトゲートウェイにはカメラと同じネットワークの、カメラ以外のアドレスを入力してください。"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      Type(window.findChild<QLineEdit*>(QString::fromStdString(Id(CIpAddressSettingDlg::IDC_ADDRESS))), c.address);
      Type(window.findChild<QLineEdit*>(QString::fromStdString(Id(CIpAddressSettingDlg::IDC_MASK))), c.mask);
      Type(window.findChild<QLineEdit*>(QString::fromStdString(Id(CIpAddressSettingDlg::IDC_GATEWAY))), c.gateway);
      ClickOpensBox(window, 1, c.text, QMessageBox::Ok);
      EXPECT_TRUE(window.isVisible());
    }
  });
  for (int i = 0; i < 4; ++i) EXPECT_EQ(dialog.ethConfig.texts[i], read.texts[i]) << i;
  EXPECT_FALSE(dialog.ethChanged);

  // A record-trigger file saved over one that exists, answered "No": the file stays as it was.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string path = folder.filePath(QStringLiteral("trig.csv")).toStdString();
  std::ofstream(path, std::ios::binary) << "old";
  CWkNewFuncDlg::FileChooser() = [&](bool, const std::string&, const std::string&, QWidget*) { return path; };
  ClickOpensBox(dialog, CWkNewFuncDlg::IDC_REC_TRIG_SAVE, "ファイル '" + path + "' は既に存在します。\n 上書きしますか？",
                QMessageBox::No);
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
  EXPECT_EQ(boxes.calls().size(), 7u);
}

// The boxes over a file the dialog cannot read or write, reached by its "保存..." and "読込..."
// buttons, speak its Japanese; the camera's own text for a command it does not answer stands as
// it is, under the same caption. Nothing is loaded or written then.
TEST_F(WkWindowCatalogue, FileBoxesSpeakJapanese) {
  boxes.showBoxes(true);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const auto in = [&](const char* name) { return folder.filePath(QString::fromUtf8(name)).toStdString(); };
  const auto write = [](const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  };
  write(in("big.txt"), std::string(2 << 20, '1'));
  write(in("seg.txt"), "3\r\n100\r\n100\r\n100\r\n");
  write(in("lut.txt"), "5000\r\n1\r\n");
  write(in("wnd.txt"), "1\r\nON\r\n7\r\n0,0,1,1\r\n");
  const std::string values = dialog.recTrigPri.Format() + dialog.recTrigSec.Format() + dialog.segmentSizes.Format();

  struct Case {
    const char* what;
    int button;
    std::string path;
    std::string text;
  };
  const std::string missing = in("missing.csv");
  const std::string nowhere = in("gone/trig.csv");
  const Case cases[] = {
      {"a file that is not there", CWkNewFuncDlg::IDC_REC_TRIG_LOAD, missing,
       "ファイル '" + missing + "' が見つかりません。"},
      {"a file too large", CWkNewFuncDlg::IDC_REC_LUT_LOAD, in("big.txt"),
       "ファイル '" + in("big.txt") + "' は大きすぎるため読み込めません。"},
      {"a folder that is not there", CWkNewFuncDlg::IDC_REC_TRIG_SAVE, nowhere,
       "ファイル '" + nowhere + "' の書き込み中にエラーが発生しました。"},
      {"a folder chosen as the file", CWkNewFuncDlg::IDC_PLAY_WND_SAVE, folder.path().toStdString(),
       "ファイル '" + folder.path().toStdString() + "' に書き込めません。"},
      {"a segment file as record triggers", CWkNewFuncDlg::IDC_REC_TRIG_LOAD, in("seg.txt"),
       "ファイル '" + in("seg.txt") + "' は録画トリガのファイルではありません。"},
      {"a LUT file as segments", CWkNewFuncDlg::IDC_SEG_LOAD, in("lut.txt"),
       "ファイル '" + in("lut.txt") + "' はセグメント分割のファイルではありません。"},
      {"a segment file as windowing", CWkNewFuncDlg::IDC_REC_WND_LOAD, in("seg.txt"),
       "ファイル '" + in("seg.txt") + "' はウィンドイングのファイルではありません。"},
      {"a windowing file as a LUT", CWkNewFuncDlg::IDC_PLAY_LUT_LOAD, in("wnd.txt"),
       "ファイル '" + in("wnd.txt") + "' は輝度特性（LUT）のファイルではありません。"},
  };
  // A custom segment division, as a user picks it, opens the segment file buttons.
  auto* custom = dialog.findChild<QRadioButton*>(QString::fromStdString(Id(CWkNewFuncDlg::IDC_SEG_CUSTOM)));
  ASSERT_NE(custom, nullptr);
  // on its round mark: the button is wider than its mark and text
  QTest::mouseClick(custom, Qt::LeftButton, {}, QPoint(6, custom->height() / 2));
  ASSERT_TRUE(custom->isChecked());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CWkNewFuncDlg::FileChooser() = [&](bool, const std::string&, const std::string&, QWidget*) { return c.path; };
    ClickOpensBox(dialog, c.button, c.text, QMessageBox::Ok);
    EXPECT_TRUE(dialog.isVisible());
  }
  EXPECT_EQ(dialog.recTrigPri.Format() + dialog.recTrigSec.Format() + dialog.segmentSizes.Format(), values);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(nowhere)));

  // A camera that does not answer a list the file is made of: its command's text, nothing written.
  camera.unreadable.insert(2083);
  const std::string trig = in("trig.csv");
  CWkNewFuncDlg::FileChooser() = [&](bool, const std::string&, const std::string&, QWidget*) { return trig; };
  ClickOpensBox(dialog, CWkNewFuncDlg::IDC_REC_TRIG_SAVE, "command error! [R_DUALREC_PRI]or[R_DUALREC_SEC]\n",
                QMessageBox::Ok);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(trig)));
  EXPECT_EQ(boxes.calls().size(), std::size(cases) + 1);
}

}  // namespace
}  // namespace pelmora
