#pragma once
// CPkvdFcClient: the recorded-file document's client of the conversion server. One recording
// may be split over several recorded files in one folder (rec.pkv, rec-V2.pkv, rec-V3.pkv,
// ...); the client finds the files of the opened one, creates one server object with its
// driver and event sink per file, opens them, merges their block lists into one list for the
// whole recording, hands time-stamp data across each file boundary, checks that the files
// belong together, and routes every later call to the file that holds a position, to the first
// file, or to every file.
//
// Everything runs on the user-interface thread; Converted arrives nested in a Convert call.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/BlockList.h"
#include "common/FramePos.h"
#include "pelmora/pkvdfiles/JdPkvdFcDriver.h"
#include "pelmora/pkvdfiles/PkvdFileData.h"

namespace pelmora {

class CjdPKVDEvents;

// What the client needs of the document that owns it.
class PkvdFcClientOwner {
 public:
  virtual ~PkvdFcClientOwner() = default;
  // The document's current position.
  virtual FramePos ClientCurrentPos() const = 0;
  // A frame developed by Convert: the server's bitmap (a platform::gdi::Bitmap*) as a
  // pointer-sized value, valid during the call only.
  virtual void OnFrameConverted(int64_t bitmapHandle) = 0;
};

// Codes of CheckFileSet.
enum FileSetCode : int {
  kFileSetOk = 0,
  kFileSetNamesDiffer = 1,
  kFileSetFileMissing = 2,
  kFileSetDiscontinuous = 3,
  kFileSetDifferentSource = 4,
  kFileSetCutToLimit = 5,
  // The block lists of a file could not be read, so the recording's list was not merged.
  kFileSetBlocksUnreadable = 6,
};

class CPkvdFcClient {
 public:
  // Makes the server object of one file into the driver; answers the creation's result.
  using ObjectFactory = std::function<platform::com::HRESULT(CJdPkvdFcDriver& driver)>;

  explicit CPkvdFcClient(PkvdFcClientOwner* owner = nullptr);
  ~CPkvdFcClient();
  CPkvdFcClient(const CPkvdFcClient&) = delete;
  CPkvdFcClient& operator=(const CPkvdFcClient&) = delete;

  // How server objects are made (the ProgID by default).
  void SetObjectFactory(ObjectFactory factory) { factory_ = std::move(factory); }

  // --- lifecycle ---
  // Finds the files of the recording (only `path` with `singleFile`, or when the open limit
  // would be passed: status 5) and creates one server object per file. False, with nothing
  // changed, when the file does not exist; false, with everything released, when an object
  // could not be made.
  bool Connect(const std::string& path, bool singleFile, int openCount, int maxOpenCount);
  bool ConnectSingle(const std::string& path) { return Connect(path, true, -1, -1); }
  // Opens every file in order (an exception of Open leaves at once), then merges the block
  // lists and links the time stamps. The path is not used.
  void OpenAll(const std::string& path);
  void OpenAll2(int16_t mode);
  // 0 when the files belong together; see FileSetCode. `text` lists the offending paths, each
  // followed by "\r\n".
  int CheckFileSet(std::string& text);
  void CloseAll();
  void Disconnect();

  // --- the recording ---
  std::string GetPrimaryPath() const;
  std::vector<std::string> GetFilePaths() const;
  std::vector<std::string> GetFileNames() const { return GetFilePaths(); }
  int GetFileCount() const { return static_cast<int>(files_.size()); }
  const std::vector<PkvdFileData>& Files() const { return files_; }
  const SBILIST& GetMergedList() const { return merged_; }
  // The recording's list as text, each block with its play range.
  std::string GetMergedBlockText() const { return merged_.ToDownloadText(); }
  int GetStatus() const { return status_; }
  int32_t GetFirstPlayFrame();
  int32_t GetLastPlayFrame();
  // The same frames as the documents and writers that read a recording ask for them.
  int32_t GetFirstFrame() { return GetFirstPlayFrame(); }
  int32_t GetLastFrame() { return GetLastPlayFrame(); }
  // Reads every file's block lists and merges the play ranges into the recording's list;
  // false (the list left as it was) when a file's lists could not be read.
  bool MergeBlockLists();
  // Each file receives the time-stamp data of the first frame of the file that follows it.
  void LinkTimeStamps();

