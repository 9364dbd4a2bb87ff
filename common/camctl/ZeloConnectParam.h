#pragma once
// The camera servers' request record with one typed value (ZeloFuncParam), the found-camera
// record of the camera search (ZeloConnectParam) and the payload of a Transfered event
// (CSaveData). In the main program they only carry search results and event data.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelmora {

// A range of values with its own validity rule: begin 0 and end -1 (everything), or an end not
// below the begin. Named apart from the user interface's Range<T> (common/ui/ValueRange.h): that
// one has another layout, and the two met in one program would share their inline code.
template <class T>
struct ZeloRange {
  // Thrown when an invalid range is copied into a record.
  class illegal : public std::invalid_argument {
   public:
    illegal() : std::invalid_argument("illegal range") {}
  };

  T begin = 0;
  T end = 0;
  T extra[3] = {0, 0, 0};

  bool IsValid() const { return (begin == 0 && end == -1) || end >= begin; }
  void Check() const {
    if (!IsValid()) throw illegal();
  }
};

class ZeloFuncParam {
 public:
  ZeloFuncParam(uint32_t valueKinds, uint32_t parameterId, int32_t node);
  // Copies every field; a source with an invalid range throws ZeloRange<long>::illegal.
  ZeloFuncParam(const ZeloFuncParam& other);
  // Copies every field, the range without the check.
  ZeloFuncParam& operator=(const ZeloFuncParam& other);
  virtual ~ZeloFuncParam() = default;

  uint32_t valueKinds = 0;
  uint32_t parameterId = 0;
  int32_t node = -1;
  int32_t value = -1;
  uint32_t timeStamp = 0;  // tick count in milliseconds at construction
  uint16_t word = 0;
  int32_t boolValue = 0;
  int32_t longValue = -1;
  int16_t shortValue = -1;
  std::string text;
  std::string text2;
  alignas(8) int64_t value64 = -1;
  ZeloRange<long> range;
};

class ZeloConnectParam : public ZeloFuncParam {
 public:
  // The device type keeps at most its first 4 characters; the host stays empty.
  ZeloConnectParam(const std::string& deviceType, uint16_t cid, uint16_t commandPort,
                   uint16_t dataPort, uint16_t livePort, bool connected,
                   const std::vector<int32_t>& heads);
  ZeloConnectParam(const ZeloConnectParam&) = default;
  ZeloConnectParam& operator=(const ZeloConnectParam&) = default;
  ~ZeloConnectParam() override = default;

  std::string deviceType;
  uint16_t cid = 0;
  uint16_t commandPort = 0;
  uint16_t dataPort = 0;
  uint16_t livePort = 0;
  std::string host;
  std::string mac = std::string(6, '\0');  // six zero bytes; not used by the main program
  bool connected = false;
  std::vector<int32_t> heads;  // head kind per head slot; 0 for a slot of the preceding head
};

// The data of one Transfered event, handed to the receiver for the duration of the call.
class CSaveData {
 public:
  CSaveData() = default;
  virtual ~CSaveData() = default;

  int16_t head = -1;
  uint32_t size = 0;
  const int32_t* buffer = nullptr;  // the server's buffer, valid only during the event
};

}  // namespace pelmora
