#pragma once
// Conversions of camera quantities into numbers and texts: memory sizes, percentages of a
// frame span, time units with rounding, play-rate fractions, frame byte counts, version texts,
// the download overhead of each camera type and the conversion-type code a camera server
// expects. 32-bit arithmetic unless a wider intermediate is named; results that cannot be
// represented saturate instead of wrapping.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace pelmora {

// --- memory sizes (argument in units of 1048576 bytes) ---

// Decimal megabytes, rounded down to hundreds from 1000 and to thousands from 10000.
int64_t MegabytesRounded(int32_t size);
// size x 1048576 / 1000000, truncated.
int64_t Megabytes(int32_t size);
// "%dGBx%d", "%d.%dGBx%d" or "%dMBx%d" of the size per partition (partitions below 1 count
// as 1): MemorySizeText from MegabytesRounded (JD series), MemorySizeTextExact from Megabytes
// (QV series).
std::string MemorySizeText(int32_t size, int32_t partitions);
std::string MemorySizeTextExact(int32_t size, int32_t partitions);
// The JD segment size a choice of `count` segments gives (MemorySizeText).
inline std::string FormatSegmentSize(int32_t totalMemory, int32_t count) { return MemorySizeText(totalMemory, count); }

// --- percentages and spans ---

// The signed number of frames `percent` percent of a span of `frames` frames covers, rounded
// up.
int32_t PercentToFrames(double percent, int32_t frames);
int64_t PercentToFrames64(double percent, int64_t frames);
// part x 100 / whole; 0 when whole is 0.
double PercentOf(int32_t part, int32_t whole);
// step when value is below step, else value rounded down to a multiple of step. A step of 0
// or less leaves the value unchanged.
int32_t RoundDownToStep(int32_t value, int32_t step);
// Stores the largest number of a non-empty set; true when the set has one element or the
// largest is a multiple of every element. False (largest still stored) when the set holds 0;
// false, nothing stored, for an empty set.
bool LargestIsCommonMultiple(std::set<int32_t> numbers, int32_t& largest);

// --- time units ---

// (a x 10^6 + b / 2) / b with a 64-bit intermediate; 0 when b is 0. The billion form uses 10^9.
int32_t MulMillionDivRound(int32_t a, int32_t b);
int32_t MulBillionDivRound(int32_t a, int32_t b);
// (a x b + 500000) / 10^6 and (a x b + 500000) / 10^9 with a 64-bit intermediate.
int32_t MulDivMillionRound(int32_t a, int32_t b);
// The custom shutter text "%d %d %d" (value, unit, step): the three numbers are 0, then as many
// as the text holds are read in order (values beyond 32 bits saturate). True when the value is
// 0 or more.
bool ParseCustomShutterText(std::string_view text, int32_t& value, int32_t& unit, int32_t& step);
inline bool ParseCustomShutter(std::string_view text, int32_t& value, int32_t& unit, int32_t& step) {
  return ParseCustomShutterText(text, value, unit, step);
}
int32_t MulDivBillionRound(int32_t a, int32_t b);
// frames x 1000 / rate, or frames x 1000 x factor / rate for negative frames; 0 for a rate
// of 0.
double FramesToMs(int32_t factor, int32_t rate, int32_t frames);
// The millisecond span the variable-rate recording dialog shows for factor k, base frames b,
// rate r, frames d, frames n before and the frame count f; 0 for a rate of 0.
double VariableRateSpanMs(int32_t k, int32_t b, int32_t r, int32_t d, int32_t n, int32_t f);

// --- texts ---

// "%d/%d" packed into one number: numerator in the high 16 bits, denominator in the low.
int32_t ParsePlayRate(std::string_view text);
std::string FormatPlayRate(int32_t packed);
// The play-rate parameter's value as the JD documents show it (FormatPlayRate).
inline std::string PlayRateText(int32_t value) { return FormatPlayRate(value); }
// "x%d".
std::string MultiplierText(int32_t n);
// width x height x bits / 8 of a "%dx%d" size text (0 for what cannot be read).
int64_t FrameBytesFromSize(std::string_view size, int32_t bitsPerPixel);
// -1, 0 or 1: majors compared as numbers, equal majors' minors compared as texts.
int CompareVersion(std::string_view a, std::string_view b);
// Bytes a recording's header and correction data add to a download, by device type (trimmed,
// compared exactly); `headVariant` selects the larger QV5 figure. 0 for other types.
int32_t DownloadOverheadBytes(std::string_view deviceType, bool headVariant);
// The camera server's conversion type for a conversion output type of the program (2 TIFF,
// 3 BMP, 4 JPEG, 6 BMP mono, 7 TIFF mono, 8 TIFF16 raw, 9 TIFF16 mono, 10 TIFF48, 11 AVI
// mono); 0 for any other.
int32_t ToServerConvertType(int32_t programType);

}  // namespace pelmora
