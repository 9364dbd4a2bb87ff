// One scene of a download plan.

#include "pelmora/devdoc/SceneParam.h"

#include <algorithm>
#include <cmath>

#include "common/FrameTime.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DownloadNames.h"
#include "pelmora/shell/StateTexts.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

// The last component of a path ('/' separated).
std::string LastComponent(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Widen(TimeRange& range, const TimeRange& more) {
  range.start = std::min(range.start, more.start);
  range.end = std::max(range.end, more.end);
}

}  // namespace

bool TimeRange::Intersect(const TimeRange& other) {
  const auto valid = [](const TimeRange& r) { return r.start <= r.end || (r.start == 0.0 && r.end == -1.0); };
  if (!valid(*this) || !valid(other)) return false;
  const double from = std::max(start, other.start);
  const double to = std::min(end, other.end);
  if (to < from) return false;
  start = from;
  end = to;
  return true;
}

void InitSaveStateTexts() { FillSaveStateTexts(); }

SceneDefaults& CurrentSceneDefaults() {
  static SceneDefaults defaults;
  return defaults;
}

bool RememberDownloadFolder(const std::string& filePath, bool keepFolder) {
  if (!keepFolder) return false;
  const size_t slash = filePath.rfind('/');
  if (slash == std::string::npos) return false;
  // A file straight below the root keeps the root itself.
  CurrentSceneDefaults().downloadFolder = slash == 0 ? std::string("/") : filePath.substr(0, slash);
  return true;
}


SceneParam::SceneParam(CDevCtlDoc* doc, bool automaticScene) {
  automatic = automaticScene ? 1 : 0;
  InitFromDocument(doc, automaticScene);
}

void SceneParam::InitFromDocument(CDevCtlDoc* doc, bool automaticScene) {
  SetDocument(doc, automaticScene);
  const SceneDefaults& defaults = CurrentSceneDefaults();
  SetSaveFolder(defaults.downloadFolder);
  SetConvType(defaults.convType);
  recordedFrames = FrameRange{};
  saveFrames = FrameRange{};
  startUnset = 0;
  endUnset = 0;
  saveRangeSet = 1;
  AddRecordedRange(TimeRange{kOpenStartTime, kOpenEndTime});
  AddSaveRange(TimeRange{kOpenStartTime, kOpenEndTime});
}

void SceneParam::SetDocument(CDevCtlDoc* doc, bool automaticScene) {
  if (doc == nullptr) return;
  document = doc;
  documentText = doc->GetDocumentNameText();
  sceneName = doc->GetSceneName();
  cameraTypeText = doc->GetTypeText();
  recordRate = automaticScene ? LeadingDecimal(doc->GetRecRateText()) : doc->GetRecordRateNumber();
  frameSizeValue = doc->GetFrameSizeValue();
  cameraNumber = LeadingDecimal(doc->GetCameraNumberText());
  segmentCount = std::max(1, doc->GetSegmentCount());
  segment = doc->GetCurrentSegment();
  canConvert = doc->CountDownloadOutputTypes() > 1;
  if (!canConvert) convType.type = kTypeRecordedFile;
}

void SceneParam::SetFileName(const std::string& name) {
  fileName = name;
  filePath = JoinPath(targetFolder, name);
}

void SceneParam::RenameTarget(const std::string& name) {
  const std::string sequence = "/" + fileName + "/" + fileName;
  if (!fileName.empty() && filePath.size() > sequence.size() &&
      filePath.compare(filePath.size() - sequence.size(), sequence.size(), sequence) == 0) {
    filePath = filePath.substr(0, filePath.size() - sequence.size()) + "/" + name + "/" + name;
    fileName = name;
    return;
  }
  SetFileName(name);
}

void SceneParam::SetSaveFolder(const std::string& path) {
  targetFolder = path;
  if (targetFolder.size() > 1 && targetFolder.back() == '/') targetFolder.pop_back();
  folderName = LastComponent(targetFolder);
}

void SceneParam::SetConvType(const FCTypeParam& type) {
  convType = type;
  if (!canConvert) convType.type = kTypeRecordedFile;
}

void SceneParam::SetConvTypeCode(int type) { convType.type = canConvert ? type : kTypeRecordedFile; }

std::string SceneParam::GetFirstImagePath(const std::string& imageExtension) const {
  if (!IsImageSequenceType(convType.type)) return filePath;
  return FirstImagePath(filePath, imageExtension);
}

