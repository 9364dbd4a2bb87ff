// The further tag getters and setters of TiffFile, and the in-place reductions of its image.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ulvolib/Utility/ulvoException.h"
#include "ulvolib/Utility/ulvoFile.h"
#include "ulvolib/image/TiffFile.h"

namespace ulvo {

namespace {

// A SHORT (or SSHORT) first value as a signed 16-bit number.
int32_t Signed16(const TiffFile::IFDEntry* e) {
  if (e == nullptr || e->Count() == 0) return static_cast<int32_t>(TiffFile::kNone);
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int64_t>(e->Value(0))));
}

}  // namespace

int32_t TiffFile::GetPhotometric() const { return Signed16(FindEntry(kPhotometric)); }
int32_t TiffFile::GetResolutionUnit() const { return Signed16(FindEntry(kResolutionUnit)); }

bool TiffFile::GetRational(uint16_t tag, _Rational& out) const {
  const IFDEntry* e = FindEntry(tag);
  if (e == nullptr || e->Count() == 0 || (e->type != kRational && e->type != kSRational)) return false;
  uint8_t bytes[8];
  if (e->Count() == 1) {
    e->WriteValues(bytes, false);
  } else {
    std::vector<uint8_t> all(static_cast<size_t>(e->ByteSize()));
    e->WriteValues(all.data(), false);
    std::memcpy(bytes, all.data(), 8);
  }
  out.numerator = ReadUInt32(bytes, true);
  out.denominator = ReadUInt32(bytes + 4, true);
  return true;
}

namespace {

std::string RationalText(const TiffFile& tiff, uint16_t tag) {
  TiffFile::_Rational r;
  if (!tiff.GetRational(tag, r)) return {};
  char text[48];
  std::snprintf(text, sizeof text, "%ld/%ld", static_cast<long>(r.numerator), static_cast<long>(r.denominator));
  return text;
}

}  // namespace

std::string TiffFile::GetXResolutionText() const { return RationalText(*this, kXResolution); }
std::string TiffFile::GetYResolutionText() const { return RationalText(*this, kYResolution); }

std::string TiffFile::TextOf(uint16_t tag) const {
  const IFDEntry* e = FindEntry(tag);
  if (e == nullptr || e->type != kAscii) return {};
  std::vector<char> text(static_cast<size_t>(e->ByteSize()) + 1, '\0');
  e->WriteValues(reinterpret_cast<uint8_t*>(text.data()), false);
  return std::string(text.data());
}

void TiffFile::ReplaceText(uint16_t tag, const std::string& text) {
  RemoveEntry(tag);
  AddText(tag, text);
}

void TiffFile::GetDateTime(DateTimeRecord& out) const {
  const IFDEntry* e = FindEntry(kDateTime);
  if (e == nullptr || e->type != kAscii) return;
  const std::string text = TextOf(kDateTime);
  uint16_t* fields[] = {&out.wYear, &out.wMonth, &out.wDay, &out.wHour, &out.wMinute, &out.wSecond};
  const size_t starts[] = {0, 5, 8, 11, 14, 17};
  for (size_t i = 0; i < 6; ++i) {
    unsigned value = 0;
    for (size_t at = starts[i]; at < text.size() && at < starts[i] + 4 && text[at] >= '0' && text[at] <= '9'; ++at)
      value = value * 10 + static_cast<unsigned>(text[at] - '0');
    *fields[i] = static_cast<uint16_t>(value);
  }
}

void TiffFile::SetReferenceBlackWhite(uint32_t count, const _Rational* values) {
  if (count != 6)
    throw ulvoException(__FILE__, __LINE__, kReferenceBlackWhite, errno, "different Reference BlackWhite parameter count.");
  SetValues(kReferenceBlackWhite, kRational, count, values);
}

void TiffFile::SetYCbCrCoefficients(uint32_t count, const _Rational* values) {
  if (count != 3)
    throw ulvoException(__FILE__, __LINE__, kYCbCrCoefficients, errno, "different YCbCrCofficients parameter count.");
  SetValues(kYCbCrCoefficients, kRational, count, values);
}

uint8_t* TiffFile::ShiftSamplesDown(uint32_t targetBits) {
  uint8_t* data = m_image.empty() ? nullptr : m_image.data();
  const uint32_t spp = GetSamplesPerPixel(), bpp = GetBitsPerPixel();
  if (data == nullptr || spp == 0 || spp == kNone || bpp == kNone) return data;
  const uint32_t stored = bpp / spp;
  const uint32_t bytes = stored / 8 + (stored % 8 != 0 ? 1 : 0);
  if (targetBits >= stored || (bytes != 1 && bytes != 2 && bytes != 4)) return data;
  const uint32_t shift = stored - targetBits;
  // StripByteCounts counts the samples, never beyond what the image holds.
  const uint64_t count = std::min<uint64_t>(GetStripByteCountTotal(), m_image.size()) / bytes;
  const bool le = m_order != "MM";
  for (uint64_t i = 0; i < count; ++i) {
    uint8_t* p = data + i * bytes;
    if (bytes == 1) {
      *p = static_cast<uint8_t>(*p >> shift);
    } else if (bytes == 2) {
      WriteUInt16(p, static_cast<uint16_t>(ReadUInt16(p, le) >> shift), le);
    } else {
      WriteUInt32(p, shift >= 32 ? 0u : ReadUInt32(p, le) >> shift, le);
    }
  }
  return data;
}

int TiffFile::ReduceToOneChannel() {
  const int32_t photometric = GetPhotometric();
  if (photometric == 0 || photometric == 1) return 1;
  if (m_image.empty() || GetCompression() != 1) return 0;
  const uint64_t w = GetImageWidth(), h = GetImageLength();
  if (w == kNone || h == kNone || GetSamplesPerPixel() != 3 || GetBitsPerPixel() != 24 ||
      w * h * 3 > m_image.size())
    return 0;
  std::vector<uint8_t> grey(static_cast<size_t>(w * h));
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = m_image[3 * i];
  m_image = std::move(grey);
  // The directory describes the one channel that is left.
  const uint16_t eight = 8;
  SetValues(kBitsPerSample, kShort, 1, &eight);
  RemoveEntry(kSamplesPerPixel);
  AddValue(kSamplesPerPixel, kShort, 1);
  RemoveEntry(kPhotometric);
  AddValue(kPhotometric, kShort, 1);
  if (RemoveEntry(kStripByteCounts)) AddValue(kStripByteCounts, kLong, static_cast<double>(w * h));
  if (RemoveEntry(kSourceBitDepth)) AddValue(kSourceBitDepth, kShort, 8);
  return 0;
}

}  // namespace ulvo
