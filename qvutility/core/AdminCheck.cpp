#include "qvutility/core/AdminCheck.h"

#include <grp.h>
#include <unistd.h>

#include <algorithm>

#include "ulvolib/Utility/winregs.h"

namespace qvutility {

int AdministratorRule(unsigned euid, const std::vector<std::string>& groups, bool groupsKnown,
                      const std::string& adminGroup) {
  if (euid == 0) return 1;
  if (!groupsKnown) return -1;
  return std::find(groups.begin(), groups.end(), adminGroup) != groups.end() ? 1 : 0;
}

std::string AdminGroupName() {
  std::string name;
  try {
    ulvo::CRreg key(kUtilityKey, ulvo::HKEY_LOCAL_MACHINE);
    if (key.QueryString("AdminGroup", name) != 0) name.clear();
  } catch (const ulvo::RegError&) {
    name.clear();
  }
  name.resize(std::char_traits<char>::length(name.c_str()));
  return name.empty() ? std::string(kDefaultAdminGroup) : name;
}

int IsAdministrator() {
  const unsigned euid = ::geteuid();
  std::vector<std::string> names;
  bool known = true;
  const int count = ::getgroups(0, nullptr);
  if (count < 0) {
    known = false;
  } else {
    std::vector<gid_t> ids(static_cast<size_t>(count) + 1);
    const int got = ::getgroups(static_cast<int>(ids.size()), ids.data());
    if (got < 0) {
      known = false;
    } else {
      ids.resize(static_cast<size_t>(got));
      ids.push_back(::getegid());
      for (gid_t id : ids)
        if (const group* g = ::getgrgid(id)) names.emplace_back(g->gr_name);
    }
  }
  return AdministratorRule(euid, names, known, AdminGroupName());
}

}  // namespace qvutility
