#include "zelov56/ServerConfig.h"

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
  };
  return config;
}

}  // namespace zelov56
