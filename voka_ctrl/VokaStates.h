#pragma once
// The controller's fourteen states (private to the worker).
//
//   IDLE     not connected; a Connect runs the camera data's connect step.
//   READY    connected, camera stopped; View, LPlay, Save, balances, Arm.
//   VIEW     the camera shows live images; Stop, Arm (ARMBUSY), balances.
//   ARMBUSY  the arm command sent, waiting for the armed bit.
//   ARM      armed; Rec or Stop triggers.
//   REC      recording; ends after the trigger delay plus RecendTimer.
//   LOOP     loop play; reports the play position as FrameChanged.
//   SAVE     black phase (SAVEBLK), then raw phase (SAVERAW), one frame per queued step.
//   SETWB, SETBB (from READY), SETWB2, SETBB2 (from VIEW): a balance runs.
//   ERROR    entered by nothing.

#include <cstdint>

#include "voka_ctrl/VokaState.h"

namespace voka_ctrl {

namespace Mode {
inline constexpr int32_t kIdle = 0, kReady = 1, kView = 2, kArm = 4, kRec = 5, kLoop = 6, kSaveBlk = 7,
                         kSaveRaw = 8, kError = 9, kWB = 10, kBB = 11, kWB2 = 12, kBB2 = 13;
}  // namespace Mode

// Operation numbers carried by VokaRemoteError.
namespace Op {
inline constexpr int kView = 2, kWhiteBalanceReady = 3021, kBlackBalanceReady = 3057, kWhiteBalanceView = 2021,
                     kBlackBalanceView = 2057, kArm = 3, kRec = 4, kLPlay = 5, kStop = 7, kStatus = 6000,
                     kPlayPosition = 6021, kAfterRecording = 6051;
}  // namespace Op

class CVokaHndl::StIdle final : public CVokaState {
 public:
  explicit StIdle(CVokaHndl& h) : CVokaState(h, "IDLE", Mode::kIdle, {1, 1001, 1002}) {}
  void OnEnter(void* data) override;
  int32_t OnMessage(int32_t id, void* data) override;
};

class CVokaHndl::StReady final : public CVokaState {
 public:
  explicit StReady(CVokaHndl& h)
      : CVokaState(h, "READY", Mode::kReady, {1, 1022, 1005, 1007, 2, 5, 6, 9, 12, 13, 1012, 20, 21, 3}) {}
  void OnEnter(void* data) override;
  void OnExit(void* data) override;
  int32_t OnMessage(int32_t id, void* data) override;
  int LiveRedraw() override;
  int SetParameter(CVokaParam* slot) override;
};

class CVokaHndl::StView final : public CVokaState {
 public:
  explicit StView(CVokaHndl& h) : CVokaState(h, "VIEW", Mode::kView, {1, 1022, 1005, 1007, 7, 3, 8, 20, 21}) {}
  void OnEnter(void* data) override;
  int32_t OnMessage(int32_t id, void* data) override;
  int LiveRedraw() override;
  int SetParameter(CVokaParam* slot) override;
};

class CVokaHndl::StArmBusy final : public CVokaState {
 public:
  explicit StArmBusy(CVokaHndl& h) : CVokaState(h, "ARMBUSY", Mode::kArm, {1, 10}) {}
  void OnEnter(void* data) override;
  int32_t OnMessage(int32_t id, void* data) override;
};

class CVokaHndl::StArm final : public CVokaState {
 public:
  explicit StArm(CVokaHndl& h) : CVokaState(h, "ARM", Mode::kArm, {1, 1022, 7, 4, 11, 8, 1005}) {}
  void OnEnter(void* data) override;
  int32_t OnMessage(int32_t id, void* data) override;

 private:
  // The camera has shown its armed bit since the entry: when it then stands neither armed nor
  // recording with a recording in its memory, it recorded between two status polls.
  bool armedSeen_ = false;
};

class CVokaHndl::StRec final : public CVokaState {
 public:
  explicit StRec(CVokaHndl& h) : CVokaState(h, "REC", Mode::kRec, {1, 1022, 17}) {}
  void OnEnter(void* data) override;
  void OnExit(void* data) override;
  int32_t OnMessage(int32_t id, void* data) override;

