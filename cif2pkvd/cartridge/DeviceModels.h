#pragma once
// The device-model table of the older recorder's cartridges: eight rows keyed by the index
// record's four-character type code. Look-ups go by the exact code; the first matching row wins.

#include <string>

namespace cif2pkvd {

struct DeviceModel {
  char typeCode[5];
  char shortCode[5];
  char thirdCode[5];
  char displayName[17];
};

// The rows in table order.
const DeviceModel* DeviceModels(int* count);

// Each gives -1 when no row holds the code; otherwise the short and third codes are four
// characters (return 4) and the display name has its trailing blanks removed (its length).
int LookupShortCode(const char code[4], std::string& out);
int LookupThirdCode(const char code[4], std::string& out);
int LookupDisplayName(const char code[4], std::string& out);

}  // namespace cif2pkvd
