// What the camera documents and the camera grid ask of the bar around the automatic loop's
// download and the camera time: the common download window of a cycle, and the phases of time
// stamps and synchronisation run again.
#include <algorithm>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarMessages.h"
#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {

using namespace cambar;

void CZeloBar::ComputeSyncTimes(CDevCtlDoc& doc, double& start, double& end) const {
  // A camera outside the cycle's plan keeps its own times.
  bool inPlan = false;
  bool any = false;
  double first = 0.0, last = 0.0;
  for (int i = 0; i < m_downloadParam.GetSceneCount(); ++i) {
    const SceneParam& scene = m_downloadParam.GetScene(i);
    inPlan = inPlan || scene.document == &doc;
    for (const TimeRange& range : scene.saveRanges) {
      first = any ? std::min(first, range.start) : range.start;
      last = any ? std::max(last, range.end) : range.end;
      any = true;
    }
  }
  if (!inPlan || !any) return;
  start = first;
  end = last;
}

int CZeloBar::RequestRefresh(int value) {
  // Only connected cameras whose connection has been set up take the phases; a connection or
  // a synchronisation still under way runs its own.
  if (!IsCameraConnected() || !m_connectionComplete || m_phasesRunning || m_window == nullptr) return 0;
  m_resyncOnly = 1;
  m_phasesRunning = 1;
  m_syncAfter = value;
  m_window->post(kMsgTimeStampPhase, 0, 0);
  return 1;
}

}  // namespace pelmora
