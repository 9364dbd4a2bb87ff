#pragma once
// Input-signal assignments of the QV-series cameras: polarity or current mode, selection and
// filter times of the trigger, external start (EST), ARM and fault signals.
// Codes: 1 and 2 are the two states of a two-state signal, -1 unknown, -2 not applicable.

#include <string>

namespace ulvo {
class RIniFile;
class WIniFile;
}  // namespace ulvo

namespace pelmora {

// One complete set of signal settings. Integer keys live in [OPTION], the two filter texts in
// [ZELO]; every key is the base name followed by the set's suffix.
class CIoParam {
 public:
  CIoParam() = default;
  virtual ~CIoParam() = default;
  CIoParam(const CIoParam&) = default;
  CIoParam& operator=(const CIoParam&) = default;

  // Reads each key with the field's current value as default and keeps the current value when
  // the value read is outside the field's accepted set.
  virtual void ReadIni(const ulvo::RIniFile& ini, const std::string& suffix);
  // False when a write failed.
  virtual bool WriteIni(ulvo::WIniFile& ini, const std::string& suffix) const;

  int epo = 1;             // IN_SIGNAL_EPO, 1 or 2
  int triggerSelect = 1;   // IN_SIGNAL_TRIG_SEL, 1 to 4
  int triggerJ1 = 1;       // IN_SIGNAL_TRIG_J1, 1 or 2
  int triggerJ3 = 2;       // IN_SIGNAL_TRIG_J3, 1 or 2
  int estSelect = 2;       // IN_SIGNAL_EST_SEL, 2 or 3
  int estJ1 = 1;           // IN_SIGNAL_EST_J1, 1 or 2
  int estJ3 = 1;           // IN_SIGNAL_EST_J3, 1 or 2
  int armCommand = 1;      // IN_SIGNAL_ARM_COMMAND, 1 or 2
  int armStatus = 1;       // IN_SIGNAL_ARM_STATUS, 1 or 2
  int faultStatus = 1;     // IN_SIGNAL_FAULT_STATUS, 1 or 2
  std::string triggerFilter = "20.0";  // [ZELO] TRIGGER_FILTER, 0 to 6553.5
  std::string estFilter = "0.0";       // [ZELO] EST_FILTER, 0 to 6553.5

  // The signal values after the two selection codes, counted from 1: EPO, trigger J1,
  // trigger J3, EST J1, EST J3, ARM command, ARM status, fault status. 0 outside 1..8.
  int GetSignalValue(int number) const;
};

// Adds the trigger settings of the VOKA Eye (both keys in [OPTION]).
class CIoParamEx : public CIoParam {
 public:
  void ReadIni(const ulvo::RIniFile& ini, const std::string& suffix) override;
  bool WriteIni(ulvo::WIniFile& ini, const std::string& suffix) const override;

  // "TRIG1", "TRIG2", "ANY", "BOTH" for 1 to 4, "---" for -1, otherwise empty.
  std::string FormatTriggerSelect() const;
  // "OFF" 0, "EST2" 1, "EST1" 2, "EST2" 3, "---" -1, otherwise empty.
  std::string FormatEstSelect() const;

  int vokaTrig1 = 1;                  // IN_SIGNAL_VOKA_TRIG1, 1 or 2
  std::string vokaTrigDelay = "0.0";  // IN_SIGNAL_VOKA_TRIG_DELAY, 0 to 15999999.9
};

// "NEGA" for 1, "POSI" for 2, otherwise empty.
std::string FormatPolarity(int code);

// The three sets (system, user, in use) and the choice among them.
class CQvIOSignalParam {
 public:
  CQvIOSignalParam() = default;
  virtual ~CQvIOSignalParam() = default;
  CQvIOSignalParam(const CQvIOSignalParam&) = default;
  CQvIOSignalParam& operator=(const CQvIOSignalParam&) = default;

  // 1 the user set, 2 the current set, -1 the set named by `setting`, otherwise the system set.
  const CIoParamEx& GetIoParam(int kind) const;
  CIoParamEx& GetIoParam(int kind);

  // Reads the system set ("_SYS"), the user set ("_USER"), the current set (no suffix) and
  // IN_SIGNAL_SETTING: taken when 0..2, else 2 when IN_SIGNAL_EPO is present and 0 when not.
  // False for an empty path.
  bool ReadIni(const std::string& path);
  // Writes the user set, the current set and IN_SIGNAL_SETTING; the system set never. False
  // for an empty path or when a write failed.
  bool WriteIni(const std::string& path) const;

  CIoParamEx systemSet;
  CIoParamEx userSet;
  CIoParamEx currentSet;
  int setting = 0;  // 0 system, 1 user, 2 current
};

}  // namespace pelmora
