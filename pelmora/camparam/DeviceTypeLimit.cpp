#include "pelmora/camparam/DeviceTypeLimit.h"

#include <cctype>

#include "pelmora/camparam/Conversions.h"

namespace pelmora {

// The recorded-file overhead table of the conversions, whose codes are lower case; a model code
// read from the camera is taken in either case.
int64_t DeviceTypeLimit(const std::string& deviceType, bool qvConnection) {
  std::string code = deviceType;
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return DownloadOverheadBytes(code, qvConnection);
}

}  // namespace pelmora
