#include "common/camctl/ZeloV6Ctl.h"

#include "common/camctl/CamDevice.h"
#include "common/camctl/ZeloManage.h"

namespace pelmora {
namespace {

bool SameV6Camera(const CZeloV6Device& a, const CZeloV6Device& b) { return a.deviceType == b.deviceType && a.cameraId == b.cameraId; }

}  // namespace

CZeloV6Ctl::CZeloV6Ctl() : CZeloServerCtl(kZeloV6WaitErrorMessage, &SameV6Camera) {}

}  // namespace pelmora
