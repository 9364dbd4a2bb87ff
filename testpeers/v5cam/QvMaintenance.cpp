#include "testpeers/v5cam/QvMaintenance.h"

#include <cstdlib>

namespace v5cam {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
const std::vector<std::string> kOk = {"0", "\"OK\""};

}  // namespace

int RecordDataBytes(const std::string& line) {
  if (line.size() < 4 || line[0] != 'S') return 0;
  const int count = static_cast<int>(std::strtol(line.substr(2, 2).c_str(), nullptr, 16));
  switch (line[1]) {
    case '0':
    case '1': return count - 3 > 0 ? count - 3 : 0;
    case '2': return count - 4 > 0 ? count - 4 : 0;
    case '3': return count - 5 > 0 ? count - 5 : 0;
    default: return 0;
  }
}

QvMaintenance::QvMaintenance(v6cam::TtCamera& tt) : tt_(tt) {
  tt_.relay = [this](const std::string& name, char type, const std::vector<std::string>& params,
                     std::vector<std::string>& reply) { return Answer(name, type, params, reply); };
}

void QvMaintenance::ForceMode(const std::string& mode) {
  {
    std::lock_guard guard(lock_);
    forcedMode_ = mode;
  }
  if (!mode.empty()) tt_.SetValue("L_MODE", {mode});
}

void QvMaintenance::SetPad(bool attached, const std::string& version, const std::string& mode) {
  std::lock_guard guard(lock_);
  padAttached_ = attached;
  padVersion_ = version;
  padMode_ = mode;
}

void QvMaintenance::SetRecordAnswer(const std::string& answer) {
  std::lock_guard guard(lock_);
  recordAnswer_ = answer;
}

void QvMaintenance::SetStuckMode(const std::string& mode) {
  std::lock_guard guard(lock_);
  stuckMode_ = mode;
}

void QvMaintenance::SetProgressStep(int bytes) {
  std::lock_guard guard(lock_);
  progressStep_ = bytes;
}

void QvMaintenance::OnRecord(std::function<void(int)> callback) {
  std::lock_guard guard(lock_);
  onRecord_ = std::move(callback);
}

void QvMaintenance::OnModeSet(std::function<void(const std::string&)> callback) {
  std::lock_guard guard(lock_);
  onModeSet_ = std::move(callback);
}

std::string QvMaintenance::PadMode() const {
  std::lock_guard guard(lock_);
  return padMode_;
}

int QvMaintenance::RecordsReceived() const {
  std::lock_guard guard(lock_);
  return records_;
}

std::vector<std::string> QvMaintenance::ModeRequests() const {
  std::lock_guard guard(lock_);
  return modeRequests_;
}

std::vector<std::pair<std::string, std::string>> QvMaintenance::Sets() const {
  std::lock_guard guard(lock_);
  return sets_;
}

std::vector<std::string> QvMaintenance::SetNames() const {
  std::lock_guard guard(lock_);
  std::vector<std::string> names;
  for (const auto& s : sets_) names.push_back(s.first);
  return names;
}

bool QvMaintenance::Answer(const std::string& name, char type, const std::vector<std::string>& params,
                           std::vector<std::string>& reply) {
  std::function<void()> after;
  bool answered = false;
  {
    std::lock_guard guard(lock_);
    const bool set = type == 'S' || type == 'X';
    if (set) {
      std::string joined;
      for (const auto& p : params) joined += (joined.empty() ? "" : " ") + p;
      sets_.emplace_back(name, joined);
    }
    if (name == "L_MODE" && !forcedMode_.empty()) {
      reply = set ? kOk : std::vector<std::string>{Quoted(forcedMode_)};
      return true;
    }
    if (name == "L_JVER" && !set) {
      reply = {Quoted(padAttached_ ? padVersion_ : "0")};
      return true;
    }
    if (name == "L_PCJPSTS") {
      if (!set) {
        reply = {Quoted(padAttached_ ? padMode_ : "NONE")};
        return true;
      }
      const std::string mode = params.empty() ? std::string() : params[0];
      modeRequests_.push_back(mode);
      if (padAttached_ && mode != stuckMode_) {
        padMode_ = mode;
        progress_ = 0;
        if (mode == "LOAD") loaded_ = 0;
      }
      reply = kOk;
      if (onModeSet_) after = [cb = onModeSet_, mode] { cb(mode); };
      answered = true;
    } else if (name == "L_PCJPPROG" && !set) {
      if (padMode_ == "DLOAD" || padMode_ == "PROGRAM" || padMode_ == "VERIFY") {
        progress_ = std::min<long>(loaded_, progress_ + progressStep_);
      }
      reply = {Quoted(std::to_string(progress_))};
      return true;
    } else if (name == "L_PCJDAT") {
      if (!set) {
        reply = {Quoted(lastAnswer_)};
        return true;
      }
      const std::string line = params.empty() ? std::string() : params[0];
      const int bytes = RecordDataBytes(line);
      if (padMode_ == "LOAD") loaded_ += bytes;
      lastAnswer_ = recordAnswer_.empty() ? std::to_string(bytes) + " 0" : recordAnswer_;
      ++records_;
      reply = kOk;
      if (onRecord_) after = [cb = onRecord_, n = records_] { cb(n); };
      answered = true;
    }
  }
  // The callbacks run without this lock, still under the camera's.
  if (after) after();
  return answered;
}

}  // namespace v5cam
