#pragma once
// A private environment for the server's tests: a temporary registry store with the server's
// key, and temporary per-user state and runtime folders. One per test process, removed with all
// it holds once the test run ends (or, without a test run, when the process ends).

#include <cstdint>
#include <string>

namespace zelov56::testing {

class ZeloTestEnv {
 public:
  // Creates the folders, points the registry store and the per-user folders at them and
  // writes the server's key with the two database paths.
  static ZeloTestEnv& Get();
  ~ZeloTestEnv();

  const std::string& Root() const { return root_; }
  // The folder of the tt command tables.
  static std::string TtdbFolder() { return TVX_TTDB_DIR; }
  // The folder of the QV cameras' tables (the V5 server's and the QV stand-in's).
  static std::string V5TtdbFolder() { return TVX_TTDB_DIR "/v5"; }
  std::string Folder(const std::string& name) const;  // a sub folder of the root, created

  // Machine values of a key below HKEY_LOCAL_MACHINE.
  static void SetDword(const std::string& key, const std::string& name, uint32_t value);
  static void SetText(const std::string& key, const std::string& name, const std::string& text);
  static void DeleteValue(const std::string& key, const std::string& name);

 private:
  ZeloTestEnv();
  std::string root_;
};

}  // namespace zelov56::testing
