#include "pelmora/setdlg/FrameSettingCameras.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "pelmora/camdocs/v5/Qv8Doc.h"
#include "pelmora/camparam/FrameLimits.h"
#include "pelmora/camparam/FszRules.h"
#include "pelmora/devdoc/docparams/FszParams.h"
#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {

namespace {

bool FsContains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::vector<std::string> FsSplit(const std::string& text, char separator) {
  std::vector<std::string> out;
  std::string item;
  std::istringstream in(text);
  while (std::getline(in, item, separator)) out.push_back(item);
  return out;
}

std::vector<std::string> FsWords(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string word;
  while (in >> word) out.push_back(word);
  return out;
}

void FsAddOnce(std::vector<std::string>& list, const std::string& text) {
  if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

// Sort rank of a list text: plain values first, custom ("*") values next, "CUSTOM" last.
int FsRank(const std::string& text) {
  if (FsContains(text, "CUSTOM")) return 2;
  if (FsContains(text, "*")) return 1;
  return 0;
}

std::vector<std::string> FsUnique(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  for (const std::string& t : texts) FsAddOnce(out, t);
  return out;
}

}  // namespace

FrameSettingHosts& CurrentFrameSettingHosts() {
  static FrameSettingHosts hosts;
  return hosts;
}

bool FsIsQv(CDevCtlDoc* doc) { return doc && doc->IsQvModel(); }
bool FsIsWk(CDevCtlDoc* doc) { return doc && doc->IsWkModel(); }
bool FsIsVoka(CDevCtlDoc* doc) { return doc && FsContains(doc->m_tableEntry.devType, "voka"); }
bool FsIsQv5(CDevCtlDoc* doc) { return doc && doc->IsQv5Model(); }
bool FsIsConnected(CDevCtlDoc* doc) { return doc && doc->IsCameraConnected(); }
bool FsSupportsCustomFrame(CDevCtlDoc* doc) { return doc && doc->SupportsCustomFrame(); }

int FsHeadType(CDevCtlDoc* doc) {
  const FrameSettingHosts& h = CurrentFrameSettingHosts();
  const int type = h.headType && doc ? h.headType(doc) : 1;
  return type >= 1 && type <= 4 ? type : 1;
}

bool FsMixedHeads(CDevCtlDoc* doc) {
  const FrameSettingHosts& h = CurrentFrameSettingHosts();
  return h.mixedHeads && doc ? h.mixedHeads(doc) : false;
}

bool FsIsCameraHead(CDevCtlDoc* doc) { return FsHeadType(doc) >= 2; }

bool FsHasHeadMixture(const std::vector<CDevCtlDoc*>& docs, CDevCtlDoc* doc) {
  const FrameSettingHosts& h = CurrentFrameSettingHosts();
  return doc && h.hasHeadMixture && h.hasHeadMixture(docs, doc->GetTableKeyText());
}

int FsTableHeadType(const CTormavexJdtblParam& entry) {
  std::string code = entry.devType;
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (code == "P1V1" || code == "Q-HED") return 2;
  if (code == "P2V2") return 3;
  if (code == "B1S4" || code == "YS-HED") return 4;
  return 1;
}

bool HasHeadMixture(const std::vector<CDevCtlDoc*>& docs, const std::string& cid) {
  if (docs.size() < 2) return false;
  bool q = false, ys = false;
  for (CDevCtlDoc* d : docs) {
    if (!d || !d->IsCameraConnected() || (!d->m_tableEntry.IsQvSeries() && !d->m_tableEntry.IsHeadModel())) continue;
    if (d->GetTableKeyText() != cid) continue;
    const int type = FsTableHeadType(d->m_tableEntry);
    q = q || type == 2;
    ys = ys || type == 4;
  }
  return q && ys;
}

int FsMixPriority() {
  const FrameSettingHosts& h = CurrentFrameSettingHosts();
  return h.mixPriority ? (h.mixPriority() != 0 ? 1 : 0) : 0;
}

namespace {
// A DA-8 by its table entry or its document (the QV-2 document is a DA-8 one too).
bool FsIsDa8(CDevCtlDoc* doc) { return doc->IsQv8() || dynamic_cast<CQV8Doc*>(doc) != nullptr; }
}  // namespace

bool FsSwitch2(CDevCtlDoc* doc) { return doc && FsIsDa8(doc) && doc->IsQv8ExSwitch2On(); }
bool FsSwitch4(CDevCtlDoc* doc) { return doc && FsIsDa8(doc) && doc->IsQv8ExSwitch4On(); }
bool HasVariableRateSwitch(CDevCtlDoc* doc) { return doc && doc->HasTrecSwitch(); }

CDevCtlDoc* FindVariableRateCamera(const std::vector<CDevCtlDoc*>& cameras) {
  for (CDevCtlDoc* doc : cameras)
    if (HasVariableRateSwitch(doc)) return doc;
  return cameras.empty() ? nullptr : cameras.back();
}
std::string FsVariableRateSwitchText(CDevCtlDoc* doc) { return doc ? doc->GetTrecSwitchText() : std::string(); }
int FsBitDepth(CDevCtlDoc* doc) { return doc ? static_cast<int>(FsNumber(doc->GetBitDepthText())) : 0; }

long FsNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  long v = 0;
  bool any = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    any = true;
    if (v > 100000000L) return 0;  // beyond any rate or size: treated as no number
    v = v * 10 + (text[i] - '0');
  }
  return any ? v : 0;
}

