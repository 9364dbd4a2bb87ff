#pragma once
// The owner side of a conversion run: what the camera list bar does for the job window. It
// answers the run requests (WM_APP+0x201): a run begins (clears its abort flag, then answers
// WM_APP+0x251 to the job list's notification window), convert job i (through the installed
// converter; a job without an open document, or a conversion that throws, is reported as
// notification 15), abort at once (sets the flag the writer reads), the run has ended.

#include <cstdint>
#include <functional>
#include <string>

#include "pelmora/conversion/FcParam.h"
#include "platform/window/WindowTarget.h"

namespace pelmora {

class CFormatConvOwner {
 public:
  // Converts one job; the writer's notifications go to NotifyJobList.
  using JobConverter = std::function<void(FCParam& job)>;

  CFormatConvOwner(ContFCParams& jobs, JobConverter convert);
  CFormatConvOwner(const CFormatConvOwner&) = delete;
  CFormatConvOwner& operator=(const CFormatConvOwner&) = delete;

  platform::window::TargetRef Target() const { return target_.ref(); }
  bool AbortNow() const { return abortNow_; }
  // Sends a notification (WM_APP+0x252) to the job list's notification window.
  void NotifyJobList(int code, int64_t value);

  // Optional hook: the end of a run (a queued abort message is reported).
  std::function<void()> onRunEnded;

 private:
  platform::window::LRESULT OnConvRequest(platform::window::UINT message, platform::window::WPARAM wParam,
                                          platform::window::LPARAM lParam);
  void OnConvRunStart();
  void ConvertJob(int index);
  void SetAbortNow() { abortNow_ = true; }
  void OnConvRunEnd();

  ContFCParams& jobs_;
  JobConverter convert_;
  bool abortNow_ = false;
  platform::window::WindowTarget target_;
};

}  // namespace pelmora
