#include "pelmora/camparam/FrameSizeTable.h"

#include <algorithm>
#include <cstdlib>

#include "common/ErrorLog.h"
#include "pelmora/camparam/FszRules.h"

namespace pelmora {
namespace {

constexpr size_t kRecordFields = 8;
constexpr int32_t kStraddlingMinRate = 100;

// Leading digits (with a sign) as a decimal number; 0 without digits; saturates.
int32_t Decimal(std::string_view text) {
  size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  int64_t n = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    n = std::min<int64_t>(n * 10 + (text[pos++] - '0'), int64_t{INT32_MAX} + 1);
  }
  if (negative) n = -n;
  return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

std::vector<std::string> SplitAtBlanks(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t blank = text.find(' ', start);
    if (blank == std::string::npos) {
      fields.push_back(text.substr(start));
      return fields;
    }
    fields.push_back(text.substr(start, blank - start));
    start = blank + 1;
  }
}

// Width and height of a size text split at its first "x"; false without "x".
bool SplitSize(const std::string& size, int32_t& width, int32_t& height) {
  const size_t x = size.find('x');
  if (x == std::string::npos) return false;
  width = Decimal(std::string_view(size).substr(0, x));
  height = Decimal(std::string_view(size).substr(x + 1));
  return true;
}

bool Contains(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

// ---- CIFSZData ----

CIFSZData::CIFSZData(const std::string& source) : rate(0) {
  const std::vector<std::string> fields = SplitAtBlanks(source);
  if (fields.size() != kRecordFields) throw CIFSZFormatError();
  id = Decimal(fields[0]);
  rate = Decimal(fields[1]);
  rateText = fields[2];
  sizeText = fields[3];
  value5 = Decimal(fields[4]);
  height = Decimal(fields[5]);
  width = Decimal(fields[6]);
  value8 = Decimal(fields[7]);
  text = source;
}

CIFSZData& CIFSZData::operator=(const CIFSZData& other) {
  if (this == &other) return *this;
  id = other.id;
  rate = other.rate;
  rateText = other.rateText;
  sizeText = other.sizeText;
  value5 = other.value5;
  height = other.height;
  width = other.width;
  value8 = other.value8;
  text = ToText();
  return *this;
}

bool CIFSZData::operator==(const CIFSZData& other) const {
  return id == other.id && rate == other.rate && rateText == other.rateText &&
         sizeText == other.sizeText && value5 == other.value5 && height == other.height &&
         width == other.width && value8 == other.value8;
}

std::string CIFSZData::ToText() const {
  return std::to_string(id) + " " + std::to_string(rate) + " " + rateText + " " + sizeText +
         " " + std::to_string(value5) + " " + std::to_string(height) + " " +
         std::to_string(width) + " " + std::to_string(value8);
}

// ---- CIFSZDataManeger ----

bool CIFSZDataManeger::IsRateUsable(int32_t, const std::string&) const { return true; }
bool CIFSZDataManeger::IsSizeUsable(int32_t, const std::string&) const { return true; }
bool CIFSZDataManeger::IsPairUsable(int32_t rate, const std::string& size) const {
  return IsRateOk(rate) && IsSizeOk(size);
}
bool CIFSZDataManeger::IsRateOk(int32_t) const { return true; }
bool CIFSZDataManeger::RateHasUsableSize(int32_t) const { return true; }
bool CIFSZDataManeger::IsSizeOk(const std::string&) const { return true; }
bool CIFSZDataManeger::SizeHasUsableRate(const std::string&) const { return true; }

void CIFSZDataManeger::Clear() {
  byRate_.clear();
  all_.clear();
}

bool CIFSZDataManeger::AddOrUpdate(const CIFSZData& record, bool markCustom) {
  CIFSZData copy(record);
  if (markCustom) {
    copy.rateText += "*";
    copy.sizeText += "*";
  }
  std::vector<CIFSZData>& list = byRate_[copy.rate];
  for (CIFSZData& entry : list) {
    if (entry.id == copy.id) {
      entry = record;
      return true;
    }
  }
  list.push_back(copy);
  all_.push_back(copy);
  return true;
}

int CIFSZDataManeger::FindId(int32_t rate, const std::string& sizeText) const {
  if (sizeText.find('*') != std::string::npos) return 0;
  const auto it = byRate_.find(rate);
  if (it == byRate_.end()) return 0;
  for (const CIFSZData& entry : it->second) {
    if (entry.sizeText == sizeText && entry.id != 0) return entry.id;
  }
  return 0;
}

bool CIFSZDataManeger::GetByIndex(int index, CIFSZData& out) const {
  if (index < 0 || static_cast<size_t>(index) >= all_.size()) return false;
  out = all_[static_cast<size_t>(index)];
  return true;
}

bool CIFSZDataManeger::GetRecordsOfRate(int32_t rate, std::vector<CIFSZData>& out) const {
  for (const CIFSZData& entry : all_) {
    if (entry.rate == rate) out.push_back(entry);
  }
  return true;
}

bool CIFSZDataManeger::GetDistinctRates(std::vector<int32_t>& out) const {
  int32_t last = 0;
  for (size_t i = 1; i < all_.size(); ++i) {
    if (all_[i].rate != last) {
      out.push_back(all_[i].rate);
      last = all_[i].rate;
    }
  }
  return true;
}

int CIFSZDataManeger::FindNearestId(const std::string& rateText, const std::string& sizeText,
                                    bool keepRate) const {
  const int32_t rate = Decimal(rateText);
  const auto it = byRate_.find(rate);
  if (it != byRate_.end()) {
    for (const CIFSZData& entry : it->second) {
      if (entry.sizeText != sizeText) continue;
      if (keepRate ? IsSizeUsable(rate, sizeText) : IsRateUsable(rate, sizeText)) return entry.id;
      break;
    }
  }
  int32_t w = 0, h = 0;
  if (!SplitSize(sizeText, w, h)) w = h = 0;

  const CIFSZData* best = nullptr;
  int64_t bestDistance = 0;
  for (const CIFSZData& entry : all_) {
    if (keepRate) {
      if (entry.rate != rate || !IsSizeUsable(entry.rate, entry.sizeText)) continue;
      const int64_t d = std::llabs(static_cast<int64_t>(w) - entry.width);
      bool replace = best == nullptr || d < bestDistance;
      if (best != nullptr && d == bestDistance) {
        replace = entry.width == best->width ? entry.height == h
                                             : d != 0 && entry.width < best->width;
      }
      if (replace) {
        best = &entry;
        bestDistance = d;
      }
    } else {
      if (entry.width != w || entry.height != h || !IsRateUsable(entry.rate, entry.sizeText)) {
        continue;
      }
      const int64_t d = std::llabs(static_cast<int64_t>(rate) - entry.rate);
      if (best == nullptr || d < bestDistance || (d == bestDistance && entry.rate < best->rate)) {
        best = &entry;
        bestDistance = d;
      }
    }
  }
  return best == nullptr ? -1 : best->id;
}

bool CIFSZDataManeger::GetRateTexts(std::vector<std::string>& out) const {
  out.clear();
  for (const auto& [rate, list] : byRate_) {
    if (list.empty()) continue;
    const CIFSZData& first = list.front();
    if (!IsRateUsable(first.rate, first.sizeText)) continue;
    out.push_back(first.rateText);
    if (first.rateText.find('*') != std::string::npos && list.size() > 1) {
      out.push_back(list[1].rateText);
    }
  }
  return !out.empty();
}

bool CIFSZDataManeger::GetRateTextsOfSize(const std::string& sizeText,
                                          std::vector<std::string>& out) const {
  out.clear();
  for (const auto& [rate, list] : byRate_) {
    for (const CIFSZData& entry : list) {
      if (entry.sizeText != sizeText || Contains(out, entry.rateText)) continue;
      if (IsRateUsable(entry.rate, sizeText)) out.push_back(entry.rateText);
    }
  }
  return !out.empty();
}

bool CIFSZDataManeger::GetSizeTexts(std::vector<std::string>& out) const {
  out.clear();
  for (const auto& [rate, list] : byRate_) {
    for (const CIFSZData& entry : list) {
      if (Contains(out, entry.sizeText)) continue;
      if (IsSizeUsable(entry.rate, entry.sizeText)) out.push_back(entry.sizeText);
    }
  }
  return !out.empty();
}

bool CIFSZDataManeger::GetSizeTextsOfRate(int32_t rate, std::vector<std::string>& out) const {
  out.clear();
  const auto it = byRate_.find(rate);
  if (it == byRate_.end() || it->second.empty()) return false;
  for (const CIFSZData& entry : it->second) {
    if (IsSizeUsable(entry.rate, entry.sizeText)) out.push_back(entry.sizeText);
  }
  return true;
}

// ---- frame straddling ----

bool CIFSZDataManager4PIV::IsRateUsable(int32_t rate, const std::string& size) const {
  if (strict_ != 0) {
    int32_t w = 0, h = 0;
    ScanSizeText(size, w, h);
    return rate > 0 && IsStraddlingRateValid(static_cast<uint32_t>(rate), w, h);
  }
  return IsRateOk(rate) && RateHasUsableSize(rate);
}

bool CIFSZDataManager4PIV::IsSizeUsable(int32_t rate, const std::string& size) const {
  if (strict_ != 0) return IsRateUsable(rate, size);
  return IsSizeOk(size) && SizeHasUsableRate(size);
}

bool CIFSZDataManager4PIV::IsPairUsable(int32_t rate, const std::string& size) const {
  return IsRateUsable(rate, size);
}

bool CIFSZDataManager4PIV::IsRateOk(int32_t rate) const { return rate >= kStraddlingMinRate; }

bool CIFSZDataManager4PIV::RateHasUsableSize(int32_t rate) const {
  const auto it = byRate_.find(rate);
  if (it == byRate_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [this](const CIFSZData& entry) { return IsSizeOk(entry.sizeText); });
}

bool CIFSZDataManager4PIV::IsSizeOk(const std::string& size) const {
  int32_t w = 0, h = 0;
  return SplitSize(size, w, h) && w > 639 && h > 479;
}

bool CIFSZDataManager4PIV::SizeHasUsableRate(const std::string& size) const {
  return std::any_of(all_.begin(), all_.end(), [&](const CIFSZData& entry) {
    return entry.sizeText == size && IsRateOk(entry.rate);
  });
}

// ---- trigger reset ----

bool CIFSZDataManager4TrigSync::IsRateUsable(int32_t rate, const std::string&) const {
  return IsRateOk(rate) && RateHasUsableSize(rate);
}

bool CIFSZDataManager4TrigSync::IsSizeUsable(int32_t, const std::string& size) const {
  return IsSizeOk(size) && SizeHasUsableRate(size);
}

bool CIFSZDataManager4TrigSync::IsPairUsable(int32_t rate, const std::string& size) const {
  return IsRateOk(rate) && IsSizeOk(size);
}

bool CIFSZDataManager4TrigSync::RateHasUsableSize(int32_t rate) const {
  const auto it = byRate_.find(rate);
  if (it == byRate_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [this](const CIFSZData& entry) { return IsSizeOk(entry.sizeText); });
}

bool CIFSZDataManager4TrigSync::IsSizeOk(const std::string& size) const {
  int32_t w = 0, h = 0;
  if (!SplitSize(size, w, h)) return false;
  return static_cast<int64_t>(w) * h % GetFszAreaUnit(GetDepth()) == 0;
}

// ---- loading ----

bool LoadFszTable(const std::string& tableText, CIFSZDataManeger& manager,
                  CPelmoraErrLog* errorLog) {
  size_t start = 0;
  while (start <= tableText.size()) {
    size_t comma = tableText.find(',', start);
    if (comma == std::string::npos) comma = tableText.size();
    const std::string piece = tableText.substr(start, comma - start);
    if (!piece.empty()) {
      try {
        manager.AddOrUpdate(CIFSZData(piece), false);
      } catch (const CIFSZFormatError& error) {
        manager.Clear();
        if (errorLog != nullptr) {
          errorLog->Write(CPelmoraErrLog::AppEntry(
              "Error", std::string("frame-size table: ") + error.what() + " (" +
                           std::to_string(start) + ")"));
        }
        return false;
      }
    }
    start = comma + 1;
  }
  return true;
}

}  // namespace pelmora
