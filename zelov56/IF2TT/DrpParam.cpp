#include "zelov56/IF2TT/DrpParam.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <mutex>

#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/TextListUtil.h"

namespace zelov56 {

namespace {

constexpr const char* kSource = "IF2TT\\DrpParam";

std::vector<std::string> Split(const std::string& text, char separator = ' ') {
  std::vector<std::string> pieces;
  ulvo::SplitString(text, separator, pieces, false);
  return pieces;
}

int32_t Decimal(const std::string& text) { return static_cast<int32_t>(std::atol(text.c_str())); }

std::string Trim(const std::string& text) {
  const size_t a = text.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  return text.substr(a, text.find_last_not_of(" \t\r\n") - a + 1);
}

std::string BlockListText(const BlockMap& map, int which) {
  std::string text = std::to_string(map.size());
  char item[160];
  for (const auto& [number, b] : map) {
    const int32_t s = which == 0 ? b.recStart : which == 1 ? b.playStart : b.saveStart;
    const int32_t e = which == 0 ? b.recEnd : which == 1 ? b.playEnd : b.saveEnd;
    std::snprintf(item, sizeof item, "/%d %s %ld..%ld", number, b.time.c_str(), static_cast<long>(s),
                  static_cast<long>(e));
    text += item;
  }
  return text;
}

std::string RecordTimeText(const BlockMap& map) {
  std::string text = std::to_string(map.size());
  for (const auto& [number, b] : map) {
    if (b.recordTime.empty()) return {};
    text += "/" + std::to_string(number) + " " + b.recordTime;
  }
  return text;
}

std::string EventFrameText(const std::map<int32_t, std::string>& map,
                           const std::vector<std::string>& labels) {
  if (map.empty()) return {};
  std::string text = std::to_string(map.size());
  size_t i = 0;
  for (const auto& entry : map) {
    text += "/" + (i < labels.size() ? labels[i] : std::string("?")) + " " + entry.second;
    ++i;
  }
  return text;
}

bool NoneInUse(const BlockMap& map, const std::vector<std::string>& extraStates = {}) {
  return std::none_of(map.begin(), map.end(),
                      [&](const auto& e) { return e.second.InUse(extraStates); });
}

std::string RangeText(int32_t block, int32_t s, int32_t e) {
  char text[64];
  std::snprintf(text, sizeof text, "%d %ld %ld", block, static_cast<long>(s), static_cast<long>(e));
  return text;
}

}  // namespace

// ---- tables ----

const std::vector<int32_t>& CDrpParameter::GeneralIds() { return DrpCatalogue::Wk().general; }
const std::vector<int32_t>& CDrpParameter::LiveIds() { return DrpCatalogue::Wk().live; }
const std::vector<int32_t>& CDrpParameter::RecordImageIds() { return DrpCatalogue::Wk().recordImage; }
const std::vector<int32_t>& CDrpParameter::RecordIds() { return DrpCatalogue::Wk().record; }
const std::vector<int32_t>& CDrpParameter::PlayImageIds() { return DrpCatalogue::Wk().playImage; }
const std::vector<int32_t>& CDrpParameter::PlayIds() { return DrpCatalogue::Wk().play; }

CDrpParameter::CDrpParameter(const DrpCatalogue& catalogue) : m_rules(catalogue) {
  auto text = [&](int32_t id) { AddEntry(ZeloFuncParamS(id, "", 0)); };
  for (int32_t id : catalogue.general) text(id);
  for (int32_t id : catalogue.live) text(id);
  AddEntry(ZeloFuncParamW(1802, 0, 0));
  AddEntry(ZeloFuncParamL(1801, 0, 0));
  AddEntry(ZeloFuncParamL(1803, 0, 0));
  text(1804);
  text(1805);
  for (int32_t id : catalogue.record) text(id);
  for (int32_t id : catalogue.recordImage) text(id);
  for (int32_t id : catalogue.play) text(id);
  for (int32_t id : catalogue.playImage) text(id);
  for (int32_t id : catalogue.extra) text(id);
  for (auto& entry : m_catalogue) entry.second.nStatus = 0;
}

void CDrpParameter::AddEntry(const ZeloFuncParam& entry) {
  m_catalogue.emplace(entry.nParamID, entry);
}

// ---- access ----

ZeloFuncParam CDrpParameter::Find(int32_t id) const {
  std::lock_guard guard(m_lock);
  auto it = m_catalogue.find(id);
  if (it == m_catalogue.end()) throw ZeloParamError(kSource, __LINE__);
  return it->second;
}

bool CDrpParameter::Contains(int32_t id) const {
  std::lock_guard guard(m_lock);
  return m_catalogue.count(id) != 0;
}

std::string CDrpParameter::Text(int32_t id) const {
  std::lock_guard guard(m_lock);
  auto it = m_catalogue.find(id);
  return it == m_catalogue.end() || !it->second.Has(ZFP_TEXT) ? std::string() : it->second.strValue;
}

void CDrpParameter::StoreText(int32_t id, const std::string& text) {
  auto it = m_catalogue.find(id);
  if (it == m_catalogue.end()) return;
  it->second.strValue = text;
  if (it->second.nType == 0) it->second.nType = ZFP_TEXT;
}

void CDrpParameter::StoreStatus(int32_t id, int32_t status) {
  auto it = m_catalogue.find(id);
  if (it != m_catalogue.end()) it->second.nStatus = status;
}

int32_t CDrpParameter::DecimalOf(int32_t id) const {
  auto it = m_catalogue.find(id);
  return it == m_catalogue.end() ? 0 : Decimal(it->second.strValue);
}

void CDrpParameter::Store(const ZeloFuncParam& param) {
  auto it = m_catalogue.find(param.nParamID);
  if (it == m_catalogue.end()) return;
  if (param.nStatus != 0 && param.nStatus != -3)
    it->second.nStatus = param.nStatus;
  else
    it->second = param;
}

// ---- update ----

bool CDrpParameter::Update(const ZeloFuncParam& p) {
  std::lock_guard guard(m_lock);
  if (!m_catalogue.count(p.nParamID)) return true;
  // A failed reply (a status other than 0 and -3) carries no value: only its status is stored.
  // The rules that do not read its text run for it all the same (a new file list or block
  // count starts, the segment texts go, the block maps of a block count that is not a refusal
  // are emptied); those that would build tables or the mode from the text of an error reply
  // do not (an attention answered with an error, for one, must not wipe the mode).
  const bool failed = p.nStatus != 0 && p.nStatus != -3;
  if (failed) {
    switch (p.nParamID) {
      case 1090: case 1653: case 1673: case 1674:  // their own status rules below
      case 1565: case 3032: case 3035: case 3046: case 3095: case 3517: case 3520:
        break;
      case 1566:
        // A piece of the file list that failed adds nothing; it clears the inquiry mark as
        // every piece does where the catalogue says so.
        if (m_rules.fileListPieceClearsMark) StoreStatus(1566, 0);
        else Store(p);
        return true;
      default:
        Store(p);
        return true;
    }
  }
  try {
    switch (p.nParamID) {
      case 4004:
        m_fszTexts.clear();
        m_fsz.ClearRecords();
        m_fsz.expectedCount = static_cast<uint32_t>(p.GetLong());
        break;
      case 4003: {
        const FszRecord record(p.GetText());
        m_fszTexts[static_cast<int32_t>(record.index)] = p.strValue;
        m_fsz.Add(record);
        if (m_fsz.records.size() == m_fsz.expectedCount) {
          std::string joined;
          for (size_t i = 0; i < m_fszTexts.size(); ++i) {
            auto it = m_fszTexts.find(static_cast<int32_t>(i));
            joined += (i ? "," : "") + (it == m_fszTexts.end() ? std::string() : it->second);
          }
          StoreText(4003, joined);
          const auto pieces = Split(m_catalogue.at(2002).strValue);
          if (!pieces.empty()) m_fsz.SetCurrent(Decimal(pieces[0]));
        }
        StoreStatus(4003, 0);
        return true;
      }
      case 1017:
        m_fsz.SetModel(p.GetText());
        break;
      case 1053:
      case 1804: {
        const std::string& text = p.GetText();
        StoreText(1053, text);
        StoreStatus(1053, p.nStatus);
        StoreText(1804, text.find("STOP") != std::string::npos ? "STOP" : "ALWAYS");
        StoreStatus(1804, p.nStatus);
        return true;
      }
      case 1090:
      case 1653:
      case 1673:
      case 1674:
        if (p.nStatus == 4) {
          StoreStatus(p.nParamID, 4);
          return true;
        }
        if (p.Has(ZFP_TEXT) && p.strValue.empty()) {
          StoreStatus(p.nParamID, p.nStatus);
          return true;
        }
        break;
      case 1565:
        m_fileParts.clear();
        StoreText(1566, "");
        break;
      case 1566: {
        const size_t n = static_cast<size_t>(std::max(0, DecimalOf(1565)));
        const auto pieces = Split(p.GetText());
        const int32_t key = pieces.empty() ? 0 : Decimal(pieces[0]);
        m_fileParts.emplace(key, p.strValue);  // a repeated key keeps the first piece
        if (m_fileParts.size() >= n) {
          std::string text;
          for (const auto& part : m_fileParts) text += part.second + "/";
          StoreText(1566, text);
          StoreStatus(1566, 0);
        } else if (m_rules.fileListPieceClearsMark) {
          StoreStatus(1566, 0);  // every piece clears the mark, not only the last
        }
        return true;
      }
      case 1615:
        m_displayParts.clear();
        break;
      case 1616: {
        const size_t n = static_cast<size_t>(std::max(0, DecimalOf(1615)));
        const auto pieces = Split(p.GetText());
        m_displayParts[pieces.empty() ? 0 : Decimal(pieces[0])] = p.strValue;  // the last one stays
        if (m_displayParts.size() == n) {
          std::string text = m_catalogue.at(1615).strValue;
          for (const auto& part : m_displayParts) text += "/" + part.second;
          StoreText(1616, text);
        }
        return true;
      }
      case 2002:
        SplitCurrentSize(p.GetText());
        break;
      case 2502:
        m_fsz.SetCurrent(m_fsz.IndexForRate(Decimal(p.GetText())));
        break;
      case 2503: {
        int width = 0, height = 0;
        std::sscanf(p.GetText().c_str(), "%dx%d", &width, &height);
        m_fsz.SetCurrent(m_fsz.IndexForSize(width, height));
        break;
      }
      case 2514:
        m_fsz.SetCurrent(0);
        break;
      case 3002:
        SplitPlaySize(p.GetText());
        break;
      case 3038: {
        const std::string& text = p.GetText();
        m_burstLinear = text.find("BURST") != std::string::npos &&
                        (m_rules.burstByBurstAlone || text.find("LINEAR") != std::string::npos);
        break;
      }
      case 4005:
        ApplyAttention(CAttention(p.GetText()));
        break;
      case 4006: {
        const CMultiAttentions multi(p.GetText());
        const int index = multi.IndexOfHead(static_cast<uint32_t>(p.nCamHead));
        if (index >= 0) ApplyAttention(multi.attentions[static_cast<size_t>(index)]);
        break;
      }
      default:
        if (UpdateBlocks(p)) return true;
        break;
    }
    Store(p);
  } catch (...) {
    // A value of another type or a malformed text ends the update where it failed.
  }
  return true;
}

void CDrpParameter::SplitCurrentSize(const std::string& text) {
  const auto p = Split(text);
  if (p.size() == 14) {
    StoreText(2514, Trim(p[0]) == "0" ? "TRUE" : "FALSE");
    StoreText(2502, p[2]);
    StoreText(2503, p[3]);
    StoreText(2504, p[4] + "x" + p[5]);
    StoreText(2506, p[6] + "x" + p[7]);
    StoreText(2508, p[8]);
    StoreText(2509, p[9]);
    StoreText(2510, p[10]);
    StoreText(2512, p[12]);
    StoreText(2513, p[13]);
    const int32_t index = Decimal(p[0]);
    if (index >= 0 && static_cast<size_t>(index) < m_fsz.records.size()) m_fsz.SetCurrent(index);
  } else if (p.size() == 1) {
    const int32_t index = Decimal(p[0]);
    m_fsz.SetCurrent(index);
    const FszRecord* found = m_fsz.Record(index);
    const FszRecord record = found ? *found : FszRecord();
    char size[48];
    StoreText(2514, index == 0 ? "TRUE" : "FALSE");
    StoreText(2502, record.first);
    StoreText(2503, record.second);
    std::snprintf(size, sizeof size, "%ldx%ld", static_cast<long>(record.width), static_cast<long>(record.height));
    StoreText(2504, size);
    std::snprintf(size, sizeof size, "%ldx%ld", static_cast<long>(record.width2), static_cast<long>(record.height2));
    StoreText(2506, size);
  }
}

void CDrpParameter::SplitPlaySize(const std::string& text) {
  const auto p = Split(text);
  if (p.size() != 14) return;
  StoreText(3514, Trim(p[0]) == "0" ? "TRUE" : "FALSE");
  StoreText(3502, p[2]);
  StoreText(3503, p[3]);
  StoreText(3504, p[4] + "x" + p[5]);
  StoreText(3506, p[6] + "x" + p[7]);
  StoreText(3508, p[8]);
  StoreText(3512, p[12]);
}

void CDrpParameter::ApplyAttention(const CAttention& a) {
  StoreText(1502, a.mode);
  if (a.low & 0x10000) {
    char text[128];
    std::snprintf(text, sizeof text, "%ld,%ld,%s", static_cast<long>(a.first),
                  static_cast<long>(a.second), a.text.c_str());
    StoreText(3001, text);
  }
}

bool CDrpParameter::UpdateBlocks(const ZeloFuncParam& p) {
  switch (p.nParamID) {
    case 3015:
    case 3096: {
      const bool ns = p.nParamID == 3096;
      StoreStatus(p.nParamID, 0);
      const BlockInfo b(p.GetText(), ns ? 4 : 3);
      if (b.block != 65535) (ns ? m_infoNs : m_info)[b.block] = b;
      if (ns ? IsCompleteInqBlockInfoNs() : IsCompleteInqBlockInfo()) RefreshTexts(-1, ns);
      return true;
    }
    case 3035:
      if (p.nStatus != 10 && p.nStatus != 4) {
        const size_t count = static_cast<size_t>(std::max(0, Decimal(p.GetText())));
        for (BlockMap* map : {&m_info, &m_infoNs, &m_recordTimes, &m_recordTimesNs})
          if (map->size() != count) map->clear();
        if (count < 1) {
          RefreshTexts(-1, false);
          RefreshTexts(-1, true);
        }
      }
      return false;
    case 3032:
    case 3517:
      m_eventFrames.clear();
      StoreText(3517, "");
      return false;
    case 3520:
      m_eventFramesNs.clear();
      StoreText(3520, "");
      return false;
    case 3046:
    case 3095: {
      const bool ns = p.nParamID == 3095;
      const size_t count = static_cast<size_t>(std::max(0, DecimalOf(3035)));
      const auto labels = Split(m_catalogue.at(3032).strValue);
      StoreStatus(p.nParamID, 0);
      if (p.nStatus == 0) {
        BlockMap& times = ns ? m_recordTimesNs : m_recordTimes;
        auto& frames = ns ? m_eventFramesNs : m_eventFrames;
        const BlockInfo b(p.GetText(), ns ? 4 : 3);
        if (b.block >= 0 && static_cast<size_t>(b.block) < count) {
          BlockInfo& entry = times[b.block];
          entry.block = b.block;
          entry.recordTime = b.time;
        } else if (!labels.empty()) {
          frames[b.block] = b.time;
        }
        if (count == times.size()) RefreshTexts(-1, ns);
        if (labels.size() == frames.size()) StoreText(ns ? 3520 : 3517, EventFrameText(frames, labels));
      }
      return true;
    }
    case 3012:
    case 3047: {
      int block = 0;
      long start = 0, end = 0;
      std::sscanf(p.GetText().c_str(), "%d %ld %ld", &block, &start, &end);
      auto apply = [&](BlockMap& map) {
        if (block == -1) {
          for (auto& [n, b] : map) {
            const auto r = ClampRange(static_cast<int32_t>(start), static_cast<int32_t>(end), b.recStart, b.recEnd);
            (p.nParamID == 3012 ? b.playStart : b.saveStart) = r.first;
            (p.nParamID == 3012 ? b.playEnd : b.saveEnd) = r.second;
          }
        } else if (auto it = map.find(block); it != map.end()) {
          (p.nParamID == 3012 ? it->second.playStart : it->second.saveStart) = static_cast<int32_t>(start);
          (p.nParamID == 3012 ? it->second.playEnd : it->second.saveEnd) = static_cast<int32_t>(end);
        }
      };
      apply(m_info);
      if (p.nParamID == 3047) apply(m_infoNs);
      RefreshTexts(block, false);
      RefreshTexts(block, true);
      return false;
    }
    default:
      return false;
  }
}

// ---- block lists ----

void CDrpParameter::RefreshTexts(int32_t block, bool ns) {
  // Without the nanosecond block map its (empty) refresh would overwrite the shared texts.
  if (ns && !m_rules.nanosecondBlocks) return;
  if (block != -1 && !IsMultiBlock()) block = -1;
  const BlockMap& map = ns ? m_infoNs : m_info;
  StoreText(ns ? 3096 : 3015, BlockListText(map, 0));
  StoreText(ns ? 3518 : 3515, BlockListText(map, 1));
  StoreText(ns ? 3519 : 3516, BlockListText(map, 2));
  StoreText(3501, NoneInUse(map, m_rules.extraRecordedStates) ? "1" : "0");
  if (block >= 0 && static_cast<size_t>(block) < map.size()) {
    auto it = map.find(block);
    if (it == map.end() && m_rules.refreshEntersBlock) {
      BlockInfo entered;
      entered.block = block;
      it = (ns ? m_infoNs : m_info).emplace(block, entered).first;
    }
    const BlockInfo b = it == map.end() ? BlockInfo() : it->second;
    StoreText(3012, RangeText(block, b.playStart, b.playEnd));
    StoreText(3047, RangeText(block, b.saveStart, b.saveEnd));
  }
  StoreText(ns ? 3095 : 3046, RecordTimeText(ns ? m_recordTimesNs : m_recordTimes));
}

void CDrpParameter::RefreshBlockTexts(int32_t block) {
  std::lock_guard guard(m_lock);
  RefreshTexts(block, false);
}

void CDrpParameter::RefreshBlockTextsNs(int32_t block) {
  std::lock_guard guard(m_lock);
  RefreshTexts(block, true);
}

void CDrpParameter::ClearBlockInfo() {
  std::lock_guard guard(m_lock);
  ulvo::DebugOutput("ClearBlockInfo()\n");
  m_info.clear();
  m_infoNs.clear();
  StoreText(3015, BlockListText(m_info, 0));
  StoreText(3096, BlockListText(m_infoNs, 0));
  StoreText(3046, RecordTimeText(m_recordTimes));
  StoreText(3095, RecordTimeText(m_recordTimesNs));
  for (int32_t id : {3515, 3518, 3516, 3519}) StoreText(id, "0");
  StoreText(3501, "1");
  StoreText(3012, "0 0 0");
  StoreText(3047, "0 0 0");
}

bool CDrpParameter::IsCompleteInqBlockInfo() const {
  const auto& count = m_catalogue.at(3035).strValue;
  return !count.empty() && m_info.size() >= static_cast<size_t>(std::max(0, Decimal(count)));
}

bool CDrpParameter::IsCompleteInqBlockInfoNs() const {
  const auto& count = m_catalogue.at(3035).strValue;
  return !count.empty() && m_infoNs.size() >= static_cast<size_t>(std::max(0, Decimal(count)));
}

bool CDrpParameter::IsMultiBlock() const {
  return (m_rules.multiBlockByMethod && m_catalogue.at(3038).strValue.find("MULTIM") != std::string::npos) ||
         (!m_burstLinear && DecimalOf(3034) > 1);
}

bool CDrpParameter::NoBlockInUse(const std::vector<std::string>& extraStates) const {
  std::lock_guard guard(m_lock);
  return NoneInUse(m_info, extraStates);
}

bool CDrpParameter::NoBlockInUseNs() const {
  std::lock_guard guard(m_lock);
  return NoneInUse(m_infoNs);
}

void CDrpParameter::SetPlayRange(int32_t block, int32_t start, int32_t end) {
  Update(ZeloFuncParamS(3012, RangeText(block, start, end), 0));
}

void CDrpParameter::SetSaveRange(int32_t block, int32_t start, int32_t end) {
  Update(ZeloFuncParamS(3047, RangeText(block, start, end), 0));
}

BlockInfo CDrpParameter::BlockAt(int32_t block) const {
  std::lock_guard guard(m_lock);
  auto it = m_info.find(block);
  return it == m_info.end() ? BlockInfo() : it->second;
}

BlockInfo CDrpParameter::BlockAtNs(int32_t block) const {
  std::lock_guard guard(m_lock);
  auto it = m_infoNs.find(block);
  return it == m_infoNs.end() ? BlockInfo() : it->second;
}

BlockMap CDrpParameter::Blocks() const {
  std::lock_guard guard(m_lock);
  return m_info;
}

// ---- changes ----

bool CDrpParameter::IsChanged(const ZeloFuncParam& p) const {
  if (p.nParamID == 3001) return true;
  if (p.nParamID == 1502) return false;
  std::lock_guard guard(m_lock);
  auto it = m_catalogue.find(p.nParamID);
  if (it == m_catalogue.end()) return false;
  if (p.nParamID == 1538 || p.nParamID == 4002) return true;
  if ((p.nParamID == 4005 || p.nParamID == 4006 || p.nParamID <= 3999) && p.nStatus == 0) {
    const ZeloFuncParam& stored = it->second;
    switch (stored.nType) {
      case ZFP_BOOL: return stored.GetBool() != p.GetBool();
      case ZFP_LONG: return stored.GetLong() != p.GetLong();
      case ZFP_SHORT: return stored.GetShort() != p.GetShort();
      case ZFP_TEXT: return stored.GetText() != p.GetText();
      default: return true;
    }
  }
  return false;
}

// ---- inquiry marks ----

void CDrpParameter::SetInqEnable(int32_t id, bool on) {
  auto it = m_catalogue.find(id);
  if (it == m_catalogue.end())
    throw ulvoException(kSource, __LINE__, 19, 0,
                        "InqEnable not found ZeloFuncParam. id = " + std::to_string(id));
  it->second.nStatus = on ? -1 : 0;
}

void CDrpParameter::Mark(const std::vector<int32_t>& ids, bool on) {
  for (int32_t id : ids) SetInqEnable(id, on);
}

std::vector<int32_t> CDrpParameter::MarkedIds() const {
  std::lock_guard guard(m_lock);
  std::vector<int32_t> ids;
  for (const auto& [id, e] : m_catalogue)
    if (e.nStatus == -1) ids.push_back(id);
  return ids;
}

void CDrpParameter::EnableInqGeneral() {
  std::lock_guard guard(m_lock);
  Mark(m_rules.general, true);
  Mark(m_rules.generalOff, false);
}

void CDrpParameter::DisableInqGeneralInfo() {
  std::lock_guard guard(m_lock);
  Mark(m_rules.generalSettingsOff, false);
}

void CDrpParameter::EnableInqLive() {
  std::lock_guard guard(m_lock);
  Mark(m_rules.live, true);
  Mark(m_rules.liveOff, false);
}

void CDrpParameter::DisableInqLiveSettings() {
  std::lock_guard guard(m_lock);
  Mark(m_rules.liveSettingsOff, false);
}

void CDrpParameter::EnableInqRecord(bool reload) {
  std::lock_guard guard(m_lock);
  if (reload) {
    m_fszTexts.clear();
    m_fsz.ClearRecords();
  }
  Mark(m_rules.record, true);
  SetInqEnable(reload ? 4004 : 4003, true);
  if (m_rules.recordClearsOtherSizeId) SetInqEnable(reload ? 4003 : 4004, false);
  Mark(m_rules.recordOff, false);
}

void CDrpParameter::EnableInqRecordImage() {
  std::lock_guard guard(m_lock);
  Mark(m_rules.recordImage, true);
}

void CDrpParameter::EnableInqPlay() {
  std::lock_guard guard(m_lock);
  Mark(m_rules.play, true);
  Mark(m_rules.playOff, false);
}

void CDrpParameter::EnableInqPlayImage() {
  std::lock_guard guard(m_lock);
  Mark(m_rules.playImage, true);
}

void CDrpParameter::EnableInqBlockCount() {
  std::lock_guard guard(m_lock);
  Mark(m_rules.blockCountIds, true);
}

void CDrpParameter::EnableInqBlockStatus() {
  std::lock_guard guard(m_lock);
  Mark(m_rules.blockStatusIds, true);
}

void CDrpParameter::EnableInqAttention(bool multi) {
  std::lock_guard guard(m_lock);
  SetInqEnable(multi ? 4006 : 4005, true);
  SetInqEnable(multi ? 4005 : 4006, false);
}

void CDrpParameter::EnableInqRecordAll(bool reload) {
  EnableInqRecord(reload);
  EnableInqRecordImage();
}

void CDrpParameter::EnableInqPlayAll() {
  EnableInqPlay();
  EnableInqPlayImage();
}

void CDrpParameter::EnableInqAll() {
  EnableInqGeneral();
  EnableInqLive();
  EnableInqRecord(true);
  EnableInqRecordImage();
  EnableInqPlay();
  EnableInqPlayImage();
}

// ---- modes and sizes ----

void CDrpParameter::SetModeWait() {
  {
    std::lock_guard guard(m_lock);
    m_savedMode = m_catalogue.at(1502).strValue;
  }
  Update(ZeloFuncParamS(1502, "WAIT", 0));
}

void CDrpParameter::RestoreMode(const std::string& text) {
  std::string mode;
  {
    std::lock_guard guard(m_lock);
    mode = text.empty() ? m_savedMode : text;
  }
  Update(ZeloFuncParamS(1502, mode, 0));
}

int32_t CDrpParameter::FszIndexForSize(int32_t width, int32_t height) const {
  std::lock_guard guard(m_lock);
  return m_fsz.IndexForSize(width, height);
}

int32_t CDrpParameter::FszIndexForRate(int32_t rate) const {
  std::lock_guard guard(m_lock);
  return m_fsz.IndexForRate(rate);
}

// ---- time stamps ----

void CDrpParameter::ClearTimeStamps(bool saveList) {
  std::lock_guard guard(m_lock);
  (saveList ? m_timeStamps2 : m_timeStamps).clear();
}

void CDrpParameter::AddTimeStamp(bool saveList, const CWkTmsData& record) {
  std::lock_guard guard(m_lock);
  (saveList ? m_timeStamps2 : m_timeStamps).push_back(record);
}

std::vector<CWkTmsData> CDrpParameter::GetTimeStamps() const {
  std::lock_guard guard(m_lock);
  return m_timeStamps;
}

std::vector<CWkTmsData> CDrpParameter::GetTimeStamps2() const {
  std::lock_guard guard(m_lock);
  return m_timeStamps2;
}

namespace {

bool LookupIn(const std::vector<CWkTmsData>& table, int32_t block, std::initializer_list<CWkTmsData*> slots,
              std::vector<CWkTmsData>* rest) {
  size_t taken = 0;
  for (const CWkTmsData& r : table) {
    if (r.block != block) continue;
    if (taken < slots.size())
      *slots.begin()[taken] = r;
    else if (rest)
      rest->push_back(r);
    ++taken;
  }
  return taken > 0;
}

}  // namespace

bool CDrpParameter::LookupBlockStamps(int32_t block, CWkTmsData& first, CWkTmsData& second, CWkTmsData& third,
                                      std::vector<CWkTmsData>* rest) const {
  std::lock_guard guard(m_lock);
  return LookupIn(m_timeStamps, block, {&first, &second, &third}, rest);
}

bool CDrpParameter::LookupBlockStamps2(int32_t block, CWkTmsData& first, CWkTmsData& second,
                                       std::vector<CWkTmsData>* rest) const {
  std::lock_guard guard(m_lock);
  return LookupIn(m_timeStamps2, block, {&first, &second}, rest);
}

}  // namespace zelov56
