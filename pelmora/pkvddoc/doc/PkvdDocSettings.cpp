// The recorded-file document's development settings applied from a parameter object as the
// load and application paths do it, saving the settings under a chosen name, and the frame-time
// options taken over from the application.
#include <QApplication>

#include "pelmora/conversion/ConvParam.h"
#include "common/ui/DialogControls.h"
#include "pelmora/convdlg/FcTypeDlg.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/src/DocServices.h"
#include "pelmora/pkvddoc/doc/DocOptions.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/MainFrame.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace pelmora {

int CPkvdDoc::ApplyDevelopmentSettings(const FramePos& pos, const CConvParam& param, bool sameRecording) {
  if (!client_ || !opened_) return 0;
  CPkvdFcClient* c = client_.get();
  int32_t v32 = 0;
  int16_t v = 0;
  int gainDb = 0;
  if (param.GetSegSel(v32)) c->SetCurrentSegment(v32);
  if (!param.gainSel.empty() && param.GetGainSel(c->GetDrpType(), gainDb)) c->SetGain(static_cast<int16_t>(gainDb));
  if (param.GetGammaSel(v)) c->SetGamma(v);
  if (param.GetEnhSel(v)) c->SetEnhance(v);
  int16_t wb = -1;
  if (param.GetWbSel(wb)) {
    if (wb == 5) {
      if (!sameRecording) awbSamplePos = {0, kAwbReset};
      c->SetWhiteBalance(0);
    }
    c->SetWhiteBalance(wb);
  }
  ApplyToneSettings(param);
  SetWbGains(param.wbRGain, param.wbBGain, param.wbYRGain, param.wbYBGain, param.wbYGGain);
  if (param.GetInputBlackLevel(v)) c->SetFPNBlackOffset(v);
  if (param.GetRgbMatrix(v32)) c->SetRGBMatrixCorrect(v32);
  ApplyLutSettings(param);
  FramePos target = pos;
  if (blockList.kind != SBILIST::kBurst) {
    if (const SBIITEM* b = blockList.FindBlock(pos.block)) target.frame = pos.frame + b->recStart;
  }
  SetCurrentPos(target);
  if (conversionClass_ != 1 && c->GetWhiteBalance() == 5) SampleWhiteBalance();
  return 1;
}

int CPkvdDoc::LoadConversionSettingsFrom(const std::string& path) {
  CConvParam param;
  param.convertType = static_cast<int16_t>(conversionClass_);
  if (!param.Read(path)) return 0;
  FramePos out = GetCurrentPos();
  ApplyParamToDocument(out, GetCurrentPos(), param);
  ApplyDevelopmentSettings(out, param, false);
  customWbSetup = false;
  UpdateAllViews(nullptr);
  return 1;
}

int CPkvdDoc::FillConvParamForSave(CConvParam& param, bool fullForm) {
  FillConvParam(param, fullForm);
  if (const AppOptions* o = PkvdDocOptions()) param.aviConvType = static_cast<int16_t>(o->conversion.applyAvi2 != 0 ? 2 : 1);
  return 1;
}

int CPkvdDoc::SaveConversionSettings(const std::string& path, bool batchForm) {
  std::string target = path;
  bool asked = false;
  if (target.empty()) {
    AppOptions* o = PkvdDocOptions();
    CDocManager* manager = CDocManager::Get();
    CPkvdParamSave dialog(o ? o->conversion.saveRange : 1, manager ? manager->FrameWindow() : nullptr);
    // The dialog starts in the application's parameter folder, which then follows the choice.
    if (const std::string folder = ParamFileFolder(); !folder.empty()) dialog.setDirectory(QString::fromStdString(folder));
    dialog.selectFile(QString::fromStdString(baseName));
    if (dialog.DoModal() != kIdOk) return 0;
    target = dialog.GetPathName();
    if (!target.empty()) RememberParamFileFolder(target);
    if (o) o->conversion.saveRange = dialog.BoxState();
    asked = true;
  }
  if (target.empty()) return 0;
  std::unique_ptr<CConvParam> param = batchForm ? std::make_unique<CConvCarsParam>() : std::make_unique<CConvParam>();
  if (asked)
    FillConvParamForSave(*param, batchForm);
  else
    FillConvParam(*param, batchForm);
  return param->Write(target) ? 1 : 0;
}

CameraListBar* CPkvdDoc::GetImageQualityBar() {
  CDocManager* manager = CDocManager::Get();
  CMainFrame* main = manager ? MainFrameOf(*manager) : nullptr;
  return main ? main->CamCtrl() : nullptr;
}

const CConvParam*& CPkvdDoc::ApplicationConvParam() {
  static const CConvParam* params = nullptr;
  return params;
}

void CPkvdDoc::ApplyApplicationParams(const FramePos& pos) {
  const CConvParam* params = ApplicationConvParam();
  if (!params || !opened_) return;
  FramePos out = pos;
  ApplyParamToDocument(out, pos, *params);
  StoreSettingsInApplication();
  ApplyDevelopmentSettings(out, *params, false);
}

void CPkvdDoc::StoreSettingsInApplication() {
  AppOptions* o = PkvdDocOptions();
  if (!o) return;
  o->conversion.quality = conversion.quality;
  o->conversion.compKeyFrm = conversion.keyFrames;
  o->conversion.compBps = conversion.dataRate;
  o->conversion.compState = conversion.codecState;
}

void CPkvdDoc::ApplyFrameTimeOptions() {
  if (!client_ || !opened_) return;
  const FramePos start = GetStartPos(), end = GetEndPos(), current = GetCurrentPos();
  const AppOptions* o = PkvdDocOptions();
  const int frameTime = o ? o->option.frameTime : 0;
  client_->SetFrameTime(static_cast<int16_t>(frameTime));
  BuildBlockLists();
  CheckTriggerTimes();
  CreateRecordingInfo();
  SetStartPos(start);
  SetEndPos(end);
  SetCurrentPos(current);
}

}  // namespace pelmora
