#include "fuzz/common/FuzzSeeds.h"

namespace fuzz {

std::vector<Seed> Seeds() {
  return {
      TextSeed("camera.inf",
               "; camera driver\r\n[Version]\r\nSignature=\"$Windows NT$\"\r\nClass=%ClassName%\r\n"
               "ClassGUID={FDDE2327-11D5-49D1-8056-43179DF861B7}\r\n\r\n[ClassInstall32]\r\n"
               "AddReg=ClassReg\r\n\r\n[Strings]\r\nClassName=\"TORMAVEX\"\r\n"),
      TextSeed("plain.inf", "[version]\nCLASS = Net ; comment\n[Empty]\n"),
      TextSeed("recursive.inf", "[Version]\nClass=%Class%\n[Strings]\nClass=%Class%\n"),
  };
}

}  // namespace fuzz
