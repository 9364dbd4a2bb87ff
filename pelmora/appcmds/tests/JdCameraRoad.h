#pragma once
// A JD camera for a road through the program: the V3 stand-in on a loopback address of its own
// with a JD recording, and the steps a user takes with it: Camera Registration, File > Open
// Camera, VIEW / ARM and the trigger on the playback bar, Camera > Download... and the
// conversion of the downloaded recording to AVI and TIFF, read back with the suite's readers.
// Nothing of the registry or the options is set by hand.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "pelmora/appcmds/tests/CameraStandIns.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v3cam/V3Camera.h"

namespace pelmora {
class CPkvdDoc;
class CZeloBar;
class CZeloDoc;
}  // namespace pelmora

namespace pelmora::road {

inline constexpr int kJdWidth = 320, kJdHeight = 256, kJdFrames = 20;
inline constexpr auto kCameraWait = std::chrono::seconds(60);
// The connection also waits for the VOKA Eye controller of an earlier connection to go (the
// bar makes a new one at every connection), which takes up to a minute after a VOKA Eye camera
// of an earlier test.
inline constexpr auto kConnectionWait = std::chrono::seconds(150);
inline constexpr int kViewArmButton = 1042, kTriggerButton = 1044;

CZeloBar* JdBar();
// Clicks a button of the playback tool bar with the mouse once it is shown and enabled
// (ClickButtonOnceEnabled; `awaited` says what enables it).
::testing::AssertionResult ClickBarButton(int id, const std::string& awaited = kAwaitedRule);
// Selects the item of a dialog's combo box with the arrow keys, as a user who tabbed to it.
void ChooseWithKeys(QWidget* dialog, int id, const std::string& text);
// The document's picture is the camera's live image: a bitmap whose pixels are not all one
// colour.
bool LiveImageShown(CZeloDoc& doc);

class JdCameraRoad : public ::testing::Test {
 protected:
  JdCameraRoad();
  ~JdCameraRoad() override;

  // Starts the camera of `options` (a free address of 127.58/16 chosen here); a fixture that
  // changes the options does so in its constructor. The V5 and V6 servers search where nothing
  // answers, so that no camera of another program on the machine joins the road; a fixture with
  // a stand-in of those families points its server at it afterwards.
  void SetUp() override;
  void TearDown() override;

  // Camera Registration: the camera typed in with the model `model` and added, OK writes the
  // table. The first camera of a new user is told that no camera is registered yet (the
  // table's own message).
  void Register(const std::string& nickname, const std::string& model, const std::string& cid);
  // The open JD camera document (null without one).
  CZeloDoc* JdDoc() const;
  // File > Open Camera: the one registered camera is found and opened without a question; its
  // window is set up once the camera is connected and it is READY. Null, with a failure, when a
  // window asks on the way.
  CZeloDoc* OpenCamera();
  // VIEW with the playback bar's View/ARM button from READY, the first press: the camera's live
  // image shows.
  void View(CZeloDoc& doc);
  // ARM with the View/ARM button (from VIEW), then the trigger button: the camera records and is
  // READY again with the recording in its memory.
  void ArmAndTrigger(CZeloDoc& doc);
  // Camera > Download...: the file choice offers the camera's name `nickname` in the user's
  // data folder; Return saves. The downloaded recording then opens as a window of its own
  // (DLOADED_OPEN).
  CPkvdDoc* Download(CZeloDoc& doc, const std::string& nickname);
  // Camera > Convert Image Format... of the recording's window, once to AVI and once to TIFF,
  // read back with the suite's readers.
  void ConvertAndCheck(CPkvdDoc& recording);

  v3cam::Options options;
  SilentSearchPort silentSearch;
  platform::window::MessageBoxScript boxes;
  std::unique_ptr<v3cam::V3Camera> camera;
  std::string address;
};

}  // namespace pelmora::road
