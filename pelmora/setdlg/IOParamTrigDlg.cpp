// The trigger input dialogs.
#include "pelmora/setdlg/IOParamTrigDlg.h"

#include <QComboBox>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdlib>

#include "common/ui/DialogControls.h"
#include "common/ui/NumberEdit.h"
#include "common/ui/UnsignedEditAttach.h"
#include "pelmora/camparam/KeywordParams.h"
#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {

namespace {

constexpr unsigned kTrigTemplate = 512;
constexpr unsigned kTrigExTemplate = 518;
constexpr unsigned kVokaTrigTemplate = 519;

int TrgPolarityCode(const std::string& keyword) { return keyword == "POSI" ? 2 : keyword == "NEGA" ? 1 : -1; }
std::string TrgPolarityKeyword(int code) { return code == 2 ? "POSI" : code == 1 ? "NEGA" : ""; }

int TrgSelectCode(const std::string& text) {
  if (text == "TRIG1") return 1;
  if (text == "TRIG2") return 2;
  if (text == "ANY") return 3;
  if (text == "BOTH") return 4;
  return -1;
}

// The trigger interface of a camera: the DA-8 family keeps its full choice (ANY, BOTH) in the
// extended setting.
std::string TrgSelectOf(CDevCtlDoc* doc) {
  return DeviceTypeHas(doc, "qv8") ? doc->GetTrigIfExTypeText() : doc->GetTrigIfTypeText();
}
std::string TrgTrig1Of(CDevCtlDoc* doc) {
  return DeviceTypeHas(doc, "qv8") ? doc->GetTrigIfExPolarity1Text() : doc->GetTrigIfPolarity1Text();
}
std::string TrgTrig2Of(CDevCtlDoc* doc) {
  return DeviceTypeHas(doc, "qv8") ? doc->GetTrigIfExPolarity2Text() : doc->GetTrigIfPolarity2Text();
}

void TrgFillPolarity(QComboBox* combo) {
  if (!combo) return;
  combo->addItem(Q(CamParamText(kIdsPosi)));
  combo->addItem(Q(CamParamText(kIdsNega)));
}

bool TrgIsVoka(const CDevCtlDoc* doc) { return DeviceTypeHas(doc, "voka"); }

// ---- the VOKA Eye rows (2117 TRIG1 input, 2118 delay with up-down 2119) ----

void TrgVokaRows(CIOParamBaseDlg& dlg, int firstRow, std::function<QComboBox*(int, int, const QString&, int)> combo,
                 std::function<void(int, int, const QString&, int, int, int, const QString&)> edit) {
  (void)dlg;
  combo(firstRow, 2143, CIOParamBaseDlg::tr("TRIG1 Input"), CIOParamVokaTrigDlg::kIdVokaTrig1);
  edit(firstRow + 1, 2144, CIOParamBaseDlg::tr("Trigger Delay"), CIOParamVokaTrigDlg::kIdDelay,
       CIOParamVokaTrigDlg::kIdDelaySpin, 1832, QStringLiteral("us"));
}

void TrgVokaInit(CIOParamBaseDlg& dlg) {
  CreateUnsignedDecimalEdit(&dlg, CIOParamVokaTrigDlg::kIdDelay, 0.0, iosignal::kDelayMax, iosignal::kDelayTextLimit);
  TrgFillPolarity(Control<QComboBox>(&dlg, CIOParamVokaTrigDlg::kIdVokaTrig1));
}

void TrgVokaShow(CIOParamBaseDlg& dlg, const CIoParamEx& set) {
  dlg.SelectComboText(CIOParamVokaTrigDlg::kIdVokaTrig1, PolarityToDisplay(TrgPolarityKeyword(set.vokaTrig1)));
  SetControlText(&dlg, CIOParamVokaTrigDlg::kIdDelay, set.vokaTrigDelay);
}

void TrgVokaRead(CIOParamBaseDlg& dlg, CIoParamEx& set) {
  const int code = TrgPolarityCode(PolarityToCamera(dlg.GetComboText(CIOParamVokaTrigDlg::kIdVokaTrig1)));
  set.vokaTrig1 = code < 0 ? -2 : code;
  set.vokaTrigDelay = ControlText(&dlg, CIOParamVokaTrigDlg::kIdDelay);
}

bool TrgVokaEmpty(CIOParamBaseDlg& dlg) {
  return dlg.GetComboText(CIOParamVokaTrigDlg::kIdVokaTrig1).empty() &&
         ControlText(&dlg, CIOParamVokaTrigDlg::kIdDelay).empty();
}

void TrgVokaEnable(CIOParamBaseDlg& dlg, bool enable) {
  for (int id : {CIOParamVokaTrigDlg::kIdVokaTrig1, CIOParamVokaTrigDlg::kIdDelay, CIOParamVokaTrigDlg::kIdDelaySpin})
    EnableControl(&dlg, id, enable);
}

void TrgVokaSpin(CIOParamBaseDlg& dlg, int delta) {
  const double value = iosignal::StepDelayValue(std::atof(ControlText(&dlg, CIOParamVokaTrigDlg::kIdDelay).c_str()), delta);
  SetControlText(&dlg, CIOParamVokaTrigDlg::kIdDelay, FormatTenth(value));
}

bool TrgSameVoka(const CIoParamEx& a, const CIoParamEx& b) {
  return a.vokaTrig1 == b.vokaTrig1 && a.vokaTrigDelay == b.vokaTrigDelay;
}

}  // namespace

