#include "pelmora/setdlg/CheckedPicker.h"

#include <algorithm>

#include "pelmora/devdoc/docparams/FszChecks.h"
#include "pelmora/devdoc/docparams/QV8ExParams.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

constexpr int kCheckedPickerYes = 6;
constexpr int kStrTriggerReset = 1934;
constexpr int kStrInternalSync = 4150;
constexpr int kStrAestSync = 1935;
// The rate and size a camera gets before a sync signal that makes trigger reset or frame
// straddling effective is restored, so that the camera takes the signal.
constexpr const char* kCheckedPickerSafeRate = "1000";
constexpr const char* kCheckedPickerSafeSize = "640x480";

// The common pattern of a check: run it; on a conflict ask, apply on Yes and allow; refuse on
// anything else.
template <typename Check>
bool CheckedPickerAsk(Check& check, QWidget* parent) {
  if (check.Run()) return true;
  if (check.Confirm(parent) != kCheckedPickerYes) return false;
  check.Apply();
  return true;
}

void CheckedPickerRestoreFrame(CDevCtlDoc* doc, const CheckedPickerRecord& r) {
  doc->SetRecFrameRateAndSize(r.frameRate, r.frameSize);
}

void CheckedPickerRestoreRest(CDevCtlDoc* doc, const CheckedPickerRecord& r) {
  doc->SetTrecRate(r.variableRate);
  doc->SetTriggerValue(r.customTrigger);
}

}  // namespace

CheckedPickerRecord TakeCheckedPickerRecord(CDevCtlDoc* doc, CheckedPickerKind kind) {
  CheckedPickerRecord r;
  if (doc == nullptr) return r;
  r.frameSize = doc->GetFrameSizeText();
  r.frameRate = doc->GetFrameRateText();
  r.variableRate = doc->GetTrecRateText();
  r.customTrigger = doc->GetTriggerValue();
  switch (kind) {
    case CheckedPickerKind::FrameStraddling: r.pickerValue = doc->GetFrameStraddlingText(); break;
    case CheckedPickerKind::CameraTime: r.pickerValue = doc->GetCameraTimeText(); break;
    case CheckedPickerKind::CameraSync: r.pickerValue = doc->GetRecSyncSignalText(); break;
    case CheckedPickerKind::BitDepth: r.pickerValue = doc->GetBitDepthText(); break;
  }
  return r;
}

std::vector<CheckedPickerRecord> TakeCheckedPickerSnapshot(const std::vector<CDevCtlDoc*>& docs,
                                                           CheckedPickerKind kind) {
  std::vector<CheckedPickerRecord> out;
  out.reserve(docs.size());
  for (CDevCtlDoc* doc : docs) out.push_back(TakeCheckedPickerRecord(doc, kind));
  return out;
}

bool CheckedPickerAllows(CheckedPickerKind kind, int index, const std::string& text,
                         const std::string& currentText, const std::vector<CDevCtlDoc*>& docs,
                         QWidget* parent) {
  if (index < 0) return true;
  switch (kind) {
    case CheckedPickerKind::FrameStraddling: {
      if (text != "ON") return true;
      StraddlingFszCheck check(docs, 0);
      check.wFrameOverride = "ON";
      return CheckedPickerAsk(check, parent);
    }
    case CheckedPickerKind::CameraTime: {
      if (text == LoadString(kStrTriggerReset)) {
        TrigResetFszCheck check(docs, 0);
        check.trigSyncOverride = "ON";
        return CheckedPickerAsk(check, parent);
      }
      StraddlingFszCheck check(CheckedPickerFrameCheckDocs(), index <= 2 ? index + 1 : 0);
      check.trigSyncOverride = text;
      return CheckedPickerAsk(check, parent);
    }
    case CheckedPickerKind::CameraSync: {
      if (text == currentText) return true;
      if (text == LoadString(kStrInternalSync)) {
        TrigResetFszCheck check(docs, 7);
        check.estModeOverride = "OFF";
        return CheckedPickerAsk(check, parent);
      }
      StraddlingFszCheck check(CheckedPickerFrameCheckDocs(), index == 1 ? 5 : index == 2 ? 6 : 0);
      check.estModeOverride = "ON";
      return CheckedPickerAsk(check, parent);
    }
    case CheckedPickerKind::BitDepth: {
      static const char* const depths[] = {"8bit", "10bit", "12bit"};
      TrigResetFszCheck check(docs, 0);
      check.depthOverride = index <= 2 ? depths[index] : "";
      return CheckedPickerAsk(check, parent);
    }
  }
  return true;
}

