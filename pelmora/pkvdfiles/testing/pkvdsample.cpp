// pkvdsample: writes sample recordings to try the suite without a camera: a JD recording of
// colour bars (colour-bars.pkv) and one split over three files (split.pkv, split-V2.pkv,
// split-V3.pkv), into the folder given (the working folder without one).
#include <cstdio>
#include <filesystem>
#include <string>

#include "pelmora/pkvdfiles/testing/RecordingMaker.h"

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
    std::printf("usage: pkvdsample [folder]\n"
                "Writes colour-bars.pkv and the split recording split.pkv, split-V2.pkv, split-V3.pkv.\n");
    return argc == 2 ? 0 : 2;
  }
  const std::string folder = argc == 2 ? argv[1] : ".";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  try {
    pelmora::testkit::JdRecordingSpec spec;
    spec.width = 640;
    spec.height = 480;
    spec.blocks = {{-50, 49}};
    std::printf("%s\n", pelmora::testkit::WriteJdRecording(folder + "/colour-bars.pkv", spec).c_str());
    spec.blocks.clear();
    for (const std::string& path :
         pelmora::testkit::WriteBlockSplitRecording(folder, "split", {{-10, 9}, {-10, 9}, {-10, 9}}, spec))
      std::printf("%s\n", path.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pkvdsample: %s\n", e.what());
    return 1;
  }
  return 0;
}
