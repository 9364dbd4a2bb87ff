// The VOKA Eye document: construction, binding, connection and state, the camera commands, the
// refreshes after a recording and on activation, and the white-balance gain file check.

#include "pelmora/camdocs/voka/V4Doc.h"

#include "common/camctl/CamCtlBase.h"
#include "pelmora/camdocs/voka/VokaGainFile.h"
#include "pelmora/camdocs/voka/VokaLiveBlock.h"
#include "pelmora/camdocs/voka/VokaTexts.h"
#include "pelmora/devdoc/CameraChildFrame.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/LuvexView.h"

namespace pelmora {

V4DocHosts& CurrentV4DocHosts() {
  static V4DocHosts hosts;
  return hosts;
}

CV4Doc::CV4Doc() : m_liveBlock(kVokaLiveBlockBytes, 0) {
  m_nDocType = kDocTypeVoka;
  // The block texts the document builds carry frame numbers in the first form.
  blockTextUnit = 1;
  m_nListTextMode = 1;
}

CV4Doc::~CV4Doc() = default;

void CV4Doc::OnCloseDocument() { CDevCtlDoc::OnCloseDocument(); }

// ---- connection and state ----

bool CV4Doc::IsConnected() const {
  return m_pCtl != nullptr && m_pCtl->IsConnected(static_cast<int16_t>(m_nNode));
}

bool CV4Doc::OnConnected(int status) { return status == 0; }

bool CV4Doc::TakeConnection(int status) {
  const bool connected = OnConnected(status);
  if (connected) UpdateCameraState();
  return connected;
}

void CV4Doc::TakeCommandEnd(platform::window::LPARAM value) { OnCommandEnd(VokaCommandEndStatus(value)); }

bool CV4Doc::IsRecordingEmpty() const {
  if (m_pCtl == nullptr) return true;
  return ReadNumber(v4id::kNoRecording) != 0;
}

void CV4Doc::EndWaitCursor() {
  if (const auto& end = CurrentV4DocHosts().endWaitCursor) end();
}

void CV4Doc::StoreStateColours(const std::string& state) {
  std::array<uint32_t, kStateColourCount> colours{};
  const auto& find = CurrentV4DocHosts().stateColours;
  if (find && find(state, colours)) {
    for (int i = 0; i < kStateColourCount; ++i) listColors[i] = colours[i];
    return;
  }
  // The document keeps its default colours after the five current ones.
  for (int i = 0; i < kStateColourCount; ++i) listColors[i] = listColors[i + kStateColourCount];
}

void CV4Doc::UpdateCameraState() {
  const V4DocHosts& hosts = CurrentV4DocHosts();
  StoreStateColours(m_strState);
  if (hosts.setViewArmIcon) {
    if (IsStateReady()) hosts.setViewArmIcon(kIconViewArmReady);
    else if (IsStateView()) hosts.setViewArmIcon(kIconViewArmView);
  }
  if (hosts.refreshListRow) hosts.refreshListRow(*this);
  // The child frame's state display.
  if (CLuvexView* view = GetLuvexView())
    if (auto* frame = dynamic_cast<ICameraChildFrame*>(view->GetChildFrame())) frame->RefreshCamera(0);
  EndWaitCursor();
}

int CV4Doc::RefreshAfterRecording() {
  if (m_pCtl == nullptr) return 0;
  RefreshBlockInfo();
  SetViewRange(GetFirstPos(), GetLastPos());
  SetPlayRange(GetPlayStartPos(), GetPlayEndPos());
  const FramePos current = GetCurrentPos();
  m_pendingFrame = current.frame;
  SetCurrentPos(FramePos{0, current.frame});
  // The recording's comment goes back as it is, so that the camera keeps it with the recording.
  SetPlayRecMessageText(GetPlayMessageText());
  TakeSaveRangeAsDownloadRange();
  UpdateCameraState();
  return 1;
}

void CV4Doc::RefreshOnActivate() {
  const V4DocHosts& hosts = CurrentV4DocHosts();
  if (hosts.postToFrame) hosts.postToFrame(*this, platform::window::WM_APP + 5, m_nNode, 0);
  if (hosts.setPlayIcons) hosts.setPlayIcons(1106, 1108);
  RefreshBlockInfo();
  SetCurrentPos(GetCurrentPos());
  SetLive(true);
  ApplyImageOrientation();
}

void CV4Doc::ResetPlayRange() {
  const FramePos start = GetPlayStartPos();
  const FramePos end = GetPlayEndPos();
  const FramePos first = GetFirstPos();
  const FramePos last = GetLastPos();
  RefreshBlockInfo();
  SetViewRange(first, last);
  SetPlayRange(start, end);
}

void CV4Doc::OnCommandEnd(int) { EndWaitCursor(); }

bool CV4Doc::IsWhiteBalanceInitialized() {
  const std::string path = VokaGainFilePath(VokaControllerFolder(), GetMacAddressCode(true));
  return IsVokaGainFileInitialized(path);
}

// ---- commands ----
// Each command answers the controller's result: 0 when the camera refused it or did not
// confirm it in time.

namespace {

// The state the camera reports while it saves its memory into a file.
constexpr char kVokaSaveState[] = "SAVE";

int V4Run(CCamCtlBase* ctl, const std::function<bool(CCamCtlBase&)>& command) {
  return ctl != nullptr && command(*ctl) ? 1 : 0;
}

}  // namespace

int CV4Doc::StopAndWait() {
  return V4Run(m_pCtl, [&](CCamCtlBase& c) { return c.StopAndWait(static_cast<int16_t>(m_nNode)); });
}
int CV4Doc::ReadyAndWait() {
  if (m_strState != kVokaSaveState) return 0;
  return V4Run(m_pCtl, [&](CCamCtlBase& c) { return c.StopSaveAndWait(static_cast<int16_t>(m_nNode)); });
}
int CV4Doc::ViewAndWait() {
  return V4Run(m_pCtl, [&](CCamCtlBase& c) { return c.ViewAndWait(static_cast<int16_t>(m_nNode)); });
}
int CV4Doc::ArmAndWait() {
  return V4Run(m_pCtl, [&](CCamCtlBase& c) { return c.ArmAndWait(static_cast<int16_t>(m_nNode)); });
}
int CV4Doc::RecAndWait() {
  return V4Run(m_pCtl, [&](CCamCtlBase& c) { return c.RecAndWait(static_cast<int16_t>(m_nNode)); });
}
int CV4Doc::PlayAndWait() { return LoopPlayAndWait(); }
int CV4Doc::LoopPlayAndWait() {
  return V4Run(m_pCtl, [&](CCamCtlBase& c) { return c.LoopPlayAndWait(static_cast<int16_t>(m_nNode)); });
}

int CV4Doc::SetLive(bool on) {
  const auto& live = CurrentV4DocHosts().liveDisplay;
  const bool start = on && (!live || live());
  return V4Run(m_pCtl, [&](CCamCtlBase& c) {
    return start ? c.LiveStartAndWait(static_cast<int16_t>(m_nNode)) : c.LiveStopAndWait(static_cast<int16_t>(m_nNode));
  });
}

void CV4Doc::SetCommandTimeout(int ms) {
  if (m_pCtl != nullptr && ms > 0) m_pCtl->SetCommandTimeout(static_cast<uint32_t>(ms));
}

}  // namespace pelmora
