#include "testpeers/v3cam/Options.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "testpeers/shared/FrameDamage.h"

namespace v3cam {

std::string HelpText() {
  return "usage: v3cam [options]\n"
         "A stand-in for a V3 (JD series) camera: the control connection on port 6091 and the\n"
         "command, recorded-data and live-image connection pairs, on one address of this\n"
         "machine. Options can also be typed while it runs, one per line (faults only).\n"
         "\n"
         "  --address A.B.C.D     address to listen on and announce (default 127.0.0.1; any\n"
         "                        address of 127/8 works without set-up)\n"
         "  --control-port N      control port (default 6091)\n"
         "  --device TEXT         device type, four characters (default \"jdt4\")\n"
         "  --serial N            serial number (default 1)\n"
         "  --head-status N       camera-head status byte (default 1); a unit of several ports\n"
         "                        (heads) sets a bit of 0xE0 and a low bit a port (0x23: two)\n"
         "  --tokens N            number of tokens (default 4)\n"
         "  --max-token N,N,N     largest token of the command, recorded-data and live pairs\n"
         "                        (default 1024,65536,65536)\n"
         "  --token-align N       token alignment (default 4)\n"
         "  --packets N           packets of a command list (default 16)\n"
         "  --recording FILE      bytes served on the recorded-data pair (default: a recorded\n"
         "                        file of 1 MiB whose frames are a synthetic pattern, of which\n"
         "                        a download serves as much as the frames of the play ranges\n"
         "                        set, ten bits a pixel)\n"
         "  --synthetic-size N    bytes of that recorded file (default 1048576, at least 512)\n"
         "  --jd-blocks N         serve a JD recording of N blocks (1 to 16) instead\n"
         "  --jd-frames N         frames per block of the JD recording (default 4)\n"
         "  --jd-mode normal|event|burst|multi\n"
         "                        the recording mode of the JD recording (default: normal for\n"
         "                        one block, multi for several)\n"
         "  --jd-size WxH         frame size of the JD recording in pixels, W x H a multiple of\n"
         "                        32 (default 64x48)\n"
         "  --jd-record-bytes N   announce frame records of N bytes (0: the frames' own)\n"
         "  --memory N            camera memory in MiB (default: the tables' 4096)\n"
         "  --segments N          memory segments at start, 1 to 128, each holding the\n"
         "                        recording (default: the tables' one)\n"
         "  --segment-frames N    with --jd-blocks and --segments: each segment after the\n"
         "                        first holds a JD recording of N more frames a block than\n"
         "                        the segment before it (default 0: all the same)\n"
         "  --live-size WxH       live picture size (default 64x48, W even)\n"
         "  --still-live          live pictures without the moving mark (the picture's number\n"
         "                        in cells along the top and a bar stepping across): all the\n"
         "                        same\n"
         "  --hub-wiring TEXT     cabled to a sync hub: the wiring the camera reports\n"
         "                        (G_KHUB_INFO), e.g. M.0002/F.C for a hub it masters on\n"
         "                        its port F (default: no hub)\n"
         "  --ttdb FOLDER         the tt tables ttcmd.csv and ttprm.csv the commands are\n"
         "                        answered from (default: ttdb/v3 beside the program; without\n"
         "                        them the command pair echoes what it receives)\n"
         "\n"
         "Faults (LINKS: control, command, recorded, live, all or none, comma-separated):\n"
         "  --silent LINKS        answer nothing\n"
         "  --refuse other-camera|never-ready|off\n"
         "                        a record of another serial number, or never ready\n"
         "  --not-ready N         the first N ready checks of a connection: not ready\n"
         "  --not-valid N         the first N records of a connection: not yet valid\n"
         "  --close-mid-reply LINKS  close the connection half-way through an answer\n"
         "  --bad-tag LINKS       answers tagged \"TknX\"\n"
         "  --bad-type LINKS      answers of token type 8\n"
         "  --short-valid LINKS   answers whose valid length is below the head\n"
         "  --over-length LINKS   answers longer than the request allows\n"
         "  --status HEX LINKS    answers carrying that status (FFFFFFFF: dropped by the\n"
         "                        receiver)\n"
         "  --bad-record          a record announcing more entries than it carries\n"
         "  --good-record         the record as it should be\n"
         "  --slow MS             pause before every answer\n"
         "  --bandwidth BYTES     bytes per second at most (0: no limit)\n"
         "  --tt-refuse err|error|off\n"
         "                        every tt command refused with an \"@ERR\" result or an\n"
         "                        error reply\n"
         "  --tt-silent NAME      tt commands of the name are never answered\n"
         "  --tt-late NAME        ... answered with the next packet list\n"
         "  --tt-refuse-name NAME ... refused with an \"@ERR\" result\n"
         "  --tt-answer NAME      ... answered again\n"
         "  --hold-mode on|off    mode changes answered as done, the mode kept (refuse them\n"
         "                        with --tt-refuse-name L_MODE)\n"
         "  --refuse-save on|off  refuse the change to mode SAVE\n"
         "  --oversized-live on|off  live headers announcing a 4096 x 4096 picture\n"
         "  --report-total N      answer L_BDP_TTLSIZ with N bytes (-1: the recording's size)\n"
         "  --close-recorded-at N close the recorded-data connection half-way through the\n"
         "                        answer that serves byte N of the recording (0: never)\n"
         "  --damage-frames N     flip N bytes of every download's frame data on the way\n"
         "  --damage-head N       flip the first N bytes of every download (the \"PKVD\" tag\n"
         "                        first) on the way\n"
         "  --damage-size N       L_BDP_TTLSIZ arrives N bytes smaller than answered\n"
         "  --debug-chunk N       the debug console's output in notifications of at most N\n"
         "                        bytes (0: one per command)\n"
         "\n"
         "The camera going away (also typed while it runs):\n"
         "  --vanish-after S      after S seconds close every connection and answer nothing\n"
         "                        more, as a camera switched off (the program keeps running\n"
         "                        until interrupted)\n"
         "\n"
         "  --help                this text\n";
}

bool ApplyOption(const std::vector<std::string>& words, std::size_t& index, Options* options,
                 Faults& faults, std::string& error) {
  const std::string& option = words[index];
  auto value = [&](std::string& out) {
    if (index + 1 >= words.size()) {
      error = option + " needs a value";
      return false;
    }
    out = words[++index];
    return true;
  };
  auto number = [&](unsigned long max, unsigned long& out) {
    std::string text;
    if (!value(text)) return false;
    char* end = nullptr;
    out = std::strtoul(text.c_str(), &end, 0);
    if (text.empty() || *end != '\0' || out > max) {
      error = option + ": " + text + " is no number of 0 to " + std::to_string(max);
      return false;
    }
    return true;
  };
  auto links = [&](std::atomic<std::uint32_t>& mask) {
    std::string text;
    std::uint32_t parsed = 0;
    if (!value(text)) return false;
    if (!ParseLinks(text, parsed)) {
      error = option + ": " + text + " names no connection";
      return false;
    }
    mask = parsed;
    return true;
  };
  auto setting = [&]() {
    if (options == nullptr) error = option + " is set at start only";
    return options != nullptr;
  };
  unsigned long n = 0;
  std::string text;
  if (option == "--silent") return links(faults.silent);
  if (option == "--close-mid-reply") return links(faults.closeMidReply);
  if (option == "--bad-tag") return links(faults.badTag);
  if (option == "--bad-type") return links(faults.badType);
  if (option == "--short-valid") return links(faults.shortValidLen);
  if (option == "--over-length") return links(faults.overLength);
  if (option == "--status") {
    if (!value(text)) return false;
    char* end = nullptr;
    const unsigned long status = std::strtoul(text.c_str(), &end, 16);
    if (text.empty() || *end != '\0' || status > 0xFFFFFFFFul) {
      error = "--status: " + text + " is no hexadecimal 32-bit status";
      return false;
    }
    faults.status = static_cast<std::uint32_t>(status);
    return links(faults.statusLinks);
  }
  if (option == "--refuse") {
    if (!value(text)) return false;
    if (text != "other-camera" && text != "never-ready" && text != "off") {
      error = "--refuse: other-camera, never-ready or off";
      return false;
    }
    faults.otherCamera = text == "other-camera";
    faults.neverReady = text == "never-ready";
    return true;
  }
  if (option == "--hold-mode") {
    if (!value(text)) return false;
    if (text != "on" && text != "off") {
      error = "--hold-mode: on or off";
      return false;
    }
    faults.holdMode = text == "on";
    return true;
  }
  if (option == "--tt-refuse") {
    if (!value(text)) return false;
    if (text != "err" && text != "error" && text != "off") {
      error = "--tt-refuse: err, error or off";
      return false;
    }
    faults.ttRefusal = text == "err" ? kTtErrResult : text == "error" ? kTtErrorReply : kTtAnswer;
    return true;
  }
  for (const auto& [word, handling] : {std::pair{"--tt-silent", TtHandling::kSilent},
                                        std::pair{"--tt-late", TtHandling::kLate},
                                        std::pair{"--tt-refuse-name", TtHandling::kRefuse},
                                        std::pair{"--tt-answer", TtHandling::kAnswer}}) {
    if (option != word) continue;
    if (!value(text)) return false;
    if (text.empty() || text.size() > 64) {
      error = option + ": a command name";
      return false;
    }
    faults.ttHandling.Set(text, handling);
    return true;
  }
  if (option == "--refuse-save" || option == "--oversized-live") {
    if (!value(text) || (text != "on" && text != "off")) {
      error = option + ": on or off";
      return false;
    }
    (option == "--refuse-save" ? faults.refuseSaveMode : faults.oversizedLiveHeader) = text == "on";
    return true;
  }
  if (option == "--report-total") {
    if (!value(text)) return false;
    char* end = nullptr;
    const long long total = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || total < -1) {
      error = "--report-total: a byte count or -1";
      return false;
    }
    faults.reportedTotal = total;
    return true;
  }
  if (option == "--not-ready") return number(1000000, n) && ((faults.notReadyCount = static_cast<int>(n)), true);
  if (option == "--not-valid") return number(1000000, n) && ((faults.notValidCount = static_cast<int>(n)), true);
  if (option == "--bad-record") return (faults.badRecordCounts = true), true;
  if (option == "--good-record") return (faults.badRecordCounts = false), true;
  if (option == "--debug-chunk")
    return number(TtCamera::kConsoleChunkMax, n) && ((faults.debugChunk = n), true);
  if (option == "--slow") return number(600000, n) && ((faults.slowMs = static_cast<int>(n)), true);
  if (option == "--bandwidth")
    return number(0xFFFFFFFFul, n) && ((faults.bytesPerSecond = static_cast<std::uint32_t>(n)), true);
  // Settings of the camera, at start only.
  if (option == "--address") {
    if (!setting() || !value(text)) return false;
    in_addr a{};
    if (inet_pton(AF_INET, text.c_str(), &a) != 1) {
      error = "--address: " + text + " is no dotted IPv4 address";
      return false;
    }
    options->address = ntohl(a.s_addr);
    return true;
  }
  if (option == "--control-port")
    return setting() && number(65535, n) && ((options->controlPort = static_cast<std::uint16_t>(n)), true);
  if (option == "--device") {
    if (!setting() || !value(text)) return false;
    if (text.size() != 4) {
      error = "--device: four characters";
      return false;
    }
    options->deviceType = text;
    return true;
  }
  if (option == "--serial")
    return setting() && number(65535, n) && ((options->serial = static_cast<std::uint16_t>(n)), true);
  if (option == "--head-status")
    return setting() && number(255, n) && ((options->headStatus = static_cast<std::uint8_t>(n)), true);
  if (option == "--tokens")
    return setting() && number(255, n) && ((options->numToken = static_cast<std::uint8_t>(n)), true);
  if (option == "--token-align")
    return setting() && number(255, n) && ((options->tokenAlign = static_cast<std::uint8_t>(n)), true);
  if (option == "--packets")
    return setting() && number(65535, n) && ((options->numPackets = static_cast<std::uint16_t>(n)), true);
  if (option == "--max-token") {
    if (!setting() || !value(text)) return false;
    unsigned long sizes[3];
    if (std::sscanf(text.c_str(), "%lu,%lu,%lu", &sizes[0], &sizes[1], &sizes[2]) != 3 ||
        sizes[0] < 16 || sizes[0] > 65535 || sizes[1] < 1 || sizes[2] < 1 ||
        sizes[1] > (1ul << 26) || sizes[2] > (1ul << 26)) {
      error = "--max-token: three sizes, the command's 16 to 65535";
      return false;
    }
    for (int i = 0; i < 3; ++i) options->maxTokenSize[i] = static_cast<std::uint32_t>(sizes[i]);
    return true;
  }
  if (option == "--recording") return setting() && value(options->recordingFile);
  if (option == "--synthetic-size")
    return setting() && number(1ul << 30, n) && n >= 512 &&
           ((options->syntheticBytes = static_cast<std::size_t>(n)), true);
  if (option == "--jd-blocks")
    return setting() && number(16, n) && ((options->jdBlocks = static_cast<int>(n)), true);
  if (option == "--jd-frames")
    return setting() && number(100000, n) && n > 0 && ((options->jdFramesPerBlock = static_cast<int>(n)), true);
  if (option == "--jd-mode") {
    if (!setting() || !value(text)) return false;
    static const std::pair<const char*, JdMode> kModes[] = {
        {"normal", JdMode::kNormal}, {"event", JdMode::kEvent}, {"burst", JdMode::kBurst}, {"multi", JdMode::kMultiTrigger}};
    for (const auto& [word, mode] : kModes)
      if (text == word) {
        options->jdMode = mode;
        return true;
      }
    error = "--jd-mode: normal, event, burst or multi";
    return false;
  }
  if (option == "--jd-size") {
    if (!setting() || !value(text)) return false;
    unsigned w = 0, h = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%ux%u%c", &w, &h, &end) != 2 || w == 0 || h == 0 || w > 4096 || h > 4096 ||
        (w * h) % 32 != 0) {
      error = "--jd-size: WxH of at most 4096 each, W x H a multiple of 32";
      return false;
    }
    options->jdWidth = static_cast<int>(w);
    options->jdHeight = static_cast<int>(h);
    return true;
  }
  if (option == "--live-size") {
    if (!setting() || !value(text)) return false;
    unsigned w = 0, h = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%ux%u%c", &w, &h, &end) != 2 || w < 2 || h < 1 || w > 4096 || h > 4096 || w % 2 != 0) {
      error = "--live-size: WxH of at most 4096 each, W even";
      return false;
    }
    options->liveWidth = static_cast<std::uint16_t>(w);
    options->liveHeight = static_cast<std::uint16_t>(h);
    return true;
  }
  if (option == "--still-live") return setting() && ((options->liveMark = false), true);
  if (option == "--jd-record-bytes")
    return setting() && number(0xFFFFFFFFul, n) && ((options->jdRecordBytes = static_cast<std::uint32_t>(n)), true);
  if (option == "--memory")
    return setting() && number(0x7FFFFFFFul, n) && ((options->memoryMiB = static_cast<std::uint32_t>(n)), true);
  if (option == "--segments")
    return setting() && number(128, n) && n > 0 && ((options->memorySegments = static_cast<int>(n)), true);
  if (option == "--segment-frames")
    return setting() && number(1000, n) && ((options->segmentFramesStep = static_cast<int>(n)), true);
  if (option == "--close-recorded-at")
    return number(0xFFFFFFFFul, n) && ((faults.closeRecordedAt = n), true);
  if (option == "--damage-frames")
    return number(standin::kMostDamagedBytes, n) && ((faults.damageFrameBytes = static_cast<int>(n)), true);
  if (option == "--damage-head")
    return number(standin::kMostDamagedBytes, n) && ((faults.damageHeadBytes = static_cast<int>(n)), true);
  if (option == "--damage-size") return number(0xFFFFFFFFul, n) && ((faults.damageSizeBytes = n), true);
  if (option == "--hub-wiring") {
    if (!setting() || !value(text)) return false;
    if (text.empty() || text.size() > 64 || text.find_first_of("\" \t\r\n") != std::string::npos) {
      error = "--hub-wiring: a wiring text of 1 to 64 characters without blanks or quotes";
      return false;
    }
    options->hubWiring = text;
    return true;
  }
  if (option == "--ttdb") return setting() && value(options->ttdbFolder);
  error = "unknown option " + option;
  return false;
}

}  // namespace v3cam
