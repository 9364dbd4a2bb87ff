#include "common/CameraModels.h"

namespace pelmora {

namespace {

// One table for both sets, in search order: the diagnostician writes the ZR models with their
// long codes and lacks the rows without a code of its own.
const CameraModelRow kModelRows[] = {
    {"jd3", "T3", "jd3"},
    {"jd4", "4000", "jd4"},
    {"jd3r", "T3R", "jd3r"},
    {"jdr3", "ZR-3", "jdzr3"},
    {"jdr4", "ZR-4", "jdzr4"},
    {"jd6", "6000", "jd6"},
    {"jdr5", "ZR-5", "jdzr5"},
    {"jdu5", "ZR-5(QSunit)", "jdu5"},
    {"jdp5", "ZR-5(QNunit)", "jdp5"},
    {"jdr6", "ZR-6", "jdzr6"},
    {"jdt4", "T4", "jdt4"},
    {"jdt5", "T5", "jdt5"},
    {"jhr5", "ZR-5G", "jhr5"},
    {"jhu5", "ZR-5G(QSunit)", "jhu5"},
    {"jhp5", "ZR-5G(QNunit)", "jhp5"},
    {"jhr6", "ZR-6G", "jhr6"},
    {"jdq5", "ZR-5(QN3unit)", "jdq5"},
    {"jhq5", "ZR-5G(QN3unit)", "jhq5"},
    {"vi", "vi", "vi"},
    {"ZR2", "ZR2", "ZR2"},
    {"qva0", "TX893", "qva0"},
    {"qv1 ", "QV-1", "qv1 "},
    {"qv1f", "QV-1F", nullptr},
    {"qv5 ", "DE-5", "qv5 "},
    {"qv5f", "DE-5F", nullptr},
    {"qv3 ", "QV-3", nullptr},
    {"qv8 ", "DA-8", nullptr},
    {"qv8f", "DA-8F", nullptr},
    {"P1V1", "Q-HED", nullptr},
    {"B1S4", "YS-HED", nullptr},
    {"wk1 ", "WK-1", nullptr},
    {"NONE", "none", nullptr},
    {"", "", nullptr},
};

// The code a row has in a set; null when the set lacks the model.
const char* CodeIn(const CameraModelRow& row, CameraModelSet set) {
  return set == CameraModelSet::kDiagnostician ? row.diagnosticianCode : row.code;
}

// One display rule: `equals` false means "contains". A null hyphen text: the hyphenated
// texts skip the rule.
struct DisplayRule {
  const char* pattern;
  bool equals;
  const char* text;
  const char* hyphenText;
};

const DisplayRule kDisplayRules[] = {
    {"jd3r", false, "jd T3R", "jd-T3R"},
    {"jd3", false, "jd T3", "jd-T3"},
    {"jdr3", false, "jd ZR3", "jd-ZR3"},
    {"jdr4", false, "jd ZR4", "jd-ZR4"},
    {"jd4", false, "jd-4000", "jd-4000"},
    {"jd6", false, "jd 6000", "jd-6000"},
    {"jdr6", false, "jd ZR6", "jd-ZR6"},
    {"jhr6", false, "jd ZR6G", "jd-ZR6G"},
    {"jdr5", false, "jd ZR5", "jd-ZR5"},
    {"jdu5", false, "jd ZR5(QSunit)", "jd-ZR5"},
    {"jdp5", false, "jd ZR5(QNunit)", "jd-ZR5"},
    {"jhr5", false, "jd ZR5G", "jd-ZR5G"},
    {"jhu5", false, "jd ZR5G(QSunit)", "jd-ZR5G"},
    {"jhp5", false, "jd ZR5G(QNunit)", "jd-ZR5G"},
    {"jdq5", false, "jd ZR5(QN3unit)", "jd-ZR5"},
    {"jhq5", false, "jd ZR5G(QN3unit)", "jd-ZR5G"},
    {"jdt4", false, "jd T4", "jd-T4"},
    {"jdt5", false, "jd T5", "jd-T5"},
    {"vi", false, "vi", nullptr},
    {"ZR2", false, "ZR2", nullptr},
    {"qva0", false, "TX893", "TX893"},
    {"qv3", false, "QV-3", "QV-3"},
    {"voka", false, "VOKA Eye", nullptr},
    {"wk1", false, "WK-1", "WK-1"},
    {"qv1", true, "QV-1", "QV-1"},
    {"qv1 ", true, "QV-1", "QV-1"},
    {"qv1f", true, "QV-1F", "QV-1F"},
    {"qv5", true, "DE-5", "DE-5"},
    {"qv5 ", true, "DE-5", "DE-5"},
    {"qv5f", true, "DE-5F", "DE-5F"},
    {"qv8", true, "DA-8", "DA-8"},
    {"qv8 ", true, "DA-8", "DA-8"},
    {"qv8f", true, "DA-8F", "DA-8F"},
};

std::string DisplayText(const std::string& code, bool hyphen) {
  for (const auto& rule : kDisplayRules) {
    const char* text = hyphen ? rule.hyphenText : rule.text;
    if (!text) continue;
    const bool match =
        rule.equals ? code == rule.pattern : code.find(rule.pattern) != std::string::npos;
    if (match) return text;
  }
  return code;
}

}  // namespace

const CameraModelRow* CameraModelTable() { return kModelRows; }

std::string TrimText(const std::string& text) {
  static const char* kSpace = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

std::string ModelNameFromCode(const std::string& code, CameraModelSet set) {
  const std::string key = TrimText(code);
  for (const CameraModelRow* row = kModelRows; row->code[0]; ++row) {
    const char* rowCode = CodeIn(*row, set);
    if (rowCode != nullptr && TrimText(rowCode) == key) return row->modelName;
  }
  return key;
}

std::string CodeFromModelName(const std::string& modelName, CameraModelSet set) {
  const std::string key = TrimText(modelName);
  for (const CameraModelRow* row = kModelRows; row->code[0]; ++row) {
    const char* rowCode = CodeIn(*row, set);
    if (rowCode != nullptr && key == row->modelName) return rowCode;
  }
  return key;
}

bool IsZr5UnitCode(const std::string& code) {
  if (code.size() < 4 || code[3] != '5') return false;
  return code[2] == 'u' || code[2] == 'p' || code[2] == 'q';
}

bool IsZrCode(const std::string& code) {
  return IsZr5UnitCode(code) || (code.size() >= 3 && code[2] == 'r');
}

std::string GetCameraModelText(const std::string& code) { return DisplayText(code, false); }

std::string GetCameraModelTextHyphen(const std::string& code) { return DisplayText(code, true); }

}  // namespace pelmora
