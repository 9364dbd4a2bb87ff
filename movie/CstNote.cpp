#include "movie/CstNote.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/vfw/riff.h"
#include "platform/window/MessageBox.h"

namespace movie::CstNote {

using platform::vfw::GetLE16;
using platform::vfw::GetLE32;
using platform::vfw::PutLE32;

size_t TypeSize(uint16_t type) {
  switch (type) {
    case 1: case 2: case 6: case 7: return 1;
    case 3: case 8: return 2;
    case 4: case 9: case 11: return 4;
    case 5: case 10: case 12: return 8;
    default: return 0;
  }
}

void AppendEntry(Bytes& out, uint16_t tag, uint16_t type, uint32_t count, const void* values) {
  platform::vfw::AppendLE16(out, tag);
  platform::vfw::AppendLE16(out, type);
  platform::vfw::AppendLE32(out, count);
  platform::vfw::AppendBytes(out, values, count * TypeSize(type));
}

void AppendLongEntry(Bytes& out, uint16_t tag, int32_t value) {
  uint8_t v[4];
  PutLE32(v, static_cast<uint32_t>(value));
  AppendEntry(out, tag, 9, 1, v);
}

void AppendTextEntry(Bytes& out, uint16_t tag, const std::string& text) {
  std::string z = text;
  z.push_back('\0');
  AppendEntry(out, tag, 2, static_cast<uint32_t>(z.size()), z.data());
}

namespace {

// One entry within [p, end): false when its header or values run past the end or its type is
// unknown.
struct Entry {
  uint16_t tag = 0;
  uint16_t type = 0;
  uint32_t count = 0;
  const uint8_t* values = nullptr;
  size_t size = 0;  // header + values
};

enum class EntryStatus { kOk, kShort, kBadType };

EntryStatus ReadEntry(const uint8_t* p, const uint8_t* end, Entry& e) {
  if (end - p < 8) return EntryStatus::kShort;
  e.tag = GetLE16(p);
  e.type = GetLE16(p + 2);
  e.count = GetLE32(p + 4);
  const size_t unit = TypeSize(e.type);
  if (unit == 0) return EntryStatus::kBadType;
  const uint64_t bytes = static_cast<uint64_t>(e.count) * unit;
  if (bytes > static_cast<uint64_t>(end - p - 8)) return EntryStatus::kShort;
  e.values = p + 8;
  e.size = 8 + static_cast<size_t>(bytes);
  return EntryStatus::kOk;
}

std::string EntryText(const Entry& e) {
  const auto* c = reinterpret_cast<const char*>(e.values);
  return std::string(c, strnlen(c, e.count));
}

int32_t EntryLong(const Entry& e) {
  if (e.count == 0) return 0;
  if (TypeSize(e.type) == 4) return static_cast<int32_t>(GetLE32(e.values));
  if (TypeSize(e.type) == 2) return static_cast<int16_t>(GetLE16(e.values));
  return e.values[0];
}

std::string Format2(int v) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

bool IsNumber(const std::string& s) {
  if (s.empty()) return false;
  size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

int Digits(const std::string& s, size_t at, size_t n) {
  int v = 0;
  for (size_t i = at; i < at + n && i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

}  // namespace

// ---- Note ----

Note::Note() : items_(10) {}

void Note::SetItem(int number, const std::string& text) {
  if (number < 1 || number > 10) return;
  if (items_.size() < 10) items_.resize(10);
  items_[number - 1] = text;
}

void Note::SetYear(int year) {
  year_ = year < 1990 || year > 9999 ? 1990 : year;
  char b[16];
  std::snprintf(b, sizeof b, "%04d", year_);
  yearText_ = b;
}
void Note::SetMonth(int month) {
  month_ = month < 1 || month > 12 ? 1 : month;
  monthText_ = Format2(month_);
}
void Note::SetDay(int day) {
  day_ = day < 1 || day > 31 ? 1 : day;
  dayText_ = Format2(day_);
}
void Note::SetHour(int hour) {
  hour_ = hour < 0 || hour > 23 ? 0 : hour;
  hourText_ = Format2(hour_);
}
void Note::SetMinute(int minute) {
  minute_ = minute < 0 || minute > 59 ? 0 : minute;
  minuteText_ = Format2(minute_);
}

void Note::Reset(size_t recordCount) {
  records_.assign(recordCount, Record{});
  values_.assign(recordCount, std::string());
  choices_.clear();
  title_.clear();
  items_.assign(10, std::string());
}

void Note::ResetDefault() {
  payload_.clear();
  Reset(9);
}

bool Note::Parse(const uint8_t* payload, size_t length) {
  payload_.assign(payload, payload + (payload == nullptr ? 0 : length));
  const uint8_t* p = payload_.data();
  const uint8_t* end = p + payload_.size();
  Entry first, count;
  if (payload_.size() <= 20 || ReadEntry(p, end, first) != EntryStatus::kOk ||
      first.tag != kTagNoteMagic || ReadEntry(p + first.size, end, count) != EntryStatus::kOk) {
    const Bytes keep = payload_;
    ResetDefault();
    payload_ = keep;
    return false;
  }
  const int32_t declared = EntryLong(count);
  const bool tooMany = declared > static_cast<int32_t>(kMaxRecords);
  Reset(declared >= 1 && !tooMany ? static_cast<size_t>(declared) : 9);
  bool ok = !tooMany;
  bool ended = false;
  Record current;
  const uint8_t* q = p + 24 <= end ? p + 24 : end;
  while (ok && q < end) {
    Entry e;
    const EntryStatus s = ReadEntry(q, end, e);
    if (s != EntryStatus::kOk) {
      if (s == EntryStatus::kBadType) platform::window::messageBox("unknown tag type into NOTE.");
      ok = false;
      break;
    }
    q += e.size;
    switch (e.tag) {
      case kTagFirstText: current.first = EntryText(e); break;
      case kTagSecondText: current.second = EntryText(e); break;
      case kTagValue: current.value = EntryText(e); break;
      case kTagRecordMark: break;
      case kTagRecordIndex: {
        const int32_t index = EntryLong(e);
        if (index >= 0 && static_cast<size_t>(index) < records_.size()) {
          if (index == 1 && current.value.size() > 18) current.value.resize(18);
          if (index == 3 && current.value.size() > 10) current.value.resize(10);
          records_[index] = current;
          values_[index] = current.value;
        }
        current = Record{};
        break;
      }
      case kTagNoteEnd: ended = true; break;
      default:
        platform::window::messageBox("unknown tag type into NOTE.");
        ok = false;
        break;
    }
    if (ended) break;
  }
  if (!ok || !ended) {
    const Bytes keep = payload_;
    ResetDefault();
    payload_ = keep;
    return false;
  }
  Derive();
  return true;
}

void Note::Derive() {
  const size_t n = records_.size();
  if (n > 0) {
    const std::string& v = records_[0].value;
    const char c = v.empty() ? '0' : v[0];
    codeText_ = (c >= '1' && c <= '9') || (c >= 'A' && c <= 'Z') ? std::string(1, c) : "0";
  }
  if (n > 2) {
    const std::string& v = records_[2].value;
    number_ = IsNumber(v) ? std::atoi(v.c_str()) : 0;
    const std::string& s = records_[2].second;
    const size_t combo = s.find("Combo:");
    if (combo != std::string::npos && s.size() - (combo + 6) >= 2) {
      std::string rest = s.substr(combo + 6);
      size_t start = 0, comma;
      while ((comma = rest.find(',', start)) != std::string::npos) {
        std::string choice = rest.substr(start, comma - start);
        choice.erase(0, choice.find_first_not_of(' '));
        choices_.push_back(choice);
        start = comma + 1;
      }
    }
  }
  if (n > 5) {
    const std::string& v = records_[5].value;
    const size_t crlf = v.find("\r\n");
    items_.assign(10, std::string());
    itemText_.clear();
    if (crlf == std::string::npos) {
      title_ = v.substr(0, 40);
    } else {
      title_ = v.substr(0, std::min<size_t>(crlf, 40));
      std::string rest = v.substr(crlf + 2, 255);
      for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '\r' && i + 1 < rest.size() && rest[i + 1] == '\n') {
          itemText_.push_back(' ');
          ++i;
        } else if (rest[i] == '\r' || rest[i] == '\n') {
          itemText_.push_back(' ');
        } else {
          itemText_.push_back(rest[i]);
        }
      }
      const std::string& t = itemText_;
      for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '#') continue;
        size_t j = i + 1;
        int number = 0;
        if (t.compare(j, 2, "10") == 0) {
          number = 10;
          j += 2;
        } else if (j < t.size() && t[j] >= '1' && t[j] <= '9') {
          number = t[j] - '0';
          j += 1;
        } else {
          continue;
        }
        const size_t semi = t.find(';', j);
        if (semi == std::string::npos) break;
        std::string item = t.substr(j, semi - j);
        item.erase(0, item.find_first_not_of(' '));
        if (item.find_first_not_of(' ') == std::string::npos) item.clear();
        items_[number - 1] = item.substr(0, 18);
        i = semi;
      }
    }
  }
  if (n > 7) {
    const std::string& v = records_[7].value;
    int y = 1998, mo = 1, d = 1, h = 0, mi = 0;
    if (v.size() >= 16) {
      y = Digits(v, 0, 4);
      mo = Digits(v, 5, 2);
      d = Digits(v, 8, 2);
      h = Digits(v, 11, 2);
      mi = Digits(v, 14, 2);
      if (y < 1990) y = 1998;
      if (mo < 1 || mo > 12) mo = 1;
      if (d < 1 || d > 31) d = 1;
      if (h < 0 || h > 23) h = 0;
      if (mi < 0 || mi > 59) mi = 0;
    }
    SetYear(y);
    SetMonth(mo);
    SetDay(d);
    SetHour(h);
    SetMinute(mi);
  }
  if (n > 8) {
    flag_ = !(records_[8].value.size() > 0 && records_[8].value[0] == '0');
    flagText_ = flag_ ? "1" : "0";
  }
}

