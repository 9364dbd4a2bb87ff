#pragma once
// The server tests' environment: a temporary registry store with the V5 server's key (the QV
// command tables, log folder, search settings), temporary per-user folders, ZeloV5.so registered,
// and the Qt application offscreen with the message pump that the host's waits run.

#include <string>

namespace qvutility::testing {

class QvTestEnv {
 public:
  static QvTestEnv& Get();
  ~QvTestEnv();
  const std::string& Root() const { return root_; }
  std::string Folder(const std::string& name) const;
  static void SetDword(const std::string& key, const std::string& name, uint32_t value);
  static void SetText(const std::string& key, const std::string& name, const std::string& text);
  static constexpr const char* kV5Key = "SOFTWARE\\VEY\\ZELO_V5";

 private:
  QvTestEnv();
  std::string root_;
};

}  // namespace qvutility::testing
