#pragma once
// A QV camera (DE-5) of two heads from its stand-in for a road through the program: the
// stand-in started with 320 x 240 live pictures, the servers' searches pointed at it, the camera
// table that registers it, and File > Open Camera answered OK so that both heads' windows open
// READY.

#include <memory>
#include <vector>

#include "pelmora/appcmds/tests/CameraStandIns.h"
#include "testpeers/v6cam/V6Camera.h"

namespace pelmora {
class CDevCtlDoc;
}

namespace pelmora::road {

class De5Heads {
 public:
  static constexpr uint16_t kCid = 6;

  // Starts the stand-in and registers it (a fatal failure when it cannot start).
  void Start();
  // File > Open Camera, the selection answered OK: both heads' windows open connected and READY.
  void Open();
  // Disconnects the heads and removes the registration.
  void End();

  // The heads by port, as the stand-in takes them (set before Start).
  std::vector<uint8_t> headKinds = {2, 0, 0, 0, 4};
  std::unique_ptr<v6cam::V6Camera> qv;
  std::vector<CDevCtlDoc*> heads;

 private:
  SilentSearchPort silent_;
};

}  // namespace pelmora::road
