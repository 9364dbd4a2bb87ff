#pragma once
// What the writers' tests share: a fresh output folder, samples kept under the build's
// test-output folder, and reading outputs back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pelmora/writers/CreateConvertingDlg.h"
#include "pelmora/writers/testing/JdSourceDoc.h"
#include "platform/gdi/Dib.h"
#include "platform/window/MessageBox.h"

namespace pelmora::testing {

class WriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("writers-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Every file of the output folder, by name.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static void Keep(const std::string& path, const std::string& name) {
    const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
    if (out == nullptr) return;
    std::filesystem::create_directories(out);
    std::filesystem::copy_file(path, std::filesystem::path(out) / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  static std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Converts the document to `output` with the writer the extension chooses.
  int Convert(JdSourceDoc& doc, RecordingHost& host, const std::string& output) {
    doc.Settings().outputPath = output;
    const std::string ext = output.substr(output.rfind('.') + 1);
    writer_ = CreateConvertingDlg(doc, host, output, ext);
    if (!writer_) return -1;
    return writer_->Write();
  }

  std::filesystem::path dir_;
  std::unique_ptr<CMyConvertingDlg> writer_;
  platform::window::MessageBoxScript boxes_;
};

// Mean absolute difference of two byte runs.
inline double MeanDifference(const uint8_t* a, const uint8_t* b, size_t n) {
  double s = 0;
  for (size_t i = 0; i < n; ++i) s += std::abs(int{a[i]} - int{b[i]});
  return n ? s / static_cast<double>(n) : 0;
}

}  // namespace pelmora::testing
