#pragma once
// The camera table as the utility reads it: one registered camera per line (name, IP address,
// device-type code, CID), "TORMAVEX.tbl" beside the program. Only lines of exactly four fields
// are entries; runs of commas count as one separator.

#include <string>
#include <vector>

namespace qvutility {

class CTormavexJdtblParam {
 public:
  CTormavexJdtblParam() = default;
  CTormavexJdtblParam(std::string name, std::string address, std::string code, std::string cid)
      : name(std::move(name)), address(std::move(address)), code(std::move(code)), cid(std::move(cid)) {}
  virtual ~CTormavexJdtblParam() = default;
  CTormavexJdtblParam(const CTormavexJdtblParam&) = default;
  CTormavexJdtblParam& operator=(const CTormavexJdtblParam&) = default;

  void Clear() { *this = CTormavexJdtblParam(); }
  // Sets the head number and its text ("%d" for 0 to 4, else empty).
  void SetHead(int number);
  // name, IP address (a blank when empty), code, CID and the head text when there is one.
  std::string GetLineText() const;
  // QV: the code begins with "qv" (any case); JD: "jd" or "jh"; "da2" (any case).
  bool IsQv() const;
  bool IsJd() const;
  bool IsDa2() const;

  std::string name, address, code, cid, headText;
  int head = -1;
  int flag = 1;
  int found = 0;
};

class CTormavexJdTbl {
 public:
  virtual ~CTormavexJdTbl() = default;
  // The folder of the program and "TORMAVEX.tbl".
  virtual std::string DefaultFileName() const;
  // Empty path: the default file. Shows the file error's text and answers false on failure.
  virtual bool Save(const std::string& path);
  // Empty path: the default file. False when the file cannot be read (no message).
  virtual bool Load(const std::string& path);
  // The entries of a table text (what Load appends).
  void LoadText(const std::string& text);

  std::vector<CTormavexJdtblParam> entries;
};

}  // namespace qvutility
