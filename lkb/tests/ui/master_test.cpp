// The main window: its two layouts, open requests and copy-data requests, the take-over by a
// later start, the end with the last video window, Close Session, minimising with the video
// windows, and the playback bar over two windows of different frame rates.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <chrono>
#include <thread>

#include "common/ui/testing/WindowCatalogue.h"
#include "lkb/tests/ui/Fixtures.h"
#include "lkb/core/PPRegistry.h"
#include "lkb/ui/Master.h"
#include "lkb/ui/SelectionTrackBar.h"
#include "lkb/ui/Texts.h"
#include "lkb/ui/VideoForm.h"
#include "platform/window/MessageBox.h"
#include "platform/window/ProgramLink.h"

namespace lkb {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

std::vector<uint8_t> request(const std::string& path) {
  std::vector<uint8_t> data(path.begin(), path.end());
  data.push_back(0);
  return data;
}

class MasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::isolate(program, folder.path());
    media = folder.path() / "media";
    shot = testing::writeSequence(media, "shot", 4, 160, 120);
  }

  TempFolder folder;
  LkbProgram program;
  fs::path media;
  fs::path shot;
  platform::window::MessageBoxScript boxes;
};

TEST_F(MasterTest, CompactAndNormalLayouts) {
  TMaster master(program);
  master.show();
  EXPECT_EQ(master.windowTitle(), "L.K.B. Measurement");
  EXPECT_EQ(master.size(), QSize(733, 410));
  EXPECT_TRUE(master.menuBar()->isVisible());
  EXPECT_TRUE(master.fileForm()->isVisible());
  master.grab().save(
      QString::fromStdString((testing::outputFolder() / "main_window_normal.png").string()));

  ASSERT_TRUE(master.takeOver("pelmora-ack"));
  EXPECT_TRUE(master.compact());
  EXPECT_EQ(master.size(), QSize(653, 83));
  EXPECT_FALSE(master.menuBar()->isVisible());
  EXPECT_FALSE(master.fileForm()->isVisible());
  EXPECT_EQ(master.minimumSize(), master.maximumSize());
  master.grab().save(
      QString::fromStdString((testing::outputFolder() / "main_window_compact.png").string()));

  // A start by hand clears the acknowledge link again; an overlong link name is refused.
  EXPECT_FALSE(master.takeOver(std::string(kMaxAckNameBytes + 1, 'x')));
  EXPECT_TRUE(master.compact());
  ASSERT_TRUE(master.takeOver(""));
  EXPECT_FALSE(master.compact());
  EXPECT_EQ(master.size(), QSize(733, 410));
}

// The first start has no settings key and says so; Preferences and OK make it, and the next
// start reads the settings without a word.
TEST_F(MasterTest, SettingsMadeByPreferencesAreReadAtTheNextStart) {
  const std::string missing = "Cannot read keySoftware\\Trevane\\LKB\\";
  {
    TMaster master(program);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, missing);
    TpreDialog prefs(master);
    prefs.speed()->setValue(120);
    prefs.findChild<QPushButton*>("OKButton")->click();
    // Preferences' OK wrote the settings: they are in the store while the program still runs.
    TPPRegistry stored;
    ASSERT_TRUE(readRegistry(stored, {}));
    EXPECT_EQ(stored.GSpeed, 120);
  }
  boxes.clear();
  LkbProgram next;
  testing::isolate(next, folder.path());
  TMaster master(next);
  EXPECT_TRUE(boxes.calls().empty()) << boxes.calls()[0].text;
  EXPECT_EQ(next.registry.GSpeed, 120);
}

// "Skip Frame to Maintain Speed" and a folder typed into Preferences, clicked and typed as a user
// does, are what the next start reads; a typed folder that does not exist is refused.
TEST_F(MasterTest, SkipFramesAndATypedFolderAreKeptAcrossARestart) {
  const fs::path shots = folder.path() / "shots";
  fs::create_directories(shots);
  {
    TMaster master(program);
    TpreDialog prefs(master);
    boxes.clear();  // the first start's: no settings yet
    prefs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&prefs));
    QTest::mouseClick(prefs.skip(), Qt::LeftButton, {}, QPoint(5, prefs.skip()->height() / 2));
    EXPECT_TRUE(master.program().skipFrames);
    auto* edit = prefs.findChild<QLineEdit*>("FolderEdit");
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString((folder.path() / "nowhere").string()));
    QTest::mouseClick(prefs.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, text(kTextDoesNotExist).arg(QString::fromStdString((folder.path() / "nowhere").string())).toStdString());
    EXPECT_TRUE(prefs.isVisible()) << "the dialog stays for a folder that does not exist";
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(shots.string()));
    QTest::mouseClick(prefs.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    EXPECT_FALSE(prefs.isVisible());
  }
  boxes.clear();
  LkbProgram next;
  testing::isolate(next, folder.path());
  TMaster master(next);
  EXPECT_TRUE(boxes.calls().empty());
  EXPECT_TRUE(next.skipFrames);
  EXPECT_EQ(next.registry.Defdir, shots.string());
  TpreDialog prefs(master);
  EXPECT_TRUE(prefs.skip()->isChecked());
  EXPECT_EQ(prefs.findChild<QLineEdit*>("FolderEdit")->text().toStdString(), shots.string());
}

