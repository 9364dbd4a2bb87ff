// The library object of PkvdConv.so: started when the library loads, stopped (running jobs
// stopped and awaited first) when it unloads.
#include <dlfcn.h>

#include <string>

#include "pkvdconv/Library.h"
#include "platform/dynlib/dynlib.h"

TORMAVEX_LIBRARY_VERSION("1.0.0.0")

namespace {

// The library's own path, as it was loaded.
std::string LibraryPath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&LibraryPath), &info) != 0 && info.dli_fname) return info.dli_fname;
  return {};
}

pkvdconv::CPkvdConvApp theApp(LibraryPath());

}  // namespace
