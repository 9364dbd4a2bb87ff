#include "common/camctl/ZeloV5Ctl.h"

#include "common/camctl/CamDevice.h"
#include "common/camctl/ZeloManage.h"

namespace pelmora {
namespace {

bool SameV5Camera(const CZeloV5Device& a, const CZeloV5Device& b) { return a.address == b.address && a.cameraId == b.cameraId; }

}  // namespace

CZeloV5Ctl::CZeloV5Ctl() : CZeloServerCtl(kZeloV5WaitErrorMessage, &SameV5Camera) {}

}  // namespace pelmora