double iosignal::StepDelayValue(double value, int delta) {
  const double stepped = std::round((value - 0.1 * delta) * 10.0) / 10.0;
  return std::clamp(stepped, 0.0, kDelayMax);
}

// ---- CIOParamTrigDlg ----

CIOParamTrigDlg::CIOParamTrigDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent)
    : CIOParamBaseDlg(kTrigTemplate, docs, parent) {
  setWindowTitle(tr("TriggerInputSetting"));
  BuildTriggerRows(0);
  FinishLayout(4, tr("TriggerInputSelect , TriggerFilter"));
}

CIOParamTrigDlg::CIOParamTrigDlg(unsigned templateId, const std::vector<CDevCtlDoc*>& docs, QWidget* parent)
    : CIOParamBaseDlg(templateId, docs, parent) {
  setWindowTitle(tr("TriggerInputSetting"));
}

void CIOParamTrigDlg::BuildTriggerRows(int firstRow) {
  AddComboRow(firstRow, 2116, tr("Trigger Selec"), kIdSelect);
  AddComboRow(firstRow + 1, 2106, tr("TRIG1 Input"), kIdTrig1);
  AddComboRow(firstRow + 2, 2108, tr("TRIG2 Input"), kIdTrig2);
  AddEditRow(firstRow + 3, 2110, tr("Trigger Filter"), kIdFilter, kIdFilterSpin, 1831, QStringLiteral("us"));
  ConnectSpin(kIdFilterSpin, [this](int d) { OnFilterSpin(d); });
}

bool CIOParamTrigDlg::OnInitDialog() {
  CIOParamBaseDlg::OnInitDialog();
  CreateUnsignedDecimalEdit(this, kIdFilter, 0.0, kFilterMax, kFilterTextLimit);
  return true;
}

bool CIOParamTrigDlg::AnyQv8() const {
  return std::any_of(m_docs.begin(), m_docs.end(), [](CDevCtlDoc* d) { return DeviceTypeHas(d, "qv8"); });
}

void CIOParamTrigDlg::CollectMovedControlIds() {
  m_movedIds.insert(m_movedIds.end(), {2116, 2106, 2108, 2110, kIdSelect, kIdTrig1, kIdTrig2, kIdFilter, kIdFilterSpin, 1831});
}

void CIOParamTrigDlg::InitValueControls() {
  if (auto* select = Control<QComboBox>(this, kIdSelect)) {
    select->addItems({QStringLiteral("TRIG1"), QStringLiteral("TRIG2")});
    if (AnyQv8()) select->addItems({QStringLiteral("ANY"), QStringLiteral("BOTH")});
  }
  TrgFillPolarity(Control<QComboBox>(this, kIdTrig1));
  if (auto* trig2 = Control<QComboBox>(this, kIdTrig2)) {
    trig2->addItem(Q(CamParamText(kIdsCrntOn)));
    trig2->addItem(Q(CamParamText(kIdsCrntOff)));
  }
  if (m_docs.size() != 1) return;
  CDevCtlDoc* doc = m_docs.front();
  SelectComboText(kIdSelect, TrgSelectOf(doc));
  SelectComboText(kIdTrig1, PolarityToDisplay(TrgTrig1Of(doc)));
  SelectComboText(kIdTrig2, CurrentToDisplay(TrgTrig2Of(doc)));
  SetControlText(this, kIdFilter, MicrosOfTenths(doc->GetTrigFilterText()));
}

bool CIOParamTrigDlg::SameTriggerFields(const CIoParamEx& a, const CIoParamEx& b) const {
  return a.triggerSelect == b.triggerSelect && a.triggerJ1 == b.triggerJ1 && a.triggerJ3 == b.triggerJ3 &&
         a.triggerFilter == b.triggerFilter;
}

int CIOParamTrigDlg::FindMatchingPreset() {
  const CIoParamEx& custom = Assignment(kCustom);
  if (SameTriggerFields(custom, Assignment(kFactory))) return kFactory;
  return SameTriggerFields(custom, Assignment(kUser)) ? kUser : kCustom;
}

