#include "common/camctl/ZeloCtrlDriver.h"

namespace pelmora {

namespace com = platform::com;
namespace zid = zelo_dispid;

int32_t CZeloCtrlDriver::CallLong(com::DISPID member, std::vector<com::Variant> args,
                                  int32_t otherwise) const {
  if (!isAttached()) return otherwise;
  const com::Variant result = call(member, std::move(args));
  if (result.isEmpty()) return otherwise;
  com::Variant number;
  if (com::failed(com::changeType(number, result, com::VT_I4))) throw com::OleException(com::DISP_E_TYPEMISMATCH);
  return number.i4();
}

int32_t CZeloCtrlDriver::View() const { return CallLong(zid::View, {}); }
int32_t CZeloCtrlDriver::Arm() const { return CallLong(zid::Arm, {}); }
int32_t CZeloCtrlDriver::Rec() const { return CallLong(zid::Rec, {}); }
int32_t CZeloCtrlDriver::Play() const { return CallLong(zid::Play, {}); }
int32_t CZeloCtrlDriver::LPlay() const { return CallLong(zid::LPlay, {}); }
int32_t CZeloCtrlDriver::Pause() const { return CallLong(zid::Pause, {}); }

int32_t CZeloCtrlDriver::Set(int16_t parameter, const std::string& value) const {
  return CallLong(zid::Set, {com::Variant(parameter), com::Variant(value)});
}

int32_t CZeloCtrlDriver::GetFrameDIB(int32_t block, int64_t frame, int32_t count, uint8_t* buffer,
                                     int32_t bufferSize, int32_t* length) const {
  return CallLong(zid::GetFrameDIB,
                  {com::Variant(block), com::Variant(static_cast<long long>(frame)),
                   com::Variant(count), com::Variant::byRef(buffer), com::Variant(bufferSize),
                   com::Variant::byRef(length)});
}

}  // namespace pelmora
