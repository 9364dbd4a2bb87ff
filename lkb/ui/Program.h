#pragma once
// What every window of the program shares: the calibration, the registry settings, whether a
// program that started LKB waits for it, where the user ini lives, and the clock of the log.

#include <ctime>
#include <filesystem>
#include <functional>

#include "lkb/core/Calibration.h"
#include "lkb/core/PPRegistry.h"
#include "lkb/core/UserIni.h"

namespace lkb {

struct LkbProgram {
  Calibration calibration;
  TPPRegistry registry;
  bool hasAck = false;
  bool skipFrames = false;
  int openPkvdWindows = 0;
  std::filesystem::path iniFolder = defaultUserIniFolder();
  std::function<std::time_t()> clock = [] { return std::time(nullptr); };
  // A window's frame rate changed: widen the playback range to (start, end) and lower its step.
  std::function<void(float start, float end, float interval)> widenRange;
  // The playback bar's current time (for "Synchronize").
  std::function<float()> globalTime;
};

}  // namespace lkb
