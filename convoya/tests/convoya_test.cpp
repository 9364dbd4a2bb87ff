// Convoya offscreen: the queue and its job files, the setting dialogs and the progress window,
// runs of a job folder through the real batch library and through a stand-in whose answers a
// script sets, the folder watch, and a second start of the program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/ui/PathFunctions.h"
#include "common/ui/UiHooks.h"
#include "common/ui/testing/WindowCatalogue.h"
#include "convoya/ConvertingDlg.h"
#include "convoya/ConvoyaDlg.h"
#include "convoya/tests/ConvoyaTestKit.h"
#include "convoya/SettingDlgs.h"
#include "convoya/Strings.h"
#include "platform/com/activation.h"
#include "platform/gdi/BmpFile.h"
#include "platform/gdi/Dib.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"
#include "ulvolib/avi/AVI2.h"
#include "ulvolib/image/TiffFile.h"

namespace convoya {
namespace {

namespace fs = std::filesystem;
namespace pw = platform::window;
using testkit::BinDir;
using testkit::ReadAll;
using testkit::WaitUntil;

// How long a test waits for a run to end.
constexpr int kRunTimeoutMs = 120000;

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string StandIn(const char* name) {
  const char* dir = std::getenv("TORMAVEX_CONVOYA_STANDIN");
  return std::string(dir ? dir : ".") + "/" + name;
}
std::string SampleFolder() {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  // Under ctest the build's test-output folder; run by hand, a folder of the temporary folder.
  const std::string folder = out ? out : (fs::temp_directory_path() / "convoya").string();
  fs::create_directories(folder);
  return folder;
}


class Convoya : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tvx-convoya-XXXXXX";
    root_ = ::mkdtemp(tmpl);
    program_ = root_ + "/program";
    jobs_ = root_ + "/jobs";
    fs::create_directories(program_);
    fs::create_directories(jobs_);
    ::chmod(jobs_.c_str(), 0700);
    ::setenv("TORMAVEX_STANDIN_SCRIPT", (root_ + "/script.txt").c_str(), 1);
    ::setenv("TORMAVEX_STANDIN_CALLS", (root_ + "/calls.txt").c_str(), 1);
    ::setenv("TORMAVEX_CONVOYA_CLOCK", "20240102030405", 1);
  }
  void TearDown() override {
    ::chmod(jobs_.c_str(), 0700);
    fs::remove_all(root_);
  }
  // A folder of numbered BMP files.
  std::string Sequence(const std::string& name, int frames, int width = 16, int height = 12) {
    const std::string folder = root_ + "/" + name;
    fs::create_directories(folder);
    for (int f = 0; f < frames; ++f) {
      platform::gdi::Dib dib(width, height, 24);
      for (size_t i = 0; i < dib.sizeImage(); ++i) dib.bits()[i] = static_cast<uint8_t>(i + 13 * f);
      char file[64];
      std::snprintf(file, sizeof file, "/%s_%08d.bmp", name.c_str(), f);
      platform::gdi::writeBmpFile(folder + file, dib);
    }
    return folder;
  }
  std::string Job(const std::string& name, const std::string& source, const std::string& destination, int sourceKind,
                  int destinationKind, const std::string& fcvLines, int state = 0) {
    const std::string fcv = root_ + "/" + name + ".fcv";
    WriteText(fcv, "[CONV_PARAM]\n" + fcvLines);
    CConvoyaData job;
    job.source = source;
    job.destination = destination;
    job.sourceType = sourceKind;
    job.destinationType = destinationKind;
    job.fcvPath = fcv;
    job.state = state;
    const std::string path = jobs_ + "/Convoya_" + name + ".ini";
    EXPECT_TRUE(job.Write(path));
    return path;
  }
  static int32_t StateOf(const std::string& jobFile) {
    CConvoyaData job;
    job.state = 99;
    return job.Read(jobFile) ? job.state : 99;
  }
  std::string root_, program_, jobs_;
};