void CIOParamTrigDlg::ShowValues(const CIoParamEx& set) {
  std::string select;
  switch (set.triggerSelect) {
    case 1: select = "TRIG1"; break;
    case 2: select = "TRIG2"; break;
    case 3: select = AnyQv8() ? "ANY" : ""; break;
    case 4: select = AnyQv8() ? "BOTH" : ""; break;
    default: break;
  }
  SelectComboText(kIdSelect, select);
  SelectComboText(kIdTrig1, PolarityToDisplay(TrgPolarityKeyword(set.triggerJ1)));
  SelectComboText(kIdTrig2, CurrentToDisplay(TrgPolarityKeyword(set.triggerJ3)));
  SetControlText(this, kIdFilter, set.triggerFilter);
}

CIoParamEx CIOParamTrigDlg::ReadValues() {
  CIoParamEx set;
  set.triggerSelect = TrgSelectCode(GetComboText(kIdSelect));
  set.triggerJ1 = TrgPolarityCode(PolarityToCamera(GetComboText(kIdTrig1)));
  set.triggerJ3 = TrgPolarityCode(CurrentToCamera(GetComboText(kIdTrig2)));
  set.triggerFilter = ControlText(this, kIdFilter);
  return set;
}

bool CIOParamTrigDlg::IsAllEmpty() {
  return GetComboText(kIdSelect).empty() && GetComboText(kIdTrig1).empty() && GetComboText(kIdTrig2).empty() &&
         ControlText(this, kIdFilter).empty();
}

void CIOParamTrigDlg::EnableValueControls(bool enable) {
  for (int id : {kIdSelect, kIdTrig1, kIdTrig2, kIdFilter, kIdFilterSpin}) EnableControl(this, id, enable);
}

void CIOParamTrigDlg::OnFilterSpin(int delta) {
  const double value = StepFilterValue(std::atof(ControlText(this, kIdFilter).c_str()), delta);
  SetControlText(this, kIdFilter, FormatTenth(value));
}

bool CIOParamTrigDlg::ApplyToCameras() {
  const std::string select = GetComboText(kIdSelect);
  const std::string trig1 = PolarityToCamera(GetComboText(kIdTrig1));
  const std::string trig2 = CurrentToCamera(GetComboText(kIdTrig2));
  const std::string filter = ControlText(this, kIdFilter);
  const std::string tenths = TenthsOfMicros(filter);
  for (CDevCtlDoc* doc : m_docs) {
    if (!IsQvTarget(doc)) continue;
    const int a = !filter.empty() && filter != "---" ? doc->SetTrigFilter(tenths) : 0;
    // An empty field keeps this camera's own value.
    CTrigIFParam trigger;
    trigger.input = select.empty() ? TrgSelectOf(doc) : select;
    trigger.polarity1 = trig1.empty() ? TrgTrig1Of(doc) : trig1;
    trigger.polarity2 = trig2.empty() ? TrgTrig2Of(doc) : trig2;
    const int b = DeviceTypeHas(doc, "qv8") ? doc->SetTrigIfEx(trigger) : doc->SetTrigIf(trigger);
    if (a != 0 || b != 0) Notify(doc);
  }
  return true;
}

// ---- CIOParamTrigExDlg ----

CIOParamTrigExDlg::CIOParamTrigExDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent)
    : CIOParamTrigDlg(kTrigExTemplate, docs, parent) {
  BuildTriggerRows(1);
  AddRowFrame(2145, tr("QV Cam"), 1, 4);
  TrgVokaRows(
      *this, 6, [this](int r, int l, const QString& t, int c) { return AddComboRow(r, l, t, c); },
      [this](int r, int l, const QString& t, int e, int s, int u, const QString& ut) { AddEditRow(r, l, t, e, s, u, ut); });
  AddRowFrame(2146, QStringLiteral("VOKA Eye"), 6, 7);
  ConnectSpin(kIdDelaySpin, [this](int d) { TrgVokaSpin(*this, d); });
  FinishLayout(8, tr("TriggerInputSelect , TriggerFilter"));
}

void CIOParamTrigExDlg::CollectMovedControlIds() {
  CIOParamTrigDlg::CollectMovedControlIds();
  m_movedIds.insert(m_movedIds.end(), {2145, 2146, 2143, kIdVokaTrig1, 2144, kIdDelay, kIdDelaySpin, 1832});
}

void CIOParamTrigExDlg::InitValueControls() {
  CIOParamTrigDlg::InitValueControls();
  TrgVokaInit(*this);
}

int CIOParamTrigExDlg::FindMatchingPreset() {
  const CIoParamEx& custom = Assignment(kCustom);
  auto same = [&](const CIoParamEx& other) { return SameTriggerFields(custom, other) && TrgSameVoka(custom, other); };
  if (same(Assignment(kFactory))) return kFactory;
  return same(Assignment(kUser)) ? kUser : kCustom;
}

