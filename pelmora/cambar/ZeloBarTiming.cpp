// A camera's exposure timing class, whether the classes of several cameras can record
// together, and the orders of frame-rate, frame-size and shutter texts in the bar's lists.
#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pelmora/cambar/CameraCheckTexts.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

constexpr int kParamJdCompatibility = 2064;
constexpr std::array<long, 19> kTimingRates{1000,  2000,  3000,  4000,  5000,   6000,   8000,
                                            10000, 20000, 30000, 40000, 60000,  70000,  80000,
                                            84000, 105000, 120000, 168000, 210000};

bool HasText(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The "CUSTOM" and "*" rules shared by the rate and size orders: 1 less, 0 not less, -1 the
// texts are left to the caller's own rule.
int SpecialTextOrder(const std::string& a, const std::string& b) {
  if (HasText(a, "CUSTOM")) return 0;
  if (HasText(b, "CUSTOM")) return 1;
  if (HasText(a, "*")) return 0;
  if (HasText(b, "*")) return 1;
  return -1;
}

bool IsTimingRate(long rate) {
  return std::find(kTimingRates.begin(), kTimingRates.end(), rate) != kTimingRates.end();
}

}  // namespace

int CZeloBar::GetTimingClass(CDevCtlDoc* doc) {
  if (doc == nullptr) return -1;
  const CTormavexJdtblParam& entry = doc->m_tableEntry;
  const bool qvOrWk = entry.IsQvSeries() || entry.IsWkSeries();
  const std::string est = doc->GetEstModeText();
  if (est == "ON" || (qvOrWk && (est == "EST1" || est == "EST2"))) return 8;
  const long rate = std::atol(doc->GetRecRateText().c_str());
  const bool slow = rate < 1000;
  if (entry.IsJdSeries()) {
    const std::string compat = doc->GetParamText(kParamJdCompatibility);
    const std::string& code = entry.devType;
    if (code == "jdk4" || code == "jdk5") {
      if (compat == "LEGACY") return slow ? 1 : 2;
      return slow ? 3 : 2;
    }
    if (HasText(code, "jhp5") || HasText(code, "jdp5")) return HasText(compat, "LEGACY2") ? 3 : 9;
    if (slow) return HasText(compat, "LEGACY2") ? 3 : 1;
    return 2;
  }
  if (qvOrWk) {
    const std::string compat = doc->GetRecExposureModeText();
    const int base = rate % 1000 != 0 ? 5 : 15;
    const bool legacyRate = rate == 100 || rate == 250 || rate == 500;
    if (compat == "LEGACY1") return legacyRate ? 11 : slow ? 4 : IsTimingRate(rate) ? 12 : base;
    if (compat == "LEGACY2") return legacyRate ? 13 : slow ? 6 : IsTimingRate(rate) ? 12 : base;
    return slow ? 7 : 17;
  }
  return -1;
}

bool CZeloBar::LessRateText(const std::string& a, const std::string& b) {
  const int special = SpecialTextOrder(a, b);
  if (special >= 0) return special == 1;
  return std::atol(a.c_str()) < std::atol(b.c_str());
}

bool CZeloBar::LessSizeText(const std::string& a, const std::string& b) {
  const int special = SpecialTextOrder(a, b);
  if (special >= 0) return special == 1;
  long aw = 0, ah = 0, bw = 0, bh = 0;
  std::sscanf(a.c_str(), "%ldx%ld", &aw, &ah);
  std::sscanf(b.c_str(), "%ldx%ld", &bw, &bh);
  return aw > bw || (aw == bw && ah > bh);
}

bool CZeloBar::LessShutterText(const std::string& a, const std::string& b) {
  if (a == "OPEN") return b != "OPEN";
  if (b == "OPEN") return false;
  const bool aUnit = HasText(a, "k") || HasText(a, "us");
  const bool bUnit = HasText(b, "k") || HasText(b, "us");
  if (aUnit != bUnit) return !aUnit;
  if (aUnit && !(HasText(a, "k") && HasText(b, "k"))) {
    const bool aKiloOnly = HasText(a, "k") && !HasText(a, "us");
    const bool bKiloOnly = HasText(b, "k") && !HasText(b, "us");
    if (aKiloOnly && HasText(b, "us")) return true;
    if (HasText(a, "us") && bKiloOnly) return false;
  }
  return std::atol(a.c_str()) < std::atol(b.c_str());
}

bool CZeloBar::LessAfterX(const std::string& a, const std::string& b) {
  const size_t ax = a.find('x');
  const size_t bx = b.find('x');
  if (ax == std::string::npos || bx == std::string::npos) return std::strcmp(a.c_str(), b.c_str()) < 0;
  return std::atoi(a.c_str() + ax + 1) < std::atoi(b.c_str() + bx + 1);
}

bool CZeloBar::AllValuesIn(const std::vector<int>& values, const std::set<int>& set) {
  return std::all_of(values.begin(), values.end(), [&](int v) { return set.count(v) != 0; });
}

bool CZeloBar::AnyValueIn(const std::vector<int>& values, const std::set<int>& set) {
  return std::any_of(values.begin(), values.end(), [&](int v) { return set.count(v) != 0; });
}

bool CZeloBar::AreTimingClassesCompatible(const std::vector<int>& classes) {
  static const std::set<int> kEst{8}, kQvNative{7, 17}, kGroupA{1, 2, 3, 9}, kGroupB{4, 5, 6};
  static const std::set<int> kC1{2, 5, 12, 15}, kC2{1, 2, 4, 5, 9, 11, 12, 15}, kC3{2, 3, 5, 6, 9, 12, 13, 15};
  if (AllValuesIn(classes, kEst)) return true;
  if (AnyValueIn(classes, kEst)) return false;
  if (AllValuesIn(classes, kQvNative)) return true;
  if (AnyValueIn(classes, kQvNative)) return false;
  if (AnyValueIn(classes, kGroupA) && AnyValueIn(classes, kGroupB)) return false;
  return AllValuesIn(classes, kC1) || AllValuesIn(classes, kC2) || AllValuesIn(classes, kC3);
}

std::string TimingClassText(int timingClass) {
  switch (timingClass) {
    case 1: case 11: return LoadString(892);
    case 2: case 12: return LoadString(4003);
    case 3: case 13: return LoadString(893);
    case 4: return LoadString(4001);
    case 5: case 15: return LoadString(4023);
    case 6: return LoadString(4002);
    case 7: case 17: return LoadString(899);
    case 8: return LoadString(583);
    case 9: return LoadString(4112);
    default: return {};
  }
}

bool IsQv2Model(const CTormavexJdtblParam& entry) { return entry.devType.find("qv2") != std::string::npos; }

int GetParamNumber(const std::string& text) { return text.empty() ? -1 : std::atoi(text.c_str()); }

}  // namespace pelmora
