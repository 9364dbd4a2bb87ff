#pragma once
// The luminance-encoding table files of the recorded-file frame: a text file whose first line is
// the number of entries (4096) followed by one decimal entry per line. Loading gathers the lines
// in chunks of up to 128 until the chunks the count calls for are read or the file ends; a file
// is taken only when its count is 4096, 4096 entries were read and every entry lies within
// 0..65535.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace pelmora {

inline constexpr int kLutEntries = 4096;

// Reads the table into `values` (kLutEntries entries); answers an empty text on success, else
// the text to show: the file system's own, the wrong-count text (string 4379) or the
// out-of-range text naming the line.
std::string ReadLutTableFile(const std::string& path, std::vector<uint16_t>& values);
// The same from an open stream (the file system's errors answer "read error").
std::string ReadLutTable(std::istream& in, std::vector<uint16_t>& values);

// Writes `count` entries: the count as "%d\n", then each entry as "%d\n". Empty on success,
// else the file system's text.
std::string WriteLutTableFile(const std::string& path, const uint16_t* values, int count);

}  // namespace pelmora
