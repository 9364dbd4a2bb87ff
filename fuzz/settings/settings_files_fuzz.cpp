// Feeds arbitrary bytes as the program's settings files: the options file (every record, the
// colour texts, the on-screen display's relative-time text, user settings, input signals,
// line colours), the camera parameter file (.prm), the play and recording parameter files and
// the auto-connect list. They are all ini files, so one input serves every reader. The reads
// run inside one batch on the file: it is read once and every key comes from memory.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/settings/ColorText.h"
#include "pelmora/settings/ConnectParam.h"
#include "pelmora/settings/IoSignalParam.h"
#include "pelmora/settings/LineColors.h"
#include "pelmora/settings/OsdParam.h"
#include "pelmora/settings/PlayRecParam.h"
#include "pelmora/settings/SpiParam.h"
#include "pelmora/settings/UserSetting.h"
#include "pelmora/settings/ZeloParamFile.h"
#include "platform/profile/profile.h"

using namespace pelmora;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The options reader also reads registry switches: from a store of our own.
  const std::string registry = fuzz::TempFolder() + "/registry";
  setenv("TORMAVEX_REGISTRY_DIR", registry.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::TempFile("settings.ini", data, size);
  platform::profile::Batch batch(path);

  AppOptions options;
  options.ReadOptions(path);
  CZeloParamFile prm;
  if (prm.Load(path) && (prm.records.empty() || prm.records.size() > kMaxParamFileCameras)) std::abort();
  CPlayParam play;
  (void)play.Load(path);
  CRecParam rec;
  (void)rec.Load(path);
  CAutoConnectParam connect;
  if (connect.Load(path) && connect.entries.size() > kMaxParamFileCameras) std::abort();
  OsdParam osd;
  // The three named values (-1, 0, 1) go through their texts and back; others have no text.
  if (osd.ReadIni(path) && osd.relTime >= -1 && osd.relTime <= 1 &&
      osd.relTime != OsdParam::ParseRelTime(osd.FormatRelTime()))
    std::abort();
  CQvIOSignalParam io;
  if (io.ReadIni(path) && (io.setting < 0 || io.setting > 2)) std::abort();
  CSpiParam spi;
  (void)spi.ReadIni(path, "SPI");
  CUserSetting user;
  user.Read(path, "0", "");
  std::vector<ColorRef> colours;
  ReadLineColors(path, colours);
  if (colours.size() > static_cast<size_t>(kMaxLineColorItems)) std::abort();
  // Colour texts: whatever parses formats back to the same colour.
  const std::string text(reinterpret_cast<const char*>(data), size < 32 ? size : 32);
  if (const auto colour = ParseColorText(text); colour && ParseColorText(FormatColorHex(*colour)) != colour)
    std::abort();
  return 0;
}
