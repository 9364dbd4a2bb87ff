#include "pelmora/devdoc/docparams/FszParams.h"

#include <algorithm>

#include "pelmora/camparam/FrameLimits.h"
#include "pelmora/camparam/FrameSizeTable.h"
#include "pelmora/camparam/FszRules.h"
#include "pelmora/camparam/SameDataCheckStr.h"
#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {
namespace {

constexpr int32_t kCustomMaxWidth = 1024;
constexpr int32_t kCustomMaxHeight = 1280;
constexpr int32_t kStraddlingWidth = 640;
constexpr int32_t kStraddlingHeight = 480;
constexpr int32_t kStraddlingRate = 100;

std::string SizeText(int32_t width, int32_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

std::string WithoutStars(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '*'), text.end());
  return text;
}

// A camera without the parameter answers "---" or nothing: its refusal is no failure.
bool IsAbsentText(const std::string& text) { return text.empty() || text == "---"; }

}  // namespace

int32_t DecimalPrefix(const std::string& text) {
  int32_t width = 0, height = 0;
  ScanSizeText(text, width, height);
  return width;
}

// ---- CamFszParam ----

CamFszParam::CamFszParam(int custom, int32_t rate, int32_t width, int32_t height,
                         const std::string& shutterText) {
  SetValue(custom, rate, width, height, shutterText);
}

CamFszParam& CamFszParam::operator=(const CamFszParam& other) {
  if (this == &other) return *this;
  custom = other.custom;
  rateText = other.rateText;
  sizeText = other.sizeText;
  rate = other.rate;
  width = other.width;
  height = other.height;
  shutterText = other.shutterText;
  return *this;
}

bool CamFszParam::operator==(const CamFszParam& other) const {
  return custom == other.custom && rateText == other.rateText && sizeText == other.sizeText &&
         rate == other.rate && width == other.width && height == other.height &&
         shutterText == other.shutterText;
}

bool CamFszParam::SetText(int customFlag, const std::string& rateValue,
                          const std::string& sizeValue, const std::string& shutter) {
  custom = customFlag;
  rateText = rateValue;
  sizeText = sizeValue;
  shutterText = shutter;
  rate = DecimalPrefix(rateText);
  ScanSizeText(sizeText, width, height);
  return true;
}

bool CamFszParam::SetValue(int customFlag, int32_t rateValue, int32_t widthValue,
                           int32_t heightValue, const std::string& shutter) {
  custom = customFlag;
  rate = rateValue;
  width = widthValue;
  height = heightValue;
  shutterText = shutter;
  rateText = std::to_string(rate);
  sizeText = SizeText(width, height);
  return true;
}

bool CamFszParam::ReadFrom(CDevCtlDoc* doc) {
  if (doc == nullptr) return false;
  const std::string shutter = doc->GetRecShutterText();
  if (doc->IsCustomFrameSizeMode()) {
    int32_t r = 0, w = 0, h = 0;
    doc->GetCustomFrameSize(r, w, h);
    SetValue(1, r, w, h, shutter);
  } else {
    SetText(0, doc->GetRecRateText(), doc->GetFrameSizeText(), shutter);
  }
  return true;
}

bool CamFszParam::ReadCustomFrom(CDevCtlDoc* doc) {
  if (doc == nullptr) return false;
  const std::string shutter = doc->GetRecShutterText();
  int32_t r = 0, w = 0, h = 0;
  doc->GetCustomFrameSize(r, w, h);
  SetValue(1, r, w, h, shutter);
  return true;
}

bool CamFszParam::ApplyTo(CDevCtlDoc* doc) const {
  if (doc == nullptr) return true;
  CamFszParam present;
  present.ReadFrom(doc);
  if (present == *this) return true;
  if (custom == 1) return doc->SetCustomFrame(rate, width, height, true);
  return doc->SetRecFrameRateAndSize(rateText, sizeText) != 0;
}

bool CamFszParam::ApplyShutterTo(CDevCtlDoc* doc) const {
  if (doc == nullptr) return true;
  return doc->SetShutterText(shutterText) != 0;
}

bool CamFszParam::AdjustCustom(int depth, CamFszParam& out) const {
  int32_t widthStep = 0, heightStep = 0;
  GetFszStep(depth, widthStep, heightStep);
  // A depth without steps keeps its size.
  if (IsFszAreaAligned(depth, sizeText) || widthStep == 0 || heightStep == 0) {
    out = *this;
    return false;
  }
  const int32_t w = std::clamp(widthStep * (width / widthStep), widthStep, kCustomMaxWidth);
  const int32_t h = std::clamp(heightStep * (height / heightStep), heightStep, kCustomMaxHeight);
  const int32_t maximum = static_cast<int32_t>(
      std::min<uint32_t>(RateQv8(static_cast<uint16_t>(w), static_cast<uint16_t>(h), false),
                         INT32_MAX));
  out.SetValue(1, std::min(rate, maximum), w, h, shutterText);
  return out != *this;
}

