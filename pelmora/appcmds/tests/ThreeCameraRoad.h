#pragma once
// A QV, a WK and a VOKA Eye camera on loopback for a road through the program: the stand-ins
// with 320 x 240 live pictures, the servers' searches pointed at them, the VOKA Eye camera with
// the initial setting the QV Utility gives it and an address of the road's own, and the camera
// table that registers the QV and the VOKA Eye camera. File > Open Camera connects all three.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/appcmds/tests/CameraStandIns.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v6cam/V6Camera.h"
#include "testpeers/vokacam/VokaCamera.h"

namespace pelmora {
class CDevCtlDoc;
}

namespace pelmora::road {

// The open camera documents, and the first of some templates' (null without one).
std::vector<CDevCtlDoc*> CameraDocs();
// Every open camera window's name and state (" [name STATE]" each), for failure messages.
std::string CameraStates();
CDevCtlDoc* CameraDocOf(std::initializer_list<int> templates);

// The program's window in front and a command clicked in its menu once its rule enables it
// (ClickMenuItemOnceEnabled; `awaited` says what enables it).
::testing::AssertionResult ClickInFront(int id, const std::string& awaited = kAwaitedRule);
// The document's window made the active one, as a click on it does.
void ActivateWindowOf(CDevCtlDoc* doc);

// Starts the VOKA Eye stand-in with an address ending in `macLast` and gives it the initial
// setting the QV Utility gives a new camera (the QV Utility's settings file in `folder`), so that
// opening it asks nothing. `gainFile` is the camera's white-balance file beside the controller,
// which the road removes when it ends.
void StartVokaStandIn(vokacam::VokaCamera& voka, uint8_t macLast, const fs::path& folder, std::string& gainFile);

class ThreeCameraRoad : public ::testing::Test {
 protected:
  // `name` names the road's folder; `macLast` ends its VOKA Eye camera's address, so that the
  // white-balance files of roads running at once stay apart. `qvHeads` gives the QV camera's
  // heads by slot kind (empty: one ordinary head); each head opens as a window of its own.
  ThreeCameraRoad(std::string name, uint8_t macLast, std::vector<uint8_t> qvHeads = {});
  ~ThreeCameraRoad() override;

  void SetUp() override;
  void TearDown() override;

  // File > Open Camera: the camera selection lists the three cameras (a row per QV head) and is
  // answered OK with the mouse; every camera's window opens, connects and is READY. `listed`
  // holds the rows the selection showed.
  void OpenAllCameras();
  // File > Open Camera with the selection answered OK once it lists the three cameras, without
  // waiting for the windows; the poll that answers it (gone once it answered).
  QPointer<QTimer> ChooseAllCameras();

  // VIEW, ARM and the trigger through the menu of the window of `front`: every camera of the
  // bar records; returns once each is READY with its recording and the main window is usable.
  void RecordAllFrom(CDevCtlDoc* front);

  std::string States() const;
  std::string BoxTexts() const;

  platform::window::MessageBoxScript boxes;
  fs::path folder;
  std::string gainFile;
  std::unique_ptr<v6cam::V6Camera> qv, wk;
  vokacam::VokaCamera voka;
  CDevCtlDoc* qvDoc = nullptr;
  CDevCtlDoc* wkDoc = nullptr;
  CDevCtlDoc* vokaDoc = nullptr;
  // Every window of the QV camera (one per head), the first of them `qvDoc`.
  std::vector<CDevCtlDoc*> qvHeadDocs;
  size_t listed = 0;

 private:
  // The heads of the QV camera (one for a camera of a single head).
  size_t QvHeadCount() const;

  std::string name_;
  uint8_t macLast_;
  std::vector<uint8_t> qvHeads_;
};

}  // namespace pelmora::road
