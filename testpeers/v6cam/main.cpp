// v6cam: a V6 camera stand-in on this machine. It answers the camera search and serves the
// command, recording-data and live connections until it is interrupted.

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "testpeers/v6cam/V6Camera.h"

namespace {

void PrintHelp() {
  std::printf(
      "usage: v6cam [options]\n"
      "A stand-in for a V6 (WK series) camera: answers the UDP camera search and serves the\n"
      "command, recording-data and live connections on this machine.\n"
      "\n"
      "  --device TEXT       device type, four characters (default \"wk3 \")\n"
      "  --id N              camera id (default 1)\n"
      "  --search-port N     UDP search port (default 2200; 0 picks a free one)\n"
      "  --command-port N    TCP port of the command connection (default: a free one)\n"
      "  --data-port N       TCP port of the recording-data connection (default: a free one)\n"
      "  --live-port N       TCP port of the live connection (default: a free one)\n"
      "  --heads N           camera heads, 1 to 8 (default 1)\n"
      "  --ttdb FOLDER       the command tables ttcmd.csv and ttprm.csv (default: ttdb beside\n"
      "                      the program)\n"
      "  --silent            answer nothing on the connections\n"
      "  --silent-search     answer no camera search\n"
      "  --refuse            answer every command with an error reply\n"
      "  --close-mid-reply   close a connection half-way through each reply\n"
      "  --bad-tag           send replies with a wrong packet tag\n"
      "  --bad-type          send replies with a packet type above 6\n"
      "  --short-length      send replies whose length is below the header's\n"
      "  --oversized         send replies that announce far more data than they carry\n"
      "  --slow MS           wait MS milliseconds before every reply\n"
      "  --help              this text\n");
}

volatile sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

}  // namespace

int main(int argc, char** argv) {
  v6cam::Options options;
  options.searchPort = 2200;
  bool silent = false, silentSearch = false, refuse = false, closeMid = false, badTag = false,
       badType = false, shortLength = false, oversized = false;
  int slow = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "v6cam: %s needs a value\n", name);
        std::exit(2);
      }
      return argv[++i];
    };
    auto port = [&](const char* name) {
      const long v = std::strtol(value(name), nullptr, 10);
      if (v < 0 || v > 65535) {
        std::fprintf(stderr, "v6cam: %s must be 0 to 65535\n", name);
        std::exit(2);
      }
      return static_cast<uint16_t>(v);
    };
    if (a == "--help" || a == "-h") {
      PrintHelp();
      return 0;
    } else if (a == "--device") {
      options.deviceType = value("--device");
    } else if (a == "--id") {
      options.cameraId = port("--id");
    } else if (a == "--search-port") {
      options.searchPort = port("--search-port");
    } else if (a == "--command-port") {
      options.commandPort = port("--command-port");
    } else if (a == "--data-port") {
      options.dataPort = port("--data-port");
    } else if (a == "--live-port") {
      options.livePort = port("--live-port");
    } else if (a == "--heads") {
      options.headSlots = static_cast<uint8_t>(std::strtol(value("--heads"), nullptr, 10));
    } else if (a == "--ttdb") {
      options.ttdbFolder = value("--ttdb");
    } else if (a == "--silent") {
      silent = true;
    } else if (a == "--silent-search") {
      silentSearch = true;
    } else if (a == "--refuse") {
      refuse = true;
    } else if (a == "--close-mid-reply") {
      closeMid = true;
    } else if (a == "--bad-tag") {
      badTag = true;
    } else if (a == "--bad-type") {
      badType = true;
    } else if (a == "--short-length") {
      shortLength = true;
    } else if (a == "--oversized") {
      oversized = true;
    } else if (a == "--slow") {
      slow = static_cast<int>(std::strtol(value("--slow"), nullptr, 10));
    } else {
      std::fprintf(stderr, "v6cam: unknown option %s (see --help)\n", a.c_str());
      return 2;
    }
  }
  if (options.ttdbFolder.empty()) {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string folder = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string(".");
    options.ttdbFolder = folder.substr(0, folder.rfind('/')) + "/ttdb";
  }
  v6cam::V6Camera camera(options);
  camera.faults.silent = silent;
  camera.faults.silentSearch = silentSearch;
  camera.faults.refuse = refuse;
  camera.faults.closeMidReply = closeMid;
  camera.faults.badTag = badTag;
  camera.faults.badType = badType;
  camera.faults.shortLength = shortLength;
  camera.faults.oversized = oversized;
  camera.faults.slowMs = slow;
  if (!camera.Start()) {
    std::fprintf(stderr, "v6cam: %s\n", camera.Error().c_str());
    return 1;
  }
  std::printf("v6cam: device \"%s\" id %u; search port %u, command %u, data %u, live %u\n",
              options.deviceType.c_str(), options.cameraId, camera.SearchPort(),
              camera.CommandPort(), camera.DataPort(), camera.LivePort());
  std::fflush(stdout);
  signal(SIGINT, OnSignal);
  signal(SIGTERM, OnSignal);
  while (!g_stop) ::pause();
  camera.Stop();
  return 0;
}
