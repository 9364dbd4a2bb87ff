#pragma once
// The node record: the five texts that register one camera (one line of the node file) and
// whether the camera answered the search before connecting.

#include <string>

namespace zeloax3 {

class CZeloConnectionNode {
 public:
  CZeloConnectionNode() = default;
  CZeloConnectionNode(std::string name, std::string deviceType, std::string third,
                      std::string address, std::string fifth = {})
      : name(std::move(name)),
        deviceType(std::move(deviceType)),
        third(std::move(third)),
        address(std::move(address)),
        fifth(std::move(fifth)) {}
  CZeloConnectionNode(const CZeloConnectionNode&) = default;
  CZeloConnectionNode& operator=(const CZeloConnectionNode&) = default;
  virtual ~CZeloConnectionNode() = default;

  // Empties the five texts; the reachable flag stays.
  virtual void Clear() {
    name.clear();
    deviceType.clear();
    third.clear();
    address.clear();
    fifth.clear();
  }

  std::string name;        // first field
  std::string deviceType;  // second: the four-character device code ("jdt4", "jdz6", ...)
  std::string third;       // third: the camera's serial number; with the device type the key
                           // of the heads of one camera
  std::string address;     // fourth: the camera's address; a line without it is no node
  std::string fifth;       // fifth: the head number in decimal (multi-head models only)
  bool reachable = true;   // set by the search before connecting
};

}  // namespace zeloax3
