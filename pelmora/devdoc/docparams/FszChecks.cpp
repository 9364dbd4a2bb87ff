#include "pelmora/devdoc/docparams/FszChecks.h"

#include <variant>

#include "common/ui/CustomMsgDlg.h"
#include "pelmora/camparam/FszRules.h"
#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/devdoc/docparams/QV8ExParams.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "ulvolib/Utility/TableTextFormat.h"

namespace pelmora {
namespace {

constexpr const char* kTitle = "Pelmora";
constexpr int kTwoButtons = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

FszQuestion& Question() {
  static FszQuestion question;
  return question;
}

int Ask(QWidget* parent, const std::string& message, int firstId, int secondId) {
  const std::string first = CamParamText(firstId);
  const std::string second = CamParamText(secondId);
  int result = 0;
  if (Question()) {
    result = Question()(parent, kTitle, message, first, second);
  } else {
    CCustomMsgDlg dialog(parent, kTitle, message, kTwoButtons, first, second);
    result = dialog.DoModal();
  }
  if (result == 1) return kIdYes;
  if (result == 2) return kIdNo;
  return result;
}

// The string-table texts' arguments, with their kinds.
using Arg = ulvo::TableTextArg;
using ulvo::FormatTableText;

}  // namespace

void SetFszQuestion(FszQuestion question) { Question() = std::move(question); }

// ---- trigger reset ----

TrigResetFszCheck::TrigResetFszCheck(const std::vector<CDevCtlDoc*>& docs, int reason)
    : documents(docs), type(reason) {}

bool TrigResetFszCheck::EvaluateCamera(CDevCtlDoc* doc, CamFszParamTrigSync& before,
                                       CamFszParamTrigSync& after) {
  if (doc == nullptr) return false;
  before.ReadFrom(doc);
  if (!doc->HasTrigSync()) {
    after.ReadFrom(doc);
    return false;
  }
  QV8ExCtrl ctrl(doc);
  if (!estModeOverride.empty()) ctrl.requested.estMode = estModeOverride;
  if (!trigSyncOverride.empty()) ctrl.requested.trigSync = trigSyncOverride;
  ctrl.Check();
  if (ctrl.effective.trigSync != "ON") {
    after = before;
    return false;
  }
  const int depth = DecimalPrefix(depthOverride.empty() ? doc->GetDepthText() : depthOverride);
  before.Adjust(doc, depth, after);
  return after != before;
}

bool TrigResetFszCheck::Run() {
  entries.Clear();
  std::string lines;
  int n = 0;
  for (CDevCtlDoc* doc : documents) {
    if (doc == nullptr || !doc->HasTrigSync()) continue;
    ++n;
    CamFszParamTrigSync before, after;
    const bool listed = EvaluateCamera(doc, before, after);
    if (listed) entries.Add(doc, before, after);
    lines += FormatTableText(CamParamText(4165),
                             {Arg(int64_t{n}), Arg(doc->GetDisplayName()), Arg(doc->GetTypeText()),
                              Arg(before.rateText),
                              Arg(listed ? "->(" + after.rateText + ")" : std::string("\t")),
                              Arg(before.sizeText),
                              Arg(listed ? "->(" + after.sizeText + ")" : std::string("\t"))}) +
             "\n";
  }
  message.clear();
  if (entries.GetCount() == 0) return true;
  if (type == 7) message += CamParamText(4245);
  message += CamParamText(4164) + "\n" + lines + CamParamText(4166);
  return false;
}

int TrigResetFszCheck::Confirm(QWidget* parent) {
  if (message.empty()) return -1;
  return Ask(parent, message, 4132, 4133);
}

bool TrigResetFszCheck::Apply() {
  std::vector<CDevCtlDoc*> changed;
  return entries.ApplyChanged(changed);
}

// ---- frame straddling ----

StraddlingFszCheck::StraddlingFszCheck(const std::vector<CDevCtlDoc*>& docs, int reason)
    : documents(docs), type(reason) {}

bool StraddlingFszCheck::CheckCameraFrame(CDevCtlDoc* doc, int32_t& rate, int32_t& width,
                                          int32_t& height) {
  rate = DecimalPrefix(doc->GetRecRateText());
  ScanSizeText(doc->GetFrameSizeText(), width, height);
  const bool custom = doc->IsCustomFrameSizeMode();
  if (!doc->HasWFrame()) return true;
  return AdjustStraddlingFrame(rate, width, height, custom);
}

bool StraddlingFszCheck::EvaluateCamera(CDevCtlDoc* doc, WarningPIVFsz& proposal) {
  if (doc == nullptr) return true;
  QV8ExCtrl ctrl(doc);
  QV8ExParam& r = ctrl.requested;
  if (!estModeOverride.empty()) r.estMode = estModeOverride;
  if (!trigSyncOverride.empty()) r.trigSync = trigSyncOverride;
  if (!recMethodOverride.empty()) r.recMethod = recMethodOverride;
  if (!trecSwitchOverride.empty()) r.trecSwitch = trecSwitchOverride;
  if (!wFrameOverride.empty()) r.wFrame = wFrameOverride;
  ctrl.Check();
  proposal.doc = doc;
  if (!doc->HasWFrame() || ctrl.effective.wFrame != "ON") return true;
  int32_t rate = 0, width = 0, height = 0;
  if (CheckCameraFrame(doc, rate, width, height)) return true;
  proposal.SetValue(1, rate, width, height, doc->GetRecShutterText());
  return false;
}

bool StraddlingFszCheck::Run() {
  proposals.Clear();
  for (CDevCtlDoc* doc : documents) {
    WarningPIVFsz proposal;
    if (!EvaluateCamera(doc, proposal)) proposals.Add(proposal);
  }
  message.clear();
  if (proposals.GetCount() == 0) return true;
  if (type >= 1 && type <= 6) message += CamParamText(4238 + type);
  message += CamParamText(4160) + CamParamText(4162);
  bool standard = false;
  for (int i = 0; i < proposals.GetCount(); ++i) {
    const WarningPIVFsz& p = proposals[i];
    message += FormatTableText(CamParamText(4289),
                               {Arg(p.doc->GetDisplayName()), Arg(int64_t{p.rate}),
                                Arg(int64_t{p.width}), Arg(int64_t{p.height})});
    if (!p.doc->IsCustomFrameSizeMode()) standard = true;
  }
  message += CamParamText(4288);
  if (standard) message += CamParamText(4287);
  return false;
}

int StraddlingFszCheck::Confirm(QWidget* parent) {
  if (message.empty()) return -1;
  return Ask(parent, message, 670, 671);
}

bool StraddlingFszCheck::Apply() {
  bool all = true;
  for (int i = 0; i < proposals.GetCount(); ++i) {
    const WarningPIVFsz& p = proposals[i];
    if (p.doc == nullptr) continue;
    bool ok = false;
    if (p.doc->IsCustomFrameSizeMode()) {
      ok = p.doc->SetCustomFrame(p.rate, p.width, p.height, true);
    } else {
      ok = p.doc->SetRecFrameRateAndSize(std::to_string(p.rate),
                                         std::to_string(p.width) + "x" + std::to_string(p.height)) != 0;
    }
    if (!ok) all = false;
  }
  return all;
}

bool AdjustTrigSyncCustomFrame(int32_t& rate, int32_t& width, int32_t& height, int depth,
                               const std::string& shutterText) {
  CamFszParamTrigSync present;
  present.SetValue(1, rate, width, height, shutterText);
  CamFszParamTrigSync corrected;
  if (!present.AdjustCustom(depth, corrected)) return false;
  rate = corrected.rate;
  width = corrected.width;
  height = corrected.height;
  return true;
}

}  // namespace pelmora
