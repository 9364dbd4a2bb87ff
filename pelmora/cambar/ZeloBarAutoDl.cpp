// Download ranges of the plan's scenes from the cameras' block lists with the options' download
// range, the Auto Download dialog opened on the bar's plan, and the check of the waveform file
// written beside a download.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include <strings.h>

#include "common/FrameTime.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

using namespace cambar;
namespace pw = platform::window;

namespace {

constexpr int kAdlStringKeepRangeOption = 896;
constexpr int kAdlStringWaveOpen = 910;
constexpr int kAdlStringWaveExists = 911;
constexpr int kAdlStringOverwrite = 644;
constexpr int kAdlRecordedFileType = 5;
constexpr int kAdlWaveDocKind = 4;

bool AdlFileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

bool AdlSameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && ::strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

}  // namespace

void CZeloBar::ClipToOptionRange(const ZeloBarOptions& options, double recStart, double recEnd, double& start,
                                 double& end) {
  const double begin = options.downloadRangeBegin;
  const double finish = options.downloadRangeEnd;
  start = options.invalidDloadRangeBeg != 0 || begin < recStart || begin > recEnd ? recStart : begin;
  end = recEnd;
  if (options.invalidDloadRangeEnd == 0 && finish >= start && finish >= recStart && finish <= recEnd) end = finish;
}

void CZeloBar::FillSceneRanges(const SBILIST& blocks, int rate, SceneParam& scene, bool withSave) {
  if (!blocks.HasBlocks()) return;
  const ZeloBarOptions options = Opt();
  const bool continuous = blocks.kind == SBILIST::kBurst;
  scene.blockCount = continuous ? 1 : blocks.GetCount();
  // The frames go with the ranges: a scene filled again from a new recording must not keep the
  // frames of the last one (the frame setters widen what they hold).
  scene.recordedRanges.clear();
  scene.recordedFrames = FrameRange{};
  if (withSave) {
    scene.saveRanges.clear();
    scene.saveFrames = FrameRange{};
  }
  const auto addSave = [&](double recStart, double recEnd, double saveStart, double saveEnd) {
    if (options.pkvdDownloadRange != 0) ClipToOptionRange(options, recStart, recEnd, saveStart, saveEnd);
    scene.AddSaveRange(TimeRange{saveStart, saveEnd});
    scene.SetSaveFrames(SecondsToFrame(blocks, rate, saveStart), SecondsToFrame(blocks, rate, saveEnd));
  };
  if (continuous) {
    int32_t first = 0, last = 0;
    if (!blocks.GetFrameBounds(first, last)) return;
    const double recStart = FrameToSecondsInList(blocks, rate, first);
    const double recEnd = FrameToSecondsInList(blocks, rate, last);
    scene.AddRecordedRange(TimeRange{recStart, recEnd});
    scene.SetRecordedFrames(first, last);
    if (withSave) {
      const SBIITEM& item = blocks.GetBlock(0);
      addSave(recStart, recEnd, FrameToSecondsInList(blocks, rate, item.GetStartFrame()),
              FrameToSecondsInList(blocks, rate, item.GetEndFrame()));
    } else if (options.autoDownload == 0) {
      scene.ReapplySaveRange(true);
    }
    return;
  }
  for (int i = 0; i < blocks.GetCount(); ++i) {
    const SBIITEM& item = blocks.GetBlock(i);
    if (!item.IsRangeValid()) continue;
    const double recStart = FrameToSecondsInList(blocks, rate, item.recStart);
    const double recEnd = FrameToSecondsInList(blocks, rate, item.recEnd);
    scene.AddRecordedRange(TimeRange{recStart, recEnd});
    scene.SetRecordedFrames(item.recStart, item.recEnd);
    if (withSave) {
      if (item.IsDownloadRangeValid())
        addSave(recStart, recEnd, FrameToSecondsInList(blocks, rate, item.GetStartFrame()),
                FrameToSecondsInList(blocks, rate, item.GetEndFrame()));
    } else if (options.autoDownload == 0) {
      scene.ReapplySaveRange(true);
    }
  }
}

