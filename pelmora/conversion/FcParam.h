#pragma once
// Format-conversion jobs: FCParam (one job: its source, recorded span, the range to convert as
// frames and as times, the output type, folder and name, its state and block list) and
// ContFCParams (the job list of the format-conversion window, with a common job holding what
// was last applied to every ticked job), and the range checks that tell per block how a
// requested range relates to the recording.

#include <cstdint>
#include <string>
#include <vector>

#include "common/BlockList.h"
#include "common/FramePos.h"
#include "common/RangeCheckValues.h"
#include "common/datetime.h"
#include "pelmora/settings/FcTypeParam.h"
#include "pelmora/settings/GeneralOptions.h"
#include "platform/window/MessageTarget.h"

namespace pelmora {

// Range frames of a job meaning "from the first" and "to the last".
inline constexpr int32_t kRangeFromFirst = INT32_MIN;
inline constexpr int32_t kRangeToLast = INT32_MAX;

// What a job reads of its source document.
class FcSourceDocument {
 public:
  virtual ~FcSourceDocument() = default;
  virtual std::string GetPathName() const = 0;
  virtual int GetFrameRate() const = 0;
  virtual SBILIST GetBlockList() const = 0;
  virtual FramePos GetFirstPos() const = 0;
  virtual FramePos GetLastPos() const = 0;
  virtual FramePos GetRangeStartPos() const = 0;
  virtual FramePos GetRangeEndPos() const = 0;
  virtual std::string GetTriggerText() const = 0;
  // Texts and a number the document supplies for the job list, carried unchanged.
  virtual std::string GetSourceText1() const { return {}; }
  virtual std::string GetSourceText2() const { return {}; }
  virtual int32_t GetSourceValue() const { return 0; }
};

// What the job builder reads of a recorded scene of a camera document (the download plan's
// scene fills it).
struct FcSceneSource {
  FcSourceDocument* document = nullptr;
  std::string filePath;
  int frameRate = 0;
  SBILIST blockList;
  int32_t beginFrame = 0;
  int32_t endFrame = 0;
  double beginTime = kUnsetBeginTime;
  double endTime = kUnsetEndTime;
  int32_t value = 0;
};

// The application settings a job reads.
struct FcJobSettings {
  ConversionSettings conversion;  // the output type
  std::string outputFolder;       // the conversion output folder
  bool rangesAsTimes = false;     // [OPTION] FRAME_DISP = 1
};

class FCParam {
 public:
  FCParam() = default;
  // The defaults, then path and frame rate from the document; in mode 1 also the span and the
  // range; then its trigger text and the output type of the settings.
  FCParam(FcSourceDocument* document, int mode, const FcJobSettings& settings);
  FCParam(const FCParam&) = default;
  FCParam& operator=(const FCParam&) = default;
  virtual ~FCParam() = default;

  void InitFromScene(const FcSceneSource& scene, const FcJobSettings& settings);
  void SetSpanFromDocument(const FcSourceDocument& document, bool withRange);

  void SetFirstFrame(int32_t frame);
  void SetLastFrame(int32_t frame);
  void SetRangeBeginFrame(int32_t frame);
  void SetRangeEndFrame(int32_t frame);
  void SetRangeBeginTime(double time, int32_t status);
  void SetRangeEndTime(double time, int32_t status);
  void SetSourcePath(const std::string& path);
  void SetOutputFolder(const std::string& folder);
  void SetSaveName(const std::string& name) { saveName = name; }

  const std::string& GetSourceName() const { return sourceName; }
  const std::string& GetSaveName() const { return saveName; }
  const std::string& GetOutputFolder() const { return outputFolder; }
  const std::string& GetFolderName() const { return folderName; }
  std::string GetStateText() const;
  std::string GetExtension() const;
  std::string GetOutputPath() const;
  // For a sequence type: the output path, '/' and "<save name>_%08ld.<extension>" of n.
  std::string GetFrameFileName(long n) const;
  bool IsSequenceType() const;

  // Frames and times of the job (through the block list for burst recordings).
  double FrameToTime(int32_t frame, int rate) const;
  int32_t TimeToFrame(double time, int rate) const;
  int64_t CountFramesToConvert() const;
  bool RangeInsideBlocks() const;
  bool CheckRange(double begin, double end, bool rangesAsTimes, SceneRangeSts& result) const;
  // Moves the ends of a range that fall between this job's blocks (of a burst recording) onto
  // them; `which`: 0 both ends, 1 the begin, 2 the end. True when no end moved.
  bool SnapRangeToBlocks(double& begin, double& end, bool times, int which) const;
  // Rebuilds the save name after a change of type or folder.
  void MakeOutputName();
  // A range was applied to the job through the job list: over a recording of several blocks
  // that each count their own frames, the range becomes every block's (range mode 1).
  void NoteRangeApplied();

  FcSourceDocument* sourceDocument = nullptr;  // not owned
  int32_t ticked = 1;
  std::string sourcePath;
  std::string sourceName;
  int32_t frameRate = 0;
  int32_t firstFrame = 0, lastFrame = 0;
  double firstTime = 0, lastTime = 0;
  int32_t rangeBeginFrame = 0, rangeEndFrame = 0;
  double rangeBeginTime = 0, rangeEndTime = 0;
  int32_t beginStatus = 0, endStatus = 0;  // 0 as requested, 1 moved, 2 outside
  // 1: the range is each block's (every block converts it); otherwise one range from the
  // first block's begin to the last block's end.
  int32_t rangeMode = 0;
  FCTypeParam type;
  std::string saveName;
  std::string outputFolder;
  std::string folderName;
  int32_t state = 0;
  SBILIST blockList;
  std::string sourceText1, sourceText2;
  int32_t sourceValue = 0;
  int32_t rangeApplied = 0;
  double requestedBegin = kUnsetBeginTime;
  double requestedEnd = kUnsetEndTime;
  std::string triggerText;
};

// Job states and their texts.
enum FcJobState : int32_t {
  kJobNotConverting = 0,
  kJobConverting = 1,
  kJobFinished = 2,
  kJobFailed = 3,
  kJobStopped = 4,
  kJobInvalidRange = 5,
};
// Loads the six state texts once from the program's texts (ConversionText); GetStateText
// loads them on first use.
void LoadStateTexts();

class ContFCParams {
 public:
  ContFCParams() = default;
  ContFCParams(const ContFCParams&) = default;
  ContFCParams& operator=(const ContFCParams&) = default;
  virtual ~ContFCParams() = default;

  void ClearList();
  int GetCount() const { return static_cast<int>(jobs.size()); }
  FCParam& JobAt(int index);  // index below GetCount

  bool GetAppliedRange(double& begin, double& end) const;
  bool GetAppliedType(FCTypeParam& type) const;
  bool GetAppliedFolder(std::string& folder) const;
  bool GetAppliedFolderName(std::string& name) const;
  // The smallest first and largest last position of the ticked jobs, as times or frames.
  void GetTickedSpan(double& first, double& last) const;
  void ApplyRange(double begin, double end);
  void ApplyType(const FCTypeParam& type);
  void ApplyFolder(const std::string& folder);
  // False when the range of a ticked job leaves a block; the failing jobs are listed.
  bool CheckRanges(double begin, double end, std::vector<SceneRangeSts>& failures) const;

  platform::window::TargetRef notify;  // receives the conversion notifications
  int32_t rangeApplied = 0;
  int32_t typeApplied = 0;
  int32_t folderApplied = 0;
  bool rangesAsTimes = false;  // [OPTION] FRAME_DISP
  FCParam common;
  std::vector<FCParam> jobs;
};

}  // namespace pelmora
