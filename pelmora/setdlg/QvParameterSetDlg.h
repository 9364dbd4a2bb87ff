#pragma once
// CQvParameterSetDlg: "Detail settings" (template 406) of a QV-series camera, with the DA-8
// (CQv8ParameterSetDlg, rotation and variable rate) and VOKA Eye (CV4ParameterSetDlg, template
// 393: sensor gain, trigger input and trigger delay) forms. Like the JD dialog it reads every
// value from the document when it shows it and sends each change at once through SetParam: a
// refused value goes back into its control, a change that rules out wave input is warned about,
// and the parameter-changed notice goes to the owning frame and back to the dialog. The
// controls follow the camera's state text. Escape never closes; Return applies the focused edit.
//
// Sources: QvParameterSetDlg.cpp (controls, filling, enable rules, refresh),
// QvParameterSetDlgSend.cpp (sending), Qv8ParameterSetDlg.cpp, V4ParameterSetDlg.cpp and
// QvParameterSetFactory.cpp (how the camera frames open them).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/FramePos.h"
#include "common/ui/BaseDialog.h"

class QKeyEvent;

namespace pelmora {

class CCommentEdit;
class CustomFrameSetDlg;
class CDevCtlDoc;
class CDevCtrlChildFrame;
class SBILIST;

// What the V5 Detail settings need of the program beyond the JD dialog's services
// (ParameterSetHosts); unset hooks skip their step.
struct QvParameterSetHosts {
  // "All Camera Auto View" for every camera of the control bar; 0 when a camera refused.
  std::function<int(const std::string& text)> setAllCameraAutoView;
  // The control bar's black-balance calculation for the listed cameras.
  std::function<void(const std::vector<CDevCtlDoc*>& docs)> calcBlackBalance;
  // The custom frame rate and size dialog for one camera: runs it modally and answers the
  // priority the operator left (1 rate, 0 size; -1 cancelled).
  std::function<int(CDevCtlDoc* doc, int priority, QWidget* parent)> runCustomFrame;
  // The DA-8's PIV frame-size question for a new bit depth: false when the operator keeps the
  // camera's bit depth.
  std::function<bool(CDevCtlDoc* doc, const std::string& bitDepth, QWidget* parent)> confirmPivBitDepth;
  // The main frame's variable-rate toggle for the check box state; true when the rate or the
  // size may have changed.
  std::function<bool(CDevCtlDoc* doc, bool checked, QWidget* parent)> toggleVariableRate;
  // The control bar's "may the camera use a custom frame" (the custom-frame capability).
  std::function<bool(CDevCtlDoc* doc)> supportsCustomFrame;
};
QvParameterSetHosts& CurrentQvParameterSetHosts();

class CQvParameterSetDlg : public CBaseDialog {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplate = 406;
  static constexpr int kIdClose = 1162;
  static constexpr int kIdApply = 1179;
  static constexpr int kIdLive = 1178;
  static constexpr int kIdRatePriority = 1002;
  static constexpr int kIdSizePriority = 1003;
  static constexpr int kIdCustomRate = 1397;
  static constexpr int kIdCustomSize = 1399;
  static constexpr int kIdTriggerMode = 1581;
  static constexpr int kIdCustomTrigger = 1372;
  static constexpr int kIdCustomShutter = 1374;
  static constexpr int kIdLowLight = 1370;
  static constexpr int kIdBlackBalance = 2090;
  static constexpr int kIdCentre = 1402;
  static constexpr int kIdVariableRate = 1933;
  static constexpr int kIdRotation = 1958;

  // The control-id lists that decide what follows the camera state.
  struct ControlLists {
    std::vector<int> recordColour, recordMono, playMono, playColour, video, appliedEdits, excluded;
  };

  CQvParameterSetDlg(CDevCtlDoc* doc, CDevCtrlChildFrame* owner, QWidget* parent = nullptr,
                     unsigned templateId = kTemplate);
  ~CQvParameterSetDlg() override;

  CDevCtlDoc* Doc() const { return m_pDoc; }
  const ControlLists& Lists() const { return m_lists; }
  // True while the dialog's own notice runs through the frame (the frame's forwarding of it is
  // then left out: the dialog refreshes itself once).
  bool SendingNotice() const { return m_bSendingNotice != 0; }

  bool OnInitDialog() override;

  // --- the operations the subclasses replace ---
  virtual void BuildControlLists();
  virtual void FillCurrentValues();
  virtual void ShowDocumentValues();
  virtual int ApplyCurrentFrame(int& param, std::string& old, const std::string& text);
  virtual int ApplyStartFrame(int& param, std::string& old, const std::string& text);
  virtual int ApplyEndFrame(int& param, std::string& old, const std::string& text);
  virtual int CreateCustomTriggerDlg();
  // The custom shutter dialog of the camera (a message instead when the camera has none).
  virtual int RunCustomShutterDlg();
  virtual int OnParamChanged(int node, int paramId);
  virtual bool HasEditChanges();
  virtual int SetParam(int id, const std::string& text);
  virtual void EnableLowLightCombo();
  virtual void OnComboSelChange(int id);
  // The recording (1140) and the playback (1153) white balance lists: "SET" runs the set-up
  // under the main frame's message window.
  void OnWhiteBalanceChange() { ChangeWhiteBalance(1140); }
  void OnPlayWhiteBalanceChange() { ChangeWhiteBalance(1153); }
  // The push-like check boxes show their icons.
  virtual void SetButtonIcons() { SetButtonIconsWithout(0); }
  // The same, leaving out one control (0: none).
  void SetButtonIconsWithout(int control);

