#pragma once
// Frames and folders for the AVIFile stand-in's tests.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vfw_test {

inline size_t Stride(int width, int bits) { return ((static_cast<size_t>(width) * bits + 31) / 32) * 4; }

// A bottom-up 24-bit frame that changes with n; smooth so that JPEG keeps it close.
inline std::vector<uint8_t> Frame(int width, int height, int n) {
  const size_t stride = Stride(width, 24);
  std::vector<uint8_t> bits(stride * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &bits[y * stride + x * 3];
      p[0] = static_cast<uint8_t>(40 + (x + n * 7) % 150);
      p[1] = static_cast<uint8_t>(30 + (y * 2 + n * 11) % 150);
      p[2] = static_cast<uint8_t>(60 + n * 13 % 100);
    }
  return bits;
}

inline double MeanDifference(const uint8_t* a, const uint8_t* b, size_t n) {
  double sum = 0;
  for (size_t i = 0; i < n; ++i) sum += std::abs(int{a[i]} - int{b[i]});
  return n == 0 ? 0 : sum / static_cast<double>(n);
}

class TempDir {
 public:
  TempDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("vfw-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Copies a written file into the test output folder, when there is one.
inline void KeepSample(const std::string& path, const std::string& name) {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (out == nullptr) return;
  std::filesystem::create_directories(out);
  std::filesystem::copy_file(path, std::filesystem::path(out) / name,
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace vfw_test
