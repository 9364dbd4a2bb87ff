#include "pelmora/camdocs/voka/VokaGainFile.h"

#include "pelmora/camdocs/voka/VokaTexts.h"
#include "platform/profile/profile.h"
#include "ulvolib/Utility/winregs.h"

namespace pelmora {

namespace {

constexpr const char* kVokaControllerKey = "CLSID\\{5168D2BC-9C6D-439C-A7DE-FFFECFD2F330}\\InprocServer32";
constexpr int kVokaDefaultGain = 64;
constexpr const char* kVokaGainKeys[] = {"WB3100_RGAIN", "WB3100_GGAIN", "WB3100_BGAIN",
                                         "WB5000_RGAIN", "WB5000_GGAIN", "WB5000_BGAIN",
                                         "WB9000_RGAIN", "WB9000_GGAIN", "WB9000_BGAIN"};

}  // namespace

std::string VokaControllerFolder() {
  std::string path;
  try {
    ulvo::CRreg key(kVokaControllerKey, ulvo::HKEY_CLASSES_ROOT, ulvo::KEY_READ);
    if (key.QueryString("", path) != 0) return {};
  } catch (...) {
    return {};  // not registered
  }
  if (const size_t zero = path.find('\0'); zero != std::string::npos) path.resize(zero);
  const size_t last = path.find_last_of("/\\");
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string VokaGainFilePath(const std::string& folder, const std::string& macCode) {
  if (!VokaIsMacCode(macCode)) return {};
  return folder + "voka_" + macCode + ".ini";
}

bool IsVokaGainFileInitialized(const std::string& path) {
  if (path.empty()) return false;
  for (const char* key : kVokaGainKeys) {
    const int rec = platform::profile::getInt(path, "REC", key, kVokaDefaultGain);
    const int play = platform::profile::getInt(path, "PLAY", key, kVokaDefaultGain);
    if (rec != kVokaDefaultGain || play != rec) return true;
  }
  return false;
}

}  // namespace pelmora
