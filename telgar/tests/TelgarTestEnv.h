#pragma once
// A private environment for Telgar's tests: a temporary registry store (set before anything
// reads it) and helpers for Telgar's settings.

#include <cstdint>
#include <string>

namespace telgar::testing {

class TelgarTestEnv {
 public:
  static TelgarTestEnv& Get();
  ~TelgarTestEnv();  // removes the temporary folder
  const std::string& Root() const { return root_; }

  static void SetText(const std::string& key, const std::string& name, const std::string& text);
  static void SetDword(const std::string& key, const std::string& name, uint32_t value);
  static void DeleteValue(const std::string& key, const std::string& name);
  // Maps serial port number `port` to a device path.
  static void MapSerialPort(int port, const std::string& path);

 private:
  TelgarTestEnv();
  std::string root_;
};

}  // namespace telgar::testing
