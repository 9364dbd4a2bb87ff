#include "platform/com/control_registration.h"

#include <utility>

namespace platform::com {
namespace {

// The standard dispatch proxy, named by the interfaces' keys.
constexpr const char* kDispatchProxy = "{00020420-0000-0000-C000-000000000046}";

RegistryEntry InterfaceEntry(const Guid& libid, const DispatchInterfaceKey& i) {
  RegistryEntry e{i.iid.toString(), KeyRemoval::ForceRemove, std::string(i.name), {}, {}};
  e.subKeys.push_back({"ProxyStubClsid32", {}, std::string(kDispatchProxy), {}, {}});
  e.subKeys.push_back({"TypeLib", {}, libid.toString(), {{"Version", "1.0"}}, {}});
  return e;
}

}  // namespace

std::vector<RegistryEntry> controlTypeLibEntries(const Guid& libid, const std::string& helpText,
                                                 const std::vector<DispatchInterfaceKey>& interfaces) {
  RegistryEntry version{"1.0", {}, helpText, {}, {}};
  version.subKeys.push_back({"0\\linux", {}, std::string("%MODULE%"), {}, {}});
  version.subKeys.push_back({"FLAGS", {}, std::string("2"), {}, {}});
  version.subKeys.push_back({"HELPDIR", {}, std::string(), {}, {}});
  RegistryEntry lib{libid.toString(), KeyRemoval::ForceRemove, {}, {}, {}};
  lib.subKeys.push_back(std::move(version));
  RegistryEntry interfaceKey{"Interface", KeyRemoval::NoRemove, {}, {}, {}};
  for (const DispatchInterfaceKey& i : interfaces) interfaceKey.subKeys.push_back(InterfaceEntry(libid, i));
  return {{"TypeLib", KeyRemoval::NoRemove, {}, {}, {std::move(lib)}}, std::move(interfaceKey)};
}

void addControlKeys(RegistryEntry& classKey, unsigned miscStatus, bool insertable) {
  classKey.subKeys.push_back({"Control", {}, {}, {}, {}});
  if (insertable) classKey.subKeys.push_back({"Insertable", {}, {}, {}, {}});
  classKey.subKeys.push_back(
      {"MiscStatus", {}, std::string("0"), {}, {{"1", {}, std::to_string(miscStatus), {}, {}}}});
  classKey.subKeys.push_back({"ToolboxBitmap32", {}, std::string("%MODULE%, 1"), {}, {}});
  classKey.subKeys.push_back({"Version", {}, std::string("1.0"), {}, {}});
}

}  // namespace platform::com
