// The stand-in program of the V5/V6 family (v6cam, v5cam): the options, the camera they set up
// and its run until the program is interrupted. It answers the camera search and serves the
// command, recording-data and live connections until it is interrupted.

#include <arpa/inet.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "testpeers/shared/FrameDamage.h"
#include "testpeers/shared/Vanish.h"
#include "testpeers/v6cam/Program.h"
#include "testpeers/v6cam/V6Camera.h"

namespace {

void PrintHelp(const v6cam::Profile& profile) {
  std::printf(
      "usage: %s [options]\n"
      "A stand-in for a %s camera: answers the UDP camera search and serves the\n"
      "command, recording-data and live connections on this machine.\n"
      "\n"
      "  --device TEXT       device type, four characters (default \"%s\")\n"
      "  --id N              camera id (default 1)\n"
      "  --address A.B.C.D   address the camera listens on and announces in its search replies\n"
      "                      (default 127.0.0.1; any address of 127/8 works without set-up); the\n"
      "                      search is answered on every address\n"
      "  --search-port N     UDP search port (default 2200; 0 picks a free one)\n"
      "  --command-port N    TCP port of the command connection (default: a free one)\n"
      "  --data-port N       TCP port of the recording-data connection (default: a free one)\n"
      "  --live-port N       TCP port of the live connection (default: a free one)\n"
      "  --heads N           camera heads, 1 to 8 (default 1)\n"
      "  --head-kinds LIST   the heads by kind, slot by slot, e.g. 2,0,0,0,4: 0 an empty slot,\n"
      "                      1 ordinary, 2 P1V1, 3 P2V2 (two slots), 4 B1S4 (four slots, 1-4 or\n"
      "                      5-8); at most 8 slots (default \"%s\")\n"
      "  --ttdb FOLDER       the command tables ttcmd.csv and ttprm.csv (default: %s beside\n"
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
      "  --unanswered NAME   leave the tt command NAME (R_GAIN, for example) unanswered\n"
      "\n"
      "Recording data:\n"
      "  --record N          make a recording of N frames at start (REC makes one of 30)\n"
      "  --frame-size WxH    frame size of the recordings (default 64x48, 8 bits)\n"
      "  --chunk BYTES       data bytes a PKVD reply carries (default 65536; 0: all that remain)\n"
      "  --piece-delay MS    wait MS milliseconds before each PKVD reply that carries data (a slow\n"
      "                      link: a download that takes a while)\n"
      "  --refuse-open       refuse the recording-data OPEN (error code 7)\n"
      "  --close-after BYTES close the recording-data connection after that many data bytes\n"
      "  --damage-frames N   flip N bytes of every download's frame data on the way\n"
      "  --damage-head N     flip the first N bytes of every download (the \"PKVD\" tag first)\n"
      "  --damage-size N     the OPEN reply announces N bytes fewer than the recording holds\n"
      "\n"
      "Frame access (single frames of the recording in camera memory: MCLP, MCLI, MCLQ):\n"
      "  --record-wk N[,N...] record a WK-1 recording the server can develop, blocks of N frames\n"
      "                      (the frame size of --frame-size; replaces --record)\n"
      "  --wk-bits N         stored bits per sample of that recording, 8, 10 or 12 (default 12)\n"
      "  --wk-little-endian  its header in little-endian byte order\n"
      "  --wk-play-v2        its play section in the 64-block layout\n"
      "  --wk-rotation DEG   its display rotation, 0, 90, 180 or 270\n"
      "  --wk-no-time-stamps a recording without time stamps\n"
      "  --mcl-refuse CODE   refuse MCLP and MCLI with that camera error code\n"
      "  --mcl-refuse-query CODE  refuse MCLQ with that camera error code\n"
      "  --mcl-empty         accept MCLP and MCLI with a size of 0\n"
      "  --mcl-whole-replies send all data of a frame read in one PKVD reply (larger than a\n"
      "                      server's slot for large frames)\n"
      "  --mcl-max WxH       the largest frame size MCLQ reports (default: the recording's)\n"
      "  (--chunk splits the frame-access data as it splits downloads; --close-after closes the\n"
      "  connection in the middle of it)\n"
      "\n"
      "USB drive (the camera saves its memory onto it when told: Camera > USB Save...):\n"
      "  --usb-drive FOLDER  the drive: the camera writes its saved recordings into FOLDER\n"
      "  --usb-size BYTES    the drive's size (default 1073741824)\n"
      "  --usb-in-use        the drive answers that it is in use\n"
      "  --usb-not-detected  the camera detects no drive\n"
      "  --usb-pace N,MS     the save goes N frames every MS milliseconds (default 2,40)\n"
      "\n"
      "Live images:\n"
      "  --live-mode N       0 YC words, 4 YC words in the other byte order, 1 a bitmap, 2 a bitmap\n"
      "                      sent upside down, 3 no picture (default 0)\n"
      "  --live-size WxH     live picture size (default 64x48)\n"
      "  --live-bits N       bits of the live bitmap, 8 or 24 (default 24)\n"
      "  --refuse-live       refuse the live OPEN\n"
      "  --still-live        live pictures without the moving mark (the picture's number in\n"
      "                      cells along the top and a bar stepping across): all the same\n"
      "\n"
      "The camera going away:\n"
      "  --vanish-after S    after S seconds close every connection and answer nothing more,\n"
      "                      not even the search, as a camera switched off (the program keeps\n"
      "                      running until interrupted)\n"
      "\n"
      "  --help              this text\n",
      profile.program, profile.description, profile.deviceType, profile.headKinds, profile.ttdbFolder);
}

volatile sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

}  // namespace

