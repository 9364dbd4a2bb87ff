#include "zeloax3/FcDL/FcCodecTexts.h"

#include <string>

#include "fcdl/FcDst.h"
#include "zeloax3/ZeloAx3Strings.h"

namespace zeloax3 {

void InstallFcCodecTexts() {
  fcdl::SetFcDstCodecTexts([](int id) -> std::string {
    if (id != IDS_UNCOMPRESSED && id != IDS_MJPEG) return {};
    return LoadZeloAx3String(id);
  });
}

}  // namespace zeloax3