  // --- routing ---
  CJdPkvdFcDriver* DriverForFrame(int16_t block, int32_t frame);
  // For a position outside every file: the first or last file of the recording by the side
  // the position lies on.
  CJdPkvdFcDriver* NearestDriver(int16_t block, int32_t frame);
  CJdPkvdFcDriver* CurrentDriver() const { return primary_; }
  FramePos GetCurrentPos() const;

  // --- events ---
  // From a sink: the frame of the sink's file has been developed.
  void OnConverted(int64_t bitmapHandle, CjdPKVDEvents* sink);

  // --- the application's questions about paths ---
  static void FindSplitFiles(const std::string& path, std::vector<std::string>& out);
  static bool IsSameRecording(const std::string& first, const std::string& second);
  // Several chosen paths of one recording keep the first; other files are all kept.
  static void ReduceToRecordings(const std::vector<std::string>& chosen, std::vector<std::string>& kept);

  // ===== property access =====
  // Reads go to the first file; without a file they answer 0 or an empty text and call
  // nothing. Unless said otherwise an exception of the call reaches the caller.
  int32_t GetPKVDVersion();
  int32_t GetSceneNumber();
  int32_t GetTriggerValue();
  int32_t GetFrameRate();
  int32_t GetFramePixcels();
  int32_t GetDispPixcels();
  int32_t GetFrameLength();
  int32_t GetCurrentSegment();
  int32_t GetShutterSpeed();
  int32_t GetSensorTemp();
  int32_t GetCameraSN();
  int32_t GetEnableLPF();
  int32_t GetShutterValueNumerator();
  int32_t GetBitmapSize();
  int32_t GetShutterValueNumMax();
  int32_t GetShutterValueDenominator();
  int32_t GetRGBMatrixCorrect();
  int32_t GetIISupport();
  int32_t GetTriggerFrame();
  int32_t GetPkvdStatus();
  int32_t GetRecNumFrames();
  int32_t GetAERate();

  int16_t GetTriggerSelect();
  int16_t GetGain();
  int16_t GetGamma();
  int16_t GetEnhance();
  int16_t GetWhiteBalance();
  int16_t GetChroma();
  int16_t GetKnee();
  int16_t GetChromaGainNum();
  int16_t GetChromaGainDenom();
  int16_t GetHue();
  int16_t GetContrast();
  int16_t GetBrightness();
  int16_t GetConversionClass();
  int16_t GetConvertAngle();
  int16_t GetESTMode();
  int16_t GetNumBlocks();
  int16_t GetCurrentBlock();
  int16_t GetFPNBlackOffset();
  int16_t GetFrameTime();
  int16_t GetIIExposure();
  int16_t GetIIExposureCount();
  int16_t GetIIGain();
  int16_t GetIIProtect();
  int16_t GetIIAutoShutDown();
  int16_t GetIIWarningLevel();
  int16_t GetIIProtectLevel();
  int16_t GetIITimeoutProtect();
  int16_t GetAutoExposure();
  int16_t GetPixelBitLength();
  int16_t GetExpPhase();
  uint16_t GetTriggerFilter();
  int16_t GetFlags_TimeStamp();
  int16_t GetESTFilter();
  int16_t GetJdTimeAccuracy();
  int16_t GetCustomLutMin();
  int16_t GetCustomLutMax();
  int16_t GetCustomLutGamma();

  double GetWBGainR();
  double GetWBGainB();
  double GetWBGainR2();
  double GetWBGainG2();
  double GetWBGainB2();