  // --- filling and enabling ---
  int FillCombo(int id, const std::string& current);
  void UpdateEnableState(int node, const std::string& state);
  void EnableRecordControls(bool enable);
  void EnablePlaybackControls(bool enable);
  void EnableVideoControls(bool enable);
  void EnableRangeControls(bool enable);
  void UpdateLowLight(const std::string& state);
  void SetFrameSpinRange(const SBILIST& list, int block, int spinId);
  void SetRangeSpinRanges(const SBILIST& list, const FramePos& start, const FramePos& end);
  void RefillSegmentCombo();
  // The camera's current segment, while the dialog is open.
  void RefreshSegment() { RefillSegmentCombo(); }
  void RefillBlockCombos();
  void EnableApplyButton(bool enable);
  void SetCurrentFrameText(const FramePos& pos);
  std::string GetComboText(int id) const;
  static std::string ToolTipText(int id);

  // --- sending ---
  void ApplyEdits(bool focusedOnly);
  int SetPlayStartPos(const std::string& block, const std::string& frame, std::string& blockOut,
                      std::string& frameOut);
  int SetPlayEndPos(const std::string& block, const std::string& frame, std::string& blockOut,
                    std::string& frameOut);
  void SetRatePriority(int priority);
  void OnEditChange();
  void OnCustomFrameCheck(int id);
  void OnTriggerModeCheck();
  void OnCustomTriggerCheck();
  void OnCustomShutterCheck();
  void OnLowLightCheck();
  void OnBlackBalanceCheck();
  void OnCentreCheck();
  void OnViewLive();
  void OnPixelBitDepth();
  void ShowVariableRateButton();

  void OnOK() override;
  void OnCancel() override {}  // Escape never closes

  // The ranges of the up-down controls by id (minimum, maximum).
  std::map<int, std::pair<int32_t, int32_t>> m_spinRanges;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  void SetText(int id, const std::string& text);
  void SelectComboText(int id, const std::string& text);
  void SendNotice(int paramId);
  void BeginBusy();
  void EndBusy();
  // Runs the wave-input check of a parameter and shows its warning.
  void CheckWaveInput(int paramId);
  // Puts the old text back into a control.
  void RestoreControl(int id, const std::string& old);
  bool IsMonochrome() const;
  bool IsPlayMonochrome() const;
  void ShowPlaybackLabels(bool empty);
  void ShowPlayAESetting(bool empty);
  void ShowTopBottom(bool empty);
  void ShowFilters();
  std::string RecSyncText() const;
  bool IsV4() const { return m_nTemplate == 393; }

  CDevCtlDoc* m_pDoc = nullptr;
  CDevCtrlChildFrame* m_pOwner = nullptr;
  unsigned m_nTemplate = kTemplate;
  CCommentEdit* m_commentEdit = nullptr;
  CCommentEdit* m_playCommentEdit = nullptr;
  ControlLists m_lists;
  int32_t m_bCustomFrameOpen = 0;
  // The custom frame rate and size dialog while it runs (it reloads on every notice).
  CustomFrameSetDlg* m_pCustomFrameDlg = nullptr;
  int32_t m_bApplyingAll = 0;
  int32_t m_bSendingNotice = 0;
  bool filling_ = false;
  bool selecting_ = false;

 private:
  void BuildControls();
  void ChangeWhiteBalance(int id);
};

class CQv8ParameterSetDlg : public CQvParameterSetDlg {
  Q_OBJECT
 public:
  CQv8ParameterSetDlg(CDevCtlDoc* doc, CDevCtrlChildFrame* owner, QWidget* parent = nullptr);
  void BuildControlLists() override;
  void FillCurrentValues() override;
  void ShowDocumentValues() override;
  int SetParam(int id, const std::string& text) override;
  void OnComboSelChange(int id) override;
  void OnVariableRateCheck();
};

class CV4ParameterSetDlg : public CQvParameterSetDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateV4 = 393;
  static constexpr double kDelayMax = 15999999.9;
  CV4ParameterSetDlg(CDevCtlDoc* doc, CDevCtrlChildFrame* owner, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void BuildControlLists() override;
  // The VOKA Eye has no centring check box.
  void SetButtonIcons() override { SetButtonIconsWithout(kIdCentre); }
  void FillCurrentValues() override;
  void ShowDocumentValues() override;
  int ApplyCurrentFrame(int& param, std::string& old, const std::string& text) override;
  int ApplyStartFrame(int& param, std::string& old, const std::string& text) override;
  int ApplyEndFrame(int& param, std::string& old, const std::string& text) override;
  int CreateCustomTriggerDlg() override;
  int OnParamChanged(int node, int paramId) override;
  bool HasEditChanges() override;
  int SetParam(int id, const std::string& text) override;
  void EnableLowLightCombo() override;
  void OnComboSelChange(int id) override;
  void SelectTriggerInput();
  void OnSensorGainChange();
  // The trigger delay as typed: a decimal of 0 to 15999999.9 with at most one decimal; false
  // for anything else.
  static bool ParseTriggerDelay(const std::string& text, double& value);
};

}  // namespace pelmora
