#include "jd_pkvd_fc/pkvd/IPKVD.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <stdexcept>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/Crc32Mpeg2.h"
#include "jd_pkvd_fc/pkvd/src/HeaderArea.h"

namespace jd_pkvd_fc {
namespace {

constexpr const char* kIPKVDSource = "PKVD";

[[noreturn]] void Raise(int line, int code, int value, const std::string& text) {
  throw ulvo::ulvoException(kIPKVDSource, line, code, value, text);
}

std::string SectionCrcText(uint32_t tag) {
  char text[64];
  std::snprintf(text, sizeof text, "%08x Section data CRC Error.", tag);
  return text;
}

}  // namespace

IPKVD::IPKVD(const std::string& path, bool checkCrc, int openMode)
    : ulvoRWfile(path, openMode), m_checkCrc(checkCrc) {
  if (!IsValid()) {
    const int err = errno;
    Raise(__LINE__, kErrOpen, err, "can't open " + path);
  }
  ReadHeader();
}

IPKVD::~IPKVD() = default;

uint32_t IPKVD::ReadHeader() {
  uint8_t fixed[kFixedHeaderSize];
  size_t got = 0;
  try {
    SeekFile(0, kFromBegin);
    got = ReadBytes(fixed, sizeof fixed);
  } catch (const ulvoRfile::XSeek&) {
    Raise(__LINE__, kErrSeek, 0, "PKVD seek error ");
  } catch (const ulvoRfile::XRead&) {
    Raise(__LINE__, kErrRead, 0, "PKVD read error ");
  }
  const int err = errno;
  if (got < sizeof fixed)
    throw PKVDException(kIPKVDSource, __LINE__, kErrRead, err,
                        "Headder readed length != sizeof(PKVDHeadder)");
  if (FccFromBytes(fixed) != kTagPKVD)
    throw PKVDException(kIPKVDSource, __LINE__, kErrTag, err, "PKVD Headder TAG error.");

  const PKVDHeadder header = ParseFixedHeader(fixed);
  const bool be = header.IsBigEndian();
  const uint64_t H = header.m_HeadLength;
  const uint64_t n = header.m_nSections;

  // H and n come from the file: the area must hold the table and version list it announces and
  // must be present in the file before anything is allocated for it.
  const int64_t fileSize = GetFileSize();
  if (H < HeaderAreaUsed(n) || (fileSize >= 0 && H > static_cast<uint64_t>(fileSize)))
    Raise(__LINE__, kErrRead, 0, "PKVD read error ");

  std::vector<uint8_t> area(H);
  try {
    SeekFile(0, kFromBegin);
  } catch (const ulvoRfile::XSeek&) {
    Raise(__LINE__, kErrSeek, 0, "PKVD seek error ");
  }
  try {
    got = ReadBytes(area.data(), area.size());
  } catch (const ulvoRfile::XRead&) {
    Raise(__LINE__, kErrRead, 0, "PKVD read error ");
  }
  if (got < H) Raise(__LINE__, kErrRead, 0, "PKVD read error ");

  const uint32_t crc = Crc32Mpeg2(area.data() + 8, H - 8);
  if (m_checkCrc && header.m_CRC != 0 && header.m_CRC != crc)
    Raise(__LINE__, kErrCrc, 0, "Headder CRC Error ");

  std::vector<SectionTableEntry> table;
  table.reserve(n);
  uint64_t running = H;
  for (uint64_t i = 0; i < n; ++i) {
    const uint8_t* p = area.data() + kFixedHeaderSize + kSectionEntrySize * i;
    SectionTableEntry e;
    e.m_fccTag = FccFromBytes(p);
    const uint32_t gap = Load32(p + 4, be);
    e.m_length = Load32(p + 8, be);
    e.m_CRC = Load32(p + 12, be);
    e.m_Version = Load32(area.data() + VersionListOffset(n) + 4 + 4 * i, be);
    e.m_offset = running + gap;
    running = e.m_offset + e.m_length;
    table.push_back(e);
  }
  m_header = header;
  m_sections = std::move(table);
  return static_cast<uint32_t>(H);
}

const SectionTableEntry* IPKVD::Find(uint32_t tag) const {
  for (const SectionTableEntry& e : m_sections)
    if (e.m_fccTag == tag) return &e;
  return nullptr;
}

size_t IPKVD::FindSection(uint32_t tag) const {
  for (size_t i = 0; i < m_sections.size(); ++i)
    if (m_sections[i].m_fccTag == tag) return i;
  const int err = errno;
  throw PKVDException(kIPKVDSource, __LINE__, kErrNotFound, err, "not found tag.");
}

// Reads the entry's data after checking that it lies inside the file; returns the bytes read.
uint32_t IPKVD::ReadInto(const SectionTableEntry& e, uint8_t* buffer) {
  const int64_t fileSize = GetFileSize();
  if (fileSize >= 0 && e.m_offset + e.m_length > static_cast<uint64_t>(fileSize)) return 0;
  SeekFile(static_cast<int64_t>(e.m_offset), kFromBegin);
  return static_cast<uint32_t>(ReadBytes(buffer, e.m_length));
}

uint32_t IPKVD::ReadSection(uint32_t tag, std::vector<uint8_t>& data, uint32_t& version,
                            bool check) {
  const SectionTableEntry* e = Find(tag);
  if (e == nullptr) return 0;
  const int64_t fileSize = GetFileSize();
  if (fileSize >= 0 && e->m_offset + e->m_length > static_cast<uint64_t>(fileSize)) {
    // The section runs past the end of the file: nothing is allocated for it.
    data.clear();
    Raise(__LINE__, kErrSectionRead, 0, "failed in reading the section data");
  }
  std::vector<uint8_t> buffer(e->m_length);
  const uint32_t got = ReadInto(*e, buffer.data());
  if (got < e->m_length) {
    data.clear();
    Raise(__LINE__, kErrSectionRead, 0, "failed in reading the section data");
  }
  version = e->m_Version;
  if (check && e->m_CRC != 0 && Crc32Mpeg2(buffer.data(), got) != e->m_CRC) {
    data.clear();
    Raise(__LINE__, kErrCrc, 0, SectionCrcText(tag));
  }
  data = std::move(buffer);
  return got;
}

uint32_t IPKVD::ReadSection(uint32_t tag, std::span<uint8_t> buffer, uint32_t& version,
                            bool check) {
  const SectionTableEntry* e = Find(tag);
  if (e == nullptr) return 0;
  if (buffer.size() < e->m_length)
    Raise(__LINE__, kErrSectionRead, 0, "failed in reading the section data");
  const uint32_t got = ReadInto(*e, buffer.data());
  if (got < e->m_length) Raise(__LINE__, kErrSectionRead, 0, "failed in reading the section data");
  version = e->m_Version;
  if (check && e->m_CRC != 0 && Crc32Mpeg2(buffer.data(), got) != e->m_CRC)
    Raise(__LINE__, kErrCrc, 0, SectionCrcText(tag));
  return got;
}

void IPKVD::CheckSectionData(size_t entry) {
  const std::atomic<bool> never{false};
  CheckSectionData(entry, never);
}

bool IPKVD::CheckSectionData(size_t entry, const std::atomic<bool>& stop) {
  // The pieces a section's data are read in.
  constexpr size_t kCheckPieceBytes = size_t{4} << 20;
  const SectionTableEntry& e = m_sections.at(entry);
  const int64_t fileSize = GetFileSize();
  if (e.m_CRC == 0 || fileSize < 0 || e.m_offset + e.m_length > static_cast<uint64_t>(fileSize)) return true;
  std::vector<uint8_t> piece(std::min<size_t>(kCheckPieceBytes, e.m_length));
  uint32_t crc = kCrc32Mpeg2Preset;
  SeekFile(static_cast<int64_t>(e.m_offset), kFromBegin);
  for (uint64_t left = e.m_length; left > 0;) {
    if (stop.load(std::memory_order_relaxed)) return false;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(left, piece.size()));
    if (ReadBytes(piece.data(), want) < want)
      Raise(__LINE__, kErrSectionRead, 0, "failed in reading the section data");
    crc = Crc32Mpeg2Update(crc, piece.data(), want);
    left -= want;
  }
  if (Crc32Mpeg2Value(crc) != e.m_CRC) Raise(__LINE__, kErrCrc, 0, SectionCrcText(e.m_fccTag));
  return true;
}

