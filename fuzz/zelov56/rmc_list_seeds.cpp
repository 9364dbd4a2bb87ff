// List runs answered by the camera stand-in, for both families: every run the target knows,
// with the stand-in's replies to each command the run sends (follow-ups and next work records
// included), some with attention flags raised and with the multiple-attention list.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "fuzz/zelov56/RmcListRun.h"
#include "testpeers/v6cam/TtCamera.h"

namespace {

// The input of one run: the header bytes, then the stand-in's reply to each command in the
// order the channel sent them.
fuzz::Seed RmcListSeed(bool qv, int run, bool multi, uint32_t low, uint32_t high) {
  namespace rl = fuzz::rmclist;
  v6cam::TtCamera camera;
  camera.deviceType = qv ? "qv1 " : "wk3 ";
  rl::Check(camera.Load(rl::TablesFolder(qv)));
  if (qv) camera.attentionHeads = {1, 2};
  camera.Record(5);
  // Time stamps on, so that the inquire-all's time-stamp phase and the inquiry before a save ask.
  camera.SetValue("P_TMSENB", {"ON"});
  camera.SetValue("R_TMSENB", {"1"});
  camera.RaiseAttention(low | (uint64_t{high} << 32));
  if (multi) camera.RaiseHeadAttention(2, 0x8);

  std::vector<uint8_t> bytes = {static_cast<uint8_t>((qv ? 1 : 0) | (run << 1) | (multi ? 0x20 : 0))};
  for (uint32_t word : {low, high})
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
  rl::Driver driver(qv, run);
  driver.Begin(low, high, multi);
  std::vector<std::string> pending = driver.TakeSent();
  auto answerAll = [&] {
    for (size_t i = 0; i < pending.size() && i < 4000; ++i) {
      std::string reply = camera.Answer(pending[i], false);
      if (reply.empty() || reply.find('\n') != std::string::npos) break;
      if (!driver.Reply(reply)) break;
      bytes.insert(bytes.end(), reply.begin(), reply.end());
      bytes.push_back('\n');
      for (std::string& more : driver.TakeSent()) pending.push_back(std::move(more));
    }
    pending.clear();
  };
  answerAll();
  if (run == rl::kTimeStamps) {
    bytes.push_back('\n');  // the inquiry before the save
    driver.NextPhase();
    pending = driver.TakeSent();
    answerAll();
  }
  driver.End();
  static const char* const kRunNames[] = {"init", "poll", "all0", "all1", "all2", "all3", "all4", "stamps"};
  return {std::string(qv ? "qv_" : "wk_") + kRunNames[run] + (multi ? "_multi" : "") +
              (low ? "_attention" : ""),
          bytes};
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  namespace rl = fuzz::rmclist;
  std::vector<Seed> seeds;
  for (const bool qv : {false, true}) {
    for (int run = 0; run < rl::kRunCount; ++run) seeds.push_back(RmcListSeed(qv, run, false, 0, 0));
    // Attentions of a recording, a mode change, frame settings and blocks for kind 4 and the poll.
    seeds.push_back(RmcListSeed(qv, rl::kInquireAll4, false, 0x2 | 0x8 | 0x20 | 0x400 | 0x2000, 0x10));
    seeds.push_back(RmcListSeed(qv, rl::kPoll, false, 0x8, 0));
  }
  seeds.push_back(RmcListSeed(true, rl::kPoll, true, 0, 0));
  seeds.push_back(RmcListSeed(true, rl::kInquireAll0, true, 0, 0));
  seeds.push_back(RmcListSeed(true, rl::kInquireAll4, true, 0x8 | 0x20, 0));
  return seeds;
}