TEST_F(Convoya, QueueOfJobFiles) {
  const std::string a = Job("a", "/nowhere/a", "/nowhere/a.avi", 14, 12, "", 2);
  Job("b", "/nowhere/b", "/nowhere/b.avi", 14, 12, "", -1);
  Job("c", "/nowhere/c", "/nowhere/c.avi", 14, 12, "", 0);
  WriteText(jobs_ + "/Convoya_d.ini", "[GENERAL]\nSTATE=7\n");  // outside -2..2: waiting
  WriteText(jobs_ + "/Other.ini", "[GENERAL]\nSTATE=0\n");
  CConvoyaList list;
  EXPECT_FALSE(list.Scan(""));
  EXPECT_FALSE(list.Scan(a));
  ASSERT_TRUE(list.Scan(jobs_));
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.jobs[3].state, 0);
  EXPECT_EQ(list.FirstWaiting(0), 2);
  EXPECT_EQ(list.FirstWaiting(3), 3);
  EXPECT_EQ(list.FindByPath(list.jobs[1]), 1);
  // A folder scanned again refreshes its jobs in place (STATE included).
  Job("a", "/nowhere/a", "/nowhere/a.avi", 14, 12, "", 0);
  ASSERT_TRUE(list.Scan(jobs_ + "/"));
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.FirstWaiting(0), 0);
  list.jobs[0].state = 2;
  list.DropDone();
  ASSERT_EQ(list.Count(), 2);  // the converted and the failed job leave
  EXPECT_EQ(FolderOfDropped(a), jobs_);
  EXPECT_EQ(FolderOfDropped(jobs_), jobs_);
  EXPECT_EQ(FolderOfDropped(root_ + "/missing"), root_ + "/missing");
}

TEST_F(Convoya, FrameRangeOfAParameterFileAsTheLibraryReadsIt) {
  struct Case {
    const char* lines;
    const char* begin;
    const char* end;
  };
  const Case cases[] = {
      {"", "---", "---"},
      {"BEGIN_FRAME=5\nEND_FRAME=9\n", "+00000005", "+00000009"},
      {"BEGIN_FRAME=-3\n", "---", "---"},                            // the unset end lies below it
      {"BEGIN_FRAME1=7\nEND_FRAME1=8\n", "+00000007", "+00000008"},  // neither plain key
      {"BEGIN_FRAME=\nEND_FRAME=9\n", "+00000000", "+00000009"},    // an empty text reads 0
      {"END_FRAME=\nBEGIN_FRAME1=3\nEND_FRAME1=4\n", "---", "---"},  // a plain key is there
      {"BEGIN_FRAME=20\nEND_FRAME=10\n", "---", "---"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    fs::remove(jobs_ + "/Convoya_r.ini");
    Job("r", "/nowhere/r", "/nowhere/r.avi", 14, 12, c.lines);
    CConvoyaDlg dlg(program_);
    dlg.queue.Scan(jobs_);
    dlg.OnInitDialog();
    ASSERT_EQ(dlg.grid()->GetItemCount(), 1);
    EXPECT_EQ(dlg.grid()->GetItemText(0, kColBegin), c.begin);
    EXPECT_EQ(dlg.grid()->GetItemText(0, kColEnd), c.end);
  }
}

// Convoya's windows in the window catalogue, in both languages: the main window with a queue of
// one job (every column title shows beside its neighbours), the dialogs of its menu (default
// folder, watch time, version information) and the progress window of a run.
TEST_F(Convoya, TheWindowCatalogue) {
  Job("1", root_ + "/a", root_ + "/a.avi", 14, 12, "");
  using pelmora::uitest::ExpectInCatalogue;
  using pelmora::uitest::TextLanguage;
  pelmora::uitest::InBothLanguages(SetLanguage, [&](TextLanguage language) {
    CConvoyaDlg dlg(program_);
    dlg.queue.Scan(jobs_);
    dlg.OnInitDialog();
    dlg.show();
    ASSERT_EQ(dlg.grid()->GetItemCount(), 1);
    ExpectInCatalogue<CConvoyaDlg>("convoya", dlg, language);
    std::vector<std::string> seen;
    pelmora::UiHooks hooks;
    hooks.runModal = [&](QDialog& d) {
      d.show();
      if (dynamic_cast<COptionSettingDlg*>(&d)) ExpectInCatalogue<COptionSettingDlg>("convoya", d, language);
      else if (dynamic_cast<CWatchTimeDlg*>(&d)) ExpectInCatalogue<CWatchTimeDlg>("convoya", d, language);
      else if (dynamic_cast<CAboutDlg*>(&d)) ExpectInCatalogue<CAboutDlg>("convoya", d, language);
      else ADD_FAILURE() << "a window outside the catalogue: " << typeid(d).name();
      seen.push_back(pelmora::uitest::ClassNameOf(typeid(d)));
      return static_cast<int>(QDialog::Rejected);
    };
    pelmora::ScopedUiHooks scoped(std::move(hooks));
    for (int command : {kCmdDefaultFolder, kCmdWatchSetting, kCmdAbout}) {
      auto* item = dlg.findChild<QAction*>(QStringLiteral("id%1").arg(command));
      ASSERT_NE(item, nullptr) << command;
      item->trigger();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"COptionSettingDlg", "CWatchTimeDlg", "CAboutDlg"}));
    // The progress window as a run shows it.
    CConvertingDlg progress;
    progress.CreateModeless(0, 0, 1, "", "");
    progress.show();
    ExpectInCatalogue<CConvertingDlg>("convoya", progress, language);
    progress.hide();
    QApplication::restoreOverrideCursor();
  });
}