bool FsParseSize(const std::string& text, long& width, long& height) {
  width = height = 0;
  return std::sscanf(text.c_str(), "%ldx%ld", &width, &height) == 2;
}

void FsParseFrameTable(const std::string& table, std::vector<std::string>& rates,
                       std::vector<std::string>& widths, std::vector<std::string>& heights) {
  for (const std::string& entry : FsSplit(table, ',')) {
    const std::vector<std::string> fields = FsWords(entry);
    if (fields.size() < 4) continue;
    long w = 0, h = 0;
    FsAddOnce(rates, fields[1]);
    if (FsParseSize(fields[3], w, h)) {
      FsAddOnce(widths, std::to_string(w));
      FsAddOnce(heights, std::to_string(h));
    }
  }
}

void BitDepthFrameSize(int depth, int32_t& width, int32_t& height) {
  // Under trigger reset the frame unit follows the pixel depth; a depth without one keeps the
  // DA-8's ordinary unit.
  GetFszStep(depth, width, height);
  if (width <= 0 || height <= 0) {
    width = 16;
    height = 4;
  }
}

int32_t MaxRateForSize(CDevCtlDoc* doc, int32_t width, int32_t height) {
  if (!doc || width <= 0 || height <= 0) return 0;
  const auto w = static_cast<uint16_t>(std::min<int32_t>(width, 65535));
  const auto h = static_cast<uint16_t>(std::min<int32_t>(height, 65535));
  const bool sw4 = FsSwitch4(doc);
  auto rate = static_cast<int32_t>(
      MaxFrameRate(w, h, doc->m_tableEntry.devType, FsHeadType(doc), FsMixedHeads(doc), sw4));
  if (sw4) rate &= ~1;
  return rate;
}

std::vector<std::string> FsSortRates(const std::vector<std::string>& texts) {
  std::vector<std::string> out = FsUnique(texts);
  std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    const int ra = FsRank(a), rb = FsRank(b);
    if (ra != rb) return ra < rb;
    return FsNumber(a) < FsNumber(b);
  });
  return out;
}

std::vector<std::string> FsSortSizes(const std::vector<std::string>& texts) {
  std::vector<std::string> out = FsUnique(texts);
  std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    const int ra = FsRank(a), rb = FsRank(b);
    if (ra != rb) return ra < rb;
    long aw = 0, ah = 0, bw = 0, bh = 0;
    FsParseSize(a, aw, ah);
    FsParseSize(b, bw, bh);
    if (aw != bw) return aw > bw;
    return ah > bh;
  });
  return out;
}

void FsSortNumbers(std::vector<std::string>& texts) {
  texts = FsUnique(texts);
  std::stable_sort(texts.begin(), texts.end(),
                   [](const std::string& a, const std::string& b) { return FsNumber(a) < FsNumber(b); });
}

bool FsVariableRateTexts(CDevCtlDoc* doc, std::string& ratio, std::string& frames) {
  if (!doc) return false;
  return doc->GetVariableRateTexts(ratio, frames) != 0;
}

int32_t FsPreTriggerFrames(CDevCtlDoc* doc) { return doc ? doc->GetPreTriggerFrames(true) : 0; }

int32_t FsMaxHighSpeedFrames(CDevCtlDoc* doc) {
  if (auto* qv8 = dynamic_cast<CQV8Doc*>(doc)) return qv8->GetFreeTrigFrames();
  if (!doc) return 0;
  const int32_t frames = doc->GetRecFrameCount();
  const int32_t trigger = FsPreTriggerFrames(doc);
  return trigger < 0 ? frames : frames - trigger;
}

int32_t FsClampHighSpeedFrames(CDevCtlDoc* doc, int32_t count) {
  if (auto* qv8 = dynamic_cast<CQV8Doc*>(doc)) return qv8->ClampTrecFrames(count);
  count = std::min(count, FsMaxHighSpeedFrames(doc));
  return count < 3 ? 2 : count;
}

void FsWaitLock(bool on) {
  const FrameSettingHosts& h = CurrentFrameSettingHosts();
  if (h.waitLock) h.waitLock(on);
}

}  // namespace pelmora
