#include "common/CameraTable.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "common/CameraModels.h"
#include "ulvolib/Utility/PathUtil.h"
#include "ulvolib/Utility/StringTableText.h"

namespace pelmora {

namespace {

std::string Upper(std::string s) {
  for (auto& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

std::string Lower2(const std::string& s) {
  std::string two = s.substr(0, 2);
  for (auto& c : two) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return two;
}

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos
                                                                   : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return fields;
}

// The optional fifth field that ToLine writes for an entry with a camera number.
bool ParseCameraNumber(const std::string& text, int32_t& number) {
  if (text.size() != 1 || text[0] < '0' || text[0] > '8') return false;
  number = text[0] - '0';
  return true;
}

// The table's notices are in the program's language (the one it chose for its user interface,
// which its libraries speak too): every program that shows them tells its user in words of the
// session.
bool InJapanese() { return ulvo::LanguageFromLocale() == ulvo::kStringTableJapanese; }

// A table that cannot be read: a new user's.
std::string NoTableText(const std::string& path) {
  if (InJapanese())
    return "カメラが登録されていません。\n(" + path + " が見つかりません。)";
  return "No Camera Registration.\n(" + path + " was not found.)";
}

// A table that cannot be written: the file could not be created (with the system's reason), or
// it was left incomplete.
std::string CannotCreateText(const std::string& path, int err) {
  return (InJapanese() ? "ファイルを開けません。\n" : "Can't open\n") + path + ": " + std::strerror(err) + "\n";
}

std::string CannotWriteText(const std::string& path) {
  return (InJapanese() ? "ファイルに書き込めません。\n" : "Can't write\n") + path + "\n";
}

}  // namespace

// --- CTormavexJdtblParam -------------------------------------------------------------------

CTormavexJdtblParam::CTormavexJdtblParam(const std::string& name, const std::string& devType,
                                         const std::string& ipAddress, const std::string& cid,
                                         int32_t flag, int32_t reachable, int32_t camNo,
                                         const std::string& id)
    : name(name),
      ipAddress(ipAddress),
      devType(devType),
      cid(cid),
      camNo(camNo),
      flag(flag),
      reachable(reachable),
      headKind(5),
      id(id) {
  if (camNo >= 0 && camNo <= 8) camNoText = std::to_string(camNo);
}

bool CTormavexJdtblParam::IsJdSeries() const {
  return devType.size() >= 2 && (devType.compare(0, 2, "jd") == 0 || devType.compare(0, 2, "jh") == 0);
}

bool CTormavexJdtblParam::IsQvSeries() const {
  return devType.size() >= 2 && Lower2(devType) == "qv";
}

bool CTormavexJdtblParam::IsWkSeries() const {
  return devType.size() >= 2 && Lower2(devType) == "wk";
}

bool CTormavexJdtblParam::IsHeadModel() const {
  if (devType.size() < 4) return false;
  const std::string u = Upper(devType);
  return u == "P1V1" || u == "P2V2" || u == "B1S4" || u == "Q-HED" || u == "YS-HED";
}

bool CTormavexJdtblParam::IsQv5Model() const { return devType.find("qv5") != std::string::npos; }

bool CTormavexJdtblParam::IsQvWithHead() const {
  return IsQvSeries() && headKind >= 2 && headKind <= 4;
}

bool CTormavexJdtblParam::IsBodyModel() const {
  return (IsQvSeries() || IsWkSeries()) && headKind == 1;
}

bool CTormavexJdtblParam::IsQvHeadP1V1() const { return IsQvSeries() && headKind == 2; }
bool CTormavexJdtblParam::IsQvHeadP2V2() const { return IsQvSeries() && headKind == 3; }
bool CTormavexJdtblParam::IsQvHeadB1S4() const { return IsQvSeries() && headKind == 4; }

bool CTormavexJdtblParam::IsVokaModel() const { return devType.find("voka") != std::string::npos; }

void CTormavexJdtblParam::SetHeadKind(int32_t kind) {
  headKind = kind >= 0 && kind <= 4 ? kind : 5;
}

void CTormavexJdtblParam::SetHeadKindFromText(const std::string& text) {
  if (text == "P1V1") headKind = 2;
  else if (text == "P2V2") headKind = 3;
  else if (text == "B1S4") headKind = 4;
}

std::string HeadModelCode(int32_t headKind) {
  switch (headKind) {
    case 2: return "P1V1";
    case 3: return "P2V2";
    case 4: return "B1S4";
    default: return std::string();
  }
}

std::string CTormavexJdtblParam::GetHeadKindText() const { return HeadModelCode(headKind); }

std::string CTormavexJdtblParam::ToLine() const {
  std::string line = name + "," + (ipAddress.empty() ? std::string(" ") : ipAddress) + "," +
                     devType + "," + cid;
  if (!camNoText.empty()) line += "," + camNoText;
  return line;
}

// --- CTormavexJdTbl ------------------------------------------------------------------------

std::string CTormavexJdTbl::DefaultPath() const {
  std::string folder, fileName;
  if (!ulvo::GetModulePathParts(folder, fileName)) return std::string();
  return folder + rules_.defaultFileName;
}

bool CTormavexJdTbl::Load(const std::string& pathArg) {
  entries.clear();
  heldLines.clear();
  lastError_.clear();
  const std::string path = pathArg.empty() ? DefaultPath() : pathArg;
  std::ifstream in(path, std::ios::binary);
  if (path.empty() || !in) {
    lastError_ = NoTableText(path);
    return false;
  }
  int lineNo = 0;
  for (std::string raw; std::getline(in, raw);) {
    const std::string line = TrimText(raw);
    if (line.empty()) continue;
    ++lineNo;
    if (line[0] == '#' || line[0] == ';' || line[0] == '/') {
      heldLines[lineNo] = line;
      continue;
    }
    std::vector<std::string> fields = SplitFields(line);
    int32_t camNo = -1;
    // Four fields; a fifth is the camera number that Save writes for a numbered camera.
    const bool numbered = rules_.cameraNumberField && fields.size() == 5;
    if (numbered && !ParseCameraNumber(TrimText(fields[4]), camNo)) {
      heldLines[lineNo] = line;
      continue;
    }
    if (fields.size() != 4 && !numbered) {
      heldLines[lineNo] = line;
      continue;
    }
    for (auto& f : fields) f = TrimText(f);
    if (fields[0].empty() || fields[2].empty() || fields[3].empty()) {
      heldLines[lineNo] = line;
      continue;
    }
    CTormavexJdtblParam entry(fields[0], fields[2], fields[1], fields[3], 1, 0, camNo, "");
    if (rules_.keepOtherCameraLines) {
      // A JD camera without an address stays a line; every other camera is loaded and its
      // line kept as well.
      const bool jd = entry.devType.compare(0, 2, "jd") == 0;
      if (!jd || entry.ipAddress.empty()) heldLines[lineNo] = line;
      if (!jd || !entry.ipAddress.empty()) entries.push_back(std::move(entry));
      continue;
    }
    if (entry.IsJdSeries() && entry.ipAddress.empty()) {
      heldLines[lineNo] = line;
      continue;
    }
    if (entry.IsQvSeries() || entry.IsJdSeries() || entry.IsVokaModel() || entry.IsHeadModel()) {
      entries.push_back(std::move(entry));
    } else {
      heldLines[lineNo] = line;
    }
  }
  return true;
}

bool CTormavexJdTbl::Save(const std::string& pathArg) {
  lastError_.clear();
  const std::string path = pathArg.empty() ? DefaultPath() : pathArg;

  std::map<int, std::string> lines = heldLines;
  int lineNo = 1;
  for (const auto& entry : entries) {
    while (lines.count(lineNo)) ++lineNo;
    lines[lineNo++] = entry.ToLine();
  }
  const int last = lines.empty() ? 0 : lines.rbegin()->first;

  std::ofstream out;
  if (!path.empty()) out.open(path, std::ios::binary | std::ios::trunc);
  if (path.empty() || !out) {
    const int err = errno;
    lastError_ = CannotCreateText(path, err ? err : ENOENT);
    return false;
  }
  for (int n = 1; n <= last; ++n) {
    auto it = lines.find(n);
    if (it != lines.end()) out << it->second;
    out << '\n';
  }
  out.close();
  if (!out) {
    lastError_ = CannotWriteText(path);
    return false;  // a table that was not written completely is no success
  }
  return true;
}

std::string CTormavexJdTbl::LookupName(const CTormavexJdtblParam& camera) const {
  const std::string code = TrimText(camera.devType);
  const std::string cid = TrimText(camera.cid);
  const std::string headText = TrimText(camera.GetHeadKindText());
  const std::string headId = TrimText(camera.id);
  // "%-4s%04s": the code left-aligned in four characters, the CID right-aligned in four
  // characters padded with zeros.
  std::string result = code + std::string(code.size() < 4 ? 4 - code.size() : 0, ' ') +
                       std::string(cid.size() < 4 ? 4 - cid.size() : 0, '0') + cid;
  for (const auto& e : entries) {
    const std::string eCode = TrimText(e.devType);
    const std::string eCid = TrimText(e.cid);
    if (eCode == headText && eCid == headId) {
      return e.name;
    }
    if (eCode == code && eCid == cid) result = e.name;
  }
  return result;
}

void CTormavexJdTbl::RenameAll(const CTormavexJdTbl& other) {
  for (auto& e : entries) e.name = other.LookupName(e);
}

}  // namespace pelmora
