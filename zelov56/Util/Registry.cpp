#include "zelov56/Util/Registry.h"

namespace zelov56 {

bool ReadRegistryDword(const std::string& key, const char* name, uint32_t& value) {
  try {
    CZeloV6Reg reg(key);
    return reg.QueryDword(name, value) == 0;
  } catch (const ulvo::RegError&) {
    return false;
  }
}

bool ReadRegistryText(const std::string& key, const char* name, std::string& text) {
  try {
    CZeloV6Reg reg(key);
    std::string value;
    if (reg.QueryString(name, value) != 0) return false;
    while (!value.empty() && value.back() == '\0') value.pop_back();
    text = value;
    return true;
  } catch (const ulvo::RegError&) {
    return false;
  }
}

}  // namespace zelov56
