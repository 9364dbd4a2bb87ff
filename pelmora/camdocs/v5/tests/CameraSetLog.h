#pragma once
// The sets a camera stand-in receives, each noted as one line of its name and values, for the
// camera document tests against the real camera servers.

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "testpeers/v6cam/V6Camera.h"

namespace camdocs_test {

class CameraSetLog {
 public:
  // Notes every set the camera receives from then on (set it before the camera starts); `onSet`
  // then runs with the set's name on the camera's thread, outside the log's lock.
  void Attach(v6cam::V6Camera& camera, std::function<void(const std::string&)> onSet = {}) {
    camera.tt.relay = [this, onSet = std::move(onSet)](const std::string& name, char type,
                                                       const std::vector<std::string>& params,
                                                       std::vector<std::string>&) {
      if (type != 'S' && type != 'X') return false;
      std::string line = name;
      for (const std::string& p : params) line += " " + p;
      {
        std::lock_guard guard(lock_);
        lines_.push_back(line);
      }
      if (onSet) onSet(name);
      return false;
    };
  }

  // The sets noted since the last call.
  std::vector<std::string> Take() {
    std::lock_guard guard(lock_);
    std::vector<std::string> out;
    out.swap(lines_);
    return out;
  }
  // The noted sets of one parameter.
  std::vector<std::string> Of(const std::string& name) {
    std::lock_guard guard(lock_);
    std::vector<std::string> out;
    for (const std::string& line : lines_)
      if (line.rfind(name + " ", 0) == 0 || line == name) out.push_back(line);
    return out;
  }
  void Clear() {
    std::lock_guard guard(lock_);
    lines_.clear();
  }

 private:
  std::mutex lock_;
  std::vector<std::string> lines_;
};

}  // namespace camdocs_test
