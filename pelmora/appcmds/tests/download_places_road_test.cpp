// Downloads into places where the recording cannot be saved, with cameras of all four families
// connected and the place typed into the save dialog as a user types it: a volume too small for
// the recording, a folder that does not exist and a folder on a read-only volume. Each is told
// once, with its true reason whole in the box in front of the program and in the error log, and
// the program is usable after it. The volumes are small memory file systems the test mounts.
#include <sys/mount.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "pelmora/appcmds/tests/CameraStandIns.h"
#include "pelmora/appcmds/tests/FourFamilyRoad.h"
#include "pelmora/appcmds/tests/ThreeCameraRoad.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/PkvdFileSelect.h"

namespace pelmora::road {
namespace download_places_test {

constexpr int kDownloadItem = 32824, kOpenCameraItem = 32823;
constexpr auto kToldLimit = std::chrono::seconds(30);

std::string ReadFile(const fs::path& file) {
  std::ostringstream text;
  text << std::ifstream(file.string()).rdbuf();
  return text.str();
}

fs::path ErrorLog() { return ProgramRoot() / "prog" / "PelmoraError.log"; }

// A memory file system of its own, mounted for the test (the test runs as root) and let go
// with it.
class SmallVolume {
 public:
  SmallVolume(const fs::path& at, const std::string& size, bool readOnly) : at_(at) {
    fs::create_directories(at_);
    const std::string options = "size=" + size + ",mode=0777";
    if (::mount("tvx-road", at_.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, options.c_str()) == 0) {
      mounted_ = true;
    } else {
      error_ = std::strerror(errno);
    }
  }
  ~SmallVolume() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  SmallVolume(const SmallVolume&) = delete;
  SmallVolume& operator=(const SmallVolume&) = delete;
  bool Mounted() const { return mounted_; }
  const std::string& Error() const { return error_; }

