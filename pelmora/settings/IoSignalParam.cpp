#include "pelmora/settings/IoSignalParam.h"

#include <cmath>

#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/settings/src/DecimalText.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora {

namespace {

constexpr const char* kOption = "OPTION";
constexpr const char* kZelo = "ZELO";

void ReadCode(const ulvo::RIniFile& ini, const char* section, const std::string& key, int lo,
              int hi, int& field) {
  const int v = ini.GetInt(section, key.c_str(), field);
  if (v >= lo && v <= hi) field = v;
}

// A filter text is taken when it is a number within [0, max] after rounding to single
// precision; it is stored as read with ".0" added when it has no decimal point.
void ReadFilter(const ulvo::RIniFile& ini, const char* section, const std::string& key,
                double max, bool single, std::string& field) {
  const std::string text = ini.GetString(section, key.c_str(), "");
  double v = 0;
  if (text.empty() || !detail::ParseDecimal(text, v)) return;
  if (single) v = static_cast<double>(static_cast<float>(v));
  if (v < 0 || v > max) return;
  field = detail::WithDecimalPoint(text);
}

bool SameVoka(const CIoParam& a, const CIoParam& b) {
  return a.GetVokaTrig1() == b.GetVokaTrig1() && a.GetVokaTrigDelay() == b.GetVokaTrigDelay();
}

// A display text matches only when the table has it (an unloadable text matches nothing).
bool IsText(const std::string& text, int id) {
  const std::string loaded = CamParamText(id);
  return !loaded.empty() && text == loaded;
}

}  // namespace

bool CIoParam::IsEqual(const CIoParam& o) const {
  return epo == o.epo && triggerSelect == o.triggerSelect && triggerJ1 == o.triggerJ1 &&
         triggerJ3 == o.triggerJ3 && estSelect == o.estSelect && estJ1 == o.estJ1 && estJ3 == o.estJ3 &&
         armCommand == o.armCommand && armStatus == o.armStatus && faultStatus == o.faultStatus &&
         triggerFilter == o.triggerFilter && estFilter == o.estFilter;
}

bool CIoParam::IsEqualIgnoringEst(const CIoParam& o) const {
  CIoParam same = o;
  same.estSelect = estSelect;
  return CIoParam::IsEqual(same);
}

bool CIoParam::Compare(const CIoParam& other, bool ignoreEst, bool, bool) const {
  return ignoreEst ? IsEqualIgnoringEst(other) : IsEqualCopy(other);
}

bool CIoParam::IsEqualCopy(const CIoParam& other) const {
  const CIoParam copy(other);
  return CIoParam::IsEqual(copy);
}

void CIoParam::SetUnknown() {
  epo = triggerSelect = triggerJ1 = triggerJ3 = estSelect = estJ1 = estJ3 = -1;
  armCommand = armStatus = faultStatus = -1;
  triggerFilter = estFilter = "---";
}

void CIoParam::SetNone() {
  epo = triggerSelect = triggerJ1 = triggerJ3 = estSelect = estJ1 = estJ3 = -2;
  armCommand = armStatus = faultStatus = -2;
  triggerFilter.clear();
  estFilter.clear();
}

void CIoParam::Assign(const CIoParam& other) {
  const CIoParam copy(other);
  CIoParam::operator=(copy);
}

void CIoParam::ParseTriggerSelect(const std::string& text) {
  if (text == "TRIG1") triggerSelect = 1;
  else if (text == "TRIG2") triggerSelect = 2;
  else if (text == "ANY") triggerSelect = 3;
  else if (text == "BOTH") triggerSelect = 4;
  else if (text == "---") triggerSelect = -1;
  else triggerSelect = -2;
}

void CIoParam::ParseEstSelect(const std::string& text) {
  if (text == "EST" || text == "EST2") estSelect = 3;
  else if (text == "EST1") estSelect = 2;
  else if (text == "---" || text == "OFF") estSelect = -1;
  else estSelect = -2;
}

int CIoParam::ParseCurrentText(const std::string& text) {
  if (IsText(text, kIdsCrntOn)) return 2;
  if (IsText(text, kIdsCrntOff)) return 1;
  return -2;
}

