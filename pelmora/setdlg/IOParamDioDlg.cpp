// The polarity dialogs of the discrete input and output signals.
#include "pelmora/setdlg/IOParamDioDlg.h"

#include <QComboBox>

#include "common/ui/DialogControls.h"
#include "pelmora/camparam/KeywordParams.h"
#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {

namespace {

constexpr unsigned kDioTemplate = 513;
constexpr unsigned kQv3DioTemplate = 520;

// "POSI" 2, "NEGA" 1, anything else -1.
int DioPolarityCode(const std::string& keyword) { return keyword == "POSI" ? 2 : keyword == "NEGA" ? 1 : -1; }
std::string DioPolarityKeyword(int code) { return code == 2 ? "POSI" : code == 1 ? "NEGA" : ""; }
// The EPO's long keywords.
int DioEpoCode(const std::string& keyword) { return keyword == "POSITIVE" ? 2 : keyword == "NEGATIVE" ? 1 : -1; }
std::string DioEpoKeyword(int code) { return code == 2 ? "POSITIVE" : code == 1 ? "NEGATIVE" : ""; }

void DioFillPolarity(QComboBox* combo) {
  if (!combo) return;
  combo->addItem(Q(CamParamText(kIdsPosi)));
  combo->addItem(Q(CamParamText(kIdsNega)));
}

}  // namespace

CIOParamDioDlg::CIOParamDioDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent)
    : CIOParamBaseDlg(kDioTemplate, docs, parent) {
  setWindowTitle(tr("Polarity of discrete input and output signal"));
  AddComboRow(0, 2117, tr("ARM Status"), kIdArmStatus);
  AddComboRow(1, 2119, tr("FAULT Status"), kIdFaultStatus);
  AddComboRow(2, 2121, tr("ARM Command"), kIdArmCommand);
  AddComboRow(3, kIdEpoLabel, QStringLiteral("EPO"), kIdEpo);
  FinishLayout(4, tr("Polarity of discrete I/O signal"));
}

bool CIOParamDioDlg::EpoShown() const { return m_docs.size() >= 2 && !m_docs.front()->IsStateView(); }

void CIOParamDioDlg::CollectMovedControlIds() {
  m_movedIds.insert(m_movedIds.end(), {2117, 2119, 2121, kIdEpoLabel, kIdArmStatus, kIdFaultStatus, kIdArmCommand, kIdEpo});
}

void CIOParamDioDlg::InitValueControls() {
  if (!m_docs.empty() && m_docs.front()->IsStateView()) {
    ShowControl(this, kIdEpoLabel, false);
    ShowControl(this, kIdEpo, false);
  }
  for (int id : {kIdArmStatus, kIdFaultStatus, kIdArmCommand, kIdEpo}) DioFillPolarity(Control<QComboBox>(this, id));
  if (m_docs.size() != 1) return;
  CDevCtlDoc* doc = m_docs.front();
  const std::string texts[] = {doc->GetDio1Text(), doc->GetDio2Text(), doc->GetDio3Text()};
  const int ids[] = {kIdArmStatus, kIdFaultStatus, kIdArmCommand};
  for (int i = 0; i < 3; ++i) SelectComboText(ids[i], PolarityToDisplay(texts[i]));
  SelectComboText(kIdEpo, doc->GetExposurePolarityCaption());
  for (int i = 0; i < 3; ++i)
    if (texts[i].empty()) EnableControl(this, ids[i], false);
}

int CIOParamDioDlg::FindMatchingPreset() {
  const CIoParamEx& custom = Assignment(kCustom);
  auto same = [&custom](const CIoParamEx& other) {
    return custom.armStatus == other.armStatus && custom.faultStatus == other.faultStatus &&
           custom.armCommand == other.armCommand && custom.epo == other.epo;
  };
  if (same(Assignment(kFactory))) return kFactory;
  return same(Assignment(kUser)) ? kUser : kCustom;
}

void CIOParamDioDlg::ShowValues(const CIoParamEx& set) {
  SelectComboText(kIdArmStatus, PolarityToDisplay(DioPolarityKeyword(set.armStatus)));
  SelectComboText(kIdFaultStatus, PolarityToDisplay(DioPolarityKeyword(set.faultStatus)));
  SelectComboText(kIdArmCommand, PolarityToDisplay(DioPolarityKeyword(set.armCommand)));
  if (EpoShown()) SelectComboText(kIdEpo, EpoPolarityToDisplay(DioEpoKeyword(set.epo)));
}

