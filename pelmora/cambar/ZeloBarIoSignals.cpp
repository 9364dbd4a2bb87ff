// The input and output signal assignment and the synchronisation sources kept in the QV and WK
// cameras: read from every camera and reduced to one common value per setting (-2 when no
// camera told, -1 when they differ) for the options, and written back once per camera unit.

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "pelmora/camparam/KeywordParams.h"
#include "pelmora/camparam/SameDataCheckStr.h"
#include "pelmora/cambar/BarTextFormat.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

using namespace cambar;

namespace {

constexpr int kIoParamExpPolarity = 1084;  // G_EXPPOLAR
constexpr int kIoParamTrigFilter = 1095;   // G_TRIGFILTER, tenths of a second
constexpr int kIoParamEstFilter = 1096;    // G_ESTFILTER
constexpr int kIoParamVokaTrigger = 1066;
constexpr int kIoParamVokaDelay = 6202;
constexpr int kIoUnset = -2;
constexpr int kIoMixed = -1;
constexpr int kStringInternalSync = 210;
constexpr int kStringHubTime = 211;
constexpr int kStringIrigTime = 230;
constexpr int kStringTriggerReset = 1934;

void MergeIo(int& common, int value) {
  if (value == kIoUnset) return;
  if (common == kIoUnset) common = value;
  else if (common != value) common = kIoMixed;
}

// A common text: the first taken, a different one makes it "---" and the code mixed.
void MergeIoText(std::string& common, int& code, const std::string& text) {
  if (common.empty()) common = text;
  else if (common != text) common = "---", code = kIoMixed;
}

std::string FilterText(int tenths) {
  if (tenths == kIoMixed) return "---";
  return FormatBarText("%s", {QString::number(tenths * 0.1, 'f', 1).toStdString()});
}

std::string TenthsText(const std::string& seconds) {
  return std::to_string(std::lround(std::atof(seconds.c_str()) * 10.0));
}

}  // namespace

std::vector<CDevCtlDoc*> CZeloBar::QvWkUnitDocs(bool writable, bool qvOnly) {
  std::vector<CDevCtlDoc*> docs, out;
  GetQvDocs(docs);
  if (!qvOnly) {
    std::vector<CDevCtlDoc*> wk;
    GetWkDocs(wk);
    docs.insert(docs.end(), wk.begin(), wk.end());
  }
  CSameDataCheckStr units;
  for (CDevCtlDoc* doc : docs) {
    if (doc == nullptr || !doc->IsCameraConnected()) continue;
    if (writable && !(doc->IsStateView() || doc->IsStateReady())) continue;
    if (units.Add(UnitKey(doc), std::string())) out.push_back(doc);
  }
  return out;
}

