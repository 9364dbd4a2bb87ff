#pragma once
// Who may set the utility's password: the system administrator (effective user id 0) or a
// member of the administrators' group, whose name is the registry value AdminGroup under
// "SOFTWARE\vey\QVUtility" (default "sudo"). 1 yes, 0 no, -1 when the process's groups cannot
// be read.

#include <string>
#include <vector>

namespace qvutility {

inline constexpr const char* kUtilityKey = "SOFTWARE\\vey\\QVUtility";
inline constexpr const char* kDefaultAdminGroup = "sudo";

int IsAdministrator();
// The rule on given credentials: `groups` are the names of the process's groups, `groupsKnown`
// false when they could not be read.
int AdministratorRule(unsigned euid, const std::vector<std::string>& groups, bool groupsKnown,
                      const std::string& adminGroup);
std::string AdminGroupName();

}  // namespace qvutility
