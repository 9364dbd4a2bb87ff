#pragma once
// The VOKA Eye camera's texts as the document reads and writes them: the sensor-gain codes and
// their display texts, the network and MAC address replies, the trigger time, the custom
// shutter in nanoseconds, the blank-separated range fields and the block text built from the
// recording time. Plain text work, without a camera.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// The reply split at blanks (runs of blanks count as one; no empty fields).
std::vector<std::string> VokaSplitBlanks(std::string_view text);

// "0db" -> "0", "6db" -> "1", "12db" -> "2"; every other text (compared exactly) -> "".
std::string VokaGainTextToCode(const std::string& text);
// The code's decimal value 0, 1, 2 -> "0db", "6db", "12db"; other values -> ""; a text that
// is not a number counts as 0.
std::string VokaGainCodeToText(const std::string& code);

// The IP address of a network-configuration reply: field 2 (before any "/") with its four
// dotted parts in reverse order. A reply of fewer than three fields is returned unchanged; a
// field 2 of other than four dotted parts gives "---".
std::string VokaIpAddressFromReply(const std::string& reply);
// The MAC address of a reply of hexadecimal digits, cut into two-character pieces from the
// left: the first six pieces joined (compact) or with dashes; with fewer than six pieces the
// zero address.
std::string VokaMacAddressFromReply(const std::string& reply, bool compact);
// True for exactly twelve hexadecimal digits.
bool VokaIsMacCode(const std::string& text);
// The trigger time of a recording-time reply: field 2 cut into two-character pieces as
// "yy/mm/dd hh:mm:ss". A reply of fewer than three fields is returned unchanged; a date field
// of fewer than twelve characters gives "---".
std::string VokaTriggerTimeFromReply(const std::string& reply);

// The custom shutter reply "value unit x" as the display text: "%0.1fus" of the nanoseconds
// divided by 1000 when the unit is 1000000000, else "%ldus" of the whole microseconds. A reply
// that does not parse reads as "0us".
std::string VokaCustomShutterText(const std::string& reply);
// The nanoseconds of a shutter text: the text before the first "u" or "s" read as a decimal
// number with fraction, times 1000, cut towards zero (0 for a text without a number; negative
// and oversized values are held to 0 and 4294967295).
uint32_t VokaShutterTextNanos(const std::string& text);

// Field `index` (1-based) of a blank-separated reply as a decimal number; 0 when the reply has
// fewer fields or the field is no number.
int32_t VokaReplyField(const std::string& reply, size_t index);
// The block text of a recording: the recording-time reply followed by " first...last".
std::string VokaBlockText(const std::string& timeText, int32_t first, int32_t last);
// The trigger interface reply with field 2 replaced: "field1 polarity field3". A reply of
// fewer than three fields gives "" (nothing to send).
std::string VokaTriggerInterfaceWithPolarity(const std::string& reply, const std::string& polarity);

}  // namespace pelmora