 private:
  fs::path at_;
  bool mounted_ = false;
  std::string error_;
};

// A box as the user saw it: its text, and whether every line of it was shown whole.
struct SeenBox {
  std::string text;
  bool whole = true;
  bool inFront = true;
};

// Whether the box's label shows its text whole: wrapped at its blanks, no word (a path, for
// instance) reaches beyond its edge and no line below its bottom.
bool ShownWhole(QMessageBox& box) {
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (label == nullptr) return false;
  const QRect room = label->contentsRect();
  const QRect needed = QFontMetrics(label->font())
                           .boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                         Qt::TextWordWrap | Qt::TextExpandTabs, label->text());
  return needed.width() <= room.width() && needed.height() <= room.height();
}

class DownloadPlacesRoad : public FourFamilyRoad {
 protected:
  DownloadPlacesRoad() : FourFamilyRoad("DownloadPlacesRoad", 0x66) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(FourFamilyRoad::SetUp());
    AllowWindow<QMessageBox>();
    boxes.showBoxes(true);
    // Each box is answered as a user answers it, once it stands in front: Yes where it asks
    // whether to go on, else its only button.
    reader_ = new QTimer();
    QObject::connect(reader_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      if (seen_ != box) {
        seen_ = box;
        seenFor_.start();
      }
      if (QApplication::activeWindow() != box && seenFor_.elapsed() < 2000) return;
      told.push_back(SeenBox{box->text().toStdString(), ShownWhole(*box), QApplication::activeWindow() == box});
      Screenshot(*box, "download_places_" + place + "_box" + std::to_string(told.size()) + ".png");
      QAbstractButton* answer = box->button(QMessageBox::Yes);
      if (answer == nullptr) answer = box->button(QMessageBox::Ok);
      if (answer == nullptr) answer = box->buttons().value(0);
      if (answer) QTest::mouseClick(answer, Qt::LeftButton);
    });
    reader_->start(50);
  }

  void TearDown() override {
    if (reader_) reader_->deleteLater();
    boxes.showBoxes(false);
    FourFamilyRoad::TearDown();
  }

  // Camera > Download in the camera's window, the path typed into the save dialog and Return;
  // false when the dialog does not take it (it stays open: it is then closed with Escape).
  bool DownloadTo(CDevCtlDoc* doc, const fs::path& file) {
    Activate(doc);
    bool typed = false, refused = false;
    WhenModalOf<CPkvdFileSelect>([&](CPkvdFileSelect& dialog) {
      auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(edit, nullptr);
      edit->setText(QString::fromStdString(file.string()));
      edit->setFocus();
      QTest::keyClick(edit, Qt::Key_Return);
      typed = true;
      // The dialog takes the name or stays open, having told why.
      if (!WaitFor([&] { return !dialog.isVisible() || !told.empty(); }, kToldLimit)) return;
      if (WaitFor([&] { return !dialog.isVisible(); }, std::chrono::seconds(2))) return;
      refused = true;
      ASSERT_TRUE(WaitFor([&] { return QApplication::activeModalWidget() == &dialog; }, kToldLimit));
      QTest::keyClick(&dialog, Qt::Key_Escape);
    }, kFamilyStepLimit);
    EXPECT_TRUE(ClickCommand(kDownloadItem, "Camera > Download... once the camera has recorded"));
    EXPECT_TRUE(WaitFor([&] { return typed; }, kFamilyStepLimit)) << "no save dialog";
    return !refused;
  }

  // The download has ended and the program is usable: nothing modal is up, the main window is
  // enabled, the camera is READY.
  bool EndedAndUsable(CDevCtlDoc* doc) {
    return WaitFor([&] {
      return QApplication::activeModalWidget() == nullptr && Frame().isEnabled() && doc->IsStateReady() && Bar() &&
             !Bar()->IsPlanActive();
    }, kFamilyStepLimit);
  }

  // Told once, in a box in front and whole, with `reason`; the error log keeps it; no box
  // speaks of a reason it is not (`notReasons`) or of success.
  void ExpectToldOnce(const std::string& reason, const std::vector<std::string>& notReasons, size_t logFrom) {
    int telling = 0;
    std::string all;
    for (const SeenBox& box : told) {
      all += "[" + box.text + "] ";
      if (box.text.find(reason) == std::string::npos) continue;
      ++telling;
      EXPECT_TRUE(box.whole) << "cut at the box's edge: " << box.text;
      EXPECT_TRUE(box.inFront) << "not in front: " << box.text;
    }
    EXPECT_EQ(telling, 1) << "\"" << reason << "\" told " << telling << " times: " << all;
    for (const SeenBox& box : told) {
      for (const std::string& wrong : notReasons) EXPECT_EQ(box.text.find(wrong), std::string::npos) << box.text;
      EXPECT_EQ(box.text.find("completed"), std::string::npos) << box.text;
    }
    const std::string log = ReadFile(ErrorLog()).substr(logFrom);
    EXPECT_NE(log.find(reason), std::string::npos) << "the error log does not keep \"" << reason << "\":\n" << log;
  }

  // The failure told against `doc` alone: the one box with `reason` names the camera and head
  // that failed, and every line of the error log since `logFrom` with the reason names it and
  // no other camera of `others`.
  void ExpectToldAgainst(CDevCtlDoc* doc, const std::string& reason, const std::vector<CDevCtlDoc*>& others,
                         size_t logFrom) {
    const std::string name = doc->GetDisplayName();
    for (const SeenBox& box : told)
      if (box.text.find(reason) != std::string::npos)
        EXPECT_NE(box.text.find(name), std::string::npos) << "the box does not name " << name << ": " << box.text;
    std::istringstream log(ReadFile(ErrorLog()).substr(logFrom));
    int lines = 0;
    for (std::string line; std::getline(log, line);) {
      if (line.find(reason) == std::string::npos) continue;
      ++lines;
      EXPECT_NE(line.find(name), std::string::npos) << "the error log tells it against another camera: " << line;
      for (CDevCtlDoc* other : others)
        if (other != doc && other != nullptr)
          EXPECT_EQ(line.find(other->GetDisplayName()), std::string::npos) << "told against " << other->GetDisplayName() << ": " << line;
    }
    EXPECT_GE(lines, 1) << "the error log has no line with \"" << reason << "\"";
  }

  std::vector<SeenBox> told;
  std::string place;

 private:
  QPointer<QTimer> reader_;
  QPointer<QMessageBox> seen_;
  QElapsedTimer seenFor_;
};

