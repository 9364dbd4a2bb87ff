#include "ulvolib/image/TiffFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <ostream>
#include <stdexcept>
#include <type_traits>

#include "platform/gdi/Dib.h"
#include "ulvolib/Utility/ulvoException.h"
#include "ulvolib/Utility/ulvoFile.h"
#include "ulvolib/image/ReplacingFile.h"
#include "ulvolib/image/YcConverter.h"

namespace ulvo {

namespace gdi = platform::gdi;

namespace {

constexpr size_t kEntryBytes = 12;

void PutU16(uint8_t* p, uint16_t v, bool big) { WriteUInt16(p, v, !big); }
void PutU32(uint8_t* p, uint32_t v, bool big) { WriteUInt32(p, v, !big); }

// A stored value (rational and floating types included) as a whole number: truncated and held
// within +-2^53, where every whole number is exact; not a number gives 0.
int64_t WholeValue(double v) {
  constexpr double kLimit = 9007199254740992.0;
  return v == v ? static_cast<int64_t>(std::clamp(v, -kLimit, kLimit)) : 0;
}

// A stored count or size: a negative value counts as 0.
uint64_t CountValue(double v) { return static_cast<uint64_t>(std::max<int64_t>(WholeValue(v), 0)); }

}  // namespace

// ---- entries ----

uint32_t TiffFile::IFDEntry::GetTypeSize(uint16_t type) {
  switch (type) {
    case kByte: case kAscii: case kSByte: case kUndefined: return 1;
    case kShort: case kSShort: return 2;
    case kLong: case kSLong: case kFloat: return 4;
    case kRational: case kSRational: case kDouble: return 8;
    default: throw ulvoException(__FILE__, __LINE__, 0, 0, "unknown IFD type.");
  }
}

void TiffFile::IFDEntry::WriteEntry(uint8_t out[12], bool bigEndian, uint32_t valueOffset) const {
  PutU16(out, tag, bigEndian);
  PutU16(out + 2, type, bigEndian);
  PutU32(out + 4, Count(), bigEndian);
  std::memset(out + 8, 0, 4);
  if (ByteSize() <= 4)
    WriteValues(out + 8, bigEndian);
  else
    PutU32(out + 8, valueOffset, bigEndian);
}

void TiffFile::IFDEntry::DumpHead(std::ostream& out) const {
  out << "  Code : " << std::hex << tag << std::dec << "\n";
  out << "  Type : " << type << "\n";
  out << "  Size : " << Count() << "\n";
}

namespace {

// How the value types are read, written, shown and counted.
double Number(uint16_t type, char v) {
  return type == TiffFile::kSByte ? static_cast<signed char>(v) : static_cast<unsigned char>(v);
}
double Number(uint16_t type, uint16_t v) { return type == TiffFile::kSShort ? static_cast<int16_t>(v) : v; }
double Number(uint16_t type, uint32_t v) { return type == TiffFile::kSLong ? static_cast<int32_t>(v) : v; }
double Number(uint16_t type, const TiffFile::_Rational& v) {
  if (v.denominator == 0) return 0;
  if (type == TiffFile::kSRational)
    return static_cast<double>(static_cast<int32_t>(v.numerator)) / static_cast<int32_t>(v.denominator);
  return static_cast<double>(v.numerator) / v.denominator;
}
double Number(uint16_t, float v) { return v; }
double Number(uint16_t, double v) { return v; }

void Put(uint8_t* out, char v, bool) { *out = static_cast<uint8_t>(v); }
void Put(uint8_t* out, uint16_t v, bool big) { PutU16(out, v, big); }
void Put(uint8_t* out, uint32_t v, bool big) { PutU32(out, v, big); }
void Put(uint8_t* out, const TiffFile::_Rational& v, bool big) {
  PutU32(out, v.numerator, big);
  PutU32(out + 4, v.denominator, big);
}
void Put(uint8_t* out, float v, bool big) { WriteFloat32(out, v, !big); }
void Put(uint8_t* out, double v, bool big) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  const uint32_t lo = static_cast<uint32_t>(bits), hi = static_cast<uint32_t>(bits >> 32);
  PutU32(out, big ? hi : lo, big);
  PutU32(out + 4, big ? lo : hi, big);
}

template <class T>
T Get(const uint8_t* in, bool le);
template <> char Get<char>(const uint8_t* in, bool) { return static_cast<char>(*in); }
template <> uint16_t Get<uint16_t>(const uint8_t* in, bool le) { return ReadUInt16(in, le); }
template <> uint32_t Get<uint32_t>(const uint8_t* in, bool le) { return ReadUInt32(in, le); }
template <> TiffFile::_Rational Get<TiffFile::_Rational>(const uint8_t* in, bool le) {
  return {ReadUInt32(in, le), ReadUInt32(in + 4, le)};
}
template <> float Get<float>(const uint8_t* in, bool le) { return ReadFloat32(in, le); }
template <> double Get<double>(const uint8_t* in, bool le) {
  const uint64_t a = ReadUInt32(in, le), b = ReadUInt32(in + 4, le);
  const uint64_t bits = le ? (b << 32 | a) : (a << 32 | b);
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

template <class T>
T FromNumber(double v) {
  if constexpr (std::is_same_v<T, TiffFile::_Rational>)
    return {static_cast<uint32_t>(v), 1};
  else if constexpr (std::is_floating_point_v<T>)
    return static_cast<T>(v);
  else
    return static_cast<T>(static_cast<int64_t>(v));
}

void DumpValue(std::ostream& out, size_t i, char v) { out << "    Data[" << i << "] : " << v << "\n"; }
void DumpValue(std::ostream& out, size_t i, const TiffFile::_Rational& v) {
  out << "  Data[" << i << "] : " << v.numerator << " / " << v.denominator << "\n";
}
template <class T>
void DumpValue(std::ostream& out, size_t i, T v) {
  out << "  Data[" << i << "] : " << v << "\n";
}

// An entry of numbers of one element type.
template <class T>
class NumberEntry : public TiffFile::IFDEntry, public TiffFile::IFDData<T> {
 public:
  using IFDEntry::IFDEntry;
  uint32_t Count() const override { return static_cast<uint32_t>(this->values.size()); }
  void Dump(std::ostream& out) const override {
    DumpHead(out);
    for (size_t i = 0; i < this->values.size(); ++i) DumpValue(out, i, this->values[i]);
  }
  void WriteValues(uint8_t* out, bool big) const override {
    const uint32_t size = GetTypeSize(type);
    for (size_t i = 0; i < this->values.size(); ++i) Put(out + size * i, this->values[i], big);
  }
  double Value(size_t i) const override { return i < this->values.size() ? Number(type, this->values[i]) : 0; }
};

}  // namespace

class TiffFile::IFDByte : public NumberEntry<char> { using NumberEntry::NumberEntry; };
class TiffFile::IFDWord : public NumberEntry<uint16_t> { using NumberEntry::NumberEntry; };
class TiffFile::IFDDWord : public NumberEntry<uint32_t> { using NumberEntry::NumberEntry; };
class TiffFile::IFDRational : public NumberEntry<_Rational> { using NumberEntry::NumberEntry; };
class TiffFile::IFDFloat : public NumberEntry<float> { using NumberEntry::NumberEntry; };
class TiffFile::IFDDouble : public NumberEntry<double> { using NumberEntry::NumberEntry; };

class TiffFile::IFDStr : public IFDEntry, public IFDData<std::string> {
 public:
  IFDStr(uint16_t tag, uint16_t type) : IFDEntry(tag, type) { values.resize(1); }
  uint32_t Count() const override { return static_cast<uint32_t>(values[0].size() + 1); }
  uint64_t ByteSize() const override { return Count(); }
  void Dump(std::ostream& out) const override {
    DumpHead(out);
    out << "  Data[0] : " << values[0] << "\n";
  }
  void WriteValues(uint8_t* out, bool) const override {
    std::memcpy(out, values[0].data(), values[0].size());
    out[values[0].size()] = 0;
  }
  double Value(size_t) const override { return 0; }
};

// Calls `f` with the value vector of a number entry (nothing for a text entry).
template <class F>
void TiffFile::WithValues(IFDEntry& entry, F&& f) {
  switch (entry.type) {
    case kByte: case kSByte: case kUndefined: f(static_cast<IFDByte&>(entry).values); break;
    case kShort: case kSShort: f(static_cast<IFDWord&>(entry).values); break;
    case kLong: case kSLong: f(static_cast<IFDDWord&>(entry).values); break;
    case kRational: case kSRational: f(static_cast<IFDRational&>(entry).values); break;
    case kFloat: f(static_cast<IFDFloat&>(entry).values); break;
    case kDouble: f(static_cast<IFDDouble&>(entry).values); break;
    default: break;
  }
}

std::unique_ptr<TiffFile::IFDEntry> TiffFile::CreateEntry(uint16_t tag, uint16_t type) {
  switch (type) {
    case kByte: case kSByte: case kUndefined: return std::make_unique<IFDByte>(tag, type);
    case kAscii: return std::make_unique<IFDStr>(tag, type);
    case kShort: case kSShort: return std::make_unique<IFDWord>(tag, type);
    case kLong: case kSLong: return std::make_unique<IFDDWord>(tag, type);
    case kRational: case kSRational: return std::make_unique<IFDRational>(tag, type);
    case kFloat: return std::make_unique<IFDFloat>(tag, type);
    case kDouble: return std::make_unique<IFDDouble>(tag, type);
    default: IFDEntry::GetTypeSize(type);  // raises
  }
  return nullptr;
}

// ---- the model ----

TiffFile::TiffFile() {
  for (uint16_t tag : {kStripOffsets, kImageWidth, kImageLength}) AddValue(tag, kLong, 0);
}

TiffFile::~TiffFile() = default;

void TiffFile::RemoveAllEntries() { m_entries.clear(); }

bool TiffFile::RemoveEntry(uint16_t tag) {
  auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e->tag == tag; });
  if (it == m_entries.end()) return false;
  m_entries.erase(it);
  return true;
}

