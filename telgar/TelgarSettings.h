#pragma once
// Telgar's settings in the registry store (HKEY_LOCAL_MACHINE):
//   "SOFTWARE\VEY\Telgar"             "DstIpAddr" (text): the camera's address at start;
//                                     "ResponseTimeout" (32-bit, ms, 1 to 600000).
//   "SOFTWARE\VEY\Telgar\SerialPorts" "COM1" to "COM16" (text): the device of each port number.
// A value that is missing or out of range gives the built-in default.

#include <cstdint>
#include <string>

namespace telgar {

inline constexpr char kSettingsKey[] = "SOFTWARE\\VEY\\Telgar";
inline constexpr char kSerialPortsKey[] = "SOFTWARE\\VEY\\Telgar\\SerialPorts";

// The camera's factory address: the destination until a caller or the registry names another.
inline constexpr char kFactoryAddress[] = "192.168.0.10";
inline constexpr uint32_t kDefaultResponseTimeoutMs = 10000;
inline constexpr uint32_t kMinResponseTimeoutMs = 1;
inline constexpr uint32_t kMaxResponseTimeoutMs = 600000;
inline constexpr int kCameraPort = 63000;

std::string DefaultDstAddress();
uint32_t DefaultResponseTimeout();
// The device path of serial port number `port`: the registry's "COM<port>" value, else
// "/dev/ttyS" followed by port - 1.
std::string SerialPortPath(int port);

}  // namespace telgar
