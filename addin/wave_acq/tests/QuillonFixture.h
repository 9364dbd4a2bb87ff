#pragma once
// The add-in's core as the host drives it: the add-in tests' host CORE table, the handshake
// steps, typed calls of the WACQ entries, a temporary add-in folder with its ini file, and the
// simulated boards of the shipped board file in stepped time.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "addin/common/AcqTable.h"
#include "addin/common/tests/HostCoreStandIn.h"
#include "addin/wave_acq/Quillon.h"
#include "platform/daq/Daq.h"

namespace quillon::test {

namespace qcore = addin::test::core;

inline std::string SourceBoardFile() {
  const char* f = std::getenv("QUILLON_TEST_BOARDS");
  return f != nullptr ? f : "";
}

inline std::string OutputFolder() {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  std::string folder = out != nullptr ? out : "test-output/addin_wave_acq";
  std::filesystem::create_directories(folder);
  return folder;
}

// Runs `turns` turns of the event loop (in stepped time each completes one buffer).
inline void Turns(int turns) {
  for (int i = 0; i < turns; ++i) QCoreApplication::processEvents();
}

class QuillonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("quillon-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    platform::daq::SetBoardFile(SourceBoardFile());
    platform::daq::SetSteppedTime(true);
    platform::daq::SetFaults(platform::daq::kFaultNone);
    SetModuleFolderForTests(folder_.string());
    addin::AIBindRecord record{addin::kInterfaceVersion, qcore::Table(), nullptr};
    ASSERT_EQ(AIBindProc(addin::kInterfaceVersion, &record), 1);
    ASSERT_EQ(AIExportHFTsProc(&table_), 1);
    table_ = State().table;
    int kind = 0;
    ASSERT_EQ(AIInitProc(&kind), 1);
    ASSERT_EQ(kind, addin::kKindAcquisition);
  }
  void TearDown() override {
    AITermProc();
    SetModuleFolderForTests({});
    platform::daq::SetFaults(platform::daq::kFaultNone);
    platform::daq::SetSteppedTime(false);
    platform::daq::SetBoardFile({});
    std::filesystem::remove_all(folder_);
  }

  template <class Fn>
  Fn Slot(int i) const {
    return addin::HftProc<Fn>(table_, i);
  }
  int Init() { return Slot<addin::AcqIntFn>(addin::kAcqInitManager)(); }
  addin::AcqDevice Open(const char* name) { return Slot<addin::AcqOpenDeviceFn>(addin::kAcqOpenDevice)(name); }
  int Dev(int slot, addin::AcqDevice d) { return Slot<addin::AcqDeviceFn>(slot)(d); }
  int DevPath(int slot, addin::AcqDevice d, const std::string& p) {
    return Slot<addin::AcqDevicePathFn>(slot)(d, p.c_str());
  }
  void Notify(addin::AcqDevice d, int code) { Slot<addin::AcqNotifyFn>(addin::kAcqNotify)(d, code); }
  void Cameras(std::initializer_list<addin::CameraTimingEntry> entries) {
    Slot<addin::AcqResetCameraTableFn>(addin::kAcqResetCameraTable)(static_cast<int>(entries.size()));
    int i = 0;
    for (const auto& e : entries) Slot<addin::AcqSetCameraEntryFn>(addin::kAcqSetCameraEntry)(i++, &e);
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path) << text;
    return path;
  }
  std::string IniPath() const { return (folder_ / "Quillon.ini").string(); }

  std::filesystem::path folder_;
  addin::AIHFT table_ = nullptr;
};

inline addin::CameraTimingEntry Camera(std::uint32_t frames, std::uint32_t rate, std::uint16_t mode,
                                       std::uint32_t pre = 0, std::uint16_t exact = 0) {
  addin::CameraTimingEntry e;
  e.recordedFrames = frames;
  e.frameRate = rate;
  e.triggerMode = mode;
  e.preTriggerFrames = pre;
  e.lastFrame = static_cast<std::int32_t>(frames) - 1;
  e.exactFrame = exact;
  return e;
}

}  // namespace quillon::test
