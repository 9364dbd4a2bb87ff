#pragma once
// The live header ("DREP") that heads every live image reply, and the texts the live information
// block makes of it. The WK cameras send 64 bytes; the QV cameras 60 (no nanoseconds in the time,
// every later field 4 bytes earlier, state 10 is SAVE and the time text has six fixed digits).

#include <cstddef>
#include <cstdint>
#include <string>

#include "zelov56/IMC/BdpCmnd.h"

namespace zelov56 {

struct LiveInfoBlock;

class CBdpLiveDataRespCmnd : public CZeloBdpCmnd {
 public:
  static constexpr size_t kSize = 64;    // WK layout
  static constexpr size_t kQvSize = 60;  // QV layout
  CBdpLiveDataRespCmnd() { std::memcpy(tag, "DREP", 4); }

  // Fills the fields from `layout` bytes (kSize or kQvSize; 16- and 32-bit fields byte-swapped
  // with `swap`, as they come big-endian from the camera) and keeps the layout; returns it.
  size_t Read(const uint8_t* bytes, bool swap, size_t layout = kSize) override;
  // Writes the same bytes in the kept layout; returns their count.
  size_t Write(uint8_t* bytes, bool swap) const override;
  bool IsQv() const { return layout == kQvSize; }

  // Copies the camera values into a block and makes its date-time and state texts;
  // `subSecondDigits` is the camera's setting of the digits after the seconds (WK layout; the
  // QV text always has six).
  void FillBlock(LiveInfoBlock& block, int subSecondDigits) const;
  int Head() const { return head & 0x0F; }
  bool IsDrep() const { return HasTag("DREP"); }

  uint8_t result = 'O';
  int16_t head = 1;
  int16_t valueA = -1;
  int32_t valueB = 0;
  // Date and time.
  uint16_t year = 0;
  uint8_t month = 0, day = 0, hour = 0, minute = 0, second = 0;
  uint16_t millisecond = 0, microsecond = 0, nanosecond = 0;
  int16_t valueC = 0, valueD = 0, valueE = 0, valueF = 0;
  int32_t valueG = 0, valueH = 0;
  int16_t valueI = -1, valueJ = -1;
  uint8_t valueK = 0;
  uint8_t stateCode = 0;
  uint8_t flagL = 0;
  uint8_t fieldM = 0;
  int32_t headerLength = 0;  // of the image's header part
  int32_t pixelLength = 0;   // of the image's pixel part; 0: no image
  size_t layout = kSize;     // bytes of the header as it came

 private:
  void ReadDateTime(const uint8_t* bytes, bool swap);
  void WriteDateTime(uint8_t* bytes, bool swap) const;
};

// "INIT", "READY", "VIEW", "ARM", "REC", "PLAY", "LOOP", "WAIT", "ERROR", "PAUSE" for codes 1 to
// 10 (the QV cameras: "SAVE" for 10); an empty text for any other.
const char* LiveStateText(int code, bool qv = false);
// The date-time text of a live header: the stars text for year 0, the dashes text for 0xFFFF,
// else "yy/mm/dd hh:mm:ss" with `digits` sub-second digits when there are 2 or more.
std::string LiveDateTimeText(const CBdpLiveDataRespCmnd& header, int digits);
// The QV form: "yy/mm/dd hh:mm:ss.mmmuuu" (milliseconds and microseconds, three digits each);
// "**/**/** **:**:**.******" for year 0 or a text of another length, "--/--/-- --:--:--.------"
// for 0xFFFF.
std::string LiveQvDateTimeText(const CBdpLiveDataRespCmnd& header);

}  // namespace zelov56