TiffFile::IFDEntry* TiffFile::FindEntry(uint16_t tag) const {
  for (const auto& e : m_entries)
    if (e->tag == tag) return e.get();
  return nullptr;
}

void TiffFile::AddValue(uint16_t tag, uint16_t type, double value) {
  std::unique_ptr<IFDEntry> entry = CreateEntry(tag, type);
  WithValues(*entry, [&](auto& v) { v.push_back(FromNumber<typename std::decay_t<decltype(v)>::value_type>(value)); });
  m_entries.push_back(std::move(entry));
}

void TiffFile::AddText(uint16_t tag, const std::string& text) {
  auto entry = std::make_unique<IFDStr>(tag, kAscii);
  entry->values[0] = text.substr(0, text.find('\0'));
  m_entries.push_back(std::move(entry));
}

void TiffFile::SetValues(uint16_t tag, uint16_t type, uint32_t count, const void* data) {
  RemoveEntry(tag);
  std::unique_ptr<IFDEntry> entry = CreateEntry(tag, type);
  if (type == kAscii) {
    const std::string text(static_cast<const char*>(data), count);
    static_cast<IFDStr&>(*entry).values[0] = text.substr(0, text.find('\0'));
  }
  WithValues(*entry, [&](auto& v) {
    v.resize(count);
    std::memcpy(v.data(), data, count * sizeof v[0]);
  });
  m_entries.push_back(std::move(entry));
}

