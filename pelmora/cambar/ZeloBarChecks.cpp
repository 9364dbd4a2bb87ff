// Checks across cameras before something that needs every camera to agree: automatic download,
// the automatic record loop, synchronised recording, relative-time frame counters, comments and
// the start-up connection list. Each walks the registered documents and either answers, builds
// a report for its caller, or asks the user.
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <set>
#include <sstream>
#include <utility>

#include "pelmora/cambar/BarTextFormat.h"
#include "pelmora/cambar/CameraCheckTexts.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camparam/KeywordParams.h"
#include "pelmora/devdoc/docparams/FszChecks.h"
#include "pelmora/devdoc/docparams/QV8ExParams.h"
#include "common/camctl/SyncStatusMask.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/TimeStampUtil.h"

namespace pelmora {

using namespace cambar;
namespace pw = platform::window;

namespace {

constexpr int kParamJdLiveState = 1004;
constexpr int kParamJdSyncMask = 1043;
// The camera setting items (a document's GetItemText numbers) the timing rules read.
constexpr int kItemFrameRate = 2, kItemFrameSize = 4, kItemShutter = 6, kItemExposureTiming = 78;
constexpr const char* kAutoDownloadMethods[] = {"NORMAL", "EVENT", "MULTI(A)", "MULTI(C)", "BURST"};
constexpr const char* kLoopMethods[] = {"NORMAL(L)", "EVENT(L)", "BURST(L)", "MULTIS(L)"};
// Record methods the automatic record loop cannot use, and what replaces each.
constexpr std::pair<const char*, const char*> kLoopReplacements[] = {
    {"NORMAL(A)", "NORMAL"}, {"NORMAL(L)", "NORMAL"}, {"EVENT(A)", "EVENT"},    {"EVENT(L)", "EVENT"},
    {"BURST(A)", "BURST"},   {"BURST(L)", "BURST"},   {"MULTIS(A)", "MULTI(A)"}, {"MULTIS(L)", "MULTI(A)"}};

template <size_t N>
bool IsOneOf(const std::string& text, const char* const (&list)[N]) {
  return std::any_of(std::begin(list), std::end(list), [&](const char* item) { return text == item; });
}

const char* LoopReplacement(const std::string& method) {
  for (const auto& [from, to] : kLoopReplacements)
    if (method == from) return to;
  return nullptr;
}

std::string FirstBlankField(const std::string& text) {
  std::istringstream in(text);
  std::string field;
  in >> field;
  return field;
}

std::string CheckStamp() {
  std::string text;
  ulvo::GetLocalTimeStamp(text);
  return text;
}

}  // namespace

bool CZeloBar::CheckAutoDownloadModes() {
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  for (CDevCtlDoc* doc : docs) {
    if (!doc->m_tableEntry.IsQvSeries()) continue;
    if (!IsOneOf(doc->GetRecMethodText(), kAutoDownloadMethods) || doc->GetAutoViewText() != "OFF") return false;
  }
  return true;
}

std::string CZeloBar::ReportAutoDownloadModes() {
  static const std::string kLine = "\t     %-20s %-15s %-5s\n";
  std::string text = LoadString(223) + FormatBarText(kLine, {LoadString(43), LoadString(162), LoadString(169)});
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  for (CDevCtlDoc* doc : docs) {
    const std::string method = doc->GetRecMethodText();
    const std::string autoView = doc->GetAutoViewText();
    if (IsOneOf(method, kAutoDownloadMethods) && autoView == "OFF") continue;
    text += FormatBarText(kLine, {doc->GetNicknameText(), method, autoView});
  }
  return text;
}

bool CZeloBar::AnyLoopMode() {
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  IDevDocCameraList* list = CurrentDevDocHosts().cameraList;
  for (CDevCtlDoc* doc : docs) {
    if (!doc->IsCameraConnected()) continue;
    if (list != nullptr && list->CountSubRows(*doc) == 1) continue;
    if (IsOneOf(doc->GetRecMethodText(), kLoopMethods) || doc->GetAutoViewText() == "LOOP") return true;
  }
  return false;
}

bool CZeloBar::CheckLoopTriggerModes(std::string& text, int mode) {
  if (!m_autoSequence) return true;
  std::vector<CDevCtlDoc*> docs;
  GetQvDocs(docs);
  std::vector<std::pair<std::string, std::string>> found;  // nickname, method
  for (CDevCtlDoc* doc : docs) {
    const std::string method = doc->GetRecMethodText();
    if (LoopReplacement(method) == nullptr) continue;
    found.emplace_back(doc->GetNicknameText(), method);
    if (mode == 1 && m_hosts.autoSeqLog)
      m_hosts.autoSeqLog(FormatBarText("%s : %s %s %s %s %s [%d]",
                                       {CheckStamp(), doc->m_tableEntry.devType, doc->m_tableEntry.cid,
                                        doc->GetNicknameText(), std::string("Not Support"), method, int64_t{18}}));
  }
  if (found.empty()) return true;
  if (mode == 1) {
    text = LoadString(305) + LoadString(307) + "\tName\t\tTriggerMode\n\n";
    for (const auto& [name, method] : found) text += FormatBarText("\t%-20s\t%-20s\n", {name, method});
  } else {
    text = LoadString(4163) + "\tName\t\tTriggerMode\n\n";
    for (const auto& [name, method] : found)
      text += FormatBarText("\t%-20s\t%-20s\t-> %s\n", {name, method, std::string(LoopReplacement(method))});
  }
  return false;
}

bool CZeloBar::TimingAgrees(std::vector<CDevCtlDoc*>& connected, std::vector<int>& classes) {
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  connected.clear();
  classes.clear();
  std::vector<int> openFlags;
  for (CDevCtlDoc* doc : docs) {
    if (doc->m_tableEntry.devType.find("voka") != std::string::npos) continue;
    const int timingClass = GetTimingClass(doc);
    const bool skipOpenTest = timingClass == 1 || timingClass == 4 || timingClass == 8 || timingClass == 11;
    const int open = skipOpenTest ? 0 : doc->GetRecShutterText() == "OPEN" ? 1 : 0;
    if (!doc->IsCameraConnected()) continue;
    connected.push_back(doc);
    classes.push_back(timingClass);
    openFlags.push_back(open);
  }
  return connected.size() <= 1 || AllShuttersOpen(openFlags) || AreTimingClassesCompatible(classes);
}

bool CZeloBar::AreSettingsConsistent() {
  std::vector<CDevCtlDoc*> connected;
  std::vector<int> classes;
  return TimingAgrees(connected, classes);
}

std::string CZeloBar::GetInconsistencyText() {
  std::vector<CDevCtlDoc*> connected;
  std::vector<int> classes;
  return TimingAgrees(connected, classes) ? std::string() : FormatTimingReport(connected, classes);
}

void CZeloBar::CheckParamConsistency(CDevCtlDoc*, int item) {
  // The setting items the timing class and the open-shutter test read.
  static constexpr int kTimingItems[] = {kItemFrameRate, kItemFrameSize, kItemShutter, kItemExposureTiming};
  if (std::find(std::begin(kTimingItems), std::end(kTimingItems), item) == std::end(kTimingItems)) return;
  const std::string report = GetInconsistencyText();
  if (report.empty()) return;
  if (m_hosts.customMessage)
    m_hosts.customMessage("Pelmora", report, 1, "OK", std::string());
  else
    pw::messageBox(report, "Pelmora", pw::MB_OK | pw::MB_ICONWARNING, BoxOwner());
}

void CZeloBar::CheckSameSettings(std::vector<CDevCtlDoc*>& docs) { KeepOneStandardHead(docs); }

void CZeloBar::CheckSyncCompatibility(bool ask) {
  std::vector<CDevCtlDoc*> connected;
  std::vector<int> classes;
  if (TimingAgrees(connected, classes)) {
    m_shownTimingReport.clear();
    return;
  }
  const std::string report = FormatTimingReport(connected, classes);
  if (!ask) {
    // The loop keeps the camera controls locked, so its cameras' timing can only change by a
    // camera's own doing: the same report again would tell the user nothing new.
    if (report == m_shownTimingReport) return;
    m_shownTimingReport = report;
    if (m_hosts.customNotice)
      m_hosts.customNotice("Pelmora", report);
    else
      AddWarning(report);
    return;
  }
  m_shownTimingReport = report;
  if (m_hosts.customMessage)
    m_hosts.customMessage("Pelmora", report, 1, "OK", std::string());
  else
    pw::messageBox(report, "Pelmora", pw::MB_OK | pw::MB_ICONWARNING, BoxOwner());
}

bool CZeloBar::CheckArmAutoDownload(std::string& report) {
  if (Opt().autoDownload == 0 || CheckAutoDownloadModes()) return true;
  report = ReportAutoDownloadModes();
  return false;
}

bool CZeloBar::ClassifyWkSyncCameras() {
  m_wkSyncMaster = 0;
  m_wkSyncSlaves.clear();
  m_wkSyncOthers.clear();
  size_t counted = 0;
  for (const auto& [node, entry] : m_wkCameras) {
    CDevCtlDoc* doc = entry.doc;
    if (doc == nullptr) continue;
    if (!doc->IsCameraConnected()) {
      m_wkSyncOthers.push_back(node);
      ++counted;
    } else if (doc->GetSyncModeText() == "EXT" && doc->GetIrigSyncText() == "OFF") {
      if (m_wkSyncMaster == 0) m_wkSyncMaster = node;
      else m_wkSyncSlaves.push_back(node);
      ++counted;
    }
  }
  return counted == m_wkCameras.size();
}

bool CZeloBar::AnyJdSyncMaskSet() {
  std::vector<CDevCtlDoc*> docs;
  GetConnectedJdDocs(docs);
  return std::any_of(docs.begin(), docs.end(),
                     [](CDevCtlDoc* d) { return CSyncStatusMaskParam(d->GetParamText(kParamJdSyncMask)).AnySet(); });
}

bool CZeloBar::WarnJdViewStopped() {
  std::vector<CDevCtlDoc*> docs;
  GetConnectedJdDocs(docs);
  std::string lines;
  for (CDevCtlDoc* doc : docs) {
    if (doc->GetParamBool(kParamJdLiveState)) continue;
    lines += "\n" + FormatBarText(LoadString(564), {doc->GetNicknameText(),
                                                    CDevCtlDoc::GetModelDisplayName(doc->m_tableEntry.devType),
                                                    doc->GetCameraNumberText()});
  }
  if (lines.empty()) return true;
  pw::messageBox(LoadString(563) + lines, {}, pw::MB_OK | pw::MB_ICONWARNING, BoxOwner());
  return false;
}

void CZeloBar::WarnAeWithoutTimeStamp() {
  std::vector<CDevCtlDoc*> docs;
  GetConnectedQvDocs(docs);
  GetConnectedWkDocs(docs);
  std::string lines;
  for (CDevCtlDoc* doc : docs) {
    const CAESettingParam ae(doc->GetRecAutoExposureText());
    if (ae.on == 0 || doc->GetTimeStampEnableText() != "OFF") continue;
    if (FirstBlankField(doc->GetFrameTimeText(false)) != "EXPOSURE") continue;
    lines += FormatBarText("\t\t    %s\n", {doc->GetDisplayName()});
  }
  if (lines.empty()) return;
  pw::messageBox(LoadString(267) + "\n" + "\t\t    " + LoadString(43) + "\n" + lines, {}, pw::MB_OK, BoxOwner());
}

void CZeloBar::AskFrameCounterDisplay() {
  if (!Opt().frameDisp) return;
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  std::string lines;
  for (CDevCtlDoc* doc : docs) {
    const int est = CDevCtlDoc::ParseEstMode(doc->GetEstModeText());
    if (est < 1 || est > 3) continue;
    if (doc->m_tableEntry.IsQvSeries() && doc->GetPlayTimeStampEnableText() == "ON") continue;
    lines += "\t" + doc->GetDisplayName() + "\n";
  }
  if (lines.empty()) return;
  const std::string text = LoadString(318) + "\n" + "\t" + "Camera" + "\n" + lines;
  if (pw::messageBox(text, {}, pw::MB_YESNO | pw::MB_ICONQUESTION, BoxOwner()) == pw::IDYES &&
      m_hosts.switchFrameCounterToFrames)
    m_hosts.switchFrameCounterToFrames();
}

bool CZeloBar::AskEditComments() {
  const bool oneShot = m_hosts.isOneShotRunning && m_hosts.isOneShotRunning();
  if (!Opt().warnCommentEdit || oneShot || m_autoSequence) return false;
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  std::string text = LoadString(4131) + "\n";
  for (CDevCtlDoc* doc : docs)
    if (doc->IsCameraConnected()) text += "\n" + doc->GetDisplayName() + " : " + doc->GetRecMessageText();
  int answer = 0;
  if (m_hosts.customMessage)
    answer = m_hosts.customMessage("Pelmora", text, 2, LoadString(4132), LoadString(4133));
  else
    answer = pw::messageBox(text, "Pelmora", pw::MB_YESNO | pw::MB_ICONWARNING, BoxOwner()) == pw::IDYES ? 1 : 2;
  if (answer != 1) return false;
  SetGridPage(1);
  ShowCameraGrid();
  return true;
}

bool CZeloBar::CheckQv8LoopSettings(std::vector<std::string>& lines) {
  const ZeloBarOptions o = Opt();
  const std::string syncText = o.qvSyncSignal == 1 ? "OFF" : o.qvSyncSignalText;
  const std::string expTiming = o.qvExpTiming == 1 ? "LEGACY1" : o.qvExpTiming == 2 ? "LEGACY2"
                                : o.qvExpTiming == 3 ? "STANDARD" : "";
  std::vector<CDevCtlDoc*> docs;
  GetQv8Docs(docs);
  const size_t before = lines.size();
  int count = 0;
  for (CDevCtlDoc* doc : docs) {
    QV8ExCtrl check(doc);
    QV8ExParam& r = check.requested;
    r.estMode = FirstBlankField(syncText);
    r.trigSync = o.qvSyncTime == 4 ? "ON" : "OFF";
    r.wFrame = o.qvWFrame == 0 ? "ON" : "OFF";
    r.estSync = o.qvSyncSignal == 5 ? "CLK" : "LINE";
    r.timeStamp = o.timeStamp;
    if (!expTiming.empty()) r.expMode = expTiming;
    check.Check();
    std::vector<std::string> problems;
    if (check.GetReasonTexts(problems) <= 0) continue;
    ++count;
    const std::string prefix = FormatBarText(LoadString(4237), {int64_t{count}, doc->GetDisplayName(),
                                                                CDevCtlDoc::GetModelDisplayName(doc->m_tableEntry.devType)});
    for (const std::string& problem : problems) lines.push_back(prefix + problem);
  }
  return lines.size() == before;
}

bool CZeloBar::CheckTimeResetAndStraddling(std::vector<std::string>& lines) {
  const ZeloBarOptions o = Opt();
  const std::string syncText = FirstBlankField(o.qvSyncSignal == 1 ? "OFF" : o.qvSyncSignalText);
  const std::string cameraTime = o.qvSyncTime == 4 ? "ON" : "OFF";
  const std::string straddling = o.qvWFrame == 0 ? "ON" : "OFF";
  std::vector<CDevCtlDoc*> docs;
  GetQv8Docs(docs);
  std::vector<CDevCtlDoc*> wk;
  GetWkDocs(wk);
  docs.insert(docs.end(), wk.begin(), wk.end());
  const size_t before = lines.size();
  if (cameraTime == "ON") {
    PIVFszCheck check(docs, 0);
    check.estModeOverride = syncText;
    check.trigSyncOverride = "ON";
    check.BuildText();
    for (int i = 0; i < check.entries.GetCount(); ++i) {
      CDevCtlDoc* doc = check.entries.GetDoc(i);
      lines.push_back(LoadString(4207) +
                      FormatBarText(LoadString(4208), {int64_t{i + 1}, doc->GetDisplayName(),
                                                       CDevCtlDoc::GetModelDisplayName(doc->m_tableEntry.devType),
                                                       doc->GetFrameSizeText()}));
    }
  }
  if (straddling == "ON" && lines.size() == before) {
    CamFszCheck check(docs, 0);
    check.SetOverrides(syncText, cameraTime, "", "", straddling);
    check.Run();
    for (int i = 0; i < check.proposals.GetCount(); ++i) {
      const WarningPIVFsz& p = check.proposals[i];
      lines.push_back(LoadString(4209) +
                      FormatBarText(LoadString(4210), {int64_t{i + 1}, p.doc->GetDisplayName(),
                                                       CDevCtlDoc::GetModelDisplayName(p.doc->m_tableEntry.devType),
                                                       p.rateText, p.sizeText}));
    }
  }
  return lines.size() == before;
}

void CZeloBar::StoreAutoConnectList() {
  std::vector<CDevCtlDoc*> docs;
  AllRegisteredDocs(docs);
  std::vector<AutoConnectItems> cameras;
  for (CDevCtlDoc* doc : docs) {
    auto* ops = dynamic_cast<IBarCameraDoc*>(doc);
    if (!doc->IsCameraConnected() || ops == nullptr || ops->IsNotReady()) continue;
    AutoConnectItems items;
    items[0] = doc->GetNicknameText();
    items[1] = doc->m_tableEntry.ipAddress;
    items[2] = doc->GetCidText();
    items[3] = ConnectDeviceType(doc);
    items[4] = doc->m_tableEntry.camNoText;
    items[5] = ops->GetConnectTimeText(false);
    items[6] = ops->GetConnectTimeText(true);
    // The camera type as the list's readers compare it (the head kind, "B1S4" ...).
    items[7] = doc->m_tableEntry.GetHeadKindText();
    // A camera without times of its own keeps those its entry of the list gives: storing the
    // list anew does not drop the download range the loop takes from it.
    if (items[5].empty() || items[6].empty()) FindConnectEntryTimes(doc, items[5], items[6]);
    cameras.push_back(items);
  }
  const bool saved = !cameras.empty() && m_hosts.saveAutoConnectList && m_hosts.saveAutoConnectList(cameras);
  if (saved)
    pw::messageBox(LoadString(668), {}, pw::MB_USERICON, BoxOwner());
  else
    pw::messageBox(LoadString(667), {}, pw::MB_USERICON | pw::MB_ICONWARNING, BoxOwner());
}

}  // namespace pelmora
