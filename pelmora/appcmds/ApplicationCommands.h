#pragma once
// The application's command table: the commands that belong to no document (program
// information, options, camera connection settings and type, the conversion-parameter file,
// the T=0 windows, the sync display's layout) with their enable rules. The document manager asks
// it last, after the active view, document and child frame and the main frame's commands.
// Commands that need the camera, options or waveform parts reach them through hooks; unset,
// their commands stay disabled.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/docview/CmdTarget.h"

namespace pelmora {

class CDocManager;
class CLuvexDoc;
class CMainFrame;
class CTimeZeroSetting;

class CApplicationCommands : public CCmdTarget {
 public:
  // Command ids.
  static constexpr int kAbout = 57664;
  static constexpr int kOption = 32776;
  static constexpr int kOpenCamera = 32823;
  static constexpr int kOpenCameraWhenNone = 33185;
  static constexpr int kCameraRegistration = 32828;
  static constexpr int kReadConvParamFile = 32891;
  static constexpr int kOpenDataCartridge = 32892;
  static constexpr int kApplyConvParamFile = 32896;
  static constexpr int kExit = 57665;
  static constexpr int kCameraConnectSettings = 33122;
  static constexpr int kConnectTcp = 32873;
  static constexpr int kConnectFcAl = 32874;
  static constexpr int kConnectGbit = 32875;
  static constexpr int kWkNewFunctions = 33197;
  static constexpr int kSyncLayout = 33129;

  CApplicationCommands(CDocManager& manager, CMainFrame* frame);
  ~CApplicationCommands() override;

  CTimeZeroSetting& TimeZero() { return *timeZero_; }

  // The application's commands (the table calls them).
  void OnAppAbout();
  void OnOption();
  void OnOpenCamera();
  void OnReadConvParamFile();
  void OnApplyConvParamFile();
  void OnOpenDataCartridge();
  void OnCameraConnectSettings();
  void OnWkNewFunctions();
  // Stores CONNECT_JD_TYPE from the command (0 TCP/IP, 1 FC-AL, 2 Gbit).
  void OnConnectionType(int id);
  // Hands the automatic live view text to every camera document of the multi-camera bar;
  // true when all took it. Any text but "OFF" first asks to switch automatic download off
  // when it is on (false on Cancel).
  bool SetAutoView(const std::string& text);
  bool HasBarCameraDocs1() const;
  bool HasBarCameraDocs2() const;

  // --- what other parts supply ---
  std::function<void(int page)> openOptionsSheet;  // the options sheet at a page (-1 default)
  std::function<void()> openCamera;
  // The camera registration dialog (the main frame's rule enables the command).
  std::function<void()> cameraRegistration;
  std::function<void()> openDataCartridge;
  // The camera connection sheet with its caption.
  std::function<void(const std::string& caption)> cameraConnectSettings;
  std::function<bool(CLuvexDoc* active)> offersWkFunctions;
  std::function<void(CLuvexDoc* active)> runWkFunctions;
  // The multi-camera bar's two camera-document collections and what they do with auto view.
  std::function<std::vector<CLuvexDoc*>()> barCameraDocs1;
  std::function<std::vector<CLuvexDoc*>()> barCameraDocs2;
  std::function<bool(CLuvexDoc*, const std::string&)> setDocumentAutoView;
  std::function<void(CLuvexDoc*)> refreshBarDocument;
  // The main frame's automatic-download switch.
  std::function<bool()> frameAutoDownloadOn;
  std::function<void()> switchAutoDownloadOff;

 private:
  void RegisterCommands();
  bool FrameBusy() const;

  CDocManager& manager_;
  CMainFrame* frame_;
  std::unique_ptr<CTimeZeroSetting> timeZero_;
};

}  // namespace pelmora
