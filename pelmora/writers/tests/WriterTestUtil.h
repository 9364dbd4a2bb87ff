#pragma once
// What the writers' tests share: a fresh output folder, samples kept under the build's
// test-output folder, and reading outputs back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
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

// A waveform view with a picture of one colour (or of a grey that follows the time asked for)
// and a log of the times asked for; the picture of call `throwAt` (from 1) throws.
class FakeWaveView : public WaveExportView {
 public:
  FakeWaveView(int w, int h) : w_(w), h_(h) {}
  void GetExportPictureSize(int& width, int& height) override {
    width = w_;
    height = h_;
  }
  platform::gdi::Dib RenderExportPicture(double ms) override {
    times.push_back(ms);
    if (static_cast<int>(times.size()) == throwAt) throw std::runtime_error("no picture");
    platform::gdi::Dib dib(w_, h_, 24);
    const uint8_t grey = static_cast<uint8_t>(static_cast<long long>(ms) % 256);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        dib.setPixel(x, y, greyByTime ? platform::gdi::RGB(grey, grey, grey) : platform::gdi::RGB(10, 200, 30));
    return dib;
  }
  bool HasGraphList() override { return true; }
  void PrepareExport() override { ++prepared; }
  bool RestoreAfterExport() override { return ++restored > 0 && restoreResult; }

  std::vector<double> times;
  int prepared = 0, restored = 0;
  bool restoreResult = true;
  bool greyByTime = false;
  int throwAt = 0;

 private:
  int w_, h_;
};

// Mean absolute difference of two byte runs.
inline double MeanDifference(const uint8_t* a, const uint8_t* b, size_t n) {
  double s = 0;
  for (size_t i = 0; i < n; ++i) s += std::abs(int{a[i]} - int{b[i]});
  return n ? s / static_cast<double>(n) : 0;
}

}  // namespace pelmora::testing
