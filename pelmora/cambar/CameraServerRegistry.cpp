#include "pelmora/cambar/CameraServerRegistry.h"

#include <exception>
#include <string>

#include "pelmora/cambar/BarTextFormat.h"
#include "pelmora/shell/ShellServices.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/winregs.h"

namespace pelmora {

namespace {

constexpr int kStringKeyMissing = 185;
constexpr const char* kServerValues[] = {"ActLogPath", "TtCmdDb", "TtPrmDb"};

// A registry string as read: its bytes up to the first zero (the stored terminator).
bool IsEmptyRegText(const std::string& text) { return text.empty() || text[0] == '\0'; }

bool ReadServerKey(const char* component) {
  const std::string message = cambar::FormatBarText(LoadString(kStringKeyMissing), {std::string(component)});
  try {
    ulvo::CRreg key((std::string("SOFTWARE\\vey\\") + component).c_str(), ulvo::HKEY_LOCAL_MACHINE, ulvo::KEY_READ);
    for (const char* name : kServerValues) {
      // Each value is read afresh: a missing one must not pass with the text of the one before.
      std::string text;
      key.QueryString(name, text);
      if (IsEmptyRegText(text)) {
        platform::window::messageBox(message, {}, platform::window::MB_OK);
        return false;
      }
    }
    return true;
  } catch (...) {  // the key missing or unreadable, or any other failure
    platform::window::messageBox(message, {}, platform::window::MB_OK);
    return false;
  }
}

class CameraServersCheck : public ICameraServers {
 public:
  bool RequireV5Registry() override { return ReadZeloV5Registry(); }
  bool RequireV3Registry() override { return ReadZeloV3Registry(); }
};

}  // namespace

bool ReadZeloV5Registry() { return ReadServerKey("ZELO_V5"); }
bool ReadZeloV3Registry() { return ReadServerKey("ZELO_V3"); }

std::shared_ptr<ICameraServers> MakeCameraServersCheck() { return std::make_shared<CameraServersCheck>(); }

}  // namespace pelmora
