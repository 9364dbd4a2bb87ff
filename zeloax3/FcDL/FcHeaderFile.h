#pragma once
// The header file (".pkh") a conversion while downloading writes beside its output when the
// "PkvSaveMode" setting asks for it: the recording's header bytes as the camera sent them.

#include <string>

#include "fcdl/PkvHedBuf.h"
#include "zeloax3/IMC/FcParams.h"

namespace zeloax3 {

// The output path (folder, then the name) with the name's extension replaced by ".pkh".
std::string FcHeaderFilePath(const CFcParams& params);

// Writes the gathered header bytes in the file's byte order to `path`. The header reads on in
// the machine's order afterwards, also when the write fails (its exception reaches the caller).
void SaveFcHeaderFile(fcdl::CPkvHedBuf& header, const std::string& path);

}  // namespace zeloax3