int CZeloBar::OpenAutoDownloadDialog() {
  m_pAutoDownloadDlg = nullptr;
  const ZeloBarOptions options = Opt();
  std::vector<CDevCtlDoc*> docs;
  GetCameraDocs(docs);
  bool timeBased = false;
  if (options.pkvdDownloadRange != 0 && !docs.empty()) {
    for (int i = 0; i < m_downloadParam.GetSceneCount(); ++i) {
      SceneParam& scene = m_downloadParam.GetScene(i);
      TimeRange recorded{kRangeOpenStart, kRangeOpenEnd};
      if (!scene.recordedRanges.empty())
        recorded = TimeRange{scene.recordedRanges.front().start, scene.recordedRanges.back().end};
      double start = recorded.start, end = recorded.end;
      ClipToOptionRange(options, recorded.start, recorded.end, start, end);
      scene.saveRanges.clear();
      scene.AddSaveRange(TimeRange{start, end});
      // An end the option does not give stays on the recorded frame; one it gives is converted.
      scene.saveFrames = FrameRange{};
      scene.SetSaveFrames(start == recorded.start ? scene.recordedFrames.start
                                                  : SecondsToFrame(scene.blocks, scene.recordRate, start),
                          end == recorded.end ? scene.recordedFrames.end
                                              : SecondsToFrame(scene.blocks, scene.recordRate, end));
      scene.saveRange = TimeRange{start, end};
      scene.saveRangeSet = 1;
      if (scene.blocks.kind == SBILIST::kBurst) timeBased = true;
    }
  }
  for (int i = 0; i < m_downloadParam.GetSceneCount(); ++i) {
    SceneParam& scene = m_downloadParam.GetScene(i);
    scene.SetConvType(CurrentSceneDefaults().convType);
    if (scene.document && scene.document->CountDownloadOutputTypes() < 2) scene.SetConvTypeCode(kAdlRecordedFileType);
  }
  m_downloadParam.AssignFileNames(m_downloadName, true);
  if (timeBased) pw::messageBox(LoadString(kAdlStringKeepRangeOption), {}, pw::MB_OK, BoxOwner());
  return RunContDownloadDlg();
}

int CZeloBar::CheckWaveFileName(const std::string& path) {
  if (!IsAcqInUse() || !IsAcqEnabled()) return 1;
  std::string wave;
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && AdlSameText(path.substr(dot + 1), "pkv"))
    wave = path.substr(0, dot + 1) + m_downloadExt;
  else
    wave = path + "." + m_downloadExt;
  if (m_hosts.openDocuments) {
    const std::vector<CLuvexDoc*> open = m_hosts.openDocuments();
    for (CLuvexDoc* doc : open) {
      if (doc == nullptr || doc->GetKindValue() != kAdlWaveDocKind || !AdlSameText(doc->GetFullPath(), wave)) continue;
      // The user is told which image windows show that waveform file beside their frames.
      std::string titles;
      for (CLuvexDoc* image : open) {
        if (image == nullptr || image->GetKindValue() == kAdlWaveDocKind || !image->HasWaveLink()) continue;
        std::string linked;
        image->GetWaveName(linked);
        if (!AdlSameText(linked, wave)) continue;
        if (!titles.empty()) titles += "\n\t";
        titles += image->GetTitle();
      }
      pw::messageBox(FormatText(LoadString(kAdlStringWaveOpen).c_str(), wave.c_str()) + titles, {}, pw::MB_OK,
                     BoxOwner());
      return 0;
    }
  }
  if (AdlFileExists(wave)) {
    const std::string text = FormatText(LoadString(kAdlStringWaveExists).c_str(), wave.c_str()) + LoadString(kAdlStringOverwrite);
    if (pw::messageBox(text, {}, pw::MB_YESNO, BoxOwner()) == pw::IDNO) return 0;
  }
  return 1;
}

}  // namespace pelmora
