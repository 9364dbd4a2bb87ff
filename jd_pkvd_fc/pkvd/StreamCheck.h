#pragma once
// The check values of a recorded file checked while its bytes pass by in file order, as a
// download writes them: the "PKVD" tag, the header area's checksum once the area is in, each
// section's checksum as its bytes go by, and at the end the file's length and its trailer (the
// copy of the header area the file ends with), so that a damaged or cut file is known when its
// last byte has passed, without reading the file again. Only checksums that are not 0 are
// checked (as when a file is read with checking on); the gaps and the end fill are covered by
// none.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace jd_pkvd_fc {

class PkvdStreamCheck {
 public:
  enum class Verdict {
    kNotRecordedFile,  // the bytes do not begin with "PKVD" (or none came)
    kIntact,           // every check value whose bytes have passed matches
    kDamaged,          // a checksum or the trailer does not match its bytes, the header area
                       // cannot be read, or more bytes came than the file holds
    kIncomplete,       // (Finish) the bytes ended before the file's own end
  };

  // A header area larger than this is taken as damaged (the largest table a recorded file
  // needs is a few dozen sections).
  static constexpr uint32_t kMostHeaderBytes = 1u << 20;

  // The next `size` bytes of the file.
  void Feed(const uint8_t* data, size_t size);
  // The verdict after the last byte of a whole file: kIncomplete when the bytes ended before
  // the file's end (its sections and the trailer behind them, with or without the end fill
  // that makes up its stored length), kDamaged when more came than that or the trailer is not
  // the header area's copy.
  Verdict Finish() const;
  // The verdict of a stream that stops after the file's sections, the end fill and the trailer
  // never asked for, of a file announced as `announced` bytes long: kIncomplete when a section
  // did not come whole or the announcement is shorter than the file, kDamaged when it is longer.
  Verdict FinishSections(uint64_t announced) const;
  // The verdict over the bytes so far (kIntact while the first bytes may still be a file).
  Verdict Current() const { return verdict_; }
  // What did not match: "header" for the header area, "trailer", "length" for bytes beyond the
  // file's end, else the section's tag; empty otherwise.
  std::string DamagedPart() const;
  // What a verdict other than kIntact means, as a download tells it ("PKVD FRAM CRC Error."),
  // for a stream that ended at `end` bytes (kFed: the bytes fed).
  static constexpr uint64_t kFed = UINT64_MAX;
  std::string Finding(Verdict verdict, uint64_t end = kFed) const;
  // What a download that brought more bytes than it announced tells (the bytes may be the whole
  // file, the announcement then is not the file's).
  std::string OverrunFinding(uint64_t announced) const;
  uint64_t BytesFed() const { return fed_; }
  // The fewest bytes the whole file holds (its sections and the trailer behind them), once its
  // header area is in; 0 before.
  uint64_t FileEnd() const { return headerDone_ ? ShortEnd() : 0; }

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
  void KeepTail(const uint8_t* data, size_t size, uint64_t at);
  void Damaged(std::string part);
  // Where the file ends without its end fill (the trailer right behind the last section) and
  // with it (its stored length, when that lies further).
  uint64_t ShortEnd() const { return sectionsEnd_ + headLength_; }
  uint64_t FullEnd() const { return fileLength_ > ShortEnd() ? fileLength_ : ShortEnd(); }
  bool TrailerMatches() const;

  Verdict verdict_ = Verdict::kIntact;
  bool headerDone_ = false;
  uint64_t fed_ = 0;
  uint64_t headLength_ = 0;    // H once the fixed header is in
  uint64_t fileLength_ = 0;    // the stored length
  uint64_t sectionsEnd_ = 0;   // where the last section's data end
  std::vector<uint8_t> area_;  // the header area, kept to compare the trailer with
  std::vector<uint8_t> tail_;  // the last bytes fed behind the sections (at most 2H)
  std::vector<Range> ranges_;  // checked sections in file order
  size_t next_ = 0;            // the first range not yet complete
  std::string damaged_;
};

}  // namespace jd_pkvd_fc
