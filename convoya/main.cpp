// The batch converter Convoya.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "convoya/ConvoyaApp.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf("%s\n", convoya::UsageText());
      return 0;
    }
  }
  convoya::CConvoyaApp app(argc, argv);
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return app.InitInstance(arguments);
}