uint32_t TiffFile::FirstValue(uint16_t tag, uint32_t absent) const {
  const IFDEntry* e = FindEntry(tag);
  if (e == nullptr || e->Count() == 0) return absent;
  return static_cast<uint32_t>(WholeValue(e->Value(0)));
}

uint32_t TiffFile::GetImageWidth() const {
  const IFDEntry* e = FindEntry(kImageWidth);
  return e && (e->type == kShort || e->type == kLong) ? FirstValue(kImageWidth, kNone) : kNone;
}

uint32_t TiffFile::GetImageLength() const {
  const IFDEntry* e = FindEntry(kImageLength);
  return e && (e->type == kShort || e->type == kLong) ? FirstValue(kImageLength, kNone) : kNone;
}

uint32_t TiffFile::GetStripOffset() const {
  const IFDEntry* e = FindEntry(kStripOffsets);
  if (e == nullptr) return kNone;
  const bool integer = e->type == kShort || e->type == kSShort || e->type == kLong || e->type == kSLong;
  return integer ? FirstValue(kStripOffsets, kNone) : kNone;
}

uint32_t TiffFile::GetCompression() const { return FirstValue(kCompression, kNone); }
uint32_t TiffFile::GetSamplesPerPixel() const { return FirstValue(kSamplesPerPixel, kNone); }

uint32_t TiffFile::GetBitsPerPixel() const {
  const IFDEntry* e = FindEntry(kBitsPerSample);
  if (e == nullptr) return kNone;
  uint64_t sum = 0;
  for (uint32_t i = 0; i < e->Count(); ++i) sum += CountValue(e->Value(i));
  if (e->Count() == 1 && FindEntry(kSamplesPerPixel) != nullptr) sum *= GetSamplesPerPixel();
  return static_cast<uint32_t>(std::min<uint64_t>(sum, 0xFFFFFFFFu));
}