std::string SceneParam::GetStatusText() const {
  const std::vector<std::string>& texts = SaveStateTexts();
  return status >= 0 && status < static_cast<int>(texts.size()) ? texts[static_cast<size_t>(status)] : std::string();
}

std::string SceneParam::GetProgressText() const {
  switch (progress) {
    case 100: return LoadString(633);
    case 0: return LoadString(552);
    case -1: return LoadString(273);
    case -2: return LoadString(274);
    default: return std::to_string(progress) + " %";
  }
}

SceneNameFields SceneParam::NameFields() const {
  SceneNameFields fields;
  fields.sceneName = sceneName;
  fields.cameraNumber = cameraNumber;
  fields.segment = segment;
  fields.segmentCount = segmentCount;
  fields.automatic = automatic != 0;
  fields.fileName = fileName;
  fields.targetFolder = targetFolder;
  return fields;
}

FcSceneSource SceneParam::ConversionSource(FcSourceDocument* source) const {
  FcSceneSource out;
  out.document = source;
  out.filePath = filePath;
  out.frameRate = recordRate;
  out.blockList = blocks;
  out.beginFrame = saveFrames.start;
  out.endFrame = saveFrames.end;
  out.beginTime = saveRange.start;
  out.endTime = saveRange.end;
  return out;
}

std::string SceneParam::MakeBaseName(const std::string& prefix) const { return pelmora::MakeBaseName(NameFields(), prefix); }

std::string SceneParam::BaseNameFromFileName(const std::string& prefix) const {
  return pelmora::BaseNameFromFileName(NameFields(), prefix);
}

std::string SceneParam::GetBaseName(const std::string& prefix, bool regenerate) const {
  return pelmora::GetBaseName(NameFields(), prefix, regenerate);
}

std::string SceneParam::MakeFileName(int type, const std::string& prefix, int64_t sequence, bool regenerate) const {
  return pelmora::MakeFileName(NameFields(), type, prefix, sequence, regenerate);
}

void SceneParam::MakeDownloadPath(int type, const std::string& prefix, int64_t sequence, bool regenerate, bool renew) {
  if (!checked) return;
  const DownloadTarget target = MakeDownloadTarget(NameFields(), type, prefix, sequence, regenerate, renew);
  SetConvTypeCode(type);
  fileName = target.fileName;
  filePath = target.filePath;
}

int64_t SceneParam::NextSequenceNumber(int type, const std::string& prefix, bool regenerate) const {
  return pelmora::NextSequenceNumber(NameFields(), type, prefix, regenerate);
}

void SceneParam::AssignNextFileName(const std::string& prefix) {
  MakeDownloadPath(convType.type, prefix, NextSequenceNumber(convType.type, prefix, true), true, true);
}

namespace {

// The path with its file name changed from `oldName` to `newName`. An image sequence lives in a
// folder of its own name (folder/name/name): that folder takes the new name too, or a renamed
// download would write into the folder of the one it was renamed from.
std::string RenamedFilePath(const std::string& path, const std::string& oldName, const std::string& newName) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return newName;
  std::string folder = path.substr(0, slash);
  const size_t parentSlash = folder.rfind('/');
  const size_t parentAt = parentSlash == std::string::npos ? 0 : parentSlash + 1;
  if (!oldName.empty() && path.compare(slash + 1, std::string::npos, oldName) == 0 &&
      folder.compare(parentAt, std::string::npos, oldName) == 0)
    folder = folder.substr(0, parentAt) + newName;
  return folder + "/" + newName;
}

}  // namespace

int SceneParam::SetNamePrefix(const std::string& prefix) {
  if (prefix.empty()) return 0;
  std::string old;
  const std::string oldName = fileName;
  fileName = ReplaceNamePrefix(fileName, SafeNameComponent(prefix), old);
  filePath = RenamedFilePath(filePath, oldName, fileName);
  return 1;
}

int SceneParam::RemoveNamePrefix(const std::string& prefix) {
  const std::string head = prefix + "_";
  if (fileName.compare(0, head.size(), head) == 0) {
    const std::string oldName = fileName;
    fileName.erase(0, head.size());
    const size_t slash = filePath.rfind('/');
    const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    if (filePath.compare(nameAt, std::string::npos, oldName) == 0) filePath = RenamedFilePath(filePath, oldName, fileName);
    else if (filePath.compare(nameAt, head.size(), head) == 0) filePath.erase(nameAt, head.size());
  }
  return 1;
}

