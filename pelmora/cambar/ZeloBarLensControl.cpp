// The lens-control mode sent to every JD camera and the start of the lens-control program.
#include <QElapsedTimer>

#include <algorithm>

#include "pelmora/cambar/LensModeDoc.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

using namespace cambar;

namespace {

constexpr int kStringPleaseWait = 63;

bool LensConfirmed(CDevCtlDoc* doc) {
  auto* ops = dynamic_cast<IBarCameraDoc*>(doc);
  return ops != nullptr && ops->IsLensConfirmed();
}

// At least one JD camera, and every one of them confirmed the lens-control mode.
bool EveryLensConfirmed(const std::vector<CDevCtlDoc*>& jd) {
  return !jd.empty() && std::all_of(jd.begin(), jd.end(), LensConfirmed);
}

}  // namespace

bool CZeloBar::SendLensModeAndWait(const std::string& value, bool keep) {
  if (m_inLensWait) return false;
  m_inLensWait = true;
  std::vector<CDevCtlDoc*> all, jd;
  AllRegisteredDocs(all);
  if (!keep)
    for (CDevCtlDoc* d : all)
      if (auto* ops = dynamic_cast<IBarCameraDoc*>(d)) ops->SetLensConfirmed(false);
  GetJdDocs(jd);
  for (CDevCtlDoc* d : jd) {
    if (!d->IsCameraConnected()) continue;
    auto* lens = dynamic_cast<ILensModeDoc*>(d);
    const int sent = lens ? lens->SetLensMode(value) : 0;
    Log("CZeloBar: lens-control mode " + value + " to node " + std::to_string(d->m_nNode) +
        (sent == 1 ? " confirmed" : " not confirmed"));
  }
  QElapsedTimer clock;
  clock.start();
  const qint64 timeout = std::max(0, Opt().lensCtlTimeoutMs);
  bool confirmed = false;
  for (;;) {
    PumpFor(1);
    if (clock.elapsed() > timeout) break;
    GetJdDocs(jd = {});
    if (EveryLensConfirmed(jd)) {
      confirmed = true;
      break;
    }
  }
  m_inLensWait = false;
  return confirmed;
}

bool CZeloBar::IsLensControlOn() {
  std::vector<CDevCtlDoc*> jd;
  GetJdDocs(jd);
  return std::any_of(jd.begin(), jd.end(), LensConfirmed);
}

bool CZeloBar::StartLensControl() {
  if (m_hosts.frame == nullptr) return false;
  m_hosts.frame->ShowStateMessage(LoadString(kStringPleaseWait));
  std::vector<CDevCtlDoc*> jd;
  GetJdDocs(jd);
  if (!EveryLensConfirmed(jd) && !SendLensModeAndWait("W", false)) {
    const int retries = Opt().lensCtlRetryCount;
    for (int i = 0; i < retries; ++i) SendLensModeAndWait("W", true);
  }
  const std::string command = Opt().lensControlCommand;
  if (!command.empty()) StartExternalProgram(command);
  m_hosts.frame->CloseStateMessage();
  return true;
}

}  // namespace pelmora
