#include "zelov56/IF2TT/ZeloFParam.h"

#include "zelov56/Util/Tick.h"

namespace zelov56 {

namespace {
constexpr const char* kSource = "IF2TT/ZeloFParam";
}

ZeloFuncParam::ZeloFuncParam() = default;

ZeloFuncParam::ZeloFuncParam(uint32_t type, int32_t paramId, int32_t status, int32_t seqNo)
    : nType(type), nParamID(paramId), nStatus(status), nSeqNo(seqNo), dwTime(GetTickCount()) {}

ZeloFuncParam::ZeloFuncParam(const ZeloFuncParam& other) {
  other.range.Check();
  *this = other;
}

bool ZeloFuncParam::GetBool() const {
  if (!Has(ZFP_BOOL)) throw ZeloParamError(kSource, __LINE__);
  return bValue != 0;
}
int32_t ZeloFuncParam::GetLong() const {
  if (!Has(ZFP_LONG)) throw ZeloParamError(kSource, __LINE__);
  return lValue;
}
int16_t ZeloFuncParam::GetShort() const {
  if (!Has(ZFP_SHORT)) throw ZeloParamError(kSource, __LINE__);
  return sValue;
}
const std::string& ZeloFuncParam::GetText() const {
  if (!Has(ZFP_TEXT)) throw ZeloParamError(kSource, __LINE__);
  return strValue;
}
int64_t ZeloFuncParam::GetQuad() const {
  if (!Has(ZFP_QUAD)) throw ZeloParamError(kSource, __LINE__);
  return llValue;
}
void* ZeloFuncParam::GetData() const {
  if (!Has(ZFP_DATA)) throw ZeloParamError(kSource, __LINE__);
  return pData;
}
void ZeloFuncParam::SetLong(int32_t value) {
  if (!Has(ZFP_LONG)) throw ZeloParamError(kSource, __LINE__);
  lValue = value;
}
void ZeloFuncParam::SetShort(int16_t value) {
  if (!Has(ZFP_SHORT)) throw ZeloParamError(kSource, __LINE__);
  sValue = value;
}
void ZeloFuncParam::SetText(const std::string& value) {
  if (!Has(ZFP_TEXT)) throw ZeloParamError(kSource, __LINE__);
  strValue = value;
}
void ZeloFuncParam::SetText(const char* value) { SetText(std::string(value ? value : "")); }
void ZeloFuncParam::SetQuad(int64_t value) {
  if (!Has(ZFP_QUAD)) throw ZeloParamError(kSource, __LINE__);
  llValue = value;
}
void ZeloFuncParam::SetData(void* value) {
  if (!Has(ZFP_DATA)) throw ZeloParamError(kSource, __LINE__);
  pData = value;
}

ZeloFuncParamN::ZeloFuncParamN(int32_t paramId, int32_t status, int32_t seqNo)
    : ZeloFuncParam(0, paramId, status, seqNo) {}

ZeloFuncParamL::ZeloFuncParamL(int32_t paramId, int32_t value, int32_t status, int32_t seqNo)
    : ZeloFuncParam(ZFP_LONG, paramId, status, seqNo) {
  lValue = value;
}

ZeloFuncParamW::ZeloFuncParamW(int32_t paramId, int16_t value, int32_t status, int32_t seqNo)
    : ZeloFuncParam(ZFP_SHORT, paramId, status, seqNo) {
  sValue = value;
}

ZeloFuncParamS::ZeloFuncParamS(int32_t paramId, const std::string& text, int32_t status,
                               int32_t seqNo)
    : ZeloFuncParam(ZFP_TEXT, paramId, status, seqNo) {
  strValue = text;
}

ZeloFuncParamS::ZeloFuncParamS(int32_t paramId, const char* text, int32_t status, int32_t seqNo)
    : ZeloFuncParamS(paramId, std::string(text ? text : ""), status, seqNo) {}

ZeloFuncParamQ::ZeloFuncParamQ(int32_t paramId, uint32_t low, uint32_t high, int32_t status,
                               int32_t seqNo)
    : ZeloFuncParam(ZFP_QUAD, paramId, status, seqNo) {
  llValue = static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

ZeloFuncParamError::ZeloFuncParamError(int16_t type, int32_t code, const std::string& message)
    : ZeloFuncParam(0, 0, 10017) {
  lValue = code;
  sValue = type;
  strValue = message;
}

ZeloConnectParam::ZeloConnectParam() : ZeloFuncParam(0, 0, -1) {}

ZeloConnectParam::ZeloConnectParam(const std::string& devType, uint16_t cameraId,
                                   uint16_t cmdPort, uint16_t dataPort, uint16_t livePort,
                                   uint8_t flag, std::list<uint32_t> heads)
    : ZeloFuncParam(0, 0, -1),
      strDevType(DeviceTypeOf(devType)),
      nCameraID(cameraId),
      nCmdPort(cmdPort),
      nDataPort(dataPort),
      nLivePort(livePort),
      bFlag(flag),
      HeadList(std::move(heads)) {}

ZeloConnectParam::ZeloConnectParam(const std::string& devType, uint16_t cameraId)
    : ZeloFuncParam(0, 0, -1), strDevType(DeviceTypeOf(devType)), nCameraID(cameraId),
      HeadList{1} {}

std::string ZeloConnectParam::DeviceTypeOf(const std::string& text) {
  return text.size() <= 4 ? text : text.substr(0, 4);
}

}  // namespace zelov56
