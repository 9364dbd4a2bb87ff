#pragma once
// Readers of the QV camera's setting texts that the document takes apart: the custom frame
// size (R_IFSZC), the frame-size list (R_IFSZ), the video scroll position (G_VSCROLL) and the
// warning display bits (G_WARNING_DISP). No Qt, no camera: the texts come as the camera sent
// them and nothing in them is trusted.

#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

// "%ld %ld %ldx%ld ...": the first number is the rate, the third the width, the fourth the
// height; fields the text lacks read 0, numbers beyond 32 bits keep their low half.
void ReadCustomFrameSize(const std::string& text, int32_t& rate, int32_t& width, int32_t& height);

// The first ","-separated entry of a frame-size list split at blanks: its second field as the
// rate and its fourth as the size, each followed by "*" (a missing field leaves only the "*").
// False when the entry has no field.
bool ReadFirstListedRateAndSize(const std::string& list, std::string& rate, std::string& size);

// The second entry's second field is "25".
bool IsListedVideoRate25(const std::string& list);

// The two blank-separated coordinates of a scroll text; both empty unless there are at least
// two fields.
void ReadScrollFields(const std::string& text, std::string& x, std::string& y);

// Bits 0 to 4 of the warning display come from the given number; the camera's bits 5 to 15
// (of the current text) stay, and so does any higher bit the given number sets. Texts that are
// no numbers count as 0.
long MergeWarningBits(const std::string& given, const std::string& current);
// Entry i of the flags: 0 clears bit i, 1 sets it, other values leave it. At most 16 entries
// are taken.
long ApplyWarningFlags(long bits, const std::vector<int>& flags);
inline constexpr long kWarningCameraBits = 0xFFE0;
inline constexpr size_t kMaxWarningFlags = 16;

}  // namespace pelmora
