#include "zelov56/Util/ModelNames.h"

#include <cctype>

#include <sys/stat.h>

namespace zelov56 {

namespace {

ModelNameRow Has(std::initializer_list<const char*> codes, const char* name) {
  return {false, std::vector<std::string>(codes.begin(), codes.end()), name};
}
ModelNameRow Is(std::initializer_list<const char*> codes, const char* name) {
  return {true, std::vector<std::string>(codes.begin(), codes.end()), name};
}

}  // namespace

const ModelNameTable& V6ModelDashRows() {
  static const ModelNameTable rows = {
      Has({"jd3r"}, "jd-T3R"), Has({"jd3"}, "jd-T3"), Has({"jdr3"}, "jd-ZR3"), Has({"jdr4"}, "jd-ZR4"),
      Has({"jd4"}, "jd-4000"), Has({"jd6"}, "jd-6000"), Has({"jdr6"}, "jd-ZR6"), Has({"jhr6"}, "jd-ZR6G"),
      Has({"jdr5", "jdu5", "jdp5", "jdq5"}, "jd-ZR5"), Has({"jhr5", "jhu5", "jhp5", "jhq5"}, "jd-ZR5G"),
      Has({"jdt4"}, "jd-T4"), Has({"jdt5"}, "jd-T5"), Has({"qva0"}, "TX893"), Has({"qv3"}, "QV-3"),
      Has({"wk1"}, "WK-1"), Has({"wk3"}, "WK-3"), Has({"wk4"}, "WK-4"), Has({"wk5"}, "WK-5"),
      Has({"wk6"}, "WK-6"), Is({"qv1", "qv1 "}, "QV-1"), Is({"qv1f"}, "QV-1F"),
      Is({"qv5", "qv5 "}, "DE-5"), Is({"qv5f"}, "DE-5F"), Is({"qv8", "qv8 "}, "DA-8"),
      Is({"qv8f"}, "DA-8F"),
  };
  return rows;
}

const ModelNameTable& V6ModelTextRows() {
  static const ModelNameTable rows = {
      Has({"jd3r"}, "jd T3R"), Has({"jd3"}, "jd T3"), Has({"jdr3"}, "jd ZR3"), Has({"jdr4"}, "jd ZR4"),
      Has({"jd4"}, "jd-4000"), Has({"jd6"}, "jd 6000"), Has({"jdr6"}, "jd ZR6"), Has({"jhr6"}, "jd ZR6G"),
      Has({"jdr5"}, "jd ZR5"), Has({"jdu5"}, "jd ZR5(QSunit)"), Has({"jdp5"}, "jd ZR5(QNunit)"),
      Has({"jhr5"}, "jd ZR5G"), Has({"jhu5"}, "jd ZR5G(QSunit)"), Has({"jhp5"}, "jd ZR5G(QNunit)"),
      Has({"jdq5"}, "jd ZR5(QN3unit)"), Has({"jhq5"}, "jd ZR5G(QN3unit)"), Has({"jdt4"}, "jd T4"),
      Has({"jdt5"}, "jd T5"), Has({"vi"}, "vi"), Has({"ZR2"}, "ZR2"), Has({"qva0"}, "TX893"),
      Has({"qv3"}, "QV-3"), Has({"voka"}, "VOKA Eye"), Has({"wk1"}, "WK-1"), Has({"wk3"}, "WK-3"),
      Has({"wk4"}, "WK-4"), Has({"wk5"}, "WK-5"), Has({"wk6"}, "WK-6"), Is({"qv1", "qv1 "}, "QV-1"),
      Is({"qv1f"}, "QV-1F"), Is({"qv5", "qv5 "}, "DE-5"), Is({"qv5f"}, "DE-5F"),
      Is({"qv8", "qv8 "}, "DA-8"), Is({"qv8f"}, "DA-8F"),
  };
  return rows;
}

// The V5 build serves the QV cameras only: its tables are the V6 ones without the WK rows, so a
// WK code comes back unchanged.
const ModelNameTable& V5ModelDashRows() {
  static const ModelNameTable rows = {
      Has({"jd3r"}, "jd-T3R"), Has({"jd3"}, "jd-T3"), Has({"jdr3"}, "jd-ZR3"), Has({"jdr4"}, "jd-ZR4"),
      Has({"jd4"}, "jd-4000"), Has({"jd6"}, "jd-6000"), Has({"jdr6"}, "jd-ZR6"), Has({"jhr6"}, "jd-ZR6G"),
      Has({"jdr5", "jdu5", "jdp5", "jdq5"}, "jd-ZR5"), Has({"jhr5", "jhu5", "jhp5", "jhq5"}, "jd-ZR5G"),
      Has({"jdt4"}, "jd-T4"), Has({"jdt5"}, "jd-T5"), Has({"qva0"}, "TX893"), Has({"qv3"}, "QV-3"),
      Is({"qv1", "qv1 "}, "QV-1"), Is({"qv1f"}, "QV-1F"), Is({"qv5", "qv5 "}, "DE-5"), Is({"qv5f"}, "DE-5F"),
      Is({"qv8", "qv8 "}, "DA-8"), Is({"qv8f"}, "DA-8F"),
  };
  return rows;
}

const ModelNameTable& V5ModelTextRows() {
  static const ModelNameTable rows = {
      Has({"jd3r"}, "jd T3R"), Has({"jd3"}, "jd T3"), Has({"jdr3"}, "jd ZR3"), Has({"jdr4"}, "jd ZR4"),
      Has({"jd4"}, "jd-4000"), Has({"jd6"}, "jd 6000"), Has({"jdr6"}, "jd ZR6"), Has({"jhr6"}, "jd ZR6G"),
      Has({"jdr5"}, "jd ZR5"), Has({"jdu5"}, "jd ZR5(QSunit)"), Has({"jdp5"}, "jd ZR5(QNunit)"),
      Has({"jhr5"}, "jd ZR5G"), Has({"jhu5"}, "jd ZR5G(QSunit)"), Has({"jhp5"}, "jd ZR5G(QNunit)"),
      Has({"jdq5"}, "jd ZR5(QN3unit)"), Has({"jhq5"}, "jd ZR5G(QN3unit)"), Has({"jdt4"}, "jd T4"),
      Has({"jdt5"}, "jd T5"), Has({"vi"}, "vi"), Has({"ZR2"}, "ZR2"), Has({"qva0"}, "TX893"),
      Has({"qv3"}, "QV-3"), Has({"voka"}, "VOKA Eye"), Is({"qv1", "qv1 "}, "QV-1"), Is({"qv1f"}, "QV-1F"),
      Is({"qv5", "qv5 "}, "DE-5"), Is({"qv5f"}, "DE-5F"), Is({"qv8", "qv8 "}, "DA-8"), Is({"qv8f"}, "DA-8F"),
  };
  return rows;
}

std::string ModelName(const ModelNameTable& rows, const std::string& code) {
  for (const ModelNameRow& row : rows)
    for (const std::string& text : row.codes)
      if (row.equals ? code == text : code.find(text) != std::string::npos) return row.name;
  return code;
}

void GetCameraModelText(const std::string& code, std::string& name, const ServerConfig& config) {
  name = config.modelTextRows ? ModelName(*config.modelTextRows, code) : code;
}

void GetCameraModelDashText(const std::string& code, std::string& name, const ServerConfig& config) {
  name = config.modelDashRows ? ModelName(*config.modelDashRows, code) : code;
}

void HexTextToBytes(uint8_t* out, const char* text, size_t length) {
  if (out == nullptr || text == nullptr) return;
  auto value = [](char c) {
    const bool digit = c >= '0' && c <= '9';
    return static_cast<uint8_t>((c - 55 + (digit ? 7 : 0)) & 0x0F);
  };
  for (size_t i = 0; i + 1 < length; i += 2)
    out[i / 2] = static_cast<uint8_t>(value(text[i]) * 16 + value(text[i + 1]));
}

bool IsHexText(const std::string& text) {
  if (text.size() % 2 != 0) return false;
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

bool IsDirectory(const std::string& path) {
  struct stat s {};
  return !path.empty() && ::stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

}  // namespace zelov56
