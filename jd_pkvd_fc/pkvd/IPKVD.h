#pragma once
// Reader of a PKVD recorded file: opens it, reads and checks the header area, keeps the section
// table, reads sections by tag and can rewrite the header area of the open file.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "jd_pkvd_fc/pkvd/FileHandle.h"
#include "jd_pkvd_fc/pkvd/PKVDException.h"
#include "jd_pkvd_fc/pkvd/PKVDFormat.h"

namespace jd_pkvd_fc {

// One entry of the reader's section table; m_offset is the absolute position of the data.
struct SectionTableEntry {
  uint32_t m_fccTag = 0;
  uint64_t m_offset = 0;
  uint32_t m_length = 0;
  uint32_t m_CRC = 0;  // as stored, 0 = none
  uint32_t m_Version = 0;
};

class IPKVD : public ulvoRWfile {
 public:
  // Opens the file with the mode (kOpenRead, or kOpenReadWrite to change it) and reads its
  // header area. Raises ulvoException code 1 "can't open <path>" when the file cannot be opened,
  // and the header errors of ReadHeader.
  IPKVD(const std::string& path, bool checkCrc, int openMode = kOpenRead);
  ~IPKVD() override;

  // Reads the fixed header and the header area and builds the section table; returns H.
  uint32_t ReadHeader();

  // Reads the first section with the tag into `data` (allocated to the section's length).
  // Returns the byte count, 0 with `data` and `version` untouched when no entry has the tag.
  // On a short read or a checksum mismatch `data` is emptied and ulvoException is raised.
  uint32_t ReadSection(uint32_t tag, std::vector<uint8_t>& data, uint32_t& version, bool check);
  // The same into a caller's buffer, which must hold the section's length (code 8 otherwise).
  // The buffer is never released.
  uint32_t ReadSection(uint32_t tag, std::span<uint8_t> buffer, uint32_t& version, bool check);

  // Index of the first entry with the tag; PKVDException code 6 "not found tag." when none.
  size_t FindSection(uint32_t tag) const;

  // Checks entry `entry`'s data against its checksum, reading them in pieces (a frame section is
  // far larger than any buffer wanted for it). A checksum of 0, and data that reach past the end
  // of the file (a file cut short, whose frames are fitted to what it holds), are not checked.
  // Raises ulvoException code 4 "%08x Section data CRC Error." when the data do not match.
  void CheckSectionData(size_t entry);
  // The same, given up between two pieces once `stop` is set: false then, true when checked.
  bool CheckSectionData(size_t entry, const std::atomic<bool>& stop);

  // Reads entry `entry`'s data into the buffer (which must hold its length); returns the count.
  uint32_t ReadSectionData(size_t entry, std::span<uint8_t> buffer);
  // Writes entry `entry`'s length of data at its position; returns the count, 0 on failure.
  uint32_t WriteSectionData(size_t entry, std::span<const uint8_t> data);

  // Adds or replaces a table entry. `entry.m_offset` is an absolute position (used when an
  // entry is replaced); a checksum of 0 is computed from `data`.
  void SetSection(const SectionTableEntry& entry, uint32_t version, std::span<const uint8_t> data);

  // Builds the header area from the held header and table and writes it at `position`.
  // Returns the bytes written.
  uint32_t WriteHeader(uint64_t position, bool checksum);

  uint64_t GetLength() const { return m_header.m_Length; }
  void SetLength(uint64_t length) { m_header.m_Length = length; }

  const PKVDHeadder& GetHeader() const { return m_header; }
  const std::vector<SectionTableEntry>& GetSections() const { return m_sections; }
  bool IsCrcCheckEnabled() const { return m_checkCrc; }

  void DumpHeader(std::ostream& out) const;
  void DumpSectionHeader(std::ostream& out, size_t entry) const;
  void Dump(std::ostream& out) const;

  // Camera family tests: true when every entry carries the family's layout version (true for
  // an empty table).
  bool IsLayout3200() const;
  bool IsLayout20000() const;
  bool IsLayout30000() const;      // 0x30000 or 0x30001
  bool IsLayout30000Only() const;  // 0x30000 only
  bool IsLayout40000() const;
  bool IsLayout50000() const;
  bool IsLayout50001() const;  // "PLAY" and "PLY0" at 0x50001, every other entry 0x50000
  bool IsLayout60000() const;

 private:
  bool AllVersions(uint32_t a, uint32_t b) const;
  const SectionTableEntry* Find(uint32_t tag) const;
  uint32_t ReadInto(const SectionTableEntry& e, uint8_t* buffer);

  PKVDHeadder m_header;
  std::vector<SectionTableEntry> m_sections;
  bool m_checkCrc = false;
};

}  // namespace jd_pkvd_fc
