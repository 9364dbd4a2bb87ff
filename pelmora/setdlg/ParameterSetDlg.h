#pragma once
// CParameterSetDlg: "Detail settings" (template 257) of a JD-series camera. It shows every
// recording parameter of the camera and the playback parameters of the recording in its
// memory, read from the document each time, and sends each change at once through the
// document (SetParam): a refused value goes back into its control, a change that rules out
// wave input is warned about, and the parameter-changed notice goes to the owning frame, which
// forwards it back so that the dialog refreshes the controls of that id. Escape never closes
// the dialog; Return applies the focused edit; "&Apply" applies every edit.
//
// The sources: ParameterSetDlg.cpp (controls, filling, enable rules, refresh) and
// ParameterSetDlgSend.cpp (SetParam, Apply, the check boxes that open the custom dialogs).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/FramePos.h"
#include "common/ui/BaseDialog.h"

class QComboBox;
class QKeyEvent;

namespace pelmora {

class CCommentEdit;
class CDevCtlDoc;
class CDevCtrlChildFrame;
class CNumberEdit;
class SBILIST;

class CParameterSetDlg : public CBaseDialog {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplate = 257;
  static constexpr int kIdClose = 1162;
  static constexpr int kIdApply = 1179;
  static constexpr int kIdInfo = 1474;
  static constexpr int kIdLive = 1178;
  static constexpr int kIdRatePriority = 1002;
  static constexpr int kIdSizePriority = 1003;
  static constexpr int kIdTriggerModeCheck = 1581;
  static constexpr int kIdCustomTriggerCheck = 1372;
  static constexpr int kIdCustomShutterCheck = 1374;
  static constexpr int kIdLowLightCheck = 1370;
  // Feature bits of the document.
  static constexpr uint32_t kFeatureSegments = 1;
  static constexpr uint32_t kFeatureEst = 2;
  static constexpr uint32_t kFeatureKnee = 8;

  // `docRef` is the caller's variable holding the active document (read anew at each use);
  // `owner` the opening camera frame (null: notices come straight back to the dialog).
  CParameterSetDlg(CDevCtlDoc** docRef, CDevCtrlChildFrame* owner, QWidget* parent = nullptr);
  ~CParameterSetDlg() override;

  CDevCtlDoc* Doc() const { return m_ppDoc ? *m_ppDoc : nullptr; }

  // --- reading and enabling ---
  bool OnInitDialog() override;
  // Fills the combo (or label) of an id from the document's list with the current text
  // selected; 0 for an id it does not handle.
  int FillCombo(int id, const std::string& current);
  void UpdateEnableState(int mode);
  void EnableRecordControls(bool enable);
  void EnablePlaybackControls(bool enable);
  void EnableRangeControls(bool enable);
  void UpdateLowLight(int mode);
  void SetFrameSpinRange(const SBILIST& list, int block, int spinId);
  void SetRangeSpinRanges(const SBILIST& list, const FramePos& start, const FramePos& end);
  void RefillSegmentCombo();
  void RefillBlockCombos();
  void EnableApplyButton(bool enable);
  void EnableInfoButton(bool enable);
  void SetCurrentFrameText(const FramePos& pos);
  // The parameter-changed notice (node, parameter id in the low 16 bits).
  int OnParamChanged(int node, int paramId);
  // The tool-tip text of a control id (empty: none).
  static std::string ToolTipText(int id);

  // --- sending (ParameterSetDlgSend.cpp) ---
  int SetParam(int id, const std::string& text);
  void ApplyEdits(bool focusedOnly);
  bool HasEditChanges();
  int SetPlayStartPos(const std::string& block, const std::string& frame, std::string& blockOut,
                      std::string& frameOut);
  int SetPlayEndPos(const std::string& block, const std::string& frame, std::string& blockOut,
                    std::string& frameOut);
  void SetRatePriority(int priority);
  std::string GetComboText(int id) const;
  void OnComboSelChange(int id);
  void OnEditChange();
  void OnTriggerModeCheck();
  void OnCustomTriggerCheck();
  void OnCustomShutterCheck();
  void OnLowLightCheck();
  void OnViewLive();
  void OnInfoButton();
  // The edit ids that Apply sends, in order.
  static const std::vector<int>& AppliedEdits();

  void OnOK() override;
  void OnCancel() override {}  // Escape never closes

  // The document's feature bits (segments, EST, knee); the JD document's own unless replaced.
  std::function<uint32_t(CDevCtlDoc*)> featureBits;
  // The colour type of the recording in the camera's memory ("BW": monochrome); the JD
  // document's recorded colour filter, or the camera's type before it was read.
  std::function<std::string(CDevCtlDoc*)> playColourType;

  // --- members ---
  CNumberEdit* m_currentEdit = nullptr;
  CNumberEdit* m_startEdit = nullptr;
  CNumberEdit* m_endEdit = nullptr;
  CDevCtlDoc** m_ppDoc = nullptr;
  CDevCtrlChildFrame* m_pOwner = nullptr;
  CCommentEdit* m_commentEdit = nullptr;
  CCommentEdit* m_playCommentEdit = nullptr;
  int32_t m_bApplyingAll = 0;
  int32_t m_bSegmentChange = 0;
  // The ranges of the up-down controls by id (minimum, maximum).
  std::map<int, std::pair<int32_t, int32_t>> m_spinRanges;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  bool IsMonochrome() const;
  bool IsPlayMonochrome() const;
  uint32_t Features() const;
  bool EstOption() const;
  bool HasAutoExposure() const;
  bool HasAECycle() const;
  void ShowPlaybackLabels(bool empty);
  void ShowPlayAESetting(bool empty);
  void ShowTopBottom(bool empty);
  void SetText(int id, const std::string& text);
  void SendNotice(int paramId);
  void SelectComboText(int id, const std::string& text);
  void FillBlockCombos(const SBILIST& list);
  // The busy section of a send: Close disabled and the main frame's wait counter raised.
  void BeginBusy();
  void EndBusy();
  bool filling_ = false;
  bool selecting_ = false;
};

}  // namespace pelmora
