#pragma once
// The import's writer of recorded files: a 256-byte header block, the sections the caller
// announces (at most eight, one per tag) with their trailing padding and checksums, and the
// trailer copy of the header. The caller places each section; Finish writes the trailer copy at
// the end of the file and then the header (with its checksum) at offset 0.

#include <cstdint>
#include <string>
#include <vector>

#include "ulvolib/Utility/ulvoFile.h"

namespace cif2pkvd {

class OldPkvdWriter : public ulvo::ulvoWfile {
 public:
  static constexpr uint32_t kHeaderBytes = 256;
  static constexpr size_t kMaxSections = 8;

  struct Descriptor {
    char tag[4];
    uint32_t padding;  // zero bytes after the data
    uint32_t length;   // data bytes
    uint32_t checksum; // 0 until computed
  };

  OldPkvdWriter() = default;
  ~OldPkvdWriter() override;

  // Creates or truncates the file; throws PKVDException (line 308, code 1) when it cannot.
  void Create(const std::string& path);
  // Replaces the descriptor of the same tag or appends it; a ninth tag throws PKVDException.
  void AddSection(const Descriptor& d);
  // Writes the tag's data and padding at the current position, and the data's checksum into
  // the descriptor when asked; the bytes written, 0 for an unknown tag, no data or a failure.
  size_t WriteSection(const char tag[4], const void* data, const void* padding, bool checksum);
  // Writes the trailer copy and then the header block; the bytes of the last write.
  size_t Finish();
  void Close();

  const std::vector<Descriptor>& Descriptors() const { return m_descriptors; }
  // Hook for tests: the file descriptor of the open file.
  int Handle() const { return m_fd; }

 private:
  Descriptor* find(const char tag[4]);
  std::vector<Descriptor> m_descriptors;
};

}  // namespace cif2pkvd
