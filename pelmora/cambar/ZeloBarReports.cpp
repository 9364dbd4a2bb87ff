// The bar's reports across cameras: exposure timings that cannot be combined, connections that
// failed, settings that rule out the waveform input while acquisition is in use, failed
// documents, folders and downloads, and the black-balance calculation of the camera heads.
#include <QApplication>

#include <algorithm>
#include <exception>

#include "pelmora/cambar/BarTextFormat.h"
#include "pelmora/cambar/CameraCheckTexts.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pelmora {

using namespace cambar;
namespace pw = platform::window;

namespace {

constexpr int kWaveItemTriggerMode = 15;
constexpr int kWaveItemSegments = 34;
constexpr int kWaveInputOffString = 916;
// The refusal string of each parameter that rules out the waveform input, by ascending id.
constexpr std::pair<int, int> kWaveInputRows[] = {{2020, 914}, {2034, 913}, {2038, 914}, {2047, 913}};

int WaveInputRefusalString(int paramId) {
  for (const auto& [id, text] : kWaveInputRows)
    if (id == paramId) return text;
  return 0;
}

}  // namespace

std::string CZeloBar::FormatTimingReport(const std::vector<CDevCtlDoc*>& docs, const std::vector<int>& classes) {
  std::string text = LoadString(891);
  size_t longest = 0;
  bool anyJd = false;
  for (CDevCtlDoc* doc : docs) {
    longest = std::max(longest, doc->GetDisplayName().size());
    anyJd = anyJd || doc->m_tableEntry.IsJdSeries();
  }
  std::string format = LoadString(894);
  if (longest + 8 > 10) {
    const size_t at = format.find("%-10s");
    if (at != std::string::npos) format.replace(at, 5, "%-" + std::to_string(longest + 8) + "s");
  }
  std::string lines;
  bool footnote = false;
  for (size_t j = 0; j < docs.size(); ++j) {
    CDevCtlDoc* doc = docs[j];
    const int timingClass = j < classes.size() ? classes[j] : -1;
    lines += FormatBarText(format, {int64_t(j + 1), doc->GetDisplayName(),
                                    CDevCtlDoc::GetModelDisplayName(doc->m_tableEntry.devType),
                                    int64_t(std::atol(doc->GetRecRateText().c_str())),
                                    TimingClassText(timingClass)});
    if (anyJd && timingClass >= 4 && timingClass <= 6) footnote = true;
  }
  return text + (footnote ? LoadString(4004) : std::string()) + lines;
}

std::string ConnectionStateText(int generation, int result, int connectJdType) {
  if (generation < 0 || generation > 3) return {};
  if (result == 0) return LoadString(300);
  switch (generation) {
    case 0:
      if (result == 5) return LoadString(302);
      if (result == 13) return LoadString(connectJdType != 0 ? 304 : 301);
      return LoadString(303);
    case 1:
    case 2:
      if (result == 13) return LoadString(302);
      if (result == 21) return LoadString(333);
      if (result == 24) return LoadString(301);
      return LoadString(303);
    default: return LoadString(result == -4 ? 4270 : 303);
  }
}

bool CZeloBar::FormatConnectionReport(std::string& text) {
  std::string out = LoadString(70) + "\n\n" + "  Name\t\t\tState\t\n\n";
  bool all = true;
  const int jdType = Opt().connectJdType;
  const std::pair<int, const std::map<uint16_t, int>*> passes[] = {
      {1, &m_qvConnectResults}, {2, &m_wkConnectResults}, {0, &m_jdConnectResults}, {3, &m_vokaConnectResults}};
  for (const auto& [generation, results] : passes) {
    for (const auto& [node, result] : *results) {
      CDevCtlDoc* doc = nullptr;
      switch (generation) {
        case 0: doc = FindJdDoc(node); break;
        case 1: doc = FindQvDoc(node); break;
        case 2: doc = FindWkDoc(node); break;
        default: doc = FindVokaDoc(node); break;
      }
      // A document that has closed since leaves its title empty.
      out += FormatBarText("  %-25s\t%s\t\n", {doc ? doc->GetDisplayName() : std::string(),
                                               ConnectionStateText(generation, result, jdType)});
      if (result != 0) all = false;
    }
  }
  text = out;
  return all;
}

int FormatWaveInputRefusal(int paramId, std::string& text) {
  const int id = WaveInputRefusalString(paramId);
  if (id == 0) return 0;
  text = LoadString(id) + LoadString(kWaveInputOffString);
  return 1;
}

