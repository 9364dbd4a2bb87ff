// The QV camera's trigger and signal inputs: the image trigger of the recording and playback
// parameters, the trigger interface (G_TRIGIF) and its extended form (G_TRIGIFEX), the digital
// input/output polarities (G_DIO), the trigger and external-sync filters, the synchronisation
// switches and the base of the relative time. The three-word settings are changed field by
// field: the word is checked, the camera's value read, the one field replaced, and the whole
// text written only when it differs.
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

constexpr int kImageTrigId = 2063;      // R_IMAGETRIG
constexpr int kPlayImageTrigId = 3063;  // P_IMAGETRIG
constexpr int kTrigIfId = 1066;         // G_TRIGIF
constexpr int kTrigIfExId = 1105;       // G_TRIGIFEX
constexpr int kDioId = 1091;            // G_DIO
constexpr int kTrigFilterId = 1095;     // G_TRIGFILTER
constexpr int kEstFilterId = 1096;      // G_ESTFILTER
constexpr int kTrigSyncId = 2076;       // R_TRIGSYNC
constexpr int kPlayTrigSyncId = 3076;   // P_TRIGSYNC
constexpr int kPlayEstSyncId = 3075;    // P_ESTSYNC
constexpr int kRelTimeId = 1102;        // G_RELTIM

std::string TrigTrimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool TrigIsInputWord(const std::string& text) {
  return text == "TRIG1" || text == "TRIG2" || text == "ANY" || text == "BOTH";
}

bool TrigIsPolarityWord(const std::string& text) { return text == "POSI" || text == "NEGA"; }

enum class TrigField { kInput, kPolarity1, kPolarity2 };

}  // namespace

// ---- image trigger ----

bool CZeloV5Doc::HasImageTriggerLevel() {
  return IsCameraConnected() && !m_imageTrigger.level.empty();
}

int CZeloV5Doc::SetImageTrigger(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (text == GetImageTriggerText()) return 1;
  // The document's copy follows the request even when the camera then refuses it.
  m_imageTrigger.Parse(text);
  return SetParamText(kImageTrigId, text);
}

std::string CZeloV5Doc::GetImageTriggerText() {
  return IsCameraConnected() ? TrigTrimmed(GetParamText(kImageTrigId)) : "---";
}

std::string CZeloV5Doc::GetPlayImageTriggerText() {
  return IsCameraConnected() ? TrigTrimmed(GetParamText(kPlayImageTrigId)) : "---";
}

int CZeloV5Doc::GetImageTriggerChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected()) return 0;
  for (const char* word : {"OFF", "LOW", "MID", "HIGH"}) list.emplace_back(word);
  return 1;
}

// ---- trigger interface ----

std::string CZeloV5Doc::GetTrigIfParamText() {
  return m_pCamCtl != nullptr ? GetParamText(kTrigIfId) : std::string();
}

CTrigIFParam CZeloV5Doc::GetTrigIFParam() {
  CTrigIFParam value;
  if (IsCameraConnected()) value.Parse(GetTrigIfParamText());
  return value;
}

int CZeloV5Doc::SetTrigIfParamText(const std::string& text) {
  if (text == GetTrigIfParamText()) return 1;
  if (!IsCameraConnected()) return 0;
  return SetParamText(kTrigIfId, text);
}

int CZeloV5Doc::SetTrigIfText(const std::string& text) {
  const CTrigIFParam value(text);
  return SetTrigIf(value.input, value.polarity1, value.polarity2);
}

int CZeloV5Doc::SetTrigIf(const std::string& input, const std::string& polarity1,
                          const std::string& polarity2) {
  CTrigIFParam value(GetTrigIfParamText());
  // ANY and BOTH reach G_TRIGIF only through the type setter or a whole text.
  if (!input.empty() && input != "ANY" && input != "BOTH") value.input = input;
  if (!polarity1.empty()) value.polarity1 = polarity1;
  if (!polarity2.empty()) value.polarity2 = polarity2;
  const std::string text = value.Format();
  if (text.empty()) return 0;
  return SetTrigIfParamText(text);
}

int CZeloV5Doc::SetTrigIf(const CTrigIFParam& setting) {
  return SetTrigIf(setting.input, setting.polarity1, setting.polarity2);
}

std::string CZeloV5Doc::GetTrigIfTypeText() {
  return IsCameraConnected() ? GetTrigIFParam().input : "---";
}

std::string CZeloV5Doc::GetTrigIfPolarity1Text() {
  return IsCameraConnected() ? GetTrigIFParam().polarity1 : "---";
}

std::string CZeloV5Doc::GetTrigIfPolarity2Text() {
  return IsCameraConnected() ? GetTrigIFParam().polarity2 : "---";
}

namespace {
// One field of G_TRIGIF replaced; the connection is tested by SetTrigIfParamText.
int TrigSetTrigIfField(CZeloV5Doc& doc, const std::string& given, TrigField field) {
  const std::string word = TrigTrimmed(given);
  if (field == TrigField::kInput ? !TrigIsInputWord(word) : !TrigIsPolarityWord(word)) return 0;
  CTrigIFParam value(doc.GetTrigIfParamText());
  if (field == TrigField::kInput)
    value.input = word;
  else if (field == TrigField::kPolarity1)
    value.polarity1 = word;
  else
    value.polarity2 = word;
  const std::string text = value.Format();
  if (text.empty()) return 0;
  return doc.SetTrigIfParamText(text);
}
}  // namespace

