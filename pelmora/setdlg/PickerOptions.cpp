// The AE area, luminance encoding, PC lock, chroma, auto view and live-image pickers.
#include <algorithm>

#include "pelmora/camparam/LutParams.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/setdlg/PickerDlgs.h"
#include "pelmora/setdlg/PickerHosts.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;

namespace {
constexpr int kOptionPickerKindQv = 1;
constexpr int kOptionPickerKindWk = 5;
}  // namespace

// ---- AE area ----

CAoiRadioDlg::CAoiRadioDlg(const std::vector<CDevCtlDoc*>& docs, int collective, const PickerGridLink* grid)
    : CRadioBtnDlg(kCaption, kColumn, docs, collective, grid) {}

bool CAoiRadioDlg::OnInitDialog() {
  CRadioBtnDlg::OnInitDialog();
  m_areaDocs.clear();
  for (CDevCtlDoc* doc : m_docs)
    if (doc != nullptr && (doc->GetDocType() == kOptionPickerKindQv || doc->GetDocType() == kOptionPickerKindWk))
      m_areaDocs.push_back(doc);
  return true;
}

bool CAoiRadioDlg::DoOK() {
  if (GetCurrentText() != kCustom) return true;
  const PickerHosts& hosts = CurrentPickerHosts();
  for (CDevCtlDoc* doc : m_areaDocs) {
    if (doc->GetPhotoAreaText().empty()) continue;
    doc->ShowAEAreaDialog();
    // Only the active camera window keeps its area window on screen.
    const bool active = hosts.isFrameActive && hosts.isFrameActive(doc);
    if (!active && hosts.hideCustomAEArea) hosts.hideCustomAEArea(doc);
  }
  return true;
}

int CAoiRadioDlg::OnParamNotify(int, int) {
  GridRefreshPage();
  return 0;
}

// ---- luminance encoding ----

CCustomLutRadioDlg::CCustomLutRadioDlg(int parameterId, const std::vector<CDevCtlDoc*>& docs, int collective,
                                       const PickerGridLink* grid)
    : CRadioBtnDlg(kCaption, parameterId, docs, collective, grid) {}

int CCustomLutRadioDlg::OnValueSelected(int index) {
  if (index < 0 || index + 1 != static_cast<int>(m_values.size())) return 1;
  if (m_docs.empty() || m_docs.front() == nullptr) return 1;
  CDevCtlDoc* doc = m_docs.front();
  const long depth = PickerLeadingNumber(doc->GetPlayBitDepthText());
  const CCustomLutParam lut = doc->GetPlayCustomLutParam();
  DevDialogRequest request;
  request.dialog = DevDialog::CustomLut;
  request.doc = doc;
  request.docs = {doc};
  request.parent = this;
  request.option = m_parameterId;
  request.cellId = m_parameterId;
  request.text = lut.Format();
  request.list = {std::to_string(depth)};
  RunDevDialog(request);  // the dialog writes the LUT itself; its answer changes nothing here
  return 1;
}

// ---- PC lock ----

CPcLockDlg::CPcLockDlg(int captionId, int parameterId, const std::vector<CDevCtlDoc*>& docs, int collective,
                       const PickerGridLink* grid)
    : CRadioBtnDlg(captionId, parameterId, docs, collective, grid) {}

int CPcLockDlg::DoModal() { return CButtonLockDlg::DoModal(); }

// ---- chroma ----

CChromaRadioBtnDlg::CChromaRadioBtnDlg(int captionId, int parameterId, const std::vector<CDevCtlDoc*>& docs,
                                       int collective, const PickerGridLink* grid)
    : CRadioBtnDlg(captionId, parameterId, docs, collective, grid) {}

void CChromaRadioBtnDlg::PrepareValues() {
  std::stable_sort(m_values.begin(), m_values.end(), [](const std::string& a, const std::string& b) {
    return PickerLeadingNumber(a) < PickerLeadingNumber(b);
  });
}

// ---- auto view ----

CAutoViewRadioBtnDlg::CAutoViewRadioBtnDlg(int captionId, int parameterId, const std::vector<CDevCtlDoc*>& docs,
                                           int collective, const PickerGridLink* grid)
    : CRadioBtnDlg(captionId, parameterId, docs, collective, grid) {}

bool CAutoViewRadioBtnDlg::DoOK() {
  const PickerHosts& hosts = CurrentPickerHosts();
  const std::string text = GetCurrentText();
  if (!(hosts.autoDownloadOn && hosts.autoDownloadOn()) || (text != "LOOP" && text != "AUTO")) return true;
  if (Ask(LoadString(kStringQuestion), {}, pw::MB_OKCANCEL) == pw::IDOK) {
    if (hosts.switchAutoDownloadOff) hosts.switchAutoDownloadOff();
  } else {
    CRadioBtnDlg::DoCancel();  // the cameras go back to their values at opening
  }
  return true;
}

// ---- image rotation, reverse, video rotation ----

CYCLiveRadioDlg::CYCLiveRadioDlg(int captionId, int parameterId, const std::vector<CDevCtlDoc*>& docs, int collective,
                                 const PickerGridLink* grid)
    : CRadioBtnDlg(captionId, parameterId, docs, collective, grid) {}

void CYCLiveRadioDlg::RestartActiveLive() {
  const PickerHosts& hosts = CurrentPickerHosts();
  if (!hosts.isFrameActive) return;
  for (CDevCtlDoc* doc : m_docs)
    if (doc != nullptr && hosts.isFrameActive(doc)) doc->RestartLiveImage();
}

int CYCLiveRadioDlg::OnValueSelected(int) {
  RestartActiveLive();
  return 1;
}

bool CYCLiveRadioDlg::DoCancel() {
  CRadioBtnDlg::DoCancel();
  RestartActiveLive();
  return true;
}

}  // namespace pelmora
