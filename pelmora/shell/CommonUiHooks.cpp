#include "pelmora/shell/CommonUiHooks.h"

#include "common/ui/UiHooks.h"
#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/shell/AppSettings.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

void InstallCommonUiHooks() {
  UiHooks hooks;
  hooks.optionsFilePath = [] {
    const CQuorvelApp* app = CQuorvelApp::Get();
    return app ? app->options.optionsPath : std::string();
  };
  hooks.loadString = [](int id) { return LoadString(id); };
  hooks.timesInSeconds = [] {
    const CQuorvelApp* app = CQuorvelApp::Get();
    return app && app->options.option.frameDisp != 0;
  };
  hooks.formatSeconds = [](double seconds) {
    const CQuorvelApp* app = CQuorvelApp::Get();
    if (!app) return FormatSeconds(seconds);
    std::string text;
    app->FormatTime(seconds, text);
    return text;
  };
  hooks.dialogText = [](int templateId, int controlId) { return DialogText(templateId, controlId, ""); };
  hooks.mainFrameCommand = [](int id) {
    const CQuorvelApp* app = CQuorvelApp::Get();
    if (CMainFrame* frame = app ? app->MainFrame() : nullptr) emit frame->commandIssued(id);
  };
  SetUiHooks(std::move(hooks));
  // The camera settings' display texts follow the same tables.
  SetCamParamTextSource([](int id) { return LoadString(id); });
}

}  // namespace pelmora
