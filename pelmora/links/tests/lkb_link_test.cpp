// The measurement program link with a fake LKB program: started with "/ack <link>" in its own
// folder without inherited descriptors, its ready message answered by the hand-over of a
// written information file (golden text) noted in the history; a running LKB found through
// /proc; an earlier information file handed over unchanged; hand-overs within one second kept
// apart; failures told, the history line kept even when the folder failed; the history dialog.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QPushButton>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/ui/UiHooks.h"
#include "pelmora/links/LkbHistoryDlg.h"
#include "pelmora/links/LkbLink.h"
#include "pelmora/links/tests/LinksTestEnv.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora::links_test {
namespace {

namespace fs = std::filesystem;
namespace pw = platform::window;

constexpr int kLkbWaitMs = 15000;

size_t CountLines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST(CLkbLink, StartsLkbAndHandsOverAWrittenInformationFile) {
  const std::string docs = FreshFolder("lkb-docs");
  const std::string log = FreshFolder("lkb-log") + "fake.log";
  ::setenv("FAKE_LKB_LOG", log.c_str(), 1);
  // The fake LKB under a name of this test's own: a running program of the same name, such as
  // the fake of a test run beside this one, would count as this link's LKB already up.
  const std::string name = "lkb_start_" + std::to_string(::getpid());
  const std::string program = FreshFolder("lkb-program") + name;
  fs::copy_file(TVX_LINKS_FAKE_LKB, program);
  CLkbLink link(program, "L.K.B.");
  link.documentsFolder = docs;
  ASSERT_TRUE(link.SettingsUsable());
  int ready = 0;
  link.onReady = [&] {
    ++ready;
    link.HandOverToLkb("clip", 42, nullptr);
  };
  pw::MessageBoxScript boxes;
  // A descriptor without close-on-exec that LKB must not inherit.
  const int leak = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(leak, 0);
  ASSERT_TRUE(link.LaunchLkb("/data/shots/clip.avi"));
  ::close(leak);
  ASSERT_TRUE(PumpUntil([&] { return ReadText(log).find("PATH ") != std::string::npos; }, kLkbWaitMs))
      << ReadText(log);
  EXPECT_EQ(ready, 1);
  EXPECT_TRUE(boxes.calls().empty());

  const std::string info = link.LastWrittenFile();
  ASSERT_FALSE(info.empty());
  EXPECT_EQ(fs::path(info).parent_path().string() + "/", docs + "lkb_history/");
  EXPECT_EQ(fs::path(info).filename().string().rfind("clip_", 0), 0u);
  EXPECT_EQ(fs::path(info).extension(), ".ini");
  EXPECT_EQ(ReadText(info), "[GENERAL]\nFILE=/data/shots/clip.avi\nFCV=\nFNO=42\n");
  EXPECT_EQ(ReadText(docs + "lkb_history/lkb_history.txt"), "/data/shots/clip.avi," + info + "\n");
  EXPECT_EQ(ReadText(log), "FDS\nCWD " + fs::path(program).parent_path().string() + "\nACK " + link.AnswerLink() +
                               "\nPATH " + info + "\n");
  EXPECT_TRUE(link.InformationFile().empty());
  fs::copy_file(info, OutputFolder() + "lkb-information.ini", fs::copy_options::overwrite_existing);

  // While it runs, LKB is found by its file name, in any letter case.
  std::string upper = name;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  EXPECT_NE(CLkbLink::FindRunningProgram(upper), 0);
  EXPECT_EQ(CLkbLink::FindRunningProgram("no_such_program"), 0);

  // Init starts the link again: new settings, no recording and no file of the hand-over kept.
  ASSERT_FALSE(link.LastWrittenFile().empty());
  link.Init("", "L.K.B.");
  EXPECT_FALSE(link.SettingsUsable());
  EXPECT_TRUE(link.RecordingPath().empty());
  EXPECT_TRUE(link.LastWrittenFile().empty());
  link.Init(program, "L.K.B.");
  EXPECT_TRUE(link.SettingsUsable());
  ::unsetenv("FAKE_LKB_LOG");
}

// A link whose "LKB" is this test program, so it counts as running and the ready message comes
// from the link itself; no LKB window answers, so nothing is sent.
struct RunningLkb {
  // The test program under its own name in a folder of the test's (where FCV/ is made).
  static std::string ProgramPath(const std::string& name) {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const std::string path = FreshFolder(name + "-program") + self.filename().string();
    fs::create_symlink(self, path);
    return path;
  }
  explicit RunningLkb(const std::string& name) : docs(FreshFolder(name)), link(ProgramPath(name), "no LKB window here") {
    link.documentsFolder = docs;
    link.onReady = [this] {
      ++ready;
      link.HandOverToLkb("shot", 7, writeFcv);
    };
  }
  std::string docs;
  CLkbLink link;
  CLkbLink::FcvWriter writeFcv;
  int ready = 0;
};

TEST(CLkbLink, HandOversOfARunningLkbAndTheHistory) {
  RunningLkb r("lkb-running");
  pw::MessageBoxScript boxes;
  ASSERT_TRUE(r.link.LaunchLkb("/rec/shot.avi"));
  ASSERT_TRUE(PumpUntil([&] { return r.ready == 1; }, kLkbWaitMs));
  const std::string first = r.link.LastWrittenFile();
  // Again at once: the history now exists and is offered; two hand-overs within one second get
  // two information files.
  std::string offered;
  r.link.chooseHistory = [&](const std::string& history, const std::string& recording, std::string& chosen) {
    offered = CLkbHistoryDlg(history, recording).Entries().back();
    chosen.clear();  // Current settings
    return 1;
  };
  ASSERT_TRUE(r.link.LaunchLkb("/rec/shot.avi"));
  ASSERT_TRUE(PumpUntil([&] { return r.ready == 2; }, kLkbWaitMs));
  const std::string second = r.link.LastWrittenFile();
  EXPECT_EQ(offered, first);
  EXPECT_NE(second, first);
  EXPECT_TRUE(fs::exists(first) && fs::exists(second));
  const std::string historyFile = r.docs + "lkb_history/lkb_history.txt";
  EXPECT_EQ(ReadText(historyFile), "/rec/shot.avi," + first + "\n/rec/shot.avi," + second + "\n");

  // An earlier information file chosen: handed over unchanged, nothing appended.
  const std::string before = ReadText(first);
  r.link.chooseHistory = [&](const std::string&, const std::string&, std::string& chosen) {
    chosen = first;
    return 1;
  };
  ASSERT_TRUE(r.link.LaunchLkb("/rec/shot.avi"));
  ASSERT_TRUE(PumpUntil([&] { return r.ready == 3; }, kLkbWaitMs));
  EXPECT_EQ(r.link.LastWrittenFile(), "");
  EXPECT_EQ(ReadText(first), before);
  EXPECT_EQ(CountLines(ReadText(historyFile)), 2u);

  // Cancelled: nothing happens.
  r.link.chooseHistory = [](const std::string&, const std::string&, std::string&) { return 2; };
  EXPECT_FALSE(r.link.LaunchLkb("/rec/shot.avi"));
  PumpUntil([] { return false; }, 50);
  EXPECT_EQ(r.ready, 3);
  EXPECT_TRUE(boxes.calls().empty());
}

TEST(CLkbLink, ConversionSettingsAndFailures) {
  RunningLkb r("lkb-fcv");
  pw::MessageBoxScript boxes;
  // A recorded file's conversion settings go to FCV/ beside the program.
  std::string fcvPath;
  r.writeFcv = [&](const std::string& path) {
    fcvPath = path;
    return false;  // could not be written: told, and the hand-over goes on
  };
  ASSERT_TRUE(r.link.LaunchLkb("/rec/a.pkv"));
  ASSERT_TRUE(PumpUntil([&] { return r.ready == 1; }, kLkbWaitMs));
  EXPECT_EQ(fs::path(fcvPath).parent_path().filename(), "FCV");
  EXPECT_EQ(ulvo::RIniFile(r.link.LastWrittenFile()).GetString("GENERAL", "FCV", ""), fcvPath);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text.rfind("As for the image quality", 0), 0u);

