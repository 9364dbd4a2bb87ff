#pragma once
// A parameter host without a worker or a camera for the harnesses: states by mode, messages
// and changes only counted, every camera command answered as done.

#include <string>

#include "voka_ctrl/ParamTable.h"

namespace fuzz {

class ParamHost : public voka_ctrl::CVokaParamHost, public voka_ctrl::CCameraWriter {
 public:
  voka_ctrl::CV4ParamData& ParamData() override { return data; }
  voka_ctrl::CCameraWriter& Camera() override { return *this; }
  std::string StateName() const override { return "READY"; }
  void PostMessage(int) override { ++posted; }
  void ParameterChanged(int, const std::string&) override { ++changed; }
  int Write(int, uint32_t) override { return 0; }
  int SetTriggerPosition(int) override { return 0; }
  int SetPlayPosition(int) override { return 0; }

  voka_ctrl::CV4ParamData data;
  int posted = 0, changed = 0;
};

// The ids the controller answers.
inline constexpr int kParamIds[] = {
    1016, 1017, 1018, 1021, 1025, 1027, 1032, 1033, 1048, 1058, 1064, 1066, 1069, 1071, 1080, 1081, 1090,
    1097, 1502, 1553, 1557, 1558, 1559, 1801, 1802, 2004, 2005, 2006, 2014, 2020, 2021, 2022, 2023, 2025,
    2026, 2033, 2034, 2037, 2057, 2072, 2500, 2502, 2503, 2504, 2506, 2508, 2509, 2510, 2512, 2998, 3001,
    3004, 3005, 3006, 3012, 3014, 3015, 3020, 3021, 3022, 3023, 3025, 3026, 3033, 3034, 3035, 3037, 3038,
    3046, 3047, 3055, 3057, 3072, 3500, 3501, 3502, 3503, 3504, 3506, 3508, 3512, 3998, 6201, 6202, 6401};

}  // namespace fuzz
