#pragma once
// What the JD camera document's range and scene downloads need of the control bar and the
// application: the bar's busy dialog, its automatic sequence with the destination check and the
// synchronised download times, and the one-shot control flag. The program sets the automatic
// sequence and the destination check over the control bar of the main frame when it registers
// the JD documents, and the synchronised times and the one-shot flag with the download times of
// the other camera documents. Tests plug their own.

#include <functional>
#include <string>

namespace pelmora {

class CZeloDoc;

struct ZeloDownloadHosts {
  // Runs the job under the bar's modal busy dialog showing the text; the job's result. Unset:
  // the busy dialog of the main frame's control bar, or the job as it is without a bar.
  std::function<int(const std::string& text, const std::function<int()>& job)> runBusy;
  // The bar's automatic record sequence runs.
  std::function<bool()> isAutoSequenceRunning;
  // While it runs: whether this camera's download fits its destination (free space and the
  // file-size limit).
  std::function<bool(CZeloDoc& doc)> checkDestination;
  // The download start and end time of this camera in a synchronised multi-camera download.
  std::function<void(CZeloDoc& doc, double& start, double& end)> computeSyncTimes;
  // The application's one-shot control runs.
  std::function<bool()> isOneShotControl;
};

ZeloDownloadHosts& CurrentZeloDownloadHosts();

}  // namespace pelmora
