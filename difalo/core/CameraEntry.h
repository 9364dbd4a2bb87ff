#pragma once
// The registered cameras of the diagnostician: camera-table entries with the node number the
// program gives them when it connects, and the small rules its windows share: unit texts,
// the camera text of the result rows and messages, the mode names of the camera list, the
// row icons, the unit and ZR model codes, the nickname check and the order of the selection
// list.

#include <cstdint>
#include <string>
#include <vector>

#include "common/CameraTable.h"

namespace difalo {

class CCameraEntry : public pelmora::CTormavexJdtblParam {
 public:
  CCameraEntry() = default;
  explicit CCameraEntry(const pelmora::CTormavexJdtblParam& entry) : pelmora::CTormavexJdtblParam(entry) {}
  // nickname, IP address, code, CID; no unit; `flag` 1 as a new entry has.
  CCameraEntry(const std::string& name, const std::string& ip, const std::string& code, const std::string& cid);

  // The unit number (-1: none) and its text (the number for 0 to 4, else empty).
  void SetUnit(int32_t unit);
  int32_t Unit() const { return camNo; }
  const std::string& UnitText() const { return camNoText; }
  // Found flag: the camera answered the last search, or its node is connected.
  bool Found() const { return reachable == 1; }
  void SetFound(bool found) { reachable = found ? 1 : 0; }
  // nickname, the IP address (a blank when empty), code and CID joined by commas, and a comma
  // and the unit text when there is one.
  std::string GetLineText() const { return ToLine(); }
  // The code begins with "jd".
  bool IsJd() const { return devType.compare(0, 2, "jd") == 0; }

  int32_t node = 0;  // 1-based node number; 0 when none
};

using CameraList = std::vector<CCameraEntry>;

// The unit text of a unit number.
std::string UnitTextOf(int32_t unit);
// nickname, then " CAMERA " + unit text + " " when the entry has a unit number.
std::string CameraText(const CCameraEntry& entry);
// The name of a camera mode (-1 and unknown values "UNKNOWN").
std::string ModeName(int32_t mode);
// Image of the main dialog's camera list: -1 for a code not beginning with "jd"; a found
// camera 0 (unit 1 or less) or 2; another 1 (unit below 2) or 3.
int GetCameraIcon(const CCameraEntry& entry);
// Image of the selection list: 2 for a unit above 1, plus 1 when the camera was not found.
int SelectListIcon(const CCameraEntry& entry);
// jdp5, jdq5 and jdu5: the cameras of several units.
bool IsMultiUnitCode(const std::string& code);
// The unit cameras and every ZR model code (jdzr3, jdzr4, jdzr5, jdzr6).
bool IsZrOrUnitCode(const std::string& code);
// Only the entries whose code begins with "jd": first, in order, those that are neither ZR
// nor unit cameras, then those that are.
CameraList OrderJdEntries(const std::vector<pelmora::CTormavexJdtblParam>& entries);
// False when empty, when it holds one of ? . , ; * : < > \ " / | or names a reserved device
// (LPT1 to LPT9, COM1 to COM9, CON, AUX, PRN, CLOCK$, NUL in any case).
bool IsValidNickname(const std::string& name);
// The address of a camera as the camera table takes it: an IP address in dotted form (four
// numbers from 0 to 255) or a host name (labels of letters, digits and hyphens, 1 to 63
// characters each, no hyphen at either end, 253 characters at most). A name of numbers only
// is no host name: it must be a whole dotted address ("127.61.0" is refused).
bool IsCameraAddress(const std::string& text);
// The integer value of the leading digits of a text (an optional sign), 0 without digits.
long LeadingNumber(const std::string& text);

// The camera table with the diagnostician's rules.
pelmora::CTormavexJdTbl MakeCameraTable();

}  // namespace difalo
