// The camera sync (EST) dialog.
#include "pelmora/setdlg/IOParamEstDlg.h"

#include <QComboBox>

#include <algorithm>
#include <cstdlib>

#include "common/ui/DialogControls.h"
#include "common/ui/UnsignedEditAttach.h"
#include "pelmora/camparam/KeywordParams.h"
#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/devdoc/docparams/FszChecks.h"
#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {

namespace {

constexpr unsigned kEstTemplate = 511;
constexpr int kEstStringAestSync = 1935;  // "A-EST Sync(High accuracy)"
constexpr int kEstDocTypeJd = 6;
// Frame-size check kinds: EST sync switched on, and the straddling check when it goes off.
constexpr int kEstCheckEstSync = 5;
constexpr int kEstCheckEstOff = 7;

int EstPolarityCode(const std::string& keyword) { return keyword == "POSI" ? 2 : keyword == "NEGA" ? 1 : -1; }
std::string EstPolarityKeyword(int code) { return code == 2 ? "POSI" : code == 1 ? "NEGA" : ""; }

void EstFillPolarity(QComboBox* combo) {
  if (!combo) return;
  combo->addItem(Q(CamParamText(kIdsPosi)));
  combo->addItem(Q(CamParamText(kIdsNega)));
}

bool EstComboHas(const QComboBox* combo, const std::string& text) {
  return combo && !text.empty() && combo->findText(Q(text), Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
}

}  // namespace

CIOParamEstDlg::CIOParamEstDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent)
    : CIOParamBaseDlg(kEstTemplate, docs, parent) {
  setWindowTitle(tr("Camera Sync"));
  AddComboRow(0, 2107, tr("Camera Sync"), kIdCameraSync);
  AddComboRow(1, 2105, tr("EST Select"), kIdEstSelect);
  AddComboRow(2, 2104, tr("EST1 Input"), kIdEst1);
  AddComboRow(3, 2103, tr("EST2Input"), kIdEst2);
  AddEditRow(4, 2102, tr("EST Filter"), kIdFilter, kIdFilterSpin, 1831, QStringLiteral("us"));
  AddComboRow(5, 2106, tr("QV EST VIEW Sync"), kIdEstView);
  ConnectSpin(kIdFilterSpin, [this](int d) { OnFilterSpin(d); });
  FinishLayout(6, tr("ESTMode , EST Filter"));
}

bool CIOParamEstDlg::OnInitDialog() {
  CIOParamBaseDlg::OnInitDialog();
  CreateUnsignedDecimalEdit(this, kIdFilter, 0.0, kFilterMax, kFilterTextLimit);
  return true;
}

void CIOParamEstDlg::CollectMovedControlIds() {
  m_movedIds.insert(m_movedIds.end(), {2107, 2105, 2104, 2103, 2102, kIdCameraSync, kIdEstSelect, kIdEst1, kIdEst2,
                                       kIdFilter, kIdFilterSpin, 1831, 2106, kIdEstView});
}

void CIOParamEstDlg::InitValueControls() {
  for (CDevCtlDoc* doc : m_docs) {
    if (IsQvTarget(doc)) m_noQv = 0;
    if (doc->IsStateView()) m_viewFlag = 1;
  }
  if (m_noQv)
    for (int id : {2105, 2104, 2103, 2102, kIdEstSelect, kIdEst1, kIdEst2, kIdFilter, kIdFilterSpin, 1831, 2106, kIdEstView})
      ShowControl(this, id, false);
  // Every camera's sync choices once, in the order first seen.
  std::vector<std::string> syncs;
  for (CDevCtlDoc* doc : m_docs) {
    std::vector<std::string> list;
    doc->GetCameraSyncList(list);
    for (const std::string& text : list)
      if (std::find(syncs.begin(), syncs.end(), text) == syncs.end()) syncs.push_back(text);
  }
  if (auto* sync = Control<QComboBox>(this, kIdCameraSync))
    for (const std::string& text : syncs) sync->addItem(Q(text));
  if (auto* select = Control<QComboBox>(this, kIdEstSelect)) select->addItems({QStringLiteral("EST1"), QStringLiteral("EST2")});
  EstFillPolarity(Control<QComboBox>(this, kIdEst1));
  EstFillPolarity(Control<QComboBox>(this, kIdEst2));
  if (auto* view = Control<QComboBox>(this, kIdEstView)) {
    view->addItem(Q(CamParamText(kIdsExtSourceInt)));
    view->addItem(Q(CamParamText(kIdsExtSourceEst)));
  }
  if (m_viewFlag)
    for (int id : {kIdEstSelect, kIdEst1, kIdEst2, kIdEstView}) EnableControl(this, id, false);

  if (m_docs.size() == 1) {
    CDevCtlDoc* doc = m_docs.front();
    SelectComboText(kIdCameraSync, doc->GetRecSyncSignalText());
    // The input in use, or the one remembered for switching EST on again.
    SelectComboText(kIdEstSelect, doc->GetEstChannelText());
    const std::string remembered = doc->GetLastEstModeText();
    if (EstComboHas(Control<QComboBox>(this, kIdEstSelect), remembered)) SelectComboText(kIdEstSelect, remembered);
    SelectComboText(kIdEstView, ExtSyncSourceToDisplay(doc->GetEstViewText()));
    if (m_noQv) return;
    SelectComboText(kIdEst1, PolarityToDisplay(doc->GetEst1InputText()));
    SelectComboText(kIdEst2, PolarityToDisplay(doc->GetEst2InputText()));
    SetControlText(this, kIdFilter, MicrosOfTenths(doc->GetEstFilterText()));
    return;
  }
  if (m_docs.empty()) return;
  const std::string sync = m_docs.front()->GetRecSyncSignalText();
  const std::string view = m_docs.front()->GetEstViewText();
  bool sameSync = true, sameView = true;
  for (CDevCtlDoc* doc : m_docs) {
    sameSync = sameSync && doc->GetRecSyncSignalText() == sync;
    sameView = sameView && doc->GetEstViewText() == view;
  }
  if (sameSync) m_cameraSync = sync;
  if (sameView) SelectComboText(kIdEstView, ExtSyncSourceToDisplay(view));
}

