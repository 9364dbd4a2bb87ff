#pragma once
// One scene of a download plan: which recorded scene of a camera is saved, over which range,
// under which name and in which folder. A value type, copied into and out of the plan.

#include <cstdint>
#include <string>
#include <vector>

#include "common/BlockList.h"
#include "pelmora/conversion/FcParam.h"
#include "pelmora/devdoc/SceneFileNames.h"
#include "pelmora/settings/FcTypeParam.h"

namespace pelmora {

class CDevCtlDoc;

// A range in seconds.
struct TimeRange {
  double start = 0.0;
  double end = 0.0;
  // A range is valid when start <= end, and so is the unset range {0, -1}. False, this range
  // unchanged, when either range is invalid or they do not meet; else this range becomes their
  // common part.
  bool Intersect(const TimeRange& other);
};

// Save states a scene's status indexes.
enum SceneSaveState : int { kSceneUnsaved = 0, kSceneSaving = 1, kSceneSaved = 2, kSceneFailed = 3, kSceneCancelled = 4 };

// The download folder and output type the application gives a new scene.
struct SceneDefaults {
  std::string downloadFolder;
  FCTypeParam convType;
};
// The program's current defaults; the application keeps them up to date.
SceneDefaults& CurrentSceneDefaults();
// A download the user started saves into the file: with keepFolder (the option
// SAVE_SELECT_FOLDER_PATH) its folder becomes the default download folder. True when the
// default changed; a path without a folder leaves it as it was.
bool RememberDownloadFolder(const std::string& filePath, bool keepFolder);

// Fills the program's save-state texts (SaveStateTexts of the shell) from the string table.
// Called once at start, before any document exists.
void InitSaveStateTexts();

class SceneParam {
 public:
  SceneParam() = default;
  // A scene of the document's current segment at the program's defaults (InitFromDocument).
  SceneParam(CDevCtlDoc* document, bool automatic);
  SceneParam(const SceneParam&) = default;
  SceneParam& operator=(const SceneParam&) = default;
  virtual ~SceneParam() = default;

  // --- binding to a camera document ---
  // SetDocument, then the program's download folder and output type, the frames reset and
  // the whole recording as recorded and save range.
  void InitFromDocument(CDevCtlDoc* doc, bool automaticScene);
  // Keeps the document and copies what the names and ranges need from it: its texts, title,
  // rate, frame size, camera number, segment count (at least 1) and current segment. A camera
  // that cannot convert while downloading is given the recorded-file type. Nothing for null.
  void SetDocument(CDevCtlDoc* doc, bool automaticScene);

  // --- names and paths ---
  std::string GetName() const { return sceneName; }
  std::string GetFileName() const { return fileName; }
  std::string GetSaveFolder() const { return targetFolder; }
  std::string GetFilePath() const { return filePath; }
  std::string GetFolderName() const { return folderName; }
  // file name := name; file path := target folder + "/" + name.
  void SetFileName(const std::string& name);
  void SetFilePath(const std::string& path) { filePath = path; }
  // The name only; the path is left as it is.
  void SetFileNameOnly(const std::string& name) { fileName = name; }
  // Another name for the same target: the name takes the old one's place in the path, both
  // places of an image sequence's folder/name/name; any other path becomes target folder + "/" +
  // name.
  void RenameTarget(const std::string& name);
  // Target folder without one trailing '/'; folder name its last component.
  void SetSaveFolder(const std::string& path);
  void SetOutputFolder(const std::string& folder) { SetSaveFolder(folder); }
  // The conversion type, forced to the recorded file when the camera cannot convert.
  void SetConvType(const FCTypeParam& type);
  void SetConvTypeCode(int type);
  // The first file written: the path itself for file types, the first image of a sequence.
  std::string GetFirstImagePath(const std::string& imageExtension) const;
  std::string GetStatusText() const;
  std::string GetProgressText() const;

