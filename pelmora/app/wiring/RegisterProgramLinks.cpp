#include "pelmora/app/wiring/RegisterProgramLinks.h"

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/camsel/LensCtrlIfDlg.h"
#include "pelmora/conversion/ConvParam.h"
#include "pelmora/imagedocs/FileCtrlDoc.h"
#include "pelmora/links/DbgShellIfDlg.h"
#include "pelmora/pkvddoc/doc/PkvdChildFrame.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/ShellServices.h"

namespace pelmora {

namespace {

CZeloBar* ProgramLinksBar() {
  CQuorvelApp* app = CQuorvelApp::Get();
  CMainFrame* main = app ? app->MainFrame() : nullptr;
  return main ? dynamic_cast<CZeloBar*>(main->ZeloBar()) : nullptr;
}

// The running control bar's side of the debug shell.
class ProgramLinksShellBar : public IDbgShellBar {
 public:
  int SendDbgShellCommand(int camera, const std::string& command) override {
    CZeloBar* bar = ProgramLinksBar();
    return bar ? bar->SendDbgShellCommand(camera, command) : 0;
  }
  std::string HeldDbgText() const override {
    CZeloBar* bar = ProgramLinksBar();
    return bar ? bar->DbgText() : std::string();
  }
  void ClearDbgText() override {
    if (CZeloBar* bar = ProgramLinksBar()) bar->ClearDbgText();
  }
};

// The running control bar's side of the lens-control link: a word goes out of the auxiliary
// port of the JD camera selected in the camera list.
class ProgramLinksLensBar : public ILensCtrlBar {
 public:
  int SendAuxPortWord(const std::string& word, std::string& reason) override {
    CZeloBar* bar = ProgramLinksBar();
    if (bar == nullptr) {
      reason = "no camera bar";
      return 0;
    }
    return ::pelmora::SendAuxPortWord(bar->Hosts().cameraBars, word, reason);
  }
  void ReportAuxFailure(const std::string& text) override {
    if (CQuorvelApp* app = CQuorvelApp::Get()) app->WriteErrorLog("CAMERA", "CLensCtrlIfDlg", text);
  }
};

std::string ProgramLinksOptionsPath() {
  CQuorvelApp* app = CQuorvelApp::Get();
  const std::string path = app ? app->options.optionsPath : std::string();
  return path.empty() ? OptionsFilePath() : path;
}

// A recorded file's window hands the measurement program its current conversion parameters;
// the other file windows hand over none.
CFileCtrlChildFrame::MeasurementParamsWriter ProgramLinksMeasurementParams(CFileCtrlChildFrame& frame) {
  auto* recorded = dynamic_cast<CPkvdChildFrame*>(&frame);
  if (recorded == nullptr) return {};
  return [recorded](const std::string& path) {
    std::string recording;
    int32_t frameNumber = 0;
    CConvParam param;
    return recorded->OnMeasurementRequest(recording, frameNumber, param) && param.Write(path);
  };
}

}  // namespace

void RegisterProgramLinks() {
  CFileCtrlChildFrame::MeasurementParams() = ProgramLinksMeasurementParams;
  ShellServices& services = shellServices();
  services.AddCameraBarHosts([](ZeloBarHosts& hosts) {
    static ProgramLinksShellBar shellBar;
    // Lives as long as the program; its window goes with the cameras.
    static CDBGShellLink* link = new CDBGShellLink(shellBar, ProgramLinksOptionsPath(), [] {
      CQuorvelApp* app = CQuorvelApp::Get();
      return app != nullptr && app->options.debug.debug != 0;
    });
    hosts.dbgShell = link;
    static ProgramLinksLensBar lensBar;
    // Lives as long as the program; its window is made when the JD cameras have connected.
    static CLensCtrlLink* lens = new CLensCtrlLink(lensBar);
    hosts.auxPort = lens;
  });
}

}  // namespace pelmora