void CIOParamTrigExDlg::ShowValues(const CIoParamEx& set) {
  CIOParamTrigDlg::ShowValues(set);
  TrgVokaShow(*this, set);
}

CIoParamEx CIOParamTrigExDlg::ReadValues() {
  CIoParamEx set = CIOParamTrigDlg::ReadValues();
  TrgVokaRead(*this, set);
  return set;
}

bool CIOParamTrigExDlg::IsAllEmpty() { return CIOParamTrigDlg::IsAllEmpty() && TrgVokaEmpty(*this); }

void CIOParamTrigExDlg::EnableValueControls(bool enable) {
  CIOParamTrigDlg::EnableValueControls(enable);
  TrgVokaEnable(*this, enable);
}

namespace {
// Writes the VOKA Eye rows to the VOKA Eye targets, each with its own notice; the number of
// VOKA Eye targets.
int TrgVokaApply(CIOParamBaseDlg& dlg, const std::vector<CDevCtlDoc*>& docs, const std::function<void(CDevCtlDoc*)>& notify) {
  const std::string input = PolarityToCamera(dlg.GetComboText(CIOParamVokaTrigDlg::kIdVokaTrig1));
  const std::string delay = ControlText(&dlg, CIOParamVokaTrigDlg::kIdDelay);
  int count = 0;
  for (CDevCtlDoc* doc : docs) {
    if (!TrgIsVoka(doc)) continue;
    ++count;
    // A camera's own value stands in for an empty field, for that camera alone; so it does for
    // a delay of "---" (the cameras' delays differ), which is no delay to send.
    const int a = doc->SetTrigIfPolarity1(input.empty() ? doc->GetTrigIfPolarity1Text() : input);
    const int b = doc->SetVokaSettingText(delay.empty() || delay == "---" ? doc->GetVokaSettingText() : delay);
    if (a != 0 || b != 0) notify(doc);
  }
  return count;
}
}  // namespace

bool CIOParamTrigExDlg::ApplyToCameras() {
  const bool result = CIOParamTrigDlg::ApplyToCameras();
  TrgVokaApply(*this, m_docs, [this](CDevCtlDoc* doc) { Notify(doc); });
  return result;
}

// ---- CIOParamVokaTrigDlg ----

CIOParamVokaTrigDlg::CIOParamVokaTrigDlg(const std::vector<CDevCtlDoc*>& docs, QWidget* parent)
    : CIOParamBaseDlg(kVokaTrigTemplate, docs, parent) {
  setWindowTitle(tr("TriggerInputSetting"));
  TrgVokaRows(
      *this, 0, [this](int r, int l, const QString& t, int c) { return AddComboRow(r, l, t, c); },
      [this](int r, int l, const QString& t, int e, int s, int u, const QString& ut) { AddEditRow(r, l, t, e, s, u, ut); });
  ConnectSpin(kIdDelaySpin, [this](int d) { TrgVokaSpin(*this, d); });
  FinishLayout(2, tr("TriggerInputSelect , TriggerFilter"));
}

void CIOParamVokaTrigDlg::CollectMovedControlIds() {
  m_movedIds.insert(m_movedIds.end(), {2143, kIdVokaTrig1, 2144, kIdDelay, kIdDelaySpin, 1832});
}

void CIOParamVokaTrigDlg::InitValueControls() {
  TrgVokaInit(*this);
  if (m_docs.size() != 1) return;
  CDevCtlDoc* doc = m_docs.front();
  SelectComboText(kIdVokaTrig1, PolarityToDisplay(doc->GetTrigIfPolarity1Text()));
  const std::string delay = doc->GetVokaSettingText();
  char* end = nullptr;
  const double value = std::strtod(delay.c_str(), &end);
  SetControlText(this, kIdDelay, end == delay.c_str() ? std::string() : FormatTenth(value));
}

int CIOParamVokaTrigDlg::FindMatchingPreset() {
  const CIoParamEx& custom = Assignment(kCustom);
  if (TrgSameVoka(custom, Assignment(kFactory))) return kFactory;
  return TrgSameVoka(custom, Assignment(kUser)) ? kUser : kCustom;
}

void CIOParamVokaTrigDlg::ShowValues(const CIoParamEx& set) { TrgVokaShow(*this, set); }

CIoParamEx CIOParamVokaTrigDlg::ReadValues() {
  CIoParamEx set;
  TrgVokaRead(*this, set);
  return set;
}

bool CIOParamVokaTrigDlg::IsAllEmpty() { return TrgVokaEmpty(*this); }

void CIOParamVokaTrigDlg::EnableValueControls(bool enable) { TrgVokaEnable(*this, enable); }

bool CIOParamVokaTrigDlg::ApplyToCameras() {
  return TrgVokaApply(*this, m_docs, [this](CDevCtlDoc* doc) { Notify(doc); }) > 0;
}

}  // namespace pelmora