// The folder's default is none: the first start shows an empty field, which OK takes without a
// word; a folder typed in is where the open dialog starts, and a folder cleared by the user is
// none again.
TEST_F(MasterTest, ThePreferencesFolderIsEmptyByDefaultAndAClearedOneIsNoneAgain) {
  auto openDialogFolder = [](TMaster& master) {
    QString shown;
    pelmora::uitest::OnNextModal([&](QWidget& w) {
      if (auto* files = qobject_cast<QFileDialog*>(&w)) shown = files->directory().absolutePath();
      static_cast<QDialog&>(w).reject();
    });
    master.openDialog();
    return shown;
  };
  auto typeAndOk = [](TpreDialog& prefs, const QString& typed) {
    auto* edit = prefs.findChild<QLineEdit*>("FolderEdit");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, typed);
    QTest::mouseClick(prefs.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
  };
  TMaster master(program);
  {
    TpreDialog prefs(master);
    boxes.clear();  // the first start's and the dialog's reading: no settings yet
    prefs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&prefs));
    EXPECT_EQ(prefs.findChild<QLineEdit*>("FolderEdit")->text(), "");
    QTest::mouseClick(prefs.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    EXPECT_FALSE(prefs.isVisible());
  }
  EXPECT_TRUE(boxes.calls().empty()) << boxes.calls()[0].text;
  TPPRegistry stored;
  stored.Defdir = "unread";
  ASSERT_TRUE(readRegistry(stored, {}));
  EXPECT_EQ(stored.Defdir, "");

  // A folder typed in, then cleared again.
  {
    TpreDialog prefs(master);
    prefs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&prefs));
    typeAndOk(prefs, QString::fromStdString(media.string()));
    EXPECT_FALSE(prefs.isVisible());
  }
  EXPECT_EQ(openDialogFolder(master), QString::fromStdString(media.string()));
  {
    TpreDialog prefs(master);
    prefs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&prefs));
    EXPECT_EQ(prefs.findChild<QLineEdit*>("FolderEdit")->text().toStdString(), media.string());
    typeAndOk(prefs, "");
    EXPECT_FALSE(prefs.isVisible());
  }
  EXPECT_TRUE(boxes.calls().empty()) << boxes.calls()[0].text;
  ASSERT_TRUE(readRegistry(stored, {}));
  EXPECT_EQ(stored.Defdir, "");
  EXPECT_EQ(master.program().registry.Defdir, "");
}

