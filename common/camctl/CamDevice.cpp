#include "common/camctl/CamDevice.h"

namespace pelmora {

namespace {
constexpr size_t kDeviceTypeLength = 4;
constexpr int kFirstHead = 1;
constexpr int kLastHead = 8;
}  // namespace

CZeloDeviceRecord::CZeloDeviceRecord(const std::string& type, uint16_t cid,
                                     const std::string& addr, uint16_t head, int16_t connType,
                                     uint8_t connectedByte, int kind, int value)
    : address(addr),
      deviceType(type.substr(0, kDeviceTypeLength)),
      cameraId(cid),
      connectionType(connType),
      headNumber(-1),
      headKind(kind),
      present(1),
      headValue(value),
      status(0),
      connected(connectedByte == 1 ? 1 : 0),
      connectResult(0) {
  const int16_t signedHead = static_cast<int16_t>(head);
  if (signedHead >= kFirstHead && signedHead <= kLastHead) headNumber = signedHead;
}

CZeloV5Device::CZeloV5Device(const std::string& type, uint16_t cid, const std::string& addr,
                             uint16_t head, int16_t connType, uint8_t connectedByte, int kind,
                             int value)
    : CZeloDeviceRecord(type, cid, addr, head, connType, connectedByte, kind, value) {}

CZeloV6Device::CZeloV6Device(const std::string& type, uint16_t cid, const std::string& addr,
                             uint16_t head, int16_t connType, uint8_t connectedByte, int kind,
                             int value)
    : CZeloDeviceRecord(type, cid, addr, head, connType, connectedByte, kind, value) {}

std::string CameraDeviceCode(const std::string& deviceType) {
  std::string code = deviceType.substr(0, kDeviceTypeLength);
  code.resize(kDeviceTypeLength, ' ');
  return code;
}

}  // namespace pelmora