TEST_F(Convoya, SettingDialogsAndProgressWindow) {
  struct Case {
    std::string path;
    bool exists;
  };
  WriteText(root_ + "/file.txt", "x");
  for (const Case& c : {Case{root_, true}, Case{root_ + "/", true}, Case{root_ + "/file.txt", true},
                        Case{root_ + "/missing", false}, Case{"/a", false}, Case{root_ + "/a?b", false},
                        Case{root_ + "/x|y", false}, Case{root_ + "/back\\slash", false}})
    EXPECT_EQ(pelmora::CheckFolderExists(c.path), c.exists) << c.path;

  pw::MessageBoxScript boxes;
  COptionSettingDlg folder(root_);
  folder.edit()->setText(QString::fromStdString(root_ + "/missing"));
  folder.accept();  // told, and taken all the same
  EXPECT_EQ(folder.folder, root_ + "/missing");
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, Format(122, (root_ + "/missing").c_str()));

  CWatchTimeDlg watch(5);
  for (const char* refused : {"0", "-3", ""}) {
    watch.edit()->setText(refused);
    watch.accept();
    EXPECT_EQ(watch.seconds, 5) << refused;
  }
  EXPECT_EQ(boxes.calls().back().text, Text(130));
  watch.edit()->setText("12");
  watch.accept();
  EXPECT_EQ(watch.seconds, 12);

  CAboutDlg about("1.0.3.3");
  EXPECT_EQ(about.VersionText(), "Convoya Version 1.03");

  // The stop question: Yes stops now, No after this job, Cancel goes on; each hides the window.
  CConvertingDlg progress;
  std::vector<CConvertingDlg::StopAnswer> answers;
  progress.onStop = [&](CConvertingDlg::StopAnswer a) { answers.push_back(a); };
  progress.CreateModeless(0, 0, 1, "", "");
  EXPECT_EQ(progress.RemainingText(), "");
  EXPECT_EQ(progress.progress()->maximum(), 1);
  progress.autoConvert = true;
  boxes.clear();
  for (int answer : {pw::IDCANCEL, pw::IDNO, pw::IDYES}) {
    progress.show();
    boxes.answer(answer);
    progress.OnCancel();
    EXPECT_FALSE(progress.isVisible());
  }
  QApplication::restoreOverrideCursor();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0], CConvertingDlg::StopAnswer::kGoOn);
  EXPECT_EQ(answers[1], CConvertingDlg::StopAnswer::kStopAfterThisJob);
  EXPECT_EQ(answers[2], CConvertingDlg::StopAnswer::kStopNow);
  EXPECT_TRUE(progress.cancelFlag);
  EXPECT_EQ(boxes.calls()[0].text, Text(124) + Text(125));
}