uint32_t IPKVD::ReadSectionData(size_t entry, std::span<uint8_t> buffer) {
  const SectionTableEntry& e = m_sections.at(entry);
  if (buffer.size() < e.m_length)
    Raise(__LINE__, kErrSectionRead, 0, "failed in reading the section data");
  SeekFile(static_cast<int64_t>(e.m_offset), kFromBegin);
  return static_cast<uint32_t>(ReadBytes(buffer.data(), e.m_length));
}

uint32_t IPKVD::WriteSectionData(size_t entry, std::span<const uint8_t> data) {
  const SectionTableEntry& e = m_sections.at(entry);
  if (data.size() < e.m_length) return 0;
  ulvoWfile::SeekFile(static_cast<int64_t>(e.m_offset), kFromBegin);
  try {
    return static_cast<uint32_t>(WriteBytes(data.data(), e.m_length));
  } catch (const ulvoWfile::XWrite&) {
    return 0;
  }
}

void IPKVD::SetSection(const SectionTableEntry& entry, uint32_t version,
                       std::span<const uint8_t> data) {
  uint32_t crc = entry.m_CRC;
  if (crc == 0) {
    if (data.size() < entry.m_length)
      throw std::invalid_argument("IPKVD::SetSection: data shorter than the section length");
    crc = Crc32Mpeg2(data.data(), entry.m_length);
  }
  for (SectionTableEntry& e : m_sections) {
    if (e.m_fccTag == entry.m_fccTag) {
      e = entry;
      e.m_CRC = crc;
      e.m_Version = version;
      return;
    }
  }
  SectionTableEntry added = entry;
  added.m_offset = m_sections.empty() ? uint64_t{m_header.m_HeadLength}
                                      : m_sections.back().m_offset + m_sections.back().m_length;
  added.m_CRC = crc;
  added.m_Version = version;
  m_sections.push_back(added);
  m_header.m_Length += entry.m_length;
}

