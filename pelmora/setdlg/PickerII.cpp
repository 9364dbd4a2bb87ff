// The image-intensifier gate and gain pickers of the JD cameras.
#include <algorithm>
#include <string>

#include "common/ui/DialogControls.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/setdlg/PickerDlgs.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

constexpr int kIIPickerIdOk = 1;
constexpr int kIIPickerKindJd = 6;
constexpr int kIIPickerStringClose = 703;

// The camera's list ends with its custom value and "CUSTOM": the custom value is not offered.
void IIPickerDropCustomValue(std::vector<std::string>& values, int& current) {
  if (values.size() < 2) return;
  const int removed = static_cast<int>(values.size()) - 2;
  values.erase(values.begin() + removed);
  // A camera in its custom value has "CUSTOM" in force.
  if (current > removed || (current == removed && values.back() != CRadioBtnDlg::kCustom)) --current;
}

bool IIPickerCustomChosen(const std::vector<std::string>& values, int index) {
  return index >= 0 && index + 1 == static_cast<int>(values.size()) && values.back() == CRadioBtnDlg::kCustom;
}

bool IIPickerAnyJd(const std::vector<CDevCtlDoc*>& docs) {
  return std::any_of(docs.begin(), docs.end(),
                     [](CDevCtlDoc* doc) { return doc != nullptr && doc->GetDocType() == kIIPickerKindJd; });
}

std::vector<CDevCtlDoc*> IIPickerDocs(const std::vector<CDevCtlDoc*>& docs) {
  std::vector<CDevCtlDoc*> out;
  for (CDevCtlDoc* doc : docs)
    if (doc != nullptr) out.push_back(doc);
  return out;
}

// The unit the gate dialog answers as its index in the document (0 ns, 1 us, 2 ms).
int IIPickerUnitIndex(const std::string& unit) { return unit == "us" ? 1 : unit == "ms" ? 2 : 0; }

}  // namespace

// ---- gate ----

CIIGateRadioDlg::CIIGateRadioDlg(const std::vector<CDevCtlDoc*>& docs, int collective, const PickerGridLink* grid)
    : CRadioBtnDlg(kCaption, kColumn, docs, collective, grid) {
  IIPickerDropCustomValue(m_values, m_currentIndex);
}

bool CIIGateRadioDlg::OnInitDialog() {
  CRadioBtnDlg::OnInitDialog();
  SetControlText(this, 2, LoadString(kIIPickerStringClose));
  return true;
}

int CIIGateRadioDlg::OnValueSelected(int index) {
  if (!IIPickerCustomChosen(m_values, index) || !IIPickerAnyJd(m_docs)) return 1;
  const std::vector<CDevCtlDoc*> docs = IIPickerDocs(m_docs);
  if (docs.empty()) return 1;
  DevDialogRequest request;
  request.dialog = DevDialog::IIGate;
  request.docs = docs;
  request.doc = docs.front();
  request.text = docs.front()->GetTimeUnitText();
  request.option = static_cast<int>(docs.front()->GetIICustomGate());  // the custom gate in ns
  const DevDialogResult result = RunDevDialog(request);
  if (result.code != kIIPickerIdOk || !m_hasGrid) return 1;
  const std::string gate = std::to_string(result.value);
  const std::string unit = std::to_string(IIPickerUnitIndex(result.text));
  for (CDevCtlDoc* doc : docs) {
    const int r = doc->SetGridValue(kGateColumn, gate);
    doc->SetGridValue(kUnitColumn, unit);
    if (r == 1) GridUpdateCamera(doc);
  }
  GridNotifyParamChanged(false);
  return 1;
}

int CIIGateRadioDlg::OnParamNotify(int, int) {
  GridRefreshPage();
  return 0;
}

// ---- gain ----

CIIGainRadioDlg::CIIGainRadioDlg(const std::vector<CDevCtlDoc*>& docs, int collective, const PickerGridLink* grid)
    : CRadioBtnDlg(kCaption, kColumn, docs, collective, grid) {
  IIPickerDropCustomValue(m_values, m_currentIndex);
}

bool CIIGainRadioDlg::OnInitDialog() {
  CRadioBtnDlg::OnInitDialog();
  SetControlText(this, 2, LoadString(kIIPickerStringClose));
  return true;
}

int CIIGainRadioDlg::OnValueSelected(int index) {
  if (!IIPickerCustomChosen(m_values, index) || !IIPickerAnyJd(m_docs)) return 1;
  const std::vector<CDevCtlDoc*> docs = IIPickerDocs(m_docs);
  if (docs.empty()) return 1;
  DevDialogRequest request;
  request.dialog = DevDialog::IICustomGain;
  request.docs = docs;
  request.doc = docs.front();
  request.option = docs.front()->GetIICustomGain();  // the custom gain (16-bit signed)
  const DevDialogResult result = RunDevDialog(request);
  if (result.code != kIIPickerIdOk || !m_hasGrid) return 1;
  const std::string gain = std::to_string(result.value);
  for (CDevCtlDoc* doc : docs)
    if (doc->SetGridValue(kGainColumn, gain) == 1) GridUpdateCamera(doc);
  GridNotifyParamChanged(false);
  return 1;
}

int CIIGainRadioDlg::OnParamNotify(int, int) {
  GridRefreshPage();
  return 0;
}

}  // namespace pelmora
