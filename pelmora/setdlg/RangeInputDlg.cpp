// The range input dialogs of the parameter grid.
#include "pelmora/setdlg/RangeInputDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "common/ui/DialogControls.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/setdlg/ParameterSetNotify.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr unsigned kRangeInputTemplate = 374;
constexpr int kRangeInputRangeFormat = 68;  // "%ld - %ld"
constexpr int kRangeInputLimitsMsg = 868;
constexpr int kRangeInputSegmentColumn = 29;
constexpr int kRangeInputKindJd = 6;

}  // namespace

std::string FormatSetupModeText(bool collective, bool online) {
  return FormatText(LoadString(535).c_str(), LoadString(online ? 533 : 534).c_str(),
                    LoadString(collective ? 542 : 544).c_str());
}

CRangeInputDlg::CRangeInputDlg(int column, int minimum, int maximum, const std::vector<CDevCtlDoc*>& docs,
                               const CameraGridLink* grid)
    : CButtonLockDlg(kRangeInputTemplate, false, grid ? grid->window : nullptr),
      m_minimum(minimum),
      m_maximum(maximum),
      m_column(column),
      m_docs(docs) {
  if (grid) {
    m_grid = *grid;
    m_hasGrid = true;
  }
  setWindowTitle(tr("Range setup"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(WithId(new QLabel(this), kIdInfo));
  auto* group = WithId(new QGroupBox(tr("Play End"), this), kIdGroup);
  auto* groupLayout = new QVBoxLayout(group);
  auto* row = new QHBoxLayout;
  auto* edit = WithId(new QLineEdit(group), kIdEdit);
  auto* spin = WithId(new UpDown(-1, group), kIdSpin);
  row->addWidget(edit);
  row->addWidget(spin);
  groupLayout->addLayout(row);
  auto* range = WithId(new QLabel(group), kIdRange);
  range->setAlignment(Qt::AlignCenter);
  groupLayout->addWidget(range);
  layout->addWidget(group);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddPushButton(1, tr("OK")));
  buttons->addWidget(AddPushButton(2, tr("Cancel")));
  layout->addLayout(buttons);
  connect(spin, &UpDown::deltaPos, this, [this](int d) { OnSpin(d); });
}

void CRangeInputDlg::SetUnitText(const std::string& text) {
  m_unitText = text;
  if (IsInitialised()) SetControlText(this, kIdUnit, text);
}

void CRangeInputDlg::SetCaptionText(const std::string& text) {
  m_captionText = text;
  if (IsInitialised()) setWindowTitle(Q(text));
}

void CRangeInputDlg::SetInfoText(const std::string& text) {
  m_infoText = text;
  if (IsInitialised()) SetControlText(this, kIdInfo, text);
}

void CRangeInputDlg::SetRangeText(const std::string& text) {
  m_rangeText = text;
  if (IsInitialised()) SetControlText(this, kIdRange, text);
}

void CRangeInputDlg::SetGroupText(const std::string& text) {
  m_groupText = text;
  if (IsInitialised())
    if (auto* g = Control<QGroupBox>(this, kIdGroup)) g->setTitle(Q(text));
}

bool CRangeInputDlg::OnInitDialog() {
  CButtonLockDlg::OnInitDialog();
  if (!m_captionText.empty()) setWindowTitle(Q(m_captionText));
  SetControlText(this, kIdInfo, m_infoText);
  SetControlText(this, kIdRange, m_rangeText);
  if (auto* g = Control<QGroupBox>(this, kIdGroup); g && !m_groupText.empty()) g->setTitle(Q(m_groupText));
  SetControlText(this, kIdUnit, m_unitText);
  if (m_docs.size() == 1) {
    SetControlText(this, kIdEdit, m_docs[0]->GetItemText(m_column));
  } else {
    for (CDevCtlDoc* doc : m_docs) {
      if (doc && doc->IsActiveInFrame()) {
        m_spinStart = std::atoi(doc->GetItemText(m_column).c_str());
        break;
      }
    }
  }
  lockIds.insert({kIdEdit, kIdSpin, kIdRange});
  return true;
}

void CRangeInputDlg::OnSpin(int delta) {
  const std::string text = ControlText(this, kIdEdit);
  const int64_t current = text.empty() ? m_spinStart : std::atoll(text.c_str());
  int64_t v = current - delta;
  if (v > m_maximum) v = m_maximum;
  if (v < m_minimum) v = m_minimum;
  SetControlText(this, kIdEdit, std::to_string(v));
}

bool CRangeInputDlg::DoOK() {
  std::string text = ControlText(this, kIdEdit);
  if (m_digitsCheck) {
    const size_t n = text.find_first_not_of("0123456789");
    const std::string digits = text.substr(0, n);
    const long long v = digits.empty() || digits.size() > 10 ? LLONG_MIN : std::atoll(digits.c_str());
    if (digits.empty() || v < m_minimum || v > m_maximum) {
      const std::string lo = std::to_string(m_minimum);
      const std::string hi = std::to_string(m_maximum);
      pw::messageBox(this, FormatText(LoadString(kRangeInputLimitsMsg).c_str(), lo.c_str(), hi.c_str()), {},
                     pw::MB_OK);
      return false;
    }
    text = digits;
  }
  std::string refusal;
  bool refused = false;
  for (CDevCtlDoc* doc : m_docs) {
    if (!m_hasGrid || !doc || SettingTextTrim(text).empty()) continue;
    setEnabled(false);
    const bool online = !m_grid.isOnline || m_grid.isOnline();
    const int result = online ? doc->SetGridValue(m_column, text) : doc->SetGridValueOffline(m_column, text);
    setEnabled(true);
    if (result == 0 && !refused) {
      // The first refusal is kept and reported once every target was written.
      refused = true;
      std::string error;
      doc->GetParamErrorText(m_column, error);
      refusal = error.empty() ? doc->GetDisplayName() + ": the camera did not accept the value." : error;
    }
  }
  if (refused) pw::messageBox(this, refusal, {}, pw::MB_OK | pw::MB_ICONWARNING);
  if (m_hasGrid) {
    if (m_grid.refreshPage) m_grid.refreshPage();
    if (m_column == kRangeInputSegmentColumn && m_grid.confirmFrameCounterForEst) m_grid.confirmFrameCounterForEst();
  }
  return true;
}

CRangeInputDlg2::CRangeInputDlg2(int captionId, int column, int minimum, int maximum,
                                 const std::vector<CDevCtlDoc*>& docs, const CameraGridLink* grid)
    : CRangeInputDlg(column, minimum, maximum, docs, grid) {
  m_captionText = LoadString(captionId);
  m_groupText = m_captionText;
  m_infoText = FormatSetupModeText(docs.size() > 1, true);
  m_rangeText = FormatText(LoadString(kRangeInputRangeFormat).c_str(), static_cast<long>(minimum),
                           static_cast<long>(maximum));
}

RecSceneDlg::RecSceneDlg(const std::vector<CDevCtlDoc*>& docs, const CameraGridLink* grid)
    : CRangeInputDlg2(51, 1, 0, 65535, docs, grid) {}

DevIdDlg::DevIdDlg(const std::vector<CDevCtlDoc*>& docs, const CameraGridLink* grid)
    : CRangeInputDlg2(39, 0, 0, 127, docs, grid) {}

int CurSegmentDlg::LargestSegmentCount(const std::vector<CDevCtlDoc*>& docs) {
  int largest = 1;
  for (CDevCtlDoc* doc : docs) {
    if (!doc) continue;
    if (doc->GetDocType() == kRangeInputKindJd && doc->IsStateMenu()) continue;
    largest = std::max(largest, doc->GetSegmentCount());
  }
  return largest;
}

CurSegmentDlg::CurSegmentDlg(const std::vector<CDevCtlDoc*>& docs, const CameraGridLink* grid)
    : CRangeInputDlg2(573, kRangeInputSegmentColumn, 1, LargestSegmentCount(docs), docs, grid) {
  m_digitsCheck = 1;
}

int CurSegmentDlg::DoModal() {
  const int result = CRangeInputDlg2::DoModal();
  for (CDevCtlDoc* doc : m_docs) {
    if (!doc) continue;
    AfterSegmentChange(doc);
  }
  return result;
}

bool RecAECycleDlg::HasAECycle(CDevCtlDoc* doc) {
  if (!doc) return false;
  const std::string text = doc->GetItemText(67);
  return !text.empty() && text != "---";
}

namespace {
std::vector<CDevCtlDoc*> RangeInputAeTargets(const std::vector<CDevCtlDoc*>& docs) {
  std::vector<CDevCtlDoc*> out;
  for (CDevCtlDoc* doc : docs)
    if (RecAECycleDlg::HasAECycle(doc)) out.push_back(doc);
  return out;
}
std::vector<CDevCtlDoc*> RangeInputPhaseTargets(const std::vector<CDevCtlDoc*>& docs) {
  std::vector<CDevCtlDoc*> out;
  for (CDevCtlDoc* doc : docs) {
    if (!doc) continue;
    const std::string text = doc->GetExposurePhaseText();
    if (!text.empty() && text != "---") out.push_back(doc);
  }
  return out;
}
}  // namespace

RecAECycleDlg::RecAECycleDlg(const std::vector<CDevCtlDoc*>& docs, const CameraGridLink* grid)
    : CRangeInputDlg2(1016, 67, 125, 999999, RangeInputAeTargets(docs), grid) {
  m_unitText = "msec";
  m_rangeText += "msec";
}

RecAECycleDlg::RecAECycleDlg(int captionId, int column, int minimum, int maximum,
                             const std::vector<CDevCtlDoc*>& docs, const CameraGridLink* grid)
    : CRangeInputDlg2(captionId, column, minimum, maximum, docs, grid) {}

int RecAECycleDlg::DoModal() {
  if (m_docs.empty()) return -1;
  return CRangeInputDlg2::DoModal();
}

RecEXPPHSDlg::RecEXPPHSDlg(const std::vector<CDevCtlDoc*>& docs, const CameraGridLink* grid)
    : RecAECycleDlg(225, 93, 0, 359, RangeInputPhaseTargets(docs), grid) {}

}  // namespace pelmora
