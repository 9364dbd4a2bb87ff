// Feeds arbitrary bytes to the camera stand-in as what a server sends on one of its connections:
// the stand-in reads them as request packets, answers each, and drops the line at the first
// packet it cannot take. The first byte chooses the connection, the camera family, a recording
// to serve (a plain one or a WK-1 recording with blocks for frame access), the size of the
// recorded-data replies and the live mode; the rest is the byte stream. The connection is a
// socket pair, not a network connection. Whatever comes in, the stand-in must end when the
// stream does, and every reply it sends must be a whole packet with a good header.

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/common/FuzzTemp.h"
#include "testpeers/v6cam/Packet.h"
#include "testpeers/v6cam/V6Camera.h"

namespace {

void ServeFuzzCheck(bool condition) {
  if (!condition) std::abort();
}

// A few rows of the command tables: each command's name, category, number, settable and
// inquirable, then its reply pieces (value, numeric).
struct ServeFuzzRow {
  const char* name;
  char category;
  int number;
  bool set;
  std::vector<std::pair<const char*, bool>> pieces;
};

std::vector<std::pair<const char*, bool>> Repeat(int count, const char* value, bool numeric) {
  return std::vector<std::pair<const char*, bool>>(static_cast<size_t>(count), {value, numeric});
}

std::string ServeFuzzTables() {
  const std::string folder = fuzz::TempFolder();
  std::vector<ServeFuzzRow> rows = {
      {"G_DEVTYP", 'G', 5, true, {{"wk3 ", false}}},
      {"L_MODE", 'L', 2, true, {{"READY", false}}},
      {"L_ATTENTION", 'L', 5, true, {{"", false}, {"0", true}, {"0", true}, {"", false}, {"", false}}},
      {"R_NFSZ", 'R', 6, false, {{"4", true}}},
      {"R_IFSZ", 'R', 2, false, Repeat(8, "0", false)},
      {"R_CFSZ", 'R', 1, true, {}},
      {"R_GAIN", 'R', 10, true, {{"0", false}}},
      {"P_BLOCK_INFO", 'P', 9, true, Repeat(11, "0", false)},
      {"P_BLOCK_INFO_NS", 'P', 67, false, Repeat(12, "0", false)},
      {"P_RTIME2", 'P', 26, false, Repeat(11, "0", false)},
      {"P_TMSDAT", 'P', 42, true, Repeat(4, "0", false)},
      {"P_RECMETHOD", 'P', 25, true, {{"SINGLE", false}}},
      {"P_EVTFRM", 'P', 19, false, {{"", false}}},
      {"P_BLKCNTSTS", 'P', 22, true, {{"0", false}}},
      {"L_BDP_TTLSIZ", 'L', 1, true, {{"0", false}}},
  };
  rows[5].pieces.push_back({"0", true});
  for (const auto& p : Repeat(13, "0", false)) rows[5].pieces.push_back(p);
  std::ofstream commands(folder + "/ttcmd.csv"), params(folder + "/ttprm.csv");
  int line = 1;
  for (const ServeFuzzRow& r : rows) {
    commands << line << ',' << r.name << ',' << r.category << ',' << r.number << ",x," << (r.set ? "v" : "")
             << ",,,v\n";
    int index = 0;
    for (const auto& [value, numeric] : r.pieces)
      params << line << ',' << r.name << ",,,,," << value << ',' << index++ << ",v," << (numeric ? "VAL" : "TEXT")
             << ",,,,,\n";
    ++line;
  }
  ServeFuzzCheck(static_cast<bool>(commands) && static_cast<bool>(params));
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string tables = ServeFuzzTables();
  if (size < 1) return 0;
  const uint8_t choice = data[0];
  const int channel = (choice & 0x03) % 3;  // 3 is the command connection too
  v6cam::Options options;
  options.family = (choice & 0x04) ? v6cam::Family::V5 : v6cam::Family::V6;
  options.deviceType = (choice & 0x04) ? "qv1 " : "wk3 ";
  options.ttdbFolder = tables;
  v6cam::V6Camera camera(options);
  camera.tt.deviceType = options.deviceType;
  ServeFuzzCheck(camera.tt.Load(tables));
  if (choice & 0x08) camera.tt.Record(3);
  if (choice & 0x10) {
    v6cam::WkRecordingOptions wk;
    wk.width = 16;
    wk.height = 8;
    wk.blockFrames = {2, 3};
    camera.tt.RecordWk(wk);
  }
  camera.data.chunkBytes = (choice & 0x20) ? 0u : 100u;
  camera.live.mode = (choice >> 6) + ((choice & 0x20) ? 1 : 0);  // 0 to 4
  camera.live.width = 5;
  camera.live.height = 3;
  camera.live.splitYc = (choice & 0x08) != 0;

  int fds[2];
  ServeFuzzCheck(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0);
  std::thread server([&] {
    camera.ServeConnection(channel, fds[0]);
    ::shutdown(fds[0], SHUT_RDWR);
  });
  std::thread writer([&] {
    size_t sent = 0;
    while (sent < size - 1) {
      const ssize_t n = ::send(fds[1], data + 1 + sent, size - 1 - sent, MSG_NOSIGNAL);
      if (n <= 0) break;  // the stand-in dropped the line
      sent += static_cast<size_t>(n);
    }
    ::shutdown(fds[1], SHUT_WR);
  });
  std::vector<uint8_t> replies;
  uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = ::recv(fds[1], buffer, sizeof buffer, 0);
    if (n <= 0) break;
    replies.insert(replies.end(), buffer, buffer + n);
  }
  writer.join();
  server.join();
  ::close(fds[0]);
  ::close(fds[1]);

  // The replies: whole packets of the connection's reply type.
  static const uint8_t kReplyType[3] = {0, 3, 5};
  size_t at = 0;
  while (at < replies.size()) {
    ServeFuzzCheck(replies.size() - at >= v6cam::kHeaderSize);
    v6cam::PacketHeader header;
    ServeFuzzCheck(v6cam::DecodeHeader(replies.data() + at, header));
    ServeFuzzCheck(header.type == kReplyType[channel]);
    ServeFuzzCheck(header.length <= replies.size() - at);
    at += header.length;
  }
  return 0;
}
