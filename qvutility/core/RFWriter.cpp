#include "qvutility/core/RFWriter.h"

#include <cstdlib>
#include <sstream>

#include "platform/window/MessageBox.h"
#include "qvutility/core/Jobs.h"
#include "qvutility/core/Texts.h"

namespace qvutility {

namespace {

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Phase titles and action texts of states 4 to 6 (DLOAD, PROGRAM, VERIFY).
struct PhaseTexts {
  const char* mode;
  int title, progressTitle, setting, changing, working;
  const char* next;  // the mode after the phase
  int nextState;
};
const PhaseTexts kPhases[3] = {
    {"DLOAD", 163, 164, 165, 166, 167, "IDLE", CRFWriteMachine::kProgram},
    {"PROGRAM", 168, 169, 170, 171, 172, "IDLE", CRFWriteMachine::kVerify},
    {"VERIFY", 173, 174, 175, 176, 177, "COMPLETE", CRFWriteMachine::kCompleted},
};

}  // namespace

CRFWriteMachine::CRFWriteMachine(CZeloV5Ctl& host, std::vector<CSFormatDt> records, int16_t node,
                                 RFWriteView& view)
    : host_(host), records_(std::move(records)), node_(node), view_(view), now_(SteadyMs) {}

bool CRFWriteMachine::Start() {
  total_ = 0;
  for (const CSFormatDt& r : records_)
    if (r.status == CSFormatDt::kValid && r.type != 8 && r.type != 9 && r.type != 10) total_ += r.dataLength;
  view_.PlayClip(150);
  if (records_.empty() || total_ == 0) {
    EndDisplay(Text(146));
    return false;
  }
  return true;
}

void CRFWriteMachine::SetButton(const std::string& text, bool enabled) {
  buttonEnabled_ = enabled;
  view_.SetButton(text, enabled);
}

void CRFWriteMachine::EndDisplay(const std::string& text) {
  view_.ShowResult(text);
  SetButton(Text(148), true);
  view_.SetPhaseTitle("");
  view_.SetAction("");
  finished_ = true;
  state_ = kFailed;
}

bool CRFWriteMachine::Button() {
  SetButton(finished_ ? Text(148) : Text(403), false);
  cancel_ = true;
  return finished_;
}

bool CRFWriteMachine::Tick() {
  if (finished_) return false;
  const int next = RunStep();
  if (next != state_) step_ = 0;
  state_ = next;
  if (finished_) return false;  // an end state was shown: the timer stays stopped
  if (cancel_ && state_ != kProgram) {
    state_ = kDiscontinue;
    step_ = 0;
    cancel_ = false;
  }
  if (!host_.IsConnected(node_)) {
    EndDisplay(Text(150));
    view_.PlayClip(0);
    return false;
  }
  return true;
}

int CRFWriteMachine::RunStep() {
  switch (state_) {
    case kLoad: return StepLoad();
    case kDload: return StepPhase(0);
    case kProgram: return StepPhase(1);
    case kVerify: return StepPhase(2);
    case kDiscontinue: return StepDiscontinue();
    default: return EndState(state_);
  }
}

std::string CRFWriteMachine::ReadMode() {
  if (!host_.IsConnected(node_)) return {};
  if (!host_.InquireAndWait(ParamId::kPadMode, node_)) return {};
  return host_.GetString(node_, ParamId::kPadMode);
}

void CRFWriteMachine::RequestMode(const std::string& mode) {
  if (!host_.IsConnected(node_)) return;
  if (host_.InquireAndWait(ParamId::kPadMode, node_) && host_.GetString(node_, ParamId::kPadMode) == mode) return;
  host_.SetString(node_, ParamId::kPadMode, mode);
}

long CRFWriteMachine::ReadProgress() {
  if (!host_.IsConnected(node_)) return 0;
  if (!host_.InquireAndWait(ParamId::kPadProgress, node_)) return 0;
  return std::strtol(host_.GetString(node_, ParamId::kPadProgress).c_str(), nullptr, 10);
}

bool CRFWriteMachine::TimedOut(int& next) {
  int64_t limit = timeOut_;
  // PROGRAM holds a cancel: there a step ends at the fixed limit also without a time-out.
  if (state_ == kProgram && (limit == 0 || limit > programLimit_.count())) limit = programLimit_.count();
  if (limit == 0 || stepStart_ == 0) return false;
  if (now_() - stepStart_ <= limit) return false;
  next = kTimedOut;
  return true;
}

bool CRFWriteMachine::PollProgress(int phase) {
  const long progress = ReadProgress();
  const int percent = accepted_ > 0 ? static_cast<int>(static_cast<double>(progress) / accepted_ * 100.0) : 0;
  view_.SetOverall(percent + 100 * (phase - 3));
  view_.SetPhase(percent);
  return progress >= accepted_;
}

int CRFWriteMachine::StepLoad() {
  int next = kLoad;
  std::string action;
  switch (step_) {
    case 0:
      view_.PlayClip(150);
      view_.SetPhaseTitle(Text(157));
      view_.SetProgressTitle(Text(158));
      StartWaiting();
      RequestMode("LOAD");
      action = Text(159);
      step_ = 1;
      break;
    case 1:
      action = Text(160);
      if (ReadMode() == "LOAD") step_ = 2;
      TimedOut(next);
      break;
    default: {
      view_.PlayClip(150);
      view_.SetAction(Text(161));
      const size_t count = records_.size();
      for (size_t i = 0; i < count; ++i) {
        if (!host_.IsConnected(node_) || !host_.SetString(node_, ParamId::kPadRecord, records_[i].line)) {
          errorText_ = Text(185);
          view_.ShowResult(Text(180));
          return kFailed;
        }
        std::string answer;
        if (host_.IsConnected(node_) && host_.InquireAndWait(ParamId::kPadRecord, node_))
          answer = host_.GetString(node_, ParamId::kPadRecord);
        if (answer.empty()) {
          errorText_ = Text(184);
          view_.ShowResult(Text(180));
          return kFailed;
        }
        std::istringstream words(answer);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        int status = -1;
        std::string answerText;
        if (w.size() >= 2) {
          accepted_ += std::atoi(w[0].c_str());
          status = std::atoi(w[1].c_str());
          if (w.size() == 3) answerText = w[2];
        }
        if (status != 0) {
          const int id = status == 10 ? 183 : status == 11 ? 181 : status == 12 ? 182 : 0;
          errorText_ = FormatText("%s  [ %d/%d/%d ]\n%s", id ? Text(id).c_str() : "", status, state_, step_,
                                  answerText.c_str());
          view_.ShowResult(Text(180));
          return kFailed;
        }
        const int percent = static_cast<int>(static_cast<double>(i) / static_cast<double>(count) * 100.0);
        view_.SetOverall(percent);
        view_.SetPhase(percent);
        if (cancel_) return kDiscontinue;
      }
      action = Text(162);
      if (accepted_ == total_) {
        next = kDload;
      } else {
        errorText_ = Text(193);
        view_.ShowResult(Text(180));
        next = kFailed;
      }
      break;
    }
  }
  view_.SetAction(action);
  return next;
}

int CRFWriteMachine::StepPhase(int index) {
  const PhaseTexts& p = kPhases[index];
  const int phase = 4 + index;
  int next = phase;
  std::string action;
  if (phase == kProgram) SetButton(Text(403), false);
  switch (step_) {
    case 0:
      if (phase == kDload) view_.PlayClip(151);
      view_.SetOverall(100 * (phase - 3) + 1);
      view_.SetPhase(0);
      view_.SetPhaseTitle(Text(p.title));
      view_.SetProgressTitle(Text(p.progressTitle));
      StartWaiting();
      RequestMode(p.mode);
      action = Text(p.setting);
      step_ = 1;
      break;
    case 1:
      action = Text(p.changing);
      if (ReadMode() == p.mode) {
        step_ = 2;
        StartWaiting();
      }
      TimedOut(next);
      break;
    case 2:
      action = Text(p.working);
      if (PollProgress(phase)) step_ = 3;
      TimedOut(next);
      break;
    case 3:
      action = Text(154);
      StartWaiting();
      RequestMode(p.next);
      step_ = 4;
      break;
    default:
      action = Text(155);
      if (ReadMode() == p.next) next = p.nextState;
      TimedOut(next);
      if (phase == kProgram) SetButton(Text(403), true);
      break;
  }
  view_.SetAction(action);
  return next;
}

int CRFWriteMachine::StepDiscontinue() {
  if (step_ == 0) {
    view_.SetPhaseTitle(Text(153));
    StartWaiting();
    RequestMode("IDLE");
    view_.SetAction(Text(154));
    step_ = 1;
    return kDiscontinue;
  }
  view_.ShowResult(Text(156));
  view_.SetPhaseTitle("", false);
  view_.SetAction("", false);
  SetButton(Text(148), true);
  view_.PlayClip(0);
  finished_ = true;
  errorText_.clear();
  return kFailed;
}

int CRFWriteMachine::EndState(int state) {
  view_.PlayClip(0);
  switch (state) {
    case kCompleted:
      view_.PlayClip(165);
      SetButton(Text(148), true);
      view_.SetPhaseTitle(Text(147));
      view_.SetAction("");
      break;
    case kTimedOut:
      view_.ShowResult(Text(149));
      view_.SetPhaseTitle("", false);
      view_.SetAction("", false);
      SetButton(Text(148), true);
      break;
    default:
      view_.SetPhaseTitle("error");
      view_.ShowResult(Text(180));
      if (!errorText_.empty()) Message(errorText_, platform::window::MB_ICONERROR);
      SetButton(Text(148), true);
      break;
  }
  finished_ = true;
  return state;
}

}  // namespace qvutility
