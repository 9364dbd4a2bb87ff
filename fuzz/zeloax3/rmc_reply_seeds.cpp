// The V3 camera stand-in's answers to every line the command channel sends in each job: single
// commands, the first inquiry-all, the play inquiry-all of each kind and the set-all; and, for a
// single command, the stand-in's notices and refusals.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "fuzz/zeloax3/RmcReplyRun.h"
#include "testpeers/v3cam/TtCamera.h"

namespace {

// One run: the header bytes, then the stand-in's answer to each line in the order the channel
// sent them (lines sent while answering included), up to a bound.
fuzz::Seed V3RmcSeed(int job, int pick, int refusal, bool notices) {
  namespace vr = fuzz::v3rmc;
  v3cam::TtCamera camera;
  vr::PrepareSettings();
  vr::Check(camera.Load(TVX_V3_RMC_TTDB));
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(job), static_cast<uint8_t>(pick)};
  vr::Driver driver(job, pick, 0);
  driver.Begin();
  std::vector<std::string> pending = driver.TakeSent();
  auto add = [&](const std::string& answer) {
    const size_t blank = answer.find(' ');
    if (blank == std::string::npos) return false;
    const std::string line = answer.substr(blank + 1);
    if (line.empty() || line.back() != '\n' || line.find('\n') != line.size() - 1) return false;
    if (!driver.Reply(line)) return false;
    bytes.insert(bytes.end(), line.begin(), line.end());
    for (std::string& more : driver.TakeSent()) pending.push_back(std::move(more));
    return true;
  };
  for (size_t i = 0; i < pending.size() && i < 400; ++i)
    if (!add(camera.Answer(pending[i], refusal))) break;
  if (notices) {
    for (const char* name : {"L_MODE", "L_SEGCHG", "R_NFSZ"})
      if (!add(camera.Notification(name))) break;
  }
  static const char* const kJobNames[] = {"command", "inqall", "playall", "setall"};
  return {std::string(kJobNames[job]) + "_" + std::to_string(pick) + (refusal ? "_refused" + std::to_string(refusal) : "") +
              (notices ? "_notices" : ""),
          bytes};
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  namespace vr = fuzz::v3rmc;
  std::vector<Seed> seeds;
  for (int pick = 0; pick < 5; ++pick) seeds.push_back(V3RmcSeed(vr::kCommand, pick, v3cam::kTtAnswer, false));
  for (const int refusal : {v3cam::kTtErrResult, v3cam::kTtErrorReply})
    for (const int pick : {1, 2, 3}) seeds.push_back(V3RmcSeed(vr::kCommand, pick, refusal, false));
  seeds.push_back(V3RmcSeed(vr::kCommand, 0, v3cam::kTtAnswer, true));
  seeds.push_back(V3RmcSeed(vr::kInqAll, 0, v3cam::kTtAnswer, false));
  seeds.push_back(V3RmcSeed(vr::kInqAll, 0, v3cam::kTtErrorReply, false));
  for (int kind = 0; kind < 3; ++kind) seeds.push_back(V3RmcSeed(vr::kPlayAll, kind, v3cam::kTtAnswer, false));
  seeds.push_back(V3RmcSeed(vr::kPlayAll, 1, v3cam::kTtAnswer, true));
  seeds.push_back(V3RmcSeed(vr::kSetAll, 0, v3cam::kTtAnswer, false));
  seeds.push_back(V3RmcSeed(vr::kSetAll, 0, v3cam::kTtAnswer, true));
  return seeds;
}
