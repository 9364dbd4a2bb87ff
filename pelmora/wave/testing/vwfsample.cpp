// vwfsample: writes a sample waveform file (WaveSample.h) through the wave-file add-in beside
// the program (addins/FiowVwf.adm), to try the waveform windows without an acquisition board.
#include <cstdio>
#include <filesystem>
#include <string>

#include "pelmora/wave/WaveHost.h"
#include "pelmora/wave/testing/WaveSample.h"

namespace {

// The folder this program runs from, with a trailing '/'.
std::string ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string() + "/";
}

// The window handle the host hands to the add-ins (the file add-in shows no window of its own).
int g_hostWindow = 1;

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
    std::printf("usage: vwfsample [file]\n"
                "Writes a waveform file of two channels of rising values (ramps.vwf in the working folder\n"
                "without a file).\n");
    return argc == 2 ? 0 : 2;
  }
  const std::string path = argc == 2 ? argv[1] : "ramps.vwf";
  const std::string folder = ProgramFolder();
  pelmora::CWaveAddinHost host(nullptr, addin::AIHostInfo{&g_hostWindow, &g_hostWindow});
  host.BuildHostTable();
  if (folder.empty() || !host.StartAddins(folder + "addins/")) {
    std::fprintf(stderr, "vwfsample: the add-ins beside the program (%saddins/) could not be loaded\n", folder.c_str());
    return 1;
  }
  const int written = pelmora::WriteSampleWaveFile(host, path);
  host.ExitAll();
  host.DeleteHostTable();
  if (written != 1) {
    std::fprintf(stderr, "vwfsample: %s could not be written\n", path.c_str());
    return 1;
  }
  std::printf("%s\n", path.c_str());
  return 0;
}
