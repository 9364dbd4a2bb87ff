#pragma once
// The camera table file "TORMAVEX.tbl": one line per camera registered by hand with four
// comma-separated fields (name, IP address, device-type code, CID). Lines beginning with "#",
// ";" or "/" are comments; comments and lines that are not taken as cameras are kept at their
// line numbers and written back in place.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pelmora {

// The head model code of a head kind: 2 "P1V1", 3 "P2V2", 4 "B1S4", else empty.
std::string HeadModelCode(int32_t headKind);

class CTormavexJdtblParam {
 public:
  CTormavexJdtblParam() = default;
  CTormavexJdtblParam(const std::string& name, const std::string& devType,
                      const std::string& ipAddress, const std::string& cid, int32_t flag,
                      int32_t reachable, int32_t camNo, const std::string& id);
  virtual ~CTormavexJdtblParam() = default;
  CTormavexJdtblParam(const CTormavexJdtblParam&) = default;
  CTormavexJdtblParam& operator=(const CTormavexJdtblParam&) = default;

  virtual bool IsJdSeries() const;    // "jd" or "jh", case as written
  virtual bool IsQvSeries() const;    // "qv" in any case
  virtual bool IsWkSeries() const;    // "wk" in any case
  virtual bool IsHeadModel() const;   // P1V1, P2V2, B1S4, Q-HED or YS-HED in any case
  virtual bool IsQv5Model() const;    // contains "qv5"
  virtual bool IsQvWithHead() const;  // QV series with head kind 2, 3 or 4
  virtual bool IsBodyModel() const;   // QV or WK series with head kind 1
  virtual bool IsQvHeadP1V1() const;
  virtual bool IsQvHeadP2V2() const;
  virtual bool IsQvHeadB1S4() const;
  // The same questions as the camera-table entry's users ask them.
  bool IsQv5() const { return IsQv5Model(); }
  bool IsQvHeadKind() const { return IsQvWithHead(); }
  bool IsHeadKind1() const { return IsBodyModel(); }
  bool IsHeadKind2() const { return IsQvHeadP1V1(); }
  bool IsHeadKind3() const { return IsQvHeadP2V2(); }
  bool IsHeadKind4() const { return IsQvHeadB1S4(); }
  bool IsVokaModel() const;  // contains "voka"
  bool IsVokaEye() const { return IsVokaModel(); }
  bool IsVokaDevice() const { return IsVokaModel(); }
  bool IsQv8() const { return devType.find("qv8") != std::string::npos; }
  bool IsQv2Model() const { return devType.find("qv2") != std::string::npos; }
  // The head count and its text ("%d" for 0 to 8, else empty) together.
  void SetHeadCount(int32_t count) {
    camNo = count;
    camNoText = count >= 0 && count <= 8 ? std::to_string(count) : std::string();
  }

  void SetHeadKind(int32_t kind);                 // 0 to 4, else 5 (not set)
  void SetHeadKindFromText(const std::string& text);
  std::string GetHeadKindText() const;            // "P1V1", "P2V2", "B1S4" or empty
  // The file line of the entry, without a line end.
  std::string ToLine() const;

  std::string name;
  std::string ipAddress;
  std::string devType;  // device-type code
  std::string cid;
  std::string camNoText;  // "%d" of camNo when it is 0 to 8, else empty
  int32_t camNo = -1;
  int32_t flag = 0;
  int32_t reachable = 0;
  int32_t headKind = 5;
  std::string id;  // the head's id
};

// How a program reads and writes the table. The main program's rules are the defaults; the
// download diagnostician's build (Diagnostician()) has its own file, no camera-number field,
// counts only codes beginning with "jd" as JD cameras, and keeps the lines of every other
// camera in place as well as loading them, since it replaces the entries by its JD list
// before it writes the table back.
struct CTormavexJdTblRules {
  std::string defaultFileName = "TORMAVEX.tbl";
  bool cameraNumberField = true;  // a fifth field with the camera number 0 to 8 is read
  bool keepOtherCameraLines = false;
  static CTormavexJdTblRules Diagnostician() {
    CTormavexJdTblRules rules;
    rules.defaultFileName = "TORMAVEXjd.tbl";
    rules.cameraNumberField = false;
    rules.keepOtherCameraLines = true;
    return rules;
  }
};

class CTormavexJdTbl {
 public:
  CTormavexJdTbl() = default;
  explicit CTormavexJdTbl(CTormavexJdTblRules rules) : rules_(std::move(rules)) {}
  virtual ~CTormavexJdTbl() = default;
  CTormavexJdTbl(const CTormavexJdTbl&) = default;
  CTormavexJdTbl& operator=(const CTormavexJdTbl&) = default;

  // The program's folder followed by the rules' file name ("TORMAVEX.tbl").
  virtual std::string DefaultPath() const;
  // Writes the table (an empty path: DefaultPath). False when the file cannot be written;
  // LastErrorText() then holds the message for the user.
  virtual bool Save(const std::string& path = std::string());
  // Reads the table (an empty path: DefaultPath). False, with the table empty, when the file
  // cannot be opened; LastErrorText() then holds the message for the user.
  virtual bool Load(const std::string& path = std::string());

  // The registered name of a camera: the name of the entry whose code is the camera's head
  // kind text and whose CID is its ID (first such entry wins), else of the last entry with
  // the camera's code and CID, else "%-4s%04s" of its code and CID.
  std::string LookupName(const CTormavexJdtblParam& camera) const;
  // Gives every entry of this table its registered name in `other`.
  void RenameAll(const CTormavexJdTbl& other);

  const std::string& LastErrorText() const { return lastError_; }
  const CTormavexJdTblRules& Rules() const { return rules_; }

  std::vector<CTormavexJdtblParam> entries;
  std::map<int, std::string> heldLines;  // line number (from 1) -> text

 private:
  std::string lastError_;
  CTormavexJdTblRules rules_;
};

}  // namespace pelmora