TEST_F(Convoya, AJobFolderThroughTheBatchLibrary) {
  const std::string good = Sequence("good", 3);
  const std::string slow = Sequence("slow", 200, 32, 24);
  const std::string goodJob = Job("1", good, root_ + "/good.avi", 14, 12, "");
  const std::string missingJob = Job("2", root_ + "/gone", root_ + "/gone.avi", 14, 12, "");
  const std::string pairJob = Job("3", good, root_ + "/good.pkv", 14, 11, "");
  // Every frame placed on a large canvas and coded as motion JPEG: long enough to interrupt.
  const std::string slowJob =
      Job("4", slow, root_ + "/slow.avi", 14, 12, "SOFT_MJPEG=1\nCUT_SEL=2\nCRECT_X=0\nCRECT_Y=0\nCRECT_W=2048\nCRECT_H=2048\n"
                                                  "BEGIN_FRAME=0\nEND_FRAME=199\n");

  pw::MessageBoxScript boxes;
  CConvoyaDlg dlg(program_);
  dlg.SetLibraryPath(BinDir() + "/PkvdConv.so");
  dlg.queue.Scan(jobs_);
  dlg.OnInitDialog();
  dlg.show();
  ASSERT_EQ(dlg.grid()->GetItemCount(), 4);
  EXPECT_EQ(dlg.grid()->GetItemText(3, kColBegin), "+00000000");
  EXPECT_EQ(dlg.grid()->GetItemText(3, kColEnd), "+00000199");
  EXPECT_EQ(dlg.grid()->GetItemText(0, kColBegin), "---");
  // Interrupt once the fourth job's progress window is up (and keep a picture of both windows).
  bool shot = false;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (!shot && dlg.currentJob == 3 && dlg.progressWindow() != nullptr &&
        dlg.progressWindow()->progress()->value() > 0) {
      shot = true;
      dlg.progressWindow()->grab().save(QString::fromStdString(SampleFolder() + "/progress_window.png"));
      dlg.grab().save(QString::fromStdString(SampleFolder() + "/main_window_running.png"));
      dlg.interruptButton()->click();
    }
  });
  watcher.start(50);
  ASSERT_TRUE(dlg.StartRun());
  ASSERT_TRUE(WaitUntil([&] { return !dlg.running && !dlg.busy; }, kRunTimeoutMs));
  EXPECT_TRUE(shot);

  EXPECT_EQ(StateOf(jobs_ + "/complete/Convoya_1.ini"), 2);
  EXPECT_EQ(StateOf(jobs_ + "/error/Convoya_2.ini"), -1);
  EXPECT_EQ(StateOf(jobs_ + "/error/Convoya_3.ini"), -1);
  EXPECT_EQ(StateOf(slowJob), -2);
  EXPECT_FALSE(fs::exists(goodJob));
  EXPECT_FALSE(fs::exists(missingJob));
  EXPECT_FALSE(fs::exists(pairJob));
  EXPECT_TRUE(fs::exists(root_ + "/good.avi"));
  EXPECT_EQ(dlg.grid()->GetItemText(0, kColStatus), Text(117));
  EXPECT_EQ(dlg.grid()->GetItemText(1, kColStatus), Text(114));
  EXPECT_EQ(dlg.grid()->GetItemText(3, kColStatus), Text(121));
  // The error column holds the program's reason where the library recorded none (a source
  // check that found no image file, a pair of kinds without a conversion).
  EXPECT_EQ(dlg.grid()->GetItemText(1, kColError), Text(138));
  EXPECT_EQ(dlg.grid()->GetItemText(2, kColError), Text(146));
  EXPECT_EQ(dlg.grid()->GetItemText(0, kColError), "");
  EXPECT_TRUE(boxes.calls().empty());  // an interrupted run ends without a box

  const std::string log = ReadAll(program_ + "/log/20240102030405.log");
  // Each job's line ends with its reason; the run's last line says what it did.
  const std::string golden =
      "Converted Time,Result,BegFrame,EndFrame,[ConvSettingFileName],[SrcFileName],[SrcFileType] -> "
      "[DstFileName],[DstFileType],[FcvFileName],[Error]\n"
      "20240102030405,Convert finished,---,---,[" + goodJob + "],[" + good + "],[14] -> [" + root_ + "/good.avi],[12],[" + root_ + "/1.fcv],[]\n"
      "20240102030405,Convert Failed,---,---,[" + missingJob + "],[" + root_ + "/gone],[14] -> [" + root_ + "/gone.avi],[12],[" + root_ + "/2.fcv],[" + Text(138) + "]\n"
      "20240102030405,Convert Failed,---,---,[" + pairJob + "],[" + good + "],[14] -> [" + root_ + "/good.pkv],[11],[" + root_ + "/3.fcv],[" + Text(146) + "]\n"
      "20240102030405,Convert Interruption,+00000000,+00000199,[" + slowJob + "],[" + slow + "],[14] -> [" + root_ + "/slow.avi],[12],[" + root_ + "/4.fcv],[" + Text(150) + "]\n"
      "20240102030405,Convert Interruption," + Format(134, 1, 4) + " " + Text(135) +
      " 2:gone To gone.avi: " + Text(138) + " 3:good To good.pkv: " + Text(146) + " 4:slow To slow.avi: " + Text(150) + "\n";
  EXPECT_EQ(log, golden);
  fs::copy_file(program_ + "/log/20240102030405.log", SampleFolder() + "/run.log", fs::copy_options::overwrite_existing);
  dlg.grab().save(QString::fromStdString(SampleFolder() + "/main_window.png"));

  // A close while idle writes the options.
  dlg.options.defaultFolder = jobs_;
  dlg.close();
  EXPECT_NE(ReadAll(program_ + "/Convoya.ini").find("DEFAULT_FOLDER=" + jobs_), std::string::npos);
}

