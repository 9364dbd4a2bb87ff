#pragma once
// The numbered files of a still-image sequence: the writers store one file per frame with the
// frame number at the end of its name (shot_000012.bmp). Opening any one file of a sequence
// finds every file of the same name pattern in its folder and orders them by that number. The
// direct BMP reader takes the files the strict reader refuses (a cut-off file shows what it
// holds) after checking the header against the file.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/Bitmap.h"

namespace pelmora {

// The files of the sequence that `namePath` (folder and name without extension) belongs to:
// every regular, not hidden file of the folder named <leading text>*.<extension>, one per
// frame number, in ascending number order. A name without a trailing number has number 0. When
// two names share a number, the one whose leading text is exactly that of `namePath` is kept
// (shot_12.bmp over shot_a12.bmp when shot_12.bmp is opened), then the one whose name is as long
// as the opened one (the same number width), then the alphabetically first name. Returns how many files matched (both names of a shared number
// counted), or -1 when none matched.
int FindSequenceFiles(const std::string& namePath, const std::string& extension, std::vector<std::string>& names);

// The frame number at the end of a file name with a three-letter extension (shot_-12.bmp: -12);
// 0 without one. Numbers beyond 32 bits are held to its limits.
int32_t SequenceNumberOf(const std::string& fileName);

// Frame index (relative to the first name's number) to full path, for the names in list order.
// `folder` gets a "/" when it lacks one; `firstNumber` receives the first name's number.
std::map<int32_t, std::string> BuildSequenceFrameMap(const std::string& folder, const std::vector<std::string>& names,
                                                     int32_t& firstNumber);

// Reads a BMP file without the strict reader's demands on the pixel size: the file header
// ("BM"), a 40-byte or longer information header with a positive width, a non-zero height, one
// plane, 1, 4, 8, 16, 24 or 32 bits, no compression (bit fields for 16 and 32 bits), a colour
// count the bit count can index, a pixel offset inside the file past the headers and colour
// table; then as many pixel rows as the file holds (the rest stays black). Null when any check
// fails or the file cannot be read.
platform::gdi::BitmapPtr ReadBmpDirect(const std::string& path);
// The same over bytes held in memory.
platform::gdi::BitmapPtr ParseBmpDirect(const uint8_t* data, size_t size);

}  // namespace pelmora