void SceneParam::ResetSaveRange() {
  saveRanges.clear();
  saveFrames = FrameRange{};
  saveRangeSet = 0;
  startUnset = 0;
  endUnset = 0;
}

bool SceneParam::GetRecordedRange(int index, TimeRange& range) const {
  if (index < 0 || index >= static_cast<int>(recordedRanges.size())) return false;
  range = recordedRanges[static_cast<size_t>(index)];
  return true;
}

void SceneParam::SetSaveStart(double time, int mark) {
  saveRange.start = time;
  startMark = mark;
  saveRangeSet = 1;
  if (time == kOpenStartTime && startUnset == 0) startUnset = 1;
  if (recordRate > 0) saveFrames.start = SecondsToFrame(blocks, recordRate, time);
}

void SceneParam::SetSaveEnd(double time, int mark) {
  saveRange.end = time;
  endMark = mark;
  saveRangeSet = 1;
  if (time == kOpenEndTime && endUnset == 0) endUnset = 1;
  if (recordRate > 0) saveFrames.end = SecondsToFrame(blocks, recordRate, time);
}

void SceneParam::SetSaveRange(bool timeBased, double start, double end) {
  TimeRange recorded = recordedRange;
  if (!timeBased) {
    recorded.start = recordedRange.start == kOpenStartTime ? kOpenStartTime : recordedFrames.start;
    recorded.end = recordedRange.end == kOpenEndTime ? kOpenEndTime : recordedFrames.end;
  }
  double from = std::max(start, recorded.start);
  double to = std::min(end, recorded.end);
  int markStart = 0, markEnd = 0;
  if (from <= to) {
    markStart = start < recorded.start ? 1 : 0;
    markEnd = end > recorded.end ? 1 : 0;
  } else {
    from = to = end < recorded.start ? recorded.start : recorded.end;
  }
  if (start == kOpenStartTime) {
    from = kOpenStartTime;
    markStart = 0;
  }
  if (end == kOpenEndTime) {
    to = kOpenEndTime;
    markEnd = 0;
  }
  if (!timeBased) {
    if (from != kOpenStartTime) from = FrameToSecondsInList(blocks, recordRate, static_cast<int32_t>(from));
    if (to != kOpenEndTime) to = FrameToSecondsInList(blocks, recordRate, static_cast<int32_t>(to));
  }
  SetSaveStart(from, markStart);
  SetSaveEnd(to, markEnd);
}

void SceneParam::AddRecordedRange(const TimeRange& range) {
  if (recordedRanges.empty()) {
    recordedRange = range;
  } else {
    Widen(recordedRange, range);
  }
  recordedRanges.push_back(range);
}

void SceneParam::AddSaveRange(const TimeRange& range) {
  if (saveRanges.empty()) {
    saveRange = range;
  } else {
    Widen(saveRange, range);
  }
  saveRanges.push_back(range);
}

void SceneParam::SetRecordedFrames(int32_t start, int32_t end) {
  if (recordedFrames.start == 0 && recordedFrames.end == -1) {
    recordedFrames = FrameRange{start, end};
  } else {
    recordedFrames.start = std::min(recordedFrames.start, start);
    recordedFrames.end = std::max(recordedFrames.end, end);
  }
}

void SceneParam::SetSaveFrames(int32_t start, int32_t end) {
  if (saveFrames.start == 0 && saveFrames.end == -1) {
    saveFrames = FrameRange{start, end};
  } else {
    saveFrames.start = std::min(saveFrames.start, start);
    saveFrames.end = std::max(saveFrames.end, end);
  }
}

int64_t SceneParam::CountSaveFrames(int sourceRate, int outputRate) const {
  const double factor =
      (outputRate > 0 && outputRate < sourceRate) ? static_cast<double>(outputRate) / sourceRate : 1.0;
  const int count = blocks.kind == SBILIST::kMultiTrigger ? blocks.GetCount() : std::min(1, blocks.GetCount());
  int64_t sum = 0;
  for (int i = 0; i < count; ++i) {
    int32_t first = 0, last = -1;
    if (!ClipToBlockFrames(blocks, i, saveFrames.start, saveFrames.end, first, last)) continue;
    const auto scaledFirst = static_cast<int64_t>(std::trunc(first * factor));
    const auto scaledLast = static_cast<int64_t>(std::trunc(last * factor));
    sum += scaledLast - scaledFirst + 1;
  }
  return sum;
}

}  // namespace pelmora
