#pragma once
// The stand-in's own telegram code, written apart from the library under test so that a fault
// both sides shared could not pass: 0x02, kind, 0x00, 'R'/'W', 16-bit code, 32-bit length
// (little-endian), data, 0x03, check byte (sum of all bytes before it, modulo 256).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vokacam {

inline constexpr uint8_t kSyn = 0x16, kAck = 0x06, kNak = 0x15;

struct Telegram {
  uint8_t kind = kSyn;
  char dir = 'R';
  uint16_t code = 0;
  std::vector<uint8_t> data;

  uint32_t Value() const;  // the first four data bytes, little-endian (missing bytes read 0)
};

// A telegram's bytes. `announced` replaces the length field when given (for faults).
std::vector<uint8_t> Encode(const Telegram& t, std::optional<uint32_t> announced = std::nullopt);

// Collects requests from a byte stream: bytes before a start byte are skipped, a telegram that
// announces more than kMaxRequestData or fails its check byte is dropped and the search for
// the next start resumes after its start byte.
class RequestReader {
 public:
  static constexpr uint32_t kMaxRequestData = 1024;

  void Feed(const uint8_t* bytes, size_t n);
  // The next complete request, if any.
  std::optional<Telegram> Next();

 private:
  std::vector<uint8_t> buffer_;
};

}  // namespace vokacam
