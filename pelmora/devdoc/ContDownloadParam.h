#pragma once
// A download plan: the scenes of every camera taking part in one download, their shared
// "-N" number, folder and name prefix, duplicate names marked, and the collective range.

#include <string>
#include <vector>

#include "pelmora/devdoc/SceneParam.h"

namespace pelmora {

class ContDownloadParam {
 public:
  ContDownloadParam(std::string folder, int mode) : downloadFolder(std::move(folder)), mode(mode) {}
  ContDownloadParam(const ContDownloadParam&) = default;
  ContDownloadParam& operator=(const ContDownloadParam&) = default;
  virtual ~ContDownloadParam() = default;

  int GetSceneCount() const { return static_cast<int>(scenes.size()); }
  SceneParam& GetScene(int index) { return scenes.at(static_cast<size_t>(index)); }
  const SceneParam& GetScene(int index) const { return scenes.at(static_cast<size_t>(index)); }
  int AddScene(const SceneParam& scene);
  // Copies of the scenes that have a document.
  void SetScenes(const std::vector<SceneParam>& list);
  void ClearScenes();
  void DetachDocuments();
  std::string GetBarText() const { return barText; }

  int CountCheckedScenes() const;
  // Also marks the plan active when a scene is checked.
  int CountCheckedScenesAndMark();
  int CountScenesWithStatus(int status) const;
  bool HasNoSavingScene() const;
  std::string GetFirstCheckedFolder() const;

  // Collective range in seconds, applied to every checked scene.
  void SetCollectiveRange(double start, double end, bool timeBased);
  // Collective range given in frames when not rangesAsTimes (FRAME_DISP off): each checked
  // scene takes it in seconds, at the reference rate alone (byRateOnly) or through its block
  // list at its own record rate; the open markers stay open. In seconds otherwise.
  void SetCollectiveRange(double start, double end, int referenceRate, bool byRateOnly, bool rangesAsTimes);
  bool GetCollectiveRange(double& start, double& end) const;
  // Collective start and end := the union of the scenes' save ranges; false without scenes.
  bool UpdateCollectiveFromScenes();
  bool ComputeCollectiveRange() { return UpdateCollectiveFromScenes(); }

  // The union of the scenes' recorded ranges: in seconds when rangesAsTimes (FRAME_DISP),
  // else frame numbers (the unset values while no scene has frames). False without scenes.
  bool GetUnionRange(bool rangesAsTimes, double& start, double& end) const;
  // The scene's rangeIndex-th recorded range; with rangesAsTimes narrowed to its save range.
  // True when the recorded and save ranges (times or frames) meet.
  bool GetSceneRange(int index, int rangeIndex, bool rangesAsTimes, TimeRange& range) const;
  // The first scene of the document at its current segment; null when none.
  SceneParam* FindSceneOfDocumentSegment(CDevCtlDoc* document);
  // The camera id of the first scene of the document's camera; -1 when none.
  int FindCameraOfDocument(const CDevCtlDoc* document) const;
  // Marks done every scene of the document's camera id; nothing for a camera without a scene.
  void MarkCameraDone(const CDevCtlDoc* document);
  // scene := the first checked scene of the document's camera (null when none, and always
  // null while the plan is not active). True when no scene of the plan is checked (and
  // while the plan is not active).
  bool FindCheckedSceneOfCamera(SceneParam*& scene, const CDevCtlDoc* document);
  // The index of the first scene of this document at its current segment, camera number
  // and camera id; -1 when none or while the plan is not active.
  int FindSceneOfDocument(CDevCtlDoc* document) const;
  // The same index plus one; 0 for none.
  int FindSceneOfDocumentFromOne(CDevCtlDoc* document) const { return FindSceneOfDocument(document) + 1; }

  void SetNamePrefix(const std::string& prefix);
  // The largest next "-N" number of every scene over the types of the checked scenes (or
  // all five download types); -1 when no scene is checked.
  int64_t NextSequenceNumber(int type, const std::string& prefix, bool regenerate, bool allTypes) const;
  // One "-N" number shared by every checked scene of the download.
  void AssignFileNames(const std::string& prefix, bool renew);
  // Places every scene in folder under a numbered name prefix; returns the prefix.
  std::string SetSaveFolder(const std::string& folder, const std::string& name, const std::string& extension,
                            bool keepBase);
  // Scene indices in download order: JD cameras, QV5, other QV, WK, then VOKA Eye cameras,
  // each camera id once (by its first checked scene); scenes of other cameras never enter.
  void BuildCameraOrder(std::vector<int>& indices) const;
  // The same without the scenes marked done.
  void GetPendingCameraOrder(std::vector<int>& indices) const;
  void ClearDoneMarks();

  // The first later scene (from 0 for -1) whose normalised name equals that of name; -1.
  int FindSceneByFileName(const std::string& name, int from) const;
  // Later scenes that repeat an earlier name get a duplicate mark.
  void ResolveDuplicateNames();
  // The same, and then every scene whose target is on the disk already gets the mark too, until
  // its name is free (for names that carry no number of their own, such as a loop cycle's).
  void AvoidExistingTargets();
  // The most marks a name is given before it is left as it is.
  static constexpr int kMaxDuplicateMarks = 1000;

  double collectiveStart = 0.0;
  double collectiveEnd = 0.0;
  std::string downloadFolder;
  int mode = 1;
  std::string folderName;
  int collectiveSet = 0;
  std::vector<SceneParam> scenes;
  int planActive = 0;
  int downloadCount = 1;
  std::string barText;
  std::string waveFilePath;  // the waveform data saved beside a USB save

 private:
  // Whether a scene other than `except` has the same normalised name.
  bool IsNameTaken(const std::string& name, int except) const;
};

// Whether two documents stand for the same camera (one download unit): the same document,
// two QV-series cameras with equal camera ids in their table entries, two JD-series cameras,
// or two VOKA Eye cameras.
bool IsSameCamera(const CDevCtlDoc& a, const CDevCtlDoc& b);

// The scene's next file name in folder (numbered unless keepBase).
std::string MakeSceneFileName(const SceneParam& scene, const std::string& folder, const std::string& prefix,
                              bool keepBase, bool renew);
// The scene's name with prefix, renumbered when a file of that name exists.
std::string MakeUniqueSceneFileName(const SceneParam& scene, const std::string& prefix, bool keepBase);
void PlaceSceneInFolder(SceneParam& scene, const std::string& folder, const std::string& prefix, bool keepBase);

}  // namespace pelmora
