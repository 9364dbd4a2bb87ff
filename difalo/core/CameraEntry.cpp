#include "difalo/core/CameraEntry.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "difalo/core/Texts.h"
#include "platform/net/UdpSocket.h"
#include "ulvolib/Utility/PathUtil.h"

namespace difalo {

CCameraEntry::CCameraEntry(const std::string& name, const std::string& ip, const std::string& code,
                           const std::string& cid)
    : pelmora::CTormavexJdtblParam(name, code, ip, cid, 1, 0, -1, "") {}

void CCameraEntry::SetUnit(int32_t unit) {
  camNo = unit < 0 ? -1 : unit;
  camNoText = UnitTextOf(unit);
}

std::string UnitTextOf(int32_t unit) { return unit >= 0 && unit <= 4 ? std::to_string(unit) : std::string(); }

std::string CameraText(const CCameraEntry& entry) {
  if (entry.camNo == -1) return entry.name;
  return entry.name + " CAMERA " + entry.camNoText + " ";
}

std::string ModeName(int32_t mode) {
  static const char* const kNames[] = {"Detached", "Detached", "WAIT",  "READY", "PLAY",    "VIEW",
                                       "ARM",      "REC",      "SAVE",  "LOAD",  "DMENU",   "TIME",
                                       "VMENU",    "MENU",     "VERR",  "DERR",  "SEGMENU", "DTRANS",
                                       "LOOP",     "FATAL",    "BUSY",  "REC",   "CANCEL"};
  if (mode < 0 || mode >= static_cast<int32_t>(std::size(kNames))) return "UNKNOWN";
  return kNames[mode];
}

int GetCameraIcon(const CCameraEntry& entry) {
  if (!entry.IsJd()) return -1;
  if (entry.Found()) return entry.camNo <= 1 ? 0 : 2;
  return entry.camNo < 2 ? 1 : 3;
}

int SelectListIcon(const CCameraEntry& entry) { return (entry.camNo > 1 ? 2 : 0) + (entry.Found() ? 0 : 1); }

bool IsMultiUnitCode(const std::string& code) { return code == "jdp5" || code == "jdq5" || code == "jdu5"; }

bool IsZrOrUnitCode(const std::string& code) {
  return IsMultiUnitCode(code) || code == "jdzr3" || code == "jdzr4" || code == "jdzr5" || code == "jdzr6";
}

CameraList OrderJdEntries(const std::vector<pelmora::CTormavexJdtblParam>& entries) {
  CameraList plain, zr;
  for (const auto& e : entries) {
    if (e.devType.compare(0, 2, "jd") != 0) continue;
    (IsZrOrUnitCode(e.devType) ? zr : plain).emplace_back(e);
  }
  plain.insert(plain.end(), zr.begin(), zr.end());
  return plain;
}

bool IsValidNickname(const std::string& name) { return ulvo::IsValidBaseName(name) == 1; }

bool IsCameraAddress(const std::string& text) {
  constexpr size_t kHostNameLimit = 253;
  constexpr size_t kLabelLimit = 63;
  uint32_t address = 0;
  if (platform::net::ParseAddress(text, address)) return true;
  if (text.empty() || text.size() > kHostNameLimit) return false;
  bool numbersOnly = true;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('.', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view label(text.data() + start, end - start);
    if (label.empty() || label.size() > kLabelLimit || label.front() == '-' || label.back() == '-') return false;
    for (const char c : label) {
      const bool digit = c >= '0' && c <= '9';
      const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      if (!digit && !letter && c != '-') return false;
      if (!digit) numbersOnly = false;
    }
    start = end + 1;
  }
  return !numbersOnly;
}

long LeadingNumber(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

pelmora::CTormavexJdTbl MakeCameraTable() {
  return pelmora::CTormavexJdTbl(pelmora::CTormavexJdTblRules::Diagnostician());
}

}  // namespace difalo
