// Download preparation: the save range written under the control bar's busy dialog (the live
// image off meanwhile), the save range of a download with conversion from its times, the check
// of the camera's image correction data before the download starts, and the scene and range
// downloads the control bar starts.
#include <cstdio>
#include <string>
#include <vector>

#include "common/BlockList.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/MainFrameAccess.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

// A string-table text with one "%s".
std::string FormatWithName(int stringId, const std::string& name) {
  const std::string format = LoadString(stringId);
  const int size = std::snprintf(nullptr, 0, format.c_str(), name.c_str());
  if (size <= 0) return format;
  std::string text(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), format.c_str(), name.c_str());
  text.resize(static_cast<size_t>(size));
  return text;
}

// Runs the job in the control bar's busy dialog (the program's host); without one, as it is.
int RunInBusyDialog(const std::string& text, const std::function<int()>& job) {
  const ZeloV5DocHosts& hosts = CurrentZeloV5DocHosts();
  return hosts.runBusy ? hosts.runBusy(text, job) : job();
}

bool IsWholeRangeRequest(const FramePos& first, const FramePos& last) {
  return first == FramePos{0, 0} && last == FramePos{0, -1};
}

}  // namespace

int CZeloV5Doc::SetRangeWithLiveOff(const FramePos& first, const FramePos& last, bool clamped) {
  if (SetLiveImage(false) == 0) return 0;
  const int result = clamped ? SetSaveRangeClamped(first, last) : SetSaveRange(first, last);
  if (result == 0) SetLiveImage(true);
  return result;
}

bool CZeloV5Doc::SyncDownloadRefuses() {
  const ZeloV5DocHosts& hosts = CurrentZeloV5DocHosts();
  if (!hosts.isSyncDownload || !hosts.isSyncDownload()) return false;
  return hosts.syncDownloadAccepts && !hosts.syncDownloadAccepts(*this);
}

int CZeloV5Doc::CheckImageCorrectionData() { return IsCameraConnected() ? 1 : 0; }

int CZeloV5Doc::DownloadRange(const std::string& fileName, const FramePos& first,
                              const FramePos& last) {
  const std::string name = GetDisplayName();
  const int set = RunInBusyDialog(FormatWithName(kStringSetSaveRange, name),
                                  [&] { return SetRangeWithLiveOff(first, last, false); });
  if (IsWholeRangeRequest(first, last)) return 0;
  if (set == 0 || SyncDownloadRefuses()) return 0;
  m_strDownloadFileName = fileName;
  return RunInBusyDialog(FormatWithName(kStringCheckCorrection, name),
                         [&] { return CheckImageCorrectionData(); });
}

int CZeloV5Doc::DownloadRange(const FramePos& first, const FramePos& last) {
  return DownloadRange(GetSavePath(), first, last);
}

int CZeloV5Doc::DownloadWithConversion(const CFcParams& params, bool showMessage) {
  if (PlanConversionSaveRange(params, showMessage) == 0) return 0;
  if (SyncDownloadRefuses()) return 0;
  if (SetLiveImage(false) == 0) return 0;
  m_strDownloadFileName = params.outputName;
  return RunInBusyDialog(FormatWithName(kStringCheckCorrection, GetDisplayName()),
                         [&] { return CheckImageCorrectionData(); });
}

int CZeloV5Doc::DownloadWithConversion(const FramePos& first, const FramePos& last) {
  const int rate = GetFrameRate();
  SetConvertStartTime(FrameToTime(first.frame, rate) / 1000.0, first.block);
  SetConvertEndTime(FrameToTime(last.frame, rate) / 1000.0, last.block);
  return DownloadWithConversion(m_fcParams, true);
}

