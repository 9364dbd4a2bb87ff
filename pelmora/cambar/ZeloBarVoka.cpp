// The VOKA Eye controller's mode change, recording end, command end and disconnection, and the
// warning shown when a VOKA Eye still needs its initial setting.
#include "common/camctl/VokaEvents.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarConnectDoc.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace pelmora {

using namespace cambar;
namespace pw = platform::window;

namespace {
constexpr int kVokaStrInitialSetting = 103;
constexpr int32_t kVokaCommandToFrame = 1005;
constexpr uint8_t kVokaCloseBit = 8;
}  // namespace

CZeloBar::LRESULT CZeloBar::OnVokaModeChanged(int node) {
  CDevCtlDoc* doc = FindVokaDoc(node);
  if (doc == nullptr) return 0;
  ulvo::DebugOutput("CZeloBar::OnVokaModeChanged( Node[%d], Mode[%s] )\n", node, doc->m_strState.c_str());
  if (doc->IsStateArm()) EndBarWaitCursor();
  if (auto* ops = dynamic_cast<IBarConnectDoc*>(doc)) ops->TakeModeChange();
  // A camera back in READY counts for the end of a recording across cameras; the frame's
  // mode follow-up then finds every camera ended.
  if (doc->IsStateReady()) doc->NoteCommandEndEvent(1);
  UpdateDocLists(doc);
  if (ICameraChildFrame* frame = FindVokaFrame(node)) {
    if (doc->IsStateReady() || doc->IsStateView())
      if (auto* f = dynamic_cast<IBarConnectFrame*>(frame)) f->EnableCommandWindow();
    frame->PostFrameMessage(kFrameModeChanged, static_cast<WPARAM>(node), 0);
  }
  return 0;
}

CZeloBar::LRESULT CZeloBar::OnVokaRecEnded(int node) {
  ulvo::DebugOutput("CZeloBar::OnVokaRecEnded( Node[%d] )\n", node);
  OnRecordingEnded(kGenVoka, node);
  return 0;
}

CZeloBar::LRESULT CZeloBar::OnVokaCommandEnd(int node, LPARAM lParam) {
  const int32_t id = VokaCommandEndId(lParam);
  ulvo::DebugOutput("CZeloBar::OnVokaCommandEnd( Node[%d], Cmd ID[%ld] )\n", node, static_cast<long>(id));
  if (m_pVokaCtl) m_pVokaCtl->Complete(static_cast<int16_t>(node), id, VokaCommandEndStatus(lParam));
  if (ICameraChildFrame* frame = FindVokaFrame(node))
    if (id == kVokaCommandToFrame) frame->PostFrameMessage(kFrameParameterChanged, static_cast<WPARAM>(node), id);
  if (CDevCtlDoc* doc = FindVokaDoc(node)) {
    if (auto* ops = dynamic_cast<IBarConnectDoc*>(doc)) ops->TakeCommandEnd(lParam);
    UpdateDocLists(doc);
  }
  return 0;
}

CZeloBar::LRESULT CZeloBar::OnVokaDisconnected(int node, LPARAM lParam) {
  ulvo::DebugOutput("CZeloBar::OnVokaDisconnected( Node[%d], Status[%d] )\n", node, static_cast<int>(lParam));
  if (!m_closingAll) SetRecordingAlarm(true);
  ReportCameraLost(FindVokaDoc(node));
  if (auto* frame = dynamic_cast<IBarConnectFrame*>(FindVokaFrame(node)))
    GuardFrameCall("OnVokaDisconnected", [&] { frame->OnCameraGone(node); });
  m_vokaConnected = 0;
  CloseStepDone(kVokaCloseBit);
  return 0;
}

void CZeloBar::CheckVokaInitialSetting() {
  if (m_autoSequence || !m_vokaConnected) return;
  std::vector<CDevCtlDoc*> docs;
  GetVokaDocs(docs);
  if (docs.empty() || !docs.front()->IsCameraConnected()) return;
  auto* ops = dynamic_cast<IBarConnectDoc*>(docs.front());
  if (ops && !ops->HasInitialSetting())
    pw::messageBox(LoadString(kVokaStrInitialSetting), {}, pw::MB_OK, BoxOwner());
}

}  // namespace pelmora
