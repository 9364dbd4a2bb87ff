#pragma once
// Writer of a new PKVD recorded file: collects section entries with their data and writes the
// header area and the section data. A complete write: AddSection for every section (frame
// sections without data), WriteNewHeader at 0 with a checksum, WriteSectionData for every
// non-frame entry in table order; the caller then writes the frames, pads the end with zeros to
// a multiple of 256 and writes the trailer with WriteNewHeader without a checksum.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "jd_pkvd_fc/pkvd/FileHandle.h"
#include "jd_pkvd_fc/pkvd/PKVDException.h"
#include "jd_pkvd_fc/pkvd/PKVDFormat.h"

namespace jd_pkvd_fc {

class IPKVDW : public ulvoWfile {
 public:
  // Creates (or truncates) the file; ulvoException code 1 "can't open <path>" when it cannot.
  explicit IPKVDW(const std::string& path);
  ~IPKVDW() override;

  // Adds an entry with its data, which the writer keeps. With `checksum` the entry's checksum
  // is computed from the data. "FRAM" entries are always appended; any other tag replaces the
  // first entry with that tag. The data must hold at least the entry's length.
  void AddSection(const PKVDSectionEntry& entry, uint32_t version, std::vector<uint8_t> data,
                  bool checksum);
  // Adds an entry without data (frame sections, written by the caller).
  void AddSection(const PKVDSectionEntry& entry, uint32_t version);

  // Index of the first entry with the tag; PKVDException code 6 "not found tag." when none.
  size_t FindSection(uint32_t tag) const;

  // Builds the header area from the held header and entries and writes it at `position`.
  // `headWord` goes to offset 34 big-endian. Returns H.
  uint32_t WriteNewHeader(uint64_t position, int16_t headWord, bool checksum);

  // Writes the first entry with the tag at the current position: its gap as zeros, then its
  // held data. Returns gap + length, 0 when the tag is absent, it has no data or a write fails.
  // With `checksum` the entry's checksum is computed over the data; after WriteNewHeader has
  // written the table that checksum must equal the written one, else nothing is written and
  // 0 is returned (header and trailer never disagree).
  uint64_t WriteSectionData(uint32_t tag, bool checksum);
  // The same with the caller's data, which must hold the entry's length (0 otherwise).
  uint64_t WriteSectionData(uint32_t tag, std::span<const uint8_t> data, bool checksum);

  // The held header: callers set m_Version, the carried word at 32 and the words at 36 to 42
  // before WriteNewHeader; afterwards it holds the computed length (machine order).
  PKVDHeadder& Header() { return m_header; }
  const PKVDHeadder& Header() const { return m_header; }
  const std::vector<PKVDSectionEntry>& GetEntries() const { return m_entries; }
  const std::vector<uint32_t>& GetVersions() const { return m_versions; }

 private:
  void Put(const PKVDSectionEntry& entry, uint32_t version, std::optional<std::vector<uint8_t>> data);
  uint64_t WriteEntry(size_t index, std::span<const uint8_t> data, bool checksum);

  PKVDHeadder m_header;
  std::vector<PKVDSectionEntry> m_entries;
  std::vector<uint32_t> m_versions;
  std::vector<std::optional<std::vector<uint8_t>>> m_data;
  bool m_tableWritten = false;
};

}  // namespace jd_pkvd_fc
