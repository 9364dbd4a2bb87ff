#pragma once
// The environment of Difalo's tests: a temporary registry store and per-user folders, the Qt
// application offscreen with the window layer's pump, the folder for samples a person may
// open (build/test-output/difalo), and helpers to write registry values and files.

#include <string>

namespace difalo::testing {

class DifaloTestEnv {
 public:
  static DifaloTestEnv& Get();
  const std::string& Root() const { return root_; }
  // A folder below the temporary root (created).
  std::string Folder(const std::string& name) const;
  // build/test-output/difalo, or a temporary folder when the tests run elsewhere.
  static std::string OutputFolder();

  static void SetText(const std::string& key, const std::string& name, const std::string& text);
  static void SetDword(const std::string& key, const std::string& name, unsigned value);
  static void DeleteValue(const std::string& key, const std::string& name);

 private:
  DifaloTestEnv();
  ~DifaloTestEnv();
  std::string root_;
};

std::string ReadFileText(const std::string& path);
void WriteFileText(const std::string& path, const std::string& text);

}  // namespace difalo::testing
