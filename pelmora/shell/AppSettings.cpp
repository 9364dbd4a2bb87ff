#include "pelmora/shell/AppSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <sys/utsname.h>

#include "common/datetime.h"
#include "pelmora/conversion/ConvParam.h"
#include "pelmora/settings/AppOptions.h"

namespace pelmora {

namespace {

constexpr const char* kAutoUnsetText = "---";

// An unset text reads as the marker; a value equal to a marker stays it; any other moves by
// 1e-11 away from zero, so that a value typed as "2.5" is not taken for a frame boundary.
double ReadRange(const std::string& text, bool dashIsUnset, double marker) {
  if (text.empty() || (dashIsUnset && text == kAutoUnsetText)) return marker;
  const double value = std::strtod(text.c_str(), nullptr);
  if (value == kUnsetBeginTime || value == kUnsetEndTime) return value;
  if (value > 0) return value + 1e-11;
  if (value < 0) return value - 1e-11;
  return value;
}

std::string WriteRange(double value, const char* unsetText, double marker) {
  if (value == marker) return unsetText;
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

}  // namespace

// --- waveform view ---

int CAppSettings::GetGcsType() const { return options_.waveView.gcsType; }
void CAppSettings::SetGcsType(int value) { options_.waveView.gcsType = value; }
const std::string& CAppSettings::GetYAxisName() const { return options_.waveView.sgcNamYAxis; }
void CAppSettings::SetYAxisName(const std::string& name) { options_.waveView.sgcNamYAxis = name; }

int CAppSettings::GetYAxisRange(double& min, double& max) const {
  min = options_.waveView.sgcYMin;
  max = options_.waveView.sgcYMax;
  return static_cast<uint8_t>(options_.waveView.sgcTypMinMax);
}

void CAppSettings::SetYAxisRange(int on, double min, double max) {
  options_.waveView.sgcTypMinMax = static_cast<uint8_t>(on);
  options_.waveView.sgcYMin = min;
  options_.waveView.sgcYMax = max;
}

int CAppSettings::GetLegendDisplay() const { return options_.waveView.lgndDisp; }
void CAppSettings::SetLegendDisplay(int value) { options_.waveView.lgndDisp = value; }
int CAppSettings::GetDisplayNsec() const { return options_.waveView.dispNsec; }
void CAppSettings::SetDisplayNsec(int value) { options_.waveView.dispNsec = value; }
bool CAppSettings::GetConvImgWave() const { return options_.option.convImgWave; }
void CAppSettings::SetConvImgWave(bool value) { options_.option.convImgWave = value; }

void CAppSettings::SetFrameRatePriority(int value) {
  options_.option.frameRatePriority = value;
  if (refreshFrameRateControls) refreshFrameRateControls();
}

// --- download range ---

double CAppSettings::GetDownloadRangeBegin() const {
  return ReadRange(options_.zelo.dloadRangeBeg, false, kUnsetBeginTime);
}
double CAppSettings::GetDownloadRangeEnd() const {
  return ReadRange(options_.zelo.dloadRangeEnd, false, kUnsetEndTime);
}
double CAppSettings::GetAutoDownloadRangeBegin() const {
  return ReadRange(options_.zelo.autoDloadRangeBeg, true, kUnsetBeginTime);
}
double CAppSettings::GetAutoDownloadRangeEnd() const {
  return ReadRange(options_.zelo.autoDloadRangeEnd, true, kUnsetEndTime);
}
void CAppSettings::SetDownloadRangeBegin(double seconds) {
  options_.zelo.dloadRangeBeg = WriteRange(seconds, "", kUnsetBeginTime);
}
void CAppSettings::SetDownloadRangeEnd(double seconds) {
  options_.zelo.dloadRangeEnd = WriteRange(seconds, "", kUnsetEndTime);
}
void CAppSettings::SetAutoDownloadRangeBegin(double seconds) {
  options_.zelo.autoDloadRangeBeg = WriteRange(seconds, kAutoUnsetText, kUnsetBeginTime);
}
void CAppSettings::SetAutoDownloadRangeEnd(double seconds) {
  options_.zelo.autoDloadRangeEnd = WriteRange(seconds, kAutoUnsetText, kUnsetEndTime);
}

// --- colours and texts ---

ColorRef CAppSettings::GetLowLightMarkColour() const {
  switch (options_.option.lowLightDispMarkClr) {
    case 0: return 0xFFFFFF;
    case 1: return 0x000000;
    case 3: return 0x00FF00;
    case 4: return 0xFF0000;
    default: return 0x0000FF;
  }
}

ColorRef CAppSettings::GetChannelLineColour(int index) const {
  const auto& list = options_.channelLineColors;
  if (list.empty()) return 0;
  const int n = static_cast<int>(list.size());
  return list[static_cast<std::size_t>(((index % n) + n) % n)];
}

std::string CAppSettings::GetInputPolarityText() const { return options_.ioSignal.GetPolarityText(); }

std::string FormatSeconds(double seconds) { return FormatTimeOrDash(seconds); }

// --- the camera list bar's layout ---

void CAppSettings::BuildCamListLayout() {
  // The places of the controls of the camera list bar's template, for the full (0) and the
  // basic (1) mode.
  static const CGuiParam kFixed[] = {
      {1321, 4, 38, 220, 111, 1, 0, 0}, {1060, 3, 44, 32, 32, 1, 0, 0},  {1362, 34, 51, 74, 20, 1, 0, 0},
      {1320, 5, 132, 90, 21, 1, 1, 0},  {1320, 10, 84, 90, 21, 0, 1, 0}, {1217, 5, 159, 58, 21, 1, 1, 0},
      {1217, 10, 110, 55, 21, 0, 1, 0},
  };
  camListLayout_.assign(std::begin(kFixed), std::end(kFixed));
  if (options_.jdGuiCompat) {
    camListLayout_.push_back({1892, 7, 48, 24, 25, 1, 0, 0});
    camListLayout_.push_back({1891, 111, 48, 24, 25, 1, 0, 0});
  } else {
    camListLayout_.push_back({1398, 7, 51, 23, 21, 1, 0, 0});
    camListLayout_.push_back({1400, 115, 51, 23, 21, 1, 0, 0});
  }
}

void CAppSettings::AddAcquisitionLayout() {
  camListLayout_.push_back({1698, 5, 186, 74, 22, 1, 1, 0});
  camListLayout_.push_back({1698, 13, 166, 74, 22, 0, 1, 0});
  camListLayout_.push_back({1698, 5, 186, 115, 22, 1, 1, 1});
  camListLayout_.push_back({1698, 10, 166, 80, 22, 0, 1, 1});
}

const CGuiParam* CAppSettings::FindLayout(int id) const {
  for (const CGuiParam& entry : camListLayout_) {
    if (entry.id == id && entry.basicMode == options_.option.basicMode) return &entry;
  }
  return nullptr;
}

// --- waveform file names ---

std::string MakeWaveFileName(const std::string& folder, const std::string& timeText) {
  if (timeText.size() <= 23) return {};
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (std::sscanf(timeText.c_str(), "%2d/%2d/%2d %2d:%2d:%2d", &year, &month, &day, &hour, &minute, &second) != 6) {
    return {};
  }
  year += year <= 70 ? 2000 : 1900;
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", year, month, day, hour, minute, second);
  std::string base = folder;
  if (!base.empty() && base.back() != '/') base += '/';
  base += stamp;
  std::error_code ec;
  if (!std::filesystem::exists(base + ".vwf", ec)) return base + ".vwf";
  // Numbered names: "<stamp>-N<nnn>.vwf"; the next number follows the highest taken.
  long highest = 0;
  const std::string prefix = std::string(stamp) + "-N";
  const std::string dir = folder.empty() ? std::string(".") : folder;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() < prefix.size() + 7 || name.rfind(prefix, 0) != 0 || name.substr(name.size() - 4) != ".vwf") {
      continue;
    }
    const std::string digits = name.substr(name.size() - 7, 3);
    highest = std::max(highest, std::strtol(digits.c_str(), nullptr, 10));
  }
  char numbered[32];  // room for any long, though three digits are read
  std::snprintf(numbered, sizeof numbered, "-N%03ld.vwf", highest + 1);
  return base + numbered;
}

int CounterDown(int& counter) {
  if (counter > 0) --counter;
  return counter;
}

int FillOsVersion(const std::string& system, const std::string& release, const std::string& machine,
                  OsVersionRecord& record) {
  record = OsVersionRecord{};
  // "6.1.0-18-amd64": major, minor and build; a missing part is 0.
  unsigned major = 0, minor = 0, build = 0;
  if (std::sscanf(release.c_str(), "%u.%u.%u", &major, &minor, &build) < 1) return 0;
  record.size = machine.empty() ? OsVersionRecord::kBasicSize : OsVersionRecord::kExtendedSize;
  record.major = major;
  record.minor = minor;
  record.build = build;
  record.system = system;
  record.release = release;
  record.machine = machine;
  return 1;
}

int GetOsVersion(OsVersionRecord& record) {
  utsname names{};
  if (::uname(&names) != 0) {
    record = OsVersionRecord{};
    return 0;
  }
  return FillOsVersion(names.sysname, names.release, names.machine, record);
}

}  // namespace pelmora
