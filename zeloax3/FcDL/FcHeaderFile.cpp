#include "zeloax3/FcDL/FcHeaderFile.h"

#include <filesystem>

namespace zeloax3 {

std::string FcHeaderFilePath(const CFcParams& params) {
  std::filesystem::path path(params.outputFolder);
  path /= params.outputName;
  path.replace_extension(".pkh");
  return path.string();
}

void SaveFcHeaderFile(fcdl::CPkvHedBuf& header, const std::string& path) {
  header.RestoreByteOrder();
  try {
    header.SaveHeader(path);
  } catch (...) {
    header.RestoreByteOrder();
    throw;
  }
  header.RestoreByteOrder();
}

}  // namespace zeloax3