// The batch converter as a user runs it: a folder with two jobs of one recording (an AVI file
// and TIFF files, each with a parameter file of its own), Conversion Start clicked. The AVI file
// reads back through the AVI container with every frame of the recording, and every TIFF file
// through the TIFF reader at the recording's frame size.
TEST_F(Convoya, ClickedStartConvertsARecordingIntoAviAndTiffFiles) {
  ::setenv("TORMAVEX_REGISTRY_DIR", (root_ + "/registry").c_str(), 1);
  for (const char* server : {"JD_PKVD_FC.so", "Reelscope.so"})
    ASSERT_EQ(platform::com::registerServerLibrary(fs::canonical(BinDir() + "/" + server).string()), platform::com::S_OK);
  ASSERT_EQ(QProcess::execute(QString::fromStdString(BinDir() + "/pkvdsample"), {QString::fromStdString(root_ + "/rec")}), 0);
  const std::string recording = root_ + "/rec/colour-bars.pkv";
  fs::create_directories(root_ + "/out");
  const std::string aviJob = Job("avi", recording, root_ + "/out/bars.avi", 11, 12, "FILE_TYPE=avi\nBPC=8\nCH_COUNT=3\n");
  const std::string tiffJob = Job("tif", recording, root_ + "/out/bars", 11, 15, "FILE_TYPE=tif\nBPC=8\nCH_COUNT=3\n");

  pw::MessageBoxScript boxes;
  CConvoyaDlg dlg(program_);
  dlg.SetLibraryPath(BinDir() + "/PkvdConv.so");
  dlg.queue.Scan(jobs_);
  dlg.OnInitDialog();
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  ASSERT_EQ(dlg.grid()->GetItemCount(), 2);
  QTest::mouseClick(dlg.startButton(), Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return dlg.running; }, 5000));
  ASSERT_TRUE(WaitUntil([&] { return !dlg.running && !dlg.busy; }, kRunTimeoutMs));
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, Text(119) + "\n" + Format(134, 2, 2));  // Convert finished, 2 of 2
  for (int r = 0; r < 2; ++r) EXPECT_EQ(dlg.grid()->GetItemText(r, kColError), "") << r;
  EXPECT_EQ(StateOf(jobs_ + "/complete/Convoya_avi.ini"), 2);
  EXPECT_EQ(StateOf(jobs_ + "/complete/Convoya_tif.ini"), 2);
  EXPECT_FALSE(fs::exists(aviJob));
  EXPECT_FALSE(fs::exists(tiffJob));

  ulvo::AVI2 avi(root_ + "/out/bars.avi", 1);
  ASSERT_NE(avi.Parse(), 0);
  EXPECT_EQ(avi.GetFrameCount(0), 100);
  int width = 0, height = 0;
  ASSERT_NE(avi.GetImageSize(width, height), 0);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  std::vector<std::string> tiffs;
  for (const auto& e : fs::recursive_directory_iterator(root_ + "/out"))
    if (e.path().extension() == ".tif") tiffs.push_back(e.path().string());
  ASSERT_EQ(tiffs.size(), 100u);
  for (const std::string& path : {tiffs.front(), tiffs.back()}) {
    ulvo::TiffFile tiff;
    ASSERT_NE(tiff.Read(path, 0), 0) << path;
    EXPECT_EQ(tiff.GetImageWidth(), 640u) << path;
  }
}

