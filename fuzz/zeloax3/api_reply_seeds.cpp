// Runs of the V3 control's API channel whose every line the V3 camera stand-in answers: the
// connection's inquiry-all, sets, inquiries and mode controls (answered and refused), the live
// view on and off, downloads into a folder and into none, the download with conversion, an
// abort, an inquire-all, the camera's notices, and a reconnection.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "fuzz/zeloax3/ApiReplyRun.h"
#include "testpeers/v3cam/TtCamera.h"

namespace {

namespace va = fuzz::v3api;

class ApiSeedRun {
 public:
  explicit ApiSeedRun(int refusal) : refusal_(refusal) {
    va::PrepareApiSettings();
    va::Check(camera_.Load(TVX_V3_RMC_TTDB));
    driver_.Connect();
    Answer();
  }

  // A step of the run, then the camera's answers to what it sent.
  ApiSeedRun& Step(std::vector<uint8_t> step) {
    bytes_.insert(bytes_.end(), step.begin(), step.end());
    size_t at = 0;
    driver_.RunStep(step.data(), step.size(), at);
    Answer();
    return *this;
  }
  ApiSeedRun& Notice(const char* name) {
    Reply(camera_.Notification(name));
    Answer();
    return *this;
  }
  std::vector<uint8_t> Bytes() const { return bytes_; }

 private:
  // Answers every line sent, and what the answers make the channels send, up to a bound.
  void Answer() {
    for (int round = 0; round < 600; ++round) {
      const std::vector<std::string> lines = driver_.TakeSent();
      // The camera's notices of what the answers changed (a mode, a block) come after them.
      std::vector<std::string> notices;
      for (const std::string& line : lines) {
        Reply(camera_.Answer(line, refusal_));
        for (std::string& notice : camera_.TakeNotices()) notices.push_back(std::move(notice));
      }
      for (const std::string& notice : notices) Reply(notice);
      if (lines.empty() && notices.empty()) return;
    }
  }
  void Reply(const std::string& answer) {
    const size_t blank = answer.find(' ');
    if (blank == std::string::npos) return;
    const std::string line = answer.substr(blank + 1);
    if (line.empty() || line.back() != '\n' || line.find('\n') != line.size() - 1) return;
    std::vector<uint8_t> step = {va::kReply};
    step.insert(step.end(), line.begin(), line.end());
    bytes_.insert(bytes_.end(), step.begin(), step.end());
    size_t at = 0;
    driver_.RunStep(step.data(), step.size(), at);
  }

  v3cam::TtCamera camera_;
  va::ApiDriver driver_;
  int refusal_;
  std::vector<uint8_t> bytes_;
};

std::vector<uint8_t> ApiSet(uint8_t pick, uint32_t value) {
  return {va::kSet, pick, uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  auto add = [&](const char* name, const ApiSeedRun& run) { seeds.push_back({name, run.Bytes()}); };
  add("connect", ApiSeedRun(v3cam::kTtAnswer));
  for (const int refusal : {v3cam::kTtAnswer, v3cam::kTtErrResult, v3cam::kTtErrorReply}) {
    ApiSeedRun run(refusal);
    run.Step(ApiSet(12, 0x01020304)).Step({va::kInquiry, 2}).Step({va::kMode, 5}).Step({va::kMode, 3});
    run.Step(ApiSet(10, 1)).Step(ApiSet(9, 0)).Step(ApiSet(13, 7)).Step({va::kInquiry, 40});
    add(refusal == v3cam::kTtAnswer ? "commands" : refusal == v3cam::kTtErrResult ? "commands_err_result"
                                                                                 : "commands_error_reply",
        run);
  }
  {
    ApiSeedRun run(v3cam::kTtAnswer);
    run.Step({va::kLive, 1}).Step({va::kLiveReport, 2}).Step({va::kLiveReport, 3}).Step(ApiSet(7, 0));
    run.Step({va::kLive, 0}).Step({va::kLiveReport, 1});
    add("live", run);
  }
  {
    ApiSeedRun run(v3cam::kTtAnswer);
    run.Step({va::kSave, 0}).Step({va::kDownloadReport, 0, 0, 0, 0x10, 0});
    run.Step({va::kDownloadReport, 2, 0, 0, 8, 0}).Step({va::kDownloadReport, 2, 0, 0, 0x10, 0});
    run.Notice("L_BDP_STOP").Step({va::kDownloadReport, 3});
    add("save", run);
  }
  {
    ApiSeedRun run(v3cam::kTtAnswer);
    run.Step({va::kSave, 0}).Step({va::kDownloadReport, 1, 0, 0, 0, 5});
    run.Step({va::kSave, 1});
    add("save_refused", run);
  }
  {
    ApiSeedRun run(v3cam::kTtAnswer);
    run.Step({va::kSave, 0}).Step({va::kDownloadReport, 0, 0, 0, 0x10, 0}).Step({va::kAbort});
    run.Step({va::kDownloadReport, 3});
    add("save_abort", run);
  }
  {
    ApiSeedRun run(v3cam::kTtAnswer);
    run.Step({va::kFcSave}).Step({va::kDownloadReport, 4}).Step({va::kDownloadReport, 5, 0, 0, 0, 42});
    run.Step({va::kDownloadReport, 7, 0, 0, 0, 9}).Step({va::kDownloadReport, 6});
    add("fc_save", run);
  }
  {
    ApiSeedRun run(v3cam::kTtAnswer);
    run.Step({va::kInqAll}).Notice("L_MODE").Notice("L_SEGCHG").Notice("R_NFSZ");
    run.Step({va::kPacketReport, 1}).Step({va::kReconnect}).Step({va::kPacketReport, 0});
    add("inqall_notices_reconnect", run);
  }
  return seeds;
}
