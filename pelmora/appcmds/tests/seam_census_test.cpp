// The seams of the program as BuildPelmora assembles it: every member of the host bundles, of the
// multi-camera bar, the main frame, its commands, the playback bar and the document manager
// that another part of the program must fill (a std::function or an interface pointer), and
// every hook member of any class of the program that no source outside the tests assigns
// (scripts/hook-scan reads the sources for those). A seam left empty makes a command do
// nothing or a window never set up. Each one still empty is on a list below: the camera road
// that fills it, the behaviour its own empty value stands for, or why the program leaves it
// empty outside the camera roads; a new empty seam fails, and so does a listed one that is
// filled.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "pelmora/appcmds/ApplicationCommands.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/cambar/CameraBarHosts.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/camgrid/CameraGridHosts.h"
#include "pelmora/camdocs/jd/ZeloChildFrameHosts.h"
#include "pelmora/camdocs/jd/ZeloChildFramePanelsHosts.h"
#include "pelmora/camdocs/jd/ZeloDocDownloadHosts.h"
#include "pelmora/camdocs/jd/ZeloDocLiveHosts.h"
#include "pelmora/camdocs/v5/LiveCompose.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameHosts.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/v5/ZeloV5DocSettingHosts.h"
#include "pelmora/camdocs/voka/V4ChildFrame.h"
#include "pelmora/camdocs/voka/V4Doc.h"
#include "pelmora/devdoc/DevCtrlChildFrameHosts.h"
#include "pelmora/devdoc/DevCtrlFrameSaveHosts.h"
#include "pelmora/devdoc/DevDocHosts.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/docview/WaveLink.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/setdlg/CheckedPicker.h"
#include "pelmora/setdlg/FrameSettingCameras.h"
#include "pelmora/setdlg/IOParamBaseDlg.h"
#include "pelmora/setdlg/ParameterSetHosts.h"
#include "pelmora/setdlg/PickerHosts.h"
#include "pelmora/setdlg/QvParameterSetDlg.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/ShellServices.h"
#include "pelmora/timezero/TimeZeroSetting.h"

