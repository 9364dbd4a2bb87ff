#pragma once
// Writing a remote control data file into the ORVIK3 pad through the camera: the pad is driven
// through LOAD (every record sent and answered), DLOAD, PROGRAM and VERIFY to COMPLETE, back to
// IDLE between the phases, by reading and writing the pad's mode word, progress and record
// parameters of the camera node. One step runs per timer tick so that the dialog stays
// responsive; the dialog shows what the machine reports through RFWriteView.
//
// States: 3 LOAD, 4 DLOAD, 5 PROGRAM, 6 VERIFY, 7 completed, 8 timed out, 9 failed, 10
// discontinue. A cancel is taken at the next step except during PROGRAM, where it waits until
// the state is left. In PROGRAM every waiting step ends after ten minutes even without a
// time-out, so that a pad that never answers cannot hold the dialog (where a cancel is held).

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "qvutility/core/SFormat.h"
#include "qvutility/core/ZeloV5Ctl.h"

namespace qvutility {

class RFWriteView {
 public:
  virtual ~RFWriteView() = default;
  virtual void SetPhaseTitle(const std::string& text, bool visible = true) = 0;     // 1026
  virtual void SetProgressTitle(const std::string& text) = 0;                      // 1033
  virtual void SetAction(const std::string& text, bool visible = true) = 0;         // 1027
  virtual void SetOverall(int value) = 0;                                           // 1030
  virtual void SetPhase(int value) = 0;                                             // 1029
  virtual void ShowResult(const std::string& text) = 0;                             // 1031 and the icon
  virtual void SetButton(const std::string& text, bool enabled) = 0;                // 1025
  // Clip 150 (LOAD), 151 (DLOAD onwards), 165 (completed); 0 stops the animation.
  virtual void PlayClip(int clip) = 0;
};

class CRFWriteMachine {
 public:
  enum State { kLoad = 3, kDload = 4, kProgram = 5, kVerify = 6, kCompleted = 7, kTimedOut = 8,
               kFailed = 9, kDiscontinue = 10 };
  static constexpr std::chrono::milliseconds kTickPeriod{500};
  static constexpr std::chrono::milliseconds kProgramStepLimit{10 * 60 * 1000};

  CRFWriteMachine(CZeloV5Ctl& host, std::vector<CSFormatDt> records, int16_t node, RFWriteView& view);

  void SetTimeOut(unsigned ms) { timeOut_ = ms; }
  // Tests: the clock in milliseconds and the PROGRAM step limit.
  void SetClock(std::function<int64_t()> now) { now_ = std::move(now); }
  void SetProgramStepLimit(std::chrono::milliseconds limit) { programLimit_ = limit; }

  // Computes the total; false (the end display with string 146 shown) when there is nothing to
  // send, and the timer is then not started.
  bool Start();
  // One tick's step; true when the timer is to be started again (not after an end state).
  bool Tick();
  // The button: disables it and asks for a cancel; true when the dialog is to close (finished).
  bool Button();

  int StateNow() const { return state_; }
  int Step() const { return step_; }
  int Total() const { return total_; }
  int Accepted() const { return accepted_; }
  bool Finished() const { return finished_; }
  bool CancelRequested() const { return cancel_; }
  const std::string& ErrorText() const { return errorText_; }
  bool ButtonEnabled() const { return buttonEnabled_; }

 private:
  int RunStep();
  int StepLoad();
  int StepPhase(int phase);
  int StepDiscontinue();
  int EndState(int state);
  void EndDisplay(const std::string& text);
  void SetButton(const std::string& text, bool enabled);
  // The mode word read, the mode asked for, the progress read.
  std::string ReadMode();
  void RequestMode(const std::string& mode);
  long ReadProgress();
  void StartWaiting() { stepStart_ = now_(); }
  // True (and state 8) when the step has waited too long.
  bool TimedOut(int& next);
  // Bars and done flag of the progress poll of phase 4, 5 or 6.
  bool PollProgress(int phase);

  CZeloV5Ctl& host_;
  std::vector<CSFormatDt> records_;
  int16_t node_;
  RFWriteView& view_;
  int total_ = 0;
  int accepted_ = 0;
  int state_ = kLoad;
  int step_ = 0;
  unsigned timeOut_ = 0;
  int64_t stepStart_ = 0;
  bool cancel_ = false;
  bool finished_ = false;
  bool buttonEnabled_ = true;
  std::string errorText_;
  std::function<int64_t()> now_;
  std::chrono::milliseconds programLimit_ = kProgramStepLimit;
};

}  // namespace qvutility
