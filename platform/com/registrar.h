#pragma once
// Writing a server's keys into the registry store and removing them again.
//
// A registration is a tree of keys under one root. Text values may contain "%MODULE%", which
// stands for the absolute path of the server library. Removal follows the key's mark:
// ForceRemove keys are deleted with everything below them before they are written and when the
// server unregisters; NoRemove keys are never deleted (only their sub-keys are visited); other
// keys are deleted on unregistration once their own sub-keys are gone and no foreign sub-key
// remains.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/registry/registry.h"

namespace platform::com {

enum class KeyRemoval { Normal, NoRemove, ForceRemove };

struct RegistryEntry {
  std::string name;  // relative to the parent; may hold several levels separated by '\'
  KeyRemoval removal = KeyRemoval::Normal;
  std::optional<std::string> defaultValue;
  std::vector<std::pair<std::string, std::string>> values;  // named text values
  std::vector<RegistryEntry> subKeys;
};

// Writes the entries under `root`; the first failure stops and is returned.
HRESULT registerEntries(registry::Root root, const std::vector<RegistryEntry>& entries,
                        std::string_view modulePath);
// Removes what registerEntries wrote, following the removal marks. Missing keys are no failure.
HRESULT unregisterEntries(registry::Root root, const std::vector<RegistryEntry>& entries);

// HRESULT of a registry store status (0x8007xxxx, S_OK for success).
HRESULT hresultFromStatus(registry::Status status);

// One creatable class of a server, as registered under HKEY_CLASSES_ROOT.
struct ClassRegistration {
  CLSID clsid;
  std::string progId;                    // "JD_PKVD_FC.JD_PKVD_FC.1"; may be empty
  std::string versionIndependentProgId;  // "JD_PKVD_FC.JD_PKVD_FC"; may be empty
  std::string description;               // "JdPkvdFc Class"
  std::string threadingModel;            // "Apartment", or empty for no ThreadingModel value
  std::optional<Guid> typeLib;           // TypeLib sub-key of the class
  std::optional<Guid> appId;             // AppID value of the class
  bool programmable = true;              // empty Programmable sub-key
};

// The standard tree of a class: both ProgIDs (with CLSID and CurVer sub-keys) and
// CLSID\{clsid} (ForceRemove, under a NoRemove CLSID key) with ProgID,
// VersionIndependentProgID, Programmable, InprocServer32 = "%MODULE%" [ThreadingModel],
// TypeLib and AppID.
std::vector<RegistryEntry> classEntries(const ClassRegistration& c);

}  // namespace platform::com