  // The history folder cannot be made: the history line (with no information file) is still
  // tried before the folder failure is told; nothing is handed over.
  boxes.clear();
  r.writeFcv = nullptr;
  const std::string blocked = FreshFolder("lkb-blocked") + "file";
  WriteText(blocked, "x");
  r.link.documentsFolder = blocked;
  r.link.chooseHistory = [](const std::string&, const std::string&, std::string& chosen) {
    chosen.clear();
    return 1;
  };
  ASSERT_TRUE(r.link.LaunchLkb("/rec/a.pkv"));
  ASSERT_TRUE(PumpUntil([&] { return r.ready == 2; }, kLkbWaitMs));
  ASSERT_EQ(boxes.calls().size(), 2u);
  EXPECT_EQ(boxes.calls()[0].text, "Failed to save LKB history file.");
  EXPECT_EQ(boxes.calls()[1].text, "Failed to create the folder");
  EXPECT_FALSE(fs::exists(blocked + "/lkb_history/lkb_history.txt"));
  EXPECT_EQ(r.link.InformationFile(), "");

  // A recording whose name holds a line end would put keys of its own into the information
  // file and lines of its own into the history: neither is written. The refused information
  // file alone does not stop the hand-over; the history that could not be kept is told.
  boxes.clear();
  r.link.documentsFolder = FreshFolder("lkb-line-end");
  ASSERT_TRUE(r.link.LaunchLkb("/rec/a\nFCV=/tmp/other.fcv\n.avi"));
  ASSERT_TRUE(PumpUntil([&] { return r.ready == 3; }, kLkbWaitMs));
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Failed to save LKB history file.");
  EXPECT_EQ(r.link.LastWrittenFile(), "");
  EXPECT_FALSE(fs::exists(r.link.documentsFolder + "lkb_history/lkb_history.txt"));
  EXPECT_TRUE(fs::is_empty(r.link.documentsFolder + "lkb_history"));
  EXPECT_EQ(r.link.InformationFile(), "");

