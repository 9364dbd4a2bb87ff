// LKB's texts: both language tables hold the same ids with the same places for what the program
// puts in, the media layer's errors find their Japanese form, and in Japanese the main window,
// its dialogs, a video window, the prompts and the message boxes show the Japanese texts while
// the measurement log stays as it is written.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>

#include <set>

#include "lkb/tests/ui/Fixtures.h"
#include "lkb/ui/CalForms.h"
#include "lkb/ui/Master.h"
#include "lkb/ui/Texts.h"
#include "lkb/ui/VideoForm.h"
#include "platform/window/MessageBox.h"

namespace lkb {
namespace {

namespace fs = std::filesystem;
namespace pw = platform::window;

constexpr int kEnglish = 1033;
constexpr int kJapanese = 1041;

class LanguageScope {
 public:
  explicit LanguageScope(int language) : before_(textLanguage()) { setTextLanguage(language); }
  ~LanguageScope() { setTextLanguage(before_); }

 private:
  int before_;
};

// The "%n" places and line breaks of a text.
std::multiset<QString> shape(const QString& t) {
  std::multiset<QString> out;
  auto it = QRegularExpression("%\\d|\\r\\n|\\n").globalMatch(t);
  while (it.hasNext()) out.insert(it.next().captured());
  return out;
}

TEST(LkbTexts, BothTablesHoldTheSameIdsWithTheSameShape) {
  const std::vector<int> english = textTableIds(kEnglish);
  const std::vector<int> japanese = textTableIds(kJapanese);
  EXPECT_EQ(english, japanese);
  ASSERT_FALSE(english.empty());
  EXPECT_EQ(english.back(), kTextCannotRead);  // the last id of the program
  for (const int id : english) {
    QString en, ja;
    {
      LanguageScope scope(kEnglish);
      en = text(static_cast<TextId>(id));
    }
    {
      LanguageScope scope(kJapanese);
      ja = text(static_cast<TextId>(id));
    }
    EXPECT_FALSE(ja.trimmed().isEmpty()) << id;
    EXPECT_EQ(shape(en), shape(ja)) << id << ": " << en.toStdString() << " / " << ja.toStdString();
  }
  // The tables' \r reaches the texts: the frame-rate warning breaks its line with CR LF.
  LanguageScope scope(kEnglish);
  EXPECT_EQ(text(kTextConfirmFpsChange),
            "This video has camera recording information.\r\nAre you sure to change FPS.");
}

TEST(LkbTexts, MediaErrorsInTheLanguageInUse) {
  LanguageScope scope(kJapanese);
  const struct {
    const char* english;
    const char* shown;
  } cases[] = {
      {"Can't create TVideoInfo", "TVideoInfo を作成できません"},
      {"'/m/a.avi': file not found.", "「/m/a.avi」: ファイルが見つかりません。"},
      // The longer form wins: with and without the full stop are two texts.
      {"'x1' is not a valid integer value.", "「x1」は有効な整数値ではありません。"},
      {"'x1' is not a valid integer value", "「x1」は有効な整数値ではありません"},
      // What stands in for %1 is not read as a place again.
      {"Cannot read %2 and %1", "%2 and %1 を読み取れません"},
      {"Some other error", "Some other error"},
  };
  for (const auto& c : cases) EXPECT_EQ(messageText(c.english), QString(c.shown)) << c.english;
}

TEST(LkbTexts, JapaneseWindowsPromptsAndMessages) {
  testing::TempFolder folder;
  LkbProgram program;
  testing::isolate(program, folder.path());
  const fs::path shot = testing::writeSequence(folder.path() / "media", "shot", 4, 160, 120);
  pw::MessageBoxScript boxes;
  LanguageScope scope(kJapanese);

  TMaster master(program);
  // No settings key in this registry store.
  ASSERT_FALSE(boxes.calls().empty());
  EXPECT_EQ(boxes.calls()[0].text, "キーを読み取れません: Software\\Trevane\\LKB\\");
  boxes.clear();

  master.show();
  EXPECT_EQ(master.windowTitle(), "L.K.B. 計測");
  const auto menus = master.menuBar()->actions();
  ASSERT_EQ(menus.size(), 2);
  EXPECT_EQ(menus[0]->text(), "ファイル(&F)");
  EXPECT_EQ(menus[1]->text(), "ヘルプ(&H)");
  EXPECT_EQ(master.fileForm()->findChild<QToolButton*>("OpenFileButton")->text(), "ファイルを開く");
  EXPECT_EQ(master.vidToolbar()->findChild<QToolButton*>("PlayButton")->text(), "再生");
  master.grab().save(
      QString::fromStdString((testing::outputFolder() / "main_window_japanese.png").string()));
  {
    TpreDialog prefs(master);
    boxes.clear();
    EXPECT_EQ(prefs.windowTitle(), "環境設定");
    EXPECT_EQ(prefs.findChild<QPushButton*>("CancelButton")->text(), "キャンセル");
  }
  {
    TAboutform about(&master);
    EXPECT_EQ(about.windowTitle(), "L.K.B. 計測について");
    EXPECT_EQ(about.findChild<QLabel*>("VersionLabel")->text(), "バージョン 1.0");
  }

  TVideoForm* form = master.openPath(shot.string());
  ASSERT_NE(form, nullptr);
  auto* tabs = form->findChild<QTabWidget*>("Sidepanel");
  EXPECT_EQ(tabs->tabText(0), "解析");
  EXPECT_EQ(form->findChild<QComboBox*>("PointsColorBox")->itemText(0), "赤");
  auto* length = form->findChild<QToolButton*>("LengthButton");
  EXPECT_EQ(length->text(), "長さ");
  auto* helper = form->findChild<QLabel*>("pnlHelper");
  length->setChecked(true);
  EXPECT_EQ(helper->text(), "画像上で 1 点目を選択してください");
  form->clickMain({10, 10});
  EXPECT_EQ(helper->text(), "画像上で 2 点目を選択してください");
  form->clickMain({40, 50});
  EXPECT_EQ(helper->text(), "点を追加するか、「長さ」ボタンを解除して終了してください");
  form->grab().save(
      QString::fromStdString((testing::outputFolder() / "video_window_japanese.png").string()));
  length->setChecked(false);

  auto* angle1 = form->findChild<QToolButton*>("Angle1Button");
  angle1->setChecked(true);
  for (const QPoint p : {QPoint(10, 10), QPoint(40, 10), QPoint(40, 40)}) form->clickMain(p);
  EXPECT_EQ(form->findChild<QLabel*>("Angle1Label")->text(), "度");
  EXPECT_EQ(helper->text(),
            "「角度」ボタンを解除して終了するか、\r\n画像をクリックして次の解析の 1 点目を選択して"
            "ください");
  angle1->setChecked(false);

  // The log is a file format: it stays as written whatever the language.
  std::string log;
  for (const auto& line : form->log().lines()) log += line + "\n";
  EXPECT_NE(log.find(" L.K.B. MEASUREMENT LOGFILE"), std::string::npos);
  EXPECT_NE(log.find("Total Length = 50 pixel"), std::string::npos);
  EXPECT_NE(log.find("Angle(ccw) = "), std::string::npos);

  boxes.clear();
  boxes.answer(pw::IDNO);
  form->findChild<QPushButton*>("btnClearAllLog")->click();
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "結果のテキストをすべて消去しますか?");

  boxes.clear();
  TDirectCalValueForm direct(program.calibration, form);
  EXPECT_EQ(direct.windowTitle(), "2D キャリブレーション値の設定");
  direct.findChild<QDoubleSpinBox*>("CalValEdit")->setValue(0);
  direct.done(QDialog::Accepted);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "有効な値を入力してください。");

  boxes.clear();
  const fs::path missing = folder.path() / "media" / "gone.bmp";
  const std::string request = missing.string();
  std::vector<uint8_t> data(request.begin(), request.end());
  data.push_back(0);
  EXPECT_EQ(master.copyData(kCopyDataTag, data), 0);
  QApplication::processEvents();
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, request + " は存在しません。");

  // A side file with a value that is not a number: the window does not open.
  boxes.clear();
  testing::writeText(folder.path() / "media" / "shot_bmp.txt", "File T0 : abc\n");
  EXPECT_EQ(master.openPath(shot.string()), nullptr);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "「abc」は有効な整数値ではありません。");
}

}  // namespace
}  // namespace lkb