namespace pelmora::road {
namespace {

// The camera road that fills each seam the program still leaves empty: JD, QV/WK, VOKA Eye, or
// downloads (downloads and many cameras).
const std::map<std::string, const char*> kLeftForRoads = {
};

// Seams whose empty value is the behaviour itself (an optional callback, or a test seam whose
// default the part runs in its own code), with that behaviour.
const std::map<std::string, const char*> kOwnDefault = {
    {"ZeloBarHosts.now", "the system clock"},
    {"ZeloBarHosts.choiceMessage", "the suite's message box with the choice's buttons"},
    {"CZeloBar.observer", "a diagnostics callback the bar makes optional"},
    {"ZeloDownloadHosts.runBusy", "the busy dialog of the main frame's control bar"},
    {"CDocManager.switchFrameCounterToFrames", "the option FRAME_DISP set to frame numbers"},
    {"CDocManager.closeCameraDocuments", "every camera template's documents closed"},
    {"CDocManager.runOpenFileDialog", "the open dialog itself (tests answer it here)"},
    {"IOParamHosts.notice", "the parameter-changed notice of the written camera to its window"},
    {"IOParamHosts.estFrameCheck", "the frame-straddling check of the cameras for the EST mode"},
    {"QvParameterSetHosts.runCustomFrame", "the custom frame rate and size dialog of the camera"},
    {"QvParameterSetHosts.supportsCustomFrame", "every QV and WK camera may take a custom frame"},
    {"ZeloV5DocHosts.liveStartRunning", "the main frame keeps no live-start mark: nothing reads it"},
    {"ZeloV5SettingHosts.hideUsbSave", "no option hides saving to removable drives: the item stays"},
    {"ZeloBarHosts.usbSave", "the bar's own link to its USB save dialogs, made at the first USB save"},
    {"CZeloBar.runUsbSaveDialog", "the USB save dialog's own modal loop"},
    {"CZeloBar.buildUsbScenes", "the scenes of the cameras' recordings (BuildScenesFromDocuments)"},
    {"CZeloBar.interruptUsbSave", "the bar's own interruption of the USB save (InterruptUsbSave)"},
    {"CZeloBar.startUsbSaveSingle", "the bar's own start of a one-camera USB save (StartUsbSaveSingle)"},
    {"CameraGridHosts.hasEstFeature", "the JD document's EST option flag"},
    {"CameraGridHosts.hasRecIntensifier", "the bar's image-intensifier test of the document"},
    {"CZeloBar.loopStartAutoDownload", "the bar's StartAutoDownload"},
    {"CZeloBar.autoDownloadAfterRecording", "the bar's AutoDownloadAfterRecording"},
    {"CZeloBar.prepareDownload", "the bar's PrepareDownload"},
    {"CZeloBar.runSceneFileDialog", "the save dialog's own run"},
    {"CZeloBar.makeWaveform", "the program's waveform link over the collected blocks"},
    {"CCameraSelect.makeIcmp", "the echo probe of the network itself"},
    {"CGVCfgDlg.chooseColor", "the colour dialog"},
    {"CIIToolBar.commandSink", "the main frame's command routing"},
    {"CParamList.commandSink", "the main frame's command routing"},
    {"CamCtrlHosts.routeCommand", "the document manager's command routing to the active window"},
    {"CThumbnailDoc.askPosition", "the sync display asks itself for the newer position"},
    {"OpenCameraProgramHooks.prepareSelection", "the selection dialog runs as it was made"},
    {"OptionsCommandHooks.beforeModal", "the sheet runs as it was built"},
    {"ParameterSetHosts.waveInputWarning", "the bar's text of the wave-input refusal"},
    {"ZeloPanelHosts.chooseSaveFile", "the recording-parameter file's own save dialog"},
    {"ZeloPanelHosts.chooseLoadFile", "the recording-parameter file's own open dialog"},
};

// Seams outside the camera roads that the program still leaves empty, with the reason.
const std::map<std::string, const char*> kOutsideTheRoads = {
};

CZeloBar& Bar() { return *dynamic_cast<CZeloBar*>(Frame().ZeloBar()); }
CMainFrameCommands& Commands() { return *dynamic_cast<CMainFrameCommands*>(Manager().MainFrameCommands()); }
CApplicationCommands& AppCommands() { return *dynamic_cast<CApplicationCommands*>(Manager().ApplicationCommands()); }
CToolBarjd& PlayBar() { return *dynamic_cast<CToolBarjd*>(Frame().ToolBar()); }

struct Seam {
  std::string name;
  bool set;
};

#define SEAM(bundle, object, member) Seam{#bundle "." #member, static_cast<bool>((object).member)}

std::vector<Seam> ProgramSeams() {
  return {
    SEAM(PickerHosts, CurrentPickerHosts(), commonValueList),
    SEAM(PickerHosts, CurrentPickerHosts(), cameraDocs),
    SEAM(PickerHosts, CurrentPickerHosts(), updateDocStates),
    SEAM(PickerHosts, CurrentPickerHosts(), waitPendingCommands),
    SEAM(PickerHosts, CurrentPickerHosts(), setLowLightBatch),
    SEAM(PickerHosts, CurrentPickerHosts(), removeSubRows),
    SEAM(PickerHosts, CurrentPickerHosts(), isFrameActive),
    SEAM(PickerHosts, CurrentPickerHosts(), hideCustomAEArea),
    SEAM(PickerHosts, CurrentPickerHosts(), customTriggerOption),
    SEAM(PickerHosts, CurrentPickerHosts(), autoDownloadOn),
    SEAM(PickerHosts, CurrentPickerHosts(), switchAutoDownloadOff),
    SEAM(IOParamHosts, CurrentIOParamHosts(), presets),
    SEAM(IOParamHosts, CurrentIOParamHosts(), commonIoParam),
    SEAM(IOParamHosts, CurrentIOParamHosts(), notice),
    SEAM(IOParamHosts, CurrentIOParamHosts(), estFrameCheck),
    SEAM(FrameSettingHosts, CurrentFrameSettingHosts(), headType),
    SEAM(FrameSettingHosts, CurrentFrameSettingHosts(), mixedHeads),
    SEAM(FrameSettingHosts, CurrentFrameSettingHosts(), hasHeadMixture),
    SEAM(FrameSettingHosts, CurrentFrameSettingHosts(), mixPriority),
    SEAM(FrameSettingHosts, CurrentFrameSettingHosts(), setMixPriority),
    SEAM(FrameSettingHosts, CurrentFrameSettingHosts(), jdGuiCompatible),
    SEAM(FrameSettingHosts, CurrentFrameSettingHosts(), sevenDecimals),
    SEAM(FrameSettingHosts, CurrentFrameSettingHosts(), liveEnabled),
    SEAM(FrameSettingHosts, CurrentFrameSettingHosts(), liveWaitMs),
    SEAM(FrameSettingHosts, CurrentFrameSettingHosts(), waitLock),
    SEAM(FrameSettingHosts, CurrentFrameSettingHosts(), startStopLive),
    SEAM(FrameSettingHosts, CurrentFrameSettingHosts(), setLiveViewMode),
    SEAM(FrameSettingHosts, CurrentFrameSettingHosts(), waitLiveImage),
    SEAM(FrameSettingHosts, CurrentFrameSettingHosts(), liveImage),
    SEAM(FrameSettingHosts, CurrentFrameSettingHosts(), runWindowing),
    SEAM(FrameSettingHosts, CurrentFrameSettingHosts(), toggleVariableRate),
    SEAM(ParameterSetHosts, CurrentParameterSetHosts(), estOption),
    SEAM(ParameterSetHosts, CurrentParameterSetHosts(), fineTimeDisplay),
    SEAM(ParameterSetHosts, CurrentParameterSetHosts(), postTriggerFrameLimit),
    SEAM(ParameterSetHosts, CurrentParameterSetHosts(), frameRatePriority),
    SEAM(ParameterSetHosts, CurrentParameterSetHosts(), setFrameRatePriority),
    SEAM(ParameterSetHosts, CurrentParameterSetHosts(), checkFrameRateOrSize),
    SEAM(ParameterSetHosts, CurrentParameterSetHosts(), lastLowLight),
    SEAM(ParameterSetHosts, CurrentParameterSetHosts(), setLastLowLight),
    SEAM(ParameterSetHosts, CurrentParameterSetHosts(), setPlayRange),
    SEAM(ParameterSetHosts, CurrentParameterSetHosts(), openMessageWindow),
    SEAM(ParameterSetHosts, CurrentParameterSetHosts(), closeMessageWindow),
    SEAM(ParameterSetHosts, CurrentParameterSetHosts(), checkWaveInput),
    SEAM(ParameterSetHosts, CurrentParameterSetHosts(), waveInputWarning),
    SEAM(CheckedPickerHosts, CurrentCheckedPickerHosts(), qv8Docs),
    SEAM(CheckedPickerHosts, CurrentCheckedPickerHosts(), frameDocs),
    SEAM(CheckedPickerHosts, CurrentCheckedPickerHosts(), sameCameraDocs),
    SEAM(QvParameterSetHosts, CurrentQvParameterSetHosts(), setAllCameraAutoView),
    SEAM(QvParameterSetHosts, CurrentQvParameterSetHosts(), calcBlackBalance),
    SEAM(QvParameterSetHosts, CurrentQvParameterSetHosts(), runCustomFrame),
    SEAM(QvParameterSetHosts, CurrentQvParameterSetHosts(), confirmPivBitDepth),
    SEAM(QvParameterSetHosts, CurrentQvParameterSetHosts(), toggleVariableRate),
    SEAM(QvParameterSetHosts, CurrentQvParameterSetHosts(), supportsCustomFrame),
    SEAM(DevFrameSaveHosts, CurrentDevFrameSaveHosts(), bar),
    SEAM(DevFrameSaveHosts, CurrentDevFrameSaveHosts(), app),
    SEAM(DevDocHosts, CurrentDevDocHosts(), mainFrame),
    SEAM(DevDocHosts, CurrentDevDocHosts(), controlBar),
    SEAM(DevDocHosts, CurrentDevDocHosts(), cameraList),
    SEAM(DevDocHosts, CurrentDevDocHosts(), app),
    SEAM(DevFrameHosts, CurrentDevFrameHosts(), bar),
    SEAM(DevFrameHosts, CurrentDevFrameHosts(), main),
    SEAM(WaveLinkServices, waveLinkServices(), open),
    SEAM(WaveLinkServices, waveLinkServices(), createPane),
    SEAM(WaveLinkServices, waveLinkServices(), choose),
    SEAM(WaveLinkServices, waveLinkServices(), createControlBar),
    SEAM(WaveLinkServices, waveLinkServices(), listSeparator),
    SEAM(WaveLinkServices, waveLinkServices(), fileTypes),
    SEAM(ShellServices, shellServices(), registerTemplates),
    SEAM(ShellServices, shellServices(), probeBoard),
    SEAM(ShellServices, shellServices(), createSuperimposeImage),
    SEAM(ShellServices, shellServices(), mainFrameCreated),
    SEAM(ShellServices, shellServices(), extendCameraBarHosts),
    SEAM(ShellServices, shellServices(), documents),
    SEAM(ShellServices, shellServices(), addinHost),
    SEAM(ShellServices, shellServices(), cameraServers),
    SEAM(ShellServices, shellServices(), autoSequence),
    SEAM(ShellServices, shellServices(), gpuProbe),
    SEAM(ShellServices, shellServices(), versions),
    SEAM(ShellServices, shellServices(), autoConvParam),
    SEAM(ZeloV5DocHosts, CurrentZeloV5DocHosts(), cameraDocuments),
    SEAM(ZeloV5DocHosts, CurrentZeloV5DocHosts(), hideWarningWindow),
    SEAM(ZeloV5DocHosts, CurrentZeloV5DocHosts(), liveRestartOption),
    SEAM(ZeloV5DocHosts, CurrentZeloV5DocHosts(), options),
    SEAM(ZeloV5DocHosts, CurrentZeloV5DocHosts(), runBusy),
    SEAM(ZeloV5DocHosts, CurrentZeloV5DocHosts(), isSyncDownload),
    SEAM(ZeloV5DocHosts, CurrentZeloV5DocHosts(), syncDownloadAccepts),
    SEAM(ZeloV5DocHosts, CurrentZeloV5DocHosts(), syncDownloadTimes),
    SEAM(ZeloV5DocHosts, CurrentZeloV5DocHosts(), sendFrameMessage),
    SEAM(ZeloV5DocHosts, CurrentZeloV5DocHosts(), postMainWindow),
    SEAM(ZeloV5DocHosts, CurrentZeloV5DocHosts(), playToolBar),
    SEAM(ZeloV5DocHosts, CurrentZeloV5DocHosts(), createAeAreaDialog),
    SEAM(ZeloV5DocHosts, CurrentZeloV5DocHosts(), combinedImageSize),
    SEAM(ZeloV5DocHosts, CurrentZeloV5DocHosts(), liveStartRunning),
    SEAM(ZeloV5DocHosts, CurrentZeloV5DocHosts(), showSliderPosition),
    SEAM(ZeloV5DocHosts, CurrentZeloV5DocHosts(), refreshActiveCameraEntry),
    SEAM(ZeloV5DocHosts, CurrentZeloV5DocHosts(), refreshCameraEntry),
    SEAM(ZeloV5FrameHosts, CurrentZeloV5FrameHosts(), bar),
    SEAM(ZeloV5FrameHosts, CurrentZeloV5FrameHosts(), main),
    SEAM(ZeloV5FrameHosts, CurrentZeloV5FrameHosts(), app),
    SEAM(ZeloV5SettingHosts, CurrentZeloV5SettingHosts(), timeStampWarning),
    SEAM(ZeloV5SettingHosts, CurrentZeloV5SettingHosts(), hideUsbSave),
    SEAM(ZeloV5SettingHosts, CurrentZeloV5SettingHosts(), mainFrameLocked),
    SEAM(ZeloV5SettingHosts, CurrentZeloV5SettingHosts(), showWarning),
    SEAM(ZeloV5SettingHosts, CurrentZeloV5SettingHosts(), barStatusCode),
    SEAM(ZeloV5SettingHosts, CurrentZeloV5SettingHosts(), refreshListRow),
    SEAM(ZeloV5SettingHosts, CurrentZeloV5SettingHosts(), redrawCameraToolBar),
    SEAM(LiveExposureHooks, CurrentLiveExposureHooks(), exposureColour),
    SEAM(LiveExposureHooks, CurrentLiveExposureHooks(), overExposure),
    SEAM(V4DocHosts, CurrentV4DocHosts(), liveDisplay),
    SEAM(V4DocHosts, CurrentV4DocHosts(), showPosition),
    SEAM(V4DocHosts, CurrentV4DocHosts(), postNewestFrame),
    SEAM(V4DocHosts, CurrentV4DocHosts(), setViewArmIcon),
    SEAM(V4DocHosts, CurrentV4DocHosts(), setPlayIcons),
    SEAM(V4DocHosts, CurrentV4DocHosts(), refreshListRow),
    SEAM(V4DocHosts, CurrentV4DocHosts(), endWaitCursor),
    SEAM(V4DocHosts, CurrentV4DocHosts(), watchSaveDrive),
    SEAM(V4DocHosts, CurrentV4DocHosts(), exposureColour),
    SEAM(V4DocHosts, CurrentV4DocHosts(), sequenceTimes),
    SEAM(V4DocHosts, CurrentV4DocHosts(), commandLocked),
    SEAM(V4DocHosts, CurrentV4DocHosts(), postToFrame),
    SEAM(V4FrameHosts, CurrentV4FrameHosts(), controlsLocked),
    SEAM(V4FrameHosts, CurrentV4FrameHosts(), viewAll),
    SEAM(V4FrameHosts, CurrentV4FrameHosts(), armAll),
    SEAM(V4FrameHosts, CurrentV4FrameHosts(), recAll),
    SEAM(V4FrameHosts, CurrentV4FrameHosts(), isDownloading),
    SEAM(V4FrameHosts, CurrentV4FrameHosts(), reportDownloadStep),
    SEAM(V4FrameHosts, CurrentV4FrameHosts(), noteDocState),
    SEAM(V4FrameHosts, CurrentV4FrameHosts(), updateDocStates),
    SEAM(V4FrameHosts, CurrentV4FrameHosts(), enableBlackBalance),
    SEAM(V4FrameHosts, CurrentV4FrameHosts(), enableSensorGain),
    SEAM(V4FrameHosts, CurrentV4FrameHosts(), selectSensorGain),
    SEAM(V4FrameHosts, CurrentV4FrameHosts(), refreshSensorGainWindow),
    SEAM(V4FrameHosts, CurrentV4FrameHosts(), sensorGainCombo),
    SEAM(V4FrameHosts, CurrentV4FrameHosts(), runCustomTrigger),
    SEAM(V4FrameHosts, CurrentV4FrameHosts(), connectedCameras),
    SEAM(V4FrameHosts, CurrentV4FrameHosts(), checkSameSettings),
    SEAM(V4FrameHosts, CurrentV4FrameHosts(), runCustomShutter),
    SEAM(V4FrameHosts, CurrentV4FrameHosts(), message),
    SEAM(V4FrameHosts, CurrentV4FrameHosts(), frameOf),
    SEAM(CameraGridHosts, CurrentCameraGridHosts(), settingsPath),
    SEAM(CameraGridHosts, CurrentCameraGridHosts(), jdSettingsPath),
    SEAM(CameraGridHosts, CurrentCameraGridHosts(), jdGuiCompatible),
    SEAM(CameraGridHosts, CurrentCameraGridHosts(), rCamSelEnable),
    SEAM(CameraGridHosts, CurrentCameraGridHosts(), frameRatePriority),
    SEAM(CameraGridHosts, CurrentCameraGridHosts(), selectedCameraDoc),
    SEAM(CameraGridHosts, CurrentCameraGridHosts(), selectCameraDoc),
    SEAM(CameraGridHosts, CurrentCameraGridHosts(), cameraListEnabled),
    SEAM(CameraGridHosts, CurrentCameraGridHosts(), anyCameraRecording),
    SEAM(CameraGridHosts, CurrentCameraGridHosts(), anyRecIntensifier),
    SEAM(CameraGridHosts, CurrentCameraGridHosts(), requestRefresh),
    SEAM(CameraGridHosts, CurrentCameraGridHosts(), runBlackBalance),
    SEAM(CameraGridHosts, CurrentCameraGridHosts(), checkSameSettings),
    SEAM(CameraGridHosts, CurrentCameraGridHosts(), postToFrame),
    SEAM(CameraGridHosts, CurrentCameraGridHosts(), hasEstFeature),
    SEAM(CameraGridHosts, CurrentCameraGridHosts(), hasRecIntensifier),
    SEAM(CameraGridHosts, CurrentCameraGridHosts(), refreshFrameSettingDialog),
    SEAM(ZeloDownloadHosts, CurrentZeloDownloadHosts(), runBusy),
    SEAM(ZeloDownloadHosts, CurrentZeloDownloadHosts(), isAutoSequenceRunning),
    SEAM(ZeloDownloadHosts, CurrentZeloDownloadHosts(), checkDestination),
    SEAM(ZeloDownloadHosts, CurrentZeloDownloadHosts(), computeSyncTimes),
    SEAM(ZeloDownloadHosts, CurrentZeloDownloadHosts(), isOneShotControl),
    SEAM(ZeloPanelHosts, CurrentZeloPanelHosts(), chooseSaveFile),
    SEAM(ZeloPanelHosts, CurrentZeloPanelHosts(), chooseLoadFile),
    SEAM(ZeloPanelHosts, CurrentZeloPanelHosts(), bar),
    SEAM(ZeloLiveHosts, CurrentZeloLiveHosts(), options),
    SEAM(ZeloLiveHosts, CurrentZeloLiveHosts(), setLiveIgnore),
    SEAM(ZeloLiveHosts, CurrentZeloLiveHosts(), refreshCameraEntry),
    SEAM(ZeloLiveHosts, CurrentZeloLiveHosts(), exposureColour),
    SEAM(ZeloLiveHosts, CurrentZeloLiveHosts(), scrollViewHome),
    SEAM(ZeloLiveHosts, CurrentZeloLiveHosts(), registerDocument),
    SEAM(ZeloLiveHosts, CurrentZeloLiveHosts(), controlsLocked),
    SEAM(ZeloFrameHosts, CurrentZeloFrameHosts(), readOptions),
    SEAM(ZeloFrameHosts, CurrentZeloFrameHosts(), bar),
    SEAM(ZeloFrameHosts, CurrentZeloFrameHosts(), main),
    SEAM(ZeloFrameHosts, CurrentZeloFrameHosts(), app),
    SEAM(ZeloBarHosts, Bar().Hosts(), options),
    SEAM(ZeloBarHosts, Bar().Hosts(), frameOf),
    SEAM(ZeloBarHosts, Bar().Hosts(), createAutoSeq),
    SEAM(ZeloBarHosts, Bar().Hosts(), openDocuments),
    SEAM(ZeloBarHosts, Bar().Hosts(), isOneShotRunning),
    SEAM(ZeloBarHosts, Bar().Hosts(), setOneShotRunning),
    SEAM(ZeloBarHosts, Bar().Hosts(), autoSeqLog),
    SEAM(ZeloBarHosts, Bar().Hosts(), createCameraGrid),
    SEAM(ZeloBarHosts, Bar().Hosts(), runCameraGrid),
    SEAM(ZeloBarHosts, Bar().Hosts(), startCameraSearch),
    SEAM(ZeloBarHosts, Bar().Hosts(), saveDownloadPrefix),
    SEAM(ZeloBarHosts, Bar().Hosts(), setWarningDispEnable),
    SEAM(ZeloBarHosts, Bar().Hosts(), saveWarningDispRect),
    SEAM(ZeloBarHosts, Bar().Hosts(), log),
    SEAM(ZeloBarHosts, Bar().Hosts(), acqAddinTables),
    SEAM(ZeloBarHosts, Bar().Hosts(), programFolder),
    SEAM(ZeloBarHosts, Bar().Hosts(), customMessage),
    SEAM(ZeloBarHosts, Bar().Hosts(), choiceMessage),
    SEAM(ZeloBarHosts, Bar().Hosts(), now),
    SEAM(ZeloBarHosts, Bar().Hosts(), connectionMade),
    SEAM(ZeloBarHosts, Bar().Hosts(), cameraHeadCheck),
    SEAM(ZeloBarHosts, Bar().Hosts(), createBBCalc),
    SEAM(ZeloBarHosts, Bar().Hosts(), switchFrameCounterToFrames),
    SEAM(ZeloBarHosts, Bar().Hosts(), autoSequenceEnded),
    SEAM(ZeloBarHosts, Bar().Hosts(), saveAutoConnectList),
    SEAM(ZeloBarHosts, Bar().Hosts(), enableMainWindow),
    SEAM(ZeloBarHosts, Bar().Hosts(), setConnectionMade),
    SEAM(ZeloBarHosts, Bar().Hosts(), cameraSearchEnded),
    SEAM(ZeloBarHosts, Bar().Hosts(), registerConversionScene),
    SEAM(ZeloBarHosts, Bar().Hosts(), rememberDownloadFolder),
    SEAM(ZeloBarHosts, Bar().Hosts(), loadCameraTable),
    SEAM(ZeloBarHosts, Bar().Hosts(), frame),
    SEAM(ZeloBarHosts, Bar().Hosts(), dbgShell),
    SEAM(ZeloBarHosts, Bar().Hosts(), auxPort),
    SEAM(ZeloBarHosts, Bar().Hosts(), warningLog),
    SEAM(ZeloBarHosts, Bar().Hosts(), usbSave),
    SEAM(ZeloBarHosts, Bar().Hosts(), cameraBars),
    SEAM(CZeloBar, Bar(), observer),
    SEAM(CZeloBar, Bar(), endAllWaitCursors),
    SEAM(CZeloBar, Bar(), showIIToolBar),
    SEAM(CZeloBar, Bar(), openSensorGainWindow),
    SEAM(CZeloBar, Bar(), sortCameraList),
    SEAM(CZeloBar, Bar(), enableSystemClose),
    SEAM(CZeloBar, Bar(), setViewArmIcon),
    SEAM(CZeloBar, Bar(), setLiveSwitch),
    SEAM(CZeloBar, Bar(), showParamControlBar),
    SEAM(CZeloBar, Bar(), runUsbSaveDialog),
    SEAM(CZeloBar, Bar(), openWaveDocument),
    SEAM(CZeloBar, Bar(), buildUsbScenes),
    SEAM(CZeloBar, Bar(), interruptUsbSave),
    SEAM(CZeloBar, Bar(), startUsbSaveSingle),
    SEAM(CZeloBar, Bar(), storeSceneRange),
    SEAM(CZeloBar, Bar(), showRangeDisplay),
    SEAM(CZeloBar, Bar(), loopStartAutoDownload),
    SEAM(CZeloBar, Bar(), autoDownloadAfterRecording),
    SEAM(CZeloBar, Bar(), openOneShotRecording),
    SEAM(CZeloBar, Bar(), segmentRowsOf),
    SEAM(CZeloBar, Bar(), prepareDownload),
    SEAM(CZeloBar, Bar(), createAutoDownloadDlg),
    SEAM(CZeloBar, Bar(), runSceneFileDialog),
    SEAM(CZeloBar, Bar(), diskWatcher),
    SEAM(CZeloBar, Bar(), startAutoConversion),
    SEAM(CZeloBar, Bar(), bindDownloadedFile),
    SEAM(CZeloBar, Bar(), saveOptions),
    SEAM(CZeloBar, Bar(), showUnopenedFiles),
    SEAM(CZeloBar, Bar(), autoConnectList),
    SEAM(CZeloBar, Bar(), addAcqConfigButton),
    SEAM(CZeloBar, Bar(), waveFileAddin),
    SEAM(CZeloBar, Bar(), makeWaveform),
    SEAM(CZeloBar, Bar(), currentIoSignals),
    SEAM(CZeloBar, Bar(), headKindText),
    SEAM(CZeloBar, Bar(), createCameraConfig),
    SEAM(CZeloBar, Bar(), downloadFrame),
    SEAM(CMainFrameCommands, Commands(), cameraRowCount),
    SEAM(CMainFrameCommands, Commands(), checkedRowCount),
    SEAM(CMainFrameCommands, Commands(), tickedDocuments),
    SEAM(CMainFrameCommands, Commands(), tickAllRows),
    SEAM(CMainFrameCommands, Commands(), syncDisplayPermitted),
    SEAM(CMainFrameCommands, Commands(), openSyncDisplay),
    SEAM(CMainFrameCommands, Commands(), endSyncDisplay),
    SEAM(CMainFrameCommands, Commands(), oneShotControlRunning),
    SEAM(CMainFrameCommands, Commands(), autoSequenceRunning),
    SEAM(CMainFrameCommands, Commands(), anyCameraArmed),
    SEAM(CMainFrameCommands, Commands(), unsavedCameraSegments),
    SEAM(CMainFrameCommands, Commands(), cameraLockedByPc),
    SEAM(CMainFrameCommands, Commands(), cameraCommandEnabled),
    SEAM(CMainFrameCommands, Commands(), runCameraCommand),
    SEAM(CMainFrameCommands, Commands(), closeCameraControllers),
    SEAM(CMainFrameCommands, Commands(), refreshCameraDocuments),
    SEAM(CMainFrameCommands, Commands(), editCustomSuperimpose),
    SEAM(CMainFrameCommands, Commands(), chooseFile),
    SEAM(CMainFrameCommands, Commands(), loadSuperimposeImage),
    SEAM(CMainFrameCommands, Commands(), openOptionsSheet),
    SEAM(CMainFrameCommands, Commands(), listConversionAllowed),
    SEAM(CMainFrameCommands, Commands(), runListConversion),
    SEAM(CMainFrameCommands, Commands(), conversionNoticeOn),
    SEAM(CMainFrameCommands, Commands(), convertDocument),
    SEAM(CMainFrameCommands, Commands(), waveAddins),
    SEAM(CMainFrameCommands, Commands(), autoDownload),
    SEAM(CMainFrameCommands, Commands(), autoDownloadOn),
    SEAM(CMainFrameCommands, Commands(), markOpenLimitReached),
    SEAM(CToolBarjd, PlayBar(), onCommand),
    SEAM(CToolBarjd, PlayBar(), onEditEnter),
    SEAM(CToolBarjd, PlayBar(), onMoveActiveDocTo),
    SEAM(CToolBarjd, PlayBar(), onNoteActivePos),
    SEAM(CToolBarjd, PlayBar(), onSetActiveRangeStart),
    SEAM(CToolBarjd, PlayBar(), onSetActiveRangeEnd),
    SEAM(CToolBarjd, PlayBar(), onBeginWaitCursor),
    SEAM(CToolBarjd, PlayBar(), onEndWaitCursor),
    SEAM(CToolBarjd, PlayBar(), onPostFrameMessage),
    SEAM(CDocManager, Manager(), switchFrameCounterToFrames),
    SEAM(CDocManager, Manager(), resortDocumentList),
    SEAM(CDocManager, Manager(), documentOpened),
    SEAM(CDocManager, Manager(), documentClosing),
    SEAM(CDocManager, Manager(), checkUnsavedCameraData),
    SEAM(CDocManager, Manager(), closeCameraDocuments),
    SEAM(CDocManager, Manager(), markCamerasClosing),
    SEAM(CDocManager, Manager(), closeCamerasForCloseAll),
    SEAM(CDocManager, Manager(), runOpenFileDialog),
    SEAM(CDocManager, Manager(), reduceSplitRecordings),
    SEAM(CMainFrame, Frame(), acceleratorAllowed),
    SEAM(CMainFrame, Frame(), closeRequested),
    SEAM(CApplicationCommands, AppCommands(), openOptionsSheet),
    SEAM(CApplicationCommands, AppCommands(), openCamera),
    SEAM(CApplicationCommands, AppCommands(), cameraRegistration),
    SEAM(CApplicationCommands, AppCommands(), openDataCartridge),
    SEAM(CApplicationCommands, AppCommands(), cameraConnectSettings),
    SEAM(CApplicationCommands, AppCommands(), offersWkFunctions),
    SEAM(CApplicationCommands, AppCommands(), runWkFunctions),
    SEAM(CApplicationCommands, AppCommands(), barCameraDocs1),
    SEAM(CApplicationCommands, AppCommands(), barCameraDocs2),
    SEAM(CApplicationCommands, AppCommands(), setDocumentAutoView),
    SEAM(CApplicationCommands, AppCommands(), refreshBarDocument),
    SEAM(CApplicationCommands, AppCommands(), frameAutoDownloadOn),
    SEAM(CApplicationCommands, AppCommands(), switchAutoDownloadOff),
    SEAM(CTimeZeroSetting, AppCommands().TimeZero(), createWindow),
    SEAM(CTimeZeroSetting, AppCommands().TimeZero(), listDocuments),
    SEAM(CTimeZeroSetting, AppCommands().TimeZero(), syncMembers),
    SEAM(CTimeZeroSetting, AppCommands().TimeZero(), syncTakesValue),
    SEAM(CTimeZeroSetting, AppCommands().TimeZero(), redrawGraphs),
    SEAM(CAppSettings, App().settings, refreshFrameRateControls),
  };
}

#undef SEAM

// The hook members of the program's classes that no source outside the tests assigns, by
// "Class.member", with where each is declared.
std::map<std::string, std::string> UnassignedHooks(bool& ran) {
  std::map<std::string, std::string> hooks;
  ran = false;
  const char* source = std::getenv("TORMAVEX_SOURCE_DIR");
  if (source == nullptr || *source == '\0') return hooks;
  const std::string command = std::string("python3 '") + source + "/scripts/hook-scan' --root '" + source + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return hooks;
  std::string output;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  ran = ::pclose(pipe) == 0;
  std::istringstream lines(output);
  for (std::string name, where; lines >> name >> where;) hooks[name] = where;
  return hooks;
}

bool Listed(const std::string& name) {
  return kLeftForRoads.count(name) || kOwnDefault.count(name) || kOutsideTheRoads.count(name);
}

TEST(SeamCensus, EverySeamOfTheProgramIsFilledOrWaitsForItsCameraRoad) {
  ASSERT_NE(dynamic_cast<CZeloBar*>(Frame().ZeloBar()), nullptr);
  ASSERT_NE(dynamic_cast<CMainFrameCommands*>(Manager().MainFrameCommands()), nullptr);
  ASSERT_NE(dynamic_cast<CToolBarjd*>(Frame().ToolBar()), nullptr);
  ASSERT_NE(dynamic_cast<CApplicationCommands*>(Manager().ApplicationCommands()), nullptr);
  bool scanned = false;
  const std::map<std::string, std::string> unassigned = UnassignedHooks(scanned);
  ASSERT_TRUE(scanned) << "scripts/hook-scan did not run (TORMAVEX_SOURCE_DIR names the sources)";
  std::set<std::string> counted;
  for (const Seam& seam : ProgramSeams()) {
    counted.insert(seam.name);
    const bool listed = Listed(seam.name);
    if (seam.set) {
      EXPECT_FALSE(listed) << seam.name << " is filled now: take it off the list";
    } else {
      EXPECT_TRUE(listed) << seam.name << " is left empty and no camera road fills it";
    }
  }
  for (const auto& [name, where] : unassigned) {
    EXPECT_TRUE(counted.count(name) || Listed(name)) << name << " (" << where << ") is assigned nowhere "
                                                     << "outside the tests and no camera road fills it";
  }
  for (const auto* list : {&kLeftForRoads, &kOwnDefault, &kOutsideTheRoads}) {
    for (const auto& [name, why] : *list) {
      EXPECT_TRUE(counted.count(name) || unassigned.count(name))
          << name << " is no seam, or the program assigns it now: take it off the list";
    }
  }
}

}  // namespace
}  // namespace pelmora::road
