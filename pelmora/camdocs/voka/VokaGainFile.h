#pragma once
// The VOKA Eye white-balance gain file "voka_<MAC>.ini" that the maintenance utility writes
// beside the camera's controller library: nine gains in sections REC and PLAY, 64 until the
// camera's white balance has been initialised.

#include <string>

namespace pelmora {

// The folder of the registered controller library (its InprocServer32 path up to and with
// the last separator); empty when it is not registered.
std::string VokaControllerFolder();
// The gain file of the camera whose MAC reply is `macCode`, in `folder`; empty (no file) when
// the reply is not exactly twelve hexadecimal digits, so nothing the camera sends can steer
// the path.
std::string VokaGainFilePath(const std::string& folder, const std::string& macCode);
// True when any of the nine gains differs from 64 in REC, or PLAY differs from REC. A missing
// file reads as all defaults (false); an empty path is false.
bool IsVokaGainFileInitialized(const std::string& path);

}  // namespace pelmora
