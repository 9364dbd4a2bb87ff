// The downloads the control bar starts on a WK-1 camera: one scene of a multi-camera download
// and the single-camera download of a range.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/BlockList.h"
#include "pelmora/camdocs/wk1/Wk1Doc.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/SceneParam.h"

namespace pelmora {

int CWK1Doc::StartSceneDownload(SceneParam& scene) {
  if (!IsCameraConnected()) return 0;
  const std::string path = scene.filePath.empty() ? scene.fileName : scene.filePath;
  if (path.empty()) return 0;
  const SBILIST list = blockList;
  const int rate = GetFrameRate();
  // The scene's times in every block the camera recorded: a block the times do not reach saves
  // nothing (0 -1), not its first or last frame.
  std::vector<std::string> texts;
  bool anyFrame = false;
  const int count = list.kind == SBILIST::kBurst ? std::min(1, list.GetCount()) : list.GetCount();
  for (int i = 0; i < count; ++i) {
    int32_t first = 0;
    int32_t last = -1;
    if (!TimesToFrameRange(list, rate, i, scene.saveRange.start, scene.saveRange.end, first, last)) {
      first = 0;
      last = -1;
    }
    anyFrame = anyFrame || first <= last;
    char text[64];
    std::snprintf(text, sizeof text, "%d %ld %ld", list.GetBlock(i).blockNo, static_cast<long>(first),
                  static_cast<long>(last));
    texts.emplace_back(text);
  }
  if (!anyFrame) return 0;
  if (SetLiveImage(false) == 0) return 0;
  if (!WriteSaveRangeList(texts) || SyncDownloadRefuses()) {
    SetLiveImage(true);
    return 0;
  }
  SetSaveFolder(path);
  m_strDownloadFileName = path;
  const int started = CheckImageCorrectionData() != 0 ? SaveStart() : 0;
  // A save that does not start gives the window its live image back.
  if (started == 0) SetLiveImage(true);
  return started;
}

int CWK1Doc::StartRangeDownload(const FramePos& begin, const FramePos& end) {
  const int started = DownloadRange(begin, end) != 0 ? SaveStart() : 0;
  // Setting the range switched the live image off; a save that does not start gives it back.
  if (started == 0) SetLiveImage(true);
  return started;
}

}  // namespace pelmora
