#pragma once
// Small helpers of the batch library's tests: temporary folders, files and the sample folder.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pkvdconv::test {

// A fresh folder removed with its contents at the end.
class TempFolder {
 public:
  TempFolder() {
    char tmpl[] = "/tmp/tvx-pkvdconv-XXXXXX";
    const char* made = ::mkdtemp(tmpl);
    path_ = made ? made : "";
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// build/test-output/pkvdconv/, made on first use.
inline std::string SampleFolder() {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  const std::string folder = out ? out : "test-output/pkvdconv";
  std::filesystem::create_directories(folder);
  return folder;
}

// A conversion-parameter file with the lines of section CONV_PARAM.
inline std::string WriteFcv(const std::string& path, const std::string& lines) {
  WriteText(path, "[CONV_PARAM]\n" + lines);
  return path;
}

}  // namespace pkvdconv::test
