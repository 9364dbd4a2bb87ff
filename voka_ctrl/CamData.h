#pragma once
// The controller's store of one VOKA Eye: the general settings and both parameter sets, the
// data blocks read from the camera, the images, the status word and the command layer. Its
// steps run on the controller's worker: connect and disconnect (with the settings file), the
// status poll, live image, loop play, sending settings, taking over a finished recording, and
// saving the camera memory as a version-4 recorded file, one frame per step.
//
// Failures are raised as the controller's error kinds (VokaErrors.h): VokaRemoteError,
// VokaWriteErr, VokaFaildBlkDataAlloc, VokaFindNotSaveDir, VokaNotEnoughDiskSpace, or a plain
// ulvoException. A save that ends before its last planned frame leaves no file under the
// requested name.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "telgar/client/TelgarDll.h"
#include "voka_ctrl/CamDataLock.h"
#include "voka_ctrl/CameraBlocks.h"
#include "voka_ctrl/ParamData.h"
#include "voka_ctrl/SettingsFile.h"
#include "voka_ctrl/V4Remote2.h"
#include "voka_ctrl/VokaErrors.h"
#include "voka_ctrl/WV4Pkvd.h"

namespace voka_ctrl {

class CV4CamData : public CV4ParamData, public CCameraWriter {
 public:
  // Operation numbers of VokaRemoteError raised here.
  static constexpr int kOpSaveStart = 6, kOpRawFrame = 6056, kOpBlackFrame = 6058;
  static constexpr int64_t kSavedFrameStep = static_cast<int64_t>(kSavedFrameBytes);
  static constexpr char kUploadModeValue[] = "UploadMode";

  // The bytes of the save folder's disk available to the caller, -1 when unknown.
  using FreeSpaceQuery = std::function<int64_t(const std::string& folder)>;
  static int64_t DiskFreeSpace(const std::string& folder);

  // Loads the telegram library and the command-name table from the folder of the controller
  // registered under `clsid` (TelgarException, RegError, C2DVector::FileException).
  explicit CV4CamData(std::string clsid = telgar::client::kControllerClsid);
  ~CV4CamData() override;
  CV4CamData(const CV4CamData&) = delete;
  CV4CamData& operator=(const CV4CamData&) = delete;

  int Connect();
  void Disconnect();
  int PollStatus();
  // The image block after a live read, null when the read failed.
  uint8_t* LiveImage();
  int StartLoopPlay();
  int SendParameterSet(const CV4& set);
  int SendPlaySettings();
  int SendRecSettings();
  int AfterRecording();

  // Starts a save of SAVE_BEG to SAVE_END into `fileName`; returns the planned file size.
  int64_t SaveStart(const std::string& fileName);
  int64_t SaveBlackFrame(int frame, int index);
  int64_t SaveRawFrame(int frame, int index);
  // Ends the save: with every planned frame written, the trailer is written and the file takes
  // its name; a save that stopped at a frame record that came damaged on the way (one failing
  // its telegram's checks, or shorter than a record) keeps what it wrote as
  // "<name>-damaged.pkv"; otherwise its temporary file is removed. Returns the trailer bytes
  // written (0 without a complete file). A trailer or rename that fails raises VokaWriteErr.
  uint64_t FinishSave();
  void AbortSave();

  // CCameraWriter: the command layer's writes.
  int Write(int id, uint32_t value) override { return remote_->Write(id, value); }
  int SetTriggerPosition(int frame) override { return remote_->SetTriggerPosition(frame); }
  int SetPlayPosition(int frame) override { return remote_->SetPlayPosition(frame); }

  CV4Remote2& Remote() { return *remote_; }
  bool IsConnected() const { return connected_.load(); }
  CWV4Pkvd* Writer() { return writer_.get(); }
  bool HasBlackStore() const { return !blackStore_.empty(); }
  // Serialises the client's reads of the parameters with the worker's steps; a request waiting
  // for the camera does not hold it.
  CCamDataLock& Lock() { return lock_; }

  // The blocks as the camera sent them.
  const uint8_t* Apl() const { return apl_.data(); }
  const uint8_t* CinData() const { return cin_.data(); }
  const uint8_t* SetData() const { return set_.data(); }
  const uint8_t* DefData() const { return def_.data(); }
  const uint8_t* Raw10i() const { return raw10i_.data(); }
  const uint8_t* Image() const { return image_.data(); }
  const uint8_t* ConnectImage() const { return connectImage_.data(); }

  void SetErrorLog(CVokaErrLog* log) { errLog_ = log; }
  void SetFreeSpaceQuery(FreeSpaceQuery query) { freeSpace_ = std::move(query); }
  const SettingsFolders& Folders() const { return folders_; }
  void SetSettingsFolders(SettingsFolders folders) { folders_ = std::move(folders); }

 private:
  void FreeBlackStore();
  void LogError(const ulvo::ulvoException& e);
  // The failure of a frame record's read `result` during a save: a record that came damaged
  // marks the file to be kept as damaged, and the text says so.
  VokaRemoteError FrameReadFailed(const char* file, int line, int operation, int result);

  CCamDataLock lock_;  // before the command layer, which lets it go while it waits
  std::vector<uint8_t> apl_, cin_, set_, def_, raw10i_, frame_;
  std::vector<uint8_t> blackStore_;
  size_t blackFrames_ = 0;
  std::unique_ptr<CV4Remote2> remote_;
  std::unique_ptr<CWV4Pkvd> writer_;
  bool keepDamaged_ = false;  // the save's file is kept as damaged when it ends unfinished
  std::atomic<bool> connected_{false};  // also read on the client's thread
  std::vector<uint8_t> image_, connectImage_;
  SettingsFolders folders_;
  CVokaErrLog* errLog_ = nullptr;
  FreeSpaceQuery freeSpace_;
};

}  // namespace voka_ctrl