TEST_F(MasterTest, PreferencesAboutAndJapaneseCaptions) {
  platform::registry::Key key;
  ASSERT_EQ(platform::registry::createKey(platform::registry::Root::LocalMachine,
                                          "Software\\Trevane\\LKB", key),
            platform::registry::kSuccess);
  // The stored folder must exist: OK refuses a folder that does not.
  const std::string stored_folder = folder.path().string();
  ASSERT_TRUE(writeRegistry(TPPRegistry{stored_folder, 2, 100, 1, 3}, {}));
  TMaster master(program);
  EXPECT_EQ(master.playTimer()->interval(), 10);
  {
    TpreDialog prefs(master);
    prefs.speed()->setValue(0);  // counts as 1
    EXPECT_EQ(master.playTimer()->interval(), 1000);
    prefs.speed()->setValue(250);
    EXPECT_EQ(master.playTimer()->interval(), 4);
    prefs.reject();  // in effect for this run, not written
  }
  TPPRegistry stored;
  ASSERT_TRUE(readRegistry(stored, {}));
  EXPECT_EQ(stored.GSpeed, 100);
  {
    TpreDialog prefs(master);
    prefs.speed()->setValue(500);
    prefs.findChild<QPushButton*>("OKButton")->click();
  }
  ASSERT_TRUE(readRegistry(stored, {}));
  EXPECT_EQ(stored.GSpeed, 500);
  EXPECT_EQ(stored.Defdir, stored_folder);

  // Skipping: clearing the box plays every frame again at once, and the first tick after
  // "Play" measures from the start of play, not from the last time the bar played.
  {
    TpreDialog prefs(master);
    prefs.speed()->setValue(25);
    prefs.skip()->setChecked(true);
    GlobalPlayback& pb = master.playback();
    pb.play(true);
    pb.tick(400);
    EXPECT_EQ(pb.skipMultiplier(), 10);
    prefs.skip()->setChecked(false);
    EXPECT_EQ(pb.skipMultiplier(), 1);
    pb.stop();

    prefs.skip()->setChecked(true);
    QTest::qWait(600);
    master.vidToolbar()->findChild<QToolButton*>("PlayButton")->click();
    QElapsedTimer clock;
    clock.start();
    while (master.playTimer()->isActive() && clock.elapsed() < 5000)  // one tick: no range
      QApplication::processEvents(QEventLoop::AllEvents, 5);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(master.playTimer()->isActive());
    EXPECT_LE(pb.skipMultiplier(), 4);
    prefs.skip()->setChecked(false);
    prefs.reject();
  }

  TAboutform about(&master);
  EXPECT_EQ(about.findChild<QLabel*>("VersionLabel")->text(), "Version 1.0");
  EXPECT_EQ(about.findChild<QPushButton*>("WebButton"), nullptr);  // no address configured
  about.grab().save(QString::fromStdString((testing::outputFolder() / "about_box.png").string()));

  const int language = textLanguage();
  setTextLanguage(1041);
  EXPECT_EQ(text(kTextTitle).toStdString(), "L.K.B. 計測");
  setTextLanguage(1033);
  EXPECT_EQ(text(kTextTitle), "L.K.B. Measurement");
  setTextLanguage(language);
}

TEST_F(MasterTest, CopyDataAnswersWhetherAWindowWillOpen) {
  TMaster master(program);
  const fs::path notes = media / "notes.txt";
  testing::writeText(notes, "text");
  const fs::path jobWithout = media / "job1.INI";
  testing::writeText(jobWithout, "[GENERAL]\nFNO=2\n");
  const fs::path job = media / "job2.ini";
  testing::writeText(job, "[GENERAL]\nFILE=" + shot.string() + "\nFNO=2\n");
  const std::string missing = (media / "gone.bmp").string();
  const fs::path jobMissing = media / "job3.ini";
  testing::writeText(jobMissing, "[GENERAL]\nFILE=" + missing + "\n");

  const struct {
    std::string path;
    uint32_t tag;
    int reply;
    size_t windows;
  } cases[] = {
      {shot.string(), kCopyDataTag, 1, 1},
      {notes.string(), kCopyDataTag, 0, 1},
      {jobWithout.string(), kCopyDataTag, 0, 1},
      {jobMissing.string(), kCopyDataTag, 0, 1},
      {job.string(), kCopyDataTag, 1, 2},
      {missing, kCopyDataTag, 0, 2},
      {shot.string(), 0x12345678, 0, 2},
      {"/" + std::string(kMaxCopyDataPathBytes + 10, 'a'), kCopyDataTag, 0, 2},
  };
  for (const auto& c : cases) {
    const auto data = request(c.path);
    EXPECT_EQ(master.copyData(c.tag, data), c.reply) << c.path.substr(0, 80);
    QApplication::processEvents();  // the window opens once the sender has its answer
    EXPECT_EQ(master.videoForms().size(), c.windows) << c.path.substr(0, 80);
  }
  ASSERT_EQ(master.videoForms().size(), 2u);
  EXPECT_EQ(master.videoForms()[1]->currentIndex(), 2);  // FNO of the job file
  bool missingShown = false;
  for (const auto& call : boxes.calls()) missingShown |= call.text == missing + " doesn't exist.";
  EXPECT_TRUE(missingShown);
  // The second window is placed 32 pixels right of the first (and below it, as far as the
  // screen lets it).
  EXPECT_EQ(master.videoForms()[1]->x() - master.videoForms()[0]->x(), 32);
}

// Sends over the program link from another thread while this one runs the event loop.
std::optional<int64_t> sendFromPeer(const std::string& caption,
                                    const platform::window::LinkMessage& m) {
  std::optional<int64_t> result;
  std::atomic<bool> done{false};
  std::thread peer([&] {
    result = platform::window::SendLinkMessage(caption, m, 3000);
    done = true;
  });
  while (!done) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  peer.join();
  QApplication::processEvents();
  return result;
}

