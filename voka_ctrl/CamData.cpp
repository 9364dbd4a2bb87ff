#include "voka_ctrl/CamData.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>

#include "ulvolib/Utility/DebugOutput.h"
#include "telgar/SdkCodes.h"
#include "ulvolib/Utility/winregs.h"
#include "voka_ctrl/AplRecord.h"
#include "voka_ctrl/ParamTable.h"
#include "voka_ctrl/VokaErrors.h"

namespace voka_ctrl {

namespace {

using telgar::client::CmdId::kCamState;
using telgar::client::CmdId::kPlaySpeed;

// Commands a parameter set is sent with.
constexpr int kTriggerPolarity = 9, kTriggerDelay = 10, kRedGain = 28, kGreenGain = 29, kBlueGain = 30,
              kGamma = 31, kDetail = 32, kHGain = 33, kVGain = 34;
constexpr int kTransferLive = 1, kTransferFrames = 2, kTransferRaw = 3;
// Characters a save folder may not hold ('/' separates its levels).
constexpr char kRefusedFolderCharacters[] = "?*<>|\"\\";
constexpr size_t kShortFolder = 3;
constexpr size_t kTriggerTimeCompared = 7;  // the year word and five bytes of date and time

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder of a save file name, or false when the name has none that exists.
bool SaveFolderOf(const std::string& fileName, std::string& folder) {
  const size_t slash = fileName.rfind('/');
  folder = slash == std::string::npos ? std::string() : fileName.substr(0, slash);
  if (slash == std::string::npos) return false;
  if (folder.find_first_of(kRefusedFolderCharacters) != std::string::npos) return false;
  std::string probe = folder;
  if (probe.size() < kShortFolder || probe.back() != '/') probe += '/';
  struct stat st {};
  return ::stat(probe.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int64_t CV4CamData::DiskFreeSpace(const std::string& folder) {
  struct statvfs fs {};
  if (::statvfs(folder.empty() ? "/" : folder.c_str(), &fs) != 0) return -1;
  return static_cast<int64_t>(uint64_t{fs.f_bavail} * fs.f_frsize);
}

CV4CamData::CV4CamData(std::string clsid)
    : apl_(kAplBytes, 0),
      cin_(kCinBytes, 0),
      set_(kSetBytes, 0),
      def_(kDefBytes, 0),
      raw10i_(kFrameRecordBytes, 0),
      frame_(kFrameRecordBytes, 0),
      remote_(std::make_unique<CV4Remote2>(lock_, clsid)),
      image_(kImageBytes, 0),
      connectImage_(kImageBytes, 0),
      folders_(SettingsFolders::ForController(clsid)),
      freeSpace_(&CV4CamData::DiskFreeSpace) {
  ulvo::DebugOutput("m_pApl[%d], m_pCinfo[%d], m_pSetd[%d], m_pDefe[%d], m_pRaw10i[%d], m_pFrame[%d]\n",
                    static_cast<int>(apl_.size()), static_cast<int>(cin_.size()), static_cast<int>(set_.size()),
                    static_cast<int>(def_.size()), static_cast<int>(raw10i_.size()), static_cast<int>(frame_.size()));
}

CV4CamData::~CV4CamData() = default;

void CV4CamData::LogError(const ulvo::ulvoException& e) {
  if (errLog_) errLog_->ErrorLine(e);
  ulvo::DebugOutput("CV4CamData: %s\n", e.message.c_str());
}

// ---- connect, disconnect, poll ----

int CV4CamData::Connect() {
  connected_ = true;
  ulvo::CRreg key(kZeloRegistryKey, ulvo::HKEY_LOCAL_MACHINE);
  CV4Remote2& r = *remote_;
  int result = PollStatus();
  if (result == 0) result = r.ClearTransferMode();
  // A camera that could not be put into view still has its images read, but the connect fails.
  int viewFailure = 0;
  if (result == 0 && !(status & Status::kMemory)) {
    if (!(status & Status::kView)) {
      viewFailure = r.SetCameraMode(1);
      if (viewFailure != 0) connected_ = false;
    }
    result = r.SelectTransferMode(kTransferLive);
    if (result == 0) result = r.ReadLiveImage(connectImage_.data());
  }
  if (result == 0) result = r.SetCameraMode(0);
  if (result == 0) result = r.SelectTransferMode(kTransferFrames);
  if (result == 0) result = r.ReadFrameImage(0, image_.data());
  if (result == 0) result = r.ClearTransferMode();
  if (result == 0) result = r.ReadCinData(cin_.data());
  if (result == 0) result = r.ReadSetData(set_.data());
  if (result == 0) result = r.SetPlayMode(1);
  if (result == 0) result = r.SetDisplayOutput(false);
  if (result == 0 && viewFailure != 0) result = viewFailure;
  if (result != 0) {
    connected_ = false;
    return result;
  }

  std::memcpy(cinfo.data(), cin_.data(), kCinBytes);
  play.image = image_;
  rec.image = image_;
  play.setd = set_;
  rec.setd = set_;
  uint32_t upload = 0;
  if (key.QueryDword(kUploadModeValue, upload) != 0) upload = 0;
  if (upload != 0) CV4RIniFile(folders_).LoadCamera(*this);

  if (status & Status::kMemory) {
    play.SelectEnhancementByGain(play.SetdWord(Setd::kHEnhancement));
    if (play.SelectGainByRatio(play.SetdWord(Setd::kGreenGain)))
      play.SelectWhiteBalanceByGains(play.SetdWord(Setd::kRedGain), play.SetdWord(Setd::kBlueGain));
    else
      play.SelectWhiteBalance("REG");
    if (std::memcmp(play.image.data() + FrameHead::kTriggerDate, play.savedTriggerTime.data(),
                    kTriggerTimeCompared) != 0)
      play.AdoptCameraTrigger();
  }
  return 0;
}

void CV4CamData::Disconnect() {
  connected_ = false;
  try {
    CV4WIniFile(folders_).SaveCamera(*this);
  } catch (const ulvo::ulvoException& e) {
    LogError(e);
  }
}

int CV4CamData::PollStatus() {
  uint32_t value = 0;
  const int result = remote_->ReadValue(kCamState, &value);
  if (result == 0) status = static_cast<uint16_t>(value);
  return result;
}

uint8_t* CV4CamData::LiveImage() { return remote_->ReadLiveImage(image_.data()) == 0 ? image_.data() : nullptr; }

int CV4CamData::StartLoopPlay() {
  const int result = remote_->SetFrameRange(plyBeg, plyEnd);
  if (result != 0) return result;
  return remote_->Write(kPlaySpeed, static_cast<uint32_t>(plyRate));
}

int CV4CamData::SendParameterSet(const CV4& set) {
  const std::pair<int, uint32_t> writes[] = {
      {kTriggerPolarity, set.trgNega ? 1u : 0u},
      {kTriggerDelay, set.TriggerDelay(0)},
      {kTriggerDelay + 1, set.TriggerDelay(1)},
      {kTriggerDelay + 2, set.TriggerDelay(2)},
      {kTriggerDelay + 3, set.TriggerDelay(3)},
      {kRedGain, set.CameraRedGain()},
      {kGreenGain, set.CameraGreenGain()},
      {kBlueGain, set.CameraBlueGain()},
      {kGamma, set.SetdWord(Setd::kGammaMode) == 1 ? 1u : 0u},
      {kDetail, 1},
      {kHGain, set.EnhancementHGain()},
      {kVGain, set.EnhancementVGain()},
  };
  for (const auto& [id, value] : writes)
    if (const int r = remote_->Write(id, value); r != 0) return r;
  return 0;
}

int CV4CamData::SendPlaySettings() {
  const int result = SendParameterSet(play);
  if (result != 0) return result;
  return CVokaParamTable::ApplyLightMode(*this, *this);
}

int CV4CamData::SendRecSettings() {
  int result = SendParameterSet(rec);
  if (result == 0) result = CVokaParamTable::ApplyTriggerPosition(*this, *this);
  if (result == 0) result = CVokaParamTable::ApplyShutter(*this, *this);
  if (result == 0) result = CVokaParamTable::ApplyFrameRate(*this, *this);
  if (result == 0) result = CVokaParamTable::ApplyGainSelect(*this, *this);
  return result;
}

int CV4CamData::AfterRecording() {
  play.CopyFrom(rec);
  ++rec.nscene;
  plyBeg = saveBeg = 0;
  plyEnd = saveEnd = kLastMemoryFrame;
  remote_->SelectTransferMode(kTransferFrames);
  if (const int r = remote_->ReadSetData(play.setd.data()); r != 0) return r;
  remote_->ReadFrameImage(0, play.image.data());
  std::memcpy(play.savedTriggerTime.data(), play.image.data() + FrameHead::kTriggerDate,
              play.savedTriggerTime.size());
  const int t = play.TriggerFrame();
  playPosition = static_cast<uint16_t>(t);
  return remote_->SetPlayPosition(t);
}

// ---- saving the camera memory ----

void CV4CamData::FreeBlackStore() {
  std::vector<uint8_t>().swap(blackStore_);
  blackFrames_ = 0;
}

int64_t CV4CamData::SaveStart(const std::string& fileName) {
  CV4Remote2& r = *remote_;
  writer_.reset();
  keepDamaged_ = false;
  FreeBlackStore();

  std::memset(apl_.data(), 0, apl_.size());
  r.SetDisplayOutput(false);
  FillAplRecord(*this, apl_.data());

  if (saveBeg > saveEnd || saveEnd > kLastMemoryFrame)
    throw ulvo::ulvoException(__FILE__, __LINE__, 0, 0, "VokaIF illegal save range.");
  const size_t frames = size_t{saveEnd} - saveBeg + 1;
  const size_t storeBytes = frames * kFrameRecordBytes;
  try {
    blackStore_.assign(storeBytes, 0);
  } catch (const std::bad_alloc&) {
    char size[48];
    std::snprintf(size, sizeof size, "Allocate Size=%ld ", static_cast<long>(storeBytes));
    throw VokaFaildBlkDataAlloc(__FILE__, __LINE__, 0, ENOMEM,
                                std::string("VokaIF Faild Save BlackData Allocate.") + size);
  }
  blackFrames_ = frames;

  int result = r.SelectTransferMode(kTransferRaw);
  if (result == 0) result = r.ReadCinData(cin_.data());
  if (result == 0) result = r.ReadSetData(set_.data());
  if (result == 0) result = r.ReadDefData(def_.data());
  if (result == 0) result = r.ReadRawFrame(saveBeg, raw10i_.data());
  if (result != 0) {
    FreeBlackStore();
    throw VokaRemoteError(__FILE__, __LINE__, kOpSaveStart, result, kRemoteErrorText);
  }

  std::string folder;
  if (!SaveFolderOf(fileName, folder)) {
    const int error = errno;
    r.SelectTransferMode(kTransferLive);
    FreeBlackStore();
    throw VokaFindNotSaveDir(__FILE__, __LINE__, 0, error, "VokaIF Not Found Save Directry" + folder);
  }

  CV4SaveSources sources;
  sources.apl = apl_.data();
  sources.cinfo = cin_.data() + 16;
  sources.frameHead = raw10i_.data() + FrameHead::kHead;
  sources.frameInfo = raw10i_.data() + FrameHead::kInfo;
  sources.settings = set_.data() + Setd::kHeadBlock;
  sources.defects = def_.data() + 16;
  sources.calibration = set_.data() + Setd::kCalibration;
  try {
    writer_ = std::make_unique<CWV4Pkvd>(fileName, sources, CPkvMakerV4::kAll);
  } catch (const CFileException& e) {
    r.SelectTransferMode(kTransferLive);
    FreeBlackStore();
    throw ulvo::ulvoException(__FILE__, __LINE__, e.cause, e.osError, "VokaIF not file open " + e.fileName);
  }

  const uint64_t planned = writer_->TotalLength();
  const int64_t available = freeSpace_ ? freeSpace_(folder.empty() ? "/" : folder) : -1;
  const uint64_t free = available > 0 ? static_cast<uint64_t>(available) : 0;
  if (free < planned) {
    AbortSave();
    FreeBlackStore();
    char sizes[96];
    std::snprintf(sizes, sizeof sizes, "PKVD lengh=%" PRIu64 " Disk free space=%" PRIu64, planned, free);
    throw VokaNotEnoughDiskSpace(__FILE__, __LINE__, 0, 0, std::string("VokaIF not enough disk free space.") + sizes);
  }

  if (writer_->WriteHead() == 0) {
    const int error = errno;
    AbortSave();
    FreeBlackStore();
    throw VokaWriteErr(__FILE__, __LINE__, 0, error, kWriteErrorText + fileName);
  }
  return static_cast<int64_t>(planned);
}

int64_t CV4CamData::SaveBlackFrame(int frame, int index) {
  if (index < 0 || static_cast<size_t>(index) >= blackFrames_)
    throw ulvo::ulvoException(__FILE__, __LINE__, 0, 0, "VokaIF black frame outside the save.");
  uint8_t* entry = blackStore_.data() + static_cast<size_t>(index) * kFrameRecordBytes;
  if (const int r = remote_->ReadBlackFrame(frame, entry); r != 0) throw FrameReadFailed(__FILE__, __LINE__, kOpBlackFrame, r);
  return kSavedFrameStep;
}

int64_t CV4CamData::SaveRawFrame(int frame, int index) {
  if (!writer_) throw VokaWriteErr(__FILE__, __LINE__, 0, EBADF, kWriteErrorText);
  if (index < 0 || static_cast<size_t>(index) >= blackFrames_)
    throw ulvo::ulvoException(__FILE__, __LINE__, 0, 0, "VokaIF raw frame outside the save.");
  if (const int r = remote_->ReadRawFrame(frame, frame_.data()); r != 0) throw FrameReadFailed(__FILE__, __LINE__, kOpRawFrame, r);
  const uint8_t* black = blackStore_.data() + static_cast<size_t>(index) * kFrameRecordBytes;
  if (writer_->WriteFrame(frame_.data(), black) == 0) {
    const int error = errno;
    const std::string name = BaseName(writer_->FinalPath());
    writer_.reset();
    throw VokaWriteErr(__FILE__, __LINE__, 0, error, kWriteErrorText + name);
  }
  return kSavedFrameStep;
}

uint64_t CV4CamData::FinishSave() {
  remote_->SetDisplayOutput(true);
  uint64_t trailer = 0;
  if (writer_) {
    if (writer_->AllFramesWritten()) {
      trailer = writer_->WriteTrailer();
      const bool committed = trailer != 0 && writer_->Commit();
      if (!committed) {
        const int error = errno;
        const std::string name = BaseName(writer_->FinalPath());
        writer_.reset();
        FreeBlackStore();
        throw VokaWriteErr(__FILE__, __LINE__, 0, error, kWriteErrorText + name);
      }
    }
    // A save that ended early leaves nothing under the requested name; one that stopped at a
    // record damaged on the way keeps the head and the frames before it for the user to judge
    // (a file cut inside its frames), never under the name of a good save.
    if (!writer_->IsCommitted() && keepDamaged_ && !writer_->CommitDamaged()) {
      const int error = errno;
      const std::string name = BaseName(ulvo::DamagedPathOf(writer_->FinalPath()));
      writer_.reset();
      FreeBlackStore();
      throw VokaWriteErr(__FILE__, __LINE__, 0, error, kWriteErrorText + name);
    }
    writer_.reset();
  }
  FreeBlackStore();
  return trailer;
}

VokaRemoteError CV4CamData::FrameReadFailed(const char* file, int line, int operation, int result) {
  // A telegram that failed its checks even when asked again, or a record shorter than a
  // record: the camera's answer was damaged on the way (a refusal or silence is not).
  const bool damaged = result == telgar::SdkCodes::kTelegram || result == telgar::client::CV4Remote::kShortAnswer;
  if (!damaged || !writer_) return VokaRemoteError(file, line, operation, result, kRemoteErrorText);
  keepDamaged_ = true;
  return VokaRemoteError(file, line, operation, result,
                         std::string(kRemoteErrorText) + " The save is kept as " +
                             ulvo::DamagedPathOf(writer_->FinalPath()) + " ");
}

void CV4CamData::AbortSave() {
  remote_->SelectTransferMode(kTransferLive);
  writer_.reset();
}

}  // namespace voka_ctrl