namespace v6cam {

bool ParseHeadKinds(const std::string& text, std::vector<uint8_t>& kinds) {
  kinds.clear();
  if (text.empty()) return true;
  int slots = 0;
  size_t at = 0;
  while (at <= text.size()) {
    const size_t comma = std::min(text.find(',', at), text.size());
    const std::string item = text.substr(at, comma - at);
    if (item.size() != 1 || item[0] < '0' || item[0] > '4') return false;
    const uint8_t kind = static_cast<uint8_t>(item[0] - '0');
    slots += kind == 3 ? 2 : kind == 4 ? 4 : 1;
    if (slots > 8) return false;
    kinds.push_back(kind);
    at = comma + 1;
  }
  return true;
}

int RunProgram(int argc, char** argv, const Profile& profile) {
  v6cam::Options options;
  options.family = profile.family;
  options.deviceType = profile.deviceType;
  options.recording = profile.recording;
  options.searchPort = 2200;
  ParseHeadKinds(profile.headKinds, options.headKinds);
  bool silent = false, silentSearch = false, refuse = false, closeMid = false, badTag = false,
       badType = false, shortLength = false, oversized = false;
  int slow = 0;
  std::string unanswered;
  int record = 0, frameWidth = 64, frameHeight = 48, liveMode = 0, liveWidth = 64, liveHeight = 48,
      liveBits = 24;
  long chunk = 65536;
  long pieceDelay = 0;
  long long closeAfter = -1;
  long damageFrames = 0, damageHead = 0;
  long long damageSize = 0;
  bool refuseOpen = false, refuseLive = false, stillLive = false;
  standin::VanishClock vanish;
  std::string vanishAfter;
  std::vector<int> wkBlocks;
  v6cam::WkRecordingOptions wk;
  int mclRefuse = 0, mclRefuseQuery = 0, mclMaxWidth = 0, mclMaxHeight = 0;
  bool mclEmpty = false, mclWhole = false;
  v6cam::UsbDrive usb;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s: %s needs a value\n", profile.program, name);
        std::exit(2);
      }
      return argv[++i];
    };
    auto port = [&](const char* name) {
      const long v = std::strtol(value(name), nullptr, 10);
      if (v < 0 || v > 65535) {
        std::fprintf(stderr, "%s: %s must be 0 to 65535\n", profile.program, name);
        std::exit(2);
      }
      return static_cast<uint16_t>(v);
    };
    auto size = [&](const char* text, int& width, int& height) {
      if (std::sscanf(text, "%dx%d", &width, &height) != 2 || width < 1 || height < 1 ||
          width > 4096 || height > 4096) {
        std::fprintf(stderr, "%s: %s is no size WxH of 1 to 4096\n", profile.program, text);
        std::exit(2);
      }
    };
    if (a == "--help" || a == "-h") {
      PrintHelp(profile);
      return 0;
    } else if (a == "--device") {
      options.deviceType = value("--device");
    } else if (a == "--id") {
      options.cameraId = port("--id");
    } else if (a == "--address") {
      in_addr parsed{};
      if (inet_pton(AF_INET, value("--address"), &parsed) != 1) {
        std::fprintf(stderr, "%s: --address takes an address A.B.C.D\n", profile.program);
        return 2;
      }
      options.address = ntohl(parsed.s_addr);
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
      options.headKinds.clear();
    } else if (a == "--head-kinds") {
      if (!ParseHeadKinds(value("--head-kinds"), options.headKinds)) {
        std::fprintf(stderr, "%s: --head-kinds takes kinds 0 to 4 separated by commas, at most 8 slots\n",
                     profile.program);
        return 2;
      }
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
    } else if (a == "--unanswered") {
      unanswered = value("--unanswered");
    } else if (a == "--record") {
      record = static_cast<int>(std::strtol(value("--record"), nullptr, 10));
    } else if (a == "--frame-size") {
      size(value("--frame-size"), frameWidth, frameHeight);
    } else if (a == "--chunk") {
      chunk = std::strtol(value("--chunk"), nullptr, 10);
    } else if (a == "--piece-delay") {
      pieceDelay = std::strtol(value("--piece-delay"), nullptr, 10);
    } else if (a == "--refuse-open") {
      refuseOpen = true;
    } else if (a == "--close-after") {
      closeAfter = std::strtoll(value("--close-after"), nullptr, 10);
    } else if (a == "--damage-frames") {
      damageFrames = std::strtol(value("--damage-frames"), nullptr, 10);
    } else if (a == "--damage-head") {
      damageHead = std::strtol(value("--damage-head"), nullptr, 10);
    } else if (a == "--damage-size") {
      damageSize = std::strtoll(value("--damage-size"), nullptr, 10);
    } else if (a == "--record-wk") {
      std::string list = value("--record-wk");
      for (size_t at = 0; at <= list.size();) {
        const size_t comma = std::min(list.find(',', at), list.size());
        const long n = std::strtol(list.substr(at, comma - at).c_str(), nullptr, 10);
        if (n < 1 || n > 100000) {
          std::fprintf(stderr, "%s: --record-wk needs frame counts of 1 to 100000\n", profile.program);
          return 2;
        }
        wkBlocks.push_back(static_cast<int>(n));
        at = comma + 1;
      }
    } else if (a == "--wk-bits") {
      wk.bits = static_cast<int>(std::strtol(value("--wk-bits"), nullptr, 10));
      if (wk.bits != 8 && wk.bits != 10 && wk.bits != 12) {
        std::fprintf(stderr, "%s: --wk-bits must be 8, 10 or 12\n", profile.program);
        return 2;
      }
    } else if (a == "--wk-little-endian") {
      wk.bigEndian = false;
    } else if (a == "--wk-play-v2") {
      wk.playV2 = true;
    } else if (a == "--wk-rotation") {
      wk.rotation = static_cast<int>(std::strtol(value("--wk-rotation"), nullptr, 10));
      if (wk.rotation != 0 && wk.rotation != 90 && wk.rotation != 180 && wk.rotation != 270) {
        std::fprintf(stderr, "%s: --wk-rotation must be 0, 90, 180 or 270\n", profile.program);
        return 2;
      }
    } else if (a == "--wk-no-time-stamps") {
      wk.timeStamps = false;
    } else if (a == "--mcl-refuse") {
      mclRefuse = static_cast<int>(std::strtol(value("--mcl-refuse"), nullptr, 10));
    } else if (a == "--mcl-refuse-query") {
      mclRefuseQuery = static_cast<int>(std::strtol(value("--mcl-refuse-query"), nullptr, 10));
    } else if (a == "--mcl-empty") {
      mclEmpty = true;
    } else if (a == "--mcl-whole-replies") {
      mclWhole = true;
    } else if (a == "--mcl-max") {
      size(value("--mcl-max"), mclMaxWidth, mclMaxHeight);
    } else if (a == "--usb-drive") {
      usb.folder = value("--usb-drive");
    } else if (a == "--usb-size") {
      usb.capacityBytes = std::strtoll(value("--usb-size"), nullptr, 10);
      if (usb.capacityBytes < 0) {
        std::fprintf(stderr, "%s: --usb-size must not be negative\n", profile.program);
        return 2;
      }
    } else if (a == "--usb-in-use") {
      usb.state = v6cam::UsbDriveState::InUse;
    } else if (a == "--usb-not-detected") {
      usb.state = v6cam::UsbDriveState::NotDetected;
    } else if (a == "--usb-pace") {
      if (std::sscanf(value("--usb-pace"), "%d,%d", &usb.framesPerStep, &usb.stepMs) != 2 || usb.framesPerStep < 1 ||
          usb.stepMs < 1 || usb.stepMs > 60000) {
        std::fprintf(stderr, "%s: --usb-pace takes frames and milliseconds, e.g. 2,40\n", profile.program);
        return 2;
      }
    } else if (a == "--live-mode") {
      liveMode = static_cast<int>(std::strtol(value("--live-mode"), nullptr, 10));
    } else if (a == "--live-size") {
      size(value("--live-size"), liveWidth, liveHeight);
    } else if (a == "--live-bits") {
      liveBits = static_cast<int>(std::strtol(value("--live-bits"), nullptr, 10));
    } else if (a == "--refuse-live") {
      refuseLive = true;
    } else if (a == "--still-live") {
      stillLive = true;
    } else if (a == "--vanish-after") {
      vanishAfter = value("--vanish-after");
      if (!standin::VanishClock().Set(vanishAfter)) {
        std::fprintf(stderr, "%s: --vanish-after takes seconds, 0 to %.0f\n", profile.program, standin::kMostVanishSeconds);
        return 2;
      }
    } else {
      std::fprintf(stderr, "%s: unknown option %s (see --help)\n", profile.program, a.c_str());
      return 2;
    }
  }
  if (options.ttdbFolder.empty()) {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string folder = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string(".");
    options.ttdbFolder = folder.substr(0, folder.rfind('/')) + "/" + profile.ttdbFolder;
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
  camera.data.chunkBytes = static_cast<uint32_t>(chunk < 0 ? 0 : chunk);
  camera.data.pieceDelayMs = static_cast<int>(std::clamp(pieceDelay, 0L, 60000L));
  camera.data.refuseOpen = refuseOpen;
  camera.data.closeAfter = closeAfter;
  camera.data.damageFrameBytes = static_cast<int>(std::clamp<long>(damageFrames, 0, standin::kMostDamagedBytes));
  camera.data.damageHeadBytes = static_cast<int>(std::clamp<long>(damageHead, 0, standin::kMostDamagedBytes));
  camera.data.damageSizeBytes = static_cast<uint32_t>(std::clamp<long long>(damageSize, 0, UINT32_MAX));
  camera.data.mclRefuseCode = mclRefuse;
  camera.data.mclQueryRefuseCode = mclRefuseQuery;
  camera.data.mclEmpty = mclEmpty;
  camera.data.mclWholeReplies = mclWhole;
  camera.data.mclMaxWidth = mclMaxWidth;
  camera.data.mclMaxHeight = mclMaxHeight;
  camera.live.mode = liveMode;
  camera.live.width = liveWidth;
  camera.live.height = liveHeight;
  camera.live.bits = liveBits;
  camera.live.refuseOpen = refuseLive;
  camera.live.mark = !stillLive;
  camera.tt.frameWidth = frameWidth;
  camera.tt.frameHeight = frameHeight;
  camera.tt.LeaveUnanswered(unanswered);
  camera.tt.SetUsbDrive(usb);
  if (!camera.Start()) {
    std::fprintf(stderr, "%s: %s\n", profile.program, camera.Error().c_str());
    return 1;
  }
  if (record > 0) camera.tt.Record(record);
  if (!wkBlocks.empty()) {
    wk.deviceType = options.deviceType;
    wk.width = frameWidth;
    wk.height = frameHeight;
    wk.blockFrames = wkBlocks;
    camera.tt.RecordWk(wk);
  }
  in_addr shown{};
  shown.s_addr = htonl(options.address);
  std::printf("%s: device \"%s\" id %u at %s; search port %u, command %u, data %u, live %u\n",
              profile.program, options.deviceType.c_str(), options.cameraId, inet_ntoa(shown), camera.SearchPort(),
              camera.CommandPort(), camera.DataPort(), camera.LivePort());
  std::fflush(stdout);
  if (!vanishAfter.empty()) vanish.Set(vanishAfter);
  signal(SIGINT, OnSignal);
  signal(SIGTERM, OnSignal);
  constexpr int kTickMs = 50;
  while (!g_stop) {
    ::poll(nullptr, 0, kTickMs);
    if (vanish.Due()) {
      camera.Stop();
      std::printf("%s: vanished: every connection closed, nothing answered\n", profile.program);
      std::fflush(stdout);
    }
  }
  camera.Stop();
  return 0;
}

}  // namespace v6cam
