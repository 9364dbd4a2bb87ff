// Pelmora, the main program of the TORMAVEX suite.
#include <cstdio>
#include <memory>

#include "pelmora/appcmds/PeripheryModule.h"
#include "pelmora/cambar/DevFrameHostAdapters.h"
#include "pelmora/cambar/RegisterMainFrameCameraHooks.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/autoseq/AutoSeqService.h"
#include "pelmora/camdocs/camgrid/RegisterCameraGrid.h"
#include "pelmora/camdocs/camsel/OpenCamera.h"
#include "pelmora/camdocs/jd/ZeloDocLiveHosts.h"
#include "pelmora/camdocs/jd/ZeloDocuments.h"
#include "pelmora/camdocs/v5/LiveCompose.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameTemplates.h"
#include "pelmora/camdocs/v5/ZeloV5View.h"
#include "pelmora/camdocs/voka/V4Documents.h"
#include "pelmora/camdocs/wk1/Wk1ChildFrame.h"
#include "pelmora/docview/DocViewModule.h"
#include "pelmora/links/RegisterProgramLinks.h"
#include "pelmora/mainframe/DevDocFrameHost.h"
#include "pelmora/mainframe/MainFrameDownloadLinks.h"
#include "pelmora/pkvddoc/doc/FileDocuments.h"
#include "pelmora/options/RegisterOptions.h"
#include "pelmora/setdlg/CamCfgFactory.h"
#include "pelmora/setdlg/CamCtrl.h"
#include "pelmora/setdlg/CheckedPickerFactory.h"
#include "pelmora/setdlg/CommentDlgFactory.h"
#include "pelmora/setdlg/CustomLutFactory.h"
#include "pelmora/setdlg/ExposureViews.h"
#include "pelmora/setdlg/FrameSettingFactory.h"
#include "pelmora/setdlg/IOParamFactory.h"
#include "pelmora/setdlg/IIFactory.h"
#include "pelmora/setdlg/ParamBarHosts.h"
#include "pelmora/setdlg/PickerFactory.h"
#include "pelmora/setdlg/BlockRangeDlg.h"
#include "pelmora/setdlg/ParameterSetFactory.h"
#include "pelmora/setdlg/QvParameterSetFactory.h"
#include "pelmora/shell/CommonUiHooks.h"
#include "pelmora/shell/ComponentVersions.h"
#include "pelmora/shell/ParamList.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/src/TerminationSignals.h"
#include "pelmora/shell/wiring/DevDocAppHost.h"
#include "pelmora/shell/wiring/OpenCameraProgram.h"
#include "pelmora/shell/wiring/SensorGainProgram.h"
#include "pelmora/wave/WaveDoc.h"
#include "pelmora/wave/WaveHost.h"
#include "pelmora/wave/WaveLinkPane.h"
#include "pelmora/wkdlg/Wk1NewFuncDocument.h"

int main(int argc, char* argv[]) {
  if (!pelmora::detail::CatchTerminationSignals()) {
    std::fprintf(stderr, "Pelmora: termination signals end the program without saving\n");
  }
  pelmora::CDocManager& documents = pelmora::RegisterDocView();
  pelmora::RegisterFileDocuments(documents);
  pelmora::RegisterWaveDocuments(documents);
  pelmora::RegisterZeloDocuments(documents);
  pelmora::RegisterV4Documents(documents);
  // The QV kinds: the view and the DA-8, DE-5 and QV-2 kinds complete the templates first.
  pelmora::FillQvTemplateKinds();
  pelmora::RegisterZeloV5Documents(documents);
  pelmora::RegisterWK1Documents(documents);
  pelmora::InstallWaveLinkServices();
  pelmora::RegisterPeriphery();
  pelmora::RegisterWaveHost();
  pelmora::RegisterCameraBar();
  pelmora::RegisterProgramLinks();
  pelmora::RegisterAutoSequence();
  pelmora::RegisterCameraGrid();
  pelmora::RegisterCameraListBar();
  pelmora::RegisterJdDetailDialogs();
  pelmora::RegisterQvDetailDialogs();
  pelmora::RegisterBlockRangeDialogs();
  pelmora::RegisterFrameSettingDialogs();
  pelmora::RegisterCheckedPickerDialogs();
  pelmora::RegisterIOParamDialogs();
  pelmora::RegisterPickerDialogs();
  pelmora::RegisterIIDialogs();
  pelmora::RegisterCustomLutDialogs();
  pelmora::RegisterCommentAndWarningDialogs();
  pelmora::RegisterWkNewFuncDialog();
  pelmora::RegisterCamCfgDialogs();
  pelmora::RegisterCameraSelection();
  // Open Camera: the search, the selection and the camera documents (after the selection's
  // start-up hook, so that this Open Camera command is the one that stays).
  pelmora::RegisterOpenCamera();
  pelmora::RegisterSensorGainWindow();
  pelmora::RegisterOptionSheets();
  pelmora::RegisterMainFrameCameraHooks();
  // The download services of the main frame join the camera bar once its hooks are in place.
  pelmora::RegisterMainFrameDownloadLinks();
  pelmora::RegisterDevFrameHosts();
  // The camera documents' hosts: the main frame and the application (the bar's comes with it).
  pelmora::RegisterDevDocMainFrame();
  pelmora::RegisterDevDocApp();
  // Every rendered frame of every document kind passes through the exposure views.
  pelmora::RegisterExposureBars();
  pelmora::RegisterParamListBars();
  pelmora::ConnectParamListBars();
  pelmora::CurrentZeloLiveHosts().exposureColour = pelmora::ConvertExposureInPlace;
  pelmora::CurrentLiveExposureHooks() = {pelmora::ExposureColourBgr24, pelmora::OverExposureBgr24};
  pelmora::shellServices().versions = std::make_shared<pelmora::ComponentVersions>();
  pelmora::InstallCommonUiHooks();
  pelmora::CQuorvelApp app(argc, argv);
  pelmora::detail::QuitOnTerminationSignals(app);
  if (!app.InitInstance()) return app.ExitInstance();
  const int loopCode = pelmora::detail::TerminationRequested() ? 0 : app.exec();
  const int exitCode = app.ExitInstance();
  return loopCode != 0 ? loopCode : exitCode;
}
