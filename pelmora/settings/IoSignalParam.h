#pragma once
// Input-signal assignments of the QV-series cameras: polarity or current mode, selection and
// filter times of the trigger, external start (EST), ARM and fault signals, and the trigger
// settings of the VOKA Eye.
// Codes: 1 and 2 are the two states of a two-state signal, -1 unknown ("---"), -2 not
// applicable (empty text). Display texts come from the string tables in the current language
// (Posi 171, Nega 172, CRNT ON 107, CRNT OFF 108).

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

  // Every integer field and both filter texts equal.
  virtual bool IsEqual(const CIoParam& other) const;
  // The same without the EST selection (the VOKA Eye set adds its two fields).
  virtual bool IsEqualIgnoringEst(const CIoParam& other) const;
  // IsEqualIgnoringEst with `ignoreEst`, else IsEqualCopy. The VOKA Eye set compares its base
  // part so only with `withSignals` set, and its own two fields only with `withVoka` set.
  virtual bool Compare(const CIoParam& other, bool ignoreEst, bool withSignals, bool withVoka) const;
  // Compares with the other taken as a value of this class.
  virtual bool IsEqualCopy(const CIoParam& other) const;
  // Every integer -1 and every text "---"; SetNone: -2 and empty.
  virtual void SetUnknown();
  virtual void SetNone();
  // The same under the names the settings dialogs use.
  void ClearToDash() { SetUnknown(); }
  void SetUnchanged() { SetNone(); }
  // Reads each key with the field's current value as default and keeps the current value when
  // the value read is outside the field's accepted set. An absent IN_SIGNAL_EST_SEL of the set
  // in use (no suffix) is read from [ZELO] QV_SYNC_SIGNAL.
  virtual void ReadIni(const ulvo::RIniFile& ini, const std::string& suffix);
  // False when a write failed.
  virtual bool WriteIni(ulvo::WIniFile& ini, const std::string& suffix) const;
  // Copies the other's settings (the VOKA Eye set also its own two when the other has them).
  virtual void Assign(const CIoParam& other);
  // The VOKA Eye's trigger 1 and delay: -2, empty and no effect here.
  virtual int GetVokaTrig1() const { return -2; }
  virtual void SetVokaTrig1(int) {}
  virtual void SetVokaTrig1Text(const std::string&) {}
  virtual std::string GetVokaTrig1Text() const { return {}; }
  virtual std::string GetVokaTrigDelay() const { return {}; }
  virtual void SetVokaTrigDelay(const std::string&) {}

  // TRIG1 1, TRIG2 2, ANY 3, BOTH 4, "---" -1, anything else -2 (into triggerSelect).
  void ParseTriggerSelect(const std::string& text);
  // EST 3, EST1 2, EST2 3, "---" or OFF -1, anything else -2 (into estSelect).
  void ParseEstSelect(const std::string& text);
  // The current display texts: CRNT ON 2, CRNT OFF 1, anything else -2.
  static int ParseCurrentText(const std::string& text);
  static int ParseCurrent(const std::string& text) { return ParseCurrentText(text); }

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
  CIoParamEx() = default;
  // The other's settings with the VOKA Eye's defaults.
  explicit CIoParamEx(const CIoParam& other) : CIoParam(other) {}

  bool IsEqualIgnoringEst(const CIoParam& other) const override;
  bool Compare(const CIoParam& other, bool ignoreEst, bool withSignals, bool withVoka) const override;
  bool IsEqualCopy(const CIoParam& other) const override;
  void SetUnknown() override;
  void SetNone() override;
  void ReadIni(const ulvo::RIniFile& ini, const std::string& suffix) override;
  bool WriteIni(ulvo::WIniFile& ini, const std::string& suffix) const override;
  void Assign(const CIoParam& other) override;
  int GetVokaTrig1() const override { return vokaTrig1; }
  void SetVokaTrig1(int code) override { vokaTrig1 = code; }
  // The polarity display texts (Posi 2, Nega 1, anything else -2).
  void SetVokaTrig1Text(const std::string& text) override;
  std::string GetVokaTrig1Text() const override;
  std::string GetVokaTrigDelay() const override { return vokaTrigDelay; }
  void SetVokaTrigDelay(const std::string& text) override { vokaTrigDelay = text; }
  // IsEqual and equal VOKA Eye fields.
  virtual bool IsEqualEx(const CIoParam& other) const;

  // "TRIG1", "TRIG2", "ANY", "BOTH" for 1 to 4, "---" for -1, otherwise empty.
  std::string FormatTriggerSelect() const;
  void FormatTriggerSelect(std::string& out) const { out = FormatTriggerSelect(); }
  // "OFF" 0, "EST2" 1, "EST1" 2, "EST2" 3, "---" -1, otherwise empty.
  std::string FormatEstSelect() const;
  // "EST" 1, "EST1" 2, "EST2" 3, "---" -1, otherwise empty.
  std::string FormatEstSelectShort() const;
  // The EPO polarity, long: "NEGATIVE" 1, "POSITIVE" 2, "---" -1, otherwise empty.
  std::string FormatPolarity() const;

  int vokaTrig1 = 1;                  // IN_SIGNAL_VOKA_TRIG1, 1 or 2
  std::string vokaTrigDelay = "0.0";  // IN_SIGNAL_VOKA_TRIG_DELAY, 0 to 15999999.9
};

