#pragma once
// The registry keys of an ActiveX control module beyond its classes' standard trees: the type
// library with its dispatch interfaces, and the control keys under the control's class.

#include <string>
#include <vector>

#include "platform/com/guid.h"
#include "platform/com/registrar.h"

namespace platform::com {

struct DispatchInterfaceKey {
  IID iid;
  const char* name;
};

// TypeLib\{libid}\1.0 (help text, "0\linux" = "%MODULE%", FLAGS 2, HELPDIR) and, under
// Interface, each interface's key with the standard dispatch proxy and the type library 1.0.
std::vector<RegistryEntry> controlTypeLibEntries(const Guid& libid, const std::string& helpText,
                                                 const std::vector<DispatchInterfaceKey>& interfaces);

// Under the class key of classEntries (its CLSID\{clsid} entry): Control, Insertable when asked,
// MiscStatus\1 = status, ToolboxBitmap32 "%MODULE%, 1" and Version 1.0.
void addControlKeys(RegistryEntry& classKey, unsigned miscStatus, bool insertable);

}  // namespace platform::com