Bytes Note::Serialize() {
  if (records_.size() < 9) Reset(9);
  values_.resize(records_.size());
  values_[0] = std::to_string(codeNumber_);
  values_[2] = number_ < 0 ? std::string() : std::to_string(number_);
  values_[8] = flag_ ? "1" : "0";
  char date[64];
  std::snprintf(date, sizeof date, "%04d.%02d.%02d.%02d:%02d", year_, month_, day_, hour_, minute_);
  values_[7] = date;
  std::string items;
  for (int i = 1; i <= 10; ++i) {
    const std::string item = static_cast<size_t>(i - 1) < items_.size() ? items_[i - 1] : std::string();
    items += "#" + std::to_string(i) + " " + item + ";";
  }
  values_[5] = title_ + "\r\n" + items;
  itemText_ = items;
  for (size_t i = 0; i < records_.size(); ++i) records_[i].value = values_[i];
  Bytes out;
  size_t size = 252;
  for (size_t i = 0; i < 9; ++i)
    size += records_[i].first.size() + records_[i].second.size() + records_[i].value.size() + 27;
  out.reserve(size);
  AppendLongEntry(out, kTagNoteMagic, 42);
  AppendLongEntry(out, kTagNoteCount, 9);
  for (int32_t i = 0; i < 9; ++i) {
    AppendTextEntry(out, kTagFirstText, records_[i].first);
    AppendTextEntry(out, kTagSecondText, records_[i].second);
    AppendTextEntry(out, kTagValue, records_[i].value);
    AppendLongEntry(out, kTagRecordMark, 128);
    AppendLongEntry(out, kTagRecordIndex, i);
  }
  AppendLongEntry(out, kTagNoteEnd, 9);
  payload_ = out;
  return out;
}

