#pragma once
// The start-up check of the separately installed components the conversion methods need: the
// conversion server and the development library beside it. Too old (or missing) components
// make the program fall back to a conversion method that works, and the user is told once.

#include <string>

#include "common/registry_settings.h"
#include "pelmora/shell/ShellServices.h"

namespace pelmora {

// The development library "Develix.so" in the conversion server's folder; empty without one.
std::string GetDevelixPath();
// True when the library at `path` carries a version (four fields) of at least `version`. A
// version text without exactly four fields, a missing library or one without a version is
// not new enough.
bool CompareFileVersion(const std::string& version, const std::string& path);
// True when `version` is at least `minimum`, field by field; a missing field counts as 0.
bool IsVersionAtLeast(const std::string& version, const std::string& minimum);

class ComponentVersions : public IComponentVersions {
 public:
  static constexpr const char* kDevelixMinimum = "1.3.2.0";
  static constexpr const char* kServerMinimum = "4.0.7.63";

  // Checks both components, changes CONVERT_TYPE where it needs a component that is too old
  // and answers the message for the user (empty: nothing to say).
  std::string CheckAll(CQuorvelApp& app) override;
  // The same on the options alone, with the two paths given.
  std::string Check(int& convertType, const std::string& develixPath, const std::string& serverPath);

  bool develixNewEnough = false;
  bool serverNewEnough = false;
};

}  // namespace pelmora
