#include "zelov56/ServerConfig.h"

#include "zelov56/Util/ModelNames.h"
#include "zelov56/Util/ServerStrings.h"
#include "zelov56/ZeloV6Ids.h"

namespace zelov56 {

const ServerConfig& ServerConfig::V6() {
  static const ServerConfig config{
      "ZeloV6",
      "SOFTWARE\\VEY\\ZELO_V6",
      "SOFTWARE\\VEY\\ZELO_V6\\RMC",
      "SOFTWARE\\VEY\\ZELO_V6\\Live",
      "Z6C:",
      "AD6S",
      "AD6R",
      "SOFTWARE\\vey\\NIC",
      "SOFTWARE\\vey\\AVI_DOWNLOAD",
      CLSID_ZeloV6Ctrl,
      &V6ModelTextRows(),
      &V6ModelDashRows(),
      {"GENP", "PLAY", "PLY0", "FPNP", "DSPP", " LUT"},
      0x50001,
      2624,
      1928,
      12,
      {"wk1 ", "wk3 ", "wk4 ", "wk5 ", "wk6 "},
      103,
      &LoadV6String,
  };
  return config;
}

}  // namespace zelov56
