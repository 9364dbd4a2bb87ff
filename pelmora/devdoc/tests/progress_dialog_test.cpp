// The progress window of one camera's save with a stepped clock: remaining time, percentage,
// both size forms, a total of 0, the cancel requests and an owner that takes the reports.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "pelmora/devdoc/DownloadProgressDlg.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

void SaveScreenshot(QWidget& widget, const std::string& name) {
  const char* folder = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (!folder) return;
  std::filesystem::create_directories(folder);
  widget.grab().save(QString::fromStdString((std::filesystem::path(folder) / name).string()));
}

struct Clock {
  uint32_t now = 5000;
  CPkvdDloadDlg::TickFn Fn() {
    return [this] { return now; };
  }
};

QPushButton* ButtonOf(QWidget& dialog, const char* id) { return dialog.findChild<QPushButton*>(id); }

TEST(DownloadProgress, RemainingTimeAndPercent) {
  Clock clock;
  SceneParam scene;
  scene.overwrite = 1;
  CPkvdDloadDlg dialog(&scene, nullptr, clock.Fn());
  dialog.CreateModeless(0, 100, "Downloading... [CamA]", "ID:7  NickName:CamA");
  dialog.SetRangeText("+00000000 TO +00000999");
  dialog.SetTotalSize("2097152");
  dialog.EnableCancel(true);
  EXPECT_EQ(dialog.totalText, "2.0 MB");

  clock.now += 500;  // within the first second: no estimate yet
  dialog.UpdateProgress("524288");
  EXPECT_EQ(dialog.remainingText, "");
  EXPECT_EQ(dialog.percentText, "25%");
  EXPECT_EQ(dialog.doneText, "0.5 MB");

  clock.now += 49500;  // 50 s for a quarter: 150 s to go
  dialog.UpdateProgress("524288");
  EXPECT_EQ(dialog.remainingText, "2min 30sec remaining");
  EXPECT_TRUE(ButtonOf(dialog, "2")->isEnabled());
  dialog.show();
  SaveScreenshot(dialog, "download_progress.png");

  dialog.UpdateProgress("2097152");
  EXPECT_EQ(dialog.percentText, "100%");
  EXPECT_FALSE(ButtonOf(dialog, "2")->isEnabled());
  EXPECT_FALSE(dialog.findChild<QLabel*>("2147")->isHidden());
}

TEST(DownloadProgress, NothingDoneOrNothingToDo) {
  Clock clock;
  CPkvdDloadDlg dialog(nullptr, nullptr, clock.Fn());
  dialog.CreateModeless(0, 100, "", "");
  dialog.SetTotalSize("0");
  clock.now += 5000;
  dialog.UpdateProgress("0");
  EXPECT_EQ(dialog.percentText, "0%");
  EXPECT_EQ(dialog.remainingText, "");
  dialog.SetTotalSize("not a number");
  EXPECT_EQ(dialog.totalText, "0.0 MB");
  EXPECT_TRUE(dialog.findChild<QLabel*>("2147")->isHidden());
}

TEST(DownloadProgress, ConvertingFormShowsCountsAndConvertedSize) {
  Clock clock;
  CFcDloadDlg dialog(nullptr, nullptr, clock.Fn());
  dialog.CreateModeless(0, 100, "", "");
  dialog.SetTotalSize("5000000000");
  EXPECT_EQ(dialog.totalText, "5000000000");
  dialog.UpdateProgress("4294967296");  // a 64-bit count stays whole
  EXPECT_EQ(dialog.doneText, "4294967296");
  EXPECT_EQ(dialog.percentText, "85%");
  dialog.SetConvertedSize("1572864");
  EXPECT_EQ(dialog.ConvertedText(), "1.5 MB");
}

