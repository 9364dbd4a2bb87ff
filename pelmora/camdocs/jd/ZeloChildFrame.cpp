// CZeloChildFrame: construction, the key handling before dispatch, activation, close and
// destroy, and the state the other sources share.

#include "pelmora/camdocs/jd/ZeloChildFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>

#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/WindowTarget.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr int kZfKeyReturn = 0x0D;
constexpr int kZfKeyEscape = 0x1B;
constexpr pw::UINT kZfKeyDown = 0x0100;

}  // namespace

ZeloFrameHosts& CurrentZeloFrameHosts() {
  static ZeloFrameHosts hosts;
  return hosts;
}

ZeloFrameOptions CurrentZeloFrameOptions() {
  const ZeloFrameHosts& hosts = CurrentZeloFrameHosts();
  return hosts.readOptions ? hosts.readOptions() : hosts.options;
}

CZeloChildFrame::CZeloChildFrame(QWidget* parent) : CDevCtrlChildFrame(parent) {
  // The frame's messages go through its own map first.
  m_target = std::make_unique<pw::WindowTarget>([this](pw::UINT message, pw::WPARAM wParam, pw::LPARAM lParam) {
    return OnZeloMessage(message, wParam, lParam);
  });
  RegisterZeloCommands();
}

CZeloChildFrame::~CZeloChildFrame() {
  OnDestroyFrame();
  // The information window first, then the Detail settings dialog; the base goes last.
  delete m_pIIInfoDlg;
  m_pIIInfoDlg = nullptr;
  delete m_pDetailDlg;
  m_pDetailDlg = nullptr;
  delete m_pIIPropertyDlg;
  m_pIIPropertyDlg = nullptr;
}

CZeloDoc* CZeloChildFrame::GetZeloDoc() const { return dynamic_cast<CZeloDoc*>(GetDevDoc()); }

int CZeloChildFrame::OnCreate(CCreateContext& context) { return CDevCtrlChildFrame::OnCreate(context); }

void CZeloChildFrame::ActivateFrame() {
  if (CZeloDoc* doc = GetZeloDoc()) m_pLastDoc = doc;
  CDevCtrlChildFrame::ActivateFrame();
  showMaximized();
}

bool CZeloChildFrame::PreTranslateMessage(UINT message, int key, QWidget* focus) {
  if (message != kZfKeyDown) return false;
  // Enter applies the exposure settings of the I.I. tool bar, else the focused bar edit.
  if (key == kZfKeyReturn) return ApplyExposureOnEnter(focus) || CDevCtrlChildFrame::ApplyFocusedEdit();
  // Escape reaches the focused control as it is, without the accelerator table.
  return false;
}

bool CZeloChildFrame::ApplyFocusedEdit() {
  return PreTranslateMessage(kZfKeyDown, kZfKeyReturn, QApplication::focusWidget());
}

void CZeloChildFrame::OnCloseFrame() {
  CZeloDoc* doc = GetZeloDoc();
  if (!doc) return;
  doc->CancelWait();
  // Cameras still connected: the memory is not shown as a recording any more.
  if (doc->GetConnectionSize() > 0) m_bCamBusy = 1;
}

void CZeloChildFrame::closeEvent(QCloseEvent* event) {
  OnCloseFrame();
  CDevCtrlChildFrame::closeEvent(event);
}

void CZeloChildFrame::OnDestroyFrame() {
  m_bCamBusy = 1;
  CloseProgressDlg();
  if (CZeloDoc* doc = GetZeloDoc()) doc->CancelWait();
  RefreshStateDisplay();
  delete m_pIIInfoDlg;
  m_pIIInfoDlg = nullptr;
  delete m_pIIPropertyDlg;
  m_pIIPropertyDlg = nullptr;
}

bool CZeloChildFrame::IsActiveDoc() const {
  CZeloDoc* doc = GetZeloDoc();
  return doc && doc->IsActiveInFrame();
}

bool CZeloChildFrame::IsAttached() const {
  CZeloDoc* doc = GetZeloDoc();
  return doc && doc->m_bCameraAttached != 0;
}

bool CZeloChildFrame::IsDocConnected() const {
  CZeloDoc* doc = GetZeloDoc();
  return doc && doc->IsCameraConnected();
}

void CZeloChildFrame::BeginWait() {
  if (IDevFrameMain* main = CurrentDevFrameHosts().main) main->BeginWaitCursor();
}

void CZeloChildFrame::EndWait() {
  if (IDevFrameMain* main = CurrentDevFrameHosts().main) main->EndWaitCursor();
}

void CZeloChildFrame::ResetPlaybackDisplay() {
  ShowPlayButtonIcon(0);
  if (IZeloFrameMain* main = CurrentZeloFrameHosts().main) main->SetPlayStateDisplay(0);
}

std::string CZeloChildFrame::LoadFrameString(int id, const char* english) {
  std::string text = LoadString(id);
  return text.empty() ? std::string(english) : text;
}

}  // namespace pelmora