enum class Place { kFullVolume, kMissingFolder, kReadOnlyFolder };
struct PlaceCase {
  const char* name;
  Place place;
  const char* camera;  // "wk", "jd" or "voka"
  const char* size;    // of the volume: too small for the camera's recording when it is to be full
  const char* reason;  // what the user is told, in the words of the camera's controller
};

class SavePlace : public DownloadPlacesRoad, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(SavePlace, IsToldOnceWithItsTrueReason) {
  const PlaceCase c = GetParam();
  place = c.name;
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  CDevCtlDoc* doc = std::string(c.camera) == "jd" ? jdDoc : std::string(c.camera) == "voka" ? vokaDoc : wkDoc;
  Activate(wkDoc);
  ASSERT_NO_FATAL_FAILURE(ViewArmAndTrigger(false));
  const fs::path volume = folder / ("volume-" + place);
  // The camera's recording does not fit into the small volume, whatever the margins.
  std::unique_ptr<SmallVolume> small;
  if (c.place != Place::kMissingFolder) small = std::make_unique<SmallVolume>(volume, c.size, c.place == Place::kReadOnlyFolder);
  if (small && !small->Mounted())
    GTEST_SKIP() << "no memory file system could be mounted here (" << small->Error() << ")";
  const fs::path file = c.place == Place::kMissingFolder ? folder / "no such folder" / "deep" / (place + ".pkv")
                                                          : volume / (place + ".pkv");
  const size_t logFrom = ReadFile(ErrorLog()).size();
  ExpectBoxes("recording");
  told.clear();
  Step("download of " + doc->GetDisplayName() + " into " + file.string());
  QElapsedTimer since;
  since.start();
  const bool taken = DownloadTo(doc, file);
  EXPECT_TRUE(EndedAndUsable(doc)) << States() << BoxTexts() << " modal "
                                   << (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->metaObject()->className() : "none")
                                   << " enabled " << Frame().isEnabled() << " plan " << (Bar() && Bar()->IsPlanActive());
  switch (c.place) {
    case Place::kFullVolume:
      EXPECT_TRUE(taken);
      ExpectToldOnce(c.reason, {"directory not empty", "Directory not empty"}, logFrom);
      break;
    case Place::kMissingFolder:
      // Told at once, before anything is asked or started.
      EXPECT_FALSE(taken) << "the save dialog took a name in a folder that does not exist";
      EXPECT_LT(since.elapsed(), std::chrono::milliseconds(kToldLimit).count());
      ExpectToldOnce((folder / "no such folder" / "deep").string(), {"disk capacity"}, logFrom);
      for (const SeenBox& box : told) EXPECT_NE(box.text.find("does not exist"), std::string::npos) << box.text;
      break;
    case Place::kReadOnlyFolder:
      EXPECT_TRUE(taken);
      ExpectToldOnce(c.reason, {}, logFrom);
      break;
  }
  EXPECT_FALSE(fs::exists(file)) << "a file where the recording could not be saved";
  boxes.clear();
}