CIoParamEx CIOParamDioDlg::ReadValues() {
  CIoParamEx set;
  set.armStatus = DioPolarityCode(PolarityToCamera(GetComboText(kIdArmStatus)));
  set.faultStatus = DioPolarityCode(PolarityToCamera(GetComboText(kIdFaultStatus)));
  set.armCommand = DioPolarityCode(PolarityToCamera(GetComboText(kIdArmCommand)));
  if (EpoShown()) set.epo = DioEpoCode(EpoPolarityToCamera(GetComboText(kIdEpo)));
  return set;
}

void CIOParamDioDlg::EnableValueControls(bool enable) {
  for (int id : {kIdArmStatus, kIdFaultStatus, kIdArmCommand}) EnableControl(this, id, enable);
  EnableControl(this, kIdEpo, enable && !m_docs.empty() && m_docs.front()->IsStateReady());
}

bool CIOParamDioDlg::ApplyToCameras() {
  const std::string armStatus = PolarityToCamera(GetComboText(kIdArmStatus));
  const std::string faultStatus = PolarityToCamera(GetComboText(kIdFaultStatus));
  const std::string armCommand = PolarityToCamera(GetComboText(kIdArmCommand));
  const std::string epo = EpoPolarityToCamera(GetComboText(kIdEpo));
  for (CDevCtlDoc* doc : m_docs) {
    if (!IsQvTarget(doc)) continue;
    const int a = doc->IsStateReady() ? doc->SetEpo(epo) : 0;
    // An empty field keeps this camera's own polarity.
    CDIOParam dio;
    dio.polarity1 = armStatus.empty() ? doc->GetDio1Text() : armStatus;
    dio.polarity2 = faultStatus.empty() ? doc->GetDio2Text() : faultStatus;
    dio.polarity3 = armCommand.empty() ? doc->GetDio3Text() : armCommand;
    const int b = doc->SetDioParam(dio.Format());
    if (a != 0 || b != 0) Notify(doc);
  }
  return true;
}

CIOParamQV3DioDlg::CIOParamQV3DioDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent)
    : CIOParamBaseDlg(kQv3DioTemplate, docs, parent) {
  setWindowTitle(tr("Polarity of discrete output signal"));
  AddComboRow(0, kIdEpoLabel, QStringLiteral("EPO"), kIdEpo);
  FinishLayout(1, tr("Polarity of discrete output signal"));
}

bool CIOParamQV3DioDlg::AllQv3Ready(const std::vector<CDevCtlDoc*>& docs) {
  for (CDevCtlDoc* doc : docs)
    if (!doc || !DeviceTypeHas(doc, "qv3") || !doc->IsStateReady()) return false;
  return true;
}

int CIOParamQV3DioDlg::DoModal() {
  if (!AllQv3Ready(m_docs)) return kIdCancel;
  return CIOParamBaseDlg::DoModal();
}

void CIOParamQV3DioDlg::CollectMovedControlIds() { m_movedIds.insert(m_movedIds.end(), {kIdEpoLabel, kIdEpo}); }

void CIOParamQV3DioDlg::InitValueControls() {
  DioFillPolarity(Control<QComboBox>(this, kIdEpo));
  if (m_docs.size() == 1) SelectComboText(kIdEpo, m_docs.front()->GetExposurePolarityCaption());
}

int CIOParamQV3DioDlg::FindMatchingPreset() {
  const int epo = Assignment(kCustom).epo;
  if (epo == Assignment(kFactory).epo) return kFactory;
  return epo == Assignment(kUser).epo ? kUser : kCustom;
}

void CIOParamQV3DioDlg::ShowValues(const CIoParamEx& set) {
  SelectComboText(kIdEpo, EpoPolarityToDisplay(DioEpoKeyword(set.epo)));
}

CIoParamEx CIOParamQV3DioDlg::ReadValues() {
  CIoParamEx set;
  set.epo = DioEpoCode(EpoPolarityToCamera(GetComboText(kIdEpo)));
  return set;
}

void CIOParamQV3DioDlg::EnableValueControls(bool enable) { EnableControl(this, kIdEpo, enable); }

bool CIOParamQV3DioDlg::ApplyToCameras() {
  const std::string epo = EpoPolarityToCamera(GetComboText(kIdEpo));
  for (CDevCtlDoc* doc : m_docs) {
    if (!DeviceTypeHas(doc, "qv3") || !doc->IsStateReady()) continue;
    if (doc->SetExposurePolarityCaption(epo) != 0) Notify(doc);
  }
  return true;
}

}  // namespace pelmora
