#include "voka_ctrl/VokaStates.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <exception>
#include <string>

#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/TickCount.h"
#include "voka_ctrl/VokaErrors.h"

namespace voka_ctrl {

namespace {

using telgar::client::CmdId::kBGain;
using telgar::client::CmdId::kGGain;
using telgar::client::CmdId::kRGain;

// Transfer modes the states select.
constexpr int kLiveTransfer = 1, kRawTransfer = 3, kBlackTransfer = 4;
constexpr int32_t kDrpUnclassified = 101;
constexpr char kRegWhiteBalance[] = "REG";
constexpr char kBalanceDone[] = "ON";
constexpr int16_t kBlackBalanceId = 1090;
constexpr int16_t kPlayWhiteBalanceId = 3021, kRecWhiteBalanceId = 2021;

std::string Decimal(int64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%" PRId64, value);
  return text;
}

}  // namespace

// ---- the base ----

CVokaState::CVokaState(CVokaHndl& owner, const char* name, int32_t mode, std::initializer_list<int32_t> accepted)
    : CxState(name), hndl_(owner), mode_(mode), accepted_(accepted) {}

void CVokaState::OnEnter(void*) {
  ulvo::DebugOutput("<---- Fire_ModeChanged --> %s\n", name);
  Owner().Fire_ModeChanged(name);
}

void CVokaState::OnExit(void*) {}

bool CVokaState::Accepts(int32_t id) const {
  return std::find(accepted_.begin(), accepted_.end(), id) != accepted_.end();
}

int CVokaState::SetParameter(CVokaParam*) { return 0; }

void CVokaState::Check(int result, int op, const char* file, int line) {
  if (result != 0) throw VokaRemoteError(file, line, op, result, kRemoteErrorText);
}

void CVokaState::ModeError(int32_t id, const char* file, int line) const {
  char tail[32];
  std::snprintf(tail, sizeof tail, " cmd Id[%d]", id);
  throw VokaModeError(file, line, id, errno,
                      std::string("VokaIF mode error. state =") + name + tail);
}

int32_t CVokaState::OnMessage(int32_t id, void* data) {
  if (!Accepts(id)) ModeError(id);
  switch (id) {
    case Msg::kTick:
      Check(Data().PollStatus(), Op::kStatus);
      if (Data().live.load()) LiveRedraw();
      break;
    case Msg::kSetParameter:
      SetParameter(static_cast<CVokaParam*>(data));
      break;
    case Msg::kDisconnect:
      Data().Disconnect();
      // Connects are taken again before Disconnected is told: a client that connects as soon
      // as it hears of it is not refused.
      Owner().ClearDisconnectRequested();
      ulvo::DebugOutput("<---- Fire_Disconnected\n");
      Owner().Fire_Disconnected(0);
      break;
    default: break;
  }
  return id;
}

// ---- IDLE ----

void CVokaHndl::StIdle::OnEnter(void*) { ulvo::DebugOutput("ModeChanged --> %s\n", name); }

int32_t CVokaHndl::StIdle::OnMessage(int32_t id, void*) {
  if (id != Msg::kConnect) return id;
  const int result = Data().Connect();
  Data().SendPlaySettings();
  ulvo::DebugOutput("<---- Fire_Connected\n");
  Owner().Fire_Connected(result);
  return result == 0 ? Key::kConnected : Msg::kConnect;
}

// ---- READY ----

void CVokaHndl::StReady::OnEnter(void* data) {
  CVokaState::OnEnter(data);
  if (Data().status & Status::kMemory) {
    Remote().SelectTransferMode(kLiveTransfer);
    Remote().SetDisplayOutput(true);
  } else {
    Remote().ClearTransferMode();
    Remote().SetDisplayOutput(false);
  }
}

void CVokaHndl::StReady::OnExit(void*) { Remote().SetDisplayOutput(true); }

int32_t CVokaHndl::StReady::OnMessage(int32_t id, void* data) {
  const int32_t key = CVokaState::OnMessage(id, data);
  const uint16_t status = Data().status;
  switch (key) {
    case Msg::kTick:
      if (status & Status::kView) return Key::kToView;
      if (status & Status::kArmed) return Msg::kArm;
      if (!(status & Status::kNotPlaying)) return Key::kPlaying;
      return Msg::kTick;
    case Msg::kView:
      Check(Remote().SetCameraMode(1), Op::kView);
      return key;
    case Msg::kLPlay:
      Check(Data().StartLoopPlay(), Op::kLPlay);
      Check(Remote().SetPlayMode(0), Op::kLPlay);
      return key;
    case Msg::kSave:
      return Data().SaveStart(hndl_.SaveFileName()) > 0 ? Key::kSaveStarted : key;
    case Msg::kWhiteBalance:
      if (const int r = Remote().RunWhiteBalance(); r != 0) {
        BaseEnter(data);
        Check(r, Op::kWhiteBalanceReady);
      }
      return key;
    case Msg::kBlackBalance:
      hndl_.savedPlayPosition_ = Data().playPosition;
      if (const int r = Remote().RunBlackBalance(); r != 0) {
        BaseEnter(data);
        Check(r, Op::kBlackBalanceReady);
      }
      return key;
    default: return key;
  }
}

int CVokaHndl::StReady::LiveRedraw() {
  const uint8_t* image = (Data().status & Status::kMemory) ? Data().LiveImage() : Data().ConnectImage();
  ulvo::DebugOutput("<---- StReady Fire_LiveRedraw\n");
  Owner().Fire_LiveRedraw("", image);
  return 0;
}

int CVokaHndl::StReady::SetParameter(CVokaParam* slot) {
  return slot ? CVokaParamTable::Set(slot->id, hndl_, slot->text, Mode()) : 0;
}

// ---- VIEW ----

void CVokaHndl::StView::OnEnter(void* data) {
  CVokaState::OnEnter(data);
  Remote().SelectTransferMode(kLiveTransfer);
  Data().SendRecSettings();
}

int32_t CVokaHndl::StView::OnMessage(int32_t id, void* data) {
  const int32_t key = CVokaState::OnMessage(id, data);
  switch (key) {
    case Msg::kTick:
      if (Data().status & (Status::kView | Status::kArmed)) return key;
      Data().SendPlaySettings();
      return Key::kToReady;
    case Msg::kStop:
      Check(Remote().SetCameraMode(0), Op::kStop);
      return key;
    case Msg::kWhiteBalance:
      if (const int r = Remote().RunWhiteBalance(); r != 0) {
        BaseEnter(data);
        Check(r, Op::kWhiteBalanceView);
      }
      return key;
    case Msg::kBlackBalance:
      if (const int r = Remote().RunBlackBalance(); r != 0) {
        BaseEnter(data);
        Check(r, Op::kBlackBalanceView);
      }
      return key;
    default: return key;
  }
}

int CVokaHndl::StView::LiveRedraw() {
  if (!(Data().status & Status::kView)) return 0;
  const uint8_t* image = Data().LiveImage();
  ulvo::DebugOutput("<---- StView Fire_LiveRedraw\n");
  Owner().Fire_LiveRedraw("", image);
  return 0;
}

int CVokaHndl::StView::SetParameter(CVokaParam* slot) {
  return slot ? CVokaParamTable::Set(slot->id, hndl_, slot->text, Mode()) : 0;
}

// ---- ARMBUSY, ARM, REC ----

void CVokaHndl::StArmBusy::OnEnter(void* data) {
  CVokaState::OnEnter(data);
  Check(Remote().SetRecMode(), Op::kArm);
}

int32_t CVokaHndl::StArmBusy::OnMessage(int32_t id, void* data) {
  const int32_t key = CVokaState::OnMessage(id, data);
  return key == Msg::kTick && (Data().status & Status::kArmed) ? Key::kArmed : key;
}

void CVokaHndl::StArm::OnEnter(void* data) {
  armedSeen_ = (Data().status & Status::kArmed) != 0;
  CVokaState::OnEnter(data);
  if (!(Data().status & Status::kMemory)) Remote().SetDisplayOutput(false);
}

int32_t CVokaHndl::StArm::OnMessage(int32_t id, void* data) {
  const int32_t key = CVokaState::OnMessage(id, data);
  const uint16_t status = Data().status;
  switch (key) {
    case Msg::kTick: {
      if (status & Status::kRecording) return Key::kRecording;
      if (status & Status::kArmed) armedSeen_ = true;
      if (status & (Status::kView | Status::kArmed)) return key;
      Check(Data().AfterRecording(), Op::kAfterRecording);
      // A recording shorter than a status poll (a slow link, a short recording) is never seen
      // in the recording bit: the camera goes from armed straight to holding a recording. It
      // is told as every recording is, so that the client takes over its frames and ranges.
      if (armedSeen_ && (status & Status::kMemory)) {
        ulvo::DebugOutput("<---- Fire_RecStarted (recorded between two polls)\n");
        Owner().Fire_RecStarted();
        ulvo::DebugOutput("<---- Fire_RecEnd\n");
        Owner().Fire_RecEnded();
      }
      return Key::kToReady;
    }
    case Msg::kRec:
    case Msg::kStop:
      Check(Remote().Trigger(), Op::kRec);
      return key;
    default: return key;
  }
}

void CVokaHndl::StRec::OnEnter(void* data) {
  enteredAt_ = ulvo::GetTickCount();
  ulvo::DebugOutput("<---- Fire_RecStarted\n");
  Owner().Fire_RecStarted();
  CVokaState::OnEnter(data);
}

void CVokaHndl::StRec::OnExit(void*) {
  ulvo::DebugOutput("<---- Fire_RecEnd\n");
  Owner().Fire_RecEnded();
}

int32_t CVokaHndl::StRec::OnMessage(int32_t id, void* data) {
  const int32_t key = CVokaState::OnMessage(id, data);
  if (key == Msg::kDisconnect) {
    // The camera data is disconnected already: the state must reach IDLE, so that a later
    // Connect is taken, even when the camera does not answer the recording's take-over.
    try {
      Check(Data().AfterRecording(), Op::kAfterRecording);
    } catch (const VokaRemoteError& e) {
      hndl_.LogError(e);
    }
    return key;
  }
  const CV4& rec = Data().rec;
  const uint64_t limit = uint64_t{rec.TriggerDelay(0)} * 1000 + rec.TriggerDelay(1) + hndl_.RecendTimer();
  const uint32_t elapsed = ulvo::GetTickCount() - enteredAt_;
  if (elapsed > limit) {
    Check(Data().AfterRecording(), Op::kAfterRecording);
    return Key::kRecordingEnded;
  }
  return key;
}

// ---- LOOP ----

void CVokaHndl::StPlay::OnExit(void*) { Remote().SetFrameRange(0, kLastMemoryFrame); }

int32_t CVokaHndl::StPlay::OnMessage(int32_t id, void* data) {
  const int32_t key = CVokaState::OnMessage(id, data);
  switch (key) {
    case Msg::kTick: {
      const bool notPlaying = Data().status & Status::kNotPlaying;
      int16_t position = 0;
      Check(Remote().GetPlayPosition(&position), Op::kPlayPosition);
      if (static_cast<uint16_t>(position) != Data().playPosition) {
        Data().playPosition = static_cast<uint16_t>(position);
        const long relative = static_cast<long>(position) - Data().ZeroFrame();
        char text[32];
        std::snprintf(text, sizeof text, "%ld", relative);
        Owner().Fire_FrameChanged(static_cast<int32_t>(relative), text);
      }
      return notPlaying ? Key::kToReady : key;
    }
    case Msg::kStop:
      Check(Remote().SetPlayMode(1), Op::kStop);
      return key;
    default: return key;
  }
}

int CVokaHndl::StPlay::LiveRedraw() {
  const uint8_t* image = Data().LiveImage();
  ulvo::DebugOutput("<---- StPlay Fire_LiveRedraw\n");
  Owner().Fire_LiveRedraw("", image);
  return 0;
}

int CVokaHndl::StPlay::SetParameter(CVokaParam* slot) {
  return slot ? CVokaParamTable::Set(slot->id, hndl_, slot->text, Mode()) : 0;
}

// ---- SAVE ----

void CVokaHndl::StSave::OnEnter(void* data) {
  first_ = next_ = Data().saveBeg;
  last_ = Data().saveEnd;
  blackCount_ = 0;
  hndl_.Post(loopId_);
  CVokaState::OnEnter(data);
}

int32_t CVokaHndl::StSave::OnMessage(int32_t id, void* data) {
  const int32_t key = CVokaState::OnMessage(id, data);
  if (key == Msg::kStop) return Key::kSaveEnded;
  if (key == loopId_) return Step();
  return key;
}

void CVokaHndl::StSave::StepFailed(const ulvo::ulvoException& e, DrpCode drp) {
  hndl_.LogError(e);
  Owner().Fire_DrpError(drp.type, drp.code);
}

void CVokaHndl::StSave::FinishSave() {
  try {
    Data().FinishSave();
  } catch (const VokaWriteErr& e) {
    // The trailer or the final name could not be written: the file is not there.
    StepFailed(e, {2, e.osError});
  } catch (const ulvo::ulvoException& e) {
    StepFailed(e, DrpCodeOf(e));
  }
  ulvo::DebugOutput("<---- Fire_SaveEnd\n");
  Owner().Fire_SaveEnd();
}

void CVokaHndl::StSaveBlk::OnEnter(void* data) {
  Remote().SelectTransferMode(kBlackTransfer);
  const CWV4Pkvd* writer = Data().Writer();
  const int64_t size = writer ? static_cast<int64_t>(writer->TotalLength()) : 0;
  ulvo::DebugOutput("<---- Fire_SaveStarted, size = %" PRId64 "\n", size);
  Owner().Fire_SaveStarted(Decimal(size));
  blackDone_ = false;
  StSave::OnEnter(data);
}

void CVokaHndl::StSaveBlk::OnExit(void*) {
  if (!blackDone_) FinishSave();  // otherwise the raw phase finishes the file
}

int32_t CVokaHndl::StSaveBlk::Step() {
  const int frame = next_;
  const CWV4Pkvd* writer = Data().Writer();
  const int64_t extra = frame == first_ && writer ? static_cast<int64_t>(writer->NonFrameBytes()) : 0;
  const int index = blackCount_;
  ++next_;
  ++blackCount_;
  try {
    const int64_t n = Data().SaveBlackFrame(frame, index);
    const int64_t size = extra + (n >> 1);
    ulvo::DebugOutput("<---- Fire_Saving_Black, size = %" PRId64 "\n", size);
    Owner().Fire_Saving(Decimal(size));
    if (last_ >= next_) {
      hndl_.Post(loopId_);
      return loopId_;
    }
    blackDone_ = true;
    return Key::kBlackDone;
  } catch (const VokaRemoteError& e) {
    StepFailed(e, {4, e.osError});
  } catch (const ulvo::ulvoException& e) {
    StepFailed(e, DrpCodeOf(e));
  } catch (const std::exception& e) {
    hndl_.LogUnclassified(e.what(), __FILE__, __LINE__);
    Owner().Fire_DrpError(1, kDrpUnclassified);
  }
  return Key::kSaveEnded;
}

void CVokaHndl::StSaveRaw::OnEnter(void* data) {
  Remote().SelectTransferMode(kRawTransfer);
  StSave::OnEnter(data);
}

void CVokaHndl::StSaveRaw::OnExit(void*) { FinishSave(); }

int32_t CVokaHndl::StSaveRaw::Step() {
  const int index = blackCount_;
  const int frame = next_;
  ++blackCount_;
  ++next_;
  try {
    const int64_t size = Data().SaveRawFrame(frame, index) >> 1;
    ulvo::DebugOutput("<---- Fire_Saving_Raw, size = %" PRId64 "\n", size);
    Owner().Fire_Saving(Decimal(size));
    if (last_ >= next_) {
      hndl_.Post(loopId_);
      return loopId_;
    }
    return Key::kSaveEnded;
  } catch (const VokaWriteErr& e) {
    StepFailed(e, {2, e.osError});
  } catch (const VokaRemoteError& e) {
    StepFailed(e, {4, e.osError});
  } catch (const ulvo::ulvoException& e) {
    StepFailed(e, DrpCodeOf(e));
  } catch (const std::exception& e) {
    hndl_.LogUnclassified(e.what(), __FILE__, __LINE__);
    Owner().Fire_DrpError(1, kDrpUnclassified);
  }
  return Key::kSaveEnded;
}

// ---- the balances ----

void CVokaHndl::StWB::OnEnter(void* data) {
  failed_ = false;
  CVokaState::OnEnter(data);
}

int32_t CVokaHndl::StWB::OnMessage(int32_t id, void* data) {
  try {
    const int32_t key = CVokaState::OnMessage(id, data);
    if (key != Msg::kTick) return key;
    if ((Data().status & Status::kBalanceRunning) || Remote().IsBusy()) return key;
    return endKey_;
  } catch (const VokaRemoteError& e) {
    hndl_.LogError(e);
    failed_ = true;
    return endKey_;
  }
}

bool CVokaHndl::StWB::ReadGains(CV4& set) {
  uint32_t gains[3] = {};
  const int commands[3] = {kRGain, kGGain, kBGain};
  for (int i = 0; i < 3; ++i) {
    if (const int r = Remote().ReadValue(commands[i], &gains[i]); r != 0) {
      hndl_.LogError(VokaRemoteError(__FILE__, __LINE__, commands[i], r, kRemoteErrorText));
      return false;
    }
  }
  CV4WbItem& row = set.WhiteBalances()[CV4Dsp::kRegWhiteBalance];
  row.red = static_cast<uint16_t>(gains[0]);
  row.green = static_cast<uint16_t>(gains[1]);
  row.blue = static_cast<uint16_t>(gains[2]);
  return true;
}

// SETWB: the play set takes the camera's new gains as "REG" and sends them back. A balance that
// ended by a failure, or gains that cannot be read, keep the previous gains and answer status 5.
void CVokaHndl::StWB::OnExit(void*) {
  int32_t status = CmdStatus::kOk;
  if (failed_ || !ReadGains(Data().play)) {
    status = CmdStatus::kRemote;
  } else {
    try {
      CVokaParamTable::Set(kPlayWhiteBalanceId, hndl_, kRegWhiteBalance, CVokaParamTable::kModeReady);
    } catch (const VokaRemoteError& e) {
      hndl_.LogError(e);
      status = CmdStatus::kRemote;
    } catch (const ulvo::ulvoException& e) {
      hndl_.LogError(e);
      status = CmdStatus::kUtility;
    }
    Owner().Fire_ParameterChanged(kPlayWhiteBalanceId, kRegWhiteBalance);
  }
  Owner().Fire_CommandEnd(kPlayWhiteBalanceId, status, 0);
}

void CVokaHndl::StWB2::OnExit(void*) {
  int32_t status = CmdStatus::kOk;
  if (failed_ || !ReadGains(Data().rec)) {
    status = CmdStatus::kRemote;
  } else {
    Data().rec.SelectWhiteBalance(kRegWhiteBalance);
    Owner().Fire_ParameterChanged(kRecWhiteBalanceId, kRegWhiteBalance);
  }
  Owner().Fire_CommandEnd(kRecWhiteBalanceId, status, 0);
}

void CVokaHndl::StBB::OnExit(void*) {
  Data().playPosition = hndl_.savedPlayPosition_;
  Remote().SetPlayPosition(hndl_.savedPlayPosition_);
  Owner().Fire_ParameterChanged(kBlackBalanceId, kBalanceDone);
}

void CVokaHndl::StBB2::OnExit(void*) { Owner().Fire_ParameterChanged(kBlackBalanceId, kBalanceDone); }

}  // namespace voka_ctrl