CIoParamEx& CZeloBar::GetIoSignals(CIoParamEx& out, bool optionsFlag) {
  out.SetNone();
  out.vokaTrig1 = kIoUnset;
  out.vokaTrigDelay.clear();
  int trigFilter = kIoUnset, estFilter = kIoUnset;
  bool selectTaken = false;
  for (CDevCtlDoc* doc : QvWkUnitDocs(false)) {
    const std::string polarity = doc->GetParamText(kIoParamExpPolarity);
    if (polarity != "---") MergeIo(out.epo, ParsePolarityText(polarity));

    const bool qv8 = doc->IsQv8();
    const std::string select = qv8 ? doc->GetTrigIfExTypeText() : doc->GetTrigIfTypeText();
    const std::string j1 = qv8 ? doc->GetTrigIfExPolarity1Text() : doc->GetTrigIfPolarity1Text();
    const std::string j3 = qv8 ? doc->GetTrigIfExPolarity2Text() : doc->GetTrigIfPolarity2Text();
    if (!select.empty()) {
      if (!selectTaken) out.ParseTriggerSelect(select), selectTaken = true;
      else if (select != out.FormatTriggerSelect() && select != "---") out.triggerSelect = kIoMixed;
    }
    if (!j1.empty()) MergeIo(out.triggerJ1, ParsePolarity(j1));
    if (!j3.empty()) MergeIo(out.triggerJ3, ParsePolarity(j3));

    const std::string est = doc->GetEstModeText();
    if (out.estSelect == kIoUnset && !est.empty()) out.ParseEstSelect(est);
    if (est == "OFF") out.estSelect = optionsFlag ? kIoMixed : 0;
    else if (!est.empty() && est != out.FormatEstSelect() && est != "---") out.estSelect = kIoMixed;
    MergeIo(out.estJ1, ParsePolarity(doc->GetEstPolarity1Text()));
    MergeIo(out.estJ3, ParsePolarity(doc->GetEstPolarity2Text()));

    MergeIo(out.armCommand, ParsePolarity(doc->GetDio3Text()));
    MergeIo(out.armStatus, ParsePolarity(doc->GetDio1Text()));
    MergeIo(out.faultStatus, ParsePolarity(doc->GetDio2Text()));

    for (auto [id, acc] : {std::pair<int, int*>{kIoParamTrigFilter, &trigFilter}, {kIoParamEstFilter, &estFilter}}) {
      const std::string text = doc->GetParamText(id);
      if (!text.empty() && text != "---") MergeIo(*acc, std::atoi(text.c_str()));
    }
  }
  if (trigFilter != kIoUnset) out.triggerFilter = FilterText(trigFilter);
  if (estFilter != kIoUnset) out.estFilter = FilterText(estFilter);

  double delay = kIoUnset;
  bool delayMixed = false;
  std::vector<CDevCtlDoc*> voka;
  GetVokaDocs(voka);
  for (CDevCtlDoc* doc : voka) {
    const std::string setting = doc->IsCameraConnected() ? doc->GetParamText(kIoParamVokaTrigger) : "--- --- ---";
    std::istringstream fields(setting);
    std::string first, second;
    fields >> first >> second;
    MergeIo(out.vokaTrig1, ParsePolarity(second));
    const std::string delayText = doc->GetParamText(kIoParamVokaDelay);
    if (delayText.empty() || delayText == "---") continue;
    const double value = std::atof(delayText.c_str());
    if (delay == kIoUnset && !delayMixed) delay = value;
    else if (delay != value) delayMixed = true;
  }
  if (delayMixed) out.vokaTrigDelay = "---";
  else if (delay != kIoUnset) out.vokaTrigDelay = QString::number(delay, 'f', 1).toStdString();
  return out;
}

void CZeloBar::WriteIoSteps(const CIoParamEx& set, int steps, bool qvOnly, int estSource) {
  for (CDevCtlDoc* doc : QvWkUnitDocs(true, qvOnly)) {
    const std::string title = doc->GetDisplayName();
    auto refused = [&](const char* what, const std::string& value, int result) {
      if (result == 0) AddWarnings({FormatBarText("[%s] %s %s was refused", {title, std::string(what), value})});
    };
    if ((steps & kIoPolarity) && set.epo >= 0) {
      const std::string text = set.epo == 2 ? "POSITIVE" : "NEGATIVE";
      refused("G_EXPPOLAR", text, doc->SetParamText(kIoParamExpPolarity, text));
    }
    if ((steps & kIoTrigger) && set.triggerSelect != kIoUnset) {
      CTrigIFParam trigger;
      trigger.input = set.FormatTriggerSelect();
      if (!doc->IsQv8() && (trigger.input == "ANY" || trigger.input == "BOTH")) trigger.input.clear();
      if (trigger.input == "---") trigger.input.clear();
      trigger.polarity1 = FormatPolarity(set.triggerJ1);
      trigger.polarity2 = FormatPolarity(set.triggerJ3);
      refused("trigger interface", trigger.input, doc->IsQv8() ? doc->SetTrigIfEx(trigger) : doc->SetTrigIf(trigger));
    }
    if ((steps & kIoEst) && set.estSelect != kIoUnset) {
      std::string select = set.FormatEstSelect();
      if (estSource == 1) select = "OFF";
      else if (estSource == kIoMixed && doc->GetEstSyncCaption() == "OFF") select = "OFF";
      if (select == "---") select = (steps & ~kIoEst) == 0 ? doc->GetEstModeText() : std::string();
      refused("EST", select,
              doc->SetESTSettings(select, FormatPolarity(set.estJ1), FormatPolarity(set.estJ3)));
    }
    if ((steps & kIoDio) && set.armCommand != kIoUnset) {
      refused("DIO", FormatPolarity(set.armCommand),
              doc->SetDIOSettings(FormatPolarity(set.armStatus), FormatPolarity(set.faultStatus),
                                  FormatPolarity(set.armCommand)));
    }
    if (steps & kIoFilters) {
      for (auto [id, text] : {std::pair<int, const std::string*>{kIoParamTrigFilter, &set.triggerFilter},
                              {kIoParamEstFilter, &set.estFilter}})
        if (!text->empty() && *text != "---")
          refused(id == kIoParamTrigFilter ? "G_TRIGFILTER" : "G_ESTFILTER", TenthsText(*text),
                  doc->SetParamText(id, TenthsText(*text)));
    }
  }
}

