#include "ulvolib/image/Jpeg.h"

#include <cstring>

#include "ulvolib/Utility/DebugOutput.h"

namespace ulvo {
namespace {

constexpr uint8_t kDQT = 0xDB;
constexpr uint8_t kSOF0 = 0xC0;
constexpr uint8_t kSOS = 0xDA;
constexpr uint8_t kDHT = 0xC4;
constexpr uint8_t kRST0 = 0xD0;
constexpr uint8_t kEOI = 0xD9;

// SOI and the 16-byte APP0 of a field image: "JFIF", the field byte, seven zero bytes.
size_t WriteJfifStart(uint8_t* out, int field) {
  static const uint8_t start[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x0E, 'J', 'F', 'I', 'F'};
  std::memcpy(out, start, sizeof start);
  out[10] = static_cast<uint8_t>(field);
  std::memset(out + 11, 0, 7);
  return 18;
}

// The table segments before the first scan header of the image at `data`, in file order; the
// standard Huffman tables when it has none. Stops at the first malformed segment.
std::string CollectTables(const uint8_t* data, const uint8_t* end) {
  std::string tables;
  bool huffman = false;
  const uint8_t* p = data + 2;  // past SOI
  while (p + 4 <= end && p[0] == 0xFF) {
    const uint8_t marker = p[1];
    if (marker == 0xFF) {  // fill byte
      ++p;
      continue;
    }
    if (marker == kSOS || marker == kEOI) break;
    const size_t length = ((static_cast<size_t>(p[2]) << 8) | p[3]) + 2;
    if (length < 4 || p + length > end) break;
    if (marker == kDQT || marker == kDHT || marker == 0xDD) {
      tables.append(reinterpret_cast<const char*>(p), length);
      huffman = huffman || marker == kDHT;
    }
    p += length;
  }
  if (!huffman) tables += StandardHuffmanTables();
  return tables;
}

}  // namespace

const std::string& StandardHuffmanTables() {
  static const std::string tables = [] {
    static const uint8_t dcLumBits[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    static const uint8_t dcChrBits[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
    static const uint8_t dcVals[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    static const uint8_t acLumBits[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
    static const uint8_t acLumVals[162] = {
        0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51,
        0x61, 0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1,
        0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18,
        0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39,
        0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57,
        0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75,
        0x76, 0x77, 0x78, 0x79, 0x7a, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92,
        0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7,
        0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
        0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8,
        0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2,
        0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
    static const uint8_t acChrBits[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
    static const uint8_t acChrVals[162] = {
        0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07,
        0x61, 0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09,
        0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25,
        0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38,
        0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56,
        0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74,
        0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89,
        0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5,
        0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba,
        0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6,
        0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2,
        0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
    std::string body;
    auto add = [&body](uint8_t classId, const uint8_t* bits, const uint8_t* vals, size_t n) {
      body.push_back(static_cast<char>(classId));
      body.append(reinterpret_cast<const char*>(bits), 16);
      body.append(reinterpret_cast<const char*>(vals), n);
    };
    add(0x00, dcLumBits, dcVals, 12);
    add(0x10, acLumBits, acLumVals, 162);
    add(0x01, dcChrBits, dcVals, 12);
    add(0x11, acChrBits, acChrVals, 162);
    const size_t length = body.size() + 2;
    std::string segment = {static_cast<char>(0xFF), static_cast<char>(kDHT),
                           static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)};
    return segment + body;
  }();
  return tables;
}

bool IsMarker(const uint8_t* bytes, uint8_t marker) {
  return bytes[0] == 0xFF && bytes[1] == marker;
}

JpegSegment FindMarker(JpegSegment within, uint8_t marker) {
  if (within.pData == nullptr || within.length < 4) return {};
  const uint8_t* p = within.pData;
  const size_t n = within.length;
  for (size_t i = 0; i + 3 < n; ++i) {
    if (p[i] == 0xFF && p[i + 1] == marker) {
      const uint32_t length = ((static_cast<uint32_t>(p[i + 2]) << 8) | p[i + 3]) + 2;
      if (i + length > n) return {};
      return {p + i, length};
    }
  }
  return {};
}

JpegSegment ScanData(const uint8_t* start, const uint8_t* end, bool eoiOnly) {
  if (start == nullptr || end == nullptr || start >= end) return {};
  // Coded data holds an FF only every few hundred bytes (as FF 00 or a marker): jump from one
  // FF to the next.
  const uint8_t* last = end - 1;  // an FF here has no marker byte after it
  for (const uint8_t* p = start; p < last;) {
    p = static_cast<const uint8_t*>(std::memchr(p, 0xFF, static_cast<size_t>(last - p)));
    if (p == nullptr) break;
    if (p[1] == kEOI || (!eoiOnly && p[1] == kRST0)) return {start, static_cast<uint32_t>(p - start)};
    ++p;
  }
  return {};
}

void SwapBytes16(uint8_t* p) { std::swap(p[0], p[1]); }

void SwapWords32(uint8_t* data, size_t length) {
  for (size_t i = 0; i + 4 <= length; i += 4) {
    std::swap(data[i], data[i + 3]);
    std::swap(data[i + 1], data[i + 2]);
  }
}

std::string Unstuff(const uint8_t* data, size_t length) {
  std::string out;
  out.reserve(length + 4);
  for (size_t i = 0; i < length; ++i) {
    if (data[i] == 0x00 && i > 0 && data[i - 1] == 0xFF) continue;
    out.push_back(static_cast<char>(data[i]));
  }
  while (out.size() % 4 != 0) out.push_back(static_cast<char>(0xFF));
  return out;
}

// ---- CJpeg ----

CJpeg::~CJpeg() { FreeImage(); }

void CJpeg::FreeImage() {
  JpegBlock().swap(m_image);
  m_length = 0;
}

void CJpeg::ClearSegments() {
  m_whole = m_SOF = m_SOS = m_DQT = m_DHT = m_Odd = m_Even = {};
  m_tables.clear();
}

int CJpeg::Encode(const uint8_t* bits, int width, int height, int quality, int fields,
                  int dctMethod) {
  m_width = width;
  m_height = height;
  m_quality = quality;
  m_fields = fields;
  JpegBlock image;
  uint32_t length = 0;
  const int result = fields < 2
                         ? JpegEncodeImage(bits, width, height, image, length, quality, dctMethod)
                         : JpegEncodeFields(bits, width, height, image, length, quality, dctMethod, 0);
  if (result == 0) {
    m_image = std::move(image);
    m_length = length;
    if (fields < 2) {
      ParseFrame(m_image.data(), m_length, false);
    } else {
      ParseTwoImages(m_image.data(), m_length);
    }
  }
  DebugOutput("  RGB  len = %lld  JPEG len = %u  [Quality = %d]\n",
              static_cast<long long>(width) * height * 3, result == 0 ? m_length : 0u, quality);
  return result;
}

bool CJpeg::ParseFrame(const uint8_t* data, size_t length, bool twoScans) {
  ClearSegments();
  if (data == nullptr || length < 4 || length > 0xFFFFFFFFu) return false;
  const uint8_t* end = data + length;
  m_whole = {data, static_cast<uint32_t>(length)};
  m_DQT = FindMarker(m_whole, kDQT);
  m_SOF = FindMarker(m_whole, kSOF0);
  m_SOS = FindMarker(m_whole, kSOS);
  m_DHT = FindMarker(m_whole, kDHT);
  if (m_DQT.empty() || m_SOF.empty() || m_SOS.empty()) {
    ClearSegments();
    return false;
  }
  m_Odd = ScanData(m_SOS.pData + m_SOS.length, end);
  if (m_Odd.empty()) {
    ClearSegments();
    return false;
  }
  m_tables = CollectTables(data, m_SOS.pData);
  const uint8_t* afterOdd = m_Odd.pData + m_Odd.length;  // the FF of the ending marker
  if (twoScans) {
    m_Even = afterOdd[1] == kRST0 ? ScanData(afterOdd + 2, end, true) : JpegSegment{};
    if (m_Even.empty()) {
      ClearSegments();
      return false;
    }
  }
  if (length > 10 && data[10] == 1) {
    // A two-image frame: the second image follows the first's end marker.
    const JpegSegment rest{afterOdd + 1, static_cast<uint32_t>(end - (afterOdd + 1))};
    const JpegSegment sos2 = FindMarker(rest, kSOS);
    if (FindMarker(rest, kDQT).empty() || sos2.empty()) {
      ClearSegments();
      return false;
    }
    m_Even = ScanData(sos2.pData + sos2.length, end);
    if (m_Even.empty()) {
      ClearSegments();
      return false;
    }
  }
  return true;
}

bool CJpeg::ParseTwoImages(const uint8_t* data, size_t length) {
  if (!ParseFrame(data, length, false)) return false;
  if (!m_Even.empty()) return true;  // byte 10 said field 1: already found
  const uint8_t* end = data + length;
  const uint8_t* afterOdd = m_Odd.pData + m_Odd.length;
  const JpegSegment rest{afterOdd + 1, static_cast<uint32_t>(end - (afterOdd + 1))};
  const JpegSegment sos2 = FindMarker(rest, kSOS);
  if (FindMarker(rest, kDQT).empty() || sos2.empty()) return false;
  m_Even = ScanData(sos2.pData + sos2.length, end);
  return !m_Even.empty();
}

size_t CJpeg::MakeFieldImage(uint8_t* output, size_t capacity, int fieldNumber) const {
  if (m_DQT.empty() || m_SOF.empty() || m_SOS.empty() || m_Odd.empty()) return 0;
  const size_t length = 21 + m_tables.size() + m_SOF.length + m_SOS.length + m_Odd.length;
  if (output == nullptr || capacity < length) return 0;
  uint8_t* p = output;
  p += WriteJfifStart(p, fieldNumber);
  std::memcpy(p, m_tables.data(), m_tables.size());
  p += m_tables.size();
  for (const JpegSegment* s : {&m_SOF, &m_SOS, &m_Odd}) {
    std::memcpy(p, s->pData, s->length);
    p += s->length;
  }
  *p++ = 0xFF;
  *p++ = 0xFF;
  *p++ = kEOI;
  return length;
}

size_t CJpeg::MakeTwoFieldImages(uint8_t* output, size_t capacity, bool evenAsField1) const {
  if (m_DQT.empty() || m_SOF.empty() || m_SOS.empty() || m_Odd.empty() || m_Even.empty() ||
      m_SOF.length < 7)
    return 0;
  const size_t headers = 21 + m_tables.size() + m_SOF.length + m_SOS.length;
  const size_t length = 2 * headers + m_Odd.length + m_Even.length;
  if (output == nullptr || capacity < length) return 0;
  uint8_t* p = output;
  for (int field = 1; field <= 2; ++field) {
    const JpegSegment& scan = (field == 1) != evenAsField1 ? m_Odd : m_Even;
    p += WriteJfifStart(p, field);
    std::memcpy(p, m_tables.data(), m_tables.size());
    p += m_tables.size();
    uint8_t* sof = p;
    std::memcpy(p, m_SOF.pData, m_SOF.length);
    p += m_SOF.length;
    const unsigned lines = (static_cast<unsigned>(sof[5]) << 8 | sof[6]) >> 1;
    sof[5] = static_cast<uint8_t>(lines >> 8);
    sof[6] = static_cast<uint8_t>(lines & 0xFF);
    std::memcpy(p, m_SOS.pData, m_SOS.length);
    p += m_SOS.length;
    std::memcpy(p, scan.pData, scan.length);
    p += scan.length;
    *p++ = 0xFF;
    *p++ = 0xFF;
    *p++ = kEOI;
  }
  return length;
}

// ---- CJpeg2 ----

CJpeg2::~CJpeg2() { Close(); }

bool CJpeg2::Open(int width, int height, int quality, int dctMethod) {
  Close();
  m_width = width;
  m_height = height;
  m_coderQuality = quality;
  m_dctMethod = dctMethod;
  m_encoder = JpegEncoderOpen(width, height, dctMethod);
  return m_encoder != nullptr;
}

uint32_t CJpeg2::Compress(const uint8_t* bits, uint8_t* output, size_t capacity) {
  return JpegEncoderRun(m_encoder, bits, output, capacity, m_coderQuality);
}

uint32_t CJpeg2::Encode(const uint8_t* source, JpegBlock& destination) {
  return JpegEncoderRunGrowing(m_encoder, source, static_cast<size_t>(m_width) * 3, destination, m_coderQuality);
}

void CJpeg2::Close() {
  JpegEncoderClose(m_encoder);
  m_encoder = nullptr;
}

}  // namespace ulvo