bool CamFszParam::AdjustStandard(CDevCtlDoc* doc, int depth, CamFszParam& out) const {
  if (doc == nullptr || !doc->HasTrigSync()) return false;
  CIFSZDataManeger table;
  LoadFszTable(doc->GetFrameSizeListText(), table, nullptr);
  const int id = table.FindId(rate, sizeText);
  CIFSZData present;
  table.GetByIndex(id, present);
  if (IsFszAreaAligned(depth, sizeText)) {
    out = *this;
    return false;
  }
  std::vector<CIFSZData> sameRate;
  table.GetRecordsOfRate(rate, sameRate);
  const CIFSZData* chosen = nullptr;
  const auto at = std::find(sameRate.begin(), sameRate.end(), present);
  const bool presentFound = at != sameRate.end();
  if (presentFound) {
    for (auto it = at + 1; it != sameRate.end() && chosen == nullptr; ++it) {
      if (IsFszAreaAligned(depth, it->sizeText)) chosen = &*it;
    }
    for (auto it = at; it != sameRate.begin() && chosen == nullptr;) {
      --it;
      if (IsFszAreaAligned(depth, it->sizeText)) chosen = &*it;
    }
  }
  std::vector<CIFSZData> lower;
  if (chosen == nullptr) {
    std::vector<int32_t> rates;
    table.GetDistinctRates(rates);
    const auto current = std::find(rates.rbegin(), rates.rend(), rate);
    if (current != rates.rend()) {
      for (auto it = current + 1; it != rates.rend() && chosen == nullptr; ++it) {
        lower.clear();
        table.GetRecordsOfRate(*it, lower);
        for (const CIFSZData& record : lower) {
          if (IsFszAreaAligned(depth, record.sizeText)) {
            chosen = &record;
            break;
          }
        }
      }
    }
  }
  // Nothing usable at a lower rate either: the present record stays.
  if (chosen == nullptr) {
    if (!presentFound) {
      out = *this;
      return false;
    }
    chosen = &*at;
  }
  out = *this;
  out.SetText(0, chosen->rateText, chosen->sizeText, shutterText);
  return true;
}

bool CamFszParam::Adjust(CDevCtlDoc* doc, int depth, CamFszParam& out) const {
  if (depth == 0 && doc != nullptr) depth = DecimalPrefix(doc->GetDepthText());
  if (custom == 1) return AdjustCustom(depth, out);
  return AdjustStandard(doc, depth, out);
}

// ---- lists ----

void TrigSyncFszList::Add(CDevCtlDoc* doc, const CamFszParamTrigSync& before,
                          const CamFszParamTrigSync& after) {
  entries_.push_back(TrigSyncFszEntry{doc, before, after});
}

bool TrigSyncFszList::IsChanged(int index) const {
  if (index < 0 || index >= GetCount()) return false;
  const TrigSyncFszEntry& entry = entries_[static_cast<size_t>(index)];
  return entry.before != entry.after;
}

CDevCtlDoc* TrigSyncFszList::GetDoc(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return entries_[static_cast<size_t>(index)].doc;
}

const CamFszParamTrigSync* TrigSyncFszList::GetAfter(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return &entries_[static_cast<size_t>(index)].after;
}

bool TrigSyncFszList::ApplyChanged(std::vector<CDevCtlDoc*>& changed) const {
  bool all = true;
  for (const TrigSyncFszEntry& entry : entries_) {
    if (entry.before == entry.after || entry.doc == nullptr) continue;
    const CamFszParam& after = entry.after;
    const bool ok = after.custom == 1
                        ? entry.doc->SetCustomFrame(after.rate, after.width, after.height, true)
                        : entry.doc->SetRecFrameRateAndSize(after.rateText, after.sizeText) != 0;
    if (ok) {
      changed.push_back(entry.doc);
    } else {
      all = false;
    }
  }
  return all;
}

// ---- one camera ----

bool OneCamFszParam::Read() {
  current.ReadFrom(doc);
  if (current.custom == 1) {
    customFrame = current;
  } else {
    customFrame.ReadCustomFrom(doc);
  }
  if (doc != nullptr) {
    trecRateText = doc->GetTrecRateText();
    triggerValue = doc->GetTriggerValue();
  }
  return true;
}

bool OneCamFszParam::Apply() {
  if (doc == nullptr) return true;
  bool all = true;
  if (current.custom == 0) all = customFrame.ApplyTo(doc) && all;
  all = current.ApplyTo(doc) && all;
  all = current.ApplyShutterTo(doc) && all;
  if (doc->SetTrecRate(trecRateText) == 0 && !IsAbsentText(trecRateText)) all = false;
  if (doc->SetTriggerValue(triggerValue) == 0) all = false;
  return all;
}

bool QVTRecParam::ReadFrom(CDevCtlDoc* source) {
  if (source == nullptr) return false;
  trecSwitchText = source->GetTrecSwText();
  trecRateText = source->GetTrecRateText();
  return true;
}

