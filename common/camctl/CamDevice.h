#pragma once
// Device records of the camera servers' cameras: one record per camera head that the main
// program can connect through the V5 or the V6 camera server, with the node's connection state
// once a camera node exists for it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {

// The fields both generations share (the V6 record adds a list of pairs).
struct CZeloDeviceRecord {
  int32_t nodeNumber = -1;    // set when the manager creates a node for the record
  std::string address;        // IPv4 address, dotted decimal
  std::string deviceType;     // first 4 characters of the camera's device type code
  uint16_t cameraId = 0;      // CID
  int16_t connectionType = 0; // the connection type the search ran with (0: UDP search)
  int32_t headNumber = -1;    // 1 to 8, -1 for a camera without head numbers
  int32_t headKind = 1;       // 1 no head type, 2 "P1V1", 3 "P2V2", 4 "B1S4"
  int32_t present = 1;        // found again by the search
  int32_t headValue = -1;     // V5: the head's id number from G_CAMINFO
  uint32_t status = 0;        // 1 while live images run (the manager's status lock)
  int32_t connected = 0;      // the manager's connected lock guards it once a node owns it
  int32_t connectResult = 0;  // the last Connected status after the status rule

 protected:
  CZeloDeviceRecord() = default;
  CZeloDeviceRecord(const std::string& type, uint16_t cid, const std::string& addr, uint16_t head,
                    int16_t connType, uint8_t connectedByte, int kind, int value);
};

class CZeloV5Device : public CZeloDeviceRecord {
 public:
  CZeloV5Device() = default;
  // Search form: device type, CID, address, head number, connection type, connected byte,
  // head kind and head value.
  CZeloV5Device(const std::string& type, uint16_t cid, const std::string& addr, uint16_t head,
                int16_t connType, uint8_t connectedByte, int kind, int value);
  virtual ~CZeloV5Device() = default;
  CZeloV5Device(const CZeloV5Device&) = default;
  CZeloV5Device& operator=(const CZeloV5Device&) = default;
};

class CZeloV6Device : public CZeloDeviceRecord {
 public:
  CZeloV6Device() = default;
  CZeloV6Device(const std::string& type, uint16_t cid, const std::string& addr, uint16_t head,
                int16_t connType, uint8_t connectedByte, int kind, int value);
  virtual ~CZeloV6Device() = default;
  CZeloV6Device(const CZeloV6Device&) = default;
  CZeloV6Device& operator=(const CZeloV6Device&) = default;

  std::vector<std::pair<int32_t, std::string>> pairs;  // empty from the search
};

// The device code as the camera gives it in its search reply: four characters, a shorter code
// padded with blanks ("wk3" of a camera table is the camera's "wk3 "). The servers compare the
// code of a Connect with the camera's whole, so a record connects with this form.
std::string CameraDeviceCode(const std::string& deviceType);

}  // namespace pelmora