uint32_t IPKVD::WriteHeader(uint64_t position, bool checksum) {
  PKVDHeadder copy = m_header;
  const uint64_t H = HeadLengthFor(m_sections.size());
  std::vector<PKVDSectionEntry> entries;
  std::vector<uint32_t> versions;
  entries.reserve(m_sections.size());
  versions.reserve(m_sections.size());
  uint64_t end = H;
  for (const SectionTableEntry& s : m_sections) {
    // A section may not start inside the header area or the previous section, and a gap must
    // fit its 32-bit field; such a table is refused rather than written as a corrupt header.
    if (s.m_offset < end || s.m_offset - end > UINT32_MAX)
      Raise(__LINE__, kErrWrite, 0, "PKVD write error ");
    entries.push_back({s.m_fccTag, static_cast<uint32_t>(s.m_offset - end), s.m_length, s.m_CRC});
    versions.push_back(s.m_Version);
    end = s.m_offset + s.m_length;
  }
  const std::vector<uint8_t> area = detail::BuildHeaderArea(copy, entries, versions, checksum);
  try {
    ulvoWfile::SeekFile(static_cast<int64_t>(position), kFromBegin);
  } catch (const ulvoWfile::XSeek&) {
    Raise(__LINE__, kErrSeek, 0, "PKVD seek error ");
  }
  try {
    WriteBytes(area.data(), area.size());
  } catch (const ulvoWfile::XWrite&) {
    Raise(__LINE__, kErrWrite, 0, "PKVD write error ");
  }
  return static_cast<uint32_t>(area.size());
}

void IPKVD::DumpHeader(std::ostream& out) const {
  char line[96];
  out << "PKVD Header\n";
  out << "    m_fccTag\t" << FccText(m_header.m_fccTag) << '\n';
  std::snprintf(line, sizeof line, "    m_CRC\t%x\n", m_header.m_CRC);
  out << line;
  std::snprintf(line, sizeof line, "    m_Length\t%x %x\n",
                static_cast<unsigned>(m_header.m_Length >> 32),
                static_cast<unsigned>(m_header.m_Length & 0xFFFFFFFFu));
  out << line;
  std::snprintf(line, sizeof line, "    m_HeadLength\t%x\n", m_header.m_HeadLength);
  out << line;
  out << "    m_fccByteOrder\t" << FccText(m_header.m_fccByteOrder) << '\n';
  std::snprintf(line, sizeof line, "    m_Version\t%x\n", m_header.m_Version);
  out << line;
  std::snprintf(line, sizeof line, "    m_nSections\t%x\n", m_header.m_nSections);
  out << line;
}

void IPKVD::DumpSectionHeader(std::ostream& out, size_t entry) const {
  const SectionTableEntry& e = m_sections.at(entry);
  char line[96];
  out << "    Section Header\n";
  out << "        m_fccTag\t" << FccText(e.m_fccTag) << '\n';
  std::snprintf(line, sizeof line, "        m_offset\t%llx\n",
                static_cast<unsigned long long>(e.m_offset));
  out << line;
  std::snprintf(line, sizeof line, "        m_length\t%x\n", e.m_length);
  out << line;
  std::snprintf(line, sizeof line, "        m_CRC\t%x\n", e.m_CRC);
  out << line;
}

void IPKVD::Dump(std::ostream& out) const {
  DumpHeader(out);
  for (size_t i = 0; i < m_sections.size(); ++i) DumpSectionHeader(out, i);
}

bool IPKVD::AllVersions(uint32_t a, uint32_t b) const {
  for (const SectionTableEntry& e : m_sections)
    if (e.m_Version != a && e.m_Version != b) return false;
  return true;
}

bool IPKVD::IsLayout3200() const { return AllVersions(kLayoutVi, kLayoutVi); }
bool IPKVD::IsLayout20000() const { return AllVersions(kLayoutF2, kLayoutF2); }
bool IPKVD::IsLayout30000() const { return AllVersions(kLayoutQv, kLayoutQv1); }
bool IPKVD::IsLayout30000Only() const { return AllVersions(kLayoutQv, kLayoutQv); }
bool IPKVD::IsLayout40000() const { return AllVersions(kLayoutV4, kLayoutV4); }
bool IPKVD::IsLayout50000() const { return AllVersions(kLayoutWk, kLayoutWk); }
bool IPKVD::IsLayout60000() const { return AllVersions(kLayoutRefused, kLayoutRefused); }

bool IPKVD::IsLayout50001() const {
  for (const SectionTableEntry& e : m_sections) {
    const bool play = e.m_fccTag == kTagPLAY || e.m_fccTag == kTagPLY0;
    if (e.m_Version != (play ? kLayoutWkPlay2 : kLayoutWk)) return false;
  }
  return true;
}

}  // namespace jd_pkvd_fc
