#pragma once
// What the option sheets and their pages learn beyond the settings themselves: the facts of
// this run of the program (the JD-compatible user interface in force, the one-shot conversion
// camera, the component versions found at start) and the cameras of the multi-camera control
// bar, reached through IOptionCameraBar so that the sheets run without camera servers.

#include <cstdint>
#include <string>
#include <vector>

#include "pelmora/settings/IoSignalParam.h"
#include "pelmora/settings/OsdParam.h"

namespace pelmora {

class CDevCtlDoc;

// The cameras' current settings as one common value each, as the bar reports them (-2: no camera
// told, -1: the cameras differ), and what OK sends back.
struct CameraOptionValues {
  // Synchronisation: QV camera time 1..4, QV camera sync 1/4/5, QV EST VIEW 1/4, jd time 0/1,
  // jd sync 1/4.
  int qvTime = -2, qvSync = -2, qvEstView = -2, jdTime = -2, jdSync = -2;
  // Exposure timing: QV 1..3, jd 1/2; DA-8 frame straddling 0 ON 1 OFF, display 0..2 (255 "---").
  int qvExpTiming = -2, jdExpTiming = -2;
  std::uint8_t wFrame = 255, wFrameSel = 255;
  // The exposure-timing choices the connected cameras offer (empty: the page's own lists).
  std::vector<std::string> qvExpList, jdExpList;
  // The input-signal assignment of the cameras.
  CIoParamEx io;
  // On-screen display and the five warning-display states (fewer: the page is disabled).
  OsdParam osd;
  std::vector<int> warningStates;
  // Camera frame time 0 trigger 1 exposure (-1 unknown) and the time-stamp text.
  int frameTime = -1;
  std::string timeStamp = "---";
  // The jd cameras use IRIG time.
  bool irig = false;
};

class IOptionCameraBar {
 public:
  virtual ~IOptionCameraBar() = default;
  // Every open camera document of all generations, in camera-list order.
  virtual std::vector<CDevCtlDoc*> CameraDocs() = 0;
  // The open DA-8 and V6-generation camera documents (the frame-size checks and the choices
  // only those cameras have).
  virtual std::vector<CDevCtlDoc*> Qv8AndV6Docs() = 0;
  virtual bool CamerasConnected() = 0;
  // True when every connected camera of all generations is in the state.
  virtual bool AllConnectedInState(const std::string& state) = 0;
  // At least one open camera document is connected and takes part.
  virtual bool HasActiveCamera() = 0;
  virtual CameraOptionValues ReadCameraValues() = 0;
  // Sends the collected values while every connected camera is READY: the exposure timing, the
  // input-signal assignment with the synchronisation sources and the jd time code and sync; with
  // jdOnly only the jd exposure timing and synchronisation.
  virtual void SendCameraValues(const CameraOptionValues& values, bool jdOnly) = 0;
  // What the bar takes whatever the cameras' state (each camera gets only what differs, in the
  // states it accepts it): the straddling display, the camera frame time and time stamp, and,
  // unless jdOnly, the on-screen display and the warning display.
  virtual void TakeDisplayValues(const CameraOptionValues& values, bool jdOnly) = 0;
  // PKVD_DOWNLOAD_RANGE: the cameras' server keeps its own download range (on) or plays (off).
  virtual void TakeDownloadRange(bool keepRange) = 0;
  // Live display on every camera on or off.
  virtual void SetLiveDisplay(bool on) = 0;
  // Live display chosen on: the live images start again and the active camera view redraws.
  virtual void RestartLiveDisplay() = 0;
  // Live display chosen off: every camera document's live image stops and the bar's layout
  // displays follow.
  virtual void StopLiveImages() = 0;
  // The connected cameras and their download ranges become the automatic sequence's list;
  // false when they could not be stored.
  virtual bool StoreAutoSequenceCameras() = 0;
  // Adds to the report what the planned automatic downloads lack on the folder's disk.
  virtual void AppendDiskSpaceReport(const std::string& folder, std::int64_t repetitions, bool allRanges,
                                     std::string& report) = 0;
  // Every connected camera document takes its camera's settings again and redraws.
  virtual void RefreshCameras() = 0;
  // The bar and its camera lists show the cameras again.
  virtual void Refresh() = 0;
};

// The facts of this run that the sheets read.
struct OptionSheetEnv {
  bool jdGuiCompat = false;      // the JD-compatible user interface in force
  bool tumblevoxEnable = false;  // TUMBLEVOX_ENABLE, read at start
  bool debugSwitch = false;      // [DEBUG] DEBUG
  bool develixNewEnough = true;  // development library at least 1.3.2.0
  bool serverNewEnough = true;   // conversion server at least 4.0.7.63
  bool boardPresent = true;      // the conversion board was found
  bool gpuAvailable = true;      // conversion on the graphics card works
  bool connectFromList = false;  // the main frame connects from a stored parameter list
  bool humanErrorEnable = false;  // the store's HumanErrorEnable, read at start
  // The run-time copy of CONNECT_PARAM_SET the connection indicators show (never null while a
  // sheet runs).
  int* workingConnectSwitch = nullptr;
  // The multi-camera control bar; null: no cameras.
  IOptionCameraBar* bar = nullptr;
  // The application's current save folder (the automatic sequence's checks).
  std::string currentSaveFolder;
  // The automatic sequence's file pattern (AUTOSEQFNAME or "AutoSeq.ini" beside the options).
  std::string autoSeqFile;
};

}  // namespace pelmora
