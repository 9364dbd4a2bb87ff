#pragma once
// File-dialog filter texts of the program's form "Name|*.a;*.b|Other|*.c||" (pairs of a
// description and its patterns).

#include <QStringList>

#include <string>
#include <vector>

namespace pelmora {

// The filter as Qt name filters "Name (*.a *.b)"; a name that already ends with its patterns
// in parentheses is kept as it is.
QStringList QtNameFilters(const std::string& filter);
// The patterns of each entry, in order ("*.a;*.b" for the first entry above).
std::vector<std::string> FilterPatterns(const std::string& filter);
// True when the name holds a wildcard (it shows as a filter, not as a name).
bool IsWildcardName(const std::string& name);

}  // namespace pelmora
