// The download range warning (its columns in both range forms, whole cell texts) and the
// interruption question (its three answers and what each tells the owner), offscreen.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>

#include "pelmora/devdoc/DownloadRangeDialogs.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

void SaveScreenshot(QWidget& widget, const std::string& name) {
  const char* folder = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (!folder) return;
  std::filesystem::create_directories(folder);
  widget.grab().save(QString::fromStdString((std::filesystem::path(folder) / name).string()));
}

QStringList Headers(const QTreeWidget& list) {
  QStringList headers;
  for (int c = 0; c < list.columnCount(); ++c) headers << list.headerItem()->text(c);
  return headers;
}

TEST(DownloadRangeDialogs, WarningColumnsInBothRangeForms) {
  CContDownLoadWarningDlg seconds(nullptr, true);
  seconds.OnInitDialog();
  EXPECT_EQ(Headers(*seconds.List()), (QStringList{"Name", "CAMERA", "Seg", "Block", "Rec. Top[sec]", "Rec. Bottom[sec]",
                                                   "Save Start[sec]", "Save End[sec]"}));
  CContDownLoadWarningDlg frames(nullptr, false);
  frames.OnInitDialog();
  EXPECT_EQ(Headers(*frames.List()), (QStringList{"Name", "CAMERA", "Seg", "Block", "Rec. Top[F]", "Rec. Bottom[F]",
                                                  "Save. Start[F]", "Save. End[F]"}));
  EXPECT_EQ(frames.List()->objectName(), "1528");
  EXPECT_EQ(frames.List()->topLevelItemCount(), 0);  // no rows: an empty list
}

TEST(DownloadRangeDialogs, WarningRowsKeepWholeTexts) {
  CContDownLoadWarningDlg dialog(nullptr, true);
  const std::string longName(300, 'n');
  dialog.AddRow({longName, "3", "2", "1", "-1.000000", "4.000000", "-2.000000", "5.000000"});
  dialog.AddRow({"CamB", "0", "1", "1", "0.0", "1.0", "0.5", "2.0"});
  dialog.show();
  ASSERT_EQ(dialog.List()->topLevelItemCount(), 2);
  EXPECT_EQ(dialog.List()->topLevelItem(0)->text(0).toStdString(), longName);
  EXPECT_EQ(dialog.List()->topLevelItem(1)->text(7), "2.0");
  SaveScreenshot(dialog, "range_warning.png");
  dialog.findChild<QPushButton*>("2")->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  dialog.show();
  dialog.findChild<QPushButton*>("1")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.List()->topLevelItemCount(), 2);  // showing again does not repeat the rows
}

class Owner : public IDownloadStopOwner {
 public:
  void DisableDownloadControls() override { ++disabled; }
  void EnableCancel() override { ++cancelEnabled; }
  int disabled = 0;
  int cancelEnabled = 0;
};

TEST(DownloadRangeDialogs, InterruptionAnswers) {
  struct Case {
    const char* button;
    int choice;
    int result;
    int disabled, cancelEnabled;
  };
  const Case cases[] = {
      {"1500", CContDownLoadStopDlg::kStopAfterScene, QDialog::Accepted, 1, 0},
      {"1501", CContDownLoadStopDlg::kStopNow, QDialog::Accepted, 1, 0},
      {"2", CContDownLoadStopDlg::kGoOn, QDialog::Rejected, 0, 1},
  };
  for (const Case& c : cases) {
    Owner owner;
    CContDownLoadStopDlg dialog(nullptr, &owner);
    EXPECT_EQ(dialog.choice, 0);
    dialog.show();
    if (std::string(c.button) == "1500") SaveScreenshot(dialog, "download_interruption.png");
    dialog.findChild<QPushButton*>(c.button)->click();
    EXPECT_EQ(dialog.choice, c.choice) << c.button;
    EXPECT_EQ(dialog.result(), c.result) << c.button;
    EXPECT_EQ(owner.disabled, c.disabled) << c.button;
    EXPECT_EQ(owner.cancelEnabled, c.cancelEnabled) << c.button;
    EXPECT_FALSE(dialog.isVisible());
  }
  // Without an owner the answers still work.
  CContDownLoadStopDlg alone;
  alone.OnInterruptionSoon();
  EXPECT_EQ(alone.choice, CContDownLoadStopDlg::kStopNow);
  alone.reject();  // Escape
}

// The question speaks the session's language: its caption, text and buttons come from the
// string table.
TEST(DownloadRangeDialogs, InterruptionQuestionInTheSessionsLanguage) {
  struct Case {
    LangId lang;
    const char *caption, *text, *now, *soon, *cancel;
  };
  const Case cases[] = {
      {kLangEnglish, "Download interruption", "Is download interrupted?", "Interruption", "Interruption soon", "Cancel"},
      {kLangJapanese, "ダウンロードの中断", "ダウンロードを中断しますか?", "中断", "すぐに中断", "キャンセル"},
  };
  const LangId before = CurrentLanguage();
  for (const Case& c : cases) {
    ASSERT_TRUE(SetCurrentLanguage(c.lang));
    CContDownLoadStopDlg dialog;
    EXPECT_EQ(dialog.windowTitle().toStdString(), c.caption);
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
    EXPECT_EQ(labels, QStringList{QString::fromUtf8(c.text)});
    EXPECT_EQ(dialog.findChild<QPushButton*>("1500")->text().toStdString(), c.now);
    EXPECT_EQ(dialog.findChild<QPushButton*>("1501")->text().toStdString(), c.soon);
    EXPECT_EQ(dialog.findChild<QPushButton*>("2")->text().toStdString(), c.cancel);
    if (c.lang == kLangJapanese) {
      dialog.show();
      SaveScreenshot(dialog, "download_interruption_japanese.png");
    }
  }
  SetCurrentLanguage(before);
}

}  // namespace
}  // namespace pelmora
