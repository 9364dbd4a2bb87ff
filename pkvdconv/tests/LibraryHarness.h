#pragma once
// PkvdConv.so as a caller meets it (loaded by absolute path, its ten exports bound by name) and
// AVI files read back through the AVI filter server, for the tests that convert through the
// exports.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "pkvdconv/ConvParam.h"
#include "pkvdconv/PkvdConv.h"
#include "pkvdconv/converters/ConverterFromPkvd.h"
#include "pkvdconv/tests/ServerSetup.h"
#include "pkvdconv/tests/TestFiles.h"
#include "platform/com/activation.h"
#include "platform/dynlib/dynlib.h"
#include "platform/gdi/Dib.h"
#include "reelscope/IAVIFilter.h"

namespace pkvdconv::test {

namespace com = platform::com;
namespace gdi = platform::gdi;
using namespace std::chrono_literals;

// How long a conversion of a test recording may take.
constexpr auto kJobTimeout = 120s;
constexpr auto kPollInterval = 20ms;
// Mean difference of a motion-JPEG frame from its source, in levels per byte.
constexpr double kJpegMeanError = 6.0;

// PkvdConv.so loaded by its absolute path from the suite's program folder, or copied into a
// folder of the test's own when the test looks at the settings and the log beside it.
class Library {
 public:
  Library() : path_(BinFile("PkvdConv.so")) { Bind(); }
  Library(const std::string& folder, const std::string& ini) : path_(folder + "/PkvdConv.so") {
    std::filesystem::copy_file(BinFile("PkvdConv.so"), path_, std::filesystem::copy_options::overwrite_existing);
    if (!ini.empty()) WriteText(folder + "/PkvdConv.ini", ini);
    Bind();
  }
  void Bind() {
    library_ = platform::dynlib::Library::load(path_);
    CheckPKVD = library_.function<CheckPKVDFn>("CheckPKVD");
    TransferFormat = library_.function<TransferFormatFn>("TransferFormat");
    TransferFormat2 = library_.function<TransferFormat2Fn>("TransferFormat2");
    TransferFormat2B = library_.function<TransferFormat2BFn>("TransferFormat2B");
    CheckStatus = library_.function<CheckStatusFn>("CheckStatus");
    CheckProgress = library_.function<CheckProgressFn>("CheckProgress");
    StopTransfer = library_.function<StopTransferFn>("StopTransfer");
    CheckConvertedFile = library_.function<CheckConvertedFileFn>("CheckConvertedFile");
    CheckConvertedFileB = library_.function<CheckConvertedFileBFn>("CheckConvertedFileB");
    GetError = library_.function<GetErrorFn>("GetError");
  }
  void Unload() { library_.unload(); }
  bool Exports(const char* name) const { return library_.symbol(name) != nullptr; }

  // Polls until the job has ended; its status.
  uint8_t Wait(const std::string& source, uint8_t selector) {
    const auto deadline = std::chrono::steady_clock::now() + kJobTimeout;
    uint8_t status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      CheckStatus(source.c_str(), selector, &status);
      if (status != 0) return status;
      int32_t total = -1, remaining = -1;
      uint8_t result = 9;
      CheckProgress(source.c_str(), selector, &total, &remaining, &result);
      std::this_thread::sleep_for(kPollInterval);
    }
    return status;
  }

  std::string Error(int32_t& code, int32_t& sub) {
    const int32_t size = GetError(nullptr, nullptr, nullptr, 0);
    std::vector<char> text(static_cast<size_t>(size), 'x');
    EXPECT_EQ(GetError(&code, &sub, text.data(), size), size);
    return std::string(text.data());
  }
  int32_t ErrorCode() {
    int32_t code = -1, sub = -1;
    Error(code, sub);
    return code;
  }

  CheckPKVDFn CheckPKVD;
  TransferFormatFn TransferFormat;
  TransferFormat2Fn TransferFormat2;
  TransferFormat2BFn TransferFormat2B;
  CheckStatusFn CheckStatus;
  CheckProgressFn CheckProgress;
  StopTransferFn StopTransfer;
  CheckConvertedFileFn CheckConvertedFile;
  CheckConvertedFileBFn CheckConvertedFileB;
  GetErrorFn GetError;

 private:
  std::string path_;
  platform::dynlib::Library library_;
};

// An AVI file through the AVI filter server.
class AviFile {
 public:
  explicit AviFile(const std::string& path) {
    EXPECT_EQ(com::createInstance("Reelscope.AVIFilter", filter_), com::S_OK);
    if (filter_) opened_ = filter_->Open(path) == com::S_OK;
  }
  ~AviFile() {
    if (filter_ && opened_) filter_->Close();
  }
  bool Opened() const { return opened_; }
  int32_t Frames() {
    int32_t begin = 0, end = 0;
    filter_->GetRange(0, &begin, &end);
    return end - begin;
  }
  gdi::Dib Frame(int32_t index) {
    int32_t size = 0;
    EXPECT_EQ(filter_->GetBitmapSize(index, &size), com::S_OK);
    std::vector<uint8_t> packed(static_cast<size_t>(size));
    EXPECT_EQ(filter_->GetBitmap(index, packed.data(), &size), com::S_OK);
    gdi::Dib dib;
    EXPECT_TRUE(gdi::Dib::fromPacked(packed.data(), packed.size(), dib));
    return dib;
  }
  std::string Chunk(uint32_t id) {
    int32_t length = 0;
    if (filter_->GetStreamOptionData(static_cast<int32_t>(id), nullptr, &length) != com::S_OK || length <= 0) return {};
    std::string text(static_cast<size_t>(length), '\0');
    filter_->GetStreamOptionData(static_cast<int32_t>(id), reinterpret_cast<uint8_t*>(text.data()), &length);
    return text.substr(0, static_cast<size_t>(length));
  }

 private:
  com::ComPtr<reelscope::IAVIFilter> filter_;
  bool opened_ = false;
};

// The frames the conversion server develops for the recording with default settings.
inline std::vector<gdi::Dib> Developed(const std::string& recording, int count) {
  ConverterFromPkvd source;
  source.SetParameters(CConvParam());  // the settings of a parameter file without keys
  EXPECT_TRUE(source.Open(recording));
  std::vector<gdi::Dib> frames;
  std::vector<uint8_t> buffer(source.frameSize);
  for (int32_t f = 0; f < count; ++f) {
    uint32_t size = static_cast<uint32_t>(buffer.size());
    int32_t frame = f;
    EXPECT_TRUE(source.ReadFrame(frame, buffer.data(), size));
    gdi::Dib dib;
    EXPECT_TRUE(gdi::Dib::fromPacked(buffer.data(), size, dib));
    frames.push_back(std::move(dib));
  }
  return frames;
}

inline double MeanDifference(const gdi::Dib& a, const gdi::Dib& b) {
  if (a.width() != b.width() || a.height() != b.height()) return 1e9;
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const gdi::COLORREF p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(gdi::GetRValue(p) - gdi::GetRValue(q)) + std::abs(gdi::GetGValue(p) - gdi::GetGValue(q)) +
             std::abs(gdi::GetBValue(p) - gdi::GetBValue(q));
    }
  return sum / (3.0 * a.width() * a.height());
}

}  // namespace pkvdconv::test
