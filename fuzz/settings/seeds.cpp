// The settings files as the program writes them: the options file with every record at its
// defaults, a camera parameter file of two cameras, play and recording parameters, an
// auto-connect list, display, signal and user-setting sections, and line colours.

#include <string>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/FuzzSeeds.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/settings/ConnectParam.h"
#include "pelmora/settings/IoSignalParam.h"
#include "pelmora/settings/OsdParam.h"
#include "pelmora/settings/PlayRecParam.h"
#include "pelmora/settings/SpiParam.h"
#include "pelmora/settings/UserSetting.h"
#include "pelmora/settings/ZeloParamFile.h"

namespace {

// The bytes a writer leaves in a fresh file.
template <typename Write>
fuzz::Seed Written(const std::string& name, Write write) {
  const std::string path = fuzz::TempFolder() + "/seed-" + name;
  write(path);
  return {name, fuzz::FileBytes(path)};
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  using namespace pelmora;
  std::vector<Seed> seeds;
  seeds.push_back(Written("options.ini", [](const std::string& p) { AppOptions().WriteOptions(p); }));
  seeds.push_back(Written("cameras.prm", [](const std::string& p) {
    CZeloParamFile prm;
    prm.records.resize(2);
    prm.records[0].nickname = "front", prm.records[0].ipAddress = "192.168.0.10", prm.records[0].lutSel = "CUSTOM";
    prm.records[0].lutCustomMin = 10, prm.records[0].lutCustomMax = 900, prm.records[0].lutCustomGamma = 45;
    prm.records[1].devType = "wk1 ", prm.records[1].triggerValue = 50, prm.records[1].frameRateText = "2000";
    prm.Save(p);
  }));
  seeds.push_back(Written("play.ini", [](const std::string& p) { CPlayParam().Save(p); }));
  seeds.push_back(Written("rec.ini", [](const std::string& p) { CRecParam().Save(p); }));
  seeds.push_back(Written("connect.ini", [](const std::string& p) {
    CAutoConnectParam list;
    list.entries.resize(2);
    list.Save(p);
  }));
  seeds.push_back(Written("sections.ini", [](const std::string& p) {
    OsdParam osd;
    osd.relTime = 1;
    osd.WriteIni(p);
    CQvIOSignalParam().WriteIni(p);
    CSpiParam().WriteIni(p, "SPI");
    CUserSetting().Write(p, "0", "");
  }));
  seeds.push_back(TextSeed("colours.ini", "[CH_LINE_COLORS]\nItems=3\nColor0=255\nColor1=0x00FF00\nColor2=-1\n"));
  return seeds;
}