int CZeloBar::SetIoSignals(const CIoParamEx& set) {
  WriteIoSteps(set, kIoPolarity | kIoTrigger | kIoEst | kIoDio | kIoFilters, false, 0);
  return 1;
}
void CZeloBar::SetIoPolarity(const CIoParamEx& set) { WriteIoSteps(set, kIoPolarity, false, 0); }
void CZeloBar::SetIoTriggerQv(const CIoParamEx& set) { WriteIoSteps(set, kIoTrigger, true, 0); }
void CZeloBar::SetIoEst(const CIoParamEx& set, int estSource) { WriteIoSteps(set, kIoEst, false, estSource); }
void CZeloBar::SetIoDio(const CIoParamEx& set) { WriteIoSteps(set, kIoDio, false, 0); }
void CZeloBar::SetIoFilters(const CIoParamEx& set) { WriteIoSteps(set, kIoFilters, false, 0); }

int CZeloBar::GetSyncSources(int& timeSource, int& estSource, int& estView) {
  timeSource = estSource = estView = kIoUnset;
  std::string timeText, estText, viewText;
  bool clockCamera = false;
  for (CDevCtlDoc* doc : QvWkUnitDocs(false)) {
    const std::string time = doc->IsQv8() && doc->GetTrigSyncText() == "ON" ? LoadString(kStringTriggerReset)
                                                                          : doc->GetTimeSourceCaption();
    if (time != "---") MergeIoText(timeText, timeSource, time);
    const std::string est = doc->GetEstSyncCaption();
    if (!est.empty()) MergeIoText(estText, estSource, est);
    if (doc->GetEstSyncText() == "CLK") clockCamera = true;
    const std::string view = doc->GetEstViewText();
    if (!view.empty()) MergeIoText(viewText, estView, view);
  }
  if (timeText == LoadString(kStringInternalSync)) timeSource = 1;
  else if (timeText == LoadString(kStringHubTime)) timeSource = 2;
  else if (timeText == LoadString(kStringIrigTime)) timeSource = 3;
  else if (timeText == LoadString(kStringTriggerReset)) timeSource = 4;
  const bool knownEst = estText == "OFF" || estText == "EST1" || estText == "EST2";
  if (estText == "OFF") estSource = 1;
  else if (estText == "EST1" || estText == "EST2") estSource = 4;
  if (clockCamera && !(!knownEst && estSource == kIoMixed)) estSource = 5;
  if (viewText == "INT") estView = 1;
  else if (viewText == "EST") estView = 4;
  return 1;
}

int CZeloBar::SetSyncSources(int timeSource, int estSource, int estView) {
  std::string timeText, estText, viewText;
  switch (timeSource) {
    case 1: timeText = LoadString(kStringInternalSync); break;
    case 2: timeText = LoadString(kStringHubTime); break;
    case 3: timeText = LoadString(kStringIrigTime); break;
    case 4: timeText = LoadString(kStringTriggerReset); break;
    default: break;
  }
  if (estSource == 1) estText = "INT";
  else if (estSource == 2) estText = "EST1";
  else if (estSource == 3 || estSource == 4) estText = "EST2";
  if (estView == 1) viewText = "INT";
  else if (estView == 4) viewText = "EST";
  const bool connectionMade = m_hosts.connectionMade ? m_hosts.connectionMade() : m_connectionComplete != 0;
  for (CDevCtlDoc* doc : QvWkUnitDocs(true)) {
    const std::string title = doc->GetDisplayName();
    if (connectionMade && !timeText.empty() && doc->SetTimeSourceCaption(timeText) == 0)
      AddWarnings({FormatBarText("[%s] time source %s was refused", {title, timeText})});
    if (!estText.empty() && doc->SetEstSyncCaption(estText) == 0)
      AddWarnings({FormatBarText("[%s] EST source %s was refused", {title, estText})});
    if (!viewText.empty() && doc->SetEstView(viewText) == 0)
      AddWarnings({FormatBarText("[%s] R_ESTVIEW %s was refused", {title, viewText})});
  }
  return 0;
}

}  // namespace pelmora
