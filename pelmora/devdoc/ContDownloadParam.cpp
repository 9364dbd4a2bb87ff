// A download plan.

#include "pelmora/devdoc/ContDownloadParam.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/CameraTable.h"
#include "common/FrameTime.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DownloadNames.h"
#include "pelmora/devdoc/SceneFileNames.h"

namespace pelmora {

int ContDownloadParam::AddScene(const SceneParam& scene) {
  scenes.push_back(scene);
  return GetSceneCount() - 1;
}

void ContDownloadParam::SetScenes(const std::vector<SceneParam>& list) {
  scenes.clear();
  for (const SceneParam& scene : list)
    if (scene.document) scenes.push_back(scene);
}

void ContDownloadParam::ClearScenes() {
  scenes.clear();
  planActive = 0;
}

void ContDownloadParam::DetachDocuments() {
  for (SceneParam& scene : scenes) scene.document = nullptr;
}

int ContDownloadParam::CountCheckedScenes() const {
  return static_cast<int>(std::count_if(scenes.begin(), scenes.end(), [](const SceneParam& s) { return s.checked != 0; }));
}

int ContDownloadParam::CountCheckedScenesAndMark() {
  const int count = CountCheckedScenes();
  if (count != 0) planActive = 1;
  return count;
}

int ContDownloadParam::CountScenesWithStatus(int status) const {
  return static_cast<int>(
      std::count_if(scenes.begin(), scenes.end(), [status](const SceneParam& s) { return s.status == status; }));
}

bool ContDownloadParam::HasNoSavingScene() const { return CountScenesWithStatus(kSceneSaving) == 0; }

std::string ContDownloadParam::GetFirstCheckedFolder() const {
  for (const SceneParam& scene : scenes)
    if (scene.checked) return scene.targetFolder;
  return {};
}

void ContDownloadParam::SetCollectiveRange(double start, double end, bool timeBased) {
  collectiveStart = start;
  collectiveEnd = end;
  for (SceneParam& scene : scenes)
    if (scene.checked) scene.SetSaveRange(timeBased, start, end);
  collectiveSet = 1;
}

void ContDownloadParam::SetCollectiveRange(double start, double end, int referenceRate, bool byRateOnly,
                                           bool rangesAsTimes) {
  collectiveStart = start;
  collectiveEnd = end;
  for (SceneParam& scene : scenes) {
    if (!scene.checked) continue;
    double from = start, to = end;
    if (!rangesAsTimes) {
      const auto frameOf = [](double value) {
        return static_cast<int32_t>(std::clamp(value, double{INT32_MIN}, double{INT32_MAX}));
      };
      const auto toSeconds = [&](double value) {
        return byRateOnly ? FrameToSeconds(referenceRate, frameOf(value))
                          : FrameToSceneTime(scene.blocks, referenceRate, scene.recordRate, frameOf(value));
      };
      if (from != kOpenStartTime) from = toSeconds(from);
      if (to != kOpenEndTime) to = toSeconds(to);
    }
    scene.SetSaveRange(true, from, to);
  }
  collectiveSet = 1;
}

bool ContDownloadParam::GetCollectiveRange(double& start, double& end) const {
  if (collectiveSet) {
    start = collectiveStart;
    end = collectiveEnd;
  }
  return collectiveSet != 0;
}

bool ContDownloadParam::UpdateCollectiveFromScenes() {
  bool any = false;
  for (const SceneParam& scene : scenes) {
    for (const TimeRange& range : scene.saveRanges) {
      collectiveStart = any ? std::min(collectiveStart, range.start) : range.start;
      collectiveEnd = any ? std::max(collectiveEnd, range.end) : range.end;
      any = true;
    }
  }
  return !scenes.empty();
}

bool ContDownloadParam::GetUnionRange(bool rangesAsTimes, double& start, double& end) const {
  if (scenes.empty()) return false;
  if (rangesAsTimes) {
    start = scenes.front().recordedRange.start;
    end = scenes.front().recordedRange.end;
    for (const SceneParam& scene : scenes) {
      start = std::min(start, scene.recordedRange.start);
      end = std::max(end, scene.recordedRange.end);
    }
    return true;
  }
  FrameRange frames;
  for (const SceneParam& scene : scenes) {
    const FrameRange& f = scene.recordedFrames;
    if (f.start == 0 && f.end == -1) continue;
    if (frames.start == 0 && frames.end == -1) {
      frames = f;
    } else {
      frames.start = std::min(frames.start, f.start);
      frames.end = std::max(frames.end, f.end);
    }
  }
  if (frames.start == 0 && frames.end == -1) {
    start = kOpenStartTime;
    end = kOpenEndTime;
  } else {
    start = frames.start;
    end = frames.end;
  }
  return true;
}

bool ContDownloadParam::GetSceneRange(int index, int rangeIndex, bool rangesAsTimes, TimeRange& range) const {
  if (index < 0 || index >= GetSceneCount()) return false;
  const SceneParam& scene = scenes[static_cast<size_t>(index)];
  if (!scene.GetRecordedRange(rangeIndex, range)) return false;
  if (rangesAsTimes) {
    const double from = std::max(range.start, scene.saveRange.start);
    const double to = std::min(range.end, scene.saveRange.end);
    if (range.start > range.end || scene.saveRange.start > scene.saveRange.end || from > to) return false;
    range = TimeRange{from, to};
    return true;
  }
  FrameRange meet = scene.recordedFrames;
  return meet.Intersect(scene.saveFrames);
}

SceneParam* ContDownloadParam::FindSceneOfDocumentSegment(CDevCtlDoc* document) {
  if (!document) return nullptr;
  const int segment = document->GetCurrentSegment();
  for (SceneParam& scene : scenes)
    if (scene.document == document && scene.segment == segment) return &scene;
  return nullptr;
}

bool IsSameCamera(const CDevCtlDoc& a, const CDevCtlDoc& b) {
  if (&a == &b) return true;
  const CTormavexJdtblParam& ea = a.m_tableEntry;
  const CTormavexJdtblParam& eb = b.m_tableEntry;
  if (ea.IsQvSeries() && eb.IsQvSeries()) return ea.cid == eb.cid;
  if (ea.IsJdSeries() && eb.IsJdSeries()) return true;
  return ea.IsVokaModel() && eb.IsVokaModel();
}

int ContDownloadParam::FindCameraOfDocument(const CDevCtlDoc* document) const {
  if (!document) return -1;
  for (const SceneParam& scene : scenes)
    if (scene.document && IsSameCamera(*scene.document, *document)) return scene.cameraId;
  return -1;
}

void ContDownloadParam::MarkCameraDone(const CDevCtlDoc* document) {
  // A document whose camera has no scene here marks nothing: its "no camera" id would
  // otherwise mark every scene still without a camera id (and those cameras would be skipped).
  const bool inPlan = document && std::any_of(scenes.begin(), scenes.end(), [document](const SceneParam& s) {
    return s.document && IsSameCamera(*s.document, *document);
  });
  if (!inPlan) return;
  const int id = FindCameraOfDocument(document);
  for (SceneParam& scene : scenes)
    if (scene.cameraId == id) scene.done = 1;
}

bool ContDownloadParam::FindCheckedSceneOfCamera(SceneParam*& scene, const CDevCtlDoc* document) {
  scene = nullptr;
  if (!planActive) return true;
  for (SceneParam& s : scenes) {
    if (s.checked && s.document && document && IsSameCamera(*s.document, *document)) {
      scene = &s;
      break;
    }
  }
  return CountCheckedScenes() == 0;
}

int ContDownloadParam::FindSceneOfDocument(CDevCtlDoc* document) const {
  if (!planActive || !document) return -1;
  const int segment = document->GetCurrentSegment();
  const int number = LeadingDecimal(document->GetCameraNumberText());
  const int id = FindCameraOfDocument(document);
  for (int i = 0; i < GetSceneCount(); ++i) {
    const SceneParam& s = scenes[static_cast<size_t>(i)];
    if (s.document == document && s.segment == segment && s.cameraNumber == number && s.cameraId == id) return i;
  }
  return -1;
}

void ContDownloadParam::SetNamePrefix(const std::string& prefix) {
  for (SceneParam& scene : scenes) scene.SetNamePrefix(prefix);
  // A prefix put in place of the part before the first underscore can make two names one.
  ResolveDuplicateNames();
}

int64_t ContDownloadParam::NextSequenceNumber(int type, const std::string& prefix, bool regenerate,
                                              bool allTypes) const {
  std::vector<int> types;
  for (const SceneParam& scene : scenes) {
    if (!scene.checked) continue;
    if (allTypes) {
      for (int t : {5, 1, 4, 2, 3}) types.push_back(t);
    } else {
      types.push_back(type);
    }
  }
  if (types.empty()) return -1;
  std::sort(types.begin(), types.end());
  types.erase(std::unique(types.begin(), types.end()), types.end());
  int64_t next = 0;
  for (const SceneParam& scene : scenes)
    for (int t : types) next = std::max(next, scene.NextSequenceNumber(t, prefix, regenerate));
  return next;
}

void ContDownloadParam::AssignFileNames(const std::string& prefix, bool renew) {
  const int64_t next = NextSequenceNumber(0, prefix, true, true);
  for (SceneParam& scene : scenes) scene.MakeDownloadPath(scene.convType.type, prefix, next, true, renew);
  // Names are made from the scene's title, camera number and segment: the heads of one camera
  // report the same number, and would share one file.
  ResolveDuplicateNames();
}

std::string ContDownloadParam::SetSaveFolder(const std::string& folder, const std::string& name,
                                             const std::string& extension, bool keepBase) {
  downloadFolder = folder;
  const std::string prefix = MakeUniqueFileName(folder, name, extension);
  for (SceneParam& scene : scenes) PlaceSceneInFolder(scene, folder, prefix, keepBase);
  std::string trimmed = folder;
  if (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const size_t slash = trimmed.rfind('/');
  folderName = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
  return prefix;
}

void ContDownloadParam::BuildCameraOrder(std::vector<int>& indices) const {
  indices.clear();
  using Test = bool (*)(const CTormavexJdtblParam&);
  const Test passes[] = {
      [](const CTormavexJdtblParam& e) { return e.IsJdSeries(); },
      [](const CTormavexJdtblParam& e) { return e.devType.find("qv5") != std::string::npos; },
      [](const CTormavexJdtblParam& e) { return e.IsQvSeries() && e.devType.find("qv5") == std::string::npos; },
      [](const CTormavexJdtblParam& e) { return e.IsWkSeries(); },
      [](const CTormavexJdtblParam& e) { return e.devType.find("voka") != std::string::npos; },
  };
  for (Test test : passes) {
    for (int i = 0; i < GetSceneCount(); ++i) {
      const SceneParam& scene = scenes[static_cast<size_t>(i)];
      if (!scene.checked || !scene.document) continue;
      CTormavexJdtblParam entry;
      entry.devType = scene.document->GetDeviceText();
      if (!test(entry)) continue;
      const bool listed = std::any_of(indices.begin(), indices.end(), [&](int k) {
        return scenes[static_cast<size_t>(k)].cameraId == scene.cameraId;
      });
      if (!listed) indices.push_back(i);
    }
  }
}

void ContDownloadParam::GetPendingCameraOrder(std::vector<int>& indices) const {
  BuildCameraOrder(indices);
  indices.erase(std::remove_if(indices.begin(), indices.end(),
                               [this](int i) { return scenes[static_cast<size_t>(i)].done != 0; }),
                indices.end());
}

void ContDownloadParam::ClearDoneMarks() {
  for (SceneParam& scene : scenes) scene.done = 0;
}

int ContDownloadParam::FindSceneByFileName(const std::string& name, int from) const {
  const std::string wanted = NormalizeFileName(name);
  const int begin = from < 0 ? 0 : from;
  for (int i = begin; i < GetSceneCount(); ++i) {
    if (i == from) continue;
    if (NormalizeFileName(scenes[static_cast<size_t>(i)].fileName) == wanted) return i;
  }
  return -1;
}

bool ContDownloadParam::IsNameTaken(const std::string& name, int except) const {
  const std::string base = NormalizeFileName(name);
  for (int k = 0; k < GetSceneCount(); ++k)
    if (k != except && NormalizeFileName(scenes[static_cast<size_t>(k)].fileName) == base) return true;
  return false;
}

void ContDownloadParam::ResolveDuplicateNames() {
  // Every later scene repeating a name is marked, and marked again while its new name is
  // still taken, so that three equal names never leave two of them equal.
  // Scenes without a name yet (unchecked ones get none) have nothing to repeat.
  for (int i = 0; i < GetSceneCount(); ++i) {
    if (scenes[static_cast<size_t>(i)].fileName.empty()) continue;
    for (int j = FindSceneByFileName(scenes[static_cast<size_t>(i)].fileName, i); j > i;
         j = FindSceneByFileName(scenes[static_cast<size_t>(i)].fileName, i)) {
      SceneParam& later = scenes[static_cast<size_t>(j)];
      std::string name = MakeDuplicateName(later.fileName);
      while (IsNameTaken(name, j)) name = MakeDuplicateName(name);
      later.RenameTarget(name);
    }
  }
}

void ContDownloadParam::AvoidExistingTargets() {
  ResolveDuplicateNames();
  const auto exists = [](const SceneParam& scene) {
    std::error_code ec;
    if (std::filesystem::exists(scene.filePath, ec)) return true;
    // An image sequence goes into a folder of its name.
    return IsImageSequenceType(scene.convType.type) &&
           std::filesystem::exists(std::filesystem::path(scene.filePath).parent_path(), ec);
  };
  for (int i = 0; i < GetSceneCount(); ++i) {
    SceneParam& scene = scenes[static_cast<size_t>(i)];
    if (scene.fileName.empty()) continue;
    for (int tries = 0; exists(scene) && tries < kMaxDuplicateMarks; ++tries) {
      std::string name = MakeDuplicateName(scene.fileName);
      while (IsNameTaken(name, i)) name = MakeDuplicateName(name);
      scene.RenameTarget(name);
    }
  }
}

std::string MakeSceneFileName(const SceneParam& scene, const std::string& folder, const std::string& prefix,
                              bool keepBase, bool renew) {
  SceneParam copy = scene;
  copy.SetSaveFolder(folder);
  const int type = copy.convType.type;
  const int64_t next = copy.NextSequenceNumber(type, prefix, !keepBase);
  copy.MakeDownloadPath(type, prefix, next, !keepBase, renew);
  return copy.fileName;
}

std::string MakeUniqueSceneFileName(const SceneParam& scene, const std::string& prefix, bool keepBase) {
  SceneParam copy = scene;
  if (!prefix.empty()) copy.SetNamePrefix(prefix);
  std::error_code error;
  if (!copy.filePath.empty() && std::filesystem::exists(copy.filePath, error))
    return MakeSceneFileName(scene, scene.targetFolder, prefix, keepBase, true);
  return copy.fileName;
}

void PlaceSceneInFolder(SceneParam& scene, const std::string& folder, const std::string& prefix, bool keepBase) {
  scene.filePath = JoinPath(folder, scene.fileName);
  scene.SetSaveFolder(folder);
  const std::string name = MakeUniqueSceneFileName(scene, prefix, keepBase);
  scene.fileName = name;
  scene.filePath = JoinPath(folder, name);
}

}  // namespace pelmora