 private:
  uint32_t enteredAt_ = 0;  // tick count (ms) of the entry
};

class CVokaHndl::StPlay final : public CVokaState {
 public:
  explicit StPlay(CVokaHndl& h) : CVokaState(h, "LOOP", Mode::kLoop, {1, 1022, 7, 8, 1005}) {}
  void OnExit(void* data) override;
  int32_t OnMessage(int32_t id, void* data) override;
  int LiveRedraw() override;
  int SetParameter(CVokaParam* slot) override;
};

// Both phases of a save: the frames SAVE_BEG to SAVE_END, one queued step message per frame.
class CVokaHndl::StSave : public CVokaState {
 public:
  StSave(CVokaHndl& h, int32_t mode, int32_t loopId, std::initializer_list<int32_t> accepted)
      : CVokaState(h, "SAVE", mode, accepted), loopId_(loopId) {}
  void OnEnter(void* data) override;
  int32_t OnMessage(int32_t id, void* data) override;

 protected:
  // One step of the phase; returns the key.
  virtual int32_t Step() = 0;
  // The save's end: file finished (or removed when incomplete), SaveEnd raised.
  void FinishSave();
  // DrpError for a failed step, after the error log.
  void StepFailed(const ulvo::ulvoException& e, DrpCode drp);

  int first_ = 0, last_ = 0, next_ = 0;
  int blackCount_ = 0;
  int32_t loopId_;
};

class CVokaHndl::StSaveBlk final : public StSave {
 public:
  explicit StSaveBlk(CVokaHndl& h) : StSave(h, Mode::kSaveBlk, Msg::kBlackStep, {1, 1022, 7, 18, 14}) {}
  void OnEnter(void* data) override;
  void OnExit(void* data) override;

 private:
  int32_t Step() override;
  bool blackDone_ = false;
};

class CVokaHndl::StSaveRaw final : public StSave {
 public:
  explicit StSaveRaw(CVokaHndl& h) : StSave(h, Mode::kSaveRaw, Msg::kRawStep, {1, 1022, 7, 18, 15}) {}
  void OnEnter(void* data) override;
  void OnExit(void* data) override;

 private:
  int32_t Step() override;
};

class CVokaHndl::StError final : public CVokaState {
 public:
  explicit StError(CVokaHndl& h) : CVokaState(h, "ERROR", Mode::kError, {1, 1022}) {}
};

// A balance that runs until the camera clears its balance bit and is no longer busy. The
// handler ends the state (key `endKey`) also when a camera command fails; the exits tell
// whether the balance ended by a failure.
class CVokaHndl::StWB : public CVokaState {
 public:
  StWB(CVokaHndl& h, const char* name, int32_t mode, int32_t endKey)
      : CVokaState(h, name, mode, {1, 1022, endKey}), endKey_(endKey) {}
  explicit StWB(CVokaHndl& h) : StWB(h, "SETWB", Mode::kWB, Key::kToReady) {}
  void OnEnter(void* data) override;
  void OnExit(void* data) override;
  int32_t OnMessage(int32_t id, void* data) override;

 protected:
  // Reads the camera's gains into white-balance row "REG" of `set`; false, the row unchanged,
  // when a read fails.
  bool ReadGains(CV4& set);

  int32_t endKey_;
  bool failed_ = false;  // a camera command failed while the balance ran
};

class CVokaHndl::StBB final : public StWB {
 public:
  explicit StBB(CVokaHndl& h) : StWB(h, "SETBB", Mode::kBB, Key::kToReady) {}
  void OnExit(void* data) override;
};

class CVokaHndl::StWB2 final : public StWB {
 public:
  explicit StWB2(CVokaHndl& h) : StWB(h, "SETWB2", Mode::kWB2, Key::kToView) {}
  void OnExit(void* data) override;
};

class CVokaHndl::StBB2 final : public StWB {
 public:
  explicit StBB2(CVokaHndl& h) : StWB(h, "SETBB2", Mode::kBB2, Key::kToView) {}
  void OnExit(void* data) override;
};

}  // namespace voka_ctrl