int CIOParamEstDlg::FindMatchingPreset() {
  const CIoParamEx& custom = Assignment(kCustom);
  auto same = [&custom](const CIoParamEx& other) {
    return custom.estSelect == other.estSelect && custom.estJ1 == other.estJ1 && custom.estJ3 == other.estJ3 &&
           custom.estFilter == other.estFilter;
  };
  if (same(Assignment(kFactory))) return kFactory;
  return same(Assignment(kUser)) ? kUser : kCustom;
}

void CIOParamEstDlg::ShowValues(const CIoParamEx& set) {
  if (m_noQv) return;
  SelectComboText(kIdCameraSync, m_cameraSync);
  std::string select;
  if (set.estSelect == 2) select = "EST1";
  else if (set.estSelect == 3) select = "EST2";
  else if (set.estSelect == 0) select = "---";
  SelectComboText(kIdEstSelect, select);
  SelectComboText(kIdEst1, PolarityToDisplay(EstPolarityKeyword(set.estJ1)));
  SelectComboText(kIdEst2, PolarityToDisplay(EstPolarityKeyword(set.estJ3)));
  SetControlText(this, kIdFilter, set.estFilter);
}

void CIOParamEstDlg::SaveCustomValues() {
  CIOParamBaseDlg::SaveCustomValues();
  m_cameraSync = GetComboText(kIdCameraSync);
}

CIoParamEx CIOParamEstDlg::ReadValues() {
  CIoParamEx set;
  const std::string select = GetComboText(kIdEstSelect);
  set.estSelect = select == "EST1" ? 2 : select == "EST2" ? 3 : -1;
  set.estJ1 = EstPolarityCode(PolarityToCamera(GetComboText(kIdEst1)));
  set.estJ3 = EstPolarityCode(PolarityToCamera(GetComboText(kIdEst2)));
  set.estFilter = ControlText(this, kIdFilter);
  return set;
}

bool CIOParamEstDlg::IsAllEmpty() {
  if (!GetComboText(kIdCameraSync).empty()) return false;
  if (m_noQv) return true;
  return GetComboText(kIdEstSelect).empty() && GetComboText(kIdEst1).empty() && GetComboText(kIdEst2).empty() &&
         ControlText(this, kIdFilter).empty();
}

void CIOParamEstDlg::EnableValueControls(bool enable) {
  for (int id : {kIdEstSelect, kIdEst1, kIdEst2, kIdFilter, kIdFilterSpin}) EnableControl(this, id, enable);
}

void CIOParamEstDlg::SetBusy(bool busy) {
  EnableControl(this, kIdCameraSync, !busy);
  EnableControl(this, kIdEstView, !busy);
  CIOParamBaseDlg::SetBusy(busy);
}

void CIOParamEstDlg::OnFilterSpin(int delta) {
  const double value = StepFilterValue(std::atof(ControlText(this, kIdFilter).c_str()), delta);
  SetControlText(this, kIdFilter, FormatTenth(value));
}

