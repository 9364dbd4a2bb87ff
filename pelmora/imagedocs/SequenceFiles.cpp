#include "pelmora/imagedocs/SequenceFiles.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <tuple>

#include "pelmora/conversion/OutputFormats.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pelmora {

namespace gdi = platform::gdi;

namespace {

int32_t NumberValue(const std::string& number) {
  if (number.empty()) return 0;
  const bool negative = number.front() == '-';
  size_t i = (number.front() == '+' || negative) ? 1 : 0;
  int64_t value = 0;
  for (; i < number.size(); ++i) {
    value = value * 10 + (number[i] - '0');
    if (value > int64_t{INT32_MAX} + 1) break;
  }
  if (negative) value = -value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The name's extension is three letters after a dot: the splitter skips four characters.
bool HasShortExtension(const std::string& name) {
  return name.size() >= 4 && name[name.size() - 4] == '.';
}

std::string LeadingText(const std::string& name, bool hasExtension) {
  std::string prefix, number;
  SplitNameAndNumber(name, prefix, number, hasExtension);
  return prefix;
}

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// Largest file the direct reader takes (the largest Dib and its headers).
constexpr uint64_t kMaxBmpFileBytes = gdi::kMaxDibBytes + 2048;
// A file cut off inside its last row still shows (the missing pixels stay black), but only so
// many pixel bytes may be missing: what is allocated stays bounded by what the file holds.
constexpr uint64_t kMaxMissingPixelBytes = 65536;

}  // namespace

int32_t SequenceNumberOf(const std::string& fileName) {
  std::string prefix, number;
  SplitNameAndNumber(fileName, prefix, number, HasShortExtension(fileName));
  return NumberValue(number);
}

int FindSequenceFiles(const std::string& namePath, const std::string& extension, std::vector<std::string>& names) {
  names.clear();
  const size_t slash = namePath.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : namePath.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? namePath : namePath.substr(slash + 1);
  const std::string leading = LeadingText(name, false);
  std::vector<std::string> found;
  if (ulvo::FindFilesByPattern(folder + leading + "*." + extension, found) < 0) return -1;
  if (found.empty()) return -1;
  // Per number the best name: exact leading text first, then the width of the opened name's
  // number (shot_000010 beside shot_000012, not shot_10), then the alphabetically first.
  const size_t openedLength = name.size() + 1 + extension.size();
  auto rank = [&](const std::string& candidate) {
    const size_t width = candidate.size() > openedLength ? candidate.size() - openedLength : openedLength - candidate.size();
    return std::make_tuple(LeadingText(candidate, HasShortExtension(candidate)) == leading ? 0 : 1, width, candidate);
  };
  std::map<int32_t, std::string> byNumber;
  for (const std::string& candidate : found) {
    const int32_t key = SequenceNumberOf(candidate);
    auto [it, inserted] = byNumber.emplace(key, candidate);
    if (!inserted && rank(candidate) < rank(it->second)) it->second = candidate;
  }
  for (auto& [key, file] : byNumber) names.push_back(file);
  return static_cast<int>(found.size());
}

std::map<int32_t, std::string> BuildSequenceFrameMap(const std::string& folder, const std::vector<std::string>& names,
                                                     int32_t& firstNumber) {
  std::string prefix = folder;
  if (prefix.size() > 1 && prefix.back() != '/') prefix += '/';
  std::map<int32_t, std::string> map;
  firstNumber = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    const int32_t number = SequenceNumberOf(names[i]);
    if (i == 0) firstNumber = number;
    const int64_t index = int64_t{number} - firstNumber;
    if (index < INT32_MIN || index > INT32_MAX) continue;
    map[static_cast<int32_t>(index)] = prefix + names[i];
  }
  return map;
}

gdi::BitmapPtr ParseBmpDirect(const uint8_t* data, size_t size) {
  if (!data || size < gdi::kFileHeaderSize + gdi::kInfoHeaderSize) return nullptr;
  if (Le16(data) != gdi::kBmpSignature) return nullptr;
  const uint32_t pixelOffset = Le32(data + 10);
  const uint8_t* info = data + gdi::kFileHeaderSize;
  const uint32_t infoSize = Le32(info);
  gdi::BITMAPINFOHEADER header = gdi::decodeInfoHeader(info);
  if (infoSize < gdi::kInfoHeaderSize || infoSize > size - gdi::kFileHeaderSize) return nullptr;
  if (header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN || header.biPlanes != 1) return nullptr;
  const int bits = header.biBitCount;
  if (!gdi::isSupportedBitCount(bits)) return nullptr;
  const bool bitFields = header.biCompression == gdi::BI_BITFIELDS;
  if (header.biCompression != gdi::BI_RGB && !(bitFields && (bits == 16 || bits == 32))) return nullptr;
  // Colour entries: the used count, or all the bit count can index; above 8 bits the used count
  // (plus the three masks of bit fields).
  uint64_t entries = header.biClrUsed;
  if (bits <= 8) {
    if (entries == 0) entries = uint64_t{1} << bits;
    if (entries > (uint64_t{1} << bits)) return nullptr;
  } else if (entries > 256) {
    return nullptr;
  }
  const uint64_t tableStart = gdi::kFileHeaderSize + uint64_t{infoSize};
  const uint64_t masks = bitFields && infoSize == gdi::kInfoHeaderSize ? 3 : 0;
  const uint64_t tableEnd = tableStart + 4 * (masks + entries);
  if (tableEnd > size) return nullptr;
  // The pixels start where the file header says, never inside the headers or colour table;
  // an offset of 0 means right after the table.
  const uint64_t start = pixelOffset == 0 ? tableEnd : pixelOffset;
  if (start < tableEnd || start > size) return nullptr;
  const uint64_t stride = gdi::dibStride(header.biWidth, bits);
  const uint64_t rows = header.biHeight < 0 ? -int64_t{header.biHeight} : header.biHeight;
  if (stride == 0 || stride * rows > gdi::kMaxDibBytes) return nullptr;
  const uint64_t missing = stride * rows - std::min<uint64_t>(stride * rows, size - start);
  if (missing >= std::min(stride, kMaxMissingPixelBytes)) return nullptr;

  gdi::BITMAPINFOHEADER made = header;
  made.biSize = gdi::kInfoHeaderSize;
  made.biCompression = gdi::BI_RGB;
  std::vector<gdi::RGBQUAD> colors;
  if (bits <= 8) {
    made.biClrUsed = static_cast<uint32_t>(entries);
    colors.resize(entries);
    std::memcpy(colors.data(), data + tableStart + 4 * masks, entries * 4);
  } else {
    made.biClrUsed = 0;
  }
  made.biSizeImage = 0;
  if (!gdi::isUsableHeader(made)) return nullptr;
  void* pixels = nullptr;
  gdi::BitmapPtr bitmap = gdi::CreateDIBSection(made, colors.empty() ? nullptr : colors.data(), &pixels);
  if (!bitmap || !pixels) return nullptr;
  const uint64_t available = std::min<uint64_t>(size - start, bitmap->dib().sizeImage());
  std::memcpy(pixels, data + start, static_cast<size_t>(available));
  return bitmap;
}

gdi::BitmapPtr ReadBmpDirect(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  if (length <= 0 || static_cast<uint64_t>(length) > kMaxBmpFileBytes) return nullptr;
  in.seekg(0);
  std::vector<uint8_t> data(static_cast<size_t>(length));
  if (!in.read(reinterpret_cast<char*>(data.data()), length)) return nullptr;
  return ParseBmpDirect(data.data(), data.size());
}

}  // namespace pelmora
