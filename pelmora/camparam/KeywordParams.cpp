#include "pelmora/camparam/KeywordParams.h"

#include <array>
#include <cstdlib>

#include "pelmora/camparam/src/ValueText.h"

namespace pelmora {

using namespace camparam_detail;

namespace {

constexpr std::array<const char*, 7> kAreas = {"FULL", "CENTER", "UPPER", "LOWER", "LEFT", "RIGHT", "CUSTOM"};
constexpr std::array<const char*, 3> kAeLevels = {"LOW", "NORMAL", "HIGH"};
constexpr std::array<const char*, 3> kTriggerLevels = {"LOW", "MID", "HIGH"};

template <size_t N>
int CodeOf(const std::array<const char*, N>& table, const std::string& text) {
  for (size_t i = 0; i < N; ++i)
    if (text == table[i]) return static_cast<int>(i);
  return -1;
}

template <size_t N>
std::string KeywordOf(const std::array<const char*, N>& table, int code) {
  return code >= 0 && static_cast<size_t>(code) < N ? table[static_cast<size_t>(code)] : "";
}

bool OneOf(const std::string& text, std::initializer_list<const char*> keywords) {
  for (const char* k : keywords)
    if (text == k) return true;
  return false;
}

bool IsPolarity(const std::string& text) { return OneOf(text, {"POSI", "NEGA"}); }

// The strict three-field reading shared by CESTParam, CTrigIFParam and CDIOParam.
void ParseThree(std::string_view text, std::string& a, std::string& b, std::string& c) {
  std::vector<std::string> f = SplitStrict(text, ' ');
  if (f.size() != 3) return;
  a = std::move(f[0]);
  b = std::move(f[1]);
  c = std::move(f[2]);
}

std::string FormatThree(bool valid, const std::string& a, const std::string& b, const std::string& c) {
  return valid ? a + " " + b + " " + c : std::string();
}

}  // namespace

// --- CAESettingParam ---

void CAESettingParam::Parse(std::string_view text) {
  const std::string copy = Trim(text);
  Reset();
  if (copy.empty()) return;
  const std::vector<std::string> f = SplitFields(copy, ' ');
  if (f.size() < 2) return;
  on = f[0] == "ON" ? 1 : 0;
  area = Trim(f[1]);
  if (f.size() >= 3) level = f[2];
  if (f.size() >= 4) value = Decimal(f[3]);
}

std::string CAESettingParam::Format() const {
  const std::string head = std::string(on != 0 ? "ON" : "OFF") + " " + area;
  if (value != -1) return head + " " + level + " " + std::to_string(value);
  if (!level.empty()) return head + " " + level;
  return head;
}

void CAESettingParam::Reset() {
  on = 0;
  area.clear();
  level.clear();
  value = -1;
}

std::string CAESettingParam::GetDisplayText() const {
  if (area.empty()) return {};
  return on != 0 ? level : std::string("OFF");
}

void CAESettingParam::SetFromText(const std::string& text) {
  if (area.empty()) return;
  if (text == "OFF") {
    on = 0;
    return;
  }
  on = 1;
  level = text;
}

void CAESettingParam::SetCycleFromText(const std::string& text) {
  value = static_cast<int32_t>(std::atol(text.c_str()));
}

int CAESettingParam::GetArea() const { return CodeOf(kAreas, area); }
void CAESettingParam::SetArea(int code) { area = KeywordOf(kAreas, code); }
int CAESettingParam::GetLevel() const { return CodeOf(kAeLevels, level); }
void CAESettingParam::SetLevel(int code) { level = KeywordOf(kAeLevels, code); }
void CAESettingParam::SetAreaText(std::string_view text) { area = Trim(text); }

bool CAESettingParam::GetAreaChoices(std::vector<std::string>& list) {
  for (size_t i = 0; i + 1 < kAreas.size(); ++i) list.emplace_back(kAreas[i]);
  return true;
}

// --- ImageTriggerParam, WKImgTrgParam ---

void ImageTriggerParam::Parse(std::string_view text) {
  const std::string copy = Trim(text);
  Reset();
  if (copy.empty()) return;
  const std::vector<std::string> f = SplitFields(copy, ' ');
  if (f.size() < 2) return;
  mode = f[0];
  level = f[1];
}

std::string ImageTriggerParam::Format() const { return mode + " " + level; }

void ImageTriggerParam::Reset() {
  mode = "OFF";
  level.clear();
}

int ImageTriggerParam::GetLevel() const { return CodeOf(kTriggerLevels, level); }
void ImageTriggerParam::SetLevel(int code) { level = KeywordOf(kTriggerLevels, code); }

bool ImageTriggerParam::GetLevelChoices(std::vector<std::string>& list) const {
  list.insert(list.end(), {"OFF", "LOW", "MID", "HIGH"});
  return true;
}

std::string WKImgTrgParam::Format() const { return ImageTriggerParam::Format(); }

bool WKImgTrgParam::GetLevelChoices(std::vector<std::string>& list) const {
  list.insert(list.end(), {"LOW", "MID", "HIGH", "CUSTOM"});
  return true;
}

bool WKImgTrgParam::GetModeChoices(std::vector<std::string>& list) {
  list.insert(list.end(), {"OFF", "ON", "HW"});
  return true;
}

// --- CItCustomParam ---

bool CItCustomParam::Parse(std::string_view text) {
  Scanner scan(text);
  std::string word;
  if (!scan.Word(word)) return false;
  type = word;
  int32_t n = 0;
  if (!scan.Int(n)) return false;
  over = static_cast<int16_t>(static_cast<uint16_t>(n));
  if (!scan.Int(n)) return false;
  under = static_cast<int16_t>(static_cast<uint16_t>(n));
  return true;
}

std::string CItCustomParam::Format() const { 
  return type + " " + std::to_string(over) + " " + std::to_string(under);
}

// --- three-keyword settings ---

void CESTParam::Parse(std::string_view text) { ParseThree(text, mode, polarity1, polarity2); }
bool CESTParam::IsValid() const {
  return OneOf(mode, {"ON", "OFF", "EST1", "EST2"}) && IsPolarity(polarity1) && IsPolarity(polarity2);
}
std::string CESTParam::Format() const { return FormatThree(IsValid(), mode, polarity1, polarity2); }

void CTrigIFParam::Parse(std::string_view text) { ParseThree(text, input, polarity1, polarity2); }
bool CTrigIFParam::IsValid() const {
  return OneOf(input, {"TRIG1", "TRIG2", "ANY", "BOTH"}) && IsPolarity(polarity1) && IsPolarity(polarity2);
}
std::string CTrigIFParam::Format() const { return FormatThree(IsValid(), input, polarity1, polarity2); }

void CDIOParam::Parse(std::string_view text) { ParseThree(text, polarity1, polarity2, polarity3); }
bool CDIOParam::IsValid() const { return IsPolarity(polarity1) && IsPolarity(polarity2) && IsPolarity(polarity3); }
std::string CDIOParam::Format() const { return FormatThree(IsValid(), polarity1, polarity2, polarity3); }

}  // namespace pelmora
