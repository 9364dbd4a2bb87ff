#pragma once
// The records of the camera server: every request, reply, notification and parameter value
// travels as a ZeloFuncParam; ZeloRespParam adds what the event thread needs, ZeloConnectParam
// is the connection record of one camera. Records are passed by value; queues and stores keep
// their own copies.

#include <cstdint>
#include <list>
#include <string>

#include "zelov56/Commands/TtDb.h"
#include "zelov56/Util/ZeloErrors.h"

namespace zelov56 {

// Value-type bits of nType.
enum : uint32_t {
  ZFP_BOOL = 0x01,
  ZFP_LONG = 0x02,
  ZFP_SHORT = 0x04,
  ZFP_TEXT = 0x08,
  ZFP_QUAD = 0x10,
  ZFP_DATA = 0x40,
};

class ZeloFuncParam {
 public:
  // The empty record: type 0, id 0, status -1, sequence -1, no time stamp.
  ZeloFuncParam();
  ZeloFuncParam(uint32_t type, int32_t paramId, int32_t status, int32_t seqNo = -1);
  // Copies every field; throws Range<int32_t>::illegal for a source with an invalid range.
  ZeloFuncParam(const ZeloFuncParam& other);
  // Copies every field without the range check.
  ZeloFuncParam& operator=(const ZeloFuncParam& other) = default;
  virtual ~ZeloFuncParam() = default;

  // Typed accessors; each throws ZeloParamError when its type bit is clear.
  bool GetBool() const;
  int32_t GetLong() const;
  int16_t GetShort() const;
  const std::string& GetText() const;
  int64_t GetQuad() const;
  void* GetData() const;
  void SetLong(int32_t value);
  void SetShort(int16_t value);
  void SetText(const std::string& value);
  void SetText(const char* value);
  void SetQuad(int64_t value);
  void SetData(void* value);

  bool Has(uint32_t bit) const { return (nType & bit) != 0; }

  uint32_t nType = 0;
  int32_t nParamID = 0;
  int32_t nStatus = -1;
  int32_t nSeqNo = -1;
  uint32_t dwTime = 0;
  int16_t nArg = 0;
  uint32_t bValue = 0;
  int32_t lValue = -1;
  int16_t sValue = -1;
  std::string strValue;
  std::string strValue2;
  int64_t llValue = -1;
  Range<int32_t> range{0, 0};
  void* pData = nullptr;  // pointer-sized
  int32_t nCamHead = 0;
  uint32_t nReserved = 0;
  // Set on a pending request by the API thread once the command channel has taken it.
  bool bForwarded = false;
};

class ZeloFuncParamN : public ZeloFuncParam {
 public:
  ZeloFuncParamN(int32_t paramId, int32_t status, int32_t seqNo = -1);
};

class ZeloFuncParamL : public ZeloFuncParam {
 public:
  ZeloFuncParamL(int32_t paramId, int32_t value, int32_t status, int32_t seqNo = -1);
};

class ZeloFuncParamW : public ZeloFuncParam {
 public:
  ZeloFuncParamW(int32_t paramId, int16_t value, int32_t status, int32_t seqNo = -1);
};

class ZeloFuncParamS : public ZeloFuncParam {
 public:
  ZeloFuncParamS(int32_t paramId, const std::string& text, int32_t status, int32_t seqNo = -1);
  // A null text gives an empty text.
  ZeloFuncParamS(int32_t paramId, const char* text, int32_t status, int32_t seqNo = -1);
};

class ZeloFuncParamQ : public ZeloFuncParam {
 public:
  ZeloFuncParamQ(int32_t paramId, uint32_t low, uint32_t high, int32_t status, int32_t seqNo = -1);
};

// The record of a DrpError event: status 10017, lValue the error code, sValue the error type,
// strValue the message.
class ZeloFuncParamError : public ZeloFuncParam {
 public:
  ZeloFuncParamError(int16_t type, int32_t code, const std::string& message);
};

class ZeloRespParam : public ZeloFuncParam {
 public:
  ZeloRespParam() = default;
  ZeloRespParam(const ZeloFuncParam& record, int32_t kind, int32_t node)
      : ZeloFuncParam(record), nKind(kind), nNode(node) {}

  int32_t nKind = 0;
  int32_t nNode = 0;
};

class ZeloConnectParam : public ZeloFuncParam {
 public:
  ZeloConnectParam();
  // From a search reply; strHost is set by the search afterwards.
  ZeloConnectParam(const std::string& devType, uint16_t cameraId, uint16_t cmdPort,
                   uint16_t dataPort, uint16_t livePort, uint8_t flag,
                   std::list<uint32_t> heads);
  // From Connect's arguments: no ports, no host, flag 0, one head entry 1.
  ZeloConnectParam(const std::string& devType, uint16_t cameraId);

  // The device-type text cut to its first four characters.
  static std::string DeviceTypeOf(const std::string& text);

  std::string strDevType;
  uint16_t nCameraID = 0;
  uint16_t nCmdPort = 0;
  uint16_t nDataPort = 0;
  uint16_t nLivePort = 0;
  std::string strHost;
  std::string strExtra = std::string(6, '\0');
  uint8_t bFlag = 0;
  std::list<uint32_t> HeadList;
};

}  // namespace zelov56
