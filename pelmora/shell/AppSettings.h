#pragma once
// The settings store's operations that are more than a plain read of an option: typed
// waveform-view accessors, the download-range values kept as text, the low-light mark colour,
// channel line colours, the camera list bar's layout table, the name of a new waveform file and
// a few small helpers. The application object owns the options; this works on them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/ui/PathFunctions.h"  // GetFolderOfPath
#include "pelmora/settings/ColorText.h"

namespace pelmora {

class AppOptions;
class CQvIOSignalParam;

// One place of a control of the camera list bar: control id, rectangle in dialog-bar pixels,
// the BASIC_MODE value it holds for and two flags the bar interprets.
struct CGuiParam {
  int id = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int basicMode = 0;
  int flag1 = 0;
  int flag2 = 0;
  bool operator==(const CGuiParam&) const = default;
};

class CAppSettings {
 public:
  explicit CAppSettings(AppOptions& options) : options_(options) {}

  // Section WAVE_VIEW and CONV_IMG_WAVE.
  int GetGcsType() const;
  void SetGcsType(int value);
  const std::string& GetYAxisName() const;
  void SetYAxisName(const std::string& name);
  // The switch SGC_TYPMINMAX; the range in min and max.
  int GetYAxisRange(double& min, double& max) const;
  void SetYAxisRange(int on, double min, double max);
  int GetLegendDisplay() const;
  void SetLegendDisplay(int value);
  int GetDisplayNsec() const;
  void SetDisplayNsec(int value);
  bool GetConvImgWave() const;
  void SetConvImgWave(bool value);
  // Stores FRATE_PRIORITY and lets the active camera document refresh its frame-rate controls.
  void SetFrameRatePriority(int value);
  std::function<void()> refreshFrameRateControls;

  // The download range in seconds; an unset value reads as kUnsetBeginTime or kUnsetEndTime.
  double GetDownloadRangeBegin() const;
  double GetDownloadRangeEnd() const;
  double GetAutoDownloadRangeBegin() const;
  double GetAutoDownloadRangeEnd() const;
  void SetDownloadRangeBegin(double seconds);
  void SetDownloadRangeEnd(double seconds);
  void SetAutoDownloadRangeBegin(double seconds);
  void SetAutoDownloadRangeEnd(double seconds);

  // LOWLIGHT_DISP_MARK_CLR as a colour value (0x00BBGGRR); red for values outside 0..4.
  ColorRef GetLowLightMarkColour() const;
  // The channel line colour at index modulo the list (black for an empty list).
  ColorRef GetChannelLineColour(int index) const;
  std::string GetInputPolarityText() const;

  // The camera list bar's layout table, built again from the fixed entries.
  void BuildCamListLayout();
  // The entries of control 1698 the bar needs when acquisition add-ins are loaded.
  void AddAcquisitionLayout();
  const std::vector<CGuiParam>& CamListLayout() const { return camListLayout_; }
  // The entry of the control for the current BASIC_MODE; null when there is none.
  const CGuiParam* FindLayout(int id) const;

 private:
  AppOptions& options_;
  std::vector<CGuiParam> camListLayout_;
};

// A time in seconds as "+s.uuuuuu", "---" for the unset markers.
std::string FormatSeconds(double seconds);
// The name of a new waveform file in a folder for a recording time text longer than 23
// characters ("yy/mm/dd hh:mm:ss..."): <folder>/yyyymmddhhmmss.vwf, or with "-Nnnn" numbered
// one above the highest such file when that name is taken. Empty for a shorter or unreadable
// time text.
std::string MakeWaveFileName(const std::string& folder, const std::string& timeText);

// Lowers the counter by one unless it would become negative; the new value.
int CounterDown(int& counter);

// The operating system's version as the program records it. The record is filled in one of
// two sizes: the extended one also names the machine, the basic one holds the version alone.
struct OsVersionRecord {
  static constexpr uint32_t kExtendedSize = 156;
  static constexpr uint32_t kBasicSize = 148;
  uint32_t size = 0;  // the size it was filled with
  uint32_t major = 0;
  uint32_t minor = 0;
  uint32_t build = 0;
  std::string system;   // the system's name ("Linux")
  std::string release;  // the whole release text
  std::string machine;  // the extended size only: the machine's architecture
};
// Fills the record from the system's identification (name, release text, machine), in the
// extended size first and in the basic size when that fails (the machine cannot be named);
// 1 on success, 0 (an empty record) when the release text does not begin with a version.
int FillOsVersion(const std::string& system, const std::string& release, const std::string& machine,
                  OsVersionRecord& record);
// The same from the running system.
int GetOsVersion(OsVersionRecord& record);

}  // namespace pelmora
