#include "pelmora/pkvdfiles/CifToJdPkvdDriver.h"

#include "pelmora/pkvdfiles/src/DispatchCalls.h"

namespace pelmora {

namespace com = platform::com;
using com::Variant;

namespace {
enum : com::DISPID { kDispSceneSelectDlg = 1, kDispGetCutRange = 2, kDispCif2JdPkvdConv = 3 };
}

int32_t CCifToJdPkvdDriver::SceneSelectDlg(const std::string& cartridgeFile, const std::string& caption,
                                           const std::string& message) {
  const Variant result = detail::InvokeOrThrow(driver_, kDispSceneSelectDlg, com::DISPATCH_METHOD,
                                               {Variant(cartridgeFile), Variant(caption), Variant(message)});
  return detail::ConvertOrThrow(result, com::VT_I4).i4();
}

void CCifToJdPkvdDriver::GetCutRange(int32_t* scene, int32_t* startFrame, int32_t* endFrame) {
  detail::InvokeOrThrow(driver_, kDispGetCutRange, com::DISPATCH_METHOD,
                        {Variant::byRef(scene), Variant::byRef(startFrame), Variant::byRef(endFrame)});
}

int32_t CCifToJdPkvdDriver::Cif2JdPkvdConv(const std::string& cartridgeFile, const std::string& recordedFile) {
  const Variant result = detail::InvokeOrThrow(driver_, kDispCif2JdPkvdConv, com::DISPATCH_METHOD,
                                               {Variant(cartridgeFile), Variant(recordedFile)});
  return detail::ConvertOrThrow(result, com::VT_I4).i4();
}

}  // namespace pelmora
