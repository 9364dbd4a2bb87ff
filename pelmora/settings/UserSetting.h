#pragma once
// One user-setting record: a named set of camera synchronisation and input-signal choices that
// the user can store and recall. Lives in section "USER_SETTING" + index of the options file.

#include <string>

namespace pelmora {

class CUserSetting {
 public:
  CUserSetting() = default;
  virtual ~CUserSetting() = default;
  CUserSetting(const CUserSetting&) = default;
  CUserSetting& operator=(const CUserSetting&) = default;

  // Reads section "USER_SETTING" + sectionSuffix, each key followed by keySuffix, with the
  // current values as defaults; a value outside a member's accepted set leaves the member.
  void Read(const std::string& iniPath, const std::string& sectionSuffix,
            const std::string& keySuffix);
  // Writes the members in the same order; false when a write failed.
  bool Write(const std::string& iniPath, const std::string& sectionSuffix,
             const std::string& keySuffix) const;

  int qvSyncTime = 0;                 // QV_SYNC_TIME 0..3
  int qvSyncSignal = 0;               // QV_SYNC_SIGNAL 0..2
  int qvSyncTimeEstView = 0;          // QV_SYNC_TIME_EST_VIEW 0..1
  int qvExpTiming = 1;                // QV_EXP_TIMING 0..2
  int camFrameTime = 0;               // CAM_FRAME_TIME 0..1
  std::string exposurePhase = "0";    // EXPOSURE_PHASE, integer 0..359
  int dateTimeMode = 0;               // DATE_TIME_MODE 0..1
  int triggerSelect = 0;              // IN_SIGNAL_TRIG_SEL 0..3
  int triggerJ1 = 1;                  // IN_SIGNAL_TRIG_J1 0..1
  int triggerJ3 = 0;                  // IN_SIGNAL_TRIG_J3 0..1
  std::string triggerFilter = "20.0"; // TRIGGER_FILTER 0..6553.5
  int estSelect = 0;                  // IN_SIGNAL_EST_SEL 0..1
  int estJ1 = 1;                      // IN_SIGNAL_EST_J1 0..1
  int estJ3 = 1;                      // IN_SIGNAL_EST_J3 0..1
  std::string estFilter = "0.0";      // EST_FILTER 0..6553.5
  int jdSyncTime = 0;                 // JD_SYNC_TIME 0..1
  int jdSyncSignal = 0;               // JD_SYNC_SIGNAL 0..1
  int jdExpTiming = 0;                // JD_EXP_TIMING 0..1
  int vokaTrig1Input = 1;             // VOKA_TRIG1_INPUT 0..1
  std::string vokaTrigDelay = "0.0";  // VOKA_TRIG_DELAY 0..15999999.9
};

}  // namespace pelmora
