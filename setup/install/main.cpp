// Install: installs the SCSI camera driver package from an INF file (on the setup stand-in).
#include <iostream>
#include <string>
#include <vector>

#include "setup/install/InstallRun.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const int code = install::Run(arguments, std::cout);
  std::cout.flush();
  return code;
}
