// v3cam: a V3 camera stand-in on this machine. It serves the control connection and the three
// connection pairs until it is interrupted; fault switches can be typed while it runs.

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "testpeers/shared/Vanish.h"
#include "testpeers/v3cam/Options.h"
#include "testpeers/v3cam/V3Camera.h"

namespace {

volatile sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

// Takes "--vanish-after S" at words[index] (moving past its value) into `text`; false when the
// word is another option.
bool TakeVanish(const std::vector<std::string>& words, std::size_t& index, std::string& text, std::string& error) {
  if (words[index] != "--vanish-after") return false;
  if (index + 1 >= words.size() || !standin::VanishClock().Set(words[index + 1]))
    error = "--vanish-after takes seconds, 0 to 86400";
  else
    text = words[index + 1];
  ++index;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  // The settings first; the faults are applied again to the camera once it exists.
  v3cam::Options options;
  v3cam::Faults checked;
  std::string vanishAfter;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "--help" || words[i] == "-h") {
      std::fputs(v3cam::HelpText().c_str(), stdout);
      return 0;
    }
    std::string error;
    if (TakeVanish(words, i, vanishAfter, error) ? !error.empty()
                                                 : !v3cam::ApplyOption(words, i, &options, checked, error)) {
      std::fprintf(stderr, "v3cam: %s (try --help)\n", error.c_str());
      return 2;
    }
  }
  if (options.ttdbFolder.empty()) {
    // The tables the build copies beside the program, when they are there.
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
      const std::string program(self, static_cast<std::size_t>(n));
      const std::string folder = program.substr(0, program.rfind('/')) + "/ttdb/v3";
      if (::access((folder + "/ttcmd.csv").c_str(), R_OK) == 0) options.ttdbFolder = folder;
    }
  }
  v3cam::V3Camera camera(options);
  v3cam::Options applied;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string error, ignored;
    if (!TakeVanish(words, i, ignored, error)) v3cam::ApplyOption(words, i, &applied, camera.faults, error);
  }
  if (!camera.Start()) {
    std::fprintf(stderr, "v3cam: %s\n", camera.Error().c_str());
    return 1;
  }
  if (!options.ttdbFolder.empty())
    std::printf("v3cam: tt commands answered from %s\n", options.ttdbFolder.c_str());
  std::printf("v3cam: %s on control port %u; command %u/%u, recorded data %u/%u, live %u/%u\n",
              options.deviceType.c_str(), camera.ControlPort(), camera.DataPort(0, false),
              camera.DataPort(0, true), camera.DataPort(1, false), camera.DataPort(1, true),
              camera.DataPort(2, false), camera.DataPort(2, true));
  std::fflush(stdout);
  standin::VanishClock vanish;
  if (!vanishAfter.empty()) vanish.Set(vanishAfter);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  std::string line;
  bool input = true;
  constexpr int kTickMs = 50;
  while (!g_stop) {
    if (vanish.Due()) {
      camera.Stop();
      std::printf("v3cam: vanished: every connection closed, nothing answered\n");
      std::fflush(stdout);
    }
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (!input || ::poll(&p, 1, kTickMs) <= 0) {
      if (!input) ::poll(nullptr, 0, kTickMs);
      continue;
    }
    if (!std::getline(std::cin, line)) {
      input = false;  // no more input: serve until interrupted
      continue;
    }
    std::istringstream in(line);
    std::vector<std::string> typed;
    for (std::string word; in >> word;) typed.push_back(word);
    for (std::size_t i = 0; i < typed.size(); ++i) {
      std::string error, after;
      if (TakeVanish(typed, i, after, error)) {
        if (!error.empty()) std::fprintf(stderr, "v3cam: %s\n", error.c_str());
        else vanish.Set(after);
        continue;
      }
      if (!v3cam::ApplyOption(typed, i, nullptr, camera.faults, error)) {
        std::fprintf(stderr, "v3cam: %s\n", error.c_str());
        break;
      }
    }
  }
  camera.Stop();
  return 0;
}
