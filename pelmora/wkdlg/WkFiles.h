#pragma once
// The text files of the WK new-function dialog: record-trigger lists, segment sizes, windowing
// lists and 4096-entry look-up tables. Lines end in CR LF on disk; a reader takes LF or CR LF.
// Files are outside input: the readers bound every count by the lines present (the LUT total
// by its 4096 entries) and answer false, leaving the value unchanged, for a file that does not
// read.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "pelmora/camparam/ListParams.h"
#include "pelmora/camparam/LutParams.h"

namespace pelmora::wkfiles {

inline constexpr size_t kMaxFileBytes = 1 << 20;  // larger files are refused unread
inline constexpr int kLutEntries = 4096;
inline constexpr int kLutChunkEntries = 128;
inline constexpr int kLutChunks = kLutEntries / kLutChunkEntries;

// The lines of a file's text (CR before LF dropped); a last line without LF counts.
std::vector<std::string> SplitLines(std::string_view text);

// Record-trigger file of the recording side: one line per list, "first,count" then
// ",a b c" per entry; the first line ends in CR LF, the second in nothing.
std::string FormatRecTrig(const CDualRecParam& primary, const CDualRecParam& secondary);
bool ParseRecTrig(std::string_view text, CDualRecParam& primary, CDualRecParam& secondary);
// Record-trigger file of the playback side: the count, then "a,b,c" per entry.
std::string FormatPlayRecTrig(const CDualRecParam& primary);

// Segment file: the count, then one size per line.
std::string FormatSegments(const CSegDivParam& sizes);
bool ParseSegments(std::string_view text, CSegDivParam& sizes);

// Windowing file: number, ON or OFF, the area count, then "x,y,w,h" per area.
std::string FormatWindowing(const CWindowingParam& windowing);
bool ParseWindowing(std::string_view text, CWindowingParam& windowing);

// LUT file: the entry total, then one entry per line.
std::string FormatLut(const std::vector<std::string>& entries);
// Chunks of 128 lines from line 2 while fewer than the total (at most 4096) are read; lines
// missing at the end give empty entries.
bool ParseLut(std::string_view text, std::vector<CLutDataTable>& chunks);
// 32 empty chunks starting at 0, 128, ... 3968.
std::vector<CLutDataTable> EmptyLutChunks();

}  // namespace pelmora::wkfiles
