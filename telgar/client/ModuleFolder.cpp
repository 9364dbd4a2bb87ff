#include "telgar/client/ModuleFolder.h"

#include <dlfcn.h>

#include <cstring>

#include "platform/dynlib/dynlib.h"
#include "ulvolib/Utility/winregs.h"

namespace telgar::client {

namespace {

std::string OwnModuleFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&OwnModuleFolder), &info) == 0 || !info.dli_fname)
    return {};
  const std::string path = info.dli_fname;
  if (path.empty() || path.front() != '/') return {};
  return platform::dynlib::folderOf(path);
}

}  // namespace

std::string ControllerModuleFolder(const std::string& clsid) {
  std::string value;
  try {
    ulvo::CRreg key(("CLSID\\" + clsid + "\\InprocServer32").c_str(), ulvo::HKEY_CLASSES_ROOT);
    if (key.QueryString(nullptr, value) != 0) value.clear();
  } catch (const ulvo::RegError&) {
    value.clear();
  }
  value.resize(strnlen(value.c_str(), value.size()));  // the stored terminating zero
  if (value.empty()) return OwnModuleFolder();
  const size_t slash = value.rfind('/');
  if (slash == std::string::npos || value.front() != '/') return {};
  return value.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace telgar::client
