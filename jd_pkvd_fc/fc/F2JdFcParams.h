#pragma once
// The per-device tuning record of the processor pipeline: sensor phase, gain steps, input
// gains, Y gain, set-up levels, offsets, colour-difference gains and clips. It is read at
// every initialisation from the ini file "JdFcParam." + device type, in the running program's
// folder or else in the folder of the module that holds the conversion engine; a missing
// file, section or key gives the default of that field. Nothing is written back. The sensor
// offsets are kept as the phase (0 or 1) the file's values name.

#include <cstdint>
#include <string>
#include <vector>

namespace jd_pkvd_fc {

class F2JdFcParams {
 public:
  F2JdFcParams() = default;
  virtual ~F2JdFcParams() = default;

  // Reads the tuning file of the device type from the program's folder, else from the
  // module's folder. A device type with characters other than letters, digits, blanks and
  // underscores names no file: every field then takes its default. True when the values came
  // from a file that could be opened.
  bool Load(const std::string& deviceType);
  // The same with the folders to try, in order (each with or without a trailing '/').
  bool LoadFromFolders(const std::string& deviceType, const std::vector<std::string>& folders);
  // Sets every field to the value it takes when its key is missing.
  void SetDefaults();

  // True when the device type may be part of a tuning-file name.
  static bool IsUsableDeviceType(const std::string& deviceType);
  // "JdFcParam." + device type.
  static std::string FileName(const std::string& deviceType);

  int32_t sensorOffsetX = 0;
  int32_t sensorOffsetY = 0;
  int32_t dbGain0 = 1;
  int32_t dbGain6 = 2;
  int32_t dbGain12 = 4;
  int32_t dbGainCustom = 1;
  int32_t dbGainDenom = 1;
  int32_t inGainR = 1;
  int32_t inGainG = 1;
  int32_t inGainB = 1;
  int32_t inGainDenom = 1;
  int32_t yGainDenom = 0;
  int32_t yGain = 0;
  int32_t setupR = 0;
  int32_t setupG = 0;
  int32_t setupB = 0;
  int32_t setupY = 0;
  int32_t offsetPresetR = 0;
  int32_t offsetPresetG = 0;
  int32_t offsetPresetB = 0;
  int32_t offsetR = 0;
  int32_t offsetG = 0;
  int32_t offsetB = 0;
  int32_t crGain = 0;
  int32_t crClip = 0;
  int32_t cbGain = 0;
  int32_t cbClip = 0;
};

}  // namespace jd_pkvd_fc
