// Request streams as the servers send them: tt commands (inquiries, sets, a recording made by
// REC, time stamps), a download (OPEN, PKVD until the end, CLOS), frame access (MCLQ, MCLP, MCLI
// with and without the head byte), live pictures in each mode, and a stream whose last packet
// breaks the format.

#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "testpeers/v6cam/Packet.h"

namespace {

void AddServeSeedPacket(std::vector<uint8_t>& stream, uint8_t type, const std::vector<uint8_t>& body) {
  const std::vector<uint8_t> packet = v6cam::EncodePacket(type, body);
  stream.insert(stream.end(), packet.begin(), packet.end());
}

std::vector<uint8_t> ServeSeedBytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> ServeSeedTt(char category, char type, const std::string& name, int number,
                                 const std::string& params) {
  const std::string body = std::string("'") + category + "' '" + type + "' 7 5 \"" + name + "\" " +
                           std::to_string(number) + (params.empty() ? "" : " " + params) + "\r";
  return ServeSeedBytes(std::to_string(body.size() + 4) + " " + body);
}

// A frame-access request: the tag, the head byte and padding when `head`, then 32-bit fields.
std::vector<uint8_t> ServeSeedMcl(const char* tag, bool head, const std::vector<uint32_t>& fields) {
  std::vector<uint8_t> body(tag, tag + 4);
  if (head) body.insert(body.end(), {1, 0, 0, 0});
  for (uint32_t f : fields) {
    uint8_t word[4];
    v6cam::PutBE32(word, f);
    body.insert(body.end(), word, word + 4);
  }
  return body;
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  const auto add = [&](const std::string& name, uint8_t choice, const std::vector<std::vector<uint8_t>>& bodies,
                       uint8_t type) {
    Seed seed{name, {choice}};
    for (const auto& body : bodies) AddServeSeedPacket(seed.bytes, type, body);
    seeds.push_back(std::move(seed));
  };
  // Commands (connection 0).
  add("tt_inquiries", 0,
      {ServeSeedTt('L', 'I', "L_MODE", 2, ""), ServeSeedTt('L', 'I', "L_ATTENTION", 5, ""),
       ServeSeedTt('R', 'I', "R_NFSZ", 6, ""), ServeSeedTt('R', 'I', "R_IFSZ", 2, "3"),
       ServeSeedTt('R', 'I', "R_CFSZ", 1, ""), ServeSeedTt('G', 'I', "G_DEVTYP", 5, ""),
       ServeSeedTt('P', 'I', "P_BLOCK_INFO", 9, "0"), ServeSeedTt('P', 'I', "P_RTIME2", 26, "0")},
      0);
  add("tt_sets_and_rec", 0,
      {ServeSeedTt('R', 'S', "R_GAIN", 10, "\"5\""), ServeSeedTt('R', 'S', "R_CFSZ", 1, "2"),
       ServeSeedTt('L', 'S', "L_MODE", 2, "\"REC\""), ServeSeedTt('P', 'I', "P_BLKCNTSTS", 22, ""),
       ServeSeedTt('P', 'I', "P_TMSDAT", 42, "1 0 5"), ServeSeedTt('X', 'I', "NO_SUCH", 1, ""),
       ServeSeedBytes("x")},
      0);
  add("tt_qv_stamps", 0x04 | 0x10, {ServeSeedTt('P', 'I', "P_TMSDAT", 42, "1 1 2")}, 0);
  // Recorded data (connection 1).
  const std::vector<uint8_t> pkvd = ServeSeedBytes("PKVD");
  add("download", 1 | 0x08, {ServeSeedBytes("OPEN\1\0\0\0"), pkvd, pkvd, pkvd, pkvd, ServeSeedBytes("CLOS")}, 2);
  add("download_whole", 1 | 0x08 | 0x20, {ServeSeedBytes("OPEN"), pkvd, pkvd, ServeSeedBytes("CLOS")}, 2);
  add("frame_access", 1 | 0x10,
      {ServeSeedMcl("MCLQ", true, {0}), ServeSeedMcl("MCLQ", false, {1, 0, 1, 0, 2}),
       ServeSeedMcl("MCLQ", true, {2, 0, 1, 0, 1}), ServeSeedMcl("MCLP", true, {1}), pkvd, pkvd,
       ServeSeedMcl("MCLI", true, {0, 0, 1, 2}), pkvd, pkvd, pkvd, ServeSeedMcl("MCLI", false, {1, 0, 9, 1}),
       ServeSeedBytes("CLOS")},
      2);
  // Live pictures (connection 2), YC, bitmap and split YC.
  const std::vector<std::vector<uint8_t>> live = {ServeSeedBytes("OPEN"), ServeSeedBytes("DREQ"),
                                                  ServeSeedBytes("DREQ"), ServeSeedBytes("CLOS")};
  add("live_yc", 2, live, 4);
  add("live_bitmap", 2 | 0x40, live, 4);
  add("live_split_qv", 2 | 0x04 | 0x08, live, 4);
  // A good request, then a header that announces more than any request.
  Seed broken{"too_long", {2}};
  AddServeSeedPacket(broken.bytes, 4, ServeSeedBytes("DREQ"));
  std::vector<uint8_t> head = v6cam::EncodePacket(4, {});
  v6cam::PutBE32(head.data(), 0xFFFFFFF0u);
  broken.bytes.insert(broken.bytes.end(), head.begin(), head.end());
  seeds.push_back(std::move(broken));
  return seeds;
}