int CZeloV5Doc::SetTrigIfType(const std::string& text) {
  return TrigSetTrigIfField(*this, text, TrigField::kInput);
}

int CZeloV5Doc::SetTrigIfPolarity1(const std::string& text) {
  return TrigSetTrigIfField(*this, text, TrigField::kPolarity1);
}

int CZeloV5Doc::SetTrigIfPolarity2(const std::string& text) {
  return TrigSetTrigIfField(*this, text, TrigField::kPolarity2);
}

// ---- extended trigger interface ----

CTrigIFParam CZeloV5Doc::GetTrigIfExParam() {
  CTrigIFParam value;
  if (IsCameraConnected()) value.Parse(GetParamText(kTrigIfExId));
  return value;
}

std::string CZeloV5Doc::GetTrigIfExTypeText() {
  return IsCameraConnected() ? GetTrigIfExParam().input : "---";
}

std::string CZeloV5Doc::GetTrigIfExPolarity1Text() {
  return IsCameraConnected() ? GetTrigIfExParam().polarity1 : "---";
}

std::string CZeloV5Doc::GetTrigIfExPolarity2Text() {
  return IsCameraConnected() ? GetTrigIfExParam().polarity2 : "---";
}

int CZeloV5Doc::SetTrigIfExText(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  const std::string trimmed = TrigTrimmed(text);
  if (trimmed == GetParamText(kTrigIfExId)) return 1;
  const std::string formatted = CTrigIFParam(trimmed).Format();
  if (formatted.empty()) return 0;
  return SetParamText(kTrigIfExId, formatted);
}

int CZeloV5Doc::SetTrigIfEx(const std::string& input, const std::string& polarity1,
                            const std::string& polarity2) {
  if (!IsCameraConnected()) return 0;
  const std::string current = GetParamText(kTrigIfExId);
  CTrigIFParam value(current);
  if (!input.empty()) value.input = input;
  if (!polarity1.empty()) value.polarity1 = polarity1;
  if (!polarity2.empty()) value.polarity2 = polarity2;
  const std::string text = value.Format();
  if (text.empty()) return 0;
  if (text == current) return 1;
  return SetParamText(kTrigIfExId, text);
}

int CZeloV5Doc::SetTrigIfEx(const CTrigIFParam& setting) {
  return SetTrigIfEx(setting.input, setting.polarity1, setting.polarity2);
}

namespace {
// One field of G_TRIGIFEX replaced.
int TrigSetTrigIfExField(CZeloV5Doc& doc, const std::string& word, TrigField field) {
  if (field == TrigField::kInput ? !TrigIsInputWord(word) : !TrigIsPolarityWord(word)) return 0;
  const std::string current = doc.GetParamText(1105);
  CTrigIFParam value(current);
  if (field == TrigField::kInput)
    value.input = word;
  else if (field == TrigField::kPolarity1)
    value.polarity1 = word;
  else
    value.polarity2 = word;
  const std::string text = value.Format();
  if (text.empty()) return 0;
  if (text == current) return 1;
  return doc.SetParamText(1105, text);
}
}  // namespace

int CZeloV5Doc::SetTrigIfExType(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  return TrigSetTrigIfExField(*this, TrigTrimmed(text), TrigField::kInput);
}

int CZeloV5Doc::SetTrigIfExPolarity1(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  std::string word = TrigTrimmed(text);
  if (word == LoadString(kStringPosi))
    word = "POSI";
  else if (word == LoadString(kStringNega))
    word = "NEGA";
  return TrigSetTrigIfExField(*this, word, TrigField::kPolarity1);
}

int CZeloV5Doc::SetTrigIfExPolarity2(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  std::string word = TrigTrimmed(text);
  if (word == LoadString(kStringCurrentOn))
    word = "POSI";
  else if (word == LoadString(kStringCurrentOff))
    word = "NEGA";
  return TrigSetTrigIfExField(*this, word, TrigField::kPolarity2);
}

int CZeloV5Doc::GetTrigIfExTypeChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected() || GetTrigIfExParam().input.empty()) return 0;
  for (const char* word : {"TRIG1", "TRIG2", "ANY", "BOTH"}) list.emplace_back(word);
  return 1;
}

int CZeloV5Doc::GetTrigIfExPolarity1Choices(std::vector<std::string>& list) {
  if (!IsCameraConnected() || GetTrigIfExParam().polarity1.empty()) return 0;
  list.emplace_back("POSI");
  list.emplace_back("NEGA");
  return 1;
}

int CZeloV5Doc::GetTrigIfExPolarity2Choices(std::vector<std::string>& list) {
  if (!IsCameraConnected() || GetTrigIfExParam().polarity2.empty()) return 0;
  list.emplace_back("POSI");
  list.emplace_back("NEGA");
  return 1;
}

// ---- DIO polarities ----