TEST(DownloadProgress, CancelRequests) {
  CPkvdDloadDlg one(nullptr);
  one.CreateModeless(0, 100, "", "");
  ButtonOf(one, "2")->click();
  EXPECT_EQ(one.cancelRequested, 1);
  EXPECT_EQ(one.allCancelRequested, 0);
  EXPECT_FALSE(ButtonOf(one, "3")->isEnabled());

  CPkvdDloadDlg all(nullptr);
  all.CreateModeless(0, 100, "", "");
  ButtonOf(all, "3")->click();
  EXPECT_EQ(all.cancelRequested, 1);
  EXPECT_EQ(all.allCancelRequested, 1);
  EXPECT_FALSE(ButtonOf(all, "2")->isEnabled());
  EXPECT_FALSE(ButtonOf(all, "3")->isEnabled());

  // The title bar's close is greyed: closing the window asks for nothing and leaves it open.
  CPkvdDloadDlg shown(nullptr);
  shown.CreateModeless(0, 100, "", "");
  shown.show();
  EXPECT_FALSE(shown.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(shown.close());
  EXPECT_TRUE(shown.isVisible());
  EXPECT_EQ(shown.cancelRequested, 0);
  EXPECT_EQ(shown.allCancelRequested, 0);
  EXPECT_TRUE(ButtonOf(shown, "2")->isEnabled());

  CPkvdDloadDlg hidden(nullptr);
  hidden.SetHideAllCancel(1);
  hidden.CreateModeless(0, 100, "", "");
  EXPECT_TRUE(ButtonOf(hidden, "3")->isHidden());
}

class Owner : public IDownloadProgressOwner {
 public:
  bool IsWindowAlive() const override { return alive; }
  void AddProgressWindow(CPkvdDloadDlg*) override { ++windows; }
  int SceneIndexOf(const SceneParam*) const override { return index; }
  void ReportProgress(int kind, int sceneIndex, int percent, const std::string& remaining) override {
    reports.push_back({kind, sceneIndex, percent});
  }
  bool alive = true;
  int index = 1;
  int windows = 0;
  std::vector<std::array<int, 3>> reports;
};

TEST(DownloadProgress, OwnerTakesTheReports) {
  Clock clock;
  Owner owner;
  CPkvdDloadDlg dialog(nullptr, nullptr, clock.Fn());
  dialog.CreateModeless(0, 100, "", "");
  dialog.AttachToOwner(&owner);
  EXPECT_EQ(owner.windows, 1);
  dialog.SetTotalSize("1000");
  dialog.UpdateProgress("1");  // 0 per cent is reported as 1
  dialog.UpdateProgress("500");
  ASSERT_EQ(owner.reports.size(), 2u);
  EXPECT_EQ(owner.reports[0], (std::array<int, 3>{2, 1, 1}));
  EXPECT_EQ(owner.reports[1], (std::array<int, 3>{2, 1, 50}));
  owner.index = -1;  // a scene outside the download: nothing sent
  dialog.UpdateProgress("600");
  owner.alive = false;
  dialog.UpdateProgress("700");
  EXPECT_EQ(owner.reports.size(), 2u);
  dialog.RequestStopNow();
  EXPECT_EQ(dialog.stopNowRequested, 1);
}

// The caption, identification and range texts the camera's child frame writes into the window.
TEST(DownloadProgressTexts, CaptionIdentificationAndRangeInBothLanguages) {
  struct Case {
    LangId language;
    std::string caption, cameraOfMany, ident, blocks, frames;
  };
  const Case cases[] = {
      {kLangEnglish, "Downloading... [CamA]", "[2/5] Downloading... [CamA]", "ID:C03  NickName:CamA",
       "1 : -00000010 TO 2 : +00000200", "-00000010 TO +00000200"},
      {kLangJapanese, "ダウンロード中... [CamA]", "[2/5] ダウンロード中... [CamA]", "ID:C03  ニックネーム:CamA",
       "1 : -00000010 TO 2 : +00000200", "-00000010 TO +00000200"},
  };
  for (const Case& c : cases) {
    SetCurrentLanguage(c.language);
    EXPECT_EQ(FormatText(LoadString(4078).c_str(), "CamA"), c.caption) << c.language;
    EXPECT_EQ(FormatText(LoadString(22).c_str(), 2, 5, "CamA"), c.cameraOfMany) << c.language;
    EXPECT_EQ(FormatText(LoadString(23).c_str(), "C03", "CamA"), c.ident) << c.language;
    EXPECT_EQ(FormatText(LoadString(517).c_str(), 1, -10L, 2, 200L), c.blocks) << c.language;
    EXPECT_EQ(FormatText(LoadString(24).c_str(), -10L, 200L), c.frames) << c.language;
  }
  SetCurrentLanguage(kLangEnglish);
}

}  // namespace
}  // namespace pelmora