int CIOParamEstDlg::CheckFrameSizes(const std::string& mode) {
  IOParamHosts& hosts = CurrentIOParamHosts();
  if (hosts.estFrameCheck) return hosts.estFrameCheck(m_docs, mode, this);
  if (mode != "OFF") {
    StraddlingFszCheck check(m_docs, kEstCheckEstSync);
    check.estModeOverride = "ON";
    if (check.Run()) return -1;
    const int answer = check.Confirm(this);
    if (answer == kIdYes) check.Apply();
    return answer;
  }
  TrigResetFszCheck check(m_docs, kEstCheckEstOff);
  check.estModeOverride = "OFF";
  if (check.Run()) return -1;
  const int answer = check.Confirm(this);
  if (answer == kIdYes) check.Apply();
  return answer;
}

bool CIOParamEstDlg::ApplyToCameras() {
  const std::string sync = GetComboText(kIdCameraSync);
  // "---" (every camera's EST was off) names no input: like an empty field it leaves each
  // camera its own remembered input, so that switching EST sync on still reaches the cameras.
  std::string select = GetComboText(kIdEstSelect);
  if (select == "---") select.clear();
  const std::string p1 = PolarityToCamera(GetComboText(kIdEst1));
  const std::string p2 = PolarityToCamera(GetComboText(kIdEst2));
  const std::string view = GetComboText(kIdEstView);
  const std::string filter = ControlText(this, kIdFilter);
  const std::string tenths = TenthsOfMicros(filter);
  const std::string internal = CamParamText(kIdsInternalSync);
  bool result = true;
  SetBusy(true);
  for (CDevCtlDoc* doc : m_docs) {
    if (!filter.empty() && filter != "---") doc->SetEstFilter(tenths);
    if (!m_viewFlag) {
      std::string estText;
      if (IsQvTarget(doc)) {
        // An empty field keeps this camera's own value.
        const std::string chosen = select.empty() ? doc->GetLastEstModeText() : select;
        std::string mode;
        if (!sync.empty()) mode = sync == internal ? std::string("OFF") : chosen;
        else mode = doc->GetEstModeText() == "OFF" ? std::string("OFF") : chosen;
        CESTParam est;
        est.mode = mode;
        est.polarity1 = p1.empty() ? doc->GetEst1InputText() : p1;
        est.polarity2 = p2.empty() ? doc->GetEst2InputText() : p2;
        estText = est.Format();
        if (CheckFrameSizes(mode) == kIdNo) {
          result = false;
          break;
        }
      } else {
        const std::string own = sync.empty() ? doc->GetRecSyncSignalText() : sync;
        estText = own == internal ? "OFF" : "ON";
      }
      if (!select.empty()) doc->SetEstSelectText(select);
      if (doc->GetDocType() == kEstDocTypeJd) doc->SetEstModeText(estText);
      else doc->SetEstParamText(estText);
      if (!sync.empty()) doc->SetSyncSource(sync == CamParamText(kEstStringAestSync) ? "CLK" : "LINE");
      if (!view.empty()) doc->SetEstView(ExtSyncSourceFromDisplay(view));
    }
    Notify(doc);
  }
  SetBusy(false);
  return result;
}

// ---- the QV-3 form ----

CIOParamQV3EstDlg::CIOParamQV3EstDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent)
    : CIOParamEstDlg(docs, parent) {}

bool CIOParamQV3EstDlg::AllQv3(const std::vector<CDevCtlDoc*>& docs) {
  return std::all_of(docs.begin(), docs.end(), [](CDevCtlDoc* d) { return DeviceTypeHas(d, "qv3"); });
}

int CIOParamQV3EstDlg::DoModal() {
  if (!AllQv3(m_docs)) return kIdCancel;
  return CIOParamEstDlg::DoModal();
}

void CIOParamQV3EstDlg::InitValueControls() {
  CIOParamEstDlg::InitValueControls();
  if (auto* select = Control<QComboBox>(this, kIdEstSelect)) {
    const int at = select->findText(QStringLiteral("EST1"), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0) select->removeItem(at);
  }
  SelectComboText(kIdEstSelect, "EST2");
  SelectComboText(kIdEst1, "");
  EnableControl(this, kIdEst1, false);
}

void CIOParamQV3EstDlg::ShowValues(const CIoParamEx& set) {
  CIOParamEstDlg::ShowValues(set);
  SelectComboText(kIdEst1, "");
}

void CIOParamQV3EstDlg::EnableValueControls(bool enable) {
  for (int id : {kIdEstSelect, kIdEst2, kIdFilter, kIdFilterSpin}) EnableControl(this, id, enable);
}

void CIOParamQV3EstDlg::SetBusy(bool busy) {
  EnableControl(this, kIdEstView, !busy);
  CIOParamBaseDlg::SetBusy(busy);
}

}  // namespace pelmora