int CZeloBar::CheckWaveInputSetting(CDevCtlDoc* doc, int item, std::string& text) {
  if (doc == nullptr || (item != kWaveItemTriggerMode && item != kWaveItemSegments)) return 1;
  int paramId = 0;
  switch (doc->GetDocType()) {
    case kDocTypeJd: paramId = item == kWaveItemTriggerMode ? 2020 : 2047; break;
    case kDocTypeQv:
    case kDocTypeWk: paramId = 2038; break;
    default: return 1;
  }
  if (CheckAcqRecordMode(doc, paramId)) return 1;
  FormatWaveInputRefusal(paramId, text);
  return 0;
}

int CZeloBar::WarnWaveInputSetting(CDevCtlDoc* doc, int item) {
  std::string text;
  const int allowed = CheckWaveInputSetting(doc, item, text);
  if (!allowed) pw::messageBox(text, {}, pw::MB_OK, BoxOwner());
  return allowed;
}

int CZeloBar::CollectWaveInputConflicts(CDevCtlDoc* doc, std::set<int>& rows) {
  if (!IsAcqInUse()) return 1;
  bool any = false;
  for (const auto& [id, text] : kWaveInputRows) {
    if (CheckAcqRecordMode(doc, id)) continue;
    rows.insert(id);
    any = true;
  }
  return any ? 0 : 1;
}

int CZeloBar::FormatWaveInputWarning(const std::set<int>& rows, std::string& text) {
  for (int id : rows) {
    const int refusal = WaveInputRefusalString(id);
    if (refusal == 0) return 0;
    text += LoadString(refusal);
  }
  text += LoadString(kWaveInputOffString);
  return 1;
}

void* CZeloBar::BoxOwner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  // The main window, also while the bar floats apart from it.
  QWidget* top = this;
  while (top->parentWidget() != nullptr) top = top->parentWidget();
  return top;
}

void CZeloBar::ReportFailedDocs(int stringId) {
  if (m_failedDocNames.empty()) return;
  std::string text = LoadString(stringId) + "\n";
  for (const std::string& name : m_failedDocNames) text += "  " + name + "\n";
  pw::messageBox(text, LoadString(stringId), pw::MB_ICONERROR, BoxOwner());
  m_failedDocNames.clear();
}

void CZeloBar::ReportDownloadErrors() {
  if (!m_folderErrors.empty() || !m_downloadErrors.empty()) {
    const bool alt = m_singleSceneDownload || (m_hosts.isOneShotRunning && m_hosts.isOneShotRunning());
    std::string text;
    if (!m_folderErrors.empty()) {
      text += LoadString(alt ? 4308 : 4307);
      for (const std::string& folder : m_folderErrors) text += "\n\t" + folder;
      text += "\n";
    }
    if (!m_downloadErrors.empty()) {
      text += LoadString(alt ? 4310 : 4309);
      for (const std::string& error : m_downloadErrors) text += "\n\t" + error;
    }
    pw::messageBox(text, LoadString(4310), pw::MB_ICONERROR, BoxOwner());
  }
  m_folderErrors.clear();
  m_downloadErrors.clear();
}

void CZeloBar::ReportBlackBalanceFailure(const std::string& what, IBBCalcRun* dialog) {
  pw::messageBox(what, {}, pw::MB_OK, BoxOwner());
  if (dialog) pw::messageBox(LoadString(206) + dialog->ErrorText(), {}, pw::MB_OK, BoxOwner());
}

int CZeloBar::RunBlackBalance(const std::vector<CDevCtlDoc*>& docs) {
  constexpr int kNoHeadConnected = 2, kSomeHeadsMissing = 3;
  std::unique_ptr<IBBCalcRun> dialog;
  int result = 0;
  try {
    const int heads = m_hosts.cameraHeadCheck ? m_hosts.cameraHeadCheck(docs) : 1;
    if (heads == kNoHeadConnected) {
      pw::messageBox(LoadString(4032), {}, pw::MB_OK, BoxOwner());
      return 0;
    }
    if (heads == kSomeHeadsMissing && pw::messageBox(LoadString(4033), {}, pw::MB_YESNO, BoxOwner()) != pw::IDYES)
      return 0;
    if (!m_hosts.createBBCalc) {
      Log("CZeloBar::RunBlackBalance: no black-balance calculation dialog in this program");
      return 0;
    }
    dialog = m_hosts.createBBCalc(docs, Opt().bbTimeoutMs);
    if (!dialog) return 0;
    m_pBBCalcDlg = dialog.get();
    result = dialog->DoModal();
    if (result != pw::IDOK) pw::messageBox(LoadString(206) + dialog->ErrorText(), {}, pw::MB_OK, BoxOwner());
  } catch (const std::exception& e) {
    ReportBlackBalanceFailure(e.what(), dialog.get());
    result = 0;
  } catch (const ulvo::ulvoException& e) {
    ReportBlackBalanceFailure(e.message, dialog.get());
    result = 0;
  }
  m_pBBCalcDlg = nullptr;
  return result;
}

}  // namespace pelmora
