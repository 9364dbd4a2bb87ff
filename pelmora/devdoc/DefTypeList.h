#pragma once
// Value lists per camera type from the options ini file: [DEFINE_DEFTYPE] maps device-type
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

}  // namespace pelmora