INSTANTIATE_TEST_SUITE_P(Places, SavePlace,
                         ::testing::Values(PlaceCase{"FullVolumeWk", Place::kFullVolume, "wk", "48k", "No space left on device"},
                                           PlaceCase{"FullVolumeJd", Place::kFullVolume, "jd", "256k", "not enough empty disk space"},
                                           PlaceCase{"FullVolumeVoka", Place::kFullVolume, "voka", "1m", "No space left on the volume"},
                                           PlaceCase{"MissingFolder", Place::kMissingFolder, "wk", "", ""},
                                           PlaceCase{"ReadOnlyFolder", Place::kReadOnlyFolder, "wk", "1m", "Read-only file system"}),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// The WK camera goes while connected, comes back on its address over a slow link, and File >
// Open Camera opens every camera again. After a recording Camera > Download... in the WK
// camera's window offers that recording as the range to save. In the same dialog a folder that
// does not exist is refused, and then a folder on a read-only volume is told once with its
// reason (after the Disk Full question is answered Yes), in a box and in the error log, and no
// file is left.
TEST_F(DownloadPlacesRoad, ARestartedCameraOffersItsRecordingAndToldOfAReadOnlyFolder) {
  place = "restarted";
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  Step("the WK camera gone while connected");
  v6cam::Options wkOptions = wk->Settings();
  wkOptions.searchPort = wk->SearchPort();
  wk->Stop();
  ASSERT_TRUE(WaitFor([&] { return wkDoc->GetStateString() == "Detached"; }, std::chrono::seconds(40))) << States();
  ASSERT_TRUE(WaitFor([&] { return QApplication::activeModalWidget() == nullptr; }, kToldLimit));
  told.clear();
  boxes.clear();
  Step("the WK camera started again, on a slow link");
  wk = std::make_unique<v6cam::V6Camera>(wkOptions);
  wk->live.mode = 1;
  wk->data.chunkBytes = 2048;
  wk->data.pieceDelayMs = 300;
  ASSERT_TRUE(wk->Start()) << wk->Error();
  Step("File > Open Camera again");
  timingReportDue = true;
  QPointer<QTimer> poll = AnswerCameraSelectionOnceItLists(5);
  ASSERT_TRUE(ClickCommand(kOpenCameraItem));
  ASSERT_TRUE(WaitFor([&] { return poll.isNull(); }, kFamilyConnectLimit)) << States() << BoxTexts();
  // The cameras open in windows of their own again.
  const bool connected = WaitFor([&] {
    jdDoc = wkDoc = vokaDoc = qvHeads[0] = qvHeads[1] = nullptr;
    const std::vector<CDevCtlDoc*> docs = CameraDocs();
    for (CDevCtlDoc* doc : docs) {
      if (doc->IsJdCamera()) jdDoc = doc;
      else if (doc->IsVokaCamera()) vokaDoc = doc;
      else if (doc->IsWkCamera()) wkDoc = doc;
      else if (doc->IsQvCamera()) (qvHeads[0] ? qvHeads[1] : qvHeads[0]) = doc;
    }
    if (docs.size() != 5 || Docs().size() != 5) return false;
    for (CDevCtlDoc* doc : docs)
      if (!doc->IsCameraConnected() || !doc->IsStateReady()) return false;
    return Frame().isEnabled() && QApplication::activeModalWidget() == nullptr;
  }, kFamilyConnectLimit);
  ASSERT_TRUE(connected) << States() << BoxTexts();
  AwaitConnectionTimingReport();
  timingReportDue = false;
  TakeTimingReports();
  Activate(wkDoc);
  ASSERT_NO_FATAL_FAILURE(ViewArmAndTrigger(false));
  ASSERT_GE(wkDoc->GetBlockList().GetCount(), 1);
  const SBIITEM recorded = wkDoc->GetBlockList().GetBlock(0);

  const fs::path volume = folder / "volume-restarted";
  SmallVolume small(volume, "1m", true);
  if (!small.Mounted()) GTEST_SKIP() << "no memory file system could be mounted here (" << small.Error() << ")";
  const fs::path missing = folder / "no such folder" / "wk3.pkv";
  const fs::path file = volume / "wk3.pkv";
  const size_t logFrom = ReadFile(ErrorLog()).size();
  ExpectBoxes("recording");
  told.clear();
  Step("Camera > Download... in the WK camera's window");
  std::string offered;
  bool refusedMissing = false, taken = false;
  WhenModalOf<CPkvdFileSelect>([&](CPkvdFileSelect& dialog) {
    const auto edit = [&](int id) { return dialog.findChild<QLineEdit*>(QStringLiteral("id%1").arg(id)); };
    QLineEdit* start = edit(CPkvdFileSelect::kStartFrameEdit);
    QLineEdit* end = edit(CPkvdFileSelect::kEndFrameEdit);
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(start && end && name);
    offered = start->text().toStdString() + ".." + end->text().toStdString();
    // The range as the recording has it, whatever was offered, so that the save goes on.
    end->setText(QString::number(recorded.recEnd));
    name->setText(QString::fromStdString(missing.string()));
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    refusedMissing = WaitFor([&] { return !told.empty() && QApplication::activeModalWidget() == &dialog; }, kToldLimit);
    if (!refusedMissing) return;
    name->setText(QString::fromStdString(file.string()));
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    taken = WaitFor([&] { return !dialog.isVisible(); }, kToldLimit);
    if (!taken) dialog.reject();
  }, kFamilyStepLimit);
  ASSERT_TRUE(ClickCommand(kDownloadItem, "the WK camera READY with its recording")) << States();
  EXPECT_TRUE(WaitFor([&] { return taken || refusedMissing; }, kFamilyStepLimit)) << "no save dialog";
  EXPECT_EQ(offered, std::to_string(recorded.recStart) + ".." + std::to_string(recorded.recEnd));
  ASSERT_TRUE(refusedMissing) << "a name in a folder that does not exist was not refused";
  ASSERT_TRUE(taken) << "the save dialog did not take the read-only folder";
  EXPECT_TRUE(EndedAndUsable(wkDoc)) << States() << BoxTexts();
  EXPECT_NE(told.front().text.find("does not exist"), std::string::npos) << told.front().text;
  told.erase(told.begin());
  ExpectToldOnce("Read-only file system", {}, logFrom);
  EXPECT_FALSE(fs::exists(file)) << "a file where the recording could not be saved";
  boxes.clear();
}

// Camera > Download... in the window of the DE-5's head 1, first into a full volume, then into a
// folder on a read-only volume, the Disk Full question answered Yes each time. The second
// failure comes from the camera server as soon as it cannot create the file, before anything of
// that save was answered. Each is told once, with its reason, against head 1 in the box and the
// error log, and nothing is told against head 5.
TEST_F(DownloadPlacesRoad, FailedSavesOfOneHeadOfADe5AreToldAgainstThatHead) {
  place = "de5head1";
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  CDevCtlDoc* head1 = nullptr;
  for (CDevCtlDoc* doc : qvHeads)
    if (doc && doc->GetHeadNumberLabel() == "1") head1 = doc;
  ASSERT_NE(head1, nullptr) << States();
  Activate(head1);
  ASSERT_NO_FATAL_FAILURE(ViewArmAndTrigger(false));
  ExpectBoxes("recording");
  struct Case {
    const char* name;
    const char* size;
    bool readOnly;
    const char* reason;
  };
  for (const Case& c : {Case{"full", "40k", false, "No space left on device"},
                        Case{"readonly", "1m", true, "Read-only file system"}}) {
    SCOPED_TRACE(c.name);
    const fs::path volume = folder / (std::string("volume-de5-") + c.name);
    SmallVolume small(volume, c.size, c.readOnly);
    if (!small.Mounted()) GTEST_SKIP() << "no memory file system could be mounted here (" << small.Error() << ")";
    const fs::path file = volume / "head1.pkv";
    const size_t logFrom = ReadFile(ErrorLog()).size();
    told.clear();
    Step("download of " + head1->GetDisplayName() + " into " + file.string());
    EXPECT_TRUE(DownloadTo(head1, file));
    EXPECT_TRUE(EndedAndUsable(head1)) << States() << BoxTexts();
    ExpectToldOnce(c.reason, {}, logFrom);
    ExpectToldAgainst(head1, c.reason, Docs(), logFrom);
    EXPECT_FALSE(fs::exists(file)) << "a file where the recording could not be saved";
    boxes.clear();
  }
}

// The WK camera goes while connected and comes back on its address; meanwhile another QV
// camera was started, and File > Open Camera opens all six cameras again, so that the cameras
// are counted anew. Camera > Download... of the WK camera into a folder on a read-only volume
// is told once with its reason against the WK camera, in a box and the error log.
TEST_F(DownloadPlacesRoad, ACameraOpenedAgainAmongMoreCamerasIsToldOfAReadOnlyFolder) {
  place = "renumbered";
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  const std::string qvAddress = qvHeads[0]->m_tableEntry.ipAddress;
  Step("the WK camera gone while connected");
  v6cam::Options wkOptions = wk->Settings();
  wkOptions.searchPort = wk->SearchPort();
  wk->Stop();
  ASSERT_TRUE(WaitFor([&] { return wkDoc->GetStateString() == "Detached"; }, std::chrono::seconds(40))) << States();
  ASSERT_TRUE(WaitFor([&] { return QApplication::activeModalWidget() == nullptr; }, kToldLimit));
  told.clear();
  boxes.clear();
  Step("another QV camera started, and the WK camera started again");
  std::unique_ptr<v6cam::V6Camera> second;
  std::mt19937 random(std::random_device{}());
  for (int attempt = 0; attempt < 50 && !second; ++attempt) {
    v6cam::Options options = QvStandInOptions(2);
    options.address = 0x7F000000u | (uint32_t{0x3D} << 16) | (random() % 0xFFFE + 1);
    options.searchPort = qv->SearchPort();
    second = std::make_unique<v6cam::V6Camera>(options);
    second->live.mode = 1;
    if (!second->Start()) second.reset();
  }
  ASSERT_TRUE(second) << "no address for a second QV camera";
  wk = std::make_unique<v6cam::V6Camera>(wkOptions);
  wk->live.mode = 1;
  ASSERT_TRUE(wk->Start()) << wk->Error();
  Step("File > Open Camera again");
  timingReportDue = true;
  QPointer<QTimer> poll = AnswerCameraSelectionOnceItLists(6);
  ASSERT_TRUE(ClickCommand(kOpenCameraItem));
  ASSERT_TRUE(WaitFor([&] { return poll.isNull(); }, kFamilyConnectLimit)) << States() << BoxTexts();
  CDevCtlDoc* secondQv = nullptr;
  const bool connected = WaitFor([&] {
    jdDoc = wkDoc = vokaDoc = qvHeads[0] = qvHeads[1] = secondQv = nullptr;
    const std::vector<CDevCtlDoc*> docs = CameraDocs();
    for (CDevCtlDoc* doc : docs) {
      if (doc->IsJdCamera()) jdDoc = doc;
      else if (doc->IsVokaCamera()) vokaDoc = doc;
      else if (doc->IsWkCamera()) wkDoc = doc;
      else if (doc->IsQvCamera() && doc->m_tableEntry.ipAddress != qvAddress) secondQv = doc;
      else if (doc->IsQvCamera()) (qvHeads[0] ? qvHeads[1] : qvHeads[0]) = doc;
    }
    if (docs.size() != 6 || Docs().size() != 5 || secondQv == nullptr) return false;
    for (CDevCtlDoc* doc : docs)
      if (!doc->IsCameraConnected() || !doc->IsStateReady()) return false;
    return Frame().isEnabled() && QApplication::activeModalWidget() == nullptr;
  }, kFamilyConnectLimit);
  ASSERT_TRUE(connected) << States() << BoxTexts();
  AwaitConnectionTimingReport();
  timingReportDue = false;
  TakeTimingReports();
  Activate(wkDoc);
  ASSERT_NO_FATAL_FAILURE(ViewArmAndTrigger(false));

  const fs::path volume = folder / "volume-renumbered";
  SmallVolume small(volume, "1m", true);
  if (!small.Mounted()) GTEST_SKIP() << "no memory file system could be mounted here (" << small.Error() << ")";
  const fs::path file = volume / "wk3.pkv";
  const size_t logFrom = ReadFile(ErrorLog()).size();
  ExpectBoxes("recording");
  told.clear();
  Step("download of the WK camera into " + file.string());
  EXPECT_TRUE(DownloadTo(wkDoc, file));
  EXPECT_TRUE(EndedAndUsable(wkDoc)) << States() << BoxTexts();
  ExpectToldOnce("Read-only file system", {}, logFrom);
  std::vector<CDevCtlDoc*> all = Docs();
  all.push_back(secondQv);
  ExpectToldAgainst(wkDoc, "Read-only file system", all, logFrom);
  EXPECT_FALSE(fs::exists(file)) << "a file where the recording could not be saved";
  boxes.clear();
}

}  // namespace download_places_test
}  // namespace pelmora::road
