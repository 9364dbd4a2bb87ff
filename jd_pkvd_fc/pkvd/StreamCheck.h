#pragma once
// The checksums of a recorded file checked while its bytes pass by in file order, as a
// download writes them: the header area's checksum once the area is in, and each section's as
// its bytes go by, so that a damaged file is known when its last byte has passed, without
// reading the file again. Only checksums that are not 0 are checked (as when a file is read with
// checking on); the gaps, the end fill and the trailer are not covered by any.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace jd_pkvd_fc {

class PkvdStreamCheck {
 public:
  enum class Verdict {
    kNotRecordedFile,  // the bytes do not begin with "PKVD": nothing to check
    kIntact,           // every checksum whose bytes have passed matches
    kDamaged,          // a checksum does not match its bytes, or the header area cannot be read
    kIncomplete,       // (Finish) the bytes ended inside the header area or a checked section
  };

  // A header area larger than this is taken as damaged (the largest table a recorded file
  // needs is a few dozen sections).
  static constexpr uint32_t kMostHeaderBytes = 1u << 20;

  // The next `size` bytes of the file.
  void Feed(const uint8_t* data, size_t size);
  // The verdict after the last byte: kIncomplete when a checked range did not come whole.
  Verdict Finish() const;
  // The verdict over the bytes so far (kIntact while the first bytes may still be a file).
  Verdict Current() const { return verdict_; }
  // What did not match: "header" for the header area, else the section's tag; empty otherwise.
  const std::string& DamagedPart() const { return damaged_; }
  uint64_t BytesFed() const { return fed_; }

 private:
  struct Range {
    uint64_t start = 0;
    uint64_t end = 0;
    uint32_t stored = 0;  // the checksum as the table holds it, machine order
    uint32_t tag = 0;
    uint32_t crc = 0;     // the running register
  };
  void TakeHeaderArea();
  void CheckRanges(const uint8_t* data, size_t size, uint64_t at);
  void Damaged(std::string part);

  Verdict verdict_ = Verdict::kIntact;
  bool headerDone_ = false;
  uint64_t fed_ = 0;
  uint64_t headLength_ = 0;  // H once the fixed header is in
  std::vector<uint8_t> area_;
  std::vector<Range> ranges_;  // checked sections in file order
  size_t next_ = 0;            // the first range not yet complete
  std::string damaged_;
};

}  // namespace jd_pkvd_fc