int CamSyncApplySignal(CDevCtlDoc* doc, const std::string& text) {
  if (doc == nullptr) return 0;
  doc->SetSyncSource(text == LoadString(kStrAestSync) ? "CLK" : "LINE");
  return doc->SetSyncSignalText(text);
}

bool RestoreCheckedPicker(CheckedPickerKind kind, const std::vector<CDevCtlDoc*>& docs,
                          const std::vector<CheckedPickerRecord>& opening) {
  bool refresh = false;
  const size_t count = std::min(docs.size(), opening.size());
  for (size_t i = 0; i < count; ++i) {
    CDevCtlDoc* doc = docs[i];
    const CheckedPickerRecord& r = opening[i];
    if (doc == nullptr || TakeCheckedPickerRecord(doc, kind).SameAs(r)) continue;
    switch (kind) {
      case CheckedPickerKind::FrameStraddling:
        // Straddling off must be in force before a frame it does not allow; straddling on
        // only after a frame it allows.
        if (r.pickerValue == "OFF") {
          doc->SetWFrame(r.pickerValue);
          CheckedPickerRestoreFrame(doc, r);
        } else if (r.pickerValue == "ON") {
          CheckedPickerRestoreFrame(doc, r);
          doc->SetWFrame(r.pickerValue);
        } else {
          continue;
        }
        CheckedPickerRestoreRest(doc, r);
        refresh = true;
        break;
      case CheckedPickerKind::CameraTime:
        doc->SetTimeSourceCaption(r.pickerValue);
        if (doc->HasTrigSync()) {
          CheckedPickerRestoreFrame(doc, r);
          CheckedPickerRestoreRest(doc, r);
        }
        refresh = true;
        break;
      case CheckedPickerKind::CameraSync: {
        QV8ExCtrl ctrl(doc);
        ctrl.requested.estMode = r.pickerValue == LoadString(kStrInternalSync) ? "OFF" : "ON";
        ctrl.Check();
        if (ctrl.effective.trigSync == "ON" || ctrl.effective.wFrame == "ON")
          doc->SetRecFrameRateAndSize(kCheckedPickerSafeRate, kCheckedPickerSafeSize);
        if (CamSyncApplySignal(doc, r.pickerValue) != 0) refresh = true;
        CheckedPickerRestoreFrame(doc, r);
        CheckedPickerRestoreRest(doc, r);
        break;
      }
      case CheckedPickerKind::BitDepth:
        doc->SetDepth(r.pickerValue);
        CheckedPickerRestoreFrame(doc, r);
        CheckedPickerRestoreRest(doc, r);
        break;
    }
  }
  return refresh;
}

// ---- CCheckedPickerDlg ----

CCheckedPickerDlg::CCheckedPickerDlg(CheckedPickerKind kind, int captionId, int parameterId,
                                     const std::vector<CDevCtlDoc*>& docs, int collective,
                                     const PickerGridLink* grid)
    : CRadioBtnDlg(captionId, parameterId, docs, collective, grid), m_kind(kind) {}

int CCheckedPickerDlg::CanSelect(int index) {
  if (CheckedPickerAllows(m_kind, index, GetButtonText(index), GetButtonText(m_currentIndex), m_docs, this))
    return 1;
  CheckButton(m_currentIndex);
  return 0;
}

bool CCheckedPickerDlg::DoCancel() {
  if (RestoreCheckedPicker(m_kind, m_docs, m_snapshot)) GridRefreshPage();
  return true;
}

void CCheckedPickerDlg::OnShowWindow(bool shown) {
  if (shown && m_snapshot.empty()) m_snapshot = TakeCheckedPickerSnapshot(m_docs, m_kind);
}

}  // namespace pelmora
