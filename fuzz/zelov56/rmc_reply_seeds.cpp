// Replies of the camera stand-in on the command connection for both families: to every request
// the target knows, on time and after the command's time-out; besides, error replies that quote
// the refused command (one with escaped quotes inside) and a refusal of a set.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "fuzz/zelov56/RmcCommandRun.h"
#include "testpeers/v6cam/TtCamera.h"

namespace {

// The input of one request: the header bytes, then the stand-in's reply to each command in the
// order the channel sent them; `reply` (when given) stands for the first reply.
fuzz::Seed RmcCommandSeed(bool qv, int job, int pick, bool late, const std::string& reply = {}) {
  namespace rc = fuzz::rmccommand;
  v6cam::TtCamera camera;
  camera.deviceType = qv ? "qv1 " : "wk3 ";
  rc::Check(camera.Load(fuzz::rmclist::TablesFolder(qv)));
  camera.Record(5);
  std::vector<uint8_t> bytes = {static_cast<uint8_t>((qv ? 1 : 0) | (job << 1) | (late ? 8 : 0)),
                                static_cast<uint8_t>(pick)};
  rc::Driver driver(qv, job, pick, late);
  driver.Begin();
  std::vector<std::string> pending = driver.TakeSent();
  for (size_t i = 0; i < pending.size() && i < 8; ++i) {
    std::string answer = i == 0 && !reply.empty() ? reply : camera.Answer(pending[i], false);
    if (answer.empty() || answer.find('\n') != std::string::npos) break;
    if (!driver.Reply(answer)) break;
    bytes.insert(bytes.end(), answer.begin(), answer.end());
    bytes.push_back('\n');
    for (std::string& more : driver.TakeSent()) pending.push_back(std::move(more));
  }
  driver.End();
  static const char* const kJobNames[] = {"control", "set", "inquiry", "allblock"};
  return {std::string(qv ? "qv_" : "wk_") + kJobNames[job] + "_" + std::to_string(pick) + (late ? "_late" : "") +
              (reply.empty() ? "" : "_given" + std::to_string(reply.size())),
          bytes};
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  namespace rc = fuzz::rmccommand;
  std::vector<Seed> seeds;
  const int picks[] = {4, 5, 6, 3};
  for (const bool qv : {false, true}) {
    for (int job = 0; job < rc::kJobCount; ++job)
      for (int pick = 0; pick < picks[job]; ++pick) seeds.push_back(RmcCommandSeed(qv, job, pick, false));
    seeds.push_back(RmcCommandSeed(qv, rc::kSet, 0, true));
    seeds.push_back(RmcCommandSeed(qv, rc::kAllBlockSet, 0, true));
    // The request's first command is sent with number 1 (an all-block set's blocks from 2).
    seeds.push_back(RmcCommandSeed(qv, rc::kControl, 0, false, "40 'E' 99 \"ERROR\" \"'L' 'S' 1 5 \\\"L_MODE\\\" 2\"\r"));
    seeds.push_back(RmcCommandSeed(qv, rc::kSet, 0, false, "52 'E' 99 \"ERROR\" \"'R' 'S' 1 5 \\\"R_GAIN\\\" 10 \\\"5\\\"\"\r"));
    seeds.push_back(RmcCommandSeed(qv, rc::kSet, 0, false, "30 'R' 'S' 1 5 \"R_GAIN\" 10 3 \"refused\"\r"));
    seeds.push_back(RmcCommandSeed(qv, rc::kInquiry, 0, false, "20 'E' 99 \"ERROR\"\r"));
  }
  return seeds;
}