TEST_F(MasterTest, ProgramLinkTakesCopyDataAndTakeOverFromThisUserOnly) {
  ::setenv("XDG_RUNTIME_DIR", (folder.path() / "run").c_str(), 1);
  fs::create_directories(folder.path() / "run");
  fs::permissions(folder.path() / "run", fs::perms::owner_all);
  TMaster master(program);
  ASSERT_TRUE(master.listenLink()) << master.link()->error();
  EXPECT_EQ(platform::window::FindLinkWindows("L.K.B. "),
            std::vector<std::string>{"L.K.B. Measurement"});

  platform::window::LinkMessage copy;
  copy.message = platform::window::kWmCopyData;
  copy.dwData = kCopyDataTag;
  copy.data = QByteArray::fromStdString(shot.string());
  copy.data.append('\0');
  EXPECT_EQ(sendFromPeer("L.K.B. Measurement", copy), 1);
  EXPECT_EQ(master.videoForms().size(), 1u);

  copy.data = QByteArray(5000, 'a');
  copy.data.append('\0');
  EXPECT_EQ(sendFromPeer("L.K.B. Measurement", copy), 0);

  platform::window::LinkMessage takeOver;
  takeOver.message = kMessageTakeOver;
  takeOver.data = "pelmora-answer";
  EXPECT_EQ(sendFromPeer("L.K.B. Measurement", takeOver), 1);
  EXPECT_EQ(master.ackName(), "pelmora-answer");
  takeOver.data = QByteArray(kMaxAckNameBytes + 1, 'x');
  EXPECT_EQ(sendFromPeer("L.K.B. Measurement", takeOver), 0);
  EXPECT_EQ(master.ackName(), "pelmora-answer");

  // A peer that is not the expected user is refused before anything is read.
  master.link()->peerCheck = [](int fd) {
    return platform::window::PeerIsUser(fd, static_cast<unsigned>(::geteuid()) + 1);
  };
  EXPECT_EQ(sendFromPeer("L.K.B. Measurement", copy), std::nullopt);
  master.close();
  ::unsetenv("XDG_RUNTIME_DIR");
}

TEST_F(MasterTest, UserIniKeepsTheLastClosedWindow) {
  const fs::path other = testing::writeSequence(media, "other", 2, 160, 120);
  TMaster master(program);
  TVideoForm* a = master.openPath(shot.string());
  TVideoForm* b = master.openPath(other.string());
  ASSERT_TRUE(a && b);
  b->resize(700, 500);
  a->close();
  b->close();
  UserSettings s;
  ASSERT_TRUE(readUserIni(program.iniFolder, IniPart::All, s, "other_0000.bmp"));
  EXPECT_EQ(s.fileName, "other_0000.bmp");
  EXPECT_EQ(s.width, 700);
  EXPECT_EQ(s.height, 500);
  // The same file opens again at the stored size.
  TVideoForm* again = master.openPath(other.string());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->size(), QSize(700, 500));
}

TEST_F(MasterTest, LastVideoWindowEndsAnLkbWithAnAcknowledgeLink) {
  TMaster master(program);
  master.setAck("pelmora-ack");
  master.applyLayout();
  master.show();
  QSignalSpy ended(&master, &TMaster::lastVideoClosedWithAck);
  TVideoForm* a = master.openPath(shot.string());
  TVideoForm* b = master.openPath(shot.string());
  ASSERT_TRUE(a && b);
  b->close();
  EXPECT_EQ(ended.count(), 0);
  a->close();
  EXPECT_EQ(ended.count(), 1);
  QApplication::processEvents();
  EXPECT_FALSE(master.isVisible());
}

TEST_F(MasterTest, CloseSessionClosesTheLastOpenedAndMinimiseKeepsHiddenWindowsHidden) {
  TMaster master(program);
  master.show();
  master.closeSession();  // nothing open: nothing happens
  std::vector<TVideoForm*> forms;
  for (int i = 0; i < 3; ++i) forms.push_back(master.openPath(shot.string()));
  master.closeSession();
  ASSERT_EQ(master.videoForms().size(), 2u);
  EXPECT_EQ(master.videoForms()[0], forms[0]);
  EXPECT_EQ(master.videoForms()[1], forms[1]);

  forms[1]->hide();
  master.setWindowState(Qt::WindowMinimized);
  QApplication::processEvents();
  EXPECT_FALSE(forms[0]->isVisible());
  master.setWindowState(Qt::WindowNoState);
  QApplication::processEvents();
  EXPECT_TRUE(forms[0]->isVisible());
  EXPECT_FALSE(forms[1]->isVisible());
}

