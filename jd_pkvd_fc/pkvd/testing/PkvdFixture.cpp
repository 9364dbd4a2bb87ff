#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/Crc32Mpeg2.h"
#include "jd_pkvd_fc/pkvd/PKVDFormat.h"

namespace jd_pkvd_fc::testing {
namespace {

void Put(std::vector<uint8_t>& b, size_t offset, uint64_t value, int width, bool little) {
  if (offset + width > b.size()) throw std::out_of_range("fixture write outside the record");
  for (int i = 0; i < width; ++i) {
    const int shift = little ? 8 * i : 8 * (width - 1 - i);
    b[offset + i] = static_cast<uint8_t>(value >> shift);
  }
}

void PutChars(std::vector<uint8_t>& b, size_t offset, std::string_view text) {
  if (offset + text.size() > b.size()) throw std::out_of_range("fixture text outside the record");
  for (size_t i = 0; i < text.size(); ++i) b[offset + i] = static_cast<uint8_t>(text[i]);
}

}  // namespace

// ---- RecordBuilder ----

RecordBuilder& RecordBuilder::U8(size_t offset, uint8_t value) {
  Put(m_bytes, offset, value, 1, false);
  return *this;
}
RecordBuilder& RecordBuilder::BE16(size_t offset, uint16_t value) {
  Put(m_bytes, offset, value, 2, false);
  return *this;
}
RecordBuilder& RecordBuilder::BE32(size_t offset, uint32_t value) {
  Put(m_bytes, offset, value, 4, false);
  return *this;
}
RecordBuilder& RecordBuilder::Chars(size_t offset, std::string_view text) {
  PutChars(m_bytes, offset, text);
  return *this;
}
RecordBuilder& RecordBuilder::Bytes(size_t offset, std::span<const uint8_t> bytes) {
  if (offset + bytes.size() > m_bytes.size()) throw std::out_of_range("fixture bytes outside");
  std::copy(bytes.begin(), bytes.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  return *this;
}
RecordBuilder& RecordBuilder::Stamp(size_t offset, uint16_t year, uint8_t month, uint8_t day,
                                    uint8_t hour, uint8_t minute, uint8_t second,
                                    uint16_t millisecond, uint16_t fraction) {
  BE16(offset, year).U8(offset + 2, month).U8(offset + 3, day).U8(offset + 5, hour);
  U8(offset + 6, minute).U8(offset + 7, second).BE16(offset + 8, millisecond);
  return BE16(offset + 10, fraction);
}
RecordBuilder& RecordBuilder::CommonHeader(std::string_view tag, uint32_t length,
                                           std::string_view name, uint16_t revision) {
  Chars(0, "CmnH").BE32(8, length).BE16(12, revision).U8(14, 1).Chars(16, tag);
  BE16(20, 3).BE16(22, 1).Chars(32, name).BE16(36, 16).BE16(38, 1).Chars(40, name);
  return Chars(44, "BIN ");
}

// ---- PkvdFileBuilder ----

PkvdFileBuilder& PkvdFileBuilder::Add(std::string tag, uint32_t version, std::vector<uint8_t> data) {
  FixtureSection s;
  s.tag = std::move(tag);
  s.version = version;
  s.data = std::move(data);
  return Add(std::move(s));
}
PkvdFileBuilder& PkvdFileBuilder::Add(FixtureSection section) {
  if (section.tag.size() != 4) throw std::invalid_argument("a tag has four characters");
  m_sections.push_back(std::move(section));
  return *this;
}
PkvdFileBuilder& PkvdFileBuilder::LittleEndian() {
  m_littleEndian = true;
  return *this;
}
PkvdFileBuilder& PkvdFileBuilder::HeaderCrc(uint32_t stored) {
  m_headerCrc = stored;
  return *this;
}
PkvdFileBuilder& PkvdFileBuilder::Version(uint32_t version) {
  m_version = version;
  return *this;
}
PkvdFileBuilder& PkvdFileBuilder::FixedBytes(size_t offset, std::vector<uint8_t> bytes) {
  m_fixed.emplace_back(offset, std::move(bytes));
  return *this;
}
PkvdFileBuilder& PkvdFileBuilder::StoredHeadLength(uint32_t h) {
  m_storedH = h;
  return *this;
}
PkvdFileBuilder& PkvdFileBuilder::StoredSectionCount(uint32_t n) {
  m_storedN = n;
  return *this;
}
PkvdFileBuilder& PkvdFileBuilder::NoEndFill() {
  m_endFill = false;
  return *this;
}

std::vector<uint8_t> PkvdFileBuilder::BuildHeaderArea() const {
  const bool le = m_littleEndian;
  const size_t n = m_sections.size();
  const size_t H = (84 + 20 * n + 255) / 256 * 256;
  std::vector<uint8_t> a(H, 0);

  uint64_t length = 2 * H;
  for (size_t i = 0; i < n; ++i) {
    const FixtureSection& s = m_sections[i];
    const uint32_t len = s.length.value_or(static_cast<uint32_t>(s.data.size()));
    const uint32_t crc = s.crc ? *s.crc : Crc32Mpeg2(s.data.data(), s.data.size());
    const size_t e = 48 + 16 * i;
    PutChars(a, e, s.tag);
    Put(a, e + 4, s.gap, 4, le);
    Put(a, e + 8, len, 4, le);
    Put(a, e + 12, crc, 4, le);
    Put(a, 68 + 16 * n + 4 * i, s.version, 4, le);
    length += uint64_t{s.gap} + len;
  }
  const uint64_t rounded = (length + 255) / 256 * 256;
  PutChars(a, 48 + 16 * n, "TRIL");
  Put(a, 52 + 16 * n, rounded - length, 4, le);
  Put(a, 56 + 16 * n, H, 4, le);
  PutChars(a, 64 + 16 * n, "VERS");
  for (size_t i = H - 16; i < H; ++i) a[i] = 0x55;

  PutChars(a, 0, "PKVD");
  Put(a, 8, rounded, 8, le);
  Put(a, 16, m_storedH.value_or(static_cast<uint32_t>(H)), 4, le);
  PutChars(a, 20, le ? "IIII" : "MMMM");
  Put(a, 24, m_version, 4, le);
  Put(a, 44, m_storedN.value_or(static_cast<uint32_t>(n)), 4, le);
  for (const auto& [offset, bytes] : m_fixed)
    std::copy(bytes.begin(), bytes.end(), a.begin() + static_cast<std::ptrdiff_t>(offset));
  const uint32_t crc = m_headerCrc ? *m_headerCrc : Crc32Mpeg2(a.data() + 8, H - 8);
  Put(a, 4, crc, 4, le);
  return a;
}

std::vector<uint8_t> PkvdFileBuilder::Build() const {
  std::vector<uint8_t> file = BuildHeaderArea();
  const size_t H = file.size();
  for (const FixtureSection& s : m_sections) {
    file.insert(file.end(), s.gap, 0);
    file.insert(file.end(), s.data.begin(), s.data.end());
  }
  if (m_endFill) file.resize((file.size() + H + 255) / 256 * 256 - H, 0);
  const std::vector<uint8_t> trailer(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(H));
  file.insert(file.end(), trailer.begin(), trailer.end());
  return file;
}

void ResealChecksums(std::vector<uint8_t>& file) {
  if (file.size() < kFixedHeaderSize) return;
  const PKVDHeadder header = ParseFixedHeader(file.data());
  const bool be = header.IsBigEndian();
  const uint64_t H = header.m_HeadLength, n = header.m_nSections;
  if (H < HeaderAreaUsed(n) || H > file.size()) return;
  uint64_t running = H;
  for (uint64_t i = 0; i < n; ++i) {
    uint8_t* entry = file.data() + kFixedHeaderSize + kSectionEntrySize * i;
    const uint64_t start = running + Load32(entry + 4, be), length = Load32(entry + 8, be);
    running = start + length;
    if (Load32(entry + 12, be) == 0 || running > file.size()) continue;
    Store32(entry + 12, Crc32Mpeg2(file.data() + start, static_cast<size_t>(length)), be);
  }
  if (header.m_CRC != 0) Store32(file.data() + 4, Crc32Mpeg2(file.data() + 8, static_cast<size_t>(H - 8)), be);
  if (file.size() >= 2 * H) std::copy(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(H), file.end() - static_cast<std::ptrdiff_t>(H));
}

std::string PkvdFileBuilder::WriteTo(const std::string& path) const {
  WriteFile(path, Build());
  return path;
}

uint32_t ReferenceCrcRegister(std::span<const uint8_t> bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t b : bytes) {
    crc ^= uint32_t{b} << 24;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

// ---- files ----

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pkvd-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temp folder");
  m_path = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

void WriteFile(const std::string& path, std::span<const uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace jd_pkvd_fc::testing
