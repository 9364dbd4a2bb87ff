#pragma once
// The per-user settings file "LKBMeasurement.ini": the calibration, the geometry of the last
// closed video window and the display options. Read by every video window when it is created
// and written whole when it closes, other sections and keys kept.

#include <filesystem>
#include <string>
#include <string_view>

#include "lkb/core/Calibration.h"
#include "lkb/core/NumberText.h"

namespace lkb {

inline constexpr std::string_view kUserIniName = "LKBMeasurement.ini";

struct UserSettings {
  Calibration calibration;
  std::string fileName;  // file name (no folder) of the medium of the last closed window
  int height = -1;       // -1: not applied
  int width = -1;
  int top = -1;
  int left = -1;
  bool enableDetail = false;
  bool changedOddColor = false;
  int oddColor = 65535;     // yellow
  double zoomScale = -1;    // -1: not applied
  bool absoluteFrameNumber = false;
  bool displayFirstFrame = false;
};

enum class IniPart { All = 0, Calibration = 1, Form = 2, Status = 3 };

// The per-user data folder + "vey/lkb"; empty when the system names no such folder.
std::filesystem::path defaultUserIniFolder();

// Reads one part (or all) into `settings`. False when the folder is not known or, for the
// form geometry, when the stored file name differs from `windowFileName` (the geometry is
// then left as it was). A stored calibration factor that is not a positive number is ignored.
bool readUserIni(const std::filesystem::path& folder, IniPart part, UserSettings& settings,
                 std::string_view windowFileName, NumberStyle style = {});
// Writes every key in one save, creating the folder when missing. False when the folder is
// not known or the file cannot be written.
bool writeUserIni(const std::filesystem::path& folder, const UserSettings& settings,
                  NumberStyle style = {});

}  // namespace lkb