// ---- Cst ----

Cst::Cst(const std::string& name, int32_t a, int32_t b, int32_t c, int32_t d)
    : name_(name), values_{a, b, c, d} {}

Cst::Cst(const uint8_t* payload, size_t length, size_t recordCount) {
  Parse(payload, length, recordCount);
}

Cst::Cst(const std::string& payloadText, size_t recordCount) {
  Parse(reinterpret_cast<const uint8_t*>(payloadText.data()), payloadText.size(), recordCount);
}

size_t Cst::Parse(const uint8_t* payload, size_t length, size_t recordCount) {
  records_.clear();
  payload_.assign(payload, payload + (payload == nullptr ? 0 : length));
  const uint8_t* p = payload_.data();
  const uint8_t* end = p + payload_.size();
  for (size_t r = 0; r < recordCount && end - p >= static_cast<ptrdiff_t>(kCstHeadSize); ++r) {
    const uint8_t* q = p + kCstHeadSize;
    bool complete = false, stop = false;
    while (!complete) {
      Entry e;
      const EntryStatus s = ReadEntry(q, end, e);
      if (s == EntryStatus::kBadType) platform::window::messageBox("unknown tag type into CST.");
      if (s != EntryStatus::kOk) {
        stop = true;
        break;
      }
      q += e.size;
      complete = e.tag == kTagCstEnd;
    }
    if (stop) break;
    records_.emplace_back(p, q);
    p = q;
  }
  return length;
}

