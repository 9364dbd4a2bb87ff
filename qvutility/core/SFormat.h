#pragma once
// The remote control data file: the ORVIK3 pad's firmware as Motorola S-records. Each line is
// checked (length, type, hex pairs, count, address size, checksum); text lines that are not
// S-records are skipped, a malformed or corrupted record makes the whole file invalid. The
// records are sorted for transfer: S0 first, S7 to S9 last, the others by address.

#include <cstdint>
#include <string>
#include <vector>

namespace qvutility {

class CSFormatDt {
 public:
  enum Status : uint8_t { kValid = 0, kChecksumError = 11, kFormatError = 12, kNotParsed = 255 };
  // Longest hex part after "Sn" (255 bytes and the count).
  static constexpr size_t kMaxHexChars = 512;

  // Parses one trimmed line; the outcome is in status (and type 0 for a line that is no record).
  void Parse(const std::string& line);
  // The data bytes of a parsed record.
  std::vector<uint8_t> Data() const;

  uint8_t status = kNotParsed;
  uint8_t type = 0;  // 1 to 10 for S0 to S9
  uint8_t checksum = 0;
  uint8_t dataLength = 0;
  uint32_t address = 0;
  std::string line;

 private:
  size_t dataOffset_ = 0;  // first data byte within the decoded bytes
  std::vector<uint8_t> bytes_;
};

struct SFormatFile {
  bool success = true;
  uint32_t smallestAddress = 0xFFFFFFFFu;
  std::vector<CSFormatDt> records;
};

// Reads a file by path; an unopenable file reads as a valid file without records.
SFormatFile ReadSFormatFile(const std::string& path);
// The same from text already read (line ends LF or CR LF).
SFormatFile ReadSFormatText(const std::string& text);
// The version text: the data of the first non-S0 record at 0x00400200, up to a zero byte.
std::string SFormatVersion(const std::vector<CSFormatDt>& records);
inline constexpr uint32_t kVersionAddress = 0x00400200u;

}  // namespace qvutility
