#include "pelmora/options/MainFrameOptionHooks.h"

#include "pelmora/appcmds/ParamFiles.h"
#include "pelmora/docview/LuvexDoc.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/ShellServices.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

constexpr int kStringPleaseWait = 63;
// What a conversion-parameter file may set: superimpose type, frame type, comment and image.
constexpr int kAutoConvDisplayFlags = kApplySuperimposeType | kApplyFrameType | kApplyComment | kApplyImage;

// The main window while the options are applied: "Please Wait...", no close box, disabled,
// the wait cursor; and everything back afterwards.
void SetOptionsBusy(CMainFrame& frame, bool busy) {
  if (busy) {
    frame.ShowMessage(LoadString(kStringPleaseWait), &frame);
    CMainFrame::EnableSystemClose(&frame, false);
    frame.setEnabled(false);
    frame.BeginWaitCursor();
    return;
  }
  frame.CloseMessageWindow();
  CMainFrame::EnableSystemClose(&frame, true);
  frame.setEnabled(true);
  frame.EndWaitCursor();
  frame.update();
}

// AUTO_CONV off: the application's conversion parameters are forgotten and take the codec of
// the options.
void ClearAutoConvParam(const AppOptions& options) {
  CConvParam& param = AppParamFiles().convParam;
  param.Clear();
  const auto& c = options.conversion;
  param.videoCodec = c.compStr;
  param.quality = c.quality;
  param.compKeyfrm = c.compKeyFrm;
  param.compBps = c.compBps;
  param.compState = c.compState;
  param.fccHandler = static_cast<uint32_t>(c.fcc);
  param.aviFpsRate = c.aviFpsRate;
  param.aviFpsScale = c.aviFpsScale;
}

}  // namespace

OptionsCommandHooks MainFrameOptionsHooks(AppOptions& options, CMainFrame& frame, CMainFrameCommands* commands) {
  OptionsCommandHooks hooks;
  hooks.setBusy = [&frame](bool busy) { SetOptionsBusy(frame, busy); };
  hooks.loadAutoConvParam = [&options, commands] {
    const auto& loader = shellServices().autoConvParam;
    if (!loader || !loader->Load(options)) return false;
    if (commands) commands->ApplyDisplaySettings(kAutoConvDisplayFlags, true);
    return true;
  };
  hooks.clearAutoConvParam = [&options] { ClearAutoConvParam(options); };
  hooks.showAutoConvIcon = [&frame](int icon) { frame.SetAutoConvIcon(icon == COptionsCommand::kIconAutoConvOn); };
  hooks.switchBasicMode = [&frame](bool) { frame.ShowControlBars(true); };
  hooks.resetToolBarLayout = [&frame] { frame.RestoreDefaultBarLayout(); };
  hooks.chooseAutoConvFile = [&frame](std::string& file) {
    if (CQuorvelApp* app = CQuorvelApp::Get(); app && app->MainFrame() == &frame) {
      return app->ChooseAutoConversionFile(file, false);
    }
    return AppParamFiles().SelectConvParamFile(file, false, &frame);
  };
  hooks.applyConversionMethod = [commands](int type) { return !commands || commands->ApplyConversionClass(type) == 1; };
  hooks.refreshTimes = [commands] {
    if (commands) commands->ReloadTimeSettings();
  };
  hooks.redrawActiveView = [&frame] {
    if (CLuvexDoc* active = frame.GetActiveDoc()) active->UpdateAllViews(nullptr);
  };
  return hooks;
}

}  // namespace pelmora
