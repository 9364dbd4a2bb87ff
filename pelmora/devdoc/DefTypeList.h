#pragma once
// Texts of the camera documents that come from files and cameras: value lists per camera type from the options ini file: [DEFINE_DEFTYPE] maps device-type
// codes (COUNT, "TBL%d") to list sections that hold comma-separated lists.

#include <string>
#include <vector>

namespace pelmora {

// Longest value text read from the options file.
inline constexpr std::size_t kDefTypeTextLength = 4096;
// More table entries than this are not read (the count comes from an editable file).
inline constexpr int kMaxDefTypeTables = 1000;

// Splits at ','; separators at the start and runs of separators give no entries; entries keep
// their blanks.
std::vector<std::string> SplitCommaList(const std::string& text);
std::string TrimBlanks(const std::string& text);
// The list of `key` in the section that the table assigns to the type; false when no table
// entry lists the type or the key is absent or empty.
bool LoadDefTypeListFrom(const std::string& iniPath, const std::string& devType,
                         const std::string& key, std::vector<std::string>& list);

// The decimal number after the last "x" of a memory-partition text ("8GBx4" gives 4); -1
// without an "x".
int ParseCountAfterX(const std::string& text);
// A rotation text "<angle> <B|V|H|N>": the angle (0 when none), and the flips of the second
// word (B both, V top-bottom, H left-right).
int ParseRotationWords(const std::string& text, bool& topBottom, bool& leftRight);

}  // namespace pelmora
