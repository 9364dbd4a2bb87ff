#pragma once
// Readers of the QV camera's identity and setting texts as the document shows them: network
// address, version words, battery state, custom shutter amounts, trigger offsets,
// shutter and memory-partition choices. No Qt, no camera: the texts come as the camera sent
// them and nothing in them is trusted.

#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

// The first word of G_ETHCFG two characters at a time joined by "-" (0011AABBCCDD gives
// 00-11-AA-BB-CC-DD); the text as it is when it has no word.
std::string QvMacAddressText(const std::string& ethcfg);
// Word 0 (version) or 1 (sub-version) of a two-word G_DEVVER; any other text whole.
std::string QvVersionWord(const std::string& devver, int index);
// The second word of G_BATCSTS; empty with fewer than two words.
std::string QvBatteryText(const std::string& text);

// A custom shutter text "%d %d %d" (value, unit, step) in nanoseconds when its unit counts
// nanoseconds (`nanoseconds` set), else in rounded microseconds.
int32_t QvCustomShutterAmount(const std::string& text, bool& nanoseconds);
// Decimal microseconds ("12.5") as whole nanoseconds, truncated; saturates at 32 bits.
int32_t QvMicrosecondsToNanos(const std::string& text);
// The frame offset of a trigger at `percent` of a recording of `frames` frames, rounded away
// from zero; saturates at 32 bits.
int32_t QvTriggerOffset(int64_t percent, int64_t frames);

// The shutter list G_SHUTLST: its first word when offered, then the words from `start` on,
// the first word not repeated.
std::vector<std::string> QvShutterChoices(const std::string& list, bool offerFirst, uint32_t start);
// Memory partitions: the words of L_SEGLST when it has any (counts only: "x" and the part
// after the first "x" of each word that has one), else every power of two up to 128 that
// leaves at least 256 units of 1000000 bytes per partition (one at least), as partition texts
// or "x%d" counts. `listed` tells which was used.
std::vector<std::string> QvPartitionChoices(const std::string& segmentList, int64_t megabytes,
                                            bool countsOnly, bool& listed);

}  // namespace pelmora
