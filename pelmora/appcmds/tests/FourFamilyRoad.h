#pragma once
// One camera of every family at once for a road through the program, set up as a user sets them
// up: a JD camera (the V3 stand-in, a T4 with a recording), a QV DE-5 of two heads (the V5
// stand-in), a WK camera (the V6 stand-in on a search port of its own) and a VOKA Eye camera,
// each on a loopback address of its own. The JD and the VOKA Eye camera stand in the camera
// table; the QV and WK cameras are found by their searches. Every message box is recorded: a
// step checks the boxes it shows against the ones a user is to see, and nothing else answers for
// the user.

#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v3cam/V3Camera.h"
#include "testpeers/v6cam/V6Camera.h"
#include "testpeers/vokacam/VokaCamera.h"

namespace pelmora {
class CDevCtlDoc;
class CZeloBar;
}  // namespace pelmora

namespace pelmora::road {

inline constexpr auto kFamilyStepLimit = std::chrono::seconds(60);
// The VOKA Eye connection waits for the controller of an earlier connection to go first.
inline constexpr auto kFamilyConnectLimit = std::chrono::seconds(150);
// A road that has not ended by then reports where it stands and ends its program, before the
// test runner's limit would end it without a word.
inline constexpr auto kFamilyRoadLimit = std::chrono::seconds(285);

class FourFamilyRoad : public ::testing::Test {
 protected:
  // `name` names the road's folder; `macLast` ends its VOKA Eye camera's MAC address, so that
  // the white-balance files of roads running at once stay apart.
  FourFamilyRoad(std::string name, uint8_t macLast);
  ~FourFamilyRoad() override;

  void SetUp() override;
  void TearDown() override;

  // File > Open Camera: the camera selection lists the five cameras (the DE-5's two heads
  // apart), OK is clicked; every window opens, connects and is READY without a box.
  void OpenAllCameras();
  // The five camera windows (JD, the QV heads, WK, VOKA Eye), or fewer before they opened.
  std::vector<CDevCtlDoc*> Docs() const;
  // The window of a document brought to the front, as a click on it does.
  void Activate(CDevCtlDoc* doc);
  // Window > Tile.
  void TileWindows();
  // Control > VIEW / ARM and Control > Trigger from the window in front: every camera goes to
  // VIEW, then ARM, records and is READY again with its recording. Between VIEW and ARM every
  // tiled window shows its camera's live picture changing (two grabs a second apart differ).
  void ViewArmAndTrigger(bool checkLive);
  // The picture a camera's window shows now.
  static QImage WindowPicture(CDevCtlDoc* doc);

  // A modal window the road does not drive (any but the camera selection, the file choices, the
  // Options sheet, the download dialogs and windows the road names with AllowWindow) that stays
  // up fails the test with its text and is closed, so that the road does not wait behind it.
  void WatchForUnexpectedWindows();
  template <class T>
  void AllowWindow() {
    allowedWindows_.push_back([](QWidget* w) { return dynamic_cast<T*>(w) != nullptr; });
  }

  // The exposure-timing report ("There are other cameras with different exposure timing."):
  // the JD camera's timing (T3/T4 compatible) and the QV and WK cameras' EST cannot record in
  // step, which the program reports at the end of the connection and at every VIEW. While a step
  // expects it, the report is read and its OK clicked, as a user does; at any other step it is a
  // window the user is not to see. The reports clicked since the last ExpectTimingReports.
  void ExpectTimingReports(int count, const std::string& step);
  int TakeTimingReports() {
    const int taken = timingReports_;
    timingReports_ = 0;
    return taken;
  }
  bool timingReportDue = false;
  // The report of a connection comes as its last step, after every camera is READY and the
  // program's window is enabled again: true once it has been clicked, within the step's bound.
  bool AwaitConnectionTimingReport();

  // What the road is doing, for the report of a road that runs out of its time.
  void Step(const std::string& step) { step_ = step; }

  // The boxes shown since the last check are those expected (each by a part of its text), in
  // any order; the record is emptied.
  void ExpectBoxes(const std::string& step, const std::vector<std::string>& expected = {});
  std::string States() const;
  std::string BoxTexts() const;
  CZeloBar* Bar() const;

  // What a camera's stand-in gave for a download of it, as a recorded file of its own written
  // into the road's folder (JD, QV and WK); null for the VOKA Eye, whose saved frames are
  // computed (ExpectVokaFrames).
  fs::path ServedRecording(CDevCtlDoc* doc, const std::string& name);
  // The VOKA Eye file holds the corrected samples of the raw frames the camera was asked for
  // since `requestsFrom` (its requests counted from there), checked on a few rows.
  void ExpectVokaFrames(const fs::path& saved, size_t requestsFrom);
  // The file a camera's download wrote holds what its stand-in served.
  void ExpectDownloaded(CDevCtlDoc* doc, const fs::path& saved, size_t vokaRequestsFrom, const std::string& tag);

  platform::window::MessageBoxScript boxes;
  fs::path folder;
  std::string gainFile;
  std::unique_ptr<v3cam::V3Camera> jd;
  std::unique_ptr<v6cam::V6Camera> qv, wk;
  vokacam::VokaCamera voka;
  std::string jdAddress;
  CDevCtlDoc* jdDoc = nullptr;
  CDevCtlDoc* qvHeads[2] = {nullptr, nullptr};
  CDevCtlDoc* wkDoc = nullptr;
  CDevCtlDoc* vokaDoc = nullptr;
  size_t listed = 0;

 private:
  std::string name_;
  uint8_t macLast_;
  std::vector<std::function<bool(QWidget*)>> allowedWindows_;
  QPointer<QTimer> guard_, watchdog_;
  std::string step_;
  std::set<std::string> kept_;  // the cameras a file of which is among the samples
  int timingReports_ = 0;       // clicked since the last ExpectTimingReports
};

}  // namespace pelmora::road
