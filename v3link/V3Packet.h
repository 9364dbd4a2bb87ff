#pragma once
// A V3 packet: a 12-character text head and a tt text, the unit a packet list gathers.
//
//   4 characters  total length of the packet (head and text), lower-case hexadecimal, zero-filled
//   4 characters  length of the head, the same way: "000c"
//   1 character   packet type, hexadecimal ("3" for a tt text)
//   3 characters  flags, written as they are (three blanks)
//
// A head built for sending holds the type as a number (3); a head read from the camera holds
// the character ('3').

#include <cstddef>
#include <cstdint>
#include <string>

namespace v3link {

class CVeyTTPacketV3Head {
 public:
  static constexpr std::uint32_t kHeadLength = 12;

  CVeyTTPacketV3Head() = default;
  CVeyTTPacketV3Head(std::uint32_t totalLength, std::uint32_t headLength, std::uint8_t type,
                     const char (&flags)[4])
      : totalLength(totalLength), headLength(headLength), type(type),
        flags{flags[0], flags[1], flags[2]} {}
  CVeyTTPacketV3Head(const CVeyTTPacketV3Head&) = default;
  CVeyTTPacketV3Head& operator=(const CVeyTTPacketV3Head&) = default;
  virtual ~CVeyTTPacketV3Head() = default;

  // Appends the head: the two lengths as at least four lower-case hexadecimal digits, the type
  // as hexadecimal digits without leading zeros, then the three flags.
  virtual void Write(std::string& out) const;
  // Reads the 12 head characters at the start of `text` (of `available` characters); false,
  // changing nothing, when there are fewer or a length is not hexadecimal.
  virtual bool Read(const char* text, std::size_t available);

  std::uint32_t totalLength = 0;
  std::uint32_t headLength = kHeadLength;
  std::uint8_t type = 3;
  char flags[3] = {' ', ' ', ' '};
};

// A packet carrying a tt text (not owned).
class CDatapPacketV3 : public CVeyTTPacketV3Head {
 public:
  CDatapPacketV3() = default;
  // A tt text packet for sending: total length = text length + 12, type 3, flags blank.
  explicit CDatapPacketV3(const char* text);

  // The head, then the text up to its terminator.
  void Write(std::string& out) const override;
  // The head, then the text behind it: `text` points at the start plus the head length and
  // `textLength` is total minus head length. False when the head cannot be read or the lengths
  // do not fit the characters available (head length below 12, total below the head length,
  // total beyond `available`).
  bool Read(const char* start, std::size_t available) override;

  const char* text = nullptr;
  std::size_t textLength = 0;  // of a packet that was read
};

}  // namespace v3link
