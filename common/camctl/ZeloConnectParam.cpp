#include "common/camctl/ZeloConnectParam.h"

#include "ulvolib/Utility/TickCount.h"

namespace pelmora {

namespace {
constexpr size_t kDeviceTypeLength = 4;
}

ZeloFuncParam::ZeloFuncParam(uint32_t kinds, uint32_t id, int32_t nodeNumber)
    : valueKinds(kinds), parameterId(id), node(nodeNumber), timeStamp(ulvo::GetTickCount()) {}

ZeloFuncParam::ZeloFuncParam(const ZeloFuncParam& other) {
  other.range.Check();
  *this = other;
}

ZeloFuncParam& ZeloFuncParam::operator=(const ZeloFuncParam& other) {
  valueKinds = other.valueKinds;
  parameterId = other.parameterId;
  node = other.node;
  value = other.value;
  timeStamp = other.timeStamp;
  word = other.word;
  boolValue = other.boolValue;
  longValue = other.longValue;
  shortValue = other.shortValue;
  text = other.text;
  text2 = other.text2;
  value64 = other.value64;
  range = other.range;
  return *this;
}

ZeloConnectParam::ZeloConnectParam(const std::string& type, uint16_t id, uint16_t command,
                                   uint16_t data, uint16_t live, bool isConnected,
                                   const std::vector<int32_t>& headList)
    : ZeloFuncParam(0, 0, -1),
      deviceType(type.size() <= kDeviceTypeLength ? type : type.substr(0, kDeviceTypeLength)),
      cid(id),
      commandPort(command),
      dataPort(data),
      livePort(live),
      connected(isConnected),
      heads(headList) {}

}  // namespace pelmora
