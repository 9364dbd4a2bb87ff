// vokacam: a VOKA Eye camera stand-in on this machine. It answers telegrams over TCP, UDP and a
// serial line (a pseudo-terminal pair whose slave path it prints) until it is interrupted.
// Fault switches are given on the command line and, while it runs, as lines on standard input
// in the same form ("--silent", "--nak -1005", "--clear").

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "testpeers/shared/Vanish.h"
#include "testpeers/vokacam/VokaCamera.h"

namespace {

void PrintHelp() {
  std::printf(
      "usage: vokacam [options]\n"
      "A stand-in for a VOKA Eye camera: answers telegrams over TCP (one exchange per\n"
      "connection), over UDP and on a serial line, keeps a register per command and answers\n"
      "the image and frame block reads. Its status word follows the commands it is sent (view,\n"
      "arm, a recording after the trigger, loop play, balances); raw and black frame records are\n"
      "computed from frame, column and row.\n"
      "\n"
      "  --address A         address to serve on (default 127.0.0.1; any address of 127/8)\n"
      "  --port N            TCP port (default 63000)\n"
      "  --no-tcp            do not serve TCP\n"
      "  --udp               also answer UDP datagrams\n"
      "  --udp-port N        UDP port (default 63000)\n"
      "  --udp-reply-port N  port of the sender that answers go to (default 63000)\n"
      "  --serial            serve a pseudo-terminal pair and print its slave path\n"
      "  --frame WxH         frame size written into the frame blocks (default 360x412)\n"
      "  --set CODE=VALUE    preset a register (codes in hexadecimal with 0x, or decimal)\n"
      "\n"
      "Faults (also accepted as lines on standard input while running):\n"
      "  --silent            answer nothing\n"
      "  --nak CODE          refuse every request with the error code CODE\n"
      "  --nak-command C     refuse only command code C (with the --nak code, default -1005)\n"
      "  --chunk BYTES       send answers in pieces of BYTES (down to 1)\n"
      "  --chunk-delay MS    pause between pieces\n"
      "  --delay MS          pause before every answer\n"
      "  --close-after BYTES close (serial: stop) after that many bytes of an answer\n"
      "  --oversized         announce more data than 1843200 bytes\n"
      "  --wrong-code        answer with a command code no command has\n"
      "  --wrong-etx         answer with a wrong end byte\n"
      "  --wrong-bcc         answer with a wrong check byte\n"
      "  --short-block BYTES answer block reads with only BYTES bytes\n"
      "  --short-command C   only reads of command code C are answered short\n"
      "  --damage-frames N   flip N data bytes of every raw frame record's answer on the way\n"
      "  --damage-head N     flip N bytes of the head of those answers, from the kind byte on\n"
      "  --damage-size N     those answers announce N data bytes fewer than they carry\n"
      "  --damage-command C  damage the answers to reads of command code C instead (-1: every block)\n"
      "  --fault-after N     --nak-command, --short-command and the damage start after N requests\n"
      "                      of their code\n"
      "  --clear             switch every fault off\n"
      "\n"
      "The camera (also accepted while running):\n"
      "  --status-delay MS   a commanded mode shows in the status word MS later\n"
      "  --view-delay MS     the view bit alone follows CAM_MODE MS later (-1: --status-delay)\n"
      "  --arm-delay MS      the armed bit alone follows REC_MODE MS later (-1: --status-delay)\n"
      "  --rec-delay MS      the recording bit follows the trigger MS later (-1: --status-delay)\n"
      "  --balance-ms MS     a white or black balance runs MS (default 50)\n"
      "  --play-stays        the play position does not move while the camera plays\n"
      "  --play-moves        the play position moves one frame per read while playing (default)\n"
      "  --record-ms MS      a recording lasts MS after the trigger (default 100)\n"
      "  --record-frames N   frames recorded after the trigger (default 60)\n"
      "  --memory            the memory holds a recording (status bit 0x0100)\n"
      "  --mac A:B:C:D:E:F   the MAC address of the camera information\n"
      "\n"
      "The camera going away (also accepted while running):\n"
      "  --vanish-after S    after S seconds close every connection and answer nothing more,\n"
      "                      as a camera switched off (the program keeps running until\n"
      "                      interrupted)\n"
      "\n"
      "  --help              this text\n");
}

volatile sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

long Number(const std::string& text) { return std::strtol(text.c_str(), nullptr, 0); }

// Applies one option; false for an unknown one. `i` moves past a value it takes.
bool Apply(const std::vector<std::string>& args, size_t& i, vokacam::Options* options,
           vokacam::VokaCamera* camera, std::vector<std::pair<uint16_t, uint32_t>>& presets,
           standin::VanishClock& vanish) {
  const std::string& a = args[i];
  auto value = [&]() -> std::string {
    if (i + 1 >= args.size()) {
      std::fprintf(stderr, "vokacam: %s needs a value\n", a.c_str());
      return "0";
    }
    return args[++i];
  };
  if (a == "--vanish-after") {
    const std::string seconds = value();
    if (vanish.Set(seconds)) return true;
    std::fprintf(stderr, "vokacam: --vanish-after takes seconds, 0 to %.0f\n", standin::kMostVanishSeconds);
    return false;
  }
  if (options) {
    if (a == "--address") return options->address = value(), true;
    if (a == "--port") return options->tcpPort = static_cast<uint16_t>(Number(value())), true;
    if (a == "--no-tcp") return options->tcp = false, true;
    if (a == "--udp") return options->udp = true, true;
    if (a == "--udp-port") return options->udpPort = static_cast<uint16_t>(Number(value())), true;
    if (a == "--udp-reply-port") return options->udpReplyPort = static_cast<uint16_t>(Number(value())), true;
    if (a == "--serial") return options->serial = true, true;
    if (a == "--frame") {
      const std::string v = value();
      const size_t x = v.find('x');
      options->frameWidth = static_cast<uint16_t>(Number(v.substr(0, x)));
      options->frameHeight = static_cast<uint16_t>(x == std::string::npos ? 0 : Number(v.substr(x + 1)));
      return true;
    }
    if (a == "--set") {
      const std::string v = value();
      const size_t eq = v.find('=');
      presets.emplace_back(static_cast<uint16_t>(Number(v.substr(0, eq))),
                           static_cast<uint32_t>(eq == std::string::npos ? 0 : Number(v.substr(eq + 1))));
      return true;
    }
  }
  vokacam::Faults& f = camera->faults();
  if (a == "--silent") return f.silent = true, true;
  if (a == "--nak") return f.nakCode = static_cast<int32_t>(Number(value())), f.nakAll = true, true;
  if (a == "--nak-command") return f.nakCommand = static_cast<int>(Number(value())), true;
  if (a == "--chunk") return f.chunkBytes = static_cast<uint32_t>(Number(value())), true;
  if (a == "--chunk-delay") return f.chunkDelayMs = static_cast<int>(Number(value())), true;
  if (a == "--delay") return f.delayMs = static_cast<int>(Number(value())), true;
  if (a == "--close-after") return f.closeAfterBytes = Number(value()), true;
  if (a == "--oversized") return f.oversized = true, true;
  if (a == "--wrong-code") return f.wrongCode = true, true;
  if (a == "--wrong-etx") return f.wrongEtx = true, true;
  if (a == "--wrong-bcc") return f.wrongBcc = true, true;
  if (a == "--short-block") return f.shortBlock = Number(value()), true;
  if (a == "--short-command") return f.shortBlockCommand = static_cast<int>(Number(value())), true;
  if (a == "--fault-after") return f.faultAfter = static_cast<int>(Number(value())), true;
  if (a == "--damage-frames") return f.damageFrameBytes = static_cast<int>(Number(value())), true;
  if (a == "--damage-head") return f.damageHeadBytes = static_cast<int>(Number(value())), true;
  if (a == "--damage-size") return f.damageSizeBytes = static_cast<uint32_t>(Number(value())), true;
  if (a == "--damage-command") return f.damageCommand = static_cast<int>(Number(value())), true;
  if (a == "--clear") return f.Clear(), true;
  vokacam::CameraModel& m = camera->model();
  if (a == "--status-delay") return m.switches().statusDelayMs = static_cast<int>(Number(value())), true;
  if (a == "--view-delay") return m.switches().viewDelayMs = static_cast<int>(Number(value())), true;
  if (a == "--arm-delay") return m.switches().armDelayMs = static_cast<int>(Number(value())), true;
  if (a == "--rec-delay") return m.switches().recordingDelayMs = static_cast<int>(Number(value())), true;
  if (a == "--balance-ms") return m.switches().balanceMs = static_cast<int>(Number(value())), true;
  if (a == "--play-stays") return m.switches().playPositionMoves = false, true;
  if (a == "--play-moves") return m.switches().playPositionMoves = true, true;
  if (a == "--record-ms") return m.switches().recordMs = static_cast<int>(Number(value())), true;
  if (a == "--record-frames") return m.switches().recordFrames = static_cast<int>(Number(value())), true;
  if (a == "--memory") return m.SetMemoryHoldsRecording(true), true;
  if (a == "--mac") {
    std::array<uint8_t, 6> mac{};
    std::istringstream text(value());
    for (uint8_t& byte : mac) {
      std::string part;
      std::getline(text, part, ':');
      byte = static_cast<uint8_t>(std::strtoul(part.c_str(), nullptr, 16));
    }
    m.SetMac(mac);
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  vokacam::Options options;
  options.address = "127.0.0.1";
  std::vector<std::pair<uint16_t, uint32_t>> presets;
  // Options first (they shape the camera), then the faults on the camera itself.
  std::vector<std::string> faultArgs;
  vokacam::VokaCamera probe;
  standin::VanishClock vanish;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help") {
      PrintHelp();
      return 0;
    }
    const size_t at = i;
    if (!Apply(args, i, &options, &probe, presets, vanish)) {
      std::fprintf(stderr, "vokacam: unknown option %s (see --help)\n", args[i].c_str());
      return 2;
    }
    faultArgs.insert(faultArgs.end(), args.begin() + static_cast<long>(at), args.begin() + static_cast<long>(i) + 1);
  }
  vokacam::VokaCamera camera(options);
  // The moment counts from the start of the camera.
  for (size_t i = 0; i < faultArgs.size(); ++i) Apply(faultArgs, i, nullptr, &camera, presets, vanish);
  for (const auto& [code, value] : presets) camera.SetRegister(code, value);
  std::string error;
  if (!camera.Start(&error)) {
    std::fprintf(stderr, "vokacam: %s\n", error.c_str());
    return 1;
  }
  if (options.tcp) std::printf("tcp %s:%u\n", camera.Address().c_str(), options.tcpPort);
  if (options.udp) std::printf("udp %s:%u\n", camera.Address().c_str(), options.udpPort);
  if (options.serial) std::printf("serial %s\n", camera.SerialPath().c_str());
  std::fflush(stdout);

  signal(SIGINT, OnSignal);
  signal(SIGTERM, OnSignal);
  std::string pending;
  bool input = true;
  constexpr int kTickMs = 50;
  while (!g_stop) {
    if (vanish.Due()) {
      camera.Stop();
      std::printf("vokacam: vanished: every connection closed, nothing answered\n");
      std::fflush(stdout);
    }
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (!input) {
      // Standard input closed: keep serving until interrupted.
      ::poll(nullptr, 0, kTickMs);
      continue;
    }
    if (::poll(&p, 1, kTickMs) <= 0) continue;
    char buffer[256];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
      input = false;
      continue;
    }
    pending.append(buffer, static_cast<size_t>(n));
    for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
      std::istringstream line(pending.substr(0, end));
      pending.erase(0, end + 1);
      std::vector<std::string> words;
      for (std::string w; line >> w;) words.push_back(w);
      for (size_t i = 0; i < words.size(); ++i) {
        if (!Apply(words, i, nullptr, &camera, presets, vanish))
          std::fprintf(stderr, "vokacam: unknown fault %s\n", words[i].c_str());
      }
    }
  }
  camera.Stop();
  return 0;
}