void CIoParam::ReadIni(const ulvo::RIniFile& ini, const std::string& suffix) {
  ReadCode(ini, kOption, "IN_SIGNAL_EPO" + suffix, 1, 2, epo);
  ReadCode(ini, kOption, "IN_SIGNAL_TRIG_SEL" + suffix, 1, 4, triggerSelect);
  ReadCode(ini, kOption, "IN_SIGNAL_TRIG_J1" + suffix, 1, 2, triggerJ1);
  ReadCode(ini, kOption, "IN_SIGNAL_TRIG_J3" + suffix, 1, 2, triggerJ3);
  int est = ini.GetInt(kOption, ("IN_SIGNAL_EST_SEL" + suffix).c_str(), -1);
  // Older files keep the selection of the set in use as the sync signal of [ZELO].
  if (est == -1 && suffix.empty()) est = ini.GetInt(kZelo, "QV_SYNC_SIGNAL", -1);
  if (est == 2 || est == 3) estSelect = est;
  ReadCode(ini, kOption, "IN_SIGNAL_EST_J1" + suffix, 1, 2, estJ1);
  ReadCode(ini, kOption, "IN_SIGNAL_EST_J3" + suffix, 1, 2, estJ3);
  ReadCode(ini, kOption, "IN_SIGNAL_ARM_COMMAND" + suffix, 1, 2, armCommand);
  ReadCode(ini, kOption, "IN_SIGNAL_ARM_STATUS" + suffix, 1, 2, armStatus);
  ReadCode(ini, kOption, "IN_SIGNAL_FAULT_STATUS" + suffix, 1, 2, faultStatus);
  ReadFilter(ini, kZelo, "TRIGGER_FILTER" + suffix, 6553.5, true, triggerFilter);
  ReadFilter(ini, kZelo, "EST_FILTER" + suffix, 6553.5, true, estFilter);
}

bool CIoParam::WriteIni(ulvo::WIniFile& ini, const std::string& suffix) const {
  const struct {
    const char* key;
    int value;
  } ints[] = {{"IN_SIGNAL_EPO", epo},           {"IN_SIGNAL_TRIG_SEL", triggerSelect},
              {"IN_SIGNAL_TRIG_J1", triggerJ1}, {"IN_SIGNAL_TRIG_J3", triggerJ3},
              {"IN_SIGNAL_EST_SEL", estSelect}, {"IN_SIGNAL_EST_J1", estJ1},
              {"IN_SIGNAL_EST_J3", estJ3},      {"IN_SIGNAL_ARM_COMMAND", armCommand},
              {"IN_SIGNAL_ARM_STATUS", armStatus}, {"IN_SIGNAL_FAULT_STATUS", faultStatus}};
  bool ok = true;
  for (const auto& i : ints) ok = ini.WriteInt(kOption, std::string(i.key) + suffix, i.value) && ok;
  ok = ini.WriteString(kZelo, "TRIGGER_FILTER" + suffix, triggerFilter) && ok;
  ok = ini.WriteString(kZelo, "EST_FILTER" + suffix, estFilter) && ok;
  return ok;
}

int CIoParam::GetSignalValue(int number) const {
  switch (number) {
    case 1: return epo;
    case 2: return triggerJ1;
    case 3: return triggerJ3;
    case 4: return estJ1;
    case 5: return estJ3;
    case 6: return armCommand;
    case 7: return armStatus;
    case 8: return faultStatus;
    default: return 0;
  }
}

bool CIoParamEx::IsEqualIgnoringEst(const CIoParam& other) const {
  return CIoParam::IsEqualIgnoringEst(other) && SameVoka(*this, other);
}

bool CIoParamEx::Compare(const CIoParam& other, bool ignoreEst, bool withSignals, bool withVoka) const {
  if (withSignals && !(ignoreEst ? CIoParam::IsEqualIgnoringEst(other) : CIoParam::IsEqualCopy(other))) return false;
  return !withVoka || SameVoka(*this, other);
}

bool CIoParamEx::IsEqualCopy(const CIoParam& other) const {
  CIoParamEx copy(other);
  if (const auto* ex = dynamic_cast<const CIoParamEx*>(&other)) {
    copy.vokaTrig1 = ex->vokaTrig1;
    copy.vokaTrigDelay = ex->vokaTrigDelay;
  }
  return IsEqualEx(copy);
}

bool CIoParamEx::IsEqualEx(const CIoParam& other) const { return IsEqual(other) && SameVoka(*this, other); }

void CIoParamEx::SetUnknown() {
  CIoParam::SetUnknown();
  vokaTrig1 = -1;
  vokaTrigDelay = "---";
}

void CIoParamEx::SetNone() {
  CIoParam::SetNone();
  vokaTrig1 = -2;
  vokaTrigDelay.clear();
}

void CIoParamEx::Assign(const CIoParam& other) {
  CIoParam::Assign(other);
  if (const auto* ex = dynamic_cast<const CIoParamEx*>(&other)) {
    vokaTrig1 = ex->vokaTrig1;
    vokaTrigDelay = ex->vokaTrigDelay;
  }
}

void CIoParamEx::SetVokaTrig1Text(const std::string& text) { vokaTrig1 = ParsePolarityText(text); }

std::string CIoParamEx::GetVokaTrig1Text() const { return FormatPolarityDisplay(vokaTrig1); }

