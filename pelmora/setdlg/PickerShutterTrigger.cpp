// The shutter and trigger timing pickers.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "pelmora/camparam/SameDataCheckStr.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/setdlg/PickerDlgs.h"
#include "pelmora/setdlg/PickerHosts.h"

namespace pelmora {

namespace {
constexpr int kPickerIdOk = 1;
constexpr const char* kPickerBurst = "BURST";
}  // namespace

bool IsCustomShutterValue(const std::string& text) {
  return text == CRadioBtnDlg::kCustom || text.find("us") != std::string::npos;
}

long PickerLeadingNumber(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

// ---- shutter ----

CShutterDlg::CShutterDlg(const std::vector<CDevCtlDoc*>& docs, int collective, const PickerGridLink* grid)
    : CRadioBtnDlg(kCaption, kColumn, docs, collective, grid) {
  // Every custom-like value becomes the one "CUSTOM" at the end. (Collective lists merge the
  // cameras' lists, so a custom time may stand between standard values: only the custom-like
  // entries fold, no standard value is dropped for them.)
  std::vector<std::string> values;
  bool custom = false;
  for (const std::string& value : m_values) {
    if (IsCustomShutterValue(value)) custom = true;
    else values.push_back(value);
  }
  if (custom) values.emplace_back(kCustom);
  m_values = values;
  if (m_docs.size() == 1) {
    const std::string& opening = m_openingValues.front();
    m_currentIndex = IsCustomShutterValue(opening) && custom ? static_cast<int>(m_values.size()) - 1
                                                              : FindValue(opening);
  }
}

int CShutterDlg::OnValueSelected(int index) {
  if (index < 0 || index + 1 != static_cast<int>(m_values.size()) || !IsCustomShutterValue(m_values.back())) return 1;
  std::vector<CDevCtlDoc*> docs;
  for (CDevCtlDoc* doc : m_docs)
    if (doc != nullptr) docs.push_back(doc);
  if (docs.empty()) return 1;
  DevDialogRequest request;
  request.dialog = DevDialog::CustomShutter;
  request.docs = docs;
  request.doc = docs.front();
  request.parent = this;
  if (RunDevDialog(request).code == kPickerIdOk && m_hasGrid) {
    for (CDevCtlDoc* doc : m_docs) GridUpdateCamera(doc);
    GridNotifyParamChanged(false);
  }
  return 1;
}

int CShutterDlg::OnParamNotify(int, int) {
  GridRefreshPage();
  return 0;
}

// ---- trigger timing ----

CTriggerDlg::CTriggerDlg(int captionId, const std::vector<CDevCtlDoc*>& docs, int collective,
                         const PickerGridLink* grid)
    : CRadioBtnDlg(captionId, kColumn, docs, collective, grid) {
  if (collective) std::erase(m_values, std::string(kCustom));
  std::erase(m_values, std::string(kPickerBurst));
  if (!collective && !m_docs.empty()) {
    const std::string& opening = m_openingValues.front();
    m_currentIndex = m_docs.size() == 1 ? FindValue(opening) : -1;
    if (opening == kCustom && !m_values.empty() && m_values.back() == kCustom)
      m_currentIndex = static_cast<int>(m_values.size()) - 1;
  }
  // Two rows of one physical QV camera (its heads) are written once.
  CSameDataCheckStr seen;
  std::vector<CDevCtlDoc*> kept;
  std::vector<std::string> keptValues;
  for (size_t i = 0; i < m_docs.size(); ++i) {
    CDevCtlDoc* doc = m_docs[i];
    if (doc != nullptr && doc->m_tableEntry.IsQvSeries() && !seen.Add(doc->GetCameraIdText(), doc->GetTableKeyText()))
      continue;
    kept.push_back(doc);
    keptValues.push_back(i < m_openingValues.size() ? m_openingValues[i] : std::string());
  }
  m_docs = kept;
  m_openingValues = keptValues;
}

int CTriggerDlg::OnValueSelected(int index) {
  if (m_docs.size() != 1 || m_docs.front() == nullptr) return 1;
  if (index < 0 || index + 1 != static_cast<int>(m_values.size()) || m_values.back() != kCustom) return 1;
  const PickerHosts& hosts = CurrentPickerHosts();
  DevDialogRequest request;
  request.dialog = DevDialog::CustomTrigger;  // the camera type chooses the dialog's form
  request.doc = m_docs.front();
  request.docs = m_docs;
  request.parent = this;
  request.option = hosts.customTriggerOption ? hosts.customTriggerOption() : 0;
  if (RunDevDialog(request).code == kPickerIdOk) GridRefreshPage();
  return 1;
}

int CTriggerDlg::OnParamNotify(int, int) {
  GridRefreshPage();
  return 0;
}

}  // namespace pelmora