TEST_F(Convoya, StandInThatNeverEndsAndOneWithoutTheNewerExports) {
  const std::string folder = Sequence("seq", 1);
  const std::string job = Job("never", folder, root_ + "/out.avi", 14, 12, "");
  WriteText(root_ + "/script.txt", "mode=never\n");
  {
    pw::MessageBoxScript boxes;
    CConvoyaDlg dlg(program_);
    dlg.SetLibraryPath(StandIn("PkvdConvStandIn.so"));
    dlg.queue.Scan(jobs_);
    dlg.OnInitDialog();
    QTimer::singleShot(1500, &dlg, [&] { dlg.interruptButton()->click(); });
    ASSERT_TRUE(dlg.StartRun());
    ASSERT_TRUE(WaitUntil([&] { return !dlg.running && !dlg.busy; }, kRunTimeoutMs));
    EXPECT_EQ(StateOf(job), -2);
    EXPECT_NE(ReadAll(root_ + "/calls.txt").find("StopTransfer"), std::string::npos);
    EXPECT_NE(ReadAll(root_ + "/calls.txt").find("TransferFormat2B " + folder), std::string::npos);
  }
  // Without TransferFormat2B and CheckConvertedFileB the older exports serve.
  fs::remove(root_ + "/calls.txt");
  WriteText(root_ + "/script.txt", "mode=done\npolls=1\n");
  pw::MessageBoxScript boxes;
  CConvoyaDlg dlg(program_);
  dlg.SetLibraryPath(StandIn("PkvdConvStandInNo2B.so"));
  dlg.queue.Scan(jobs_);
  dlg.OnInitDialog();
  ASSERT_TRUE(dlg.StartRun());  // -2 in the file: a start runs every job again
  ASSERT_TRUE(WaitUntil([&] { return !dlg.running && !dlg.busy; }, kRunTimeoutMs));
  EXPECT_EQ(StateOf(jobs_ + "/complete/Convoya_never.ini"), 2);
  const std::string calls = ReadAll(root_ + "/calls.txt");
  EXPECT_NE(calls.find("CheckConvertedFile " + folder), std::string::npos) << calls;
  EXPECT_NE(calls.find("TransferFormat2 " + folder), std::string::npos) << calls;
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, Text(119) + "\n" + Format(134, 1, 1));

  // A library that cannot be bound: string 106 and the path, no run.
  boxes.clear();
  dlg.SetLibraryPath(root_ + "/none/PkvdConv.so");
  EXPECT_FALSE(dlg.StartRun());
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, Text(106) + "\n" + root_ + "/none/PkvdConv.so");
  EXPECT_FALSE(dlg.busy);
}

