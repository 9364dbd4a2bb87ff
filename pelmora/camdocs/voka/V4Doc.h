#pragma once
// CV4Doc: the document of the VOKA Eye camera, driven through the control bar's one VOKA Eye
// controller (CVokaifManage, never owned here). Every setting crosses as a text by parameter
// id and is read afresh from the camera at each use; the document keeps only the live block,
// the save range, the frame asked for last and the state colours. The camera has one block,
// one memory segment and one frame size, so several settings have fixed answers. Without a
// controller every camera operation answers "not connected": reads give empty texts or 0,
// writes and commands 0.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/camctl/VokaEvents.h"
#include "pelmora/cambar/CameraBarHosts.h"
#include "pelmora/cambar/ZeloBarConnectDoc.h"
#include "pelmora/cambar/ZeloBarMultiDlDoc.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/PlayRate.h"
#include "platform/gdi/Bitmap.h"

namespace pelmora {

class CCamCtlBase;
class CV4Doc;
class FCParam;

// Parameter ids of the VOKA Eye (the V5 and V6 servers' numbering).
namespace v4id {
inline constexpr int kDeviceId = 1016;        // G_DEVID
inline constexpr int kDeviceType = 1017;      // G_DEVTYP
inline constexpr int kMacAddress = 1018;      // G_CPUBSN
inline constexpr int kPlayRate = 1025;        // G_PLAYRATE
inline constexpr int kShutterList = 1027;     // G_SHUTLST
inline constexpr int kDeviceVersion = 1032;   // G_DEVVER
inline constexpr int kNetwork = 1048;         // G_ETHCFG
inline constexpr int kVideoOut = 1058;        // G_VOUT
inline constexpr int kShutterInfo = 1064;     // G_SHUTINFO
inline constexpr int kTriggerIf = 1066;       // G_TRIGIF
inline constexpr int kSegmentCount = 1069;    // G_SEGCNT
inline constexpr int kBlackBalance = 1090;    // G_BB
inline constexpr int kLowLight = 1097;        // G_LLSW
inline constexpr int kServerMode = 1553;      // L_SVRMODE
inline constexpr int kRecScene = 2004;        // R_SCENE
inline constexpr int kRecTrigger = 2005;      // R_TSEL
inline constexpr int kRecTriggerValue = 2006; // R_TRG_VAL
inline constexpr int kRecComment = 2014;      // R_RMSG
inline constexpr int kRecGain = 2020;         // R_GAIN
inline constexpr int kRecWb = 2021;           // R_WB
inline constexpr int kRecEnhance = 2022;      // R_ENH
inline constexpr int kRecGamma = 2023;        // R_GAM
inline constexpr int kRecKnee = 2025;         // R_KNEE
inline constexpr int kRecShutter = 2026;      // R_SHUTTER
inline constexpr int kRecCustomShutter = 2033;  // R_SH_CUSTOM
inline constexpr int kRecMultiBlock = 2034;   // R_MTBLK
inline constexpr int kRecBlackBalance = 2057; // R_BB
inline constexpr int kRecFrameRate = 2502;
inline constexpr int kRecFrameSize = 2503;
inline constexpr int kRecFrameSizeValue = 2508;
inline constexpr int kFirstShutterOffered = 2510;
inline constexpr int kRecFrameCount = 2512;
inline constexpr int kFrameRateList = 2998;
inline constexpr int kCurrentFrame = 3001;    // P_CURFN
inline constexpr int kPlayScene = 3004;       // P_SCENE
inline constexpr int kPlayTrigger = 3005;     // P_TSEL
inline constexpr int kPlayRange = 3012;       // P_PLAYFRMRANGE
inline constexpr int kPlayComment = 3014;     // P_RMSG
inline constexpr int kBlockInfo = 3015;       // P_BLOCK_INFO
inline constexpr int kPlayGain = 3020;        // P_GAIN
inline constexpr int kPlayWb = 3021;          // P_WB
inline constexpr int kPlayEnhance = 3022;     // P_ENH
inline constexpr int kPlayGamma = 3023;       // P_GAM
inline constexpr int kPlayKnee = 3025;        // P_KNEE
inline constexpr int kPlayShutter = 3026;     // P_SHUTTER
inline constexpr int kPlayCustomShutter = 3033;  // P_SH_CUSTOM
inline constexpr int kRecordTime = 3046;      // P_RTIME2
inline constexpr int kSaveRange = 3047;       // P_SAVEFRMRANGE
inline constexpr int kPlayBlackBalance = 3057;  // P_BB
inline constexpr int kNoRecording = 3501;     // non-zero: no readable recording
inline constexpr int kPlayFrameRate = 3502;
inline constexpr int kPlayFrameSize = 3503;
inline constexpr int kPlayFrameSizeValue = 3508;
inline constexpr int kFirstLast = 3998;
inline constexpr int kRecSensorGain = 6201;
inline constexpr int kTriggerDelay = 6202;
inline constexpr int kPlaySensorGain = 6401;
}  // namespace v4id

// What the document needs of the program around it; unset hooks are skipped (options: their
// defaults).
struct V4DocHosts {
  // The application's live-display setting.
  std::function<bool()> liveDisplay;
  // The slider and position display of the main frame show the frame.
  std::function<void(CV4Doc&, int32_t frame)> showPosition;
  // Posts WM_USER+0x204 (0, frame) to the playback tool bar: the newest frame asked for while
  // a request waited.
  std::function<void(int32_t frame)> postNewestFrame;
  // Puts an icon on the VIEW / ARM button (1042) of the playback tool bar.
  std::function<void(int icon)> setViewArmIcon;
  // Puts icons on the playback (1037) and reverse (1112) buttons.
  std::function<void(int playIcon, int reverseIcon)> setPlayIcons;
  // The document's row of the camera list bar (state text and icon, whole row).
  std::function<void(CV4Doc&)> refreshListRow;
  // Ends one nested wait cursor of the main frame.
  std::function<void()> endWaitCursor;
  // Registers the drive of a file with the main frame's disk-space watcher.
  std::function<void(const std::string& path)> watchSaveDrive;
  // Exposure marking (mode 1) or colouring (mode 2) of a 24-bit bitmap in place.
  std::function<void(platform::gdi::Bitmap&, int mode)> exposureColour;
  // While the control bar's automatic sequence runs: the start and end time of the save of
  // this camera (the one-shot times, the whole recording or the bar's synchronised times).
  std::function<void(CV4Doc&, const FCParam&, double& start, double& end)> sequenceTimes;
  // The main frame's command lock (every context-menu item greyed while it is set).
  std::function<bool()> commandLocked;
  // The application's five colours of a camera state text (section COLOR); false for a state
  // it has none for, which keeps the document's defaults.
  std::function<bool(const std::string& state, std::array<uint32_t, 5>& colours)> stateColours;
  // Posts a message to the document's frame window (false without one).
  std::function<bool(CV4Doc&, platform::window::UINT, platform::window::WPARAM,
                     platform::window::LPARAM)> postToFrame;
};
V4DocHosts& CurrentV4DocHosts();

class CV4Doc : public CDevCtlDoc,
               public IBarCameraDoc,
               public IVokaStateTexts,
               public IBarConnectDoc,
               public ISceneDownloadDoc {
 public:
  static constexpr int kDocTypeVoka = 0;
  static constexpr int kPlayRateListKind = 5;
  static constexpr int kContextMenu = 4;
  static constexpr int kIconViewArmReady = 206;
  static constexpr int kIconViewArmView = 217;
  static constexpr int kWmUserNewestFrame = 0x604;  // WM_USER+0x204
  static constexpr int kStateColourCount = 5;

  CV4Doc();
  // Made by the document template (dynamic creation).
  static std::unique_ptr<CV4Doc> CreateObject() { return std::make_unique<CV4Doc>(); }
  // Takes one value and does nothing (a slot the VOKA Eye has no use for).
  void IgnoreValue(int) {}
  ~CV4Doc() override;

  // ---- binding and connection ----
  void SetController(CCamCtlBase* controller) { m_pCtl = controller; }
  CCamCtlBase* Controller() const { return m_pCtl; }
  bool IsConnected() const;
  // The Connected event's status: true (connected) for 0.
  bool OnConnected(int status);
  bool IsRecordingEmpty() const;
  void UpdateCameraState();
  int RefreshAfterRecording();
  void RefreshOnActivate();
  void ResetPlayRange();
  // The display bitmap becomes a black picture of the camera's recording frame size, for a
  // window without live images; 0 when the size is not known.
  int CreateLiveBitmap();
  // Ends the controller's running command wait.
  void CancelCommandWait();
  void OnCommandEnd(int status);
  bool IsWhiteBalanceInitialized();

  // ---- commands ----
  // Starts the live image when on and the live-display setting is on, else stops it.
  int SetLive(bool on);

  // ---- own reads and writes ----
  std::string GetShutterInfoText();
  std::string GetMacAddressCode(bool compact);
  std::string GetPlayRateCode();
  int SetPlayRateCode(const std::string& code);
  int SetPlayRateIndex(int index);
  int ApplyPlayRate() override;
  int GetShutterUnitPos();
  void RefreshFrameRateIndex();
  int FrameRateIndex() const { return m_frameRateIndex; }
  std::string GetTriggerTimeCaption();
  std::string GetRoiText();
  int SetRecTriggerValue(int32_t value) { return SetTriggerValue(value); }

  // ---- positions and ranges ----
  int SetSaveRange(const FramePos& first, const FramePos& last);
  FramePos GetSaveStartPos() const;
  FramePos GetSaveEndPos() const;
  int SetSaveStartPos(const FramePos& pos) { return SetSaveRange(pos, GetSaveEndPos()); }
  int SetSaveEndPos(const FramePos& pos) { return SetSaveRange(GetSaveStartPos(), pos); }
  int SetPlayStartPos(const FramePos& pos);
  int SetPlayEndPos(const FramePos& pos);
  FramePos GetPlayStartPos() const;
  FramePos GetPlayEndPos() const;
  int64_t GetFrameCount(const FramePos& a, const FramePos& b) const;
  void RefreshPlayRange();
  void RefreshSaveRange();
  int32_t SavedFirstFrame() const { return m_saveFirst; }
  int32_t SavedLastFrame() const { return m_saveLast; }
  int32_t PendingFrame() const { return m_pendingFrame; }

  // ---- saving ----
  int SaveFrameRange(const std::string& path, const FramePos& first, const FramePos& last);
  int SaveSceneBlocks(const FCParam& record, int ignored);
  // The multi-camera download's save of one scene: the scene's file over its save times (or the
  // times the automatic sequence chooses), through SaveSceneBlocks; and of the range the
  // document keeps.
  int StartSceneDownload(SceneParam& scene) override;
  int StartRangeDownload(const FramePos& begin, const FramePos& end) override;
  bool IsSaveAbortRequested() const { return m_saveAbort != 0; }
  // The stop asked for by RequestSaveAbort has ended the save.
  void SaveAbortDone() { m_saveAbort = 0; }
  // True once after the document started a save that the camera took: the next save report
  // of the camera is that save's start.
  bool TakeSaveStart();

  // ---- live image ----
  int ShowLiveImage();
  // The live picture built again and redrawn while the camera is in ARM or REC (0 otherwise).
  int RefreshLiveImage();
  void RedrawAfterDisplayChange() override { RefreshLiveImage(); }
  std::vector<uint8_t>& LiveBlock() { return m_liveBlock; }

  // ---- lists, menu, property ----
  int GetLowLightChoices(std::vector<std::string>& list);
  // The five colours of the current state.
  std::vector<uint32_t> StateColours() const { return {listColors, listColors + kStateColourCount}; }
  // Takes the colours of a state into the list colours: the application keeps no table of
  // state colours, so every state shows the document's own colours.
  void StoreStateColours(const std::string& state);

  // ---- the document interface ----
  // Always the VOKA Eye's type, also after the camera entry set the document kind.
  int GetDocType() const override { return kDocTypeVoka; }
  int GetContextMenuIndex() const override { return kContextMenu; }
  void GetDisabledMenuItems(std::vector<int>& list) const override;
  int GetPlayRateTableType() const override { return kPlayRateListKind; }
  void GetInformation(std::string& out) const override;
  FramePos GetCurrentPos() const override;
  FramePos GetFirstPos() const override;
  FramePos GetLastPos() const override;
  int SetCurrentPos(const FramePos& pos) override;
  std::unique_ptr<SBILIST> GetBlockListCopy() const override;
  std::string GetStateText() const override { return m_strState; }
  void SetStateText(const std::string& text) override { m_strState = text; }
  void SetPreviousStateText(const std::string& text) override { m_strPrevState = text; }
  const std::string& PreviousStateText() const { return m_strPrevState; }
  void OnCloseDocument() override;

  // ---- the camera-document interface ----
  // commands
  bool IsCameraConnected() override { return IsConnected(); }
  bool IsMemoryEmpty() override { return IsRecordingEmpty(); }
  int StopAndWait() override;
  // Ends a save under way and waits, within the controller's command time-out, until the camera
  // is READY again: the camera leaves a save only on Stop (it refuses the READY mode in every
  // state), and that Stop completes once the save has ended. 1 when the stop ended the save.
  // 0 at once when the camera is not saving, also when its save ended by itself just before the
  // stop reached it (the save's own end reports it); 0 after the command time-out when the
  // camera did not confirm the stop (a silent camera), the wait's failure told by the controller.
  int ReadyAndWait() override;
  int ViewAndWait() override;
  int ArmAndWait() override;
  int RecAndWait() override;
  int PlayAndWait() override;  // the camera plays only in a loop
  int LoopPlayAndWait() override;
  int SaveAndWait(const std::string& path, int flags) override;
  void SetCommandTimeout(int ms) override;
  int SetLiveImage(bool on) override { return SetLive(on); }
  int SetCameraPos(const FramePos& pos) override;
  int DownloadRange(const FramePos& first, const FramePos& last) override;
  int DownloadWithConversion(const FramePos& first, const FramePos& last) override;
  int RequestSaveAbort() override;
  // generic access
  std::string GetParamText(int id) override;
  // The first number of the camera's reply (0 without a connection or a number).
  int32_t GetParamLong(int id) override;
  int SetParamText(int id, const std::string& text) override;
  int SetParamLong(int id, int32_t value) override;
  int SetParamRange(int id, int32_t minimum, int32_t maximum) override;
  // fixed answers
  int SelectSegment(int) override { return 1; }
  int GetCurrentSegment() override { return 1; }
  int GetSegmentCount() override;
  int SetDateTime(const std::string&) override { return 1; }
  // The camera keeps its own clock: the time stamp the bar sets on every camera at connection
  // is taken without a write.
  int SetCameraDateTime(const std::string&) override { return 1; }
  int SetFrameSizeText(const std::string&) override { return 1; }
  int ShowPositionInBar(const FramePos&) override { return 1; }
  double GetMinExposureMicros() override { return 0.1; }
  int RefreshFrameSizeLimit() override;
  int LoadSettingParams() override { return 1; }
  std::string GetRecChromaText() override;
  std::string GetPlayChromaText() override { return "100%"; }
  std::string GetDepthText() override;
  std::string GetPlayDepthText() override;
  std::string GetMemorySizeText() override;
  std::string GetRecMethodText() override;
  std::string GetPlayRecMethodText() override;
  std::string GetCurrentSegmentText() override;
  std::string GetBlockCountText() override { return "1"; }
  std::string GetLowLightRateText() override;
  // R1 reads
  std::string GetRecGainText() override;
  std::string GetPlayGainText() override;
  std::string GetRecGammaText() override;
  std::string GetPlayGammaText() override;
  std::string GetRecKneeText() override;
  std::string GetPlayKneeText() override;
  std::string GetRecEnhanceText() override;
  std::string GetPlayEnhanceText() override;
  std::string GetRecMessageText() override;
  std::string GetPlayMessageText() override;
  std::string GetRecSceneText() override;
  std::string GetRecWhiteBalanceText() override;
  std::string GetPlayWhiteBalanceText() override;
  std::string GetRecTriggerSelectText() override;
  std::string GetRecRateText() override;
  std::string GetFrameSizeText() override;
  std::string GetPlayRecRateText() override;
  std::string GetPlayFrameSizeText() override;
  std::string GetPlayTriggerSelectText() override;
  std::string GetPlaySceneText() override;
  std::string GetDeviceIdText() override;
  std::string GetDeviceVersionText() override;
  std::string GetVideoOutText() override;
  std::string GetBlackBalanceStateText() override;
  std::string GetRecBlackBalanceText() override;
  std::string GetPlayBlackBalanceText() override;
  std::string GetServerModeText() override;
  std::string GetDeviceTypeText() override;
  // R2 and R3 reads
  std::string GetVokaSettingText() override { return ReadPlain(v4id::kTriggerDelay); }
  std::string GetRecordTimeText() override { return ReadPlain(v4id::kRecordTime); }
  std::string GetLowLightSwitchText() override { return ReadPlain(v4id::kLowLight); }
  int32_t GetTriggerValue() override { return ReadNumber(v4id::kRecTriggerValue); }
  int32_t GetMultiBlockCount() override { return ReadNumber(v4id::kRecMultiBlock); }
  int32_t GetRecFrameBytes() override;
  int32_t GetPlayFrameBytes() override;
  int32_t GetRecFrameCount() override;
  // composed reads
  std::string GetIpAddressText() override;
  std::string GetMacAddressText() override { return GetMacAddressCode(false); }
  std::string GetTriggerTimeText() override;
  // writes
  int SetGainText(const std::string& text) override { return WritePlain(v4id::kRecGain, text); }
  int SetPlayGainText(const std::string& text) override { return WritePlain(v4id::kPlayGain, text); }
  int SetEnhanceText(const std::string& text) override { return WritePlain(v4id::kRecEnhance, text); }
  int SetPlayEnhanceText(const std::string& text) override { return WritePlain(v4id::kPlayEnhance, text); }
  int SetRecMessageText(const std::string& text) override { return WritePlain(v4id::kRecComment, text); }
  int SetPlayRecMessageText(const std::string& text) override { return WritePlain(v4id::kPlayComment, text); }
  int SetWhiteBalanceText(const std::string& text) override { return WritePlain(v4id::kRecWb, text); }
  int SetPlayWhiteBalanceText(const std::string& text) override { return WritePlain(v4id::kPlayWb, text); }
  int SetDeviceId(const std::string& text) override { return WritePlain(v4id::kDeviceId, text); }
  int SetScene(const std::string& text) override { return WritePlain(v4id::kRecScene, text); }
  int SetServerModeText(const std::string& text) override { return WritePlain(v4id::kServerMode, text); }
  int SetVokaSettingText(const std::string& text) override { return WritePlain(v4id::kTriggerDelay, text); }
  int SetGammaText(const std::string& text) override { return WriteOnOff(v4id::kRecGamma, text); }
  int SetPlayGammaText(const std::string& text) override { return WriteOnOff(v4id::kPlayGamma, text); }
  int SetLowLightSwitch(const std::string& text) override { return WriteOnOff(v4id::kLowLight, text); }
  int SetLowLightText(const std::string& text) override { return SetLowLightSwitch(text); }
  int SetRecordRateText(const std::string& text) override;
  int SetTriggerPosText(const std::string& text) override;
  int SetTriggerValue(int32_t value) override;
  int SetRecBlackBalance(const std::string& text) override;
  // shutter
  std::string GetRecShutterText() override;
  std::string GetPlayShutterText() override;
  int SetShutterText(const std::string& text) override;
  int SetCustomShutterText(const std::string& text) override;
  std::string GetRecCustomShutterText() override;
  std::string GetPlayCustomShutterText() override;
  int RefreshShutterInfo() override;
  // sensor gain
  std::string GetRecSensorGainCode() override;
  std::string GetPlaySensorGainCode() override;
  int SetRecSensorGain(const std::string& code) override;
  int SetPlaySensorGain(const std::string& code) override;
  int SetRecSensorGainText(const std::string& text) override;
  int SetPlaySensorGainText(const std::string& text) override;
  std::string GetRecSensorGainText() override;
  // The sensor gain as "0db", "6db" or "12db" (index 0, 1, 2); empty for other values.
  std::string GetSensorGainDbText();
  std::string GetPlaySensorGainText() override;
  // trigger interface
  std::string GetTrigIfTypeText() override;
  std::string GetTrigIfPolarity1Text() override;
  int SetTrigIfPolarity1(const std::string& text) override;
  // play rate
  int SetPlayRateText(const std::string& text) override;
  std::string GetPlayRateText() const override;
  int SelectPlayRateText(const std::string& text) override;
  // A rate text from the tool bar or the options only selects its entry, never read as a number.
  void ApplyPlayRateText(const std::string& text) override { SelectPlayRateText(text); }
  // positions and ranges
  int SetPlayRange(const FramePos& first, const FramePos& last) override;
  bool GetPlayRangeBounds(FramePos& first, FramePos& last) override;
  std::string GetRangeText() override;
  FramePos GetSaveStartPosition() override { return GetSaveStartPos(); }
  FramePos GetSaveEndPosition() override { return GetSaveEndPos(); }
  int64_t CountFramesBetween(const FramePos& first, const FramePos& last) override {
    return GetFrameCount(first, last);
  }
  int32_t GetDownloadFrameCount(bool whole) override;
  bool RefreshBlockInfo() override;
  // lists
  int GetShutterChoices(std::vector<std::string>& list) override;
  int GetRecRateChoices(std::vector<std::string>& list) override;
  int GetPlayRecRateChoices(std::vector<std::string>& list) override;
  int GetFrameSizeChoices(std::vector<std::string>& list) override;
  int GetPlayFrameSizeChoices(std::vector<std::string>& list) override;
  int GetKneeChoices(std::vector<std::string>& list) override;
  int GetGainChoices(std::vector<std::string>& list) override;
  int GetGammaChoices(std::vector<std::string>& list) override;
  int GetEnhanceChoices(std::vector<std::string>& list) override;
  int GetRecChromaChoices(std::vector<std::string>& list) override;
  int GetPlayChromaChoices(std::vector<std::string>& list) override;
  int GetSegmentChoices(std::vector<std::string>& list) override;
  int GetRecWhiteBalanceChoices(std::vector<std::string>& list) override;
  int GetPlayWhiteBalanceChoices(std::vector<std::string>& list) override;
  int GetLowLightRateChoices(std::vector<std::string>& list) override;
  int GetTriggerSelectChoices(std::vector<std::string>& list) override;
  // The save-range modes "PLAY" and "SETTING", the sensor gains and the play-speed codes.
  int GetServerModeChoices(std::vector<std::string>& list) override;
  int GetSensorGainList(std::vector<std::string>& list) override;
  int GetPlaySpeedList(std::vector<std::string>& list) override;
  std::string GetPropertyInfoText() override { return GetPropertyText(); }
  std::string GetPropertyText();
  void RefreshStateText() override {}

  // ---- the control bar's operations ----
  bool AcceptsArmStarted() override { return false; }
  bool IsNotReady() override { return !IsConnected(); }
  void SetAuxReplyFlag(int) override {}
  bool IsLensConfirmed() const override { return false; }
  void SetLensConfirmed(bool) override {}
  std::string GetLockText(bool) override { return {}; }
  void SetLiveDisplay(bool on) override { SetLive(on); }
  int MoveToPosition(const FramePos& pos) override { return SetCurrentPos(pos); }
  int MoveToPosition2(const FramePos& pos) override { return SetCurrentPos(pos); }
  int Reconnect() override { return 0; }
  int ChangeSegment(int) override { return 1; }
  std::string GetSavableFramesText() override;
  int64_t GetRequiredFrameCount() override { return GetDownloadFrameCount(false); }
  std::string GetHubRoleText() override { return {}; }
  bool WaitForReadyState() override { return IsStateReady(); }
  bool IsFrameStraddlingSupported() override { return false; }
  int RecordCamera() override { return RecAndWait(); }
  int StopCamera() override { return StopAndWait(); }
  int SetVokaLive(bool on) override { return SetLive(on); }
  int StartUsbSave() override { return 0; }
  int64_t GetUsbSaveProgress(std::string& text) override { text.clear(); return 0; }
  std::string GetRecordModeText() override { return GetRecMethodText(); }
  int EditDownloadRange(int) override { return 0; }
  int SetDownloadRange(const FramePos& begin, const FramePos& end, bool) override {
    return SetCameraDownloadRange(begin, end);
  }
  int SetCameraDownloadRange(const FramePos& begin, const FramePos& end) override {
    return SetSaveRange(begin, end);
  }
  bool GetCameraFlag() override { return false; }
  bool HasImageIntensifier() override { return false; }
  void RefreshDocument() override { UpdateCameraState(); }
  void RefreshRecordingInfo() override { RefreshAfterRecording(); }
  int OnCopyData(const CopyDataBlock&) override { return 0; }
  std::span<uint8_t> LiveImageBuffer() override { return m_liveBlock; }
  void ProcessLiveImage() override;
  void BindController(CZeloCtl*, CCamCtlBase* serverControl) override { m_pCtl = serverControl; }

  // ---- what the control bar's VOKA Eye events reach ----
  // Connected: the status taken over and, when connected, the state display refreshed.
  bool TakeConnection(int status) override;
  // ModeChanged, after the controller's events set the state text.
  void TakeModeChange() override { UpdateCameraState(); }
  // CommandEnd, after the controller recorded the completion.
  void TakeCommandEnd(platform::window::LPARAM value) override;
  // Whether the camera's white balance was initialised (the gain file beside the controller).
  bool HasInitialSetting() override { return IsWhiteBalanceInitialized(); }

 private:
  // R1: not connected, the base's saved answer; connected without a controller, empty; else
  // the camera's text.
  std::string ReadConnected(int id, const std::function<std::string()>& offline);
  // R2: the camera's text with a controller, else empty.
  std::string ReadPlain(int id) const;
  int32_t ReadNumber(int id) const;
  // W1: SetAndWait's result; 0 without a controller.
  int WritePlain(int id, const std::string& text);
  // W2: nothing sent when the current text equals the new one.
  int WriteChanged(int id, const std::string& text, const std::string& current);
  // W3: "OFF" for exactly "OFF", else "ON".
  int WriteOnOff(int id, const std::string& text);
  FramePos ReadRangePos(int id, size_t field, bool zeroWhenEmpty) const;
  void ApplyRangeToBlockList(int32_t first, int32_t last);
  // The base document's download range becomes the camera's save range.
  void TakeSaveRangeAsDownloadRange();
  void EndWaitCursor();
  // Starts a save of the camera memory into path and waits for it; the save range is sent.
  int RunSave(const std::string& path);

  CCamCtlBase* m_pCtl = nullptr;  // not owned
  std::vector<uint8_t> m_liveBlock;
  int32_t m_saveFirst = 0;
  int32_t m_saveLast = 0;
  int32_t m_pendingFrame = 0;
  bool m_positionBusy = false;
  int32_t m_saveAbort = 0;
  bool m_saveStarting = false;
  int m_frameRateIndex = 0;
  bool m_shutterRecordValid = false;
  std::string m_strPrevState;
  CPlayRate m_playRates{kPlayRateListKind};
};

}  // namespace pelmora
