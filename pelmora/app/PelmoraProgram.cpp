#include "pelmora/app/PelmoraProgram.h"

#include <utility>
#include <vector>

#include <QPointer>

#include "pelmora/app/wiring/DevDocAppHost.h"
#include "pelmora/app/wiring/DevFrameSaveProgram.h"
#include "pelmora/app/wiring/DocViewProgram.h"
#include "pelmora/app/wiring/JdProgramHosts.h"
#include "pelmora/app/wiring/LoopDownloadTimes.h"
#include "pelmora/app/wiring/OneShotRecording.h"
#include "pelmora/app/wiring/RegisterProgramLinks.h"
#include "pelmora/app/wiring/SensorGainProgram.h"
#include "pelmora/app/wiring/V4Documents.h"
#include "pelmora/appcmds/ApplicationCommands.h"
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
#include "pelmora/camdocs/wk1/Wk1ChildFrame.h"
#include "pelmora/convdlg/ConvDlgEnv.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/mainframe/DevDocFrameHost.h"
#include "pelmora/mainframe/MainFrameDownloadLinks.h"
#include "pelmora/options/RegisterOptions.h"
#include "pelmora/pkvddoc/doc/FileDocuments.h"
#include "pelmora/setdlg/BlockRangeDlg.h"
#include "pelmora/setdlg/CamCfgFactory.h"
#include "pelmora/setdlg/CamCtrl.h"
#include "pelmora/setdlg/CheckedPickerFactory.h"
#include "pelmora/setdlg/CommentDlgFactory.h"
#include "pelmora/setdlg/CustomLutFactory.h"
#include "pelmora/setdlg/ExposureViews.h"
#include "pelmora/setdlg/FrameSettingFactory.h"
#include "pelmora/setdlg/IIFactory.h"
#include "pelmora/setdlg/IOParamFactory.h"
#include "pelmora/setdlg/ParamBarHosts.h"
#include "pelmora/setdlg/ParameterSetFactory.h"
#include "pelmora/setdlg/PickerFactory.h"
#include "pelmora/setdlg/QvParameterSetFactory.h"
#include "pelmora/shell/CommonUiHooks.h"
#include "pelmora/shell/ComponentVersions.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/ParamList.h"
#include "pelmora/timezero/TimeZeroSetting.h"
#include "pelmora/wave/WaveDoc.h"
#include "pelmora/wave/WaveHost.h"
#include "pelmora/wave/WaveLinkPane.h"
#include "pelmora/wkdlg/Wk1NewFuncDocument.h"
#include "platform/vfw/qt/CodecDialog.h"

namespace pelmora {

namespace {

// The main frame's commands over the conversion dialogs: the notice after a document's
// conversion follows the source-deletion flag of the conversion page.
void JoinMainFrameCommandsToConversion() {
  ShellServices& services = shellServices();
  services.WhenMainFrameCreated([](CMainFrame& frame) {
    CDocManager* manager = CDocManager::Get();
    auto* commands = manager ? dynamic_cast<CMainFrameCommands*>(manager->MainFrameCommands()) : nullptr;
    if (!commands) return;
    commands->conversionNoticeOn = [] { return ConvDlgEnv().DeleteSourceAfterConversion(); };
  });
}

constexpr int kSyncDisplayDocType = 9;  // the thumbnail document of the sync display

// T=0 over every file goes through the camera list bar's rows (the sync display's excepted: it
// takes the value from its members), and the bar tells the T=0 windows when its rows change.
void JoinCameraListToTimeZero() {
  ShellServices& services = shellServices();
  services.WhenMainFrameCreated([](CMainFrame& frame) {
    CDocManager* manager = CDocManager::Get();
    auto* commands = manager ? dynamic_cast<CApplicationCommands*>(manager->ApplicationCommands()) : nullptr;
    auto* list = dynamic_cast<CCamCtrl*>(frame.CamCtrl());
    if (!commands || !list) return;
    list->Hosts().documentListChanged = [commands] { commands->TimeZero().NotifyDocumentListChanged(); };
    commands->TimeZero().listDocuments = [rows = QPointer<CCamCtrl>(list)] {
      std::vector<CLuvexDoc*> docs;
      if (rows) rows->GetDocuments(docs);
      std::erase_if(docs, [](const CLuvexDoc* doc) { return doc == nullptr || doc->GetDocType() == kSyncDisplayDocType; });
      return docs;
    };
  });
}

}  // namespace

std::unique_ptr<CQuorvelApp> BuildPelmora(int& argc, char** argv, ProgramPeers peers) {
  CDocManager& documents = RegisterDocView();
  RegisterFileDocuments(documents);
  RegisterWaveDocuments(documents);
  RegisterZeloDocuments(documents);
  RegisterV4Documents(documents);
  // The QV kinds: the view and the DA-8, DE-5 and QV-2 kinds complete the templates first.
  FillQvTemplateKinds();
  RegisterZeloV5Documents(documents);
  RegisterWK1Documents(documents);
  InstallWaveLinkServices();
  RegisterPeriphery();
  RegisterWaveHost();
  RegisterCameraBar();
  RegisterProgramLinks();
  RegisterJdProgramHosts();
  RegisterAutoSequence();
  RegisterCameraGrid();
  RegisterCameraListBar();
  RegisterJdDetailDialogs();
  RegisterQvDetailDialogs();
  RegisterBlockRangeDialogs();
  RegisterFrameSettingDialogs();
  RegisterCheckedPickerDialogs();
  RegisterIOParamDialogs();
  RegisterPickerDialogs();
  RegisterIIDialogs();
  RegisterCustomLutDialogs();
  RegisterCommentAndWarningDialogs();
  RegisterWkNewFuncDialog();
  RegisterCamCfgDialogs();
  RegisterCameraSelection();
  // Open Camera: the search, the selection and the camera documents (after the selection's
  // start-up hook, so that this Open Camera command is the one that stays).
  RegisterOpenCamera(std::move(peers.openCamera));
  RegisterSensorGainWindow();
  RegisterOptionSheets();
  RegisterMainFrameCameraHooks();
  // The download services of the main frame join the camera bar once its hooks are in place.
  RegisterMainFrameDownloadLinks();
  RegisterDevFrameHosts();
  // The camera documents' hosts: the main frame and the application (the bar's comes with it).
  RegisterDevDocMainFrame();
  RegisterDevDocApp();
  // The camera documents' download times while the automatic loop runs.
  RegisterLoopDownloadTimes();
  // One-shot control converts each downloaded recording in a recorded-file document.
  RegisterOneShotRecordings();
  RegisterDevFrameSaveApp();
  // Every rendered frame of every document kind passes through the exposure views.
  RegisterExposureBars();
  RegisterParamListBars();
  ConnectParamListBars();
  CurrentZeloLiveHosts().exposureColour = ConvertExposureInPlace;
  CurrentLiveExposureHooks() = {ExposureColourBgr24, OverExposureBgr24};
  JoinMainFrameCommandsToConversion();
  JoinCameraListToTimeZero();
  shellServices().versions = std::make_shared<ComponentVersions>();
  InstallCommonUiHooks();
  // Settings... of the AVI outputs offers the registered compressors.
  platform::vfw::InstallCodecDialog();
  return std::make_unique<CQuorvelApp>(argc, argv, std::move(peers.startup));
}

}  // namespace pelmora