  std::string GetDrpId();
  std::string GetDrpType();
  std::string GetDrpFirmwareSN();
  std::string GetDrpVersion();
  std::string GetMediaType();
  std::string GetRecordedTime();
  std::string GetRecordedTime_ns();
  std::string GetComment();
  std::string GetSyncStatus();
  std::string GetEventFrameList();
  std::string GetIIGate();
  std::string GetIIExposureInterval();
  std::string GetRecMethod();
  std::string GetExposureTimming();
  std::string GetAEMode();
  std::string GetAELevel();
  std::string GetAEMarea();
  std::string GetDresMode();
  std::string GetSyncMode();
  std::string GetVideoOutType();
  std::string GetExpPolar();
  std::string GetIRIGSyncOnOff();
  std::string GetBBSel();
  std::string GetBBValid();
  // "RGB1" when the server's text is empty or there is no file.
  std::string GetSensorType();
  // Failed dispatch calls answer an empty text; the server's own errors pass.
  std::string GetEventInfo();
  std::string GetEventInfo_ns();
  std::string GetTriggerTimeList();
  std::string GetTriggerTimeList_ns();
  // Failed calls and the server's errors answer an empty text.
  std::string GetImageTrigMode();
  std::string GetImageTrigLevel();
  std::string GetCameraSync();
  std::string GetCamHeadDrpPort();
  std::string GetCamHeadType();
  std::string GetCamHeadNo();
  std::string GetFrameStraddling();
  std::string GetVariableFrameRate();
  std::string GetDrpMACAddress();
  std::string GetSensorGain();
  // Every failure answers an empty text.
  std::string GetBlockInfo();
  std::string GetBlockInfo_ns();
  // Failed calls and the server's errors answer -1 (LutSel) or 0.
  int16_t GetLutSel();
  uint16_t GetLiveRotate();
  uint16_t GetLiveFlip();
  uint16_t GetPkvdFileStatus();

  // True when the needed size reported is above 0; false without a file or on a failure.
  bool GetBayerBits(uint8_t* buffer, int32_t requested, int32_t* needed);
  // On the first file only; a failure is dropped.
  void SetInterpolateType(int32_t value);

  // --- reads over every file ---
  int32_t GetNumFrames();
  // The frames the files' headers give, summed like GetNumFrames: more than it when a file was
  // cut inside its frames.
  int32_t GetFramesInHeader();
  // The files' lengths summed, as unsigned decimal text; "0" without files.
  std::string GetPKVDLength();

  // --- writes to every file; the result is the number of files ---
  // A file that fails is passed over and the next one is written.
  int SetCurrentSegment(int32_t value);
  int SetGain(int16_t value);
  int SetGamma(int16_t value);
  int SetEnhance(int16_t value);
  int SetWhiteBalance(int16_t value);
  int SetChroma(int16_t value);
  int SetKnee(int16_t value);
  int SetEnableLPF(int32_t value);
  int SetChromaGainNum(int16_t value);
  int SetChromaGainDenom(int16_t value);
  int SetHue(int16_t value);
  int SetContrast(int16_t value);
  int SetBrightness(int16_t value);
  int SetConvertRect(int16_t left, int16_t top, int16_t right, int16_t bottom);
  int SetWBGainR(double value);
  int SetWBGainB(double value);
  int SetConvertAngle(int16_t value);
  int SetWBGainR2(double value);
  int SetWBGainG2(double value);
  int SetWBGainB2(double value);
  int SetRGBMatrixCorrect(int32_t value);
  int SetEnableCRCCheck(int32_t value);
  int SetFrameTime(int16_t value);
  int SetLutSel(int16_t value);
  int SetJdTimeAccuracy(int16_t value);
  int SetFPNBlackOffset(int16_t value);
  int SetCustomLutMin(int16_t value);
  int SetCustomLutMax(int16_t value);
  int SetCustomLutGamma(int16_t value);
  // The first failure ends the loop and is dropped.
  int SetAwbSamplePos(int16_t x, int16_t y);
  // The first failure ends the loop and reaches the caller.
  int SetConversionClass(int16_t value);
  int SetAwbSampleRange(int16_t width, int16_t height);
  // With exactly one flip set, 90 and 270 are exchanged first.
  int SetConvertAngleFlipped(int16_t angle, bool topBottom, bool leftRight);
  void ResetConvertedFlags();

