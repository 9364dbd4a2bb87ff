#pragma once
// Typed properties of a VWF file: named sections of key/value pairs kept as a property text at
// the end of the file. In the text, every line ends with CR LF:
//     [section]
//     key=<type>:<value>        type l (32-bit integer, "%d"), d (double, "%f"), s (text)
// Keys are ordered byte by byte; sections keep the order in which they were read or created
// and are written sorted by name. Keys hold no "=" or ":", and no text holds a line break.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fiowvwf {

struct PropertyValue {
  char type = 's';  // 'l', 'd' or 's'
  std::string text;
  bool operator==(const PropertyValue&) const = default;
};

struct PropertySection {
  std::string name;
  std::map<std::string, PropertyValue> entries;
  bool operator==(const PropertySection&) const = default;
};

using PropertyList = std::vector<PropertySection>;

// A property text larger than this is not read (a VWF file's text holds a few comments).
inline constexpr std::size_t kMaxPropertyTextBytes = 16u << 20;

// Reads a property text: lines before the first section line are skipped, a section without
// entries is dropped, an entry line without a key or type is skipped, a key met twice in one
// section keeps its first value.
PropertyList ParsePropertyText(std::string_view text);
// The text of a list as it is written: sections sorted by name (equal names keep their order),
// only those with entries, keys in order.
std::string FormatPropertyText(const PropertyList& list);

// The value of a section and key, or null (the first section of that name).
const PropertyValue* FindProperty(const PropertyList& list, std::string_view section,
                                  std::string_view key);
// Typed reads: the default when the section, the key or its type is missing.
int GetLongProperty(const PropertyList& list, std::string_view section, std::string_view key, int def);
double GetDoubleProperty(const PropertyList& list, std::string_view section, std::string_view key,
                         double def);
// The text, or null.
const std::string* GetTextProperty(const PropertyList& list, std::string_view section,
                                   std::string_view key);

enum class SetOutcome {
  kRefused,       // not a valid section, key or text: nothing changed, nothing reached
  kTypeMismatch,  // the key holds another type: left unchanged, but the section was reached
  kSet,
};
// Finds or appends the section and sets the key with the type and text.
SetOutcome SetProperty(PropertyList& list, std::string_view section, std::string_view key,
                       char type, std::string_view text);

// The text forms of the typed values: "%d" and "%f".
std::string FormatLongValue(int value);
std::string FormatDoubleValue(double value);
// A decimal read that skips leading white space, takes an optional sign and digits and stops at
// the first other character (0 when none); beyond the 32-bit range it gives the nearest limit.
int ParseLongValue(std::string_view text);

}  // namespace fiowvwf
