#include "qvutility/core/CameraTable.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/dynlib/dynlib.h"
#include "qvutility/core/Texts.h"

namespace qvutility {

namespace {

std::string Trim(const std::string& text) {
  const size_t a = text.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  const size_t b = text.find_last_not_of(" \t\r\n");
  return text.substr(a, b - a + 1);
}

std::string LowerPrefix(const std::string& text, size_t n) {
  std::string out = text.substr(0, n);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

void CTormavexJdtblParam::SetHead(int number) {
  head = number;
  headText = number >= 0 && number <= 4 ? std::to_string(number) : std::string();
}

std::string CTormavexJdtblParam::GetLineText() const {
  std::string line = name + "," + (address.empty() ? std::string(" ") : address) + "," + code + "," + cid;
  if (!headText.empty()) line += "," + headText;
  return line;
}

bool CTormavexJdtblParam::IsQv() const { return LowerPrefix(code, 2) == "qv"; }
bool CTormavexJdtblParam::IsJd() const {
  const std::string two = code.substr(0, 2);
  return two == "jd" || two == "jh";
}
bool CTormavexJdtblParam::IsDa2() const { return LowerPrefix(code, 3) == "da2"; }

std::string CTormavexJdTbl::DefaultFileName() const {
  return platform::dynlib::programFolder() + "/TORMAVEX.tbl";
}

void CTormavexJdTbl::LoadText(const std::string& text) {
  std::istringstream in(text);
  std::string raw;
  while (std::getline(in, raw)) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    std::vector<std::string> fields;
    size_t at = 0;
    for (;;) {
      const size_t start = line.find_first_not_of(',', at);
      if (start == std::string::npos) break;
      const size_t end = line.find(',', start);
      fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos || fields.size() > 4) break;
      at = end;
    }
    if (fields.size() != 4) continue;
    CTormavexJdtblParam entry(Trim(fields[0]), fields[1], Trim(fields[2]), Trim(fields[3]));
    if (entry.name.empty() || entry.code.empty() || entry.cid.empty()) continue;
    entries.push_back(std::move(entry));
  }
}

bool CTormavexJdTbl::Load(const std::string& path) {
  entries.clear();
  std::ifstream in(path.empty() ? DefaultFileName() : path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return false;
  LoadText(text.str());
  return true;
}

bool CTormavexJdTbl::Save(const std::string& path) {
  const std::string file = path.empty() ? DefaultFileName() : path;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) {
    for (const auto& e : entries) out << e.GetLineText() << "\n";
    out.flush();
  }
  if (!out) {
    Message(file + ": " + std::strerror(errno ? errno : EIO));
    return false;
  }
  return true;
}

}  // namespace qvutility
