#include "jd_pkvd_fc/pkvd/IPKVDW.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "jd_pkvd_fc/pkvd/Crc32Mpeg2.h"
#include "jd_pkvd_fc/pkvd/src/HeaderArea.h"

namespace jd_pkvd_fc {
namespace {

constexpr const char* kIPKVDWSource = "PKVD";

}  // namespace

IPKVDW::IPKVDW(const std::string& path) : ulvoWfile(path) {
  if (!IsValid()) throw ulvo::ulvoException(kIPKVDWSource, __LINE__, kErrOpen, 0, "can't open " + path);
  m_header = PKVDHeadder{};
  m_header.m_fccByteOrder = 0;
  m_header.m_HeadLength = 256;
}

IPKVDW::~IPKVDW() = default;

void IPKVDW::Put(const PKVDSectionEntry& entry, uint32_t version,
                 std::optional<std::vector<uint8_t>> data) {
  if (entry.m_fccTag != kTagFRAM) {
    for (size_t i = 0; i < m_entries.size(); ++i) {
      if (m_entries[i].m_fccTag == entry.m_fccTag) {
        m_entries[i] = entry;
        m_versions[i] = version;
        m_data[i] = std::move(data);  // the old data is released here
        return;
      }
    }
  }
  m_entries.push_back(entry);
  m_versions.push_back(version);
  m_data.push_back(std::move(data));
}

void IPKVDW::AddSection(const PKVDSectionEntry& entry, uint32_t version, std::vector<uint8_t> data,
                        bool checksum) {
  if (data.size() < entry.m_length)
    throw std::invalid_argument("IPKVDW::AddSection: data shorter than the section length");
  PKVDSectionEntry e = entry;
  if (checksum) e.m_CRC = Crc32Mpeg2(data.data(), e.m_length);
  Put(e, version, std::move(data));
}

void IPKVDW::AddSection(const PKVDSectionEntry& entry, uint32_t version) {
  Put(entry, version, std::nullopt);
}

size_t IPKVDW::FindSection(uint32_t tag) const {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].m_fccTag == tag) return i;
  const int err = errno;
  throw PKVDException(kIPKVDWSource, __LINE__, kErrNotFound, err, "not found tag.");
}

uint32_t IPKVDW::WriteNewHeader(uint64_t position, int16_t headWord, bool checksum) {
  PKVDHeadder h;
  h.m_Version = m_header.m_Version;
  std::memcpy(h.m_CarriedWord, m_header.m_CarriedWord, sizeof h.m_CarriedWord);
  h.m_FrameInfoFlags = m_header.m_FrameInfoFlags;
  h.m_InterleaveUnit = m_header.m_InterleaveUnit;
  h.m_FrameInfoWord = m_header.m_FrameInfoWord;
  h.m_ReservedWord = m_header.m_ReservedWord;
  h.m_fccTag = kTagPKVD;
  h.m_fccByteOrder = kByteOrderMMMM;
  h.SetHeadWord(headWord);

  const std::vector<uint8_t> area = detail::BuildHeaderArea(h, m_entries, m_versions, checksum);
  m_header = h;
  m_tableWritten = true;

  try {
    SeekFile(static_cast<int64_t>(position), kFromBegin);
  } catch (const ulvoWfile::XSeek&) {
    throw ulvo::ulvoException(kIPKVDWSource, __LINE__, kErrSeek, 0, "PKVD seek error ");
  }
  try {
    WriteBytes(area.data(), area.size());
  } catch (const ulvoWfile::XWrite&) {
    throw ulvo::ulvoException(kIPKVDWSource, __LINE__, kErrWrite, 0, "PKVD write error ");
  }
  return static_cast<uint32_t>(area.size());
}

uint64_t IPKVDW::WriteEntry(size_t index, std::span<const uint8_t> data, bool checksum) {
  PKVDSectionEntry& e = m_entries[index];
  if (data.size() < e.m_length) return 0;
  // Once a section table is on the disk its checksums are fixed: a checksum recomputed now
  // would reach only the trailer, and the two copies of the table would disagree. Data that
  // does not match the written checksum is refused before anything is written.
  uint32_t crc = e.m_CRC;
  if (checksum) {
    crc = Crc32Mpeg2(data.data(), e.m_length);
    if (m_tableWritten && crc != e.m_CRC) return 0;
  }
  static const uint8_t zeros[65536] = {};
  try {
    for (uint64_t left = e.m_offset; left > 0;) {
      const size_t chunk = static_cast<size_t>(std::min<uint64_t>(left, sizeof zeros));
      WriteBytes(zeros, chunk);
      left -= chunk;
    }
    WriteBytes(data.data(), e.m_length);
  } catch (const ulvoWfile::XWrite&) {
    return 0;
  }
  e.m_CRC = crc;
  return uint64_t{e.m_offset} + e.m_length;
}

uint64_t IPKVDW::WriteSectionData(uint32_t tag, bool checksum) {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].m_fccTag != tag) continue;
    if (!m_data[i]) return 0;
    return WriteEntry(i, *m_data[i], checksum);
  }
  return 0;
}

uint64_t IPKVDW::WriteSectionData(uint32_t tag, std::span<const uint8_t> data, bool checksum) {
  if (data.data() == nullptr) return 0;
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].m_fccTag == tag) return WriteEntry(i, data, checksum);
  return 0;
}

}  // namespace jd_pkvd_fc
