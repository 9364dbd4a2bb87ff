#include "fcdl/SaveHeader.h"

#include "ulvolib/Utility/ulvoException.h"
#include "ulvolib/image/ReplacingFile.h"

namespace fcdl {

void SaveHeader(const std::string& path, const uint8_t* bytes, size_t size) {
  ulvo::ReplacingFile file(path);
  if (file.IsOpen() && (size == 0 || file.Write(bytes, size)) && file.Commit()) return;
  const int error = file.Error();
  throw ulvo::ulvoException("", 0, error, error, "Pkvd Header Save Failed ! " + path);
}

}  // namespace fcdl