CDIOParam CZeloV5Doc::GetDIOParam() {
  CDIOParam value;
  if (IsCameraConnected()) value.Parse(GetParamText(kDioId));
  return value;
}

std::string CZeloV5Doc::GetDio1Text() { return IsCameraConnected() ? GetDIOParam().polarity1 : "---"; }
std::string CZeloV5Doc::GetDio2Text() { return IsCameraConnected() ? GetDIOParam().polarity2 : "---"; }
std::string CZeloV5Doc::GetDio3Text() { return IsCameraConnected() ? GetDIOParam().polarity3 : "---"; }

int CZeloV5Doc::SetDIOSettings(const std::string& dio1, const std::string& dio2,
                               const std::string& dio3) {
  if (!IsCameraConnected()) return 0;
  const std::string current = GetParamText(kDioId);
  CDIOParam value(current);
  if (!dio1.empty()) value.polarity1 = dio1;
  if (!dio2.empty()) value.polarity2 = dio2;
  if (!dio3.empty()) value.polarity3 = dio3;
  const std::string text = value.Format();
  if (text.empty()) return 0;
  if (text == current) return 1;
  return SetParamText(kDioId, text);
}

int CZeloV5Doc::SetDioText(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (text == GetParamText(kDioId)) return 1;
  const std::string formatted = CDIOParam(text).Format();
  if (formatted.empty()) return 0;
  return SetParamText(kDioId, formatted);
}

namespace {
int TrigSetDioField(CZeloV5Doc& doc, const std::string& given, int field) {
  if (!doc.IsCameraConnected()) return 0;
  const std::string word = TrigTrimmed(given);
  if (!TrigIsPolarityWord(word)) return 0;
  const std::string current = doc.GetParamText(1091);
  CDIOParam value(current);
  (field == 1 ? value.polarity1 : field == 2 ? value.polarity2 : value.polarity3) = word;
  const std::string text = value.Format();
  if (text.empty()) return 0;
  if (text == current) return 1;
  return doc.SetParamText(1091, text);
}
}  // namespace

int CZeloV5Doc::SetDio1(const std::string& text) { return TrigSetDioField(*this, text, 1); }
int CZeloV5Doc::SetDio2(const std::string& text) { return TrigSetDioField(*this, text, 2); }
int CZeloV5Doc::SetDio3(const std::string& text) { return TrigSetDioField(*this, text, 3); }

// ---- filters, synchronisation switches, relative time ----

std::string CZeloV5Doc::GetTrigFilterText() {
  return IsCameraConnected() ? GetParamText(kTrigFilterId) : "---";
}

int CZeloV5Doc::SetTrigFilter(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (text == GetParamText(kTrigFilterId)) return 1;
  return SetParamText(kTrigFilterId, text);
}

std::string CZeloV5Doc::GetEstFilterText() {
  return IsCameraConnected() ? GetParamText(kEstFilterId) : "---";
}

int CZeloV5Doc::SetEstFilter(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  if (text == GetParamText(kEstFilterId)) return 1;
  return SetParamText(kEstFilterId, text);
}

namespace {
std::string TrigSyncSwitchText(CZeloV5Doc& doc, int id) {
  if (!doc.IsCameraConnected()) return "---";
  if (doc.m_tableEntry.devType.find("qv8") == std::string::npos) return {};
  return doc.GetParamText(id);
}
}  // namespace

std::string CZeloV5Doc::GetPlayEstSyncText() { return TrigSyncSwitchText(*this, kPlayEstSyncId); }
std::string CZeloV5Doc::GetPlayTrigSyncText() { return TrigSyncSwitchText(*this, kPlayTrigSyncId); }
std::string CZeloV5Doc::GetTrigSyncText() { return TrigSyncSwitchText(*this, kTrigSyncId); }

int CZeloV5Doc::SetTrigSync(const std::string& text) {
  if (!IsCameraConnected()) return 0;
  const std::string word = TrigTrimmed(text);
  if (word != "ON" && word != "OFF") return 0;
  if (word == GetParamText(kTrigSyncId)) return 1;
  return SetParamText(kTrigSyncId, word);
}

int CZeloV5Doc::GetTrigSyncChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected() || GetEstSyncText().empty()) return 0;
  list.emplace_back("ON");
  list.emplace_back("OFF");
  return 1;
}

std::string CZeloV5Doc::GetRelTimeBaseText() {
  return IsCameraConnected() ? GetParamText(kRelTimeId) : "---";
}

int CZeloV5Doc::SetRelTimeBase(const std::string& text) {
  if (!IsCameraConnected() || (text != "FRAME" && text != "TRIG")) return 0;
  const std::string current = GetParamText(kRelTimeId);
  if (current.empty() || text == current) return 1;
  return SetParamText(kRelTimeId, text);
}

int CZeloV5Doc::GetRelTimeBaseChoices(std::vector<std::string>& list) {
  if (!IsCameraConnected() || GetRelTimeBaseText().empty()) return 0;
  list.push_back(LoadString(kStringRelTimeFrame));
  list.push_back(LoadString(kStringRelTimeSignal));
  return 1;
}

}  // namespace pelmora
