#include "lkb/core/UserIni.h"

#include <cstdlib>
#include <system_error>

#include "platform/profile/profile.h"

namespace lkb {
namespace {

constexpr std::size_t kValueBufferSize = 4096;

std::string iniFile(const std::filesystem::path& folder) {
  return (folder / std::string(kUserIniName)).string();
}

std::string text(const std::string& file, const char* section, const char* key, const char* def) {
  return platform::profile::getString(file, section, key, def, kValueBufferSize);
}

}  // namespace

std::filesystem::path defaultUserIniFolder() {
  std::filesystem::path base;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
    base = data;
  } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    return {};
  }
  return base / "vey" / "lkb";
}

bool readUserIni(const std::filesystem::path& folder, IniPart part, UserSettings& s,
                 std::string_view windowFileName, NumberStyle style) {
  if (folder.empty()) return false;
  const std::string file = iniFile(folder);
  using platform::profile::getInt;
  if (part == IniPart::All || part == IniPart::Calibration) {
    const auto factor = parseNumber(text(file, "Calibration", "CalFactor", ""), style);
    if (factor && static_cast<float>(*factor) > 0) s.calibration.CalFactor = static_cast<float>(*factor);
    s.calibration.CalUnits = text(file, "Calibration", "CalUnits", "pixel");
  }
  bool ok = true;
  if (part == IniPart::All || part == IniPart::Form) {
    if (text(file, "Form", "FileName", "") == windowFileName) {
      s.fileName = std::string(windowFileName);
      s.height = getInt(file, "Form", "Heigth", -1);
      s.width = getInt(file, "Form", "Width", -1);
      s.top = getInt(file, "Form", "Top", -1);
      s.left = getInt(file, "Form", "Left", -1);
    } else {
      ok = part != IniPart::Form;
    }
  }
  if (part == IniPart::All || part == IniPart::Status) {
    s.enableDetail = getInt(file, "Status", "Amplifire", 0) != 0;
    s.changedOddColor = getInt(file, "Status", "Changed Odd Color", 0) != 0;
    s.oddColor = getInt(file, "Status", "Odd Color Name", 65535);
    const auto zoom = parseNumber(text(file, "Status", "Zoom Scale Factor", ""), style);
    s.zoomScale = zoom ? *zoom : -1;
    s.absoluteFrameNumber = getInt(file, "Status", "Absolute Frame Number", 0) != 0;
    s.displayFirstFrame = getInt(file, "Status", "Display 1st frame", 0) != 0;
  }
  return ok;
}

bool writeUserIni(const std::filesystem::path& folder, const UserSettings& s, NumberStyle style) {
  if (folder.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return false;
  const std::string file = iniFile(folder);
  platform::profile::Batch batch(file);
  bool ok = true;
  const auto put = [&](const char* section, const char* key, const std::string& value) {
    ok = platform::profile::writeString(file, section, key, value.c_str()) && ok;
  };
  const auto flag = [](bool v) { return std::string(v ? "1" : "0"); };
  put("Calibration", "CalFactor", formatGeneral(s.calibration.CalFactor, 15, style));
  put("Calibration", "CalUnits", s.calibration.CalUnits);
  put("Form", "FileName", s.fileName);
  put("Form", "Heigth", std::to_string(s.height));
  put("Form", "Width", std::to_string(s.width));
  put("Form", "Top", std::to_string(s.top));
  put("Form", "Left", std::to_string(s.left));
  put("Status", "Amplifire", flag(s.enableDetail));
  put("Status", "Changed Odd Color", flag(s.changedOddColor));
  put("Status", "Odd Color Name", std::to_string(s.oddColor));
  put("Status", "Zoom Scale Factor", formatGeneral(s.zoomScale, 15, style));
  put("Status", "Absolute Frame Number", flag(s.absoluteFrameNumber));
  put("Status", "Display 1st frame", flag(s.displayFirstFrame));
  return batch.commit() && ok;
}

}  // namespace lkb
