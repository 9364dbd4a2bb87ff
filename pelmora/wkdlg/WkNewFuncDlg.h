#pragma once
// The WK camera's new-function evaluation dialog (template 522, "WK 新機能評価"): the camera's
// recording parameters, the playback parameters of the recording it holds and some device
// information side by side, each group applied by its own "適用" button (only texts that differ
// from the camera's are sent), the network configuration with an optional restart, and the
// record-trigger, segment, windowing and LUT text files.

#include <functional>
#include <string>
#include <vector>

#include "common/ui/BaseDialog.h"
#include "pelmora/camparam/KeywordParams.h"
#include "pelmora/camparam/ListParams.h"
#include "pelmora/camparam/LutParams.h"
#include "pelmora/docview/WindowingDlg.h"
#include "pelmora/wkdlg/WkCameraDocument.h"

namespace pelmora {

// The windowing setting as the camera's value object, and back (number and on flag are the
// setting's frame rate and high-sensitivity switch).
WindowingList WkWindowingParamOf(const WindowingSetting& setting);
WindowingSetting WkWindowingSettingOf(const WindowingList& param);

class CWkNewFuncDlg : public CBaseDialog {
  Q_OBJECT
 public:
  // Control ids of the template.
  enum : int {
    IDC_READ_STATE = 2038,
    IDC_APPLY_REC = 2153,
    IDC_APPLY_PLAY = 2154,
    IDC_APPLY_DEVICE = 2155,
    IDC_REC_SEG = 2156,
    IDC_REC_METHOD = 2157,
    IDC_REC_BLOCKS = 2158,
    IDC_REC_TRIG_SAVE = 2159,
    IDC_REC_TRIG_LOAD = 2160,
    IDC_REC_WINDOWING = 2161,
    IDC_REC_WINDOWING_DETAIL = 2162,
    IDC_REC_IT_MODE = 2163,
    IDC_REC_IT_RULE = 2164,
    IDC_REC_IT_LEVEL = 2165,
    IDC_REC_IT_CUSTOM = 2166,
    IDC_REC_DRES = 2167,
    IDC_REC_DRES_CUSTOM = 2168,
    IDC_REC_OBREC = 2169,
    IDC_REC_OB = 2170,
    IDC_REC_LUTSEL = 2171,
    IDC_REC_LUT_SAVE = 2172,
    IDC_REC_LUT_LOAD = 2173,
    IDC_REC_GAIN = 2174,
    IDC_REC_FPN = 2175,
    IDC_PLAY_SEG = 2176,
    IDC_PLAY_METHOD = 2177,
    IDC_PLAY_BLOCKS = 2178,
    IDC_PLAY_TRIG_SAVE = 2179,
    IDC_SEG_EQUAL = 2180,
    IDC_PLAY_WINDOWING = 2181,
    IDC_PLAY_WINDOWING_DETAIL = 2182,
    IDC_PLAY_IT_MODE = 2183,
    IDC_PLAY_IT_RULE = 2184,
    IDC_PLAY_IT_LEVEL = 2185,
    IDC_PLAY_IT_CUSTOM = 2186,
    IDC_PLAY_DRES = 2187,
    IDC_PLAY_DRES_CUSTOM = 2188,
    IDC_PLAY_OBREC = 2189,
    IDC_PLAY_OB = 2190,
    IDC_PLAY_LUTSEL = 2191,
    IDC_PLAY_LUT_SAVE = 2192,
    IDC_PLAY_LUT_LOAD = 2193,
    IDC_PLAY_GAIN = 2194,
    IDC_PLAY_FPN = 2195,
    IDC_SEG_CUSTOM = 2196,
    IDC_SEG_COUNT = 2197,
    IDC_SEG_SAVE = 2198,
    IDC_SEG_LOAD = 2199,
    IDC_DISPLAY_MODE = 2200,
    IDC_REC_WND_SAVE = 2202,
    IDC_REC_WND_LOAD = 2203,
    IDC_PLAY_WND_SAVE = 2204,
    IDC_IP_ADDRESS = 2221,
    IDC_REBOOT = 2223,
  };

