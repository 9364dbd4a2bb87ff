#include "zelov56/ServerConfig.h"

#include "zelov56/API/ApiStates.h"
#include "zelov56/IF2TT/AxTTTable.h"
#include "zelov56/IF2TT/DrpCatalogue.h"
#include "zelov56/RMC/RmcRules.h"
#include "zelov56/Util/ModelNames.h"
#include "zelov56/Util/ServerStrings.h"
#include "zelov56/ZeloV5Ids.h"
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
      kZeloV6ProgId,
      kZeloV6IndependentProgId,
      36,
      64,
      14745640,  // 40 + 2560 x 1920 x 3
      {5006, 5007},
      {1123, 1559, 1628, 1629, 1661, 1662, 1675, 1676, 1681, 2093, 3070, 3093},
      {1566, 1616, 1619, 1660, 1670, 1672, 3012, 3015, 3046, 3095, 3096, 4002, 4003},
      {},
      {5006, 5007},
      false,
      false,
      true,
      DIID__IZeloV6CtrlEvents,
      true,
      false,
      &ApiStateSet::Wk(),
      false,
      &AxTTRows(),
      &DrpCatalogue::Wk(),
      -15,
      &RmcRules::Wk(),
      14811136,
      false,
      15177256,  // 2624 x 1928 x 3 + 40
  };
  return config;
}

// The QV family. Its model-name tables have no WK rows; the recording sections and the frame
// buffer of frame access are the V6 values until the QV recording model gives its own.
const ServerConfig& ServerConfig::V5() {
  static const ServerConfig config{
      "ZeloV5",
      "SOFTWARE\\VEY\\ZELO_V5",
      "SOFTWARE\\VEY\\ZELO_V5\\RMC",
      "SOFTWARE\\VEY\\ZELO_V5\\Live",
      "Z5C:",
      "ADRS",
      "ADRR",
      "SOFTWARE\\vey\\NIC",
      "SOFTWARE\\vey\\AVI_DOWNLOAD",
      CLSID_ZeloV5Ctrl,
      &V5ModelTextRows(),
      &V5ModelDashRows(),
      {"GENP", "PLAY", "PLY0", "FPNP", "DSPP", " LUT"},
      0x50001,
      2624,
      1928,
      12,
      {"qv1 ", "qv3 ", "qv8 ", "qv1f", "qv8f"},
      141,
      &LoadV5String,
      kZeloV5ProgId,
      kZeloV5IndependentProgId,
      32,
      60,
      1327144,  // 40 + 768 x 576 x 3
      {5006},
      {1559, 3070},
      {1566, 3012, 3015, 3046, 4002, 4003},
      {"APOFF", "RPOFF"},
      {5006},
      true,
      true,
      false,
      DIID__IZeloV5CtrlEvents,
      false,
      true,
      &ApiStateSet::Qv(),
      true,
      &AxTTRowsQv(),
      &DrpCatalogue::Qv(),
      -1,
      &RmcRules::Qv(),
      4194304,
      true,
      14745640,
      true,
      true,
      "[%.512s]  ",
      false,
  };
  return config;
}

}  // namespace zelov56