int CZeloV5Doc::PlanConversionSaveRange(const CFcParams& params, bool showMessage) {
  if (!IsCameraConnected()) return 0;
  // The conversion's range; the download range is the second pair of times.
  double start = m_convertStartMark.time;
  double end = m_convertEndMark.time;
  const ZeloV5DocHosts& hosts = CurrentZeloV5DocHosts();
  const ZeloV5DocOptions options = Options();
  if (hosts.isSyncDownload && hosts.isSyncDownload()) {
    if (options.syncDownloadZeroTimes) {
      start = 0.0;
      end = 0.0;
    } else if (options.syncDownloadSecondTimes) {
      start = GetDownloadStartTime();
      end = GetDownloadEndTime();
    } else if (hosts.syncDownloadTimes) {
      hosts.syncDownloadTimes(*this, start, end);
    }
  }
  const SBILIST list = blockList;
  IDevDocMainFrame* frame = CurrentDevDocHosts().mainFrame;
  if (showMessage && frame != nullptr)
    frame->ShowMessageWindow(FormatWithName(kStringSetSaveRange, params.outputName));
  const int rate = GetFrameRate();
  int result = 0;
  if (list.kind == SBILIST::kBurst) {
    int32_t first = -1;
    int32_t last = 0;
    if (options.timeConversion) {
      TimesToFrameRange(list, rate, 0, start, end, first, last);
    } else {
      bool anyRecorded = false;
      for (const SBIITEM& item : list.blocks) anyRecorded = anyRecorded || item.IsRangeValid();
      if (anyRecorded) {
        first = GetConvertStartPos(rate, false).frame;
        last = GetConvertEndPos(rate, false).frame;
        int32_t recordedFirst = 0;
        int32_t recordedLast = -1;
        list.GetFrameBounds(recordedFirst, recordedLast);
        if (start == kRangeOpenStart) first = recordedFirst;
        if (end == kRangeOpenEnd) last = recordedLast;
      }
    }
    result = SetSaveRange({0, first}, {0, last});
  } else {
    bool anyFrame = false;
    result = WriteSaveRangeList(BuildTimeRangeTexts(list, rate, start, end, anyFrame)) ? 1 : 0;
  }
  if (showMessage && frame != nullptr) frame->CloseMessageWindow();
  return result;
}

std::vector<std::string> CZeloV5Doc::BuildTimeRangeTexts(const SBILIST& list, int rate, double start,
                                                         double end, bool& anyFrame) {
  anyFrame = false;
  if (list.kind == SBILIST::kBurst) {
    int32_t first = 0;
    int32_t last = -1;
    if (!TimesToFrameRange(list, rate, 0, start, end, first, last)) return {};
    anyFrame = first <= last;
    return BuildBlockRangeTexts(list, {0, first}, {0, last}, false, true);
  }
  std::vector<std::string> texts;
  for (int i = 0; i < list.GetCount(); ++i) {
    int32_t first = 0;
    int32_t last = -1;
    // A block the times do not reach saves nothing (not its first or last frame).
    if (!TimesToFrameRange(list, rate, i, start, end, first, last)) {
      first = 0;
      last = -1;
    }
    if (!(first == 0 && last == -1) && last < first) GetBlockSaveRange(i, first, last);
    anyFrame = anyFrame || first <= last;
    char text[64];
    std::snprintf(text, sizeof text, "%d %ld %ld", list.GetBlock(i).blockNo, static_cast<long>(first),
                  static_cast<long>(last));
    texts.emplace_back(text);
  }
  return texts;
}

int CZeloV5Doc::StartSceneDownload(SceneParam& scene) {
  if (!IsCameraConnected()) return 0;
  const std::string path = scene.filePath.empty() ? scene.fileName : scene.filePath;
  if (path.empty()) return 0;
  const SBILIST list = blockList;
  bool anyFrame = false;
  const std::vector<std::string> texts =
      BuildTimeRangeTexts(list, GetFrameRate(), scene.saveRange.start, scene.saveRange.end, anyFrame);
  if (!anyFrame) return 0;
  const std::string name = GetDisplayName();
  const int set = RunInBusyDialog(FormatWithName(kStringSetSaveRange, name), [&] {
    if (SetLiveImage(false) == 0) return 0;
    if (WriteSaveRangeList(texts)) return 1;
    SetLiveImage(true);
    return 0;
  });
  if (set == 0) return 0;
  if (SyncDownloadRefuses()) {
    SetLiveImage(true);
    return 0;
  }
  SetSaveFolder(path);
  m_strDownloadFileName = path;
  const int started =
      RunInBusyDialog(FormatWithName(kStringCheckCorrection, name), [&] { return CheckImageCorrectionData(); }) != 0
          ? SaveStart()
          : 0;
  // A save that does not start gives the window its live image back.
  if (started == 0) SetLiveImage(true);
  return started;
}

int CZeloV5Doc::StartRangeDownload(const FramePos& begin, const FramePos& end) {
  // The range download prepares the save (range, image correction data); the save itself
  // starts here. Setting the range switched the live image off; a save that does not start
  // gives it back.
  const int started = DownloadRange(begin, end) != 0 ? SaveStart() : 0;
  if (started == 0) SetLiveImage(true);
  return started;
}

}  // namespace pelmora