  // The Measurement command: switched off, the window's own measurement runs; switched on
  // without a usable program, the setting problem is told and nothing starts.
  boxes.clear();
  int builtIn = 0;
  CLkbLink untitled(fs::canonical(TVX_LINKS_FAKE_LKB).string(), "");
  EXPECT_FALSE(untitled.RunMeasurementCommand(false, "/rec/a.pkv", [&] { ++builtIn; }));
  EXPECT_EQ(builtIn, 1);
  EXPECT_TRUE(boxes.calls().empty());
  EXPECT_FALSE(untitled.RunMeasurementCommand(true, "/rec/a.pkv", [&] { ++builtIn; }));
  EXPECT_EQ(builtIn, 1);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text.rfind("It is not possible to use L.K.B Measurement", 0), 0u);
  EXPECT_TRUE(untitled.AnswerLink().empty());

  // A program that cannot be started is told with the system's error number.
  boxes.clear();
  // (A name of its own: the suite's real LKB may be running for another test.)
  CLkbLink missing("/nonexistent/LKB_missing_" + std::to_string(::getpid()), "L.K.B.");
  missing.documentsFolder = FreshFolder("lkb-missing");
  EXPECT_FALSE(missing.SettingsUsable());
  EXPECT_FALSE(missing.LaunchLkb("/rec/a.pkv"));
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "LKB 起動失敗. GetLastError=2");
}

TEST(LkbHistoryDlg, ListsTheUsableEarlierFilesOfTheRecording) {
  const std::string folder = FreshFolder("history");
  const std::string a = folder + "a.ini", b = folder + "b.ini", fcv = folder + "a.fcv";
  WriteText(a, "[GENERAL]\nFILE=/rec/x.pkv\nFCV=" + fcv + "\nFNO=1\n");
  WriteText(b, "[GENERAL]\nFILE=/rec/x.pkv\nFCV=\nFNO=2\n");  // no conversion settings
  WriteText(fcv, "[CONV_PARAM]\n");
  const std::string history = folder + "lkb_history.txt";
  WriteText(history, "/rec/y.avi," + b + "\n/rec/x.pkv," + a + "\n/rec/x.pkv," + b + "\n/rec/x.pkv," + folder +
                         "gone.ini\n/rec/x.avi," + b + "\n/rec/x.avi," + a + "\n");

  // Other recordings only: at once "Current settings".
  std::string chosen = "unchanged";
  EXPECT_EQ(CLkbHistoryDlg(history, "/rec/z.avi").Choose(chosen), 1);
  EXPECT_EQ(chosen, "");
  // A recorded file lists only files with their conversion settings; others every existing file.
  EXPECT_EQ(CLkbHistoryDlg(history, "/rec/x.pkv").Entries(), (std::vector<std::string>{"", a}));
  EXPECT_EQ(CLkbHistoryDlg(history, "/rec/x.avi").Entries(), (std::vector<std::string>{"", b, a}));

  // Ticks: one row at a time, OK only while one is chosen.
  ScopedUiHooks hooks([] {
    UiHooks h = GetUiHooks();
    h.runModal = [](QDialog& d) {
      auto& dlg = static_cast<CLkbHistoryDlg&>(d);
      QListWidget* list = dlg.List();
      EXPECT_EQ(list->objectName(), "id2152");
      EXPECT_EQ(list->item(0)->text().toStdString(), "Current settings");
      EXPECT_EQ(dlg.ChosenRow(), 0);
      list->item(2)->setCheckState(Qt::Checked);
      EXPECT_EQ(dlg.ChosenRow(), 2);
      EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
      EXPECT_EQ(list->currentRow(), 2);
      list->item(2)->setCheckState(Qt::Unchecked);
      EXPECT_FALSE(dlg.OkButton()->isEnabled());
      list->setCurrentRow(1);  // selecting a row ticks it
      EXPECT_EQ(dlg.ChosenRow(), 1);
      EXPECT_TRUE(dlg.OkButton()->isEnabled());
      dlg.grab().save(QString::fromStdString(OutputFolder() + "lkb-history-dialog.png"));
      dlg.OnOK();
      return d.result();
    };
    return h;
  }());
  EXPECT_EQ(CLkbHistoryDlg(history, "/rec/x.avi").Choose(chosen), 1);
  EXPECT_EQ(chosen, b);

  // An unreadable history: told, nothing to choose.
  pw::MessageBoxScript boxes;
  CLkbHistoryDlg none(folder + "missing.txt", "/rec/x.avi");
  EXPECT_EQ(none.Choose(chosen), 2);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Could not open history file.");
}

}  // namespace
}  // namespace pelmora::links_test