TEST_F(Convoya, TheWatchRunsJobsOfAPrivateFolderOnly) {
  WriteText(root_ + "/script.txt", "mode=done\n");
  WriteText(program_ + "/Convoya.ini", "[OPTION]\nDEFAULT_FOLDER=" + jobs_ + "\nWATCH_FOLDER_SW=1\nWATCH_FOLDER_TIME=0\n");
  pw::MessageBoxScript boxes;
  CConvoyaDlg dlg(program_);
  dlg.SetLibraryPath(StandIn("PkvdConvStandIn.so"));
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.options.watchSeconds, 1);  // 0 reads as 1 second
  EXPECT_EQ(dlg.WatchPeriodMs(), 1000u);
  EXPECT_TRUE(dlg.action(kCmdAutoStart)->isChecked());
  // A job dropped into the default folder starts by itself at the next tick. The tick falls
  // anywhere within the second and the start's binding waits 500 ms before it lets the library
  // go, so the first call to the library comes within 1.5 s; the bound leaves room for a loaded
  // machine.
  const std::string folder = Sequence("watched", 1);
  QElapsedTimer sinceDrop;
  sinceDrop.start();
  Job("w1", folder, root_ + "/w1.avi", 14, 12, "");
  ASSERT_TRUE(WaitUntil([&] { return ReadAll(root_ + "/calls.txt").find("CheckConvertedFileB") != std::string::npos; },
                        20000));
  EXPECT_LT(sinceDrop.elapsed(), 4000);
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(jobs_ + "/complete/Convoya_w1.ini") && !dlg.busy; }, 20000));
  EXPECT_TRUE(boxes.calls().empty());  // no "Convert finished" while auto convert is on

  // A folder others may write into is not run; one run-log line tells it.
  ::chmod(jobs_.c_str(), 0777);
  const std::string waiting = Job("w2", folder, root_ + "/w2.avi", 14, 12, "");
  QElapsedTimer timer;
  timer.start();
  WaitUntil([] { return false; }, 2500);
  EXPECT_EQ(StateOf(waiting), 0);
  EXPECT_NE(ReadAll(program_ + "/log/20240102030405.log").find(Format(133, jobs_.c_str())), std::string::npos);
  dlg.OnAutoConvertStop();
  EXPECT_TRUE(dlg.action(kCmdAutoStop)->isChecked());
  EXPECT_EQ(dlg.WatchPeriodMs(), 0u);
}

// A job folder named on the command line or dropped is queued only when it exists and nobody but
// this user may write into it; otherwise a box names it and nothing of it is queued.
TEST_F(Convoya, JobFoldersThatDoNotExistOrThatOthersMayWriteAreRefusedWithABox) {
  Job("a", root_ + "/a", root_ + "/a.avi", 14, 12, "");
  struct Case {
    const char* name;
    mode_t mode;
    std::string folder;
    int text;  // 0: queued without a box
  } cases[] = {
      {"missing", 0700, root_ + "/missing", 152},
      {"world-writable", 0777, jobs_, 153},
      {"group-writable", 0770, jobs_, 153},
      {"private", 0700, jobs_, 0},
  };
  for (const bool dropped : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (dropped ? " dropped" : " named"));
      ::chmod(jobs_.c_str(), c.mode);
      pw::MessageBoxScript boxes;
      CConvoyaDlg dlg(program_);
      dlg.OnInitDialog();
      if (dropped)
        dlg.DropPaths({c.folder});
      else
        dlg.QueueFolder(c.folder, true);
      if (c.text == 0) {
        EXPECT_TRUE(boxes.calls().empty());
        EXPECT_EQ(dlg.queue.Count(), 1);
      } else {
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_EQ(boxes.calls()[0].text, Format(c.text, c.folder.c_str()));
        EXPECT_EQ(dlg.queue.Count(), 0);
        EXPECT_FALSE(dlg.startButton()->isEnabled());
      }
    }
  }
}

TEST_F(Convoya, ASecondStartBringsTheFirstToTheFront) {
  const std::string exe = BinDir() + "/Convoya";
  // A private runtime folder of the test's own for the lock and the link.
  const std::string runtimeDir = root_ + "/run";
  fs::create_directories(runtimeDir);
  ::chmod(runtimeDir.c_str(), 0700);
  ::setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
  QProcess first;
  first.setProgram(QString::fromStdString(exe));
  first.setArguments({QString::fromStdString(jobs_)});
  first.start();
  ASSERT_TRUE(first.waitForStarted(10000));
  const std::string socket = runtimeDir + "/tormavex/Convoya.sock";
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(socket); }, 20000)) << socket;
  QProcess second;
  second.start(QString::fromStdString(exe), {QString::fromStdString(root_)});
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);  // the first goes on
  first.terminate();
  first.waitForFinished(10000);
}

}  // namespace
}  // namespace convoya

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::window::installQtSupport();
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  platform::window::removeQtSupport();
  return result;
}
