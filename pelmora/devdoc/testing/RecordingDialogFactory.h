#pragma once
// A dialog factory for tests: records every dialog a camera frame opens with its inputs and
// answers the scripted results in order (IDCANCEL once they run out). Installed for its life.

#include <deque>
#include <vector>

#include "pelmora/devdoc/DevCtrlDialogFactory.h"

namespace pelmora::testing {

class RecordingDialogFactory : public IDevDialogFactory {
 public:
  RecordingDialogFactory() : previous_(SetDevDialogFactory(this)) {}
  ~RecordingDialogFactory() override { SetDevDialogFactory(previous_); }
  RecordingDialogFactory(const RecordingDialogFactory&) = delete;
  RecordingDialogFactory& operator=(const RecordingDialogFactory&) = delete;

  void Answer(DevDialogResult result) { answers.push_back(std::move(result)); }
  DevDialogResult Run(const DevDialogRequest& request) override {
    requests.push_back(request);
    if (answers.empty()) return DevDialogResult{};
    DevDialogResult result = answers.front();
    answers.pop_front();
    return result;
  }

  std::vector<DevDialogRequest> requests;
  std::deque<DevDialogResult> answers;

 private:
  IDevDialogFactory* previous_;
};

}  // namespace pelmora::testing
