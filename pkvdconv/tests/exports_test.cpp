// PkvdConv.so as a caller meets it: loaded by absolute path, its ten exports bound by name,
// recordings converted into AVI files that the AVI filter server reads back, the failures the
// exports report, stopping and unloading during a job, and the trace log.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "pkvdconv/ConvParam.h"
#include "pkvdconv/PkvdConv.h"
#include "pkvdconv/converters/ConverterFromPkvd.h"
#include "pkvdconv/tests/RecordingMaker.h"
#include "pkvdconv/tests/ServerSetup.h"
#include "pkvdconv/tests/TestFiles.h"
#include "pkvdconv/tests/LibraryHarness.h"
#include "platform/com/activation.h"
#include "platform/dynlib/dynlib.h"
#include "platform/gdi/BmpFile.h"
#include "platform/gdi/Dib.h"
#include "platform/media/FrameGrabber.h"
#include "platform/vfw/riff.h"
#include "reelscope/IAVIFilter.h"

namespace pkvdconv {
namespace {

namespace com = platform::com;
namespace gdi = platform::gdi;
using test::TempFolder;
using test::Library;
using test::AviFile;
using test::kJobTimeout;
using test::kPollInterval;
using test::kJpegMeanError;
using test::Developed;
using test::MeanDifference;
using namespace std::chrono_literals;

std::string WithoutCarriageReturns(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
  return s;
}

// The information text of a recording converted by the parameter lines `fcv`.
std::string GoldenText(const std::string& fcv, const char* codec, const char* handler) {
  return std::string(
             "ID: 65\nType: jd-ZR5\nCID: 0007\nDrpVersion: 2.03\nPKVD_Version: 10000\nPKVD_Length: ") +
         "@LENGTH@" +
         "\nMedia_Type: NON\nTopFrame: 0\nBottomFrame: 9\nRec_Time: 24/03/05 06:07:08.009000\nScene_No.: 12\n"
         "TriggerSelect: START\nTriggerValue: 0\nComment: batch\nFrame_SRC_Rate: 1000\nFrame_SRC_Size: 128x96\n"
         "Shutter_SRC_Speed: 5k\nShutterValueNumerator: 1\nShutterValueDenominator: 5000\nSensorTemp: 0\n"
         "SyncStatus: \nSensor Filter: RGB1\nCameraSN: 04D2\nEventFrameList:   \nEventTimeList: \n\n"
         "Frame_Rate: 1000\nFrame_Size: 128x96\nShutter_Speed: 5k\nFile Type : avi\n"
         "Conversion Range : 0  -> 9\n\nVideo codec : " +
         codec + "\nFCC HANDLER : " + handler + "\nQUALITY : 7500\n\nCONV_TYPE_TARGET=1\nCONV_TYPE_ACTUAL=1\n\n" +
         "[CONV_PARAM]\n" + fcv + "\n";
}

class Exports : public ::testing::Test {
 protected:
  void SetUp() override {
    recording_ = test::WriteRecording(dir_.File("take.pkv"), {});
    length_ = std::to_string(std::filesystem::file_size(recording_));
  }
  std::string Fcv(const std::string& name, const std::string& lines) {
    return test::WriteFcv(dir_.File(name), lines);
  }
  TempFolder dir_;
  std::string recording_;
  std::string length_;
};

TEST_F(Exports, RecordingToAviOnBothContainersAndCodings) {
  Library lib;
  for (const char* name : {"CheckPKVD", "TransferFormat", "TransferFormat2", "TransferFormat2B", "CheckStatus",
                           "CheckProgress", "StopTransfer", "CheckConvertedFile", "CheckConvertedFileB", "GetError",
                           "TormavexVersion"})
    EXPECT_TRUE(lib.Exports(name)) << name;
  EXPECT_FALSE(lib.Exports("_ZN8pkvdconv9ErrorListEv"));  // nothing else leaves the library

  const std::vector<gdi::Dib> developed = Developed(recording_, 10);
  struct Case {
    const char* sample;
    int soft, container;
    const char* handler;
    const char* codec;
    bool exact;
  };
  const Case cases[] = {
      {"plain_uncompressed.avi", 0, 1, "DIB ", "", true},
      {"opendml_uncompressed.avi", 0, 2, "DIB ", "", true},
      {"plain_codec_mjpg.avi", 0, 1, "MJPG", "", false},
      {"plain_motion_jpeg.avi", 1, 1, "DIB ", "MJPEG", false},
      {"opendml_motion_jpeg.avi", 1, 2, "DIB ", "MJPEG", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sample);
    const uint32_t fcc = platform::vfw::mmioFOURCC(c.handler[0], c.handler[1], c.handler[2], c.handler[3]);
    const std::string lines = "SOFT_MJPEG=" + std::to_string(c.soft) + "\nAVI_CONV_TYPE=" +
                              std::to_string(c.container) + "\nFCC_HANDLER=" + std::to_string(fcc) + "\n";
    const std::string out = dir_.File(c.sample);
    uint8_t result = 9;
    lib.TransferFormat2(recording_.c_str(), out.c_str(), 11, 12, Fcv("job.fcv", lines).c_str(), &result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(lib.Wait(recording_, 12), 1);
    int32_t total = 0, remaining = -1;
    lib.CheckProgress(recording_.c_str(), 12, &total, &remaining, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(total, 10);
    EXPECT_EQ(remaining, 0);

    AviFile avi(out);
    ASSERT_TRUE(avi.Opened());
    ASSERT_EQ(avi.Frames(), 10);
    for (int f = 0; f < 10; ++f) {
      const gdi::Dib frame = avi.Frame(f);
      if (c.exact) {
        ASSERT_EQ(frame.sizeImage(), developed[f].sizeImage());
        EXPECT_TRUE(std::equal(frame.bits(), frame.bits() + frame.sizeImage(), developed[f].bits())) << f;
      } else {
        EXPECT_LT(MeanDifference(frame, developed[f]), kJpegMeanError) << f;
      }
    }
    // One information text, inside the file and beside it.
    std::string golden = GoldenText(lines, c.codec, c.handler);
    golden.replace(golden.find("@LENGTH@"), 8, length_);
    std::string chunk = avi.Chunk(platform::vfw::kFccTxts);
    if (c.container == 2 && golden.size() % 2 == 1 && chunk.size() == golden.size() + 1 && chunk.back() == '\0')
      chunk.pop_back();  // the AVI2 container pads its chunks to an even length
    EXPECT_EQ(chunk, golden);
    const std::string side = test::ReadAll(dir_.File(std::string(c.sample).substr(0, std::strlen(c.sample) - 4) + "_avi.txt"));
    EXPECT_NE(side.find("\r\n"), std::string::npos);
    EXPECT_EQ(WithoutCarriageReturns(side), golden);
    // An ordinary decoder reads the file too.
    platform::media::FrameGrabber grabber;
    ASSERT_EQ(grabber.Open(out), com::S_OK);
    EXPECT_EQ(grabber.GetFrameCount(), 10);
    EXPECT_EQ(grabber.Grab(9), com::S_OK);
    uint8_t check = 9;
    lib.CheckConvertedFile(out.c_str(), 12, &check);
    EXPECT_EQ(check, 0);
    std::filesystem::copy_file(out, test::SampleFolder() + "/" + c.sample,
                               std::filesystem::copy_options::overwrite_existing);
  }
  test::WriteText(test::SampleFolder() + "/plain_uncompressed_avi.txt",
                  test::ReadAll(dir_.File("plain_uncompressed_avi.txt")));
}

TEST_F(Exports, RefusalsAndTheirErrors) {
  Library lib;
  uint8_t result = 9;
  const std::string out = dir_.File("out.avi");
  // A parameter file that cannot be found, and one found again without its extension.
  const std::string missing = dir_.File("none.fcv");
  lib.TransferFormat2(recording_.c_str(), out.c_str(), 11, 12, missing.c_str(), &result);
  EXPECT_EQ(result, 2);
  int32_t code = 0, sub = 0;
  EXPECT_EQ(lib.Error(code, sub), "200,FCV not found error,0,Can't open " + missing + ",");
  Fcv("job.fcv", "");
  lib.TransferFormat2(recording_.c_str(), out.c_str(), 11, 12, dir_.File("job").c_str(), &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(lib.Wait(recording_, 12), 1);
  EXPECT_EQ(lib.ErrorCode(), 200);  // a successful start leaves the last failure
  // A destination folder that does not exist: nothing is started and the table keeps the job
  // it had.
  const std::string elsewhere = dir_.File("nowhere.pkv");
  std::filesystem::copy_file(recording_, elsewhere);
  lib.TransferFormat2(elsewhere.c_str(), dir_.File("no/such/out.avi").c_str(), 11, 12, dir_.File("job.fcv").c_str(),
                      &result);
  EXPECT_EQ(result, 2);
  EXPECT_EQ(lib.ErrorCode(), 201);
  uint8_t status = 9;
  lib.CheckStatus(elsewhere.c_str(), 12, &status);
  EXPECT_EQ(status, 3);
  lib.CheckStatus(recording_.c_str(), 12, &status);
  EXPECT_EQ(status, 1);
  // A backslash is an ordinary character of a folder name; a '|' makes the folder unusable.
  const std::string backslash = dir_.File("back\\slash");
  std::filesystem::create_directory(backslash);
  lib.TransferFormat2(recording_.c_str(), (backslash + "/out.avi").c_str(), 11, 12, dir_.File("job.fcv").c_str(),
                      &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(lib.Wait(recording_, 12), 1);
  const std::string bar = dir_.File("a|b");
  std::filesystem::create_directory(bar);
  lib.TransferFormat2(recording_.c_str(), (bar + "/out.avi").c_str(), 11, 12, dir_.File("job.fcv").c_str(), &result);
  EXPECT_EQ(result, 2);
  EXPECT_EQ(lib.ErrorCode(), 201);
  // Pairs without a conversion: 7, the error list untouched.
  lib.TransferFormat2(recording_.c_str(), out.c_str(), 12, 11, dir_.File("job.fcv").c_str(), &result);
  EXPECT_EQ(result, 7);
  lib.TransferFormat2(recording_.c_str(), out.c_str(), 13, 12, dir_.File("job.fcv").c_str(), &result);
  EXPECT_EQ(result, 7);
  lib.TransferFormat(recording_.c_str(), out.c_str(), 31, dir_.File("job.fcv").c_str(), &result);
  EXPECT_EQ(result, 7);
  EXPECT_EQ(lib.ErrorCode(), 201);
  // A pixel depth the server has no bitmap for.
  lib.TransferFormat(recording_.c_str(), out.c_str(), 0, Fcv("twelve.fcv", "BPC=12\n").c_str(), &result);
  EXPECT_EQ(result, 2);
  EXPECT_EQ(lib.ErrorCode(), 105);
  // An unknown codec: the destination does not open.
  lib.TransferFormat(recording_.c_str(), out.c_str(), 0, Fcv("codec.fcv", "FCC_HANDLER=1482184792\n").c_str(),
                     &result);
  EXPECT_EQ(result, 2);
  EXPECT_EQ(lib.ErrorCode(), 202);
}

TEST_F(Exports, RecordedFileChecks) {
  Library lib;
  uint8_t result = 9;
  lib.CheckPKVD(recording_.c_str(), &result);
  EXPECT_EQ(result, 0);
  // The stated length may differ from the file by less than 256 bytes.
  const std::string grown = dir_.File("grown.pkv");
  std::filesystem::copy_file(recording_, grown);
  test::GrowFile(grown, 255);
  lib.CheckPKVD(grown.c_str(), &result);
  EXPECT_EQ(result, 0);
  test::GrowFile(grown, 1);
  lib.CheckPKVD(grown.c_str(), &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(lib.ErrorCode(), 104);
  // The WK family is refused as such.
  const std::string wk = test::WriteWkRecording(dir_.File("wk.pkv"));
  lib.CheckPKVD(wk.c_str(), &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(lib.ErrorCode(), 110);
  lib.CheckConvertedFile(wk.c_str(), 18, &result);
  EXPECT_EQ(result, 1);
  // File checks by kind: missing 1, empty 2, not checked 0; each check clears the error list.
  test::WriteText(dir_.File("empty.avi"), "");
  test::WriteText(dir_.File("empty.jpg"), "");
  test::WriteText(dir_.File("text.jpg"), "not a picture at all");
  const std::pair<std::string, std::pair<uint8_t, uint8_t>> checks[] = {
      {dir_.File("missing.avi"), {12, 1}}, {dir_.File("empty.avi"), {12, 2}}, {dir_.File("text.jpg"), {12, 3}},
      {dir_.File("empty.jpg"), {17, 2}},   {dir_.File("text.jpg"), {17, 3}},  {dir_.File("missing.avi"), {19, 0}},
      {recording_, {11, 0}},
  };
  for (const auto& [path, kindResult] : checks) {
    lib.CheckConvertedFile(path.c_str(), kindResult.first, &result);
    EXPECT_EQ(result, kindResult.second) << path << " kind " << int(kindResult.first);
  }
  EXPECT_EQ(lib.ErrorCode(), 0);
  // A BMP sequence: its first readable file passes.
  std::filesystem::create_directory(dir_.File("seq"));
  gdi::writeBmpFile(dir_.File("seq/shot00000003.bmp"), gdi::Dib(4, 4, 24));
  lib.CheckConvertedFileB(dir_.File("seq").c_str(), "shot", 14, &result);
  EXPECT_EQ(result, 0);
  lib.CheckConvertedFileB(dir_.File("seq").c_str(), "other", 14, &result);
  EXPECT_EQ(result, 1);
}

TEST_F(Exports, ADamagedRecordingConvertsAndItsFailedCheckStaysInTheErrorList) {
  // A recording whose checksum does not match is opened again with the check off: the check
  // passes and the job converts it, as callers rely on, and GetError tells the failed check
  // after the check and after the job's end.
  test::RecordingSpec spec;
  spec.badSectionCrc = true;
  const std::string bad = test::WriteRecording(dir_.File("damaged.pkv"), spec);
  Library lib;
  uint8_t result = 9;
  lib.CheckConvertedFileB(bad.c_str(), "", 11, &result);
  EXPECT_EQ(result, 0);
  int32_t code = -1, sub = -1;
  std::string text = lib.Error(code, sub);
  EXPECT_EQ(code, 100);
  EXPECT_EQ(sub, 4);
  EXPECT_NE(text.find("Section data CRC Error"), std::string::npos) << text;
  EXPECT_NE(text.find(bad + " was opened with the section checksum check off."), std::string::npos) << text;

  const std::string out = dir_.File("damaged.avi");
  lib.TransferFormat2B(bad.c_str(), "", out.c_str(), 11, 12, Fcv("plain.fcv", "SOFT_MJPEG=0\n").c_str(), &result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(lib.Wait(bad, 12), 1);
  EXPECT_EQ(AviFile(out).Frames(), 10);
  code = sub = -1;
  EXPECT_EQ(lib.Error(code, sub), text);
  EXPECT_EQ(code, 100);
  EXPECT_EQ(sub, 4);

  // A whole recording's check leaves the list empty.
  lib.CheckConvertedFileB(recording_.c_str(), "", 11, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(lib.ErrorCode(), 0);
}

TEST_F(Exports, GetErrorInTwoCalls) {
  Library lib;
  uint8_t result = 9;
  lib.TransferFormat2(recording_.c_str(), dir_.File("o.avi").c_str(), 11, 12, dir_.File("x.fcv").c_str(), &result);
  const std::string text = "200,FCV not found error,0,Can't open " + dir_.File("x.fcv") + ",";
  const int32_t size = lib.GetError(nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(size, static_cast<int32_t>(text.size() + 1));
  int32_t code = -1, sub = -1;
  std::vector<char> buffer(static_cast<size_t>(size), 'x');
  EXPECT_EQ(lib.GetError(&code, &sub, buffer.data(), 1), size);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(buffer[1], 'x');
  EXPECT_EQ(code, 200);
  EXPECT_EQ(sub, 0);
  code = -1;
  EXPECT_EQ(lib.GetError(nullptr, &sub, buffer.data(), size), size);  // no code output: nothing stored
  EXPECT_EQ(code, -1);
  EXPECT_EQ(lib.GetError(&code, &sub, buffer.data(), size), size);
  EXPECT_EQ(std::string(buffer.data()), text);
}

// Waits until the job has written `frames` frames.
void WaitForFrames(Library& lib, const std::string& source, int32_t frames) {
  const auto deadline = std::chrono::steady_clock::now() + kJobTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    int32_t total = 0, remaining = 0;
    uint8_t result = 9;
    lib.CheckProgress(source.c_str(), 12, &total, &remaining, &result);
    if (result != 0 || total - remaining >= frames) return;
    std::this_thread::sleep_for(kPollInterval);
  }
}

class LongJob : public Exports {
 protected:
  void SetUp() override {
    test::RecordingSpec spec;
    spec.width = 64;
    spec.height = 48;
    spec.last = 299;
    recording_ = test::WriteRecording(dir_.File("long.pkv"), spec);
    // Every frame placed on a large canvas with its texts and coded as motion JPEG.
    fcv_ = Fcv("long.fcv", "SOFT_MJPEG=1\nCUT_SEL=2\nCRECT_X=0\nCRECT_Y=0\nCRECT_W=2048\nCRECT_H=2048\nSI_TYPE=2\n");
  }
  std::string fcv_;
};

TEST_F(LongJob, SecondStartRefusedThenStopped) {
  Library lib(dir_.Path(), "[Logout]\nEnable=1\n");
  const std::string out = dir_.File("long.avi");
  uint8_t result = 9, status = 9;
  lib.TransferFormat2(recording_.c_str(), out.c_str(), 11, 12, fcv_.c_str(), &result);
  ASSERT_EQ(result, 0);
  lib.CheckStatus(recording_.c_str(), 12, &status);
  ASSERT_EQ(status, 0);
  // One job at a time, whatever the source.
  const std::string other = dir_.File("other.pkv");
  std::filesystem::copy_file(recording_, other);
  lib.TransferFormat2(other.c_str(), dir_.File("other.avi").c_str(), 11, 12, fcv_.c_str(), &result);
  EXPECT_EQ(result, 2);
  lib.CheckStatus(recording_.c_str(), 12, &status);
  EXPECT_EQ(status, 0);
  // Stopped after the frame in progress; the file is closed and readable.
  WaitForFrames(lib, recording_, 2);
  lib.StopTransfer(recording_.c_str(), 12, &result);
  EXPECT_EQ(result, 0);
  lib.CheckStatus(recording_.c_str(), 12, &status);
  EXPECT_EQ(status, 4);
  int32_t total = 0, remaining = 0;
  lib.CheckProgress(recording_.c_str(), 12, &total, &remaining, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(total, 300);
  EXPECT_GT(remaining, 0);
  AviFile avi(out);
  ASSERT_TRUE(avi.Opened());
  EXPECT_GE(avi.Frames(), 1);
  EXPECT_LT(avi.Frames(), 300);
  const std::string log = test::ReadAll(dir_.File("PkvdConv.log"));
  EXPECT_NE(log.find("Another demand is being converted now. "), std::string::npos) << log;
  EXPECT_TRUE(std::regex_search(log, std::regex("\n          error = 101, OS error = 0, Another demand is being "
                                                "converted now. , PkvdConvCustom.cpp L.[0-9]+\n\n")))
      << log;
  // StopTransfer on a job that has no worker, and on no job.
  lib.StopTransfer(other.c_str(), 12, &result);
  EXPECT_EQ(result, 1);
}

TEST_F(LongJob, UnloadingStopsAndAwaitsTheJob) {
  Library lib;
  const std::string out = dir_.File("long.avi");
  uint8_t result = 9;
  lib.TransferFormat2(recording_.c_str(), out.c_str(), 11, 12, fcv_.c_str(), &result);
  ASSERT_EQ(result, 0);
  WaitForFrames(lib, recording_, 2);
  const auto before = std::chrono::steady_clock::now();
  lib.Unload();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 30s);
  AviFile avi(out);
  ASSERT_TRUE(avi.Opened());
  EXPECT_GE(avi.Frames(), 1);
  EXPECT_LT(avi.Frames(), 300);
}

TEST_F(Exports, StopAfterTheEndKeepsTheSuccess) {
  Library lib;
  uint8_t result = 9;
  lib.TransferFormat2(recording_.c_str(), dir_.File("o.avi").c_str(), 11, 12, Fcv("job.fcv", "").c_str(), &result);
  ASSERT_EQ(result, 0);
  ASSERT_EQ(lib.Wait(recording_, 12), 1);
  lib.StopTransfer(recording_.c_str(), 12, &result);
  EXPECT_EQ(result, 0);
  uint8_t status = 9;
  lib.CheckStatus(recording_.c_str(), 12, &status);
  EXPECT_EQ(status, 1);
  // A cancel racing the end of short jobs never turns a finished job into a stopped one.
  for (int i = 0; i < 5; ++i) {
    lib.TransferFormat2(recording_.c_str(), dir_.File("o.avi").c_str(), 11, 12, dir_.File("job.fcv").c_str(), &result);
    ASSERT_EQ(result, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * i));
    lib.StopTransfer(recording_.c_str(), 12, &result);
    lib.CheckStatus(recording_.c_str(), 12, &status);
    EXPECT_TRUE(status == 1 || status == 4) << int(status);
    if (status == 1) {
      AviFile avi(dir_.File("o.avi"));
      ASSERT_TRUE(avi.Opened());
      EXPECT_EQ(avi.Frames(), 10);
    }
  }
  // A selector of another destination does not find the job; its own conversion type does.
  lib.CheckStatus(recording_.c_str(), 14, &status);
  EXPECT_EQ(status, 3);
  lib.CheckStatus(recording_.c_str(), 0, &status);
  EXPECT_NE(status, 3);
}

TEST_F(Exports, TraceLog) {
  {
    Library quiet(dir_.Path(), "");
    uint8_t result = 9;
    quiet.CheckStatus("x", 12, &result);
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.File("PkvdConv.log")));

  setenv("TORMAVEX_PKVDCONV_CLOCK", "1234", 1);
  Library lib(dir_.Path(), "[Logout]\nEnable=1\n");
  unsetenv("TORMAVEX_PKVDCONV_CLOCK");
  uint8_t result = 9;
  int32_t total = 7, remaining = 8;
  const std::string fcv = Fcv("job.fcv", "");
  const std::string out = dir_.File("t.avi");
  lib.CheckStatus("x", 12, &result);
  lib.CheckProgress("x", 12, &total, &remaining, &result);
  lib.StopTransfer("x", 12, &result);
  lib.CheckConvertedFile("y", 19, &result);
  lib.CheckConvertedFileB("y", "base", 19, &result);
  lib.GetError(nullptr, nullptr, nullptr, 0);
  lib.TransferFormat2(recording_.c_str(), out.c_str(), 11, 12, fcv.c_str(), &result);
  lib.Wait(recording_, 12);
  lib.Unload();
  const std::string log = test::ReadAll(dir_.File("PkvdConv.log"));
  const std::string head = "      1234:CheckStatus(x, 12, 3)\n"
                           "      1234:CheckProgress(x, 12, 7, 8, 1)\n"
                           "      1234:StopTransfer(x, 12, 1)\n"
                           "      1234:CheckConvertedFile(y, 19, 0)\n"
                           "      1234:CheckConvertedFile(y, 19, 0)\n"
                           "      1234:TransferFormat2(" + recording_ + ", " + out + ", 11, 12, " + fcv + ", 0)\n"
                           "      1234:CheckStatus(" + recording_ + ", 12, ";
  EXPECT_EQ(log.substr(0, head.size()), head);
  std::filesystem::copy_file(dir_.File("PkvdConv.log"), test::SampleFolder() + "/trace.log",
                             std::filesystem::copy_options::overwrite_existing);

  // A recording whose section checksum is wrong opens with checking off, and the log says so.
  test::RecordingSpec spec;
  spec.badSectionCrc = true;
  const std::string bad = test::WriteRecording(dir_.File("bad.pkv"), spec);
  Library again(dir_.Path(), "[Logout]\nEnable=1\n");
  again.CheckPKVD(bad.c_str(), &result);
  EXPECT_EQ(result, 0);
  const std::string log2 = test::ReadAll(dir_.File("PkvdConv.log"));
  EXPECT_NE(log2.find("was opened with the section checksum check off"), std::string::npos) << log2;
}

}  // namespace
}  // namespace pkvdconv

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new pkvdconv::test::ServerEnvironment);
  return RUN_ALL_TESTS();
}