  // The custom dialogs: each runs modally on the copy it is given (view-only disables its
  // values and hides Cancel), writes the edited value into it after OK and answers its
  // result, 1 after OK.
  using ImgTrgDialogRunner = std::function<int(CItCustomParam& copy, bool viewOnly, QWidget* parent)>;
  using DresDialogRunner = std::function<int(CCustomDresParam& copy, bool viewOnly, QWidget* parent)>;
  using IpDialogRunner = std::function<int(EthConfig& copy, QWidget* parent)>;
  // The file dialogs: an empty answer is Cancel. The filter is in the "name|pattern|...||" form.
  using FileChooserRunner = std::function<std::string(bool save, const std::string& filter, const std::string& defaultExt,
                                                      QWidget* parent)>;
  static ImgTrgDialogRunner& ImgTrgDialog();
  static DresDialogRunner& DresDialog();
  // Unset: CIpAddressSettingDlg.
  static IpDialogRunner& IpDialog();
  // Unset: the program's file dialogs.
  static FileChooserRunner& FileChooser();

  explicit CWkNewFuncDlg(WkCameraDocument* document, QWidget* parent = nullptr);

  bool OnInitDialog() override;

  // ---- reading ----
  void ReadRecordGroup();
  void ReadPlayGroup();
  // False when the network configuration could not be read.
  bool ReadDeviceGroup();
  void OnReadCameraState();
  void OnRecSegChange();
  void OnPlaySegChange();

  // ---- applying; each reports the parameters the camera refused ----
  void OnApplyRecord();
  void OnApplyPlay();
  void OnApplyDevice();

  // ---- sub-dialogs ----
  void OnRecImgTrgCustom();
  void OnRecDresCustom();
  void OnPlayImgTrgCustom();
  void OnPlayDresCustom();
  void OnRecWindowingDetail();
  void OnPlayWindowingDetail();
  void OnIpAddress();
  void OnSegmentDivisionMode();
  void UpdateSegmentDivisionControls();
  void UpdateTriggerCountEnable();
  void EnablePlaybackControls(bool enable);

  // ---- files: the buttons ask for a name, these do the work (true when done) ----
  bool SaveRecTrigFile(const std::string& path);
  bool LoadRecTrigFile(const std::string& path);
  bool SavePlayRecTrigFile(const std::string& path);
  bool SaveSegmentFile(const std::string& path);
  bool LoadSegmentFile(const std::string& path);
  bool SaveRecWindowingFile(const std::string& path);
  bool SavePlayWindowingFile(const std::string& path);
  bool LoadRecWindowingFile(const std::string& path);
  bool SaveLutFile(const std::string& path, bool playback);
  bool LoadLutFile(const std::string& path, bool playback);

  // ---- combo boxes and statics ----
  void FillCombo(int id, const std::vector<std::string>& texts);
  bool GetComboSelText(int id, std::string& text) const;
  // The text of a combo (its edit field's text when it has one) or of a static.
  std::string ControlText(int id) const;
  // Selects the first entry equal to the text, else shows the text as the control's text.
  void SelectComboText(int id, const std::string& text);
  void SetStaticText(int id, const std::string& text);

  // Image-trigger rule names: the camera's text as shown, and back.
  static std::string RuleNameOfCamera(const std::string& camera);
  static std::string RuleNameToCamera(const std::string& shown);

  WkCameraDocument* document;
  CItCustomParam recImgTrg, playImgTrg;
  CCustomDresParam recDres, playDres;
  RecTrigList recTrigPri, recTrigSec;
  WindowingSetting recWindowing, playWindowing;
  SegmentSizeList segmentSizes;
  EthConfig ethConfig, ethConfigRead;
  bool ethChanged = false;
  std::vector<CLutDataTable> playLut, recLut;

 private:
  // The recording side's value objects that hold the camera's value (read, loaded from a file
  // or edited); one the camera could not give is not sent back, so an unread list never
  // replaces the camera's.
  bool recTrigKnown_ = false;
  bool recWindowingKnown_ = false;
  bool recItKnown_ = false;
  bool recDresKnown_ = false;

  void BuildLayout();
  void WkDlgRadio(int id, bool checked);
  void ConnectControls();
  // The camera's text, "---" when it cannot be read.
  std::string CameraText(int id);
  bool ReadWindowing(int id, WindowingSetting& out);
  // Writes and notes the id of a refused parameter.
  void ApplyText(int id, const std::string& text, std::vector<int>& refused);
  // The text of a control unless it is empty.
  void ApplyChoice(int id, int control, std::vector<int>& refused);
  void ReportRefused(const std::vector<int>& refused);
  void RunFileButton(bool save, const char* filter, const char* defaultExt,
                     const std::function<bool(const std::string&)>& work);
  // Writes the content (CR LF already in it) after asking before replacing a file.
  bool WriteTextFile(const std::string& path, const std::string& content);
  bool ReadTextFile(const std::string& path, std::string& content);
  void ShowError(const std::string& text);
};

}  // namespace pelmora