void CIoParamEx::ReadIni(const ulvo::RIniFile& ini, const std::string& suffix) {
  CIoParam::ReadIni(ini, suffix);
  ReadCode(ini, kOption, "IN_SIGNAL_VOKA_TRIG1" + suffix, 1, 2, vokaTrig1);
  ReadFilter(ini, kOption, "IN_SIGNAL_VOKA_TRIG_DELAY" + suffix, 15999999.9, false,
             vokaTrigDelay);
}

bool CIoParamEx::WriteIni(ulvo::WIniFile& ini, const std::string& suffix) const {
  bool ok = CIoParam::WriteIni(ini, suffix);
  ok = ini.WriteInt(kOption, "IN_SIGNAL_VOKA_TRIG1" + suffix, vokaTrig1) && ok;
  ok = ini.WriteString(kOption, "IN_SIGNAL_VOKA_TRIG_DELAY" + suffix, vokaTrigDelay) && ok;
  return ok;
}

std::string CIoParamEx::FormatTriggerSelect() const {
  switch (triggerSelect) {
    case 1: return "TRIG1";
    case 2: return "TRIG2";
    case 3: return "ANY";
    case 4: return "BOTH";
    case -1: return "---";
    default: return "";
  }
}

std::string CIoParamEx::FormatEstSelect() const {
  switch (estSelect) {
    case 0: return "OFF";
    case 1: return "EST2";
    case 2: return "EST1";
    case 3: return "EST2";
    case -1: return "---";
    default: return "";
  }
}

std::string CIoParamEx::FormatEstSelectShort() const {
  switch (estSelect) {
    case 1: return "EST";
    case 2: return "EST1";
    case 3: return "EST2";
    case -1: return "---";
    default: return "";
  }
}

std::string CIoParamEx::FormatPolarity() const {
  switch (epo) {
    case 1: return "NEGATIVE";
    case 2: return "POSITIVE";
    case -1: return "---";
    default: return "";
  }
}

std::string FormatPolarity(int code) {
  if (code == 1) return "NEGA";
  if (code == 2) return "POSI";
  return "";
}

std::string FormatPolarityText(int code) {
  if (code == 1) return CamParamText(kIdsNega);
  if (code == 2) return CamParamText(kIdsPosi);
  return "";
}

std::string FormatCurrentText(int code) {
  if (code == 1) return CamParamText(kIdsCrntOff);
  if (code == 2) return CamParamText(kIdsCrntOn);
  return "";
}

int ParsePolarity(const std::string& text) {
  if (text == "POSI" || text == "POSITIVE") return 2;
  if (text == "NEGA" || text == "NEGATIVE") return 1;
  return -2;
}

int ParsePolarityText(const std::string& text) {
  if (IsText(text, kIdsPosi)) return 2;
  if (IsText(text, kIdsNega)) return 1;
  return -2;
}

std::string CQvIOSignalParam::GetSignalText(int number) const {
  if (number < 1 || number > 7) return {};
  return FormatPolarity(GetIoParam(-1).GetSignalValue(number + 1));
}

CQvIOSignalParam& CQvIOSignalParam::operator=(const CQvIOSignalParam& other) {
  if (this == &other) return *this;
  systemSet.Assign(other.systemSet);
  userSet.Assign(other.userSet);
  currentSet.Assign(other.currentSet);
  setting = other.setting;
  return *this;
}

const CIoParamEx& CQvIOSignalParam::GetIoParam(int kind) const {
  if (kind == -1) kind = setting;
  if (kind == 1) return userSet;
  if (kind == 2) return currentSet;
  return systemSet;
}

CIoParamEx& CQvIOSignalParam::GetIoParam(int kind) {
  return const_cast<CIoParamEx&>(static_cast<const CQvIOSignalParam&>(*this).GetIoParam(kind));
}

bool CQvIOSignalParam::ReadIni(const std::string& path) {
  if (path.empty()) return false;
  const ulvo::RIniFile ini(path);
  systemSet.ReadIni(ini, "_SYS");
  userSet.ReadIni(ini, "_USER");
  currentSet.ReadIni(ini, "");
  const int epo = ini.GetInt(kOption, "IN_SIGNAL_EPO", -1);
  const int value = ini.GetInt(kOption, "IN_SIGNAL_SETTING", -1);
  const int fallback = epo == -1 ? 0 : 2;
  setting = value >= 0 && value <= 2 ? value : fallback;
  return true;
}

bool CQvIOSignalParam::WriteIni(const std::string& path) const {
  if (path.empty()) return false;
  ulvo::WIniFile ini(path);
  bool ok = userSet.WriteIni(ini, "_USER");
  ok = currentSet.WriteIni(ini, "") && ok;
  ok = ini.WriteInt(kOption, "IN_SIGNAL_SETTING", setting) && ok;
  return ok;
}

}  // namespace pelmora
