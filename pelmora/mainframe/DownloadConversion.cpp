#include "pelmora/mainframe/DownloadConversion.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/docview/LuvexDoc.h"

namespace pelmora {

std::string DownloadBindingKey(const std::string& cameraName, const std::string& deviceText, int node) {
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "_%d", node);
  return cameraName + "_" + deviceText + suffix;
}

std::string DownloadBindingKey(const FCParam& job) {
  return DownloadBindingKey(job.sourceText1, job.sourceText2, job.sourceValue);
}

void FillDownloadKey(FCParam& job, const CDevCtlDoc& doc, int node) {
  job.sourceText1 = doc.m_tableEntry.name;
  job.sourceText2 = doc.GetDeviceText();
  job.sourceValue = node;
}

CDownloadConversion::CDownloadConversion(DownloadConversionHosts hosts) : hosts_(std::move(hosts)) {}

CDownloadConversion::~CDownloadConversion() = default;

void CDownloadConversion::SetConversionSetA(const ContFCParams& params) {
  setA_ = params;
  setAPending_ = true;
}

void CDownloadConversion::SetConversionSetB(const ContFCParams& params) {
  setB_ = params;
  setBPending_ = true;
}

bool CDownloadConversion::BindDownloadedFile(const std::string& cameraName, const std::string& deviceText, int node,
                                             const std::string& path) {
  if (!setAPending_ || setA_.jobs.empty()) return false;
  const std::string key = DownloadBindingKey(cameraName, deviceText, node);
  for (FCParam& job : setA_.jobs) {
    if (job.ticked == 0 || DownloadBindingKey(job) != key) continue;
    job.SetSourcePath(path);
    return true;
  }
  return false;
}

bool CDownloadConversion::BindDownloadedFile(const CDevCtlDoc& doc, int node, const std::string& path) {
  return BindDownloadedFile(doc.m_tableEntry.name, doc.GetDeviceText(), node, path);
}

CLuvexDoc* CDownloadConversion::BoundDocument(int index) const {
  return index >= 0 && index < static_cast<int>(bound_.size()) ? bound_[static_cast<size_t>(index)] : nullptr;
}

bool CDownloadConversion::RegisterConversionScene(const CDevCtlDoc& doc, const SceneParam& scene) {
  const bool configured = (setAPending_ && !setA_.jobs.empty()) || (setBPending_ && !setB_.jobs.empty());
  if (!configured) return false;
  // The parts are kept apart: camera 1 segment 12 and camera 11 segment 2 are two scenes.
  const std::string key = doc.m_tableEntry.cid + "_" + std::to_string(scene.cameraNumber) + "_" +
                          std::to_string(scene.segment);
  if (std::find(conversionScenes_.begin(), conversionScenes_.end(), key) == conversionScenes_.end())
    conversionScenes_.push_back(key);
  return true;
}

CDownloadConversion::RunResult CDownloadConversion::RunConversionAfterDownload(bool withPlan) {
  conversionScenes_.clear();
  if (!setAPending_ && !setBPending_) return RunResult::NothingPending;
  working_.ClearList();
  if (withPlan && setBPending_) working_ = setB_;
  if (!withPlan && setAPending_) working_ = setA_;
  bound_.assign(working_.jobs.size(), nullptr);
  if (working_.jobs.empty()) return RunResult::NoJobs;

  // Each job meets the open document of its file. Two names that differ in letter case are two
  // files here, so the paths compare exactly.
  const std::vector<CLuvexDoc*> open = hosts_.openDocuments ? hosts_.openDocuments() : std::vector<CLuvexDoc*>{};
  for (size_t i = 0; i < working_.jobs.size(); ++i) {
    FCParam& job = working_.jobs[i];
    if (job.sourcePath.empty()) continue;
    for (CLuvexDoc* doc : open) {
      if (doc == nullptr || doc->GetPathName() != job.sourcePath) continue;
      bound_[i] = doc;
      job.sourceName = doc->GetTitle();
      break;
    }
  }

  if (CLuvexDoc* target = hosts_.conversionTarget ? hosts_.conversionTarget() : nullptr) return ConvertTarget(*target);

  DestroyFormatConvDialog();
  if (!hosts_.createJobWindow) return RunResult::JobWindowMissing;
  jobWindow_ = hosts_.createJobWindow(working_, bound_);
  if (!jobWindow_) return RunResult::JobWindowMissing;
  jobWindow_->StartConversion();
  return RunResult::JobWindowStarted;
}

