#pragma once
// Helpers of the download file names.

#include <string>

namespace pelmora {

// folder + '/' + name, without doubling a separator the folder already ends with; the name
// alone for an empty folder.
std::string JoinPath(const std::string& folder, const std::string& name);
// The decimal number a text begins with (after blanks and a sign), limited to the int range;
// 0 when it begins with none ("---", empty).
int LeadingDecimal(const std::string& text);
// Whether a camera name may start a file name: IsValidBaseName's rules, and none of '/', '\',
// ".." or a control character.
bool IsSafeNamePrefix(const std::string& prefix);
// Whether another holder keeps the file: it exists and cannot be opened for writing, or is
// locked. Never changes the file.
bool IsFileBusy(const std::string& path);

}  // namespace pelmora