template <typename F>
const uint8_t* Cst::RecordView::Walk(F&& match) const {
  const uint8_t* p = bytes_->data() + kCstHeadSize;
  const uint8_t* end = bytes_->data() + bytes_->size();
  if (bytes_->size() < kCstHeadSize) return nullptr;
  while (p < end) {
    Entry e;
    if (ReadEntry(p, end, e) != EntryStatus::kOk) return nullptr;
    if (match(e)) return p;
    if (e.tag == kTagCstEnd) return nullptr;
    p += e.size;
  }
  return nullptr;
}

const uint8_t* Cst::RecordView::FindEntry(uint16_t tag) const {
  return Walk([tag](const Entry& e) { return e.tag == tag; });
}

Bytes Cst::RecordView::GetEntry(uint16_t tag) const {
  const uint8_t* p = FindEntry(tag);
  if (p == nullptr) return {};
  Entry e;
  ReadEntry(p, bytes_->data() + bytes_->size(), e);
  return Bytes(p, p + e.size);
}

std::string Cst::RecordView::GetText() const {
  const Bytes e = GetEntry(kTagCstText);
  if (e.size() <= 8) return {};
  const auto* c = reinterpret_cast<const char*>(e.data() + 8);
  return std::string(c, strnlen(c, e.size() - 8));
}

namespace {
bool ValueBytes(const Bytes& e, size_t need) { return e.size() >= 8 + need; }
float FloatAt(const uint8_t* p) {
  const uint32_t bits = GetLE32(p);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}
}  // namespace

bool Cst::RecordView::GetFloatPair(uint16_t tag, float& a, float& b) const {
  const Bytes e = GetEntry(tag);
  if (!ValueBytes(e, 8)) return false;
  a = FloatAt(e.data() + 8);
  b = FloatAt(e.data() + 12);
  return true;
}

bool Cst::RecordView::GetShort(uint16_t tag, uint16_t& value) const {
  const Bytes e = GetEntry(tag);
  if (!ValueBytes(e, 2)) return false;
  value = GetLE16(e.data() + 8);
  return true;
}

bool Cst::RecordView::GetFloat(float& value) const {
  const Bytes e = GetEntry(1007);
  if (!ValueBytes(e, 4)) return false;
  value = FloatAt(e.data() + 8);
  return true;
}

bool Cst::RecordView::GetLong(uint32_t& value) const {
  const Bytes e = GetEntry(1009);
  if (!ValueBytes(e, 4)) return false;
  value = GetLE32(e.data() + 8);
  return true;
}

bool Cst::RecordView::SetLong(uint32_t value) {
  const uint8_t* p = FindEntry(1009);
  if (p == nullptr) return false;
  Entry e;
  ReadEntry(p, bytes_->data() + bytes_->size(), e);
  if (e.size < 12) return false;
  PutLE32(bytes_->data() + (p - bytes_->data()) + 8, value);
  return true;
}

uint32_t Cst::RecordView::HeadLong(size_t offset) const {
  return offset + 4 <= bytes_->size() ? GetLE32(bytes_->data() + offset) : 0;
}

uint16_t Cst::RecordView::HeadShort(size_t offset) const {
  return offset + 2 <= bytes_->size() ? GetLE16(bytes_->data() + offset) : 0;
}

}  // namespace movie::CstNote