uint64_t TiffFile::GetStripByteCountTotal() const {
  const IFDEntry* e = FindEntry(kStripByteCounts);
  if (e == nullptr) return 0;
  uint64_t sum = 0;
  for (uint32_t i = 0; i < e->Count(); ++i) sum += CountValue(e->Value(i));
  return sum;
}

uint64_t TiffFile::GetImageSize() const {
  const uint64_t spp = GetSamplesPerPixel();
  if (spp == 0) return 0;
  const uint64_t bitsPerSample = GetBitsPerPixel() / spp;
  const uint64_t bytesPerSample = bitsPerSample / 8 + (bitsPerSample % 8 != 0 ? 1 : 0);
  return uint64_t{GetImageWidth()} * GetImageLength() * spp * bytesPerSample;
}

bool TiffFile::IsYCbCr() const {
  return FindEntry(kYCbCrSubSampling) != nullptr && FindEntry(kYCbCrPositioning) != nullptr;
}

// ---- reading ----

int TiffFile::Read(const std::string& path, int bgr) {
  RemoveAllEntries();
  ulvoRfile file(path);
  if (!file.IsValid()) return 0;
  const int64_t size = file.GetFileSize();
  if (size < 0 || static_cast<uint64_t>(size) >= SIZE_MAX) return 0;
  std::vector<uint8_t> buffer;
  try {
    buffer.assign(static_cast<size_t>(size) + 1, 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  size_t got = 0;
  try {
    while (got < static_cast<size_t>(size)) {
      const size_t n = file.ReadBytes(buffer.data() + got, static_cast<size_t>(size) - got);
      if (n == 0) break;
      got += n;
    }
  } catch (const ulvoRfile::XRead&) {
    return 0;
  }
  if (got != static_cast<size_t>(size)) return 0;
  return Parse(buffer.data(), got, bgr, 1);
}

void TiffFile::CheckHeader(const uint8_t* data) {
  const bool ii = data[0] == 'I' && data[1] == 'I';
  const bool mm = data[0] == 'M' && data[1] == 'M';
  if (!ii && !mm) throw ulvoException(__FILE__, __LINE__, 0, errno, "Invalid TIFF Order.");
  const uint16_t version = ReadUInt16(data + 2, ii);
  if (version != 42) throw ulvoException(__FILE__, __LINE__, 0, errno, "Invalid TIFF Version.");
  m_order = ii ? "II" : "MM";
  m_version = version;
  m_ifdOffset = ReadUInt32(data + 4, ii);
}

bool TiffFile::AddParsedEntry(const uint8_t* data, size_t size, size_t at) {
  if (at + kEntryBytes > size) return false;
  const bool le = m_order == "II";
  const uint16_t tag = ReadUInt16(data + at, le);
  const uint16_t type = ReadUInt16(data + at + 2, le);
  const uint32_t count = ReadUInt32(data + at + 4, le);
  const uint64_t bytes = uint64_t{IFDEntry::GetTypeSize(type)} * count;  // raises for a bad type
  const uint8_t* values = data + at + 8;
  if (bytes > 4) {
    const uint64_t offset = ReadUInt32(data + at + 8, le);
    if (offset + bytes > size) return false;
    values = data + offset;
  }
  std::unique_ptr<IFDEntry> entry = CreateEntry(tag, type);
  if (type == kAscii) {
    const char* text = reinterpret_cast<const char*>(values);
    static_cast<IFDStr&>(*entry).values[0].assign(text, strnlen(text, count));
  }
  const uint32_t typeSize = IFDEntry::GetTypeSize(type);
  WithValues(*entry, [&](auto& v) {
    using T = typename std::decay_t<decltype(v)>::value_type;
    v.resize(count);
    for (uint32_t i = 0; i < count; ++i) v[i] = Get<T>(values + size_t{typeSize} * i, le);
  });
  RemoveEntry(tag);
  m_entries.push_back(std::move(entry));
  return true;
}

int TiffFile::Parse(uint8_t* data, size_t size, int bgr, int copy) {
  RemoveAllEntries();
  if (data == nullptr || size < 8) return 0;
  CheckHeader(data);
  const bool le = m_order == "II";
  if (uint64_t{m_ifdOffset} + 2 > size) return 0;
  const uint16_t count = ReadUInt16(data + m_ifdOffset, le);
  for (uint32_t i = 0; i < count; ++i)
    if (!AddParsedEntry(data, size, m_ifdOffset + 2 + kEntryBytes * size_t{i})) return 0;

  const uint64_t offset = GetStripOffset();
  const uint64_t width = GetImageWidth(), length = GetImageLength();
  uint64_t n = GetStripByteCountTotal();
  if (n == 0) n = length * ((uint64_t{GetBitsPerPixel()} + 7) / 8) * width;
  if (offset == 0 || n == 0 || width == 0 || length == 0 || offset > size || n > size - offset) return 0;
  uint8_t* image = data + offset;
  if (bgr && !IsYCbCr() && GetBitsPerPixel() == 24)
    for (uint64_t i = 0; i + 3 <= n; i += 3) std::swap(image[i], image[i + 2]);
  if (copy) SetImageData(image, static_cast<size_t>(n), 0);
  return 1;
}

int TiffFile::AllocImage(size_t bytes) {
  m_image.clear();
  try {
    m_image.assign(bytes, 0);
  } catch (const std::bad_alloc&) {
    return 0;
  } catch (const std::length_error&) {
    return 0;
  }
  return 1;
}

void TiffFile::SetImageData(const void* data, size_t length, int sourceBits) {
  m_image.clear();
  try {
    m_image.assign(length, 0);
  } catch (const std::bad_alloc&) {
    m_image.clear();
    return;
  }
  if (length == 0 || data == nullptr) return;
  std::memcpy(m_image.data(), data, length);
  const uint32_t bpp = GetBitsPerPixel();
  if (sourceBits == 0 || sourceBits == 8 || static_cast<uint32_t>(sourceBits) == bpp) return;
  const uint32_t spp = GetSamplesPerPixel();
  if (spp == 0 || spp == kNone) return;
  const int bitsPerSample = static_cast<int>(bpp / spp);
  const int shift = bitsPerSample - sourceBits;
  if (shift <= 0) return;
  const int bytesPerSample = bitsPerSample / 8 + (bitsPerSample % 8 != 0 ? 1 : 0);
  uint8_t* p = m_image.data();
  if (bytesPerSample == 1) {
    for (size_t i = 0; i < length; ++i) p[i] = static_cast<uint8_t>(p[i] << shift);
  } else if (bytesPerSample == 2) {
    for (size_t i = 0; i + 2 <= length; i += 2) {
      uint16_t v;
      std::memcpy(&v, p + i, 2);
      v = static_cast<uint16_t>(v << shift);
      std::memcpy(p + i, &v, 2);
    }
  } else if (bytesPerSample == 4 && shift < 32) {
    for (size_t i = 0; i + 4 <= length; i += 4) {
      uint32_t v;
      std::memcpy(&v, p + i, 4);
      v <<= shift;
      std::memcpy(p + i, &v, 4);
    }
  }
}

// ---- writing ----

std::vector<uint8_t> TiffFile::BuildHeaderBlock() const {
  std::vector<const IFDEntry*> sorted;
  for (const auto& e : m_entries) sorted.push_back(e.get());
  std::stable_sort(sorted.begin(), sorted.end(), [](const IFDEntry* a, const IFDEntry* b) { return a->tag < b->tag; });
  const uint64_t n = sorted.size();
  uint64_t end = 26 + kEntryBytes * n;
  for (const IFDEntry* e : sorted)
    if (e->ByteSize() > 4) end += e->ByteSize();
  const uint32_t stripOffset = GetStripOffset();
  if (stripOffset == kNone || end > stripOffset || n > 0xFFFF) return {};
  std::vector<uint8_t> block(stripOffset, 0);
  block[0] = 'I';
  block[1] = 'I';
  PutU16(&block[2], 42, false);
  PutU32(&block[4], 10, false);
  PutU16(&block[10], static_cast<uint16_t>(n), false);
  uint32_t valueAt = static_cast<uint32_t>(26 + kEntryBytes * n);
  for (size_t i = 0; i < sorted.size(); ++i) {
    const IFDEntry* e = sorted[i];
    e->WriteEntry(&block[12 + kEntryBytes * i], false, valueAt);
    if (e->ByteSize() > 4) {
      e->WriteValues(&block[valueAt], false);
      valueAt += static_cast<uint32_t>(e->ByteSize());
    }
  }
  return block;
}

int TiffFile::Save(const std::string& path) {
  ReplacingFile file(path);
  return SaveTo(file) != 0 && file.Commit() ? 1 : 0;
}

std::vector<uint8_t> TiffFile::SaveHeaderBlock() {
  if (FindEntry(kStripByteCounts) == nullptr)
    AddValue(kStripByteCounts, kLong, static_cast<double>(GetImageSize()));
  return BuildHeaderBlock();
}

int TiffFile::SaveTo(ReplacingFile& file) {
  if (!file.IsOpen()) return 0;
  const std::vector<uint8_t> header = SaveHeaderBlock();
  const uint64_t imageBytes = GetStripByteCountTotal();
  if (header.empty() || imageBytes > m_image.size()) return 0;
  return file.Write(header.data(), header.size()) && file.Write(m_image.data(), static_cast<size_t>(imageBytes)) ? 1 : 0;
}

// ---- display ----

platform::gdi::BitmapPtr TiffFile::CreateBitmap(void*) const {
  const uint32_t w = GetImageWidth(), h = GetImageLength(), bpp = GetBitsPerPixel();
  if (w == 0 || h == 0 || w == kNone || h == kNone || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return nullptr;
  try {
    if (IsYCbCr()) {
      YcConverter converter(0);
      converter.m_nWidth = static_cast<int32_t>(w);
      converter.m_nHeight = static_cast<int32_t>(h);
      if (!converter.AllocBuffers(false)) return nullptr;
      std::vector<uint32_t> words(m_image.size() / 4);
      ReadUInt32Array(m_image.data(), words.data(), words.size(), true);
      return converter.Convert(words.data(), words.size());
    }
    const uint32_t bytesPerPixel = bpp / 8;
    if ((bpp != 8 && bpp != 16 && bpp != 24 && bpp != 48) || uint64_t{w} * h * bytesPerPixel > m_image.size())
      return nullptr;
    const bool grey = bpp == 8 || bpp == 16;
    gdi::Dib dib(static_cast<int32_t>(w), static_cast<int32_t>(h), grey ? 8 : 24);
    const uint32_t sample = bpp == 16 || bpp == 48 ? 2 : 1;  // bytes per sample
    const uint32_t high = m_order == "II" ? sample - 1 : 0;   // the sample's high byte
    for (uint32_t y = 0; y < h; ++y) {
      const uint8_t* src = m_image.data() + uint64_t{y} * w * bytesPerPixel;
      uint8_t* dst = dib.scanLine(static_cast<int>(y));
      if (grey) {
        for (uint32_t x = 0; x < w; ++x) dst[x] = src[x * sample + high];
      } else if (sample == 1) {
        // 24-bit pixels as the buffer holds them (blue first after a BGR read).
        std::memcpy(dst, src, size_t{w} * 3);
      } else {
        // 48-bit pixels are red first: the bitmap wants blue first.
        for (uint32_t x = 0; x < w; ++x)
          for (uint32_t c = 0; c < 3; ++c) dst[3 * x + c] = src[(3 * x + 2 - c) * 2 + high];
      }
    }
    return std::make_unique<gdi::Bitmap>(std::move(dib));
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace ulvo

namespace ulvo {

// ---- copies ----

std::unique_ptr<TiffFile::IFDEntry> TiffFile::CloneEntry(const IFDEntry& entry) {
  std::unique_ptr<IFDEntry> copy = CreateEntry(entry.tag, entry.type);
  if (entry.type == kAscii) {
    static_cast<IFDStr&>(*copy).values = static_cast<const IFDStr&>(entry).values;
    return copy;
  }
  WithValues(*copy, [&](auto& to) {
    WithValues(const_cast<IFDEntry&>(entry), [&](auto& from) {
      if constexpr (std::is_same_v<std::decay_t<decltype(to)>, std::decay_t<decltype(from)>>) to = from;
    });
  });
  return copy;
}

TiffFile& TiffFile::operator=(const TiffFile& other) {
  if (this == &other) return *this;
  std::vector<std::unique_ptr<IFDEntry>> entries;
  entries.reserve(other.m_entries.size());
  for (const auto& e : other.m_entries) entries.push_back(CloneEntry(*e));
  m_image = other.m_image;
  m_entries = std::move(entries);
  m_order = other.m_order;
  m_version = other.m_version;
  m_ifdOffset = other.m_ifdOffset;
  return *this;
}

}  // namespace ulvo
