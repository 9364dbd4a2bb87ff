#pragma once
// A private environment for the tests of Telgar and its callers: a temporary registry store
// (set before anything reads it), temporary per-user state and runtime folders, and helpers for
// the settings they read.

#include <cstdint>
#include <string>

namespace telgar::testing {

class TelgarTestEnv {
 public:
  static TelgarTestEnv& Get();
  ~TelgarTestEnv();  // removes the temporary folder
  const std::string& Root() const { return root_; }
  // A sub-folder of the root, created.
  std::string Folder(const std::string& name) const;

  static void SetText(const std::string& key, const std::string& name, const std::string& text);
  static void SetDword(const std::string& key, const std::string& name, uint32_t value);
  static void DeleteValue(const std::string& key, const std::string& name);
  // Maps serial port number `port` to a device path.
  static void MapSerialPort(int port, const std::string& path);
  // Registers the VOKA Eye controller's module as `modulePath` (its folder holds Telgar.so);
  // an empty path removes the registration.
  static void RegisterController(const std::string& modulePath);

 private:
  TelgarTestEnv();
  std::string root_;
};

}  // namespace telgar::testing