// "NEGA" for 1, "POSI" for 2, otherwise empty.
std::string FormatPolarity(int code);
// The display texts: Nega (172) for 1, Posi (171) for 2; CRNT OFF (108) for 1, CRNT ON (107)
// for 2; otherwise empty.
std::string FormatPolarityText(int code);
std::string FormatCurrentText(int code);
// The same under the names the setting dialogs' value columns use.
inline std::string FormatPolarityDisplay(int code) { return FormatPolarityText(code); }
inline std::string FormatCurrentDisplay(int code) { return FormatCurrentText(code); }
// POSI or POSITIVE 2, NEGA or NEGATIVE 1, anything else -2.
int ParsePolarity(const std::string& text);
// Posi 2, Nega 1 (the current language's texts), anything else -2.
int ParsePolarityText(const std::string& text);

// The three sets (system, user, in use) and the choice among them.
class CQvIOSignalParam {
 public:
  CQvIOSignalParam() = default;
  virtual ~CQvIOSignalParam() = default;
  CQvIOSignalParam(const CQvIOSignalParam& other) { *this = other; }
  // Assigns each set (CIoParam::Assign) and the choice.
  virtual CQvIOSignalParam& operator=(const CQvIOSignalParam& other);

  // 1 the user set, 2 the current set, -1 the set named by `setting`, otherwise the system set.
  const CIoParamEx& GetIoParam(int kind) const;
  CIoParamEx& GetIoParam(int kind);

  // Texts of the set in use (GetIoParam(-1)): its EPO polarity (CIoParamEx::FormatPolarity),
  // its trigger selection, and its signals 1 to 7 after the EPO ("NEGA" 1, "POSI" 2, else
  // empty; empty for a number outside 1..7).
  std::string GetPolarityText() const { return GetIoParam(-1).FormatPolarity(); }
  std::string GetTriggerSelectText() const { return GetIoParam(-1).FormatTriggerSelect(); }
  std::string GetSignalText(int number) const;
  std::string GetSignalText1() const { return GetSignalText(1); }
  std::string GetSignalText2() const { return GetSignalText(2); }
  std::string GetSignalText3() const { return GetSignalText(3); }
  std::string GetSignalText4() const { return GetSignalText(4); }
  std::string GetSignalText5() const { return GetSignalText(5); }
  std::string GetSignalText6() const { return GetSignalText(6); }
  std::string GetSignalText7() const { return GetSignalText(7); }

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