  // --- calls at a position (nothing, 0 or false when no file holds it) ---
  int Convert(int16_t block, int32_t frame);
  int SetCurrentFrame(int16_t block, int32_t frame);
  int Pkvd2BmBits(int16_t block, int32_t frame, uint8_t* buffer, int32_t size);
  // Develops the frame into `buffer` (`size` bytes) as a packed DIB; a buffer too small for the
  // developed frame is refused by the server (an exception), never written past.
  int ConvertBitmap(int16_t block, int32_t frame, uint8_t* buffer, int32_t size);
  bool HasConvertedOnce(int16_t block, int32_t frame) const;
  void MarkConvertedOnce(int16_t block, int32_t frame);
  // Outside every file these go to the nearest file; the server gets the position as given.
  int GetFrameTimeOfFile(int16_t block, int32_t frame, std::string* start, std::string* middle, std::string* end);
  int GetFrameTime2(int16_t block, int32_t frame, std::string* time, int32_t* numerator, int32_t* denominator);
  int GetFrameTime2_ns(int16_t block, int32_t frame, std::string* time, int32_t* numerator, int32_t* denominator);
  // `length`: the buffer's bytes in, the image's bytes out. Raw data (type 0) falls back on
  // the sensor data of the first file.
  bool GetConvImage(int16_t block, int32_t frame, int16_t type, uint8_t* buffer, int32_t* length);
  int32_t GetConvImageSize(int16_t type);

  // --- calls at the document's current position ---
  int WritePkvd2(const std::string& path, int16_t firstBlock, int32_t firstFrame, int16_t lastBlock,
                 int32_t lastFrame);
  int GetTimeStampStatus(int16_t block, int32_t frame, int16_t* status);
  int SetTriggerFrame(int32_t frame);
  int32_t GetCurrentFrame();
  // Failures are dropped.
  int SetCurrentBlock(int16_t block);
  int GetLutTableData(int32_t* length, uint16_t* table);
  int SetLutTableData(int32_t length, uint16_t* table);

  // --- server dialogs on the file at the current position, their values then copied ---
  int32_t CustomGainDlg();
  int32_t CustomChromaDlg();
  void FpnBlackOffsetDlg(int32_t* value);
  int32_t CustomLutDlg();
  void SetFwb();

 private:
  static CJdPkvdFcDriver* Drv(const PkvdFileData& file) { return static_cast<CJdPkvdFcDriver*>(file.driver); }
  bool CreateDriver(CJdPkvdFcDriver*& driver, CjdPKVDEvents*& sink, uint32_t& cookie);
  void ReleaseDriver(CJdPkvdFcDriver* driver, uint32_t cookie);
  void ReleaseAll();
  void Clear();
  template <class Open>
  void OpenEach(Open open);
  // The play-range text of a driver: BlockPlayRange_ns, else BlockPlayRange.
  static std::string PlayRangeText(CJdPkvdFcDriver* driver);
  const PkvdFileData* FileForFrame(int16_t block, int32_t frame) const;
  PkvdFileData* FileForFrame(int16_t block, int32_t frame);
  CJdPkvdFcDriver* DriverAtCurrentPos();
  CJdPkvdFcDriver* DriverForFrameTime(int16_t block, int32_t frame);
  // Puts the value on every file with a driver, dropping each file's failure.
  template <class Set>
  int ForEachFile(Set set);

  bool CheckNames(std::vector<std::string>& list) const;
  bool CheckFilesExist(std::vector<std::string>& list) const;
  bool CheckBlocks(std::vector<std::string>& list) const;
  bool CheckIdentity(std::vector<std::string>& list) const;
  static void AddUniquePath(const std::string& path, std::vector<std::string>& list);

  std::vector<PkvdFileData> files_;
  SBILIST merged_;
  CJdPkvdFcDriver* primary_ = nullptr;
  PkvdFcClientOwner* owner_ = nullptr;
  int status_ = 0;
  // The files whose block lists could not be read at the last merge.
  std::vector<std::string> unreadableLists_;
  ObjectFactory factory_;
};

// The first file of every recording among the paths (CPkvdFcClient::ReduceToRecordings), as the
// file-open step of the application asks for it.
inline void ReduceToFirstRecordingFiles(const std::vector<std::string>& paths, std::vector<std::string>& kept) {
  CPkvdFcClient::ReduceToRecordings(paths, kept);
}

}  // namespace pelmora
