// Feeds arbitrary bytes as the camera list ini file of the camera search (named by FindFile in
// the registry). Every section gives one camera with at most four characters of device type;
// the records made from them carry no head number.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/camctl/FindDev.h"
#include "fuzz/common/FuzzFiles.h"
#include "platform/registry/registry.h"

using namespace pelmora;

namespace {
std::string gPath;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string registry = fuzz::TempFolder() + "/registry";
  setenv("TORMAVEX_REGISTRY_DIR", registry.c_str(), 1);
  gPath = fuzz::TempFolder() + "/cameras.ini";
  platform::registry::Key key;
  if (platform::registry::createKey(platform::registry::Root::LocalMachine, "SOFTWARE\\VEY\\ZELO_V5",
                                    key) == platform::registry::kSuccess)
    key.setString("FindFile", gPath);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TempFile("cameras.ini", data, size);
  FindDevFile file;
  FindDevice settings;
  if (!file.Find(settings)) std::abort();  // the key exists
  std::vector<CZeloV5Device> records;
  AppendHeadRecords(file.found, 4, records);
  if (records.size() != file.found.size()) std::abort();
  for (const CZeloV5Device& r : records)
    if (r.deviceType.size() > 4 || r.headNumber != -1 || r.connected != 0) std::abort();
  return 0;
}