TEST_F(MasterTest, PlaybackBarOverWindowsOfTwoFrameRates) {
  const fs::path a = testing::writeSequence(media / "a", "a", 1000, 8, 8);
  testing::writeText(media / "a" / "a_bmp.txt",
                     "File T0 : 0\r\nConversion Range : -100 -> 899\r\nFrame_Rate: 1000\r\n");
  const fs::path b = testing::writeSequence(media / "b", "b", 10, 8, 8);
  testing::writeText(media / "b" / "b_bmp.txt", "Conversion Range : 0 -> 9\r\nFrame_Rate: 500\r\n");
  TMaster master(program);
  TVideoForm* fa = master.openPath(a.string());
  ASSERT_NE(fa, nullptr);
  EXPECT_EQ(fa->timeBase().frameOffset, -100);
  SelectionTrackBar* bar = master.vidToolbar()->trackBar();
  EXPECT_EQ(bar->minimum(), -100);
  EXPECT_EQ(bar->maximum(), 900);
  TVideoForm* fb = master.openPath(b.string());
  ASSERT_NE(fb, nullptr);
  EXPECT_FLOAT_EQ(master.playback().step(), 0.001f);
  EXPECT_EQ(bar->minimum(), -100);
  EXPECT_EQ(bar->maximum(), 900);

  GlobalPlayback& pb = master.playback();
  pb.setTime(0);
  std::vector<int> shown;
  for (int k = 0; k < 6; ++k) {
    shown.push_back(fb->currentIndex());
    pb.stepForward();
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 1, 2, 2}));
  EXPECT_EQ(fa->currentIndex(), 106);
  EXPECT_EQ(bar->value(), 6);
  EXPECT_EQ(master.vidToolbar()->timeLabel()->text(), "0.006");

  // The loop wraps from its out time to its in time.
  pb.setTime(0.010f);
  master.vidToolbar()->findChild<QToolButton*>("LoopInButton")->click();
  pb.setTime(0.013f);
  master.vidToolbar()->findChild<QToolButton*>("LoopOutButton")->click();
  master.vidToolbar()->findChild<QToolButton*>("PlayButton")->click();
  EXPECT_TRUE(master.playTimer()->isActive());
  std::vector<int> positions;
  for (int i = 0; i < 5; ++i) {
    pb.tick();
    positions.push_back(pb.barPosition());
  }
  EXPECT_EQ(positions, (std::vector<int>{10, 11, 12, 13, 10}));
  // The bar shows the loop as its selection, from the in position to the out position.
  EXPECT_EQ(bar->selStart(), 10);
  EXPECT_EQ(bar->selEnd(), 13);
  EXPECT_TRUE(bar->selectionShown());
  master.vidToolbar()->findChild<QToolButton*>("ClearLoopButton")->click();
  EXPECT_EQ(bar->selStart(), 0);
  EXPECT_EQ(bar->selEnd(), 0);
  EXPECT_FALSE(bar->selectionShown());

  // A wider loop for the picture of the bar.
  pb.stop();
  pb.setTime(0.1f);
  master.vidToolbar()->findChild<QToolButton*>("LoopInButton")->click();
  pb.setTime(0.6f);
  master.vidToolbar()->findChild<QToolButton*>("LoopOutButton")->click();
  EXPECT_EQ(bar->selStart(), 100);
  EXPECT_EQ(bar->selEnd(), 600);
  master.vidToolbar()->resize(663, master.vidToolbar()->sizeHint().height());
  master.vidToolbar()->grab().save(
      QString::fromStdString((testing::outputFolder() / "playback_bar_loop.png").string()));
  master.vidToolbar()->findChild<QToolButton*>("ClearLoopButton")->click();

  // Play stops after the tick that passes the end.
  pb.moveBar(899);
  pb.play(true);
  pb.tick();
  EXPECT_TRUE(pb.playing());
  EXPECT_EQ(pb.barPosition(), 900);
  pb.tick();
  EXPECT_FALSE(pb.playing());
  EXPECT_EQ(fa->currentIndex(), 999);

  // A window that plays on its own no longer follows; Synchronize takes it back.
  fb->stepLocal(true);
  const int free = fb->currentIndex();
  pb.setTime(0);
  EXPECT_EQ(fb->currentIndex(), free);
  EXPECT_EQ(fa->currentIndex(), 100);
  fb->synchronize();
  EXPECT_EQ(fb->currentIndex(), 0);

  // Time Zero Frame takes every window to its time-zero frame.
  master.vidToolbar()->findChild<QToolButton*>("TimeZeroButton")->click();
  EXPECT_EQ(fa->currentIndex(), 100);
  EXPECT_EQ(pb.time(), 0.0f);
}

}  // namespace
}  // namespace lkb