bool QVTRecParam::Apply() const {
  if (doc == nullptr) return false;
  bool all = true;
  if (doc->SetTrecRate(trecRateText) == 0 && !IsAbsentText(trecRateText)) all = false;
  if (doc->SetTrecSwitch(trecSwitchText) == 0 && !IsAbsentText(trecSwitchText)) all = false;
  return all;
}

// ---- snapshots ----

QVCancelFszParam::QVCancelFszParam(const std::vector<CDevCtlDoc*>& documents) {
  for (CDevCtlDoc* doc : documents) {
    if (doc == nullptr || !doc->IsQvModel()) continue;
    cameras_.emplace_back(doc);
    cameras_.back().Read();
    trec_.emplace_back(doc);
  }
}

bool QVCancelFszParam::Refresh() {
  for (OneCamFszParam& camera : cameras_) camera.Read();
  return true;
}

bool QVCancelFszParam::IsUnchanged(int index) const {
  if (index < 0 || index >= GetCount()) return false;
  const OneCamFszParam& snap = cameras_[static_cast<size_t>(index)];
  const QVTRecParam& trec = trec_[static_cast<size_t>(index)];
  CDevCtlDoc* doc = snap.doc;
  if (doc == nullptr) return true;
  std::string size = doc->GetFrameSizeText();
  std::string rate = doc->GetRecRateText();
  int32_t customRate = 0, customWidth = 0, customHeight = 0;
  doc->GetCustomFrameSize(customRate, customWidth, customHeight);
  const std::string trecRate = doc->GetTrecRateText();
  const std::string trecSwitch = doc->GetTrecSwText();
  if (size.find('*') == std::string::npos) {
    if (SizeText(customWidth, customHeight) != snap.customFrame.sizeText) return false;
    if (std::to_string(customRate) != snap.customFrame.rateText) return false;
  } else {
    size = WithoutStars(size);
    rate = WithoutStars(rate);
  }
  return size == snap.current.sizeText && rate == snap.current.rateText &&
         trecRate == trec.trecRateText && trecSwitch == trec.trecSwitchText;
}

bool QVCancelFszParam::FindStraddlingFix(int32_t& rate, int32_t& width, int32_t& height) const {
  for (const OneCamFszParam& camera : cameras_) {
    CDevCtlDoc* doc = camera.doc;
    if (doc == nullptr || !doc->HasWFrame() || !doc->IsWFrameOn()) continue;
    const CamFszParam& snap = camera.current;
    if (snap.custom != 0 || snap.width < kStraddlingWidth || snap.height < kStraddlingHeight ||
        snap.rate < kStraddlingRate) {
      continue;
    }
    const CamFszParam& registers = camera.customFrame;
    if (registers.width >= kStraddlingWidth && registers.height >= kStraddlingHeight &&
        registers.rate >= kStraddlingRate) {
      continue;
    }
    width = std::max(registers.width, kStraddlingWidth);
    height = std::max(registers.height, kStraddlingHeight);
    const int64_t maximum = RateQv8(static_cast<uint16_t>(width), static_cast<uint16_t>(height), true);
    int64_t r = std::min<int64_t>(std::max(registers.rate, kStraddlingRate), maximum);
    rate = static_cast<int32_t>(r - r % 2);
    return true;
  }
  return false;
}

bool QVCancelFszParam::ApplyCustomToQv8(int32_t rate, int32_t width, int32_t height) {
  bool all = true;
  for (OneCamFszParam& camera : cameras_) {
    if (!camera.doc->IsQv8()) continue;
    camera.doc->SetWaitCursor(true);
    if (!camera.doc->SetCustomFrame(rate, width, height, true)) all = false;
    camera.doc->SetWaitCursor(false);
  }
  return all;
}

bool QVCancelFszParam::FixForStraddling() {
  int32_t rate = 0, width = 0, height = 0;
  if (!FindStraddlingFix(rate, width, height)) return false;
  return ApplyCustomToQv8(rate, width, height);
}

bool QVCancelFszParam::Restore() {
  CSameDataCheckStr seen;
  bool all = true;
  for (int i = 0; i < GetCount(); ++i) {
    CDevCtlDoc* doc = cameras_[static_cast<size_t>(i)].doc;
    if (doc == nullptr) continue;
    if (!seen.Add(doc->GetCidText(), doc->GetDeviceTypeText())) continue;
    if (IsUnchanged(i)) continue;
    if (doc->GetWFrameText() == "ON") doc->SetTrecSwitch("ON");
    if (!cameras_[static_cast<size_t>(i)].Apply()) all = false;
    if (!trec_[static_cast<size_t>(i)].Apply()) all = false;
  }
  return all;
}

QVCancelTRecParam::QVCancelTRecParam(const std::vector<CDevCtlDoc*>& documents) {
  for (CDevCtlDoc* doc : documents) {
    if (doc->IsQv8()) items_.emplace_back(doc);
  }
}

bool QVCancelTRecParam::Refresh() {
  for (QVTRecParam& item : items_) item.Read();
  return true;
}

}  // namespace pelmora
