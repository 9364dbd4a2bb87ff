// Control-connection sessions as the V3 camera stand-in answers them (its own encoder of the
// token heads and the configuration record): a whole session, one whose first records are not
// yet valid and whose camera reports ready late, a record announcing more entries than it
// carries, a camera that never becomes ready, answers of the wrong step, and a session cut
// short.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "fuzz/zeloax3/CtlpReplyRun.h"
#include "testpeers/v3cam/Wire.h"

namespace {

using CtlpBytes = std::vector<uint8_t>;

void CtlpAppend(CtlpBytes& out, const v3cam::TokenHead& head, const CtlpBytes& payload = {}) {
  const auto encoded = v3cam::EncodeHead(head);
  out.insert(out.end(), encoded.begin(), encoded.end());
  out.insert(out.end(), payload.begin(), payload.end());
}

CtlpBytes CtlpRecord(uint16_t ctlpStatus, bool countsBeyondPayload) {
  v3cam::RecordFields f;
  f.ctlpStatus = ctlpStatus;
  f.countsBeyondPayload = countsBeyondPayload;
  for (const uint8_t type : {3, 4, 5}) {
    v3cam::PairEntry p;
    p.type = type;
    p.port0 = static_cast<uint16_t>(40000 + 2 * type);
    p.port1 = static_cast<uint16_t>(40001 + 2 * type);
    p.numPackets = type == 3 ? 16 : 0;
    f.pairs.push_back(p);
  }
  return v3cam::BuildRecord(f);
}

// A session: `notValid` records not yet valid, `notReady` ready checks answered not ready.
CtlpBytes CtlpSession(int notValid, int notReady, bool badCounts, bool cut) {
  CtlpBytes out = {static_cast<uint8_t>(fuzz::v3ctlp::kGetConf)};
  for (int i = 0; i < notValid; ++i) {
    const CtlpBytes record = CtlpRecord(0x0003, badCounts);
    CtlpAppend(out, v3cam::AnswerHead(7, 2, record.size()), record);
  }
  const CtlpBytes record = CtlpRecord(0x0001, badCounts);
  CtlpAppend(out, v3cam::AnswerHead(7, 2, record.size()), record);
  CtlpAppend(out, v3cam::AnswerHead(6, 3, 0));
  for (int i = 0; i <= notReady; ++i) CtlpAppend(out, v3cam::AnswerHead(7, 4, 4), {uint8_t(i == notReady ? 1 : 0), 0, 0, 0});
  CtlpAppend(out, v3cam::AnswerHead(6, 5, 0));
  CtlpAppend(out, v3cam::AnswerHead(255, 0, 0));  // a keep-alive's answer while started
  CtlpAppend(out, v3cam::AnswerHead(6, 6, 0));
  if (cut) out.resize(out.size() - 40);
  return out;
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds = {
      {"session", CtlpSession(0, 0, false, false)},
      {"late_valid_late_ready", CtlpSession(2, 2, false, false)},
      {"record_counts_beyond_payload", CtlpSession(0, 0, true, false)},
      {"never_ready", CtlpSession(0, 6, false, false)},
      {"cut_short", CtlpSession(0, 1, false, true)},
  };
  // Each step's answer where another step's is awaited, from each step on.
  for (uint8_t first = 1; first < fuzz::v3ctlp::kPhaseCount; ++first) {
    CtlpBytes out = {first};
    for (const uint8_t sub : {uint8_t(2), uint8_t(6), uint8_t(5), uint8_t(4), uint8_t(3)})
      CtlpAppend(out, v3cam::AnswerHead(sub == 2 || sub == 4 ? 7 : 6, sub, sub == 4 ? 4 : 0),
             sub == 4 ? CtlpBytes{1, 0, 0, 0} : CtlpBytes{});
    seeds.push_back({"from_step_" + std::to_string(first), out});
  }
  return seeds;
}
