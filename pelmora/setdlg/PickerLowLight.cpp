// The low-light picker.
#include <algorithm>

#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/setdlg/ParameterSetNotify.h"
#include "pelmora/setdlg/PickerDlgs.h"
#include "pelmora/setdlg/PickerHosts.h"

namespace pelmora {

namespace {

constexpr int kLowLightPickerIdOk = 1;
constexpr const char* kLowLightPickerOff = "OFF";
constexpr const char* kLowLightPickerOn = "ON";

bool LowLightPickerQvOrVoka(CDevCtlDoc* doc) {
  return doc->m_tableEntry.IsQvSeries() || doc->m_tableEntry.devType.find("voka") != std::string::npos;
}

}  // namespace

CLowLightDlg::CLowLightDlg(const std::vector<CDevCtlDoc*>& docs, int collective, const PickerGridLink* grid)
    : CRadioBtnDlg(kCaption, kColumn, docs, collective, grid) {
  const bool hasOff = std::any_of(m_values.begin(), m_values.end(), [](const std::string& value) {
    return SettingTextTrim(value) == kLowLightPickerOff;
  });
  if (!hasOff) m_values.insert(m_values.begin(), kLowLightPickerOff);
  // A QV or VOKA Eye camera whose low light is switched off counts as "OFF" whatever its rate.
  for (size_t i = 0; i < m_docs.size(); ++i) {
    CDevCtlDoc* doc = m_docs[i];
    if (doc == nullptr) continue;
    if (LowLightPickerQvOrVoka(doc) && doc->GetLowLightSwitchText() == kLowLightPickerOff) {
      m_openingValues[i] = kLowLightPickerOff;
    } else {
      doc->GetGridValue(m_openingValues[i], kColumn);
    }
  }
  m_currentIndex = m_docs.size() == 1 ? FindValue(m_openingValues.front()) : -1;
}

void CLowLightDlg::PrepareValues() {
  // "CUSTOM" last; the others by their rate ("OFF" counts as 0).
  std::stable_sort(m_values.begin(), m_values.end(), [](const std::string& a, const std::string& b) {
    const bool ca = a == kCustom, cb = b == kCustom;
    if (ca != cb) return cb;
    if (ca) return false;
    return PickerLeadingNumber(a) < PickerLeadingNumber(b);
  });
  // A camera's rate that is not one of its standard rates goes just before "CUSTOM".
  for (CDevCtlDoc* doc : m_docs) {
    if (doc == nullptr) continue;
    const std::string rate = doc->GetLowLightRateText();
    if (rate.empty() || rate == kLowLightPickerOff) continue;  // no low light, or switched off
    std::vector<std::string> standard;
    doc->GetFixedLowLightRateChoices(standard);
    const std::string wanted = SettingTextTrim(rate);
    const bool isStandard = std::any_of(standard.begin(), standard.end(),
                                        [&](const std::string& entry) { return SettingTextTrim(entry) == wanted; });
    if (isStandard) continue;
    const auto found = std::find(m_values.begin(), m_values.end(), rate);
    if (found != m_values.end()) m_values.erase(found);
    const auto custom = std::find(m_values.begin(), m_values.end(), kCustom);
    if (custom != m_values.end()) m_values.insert(custom, rate);
  }
  if (m_docs.size() == 1) {
    const int index = FindValue(m_openingValues.front());
    if (index >= 0) m_currentIndex = index;
  }
}

int CLowLightDlg::BeginApply() {
  LockButtons(1);
  const PickerHosts& hosts = CurrentPickerHosts();
  if (hosts.setLowLightBatch)
    for (CDevCtlDoc* doc : m_docs)
      if (doc != nullptr) hosts.setLowLightBatch(doc, true);
  return 1;
}

int CLowLightDlg::EndApply() {
  const std::string onOff = GetCurrentText() == kLowLightPickerOff ? kLowLightPickerOff : kLowLightPickerOn;
  for (CDevCtlDoc* doc : m_docs)
    if (doc != nullptr && doc->m_tableEntry.IsQvSeries()) doc->SetLowLightSwitch(onOff);
  const PickerHosts& hosts = CurrentPickerHosts();
  if (hosts.setLowLightBatch)
    for (CDevCtlDoc* doc : m_docs)
      if (doc != nullptr) hosts.setLowLightBatch(doc, false);
  if (hosts.waitPendingCommands) hosts.waitPendingCommands();
  // The switches went out without waiting for the cameras' low-light attention: it is awaited
  // here, for every camera at once.
  if (hosts.waitCameraEvents) hosts.waitCameraEvents();
  LockButtons(0);
  GridRefreshPage();
  return 1;
}

int CLowLightDlg::OnValueSelected(int index) {
  if (index < 0 || index + 1 != static_cast<int>(m_values.size()) || m_values.back() != kCustom) return 1;
  DevDialogRequest request;
  request.dialog = DevDialog::CustomLowLight;
  request.docs = m_docs;
  request.doc = m_docs.empty() ? nullptr : m_docs.front();
  const DevDialogResult result = RunDevDialog(request);
  if (result.code != kLowLightPickerIdOk || !m_hasGrid) return 1;
  // The custom dialog writes the rate to the other cameras itself.
  for (CDevCtlDoc* doc : m_docs)
    if (doc != nullptr && doc->m_tableEntry.IsQvSeries() && ApplyValue(doc, result.text) == 1) GridUpdateCamera(doc);
  GridNotifyParamChanged(false);
  return 1;
}

int CLowLightDlg::OnParamNotify(int, int) {
  GridRefreshPage();
  return 0;
}

}  // namespace pelmora