  std::string MakeBaseName(const std::string& prefix) const;
  std::string BaseNameFromFileName(const std::string& prefix) const;
  std::string GetBaseName(const std::string& prefix, bool regenerate) const;
  std::string MakeFileName(int type, const std::string& prefix, int64_t sequence, bool regenerate) const;
  // Nothing for an unchecked scene; else the type, the name and the path of the download.
  void MakeDownloadPath(int type, const std::string& prefix, int64_t sequence, bool regenerate, bool renew);
  int64_t NextSequenceNumber(int type, const std::string& prefix, bool regenerate) const;
  // The output name and the next free "-N" number of the name, as the downloads number them.
  std::string MakeName(int type, const std::string& prefix, int64_t number, bool regenerate) const {
    return MakeFileName(type, prefix, number, regenerate);
  }
  int64_t NextFreeNumber(int type, const std::string& prefix, bool regenerate) const {
    return NextSequenceNumber(type, prefix, regenerate);
  }
  void AssignNextFileName(const std::string& prefix);
  // prefix + "_" + the name after its first '_'; 0 and nothing changed for an empty prefix.
  int SetNamePrefix(const std::string& prefix);
  // Removes a leading prefix + "_" from the name and the path's name.
  int RemoveNamePrefix(const std::string& prefix);

  // --- save range ---
  void ResetSaveRange();
  bool GetRecordedRange(int index, TimeRange& range) const;
  void SetSaveStart(double time, int mark);
  void SetSaveEnd(double time, int mark);
  // The requested range narrowed to the recorded one (times, or frames as doubles when not
  // time based); a request beside the recording collapses to its nearer edge.
  void SetSaveRange(bool timeBased, double start, double end);
  void ReapplySaveRange(bool timeBased) { SetSaveRange(timeBased, saveRange.start, saveRange.end); }
  void AddRecordedRange(const TimeRange& range);
  void AddSaveRange(const TimeRange& range);
  void SetRecordedFrames(int32_t start, int32_t end);
  void SetSaveFrames(int32_t start, int32_t end);
  // Frames the save writes, scaled to a lower output rate, over the blocks it meets.
  int64_t CountSaveFrames(int sourceRate, int outputRate) const;

  // The parts the file-name rule reads.
  SceneNameFields NameFields() const;
  // What the conversion job builder reads of this scene: its target, rate, blocks and save
  // range (frames and seconds), with the document the recording is read from.
  FcSceneSource ConversionSource(FcSourceDocument* source) const;

  CDevCtlDoc* document = nullptr;  // not owned; null after the plan detaches documents
  std::string documentText;
  SBILIST blocks;
  int checked = 1;
  std::string sceneName;
  std::string cameraTypeText;
  int cameraNumber = 0;
  int segment = 1;
  int segmentCount = 1;
  int blockCount = 1;
  std::string fileName;
  std::string filePath;
  int status = kSceneUnsaved;
  std::string folderName;
  std::string targetFolder;
  int recordRate = 0;
  int frameSizeValue = 0;
  uint8_t saveRangeSet = 0;
  int startUnset = 0;
  int endUnset = 0;
  int done = 0;
  int automatic = 0;
  int progress = 0;
  int cameraId = -1;
  std::string spareText;
  std::vector<TimeRange> recordedRanges;
  std::vector<TimeRange> saveRanges;
  TimeRange recordedRange;
  TimeRange saveRange;
  FrameRange recordedFrames;
  FrameRange saveFrames;
  int startMark = 0;
  int endMark = 0;
  int usbSaveState = 1;
  int usbSaveValue2 = 0;
  int64_t totalFrames = 0;  // frames the camera saves (USB save)
  std::string downloadableFramesText = "---";
  int mediaState = 0;
  int overwrite = 0;
  FCTypeParam convType;
  // Whether the camera converts while downloading; without, every type becomes the recorded file.
  bool canConvert = true;
};

}  // namespace pelmora