CDownloadConversion::RunResult CDownloadConversion::ConvertTarget(CLuvexDoc& target) {
  // The target is the camera document the download came from; the file that must be open is
  // the one its first job was bound to.
  CLuvexDoc* doc = bound_.front();
  const bool listed = hosts_.listedInCameraList && hosts_.listedInCameraList(&target);
  if (!listed || doc == nullptr || !doc->IsFileOpened()) return RunResult::TargetSkipped;
  FramePos begin = target.GetRangeStart(), end = target.GetRangeEnd();
  if (!CheckConversionRange(*doc, begin, end)) {
    if (hosts_.showError) hosts_.showError(kDownloadConvFailedString);
    return RunResult::TargetFailed;
  }
  doc->SetRangeStart(begin);
  doc->SetRangeEnd(end);
  const bool converted = hosts_.convertInPlace && hosts_.convertInPlace(working_.jobs.front(), *doc, begin, end);
  if (converted && hosts_.closeAfterConversion && hosts_.closeAfterConversion() && hosts_.closeDocument) {
    bound_.front() = nullptr;
    hosts_.closeDocument(*doc);
  }
  return RunResult::TargetConverted;
}

bool CDownloadConversion::CheckConversionRange(const CLuvexDoc& doc, FramePos& begin, FramePos& end) {
  const SBILIST& blocks = doc.blockList;
  const auto map = [&](FramePos& pos) {
    if (blocks.HasBlocks()) {
      int64_t index = 0;
      if (!blocks.PosToIndex(pos.block, pos.frame, index)) return false;
      int16_t block = 0;
      int32_t frame = 0;
      if (!blocks.IndexToPos(index, block, frame)) return false;
      pos = FramePos{block, frame};
      return true;
    }
    const FramePos first = doc.GetFirstPos(), last = doc.GetLastPos();
    if (pos.frame < first.frame || pos.frame > last.frame) return false;
    pos.block = first.block;
    return true;
  };
  FramePos mappedBegin = begin, mappedEnd = end;
  if (!map(mappedBegin) || !map(mappedEnd) || mappedEnd < mappedBegin) return false;
  begin = mappedBegin;
  end = mappedEnd;
  return true;
}

IConversionJobWindow* CDownloadConversion::FormatConvDialog() const {
  return jobWindow_ && jobWindow_->Exists() ? jobWindow_.get() : nullptr;
}

void CDownloadConversion::DestroyFormatConvDialog() {
  std::erase_if(retired_, [](const std::unique_ptr<IConversionJobWindow>& w) { return !w->IsRunning(); });
  if (jobWindow_ && jobWindow_->IsRunning())
    retired_.push_back(std::move(jobWindow_));
  else
    jobWindow_.reset();
}

bool CDownloadConversion::MarkOpenLimitReached(int flag) {
  IConversionJobWindow* own = FormatConvDialog();
  IConversionJobWindow* list = hosts_.cameraListJobWindow ? hosts_.cameraListJobWindow() : nullptr;
  for (IConversionJobWindow* window : {own, list}) {
    if (window) window->SetOpenLimitNotice(flag != 0);
  }
  return own != nullptr || list != nullptr;
}

void CDownloadConversion::ShowOpenLimitNotices() {
  IConversionJobWindow* list = hosts_.cameraListJobWindow ? hosts_.cameraListJobWindow() : nullptr;
  for (IConversionJobWindow* window : {FormatConvDialog(), list}) {
    if (window && window->OpenLimitNotice()) window->ShowOpenLimitNotice();
  }
}

bool AnyAutoDownloadOn(const std::vector<CDevCtlDoc*>& docs) {
  for (CDevCtlDoc* doc : docs) {
    if (doc != nullptr && doc->GetAutoViewText() != "OFF") return true;
  }
  return false;
}

}  // namespace pelmora
