#include "pelmora/camdocs/camgrid/CameraGridHosts.h"

namespace pelmora {

CameraGridHosts& CurrentCameraGridHosts() {
  static CameraGridHosts hosts;
  return hosts;
}

}  // namespace pelmora
