#pragma once
// CustomFrameSetDlg: "Custom Setting(Frame Rate, Frame Size)" (template 416). The operator types
// or picks a custom frame rate, width and height for one camera or several; the three numbers
// are checked against the limits of every camera concerned, the recording time is shown, and
// OK writes the accepted values to the cameras as their custom frame. The view angle button
// shows the live image and lets the operator drag the frame size (CustomFrameSelectDlg); the
// variable-rate button runs the variable frame rate dialog or switches it off. Cancel puts the
// cameras' frame settings and the variable-rate switch back as they were at opening.
//
// CustomFrmSetWKDlg: the WK form, whose view angle button opens the windowing dialog.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/ui/DialogBases.h"

class QComboBox;

namespace pelmora {

class CDevCtlDoc;
class QVCancelFszParam;

class CustomFrameSetDlg : public CButtonLockDlg {
  Q_OBJECT
 public:
  static constexpr int kIdRatePriority = 1002;
  static constexpr int kIdSizePriority = 1003;
  static constexpr int kIdRate = 1009;
  static constexpr int kIdWidth = 1010;
  static constexpr int kIdHeight = 1011;
  static constexpr int kIdRecTime = 1584;
  static constexpr int kIdSec = 1586;
  static constexpr int kIdError = 1585;
  static constexpr int kIdViewAngle = 1759;
  static constexpr int kIdQHed = 1928;
  static constexpr int kIdYsHed = 1929;
  static constexpr int kIdMixLabel = 1930;
  static constexpr int kIdVariableRate = 1933;
  static constexpr unsigned kMsgOpenViewAngle = 0x8001;  // WM_APP+1

  CustomFrameSetDlg(int priority, const std::vector<CDevCtlDoc*>& cameras, int forSelection,
                    QWidget* parent = nullptr);
  ~CustomFrameSetDlg() override;

  void SetCustomValues(int32_t rate, int32_t width, int32_t height, int32_t shutter);
  void SetOpeningState(int customOn, int32_t rate, int32_t width, int32_t height);
  // With one camera and the view angle dialog open: the camera's present rate and size become
  // the custom values and are shown.
  void Reload();

  bool OnInitDialog() override;
  bool DoOK() override;
  bool DoCancel() override;
  virtual void OnViewAngle();

  // ---- checks (callable without clicking) ----
  void BuildLists();
  // Clamps into the ranges; true when nothing was corrected. The explanation grows.
  bool CheckRanges(int32_t& rate, int32_t& width, int32_t& height, std::string& message) const;
  bool CheckSteps(int32_t& width, int32_t& height, std::string& message) const;
  int32_t CamerasMaxRate(int32_t width, int32_t height) const;
  void FitSizeToRate(int32_t rate, int32_t& width, int32_t& height) const;
  bool Validate(bool writeBack, std::string& message, int32_t& rate, int32_t& width, int32_t& height);
  void Recalculate();
  // The smallest recording time of the cameras at the size and rate; empty when none.
  std::string RecordingTimeText(int32_t rate, int32_t width, int32_t height) const;
  void SetPriority(int value);
  void SetHeadPriority(int value);
  void OnVariableRate();
  // The view angle dialog for the camera; the dialog's handler of WM_APP+1.
  void OpenViewAngle();
  void ApplyEntries();
  void RestoreCameras();
  void SaveEntries();
  bool PassesHeadFilter(CDevCtlDoc* doc) const;
  // The three combos as numbers (0 for a text that is no number).
  void ReadEntries(int32_t& rate, int32_t& width, int32_t& height) const;
  void WriteEntries(int32_t rate, int32_t width, int32_t height);
  // Selects the item whose text is the number, else puts the number into the edit field.
  void SelectOrSetText(int id, long value);

  // ---- members ----
  int priority;
  int32_t maxRate = 200000;
  int32_t minRate = 50;
  int32_t maxWidth = 0, maxHeight = 0, minWidth = 0, minHeight = 0, widthStep = 0, heightStep = 0;
  std::vector<std::string> rateList, heightList, widthList;
  std::vector<CDevCtlDoc*> cameras;
  int openCustomOn = 0;
  int32_t openRate = 0, openWidth = 0, openHeight = 0;
  int32_t customRate = 0, customWidth = 0, customHeight = 0, recShutter = 0;
  int viewAngleOpen = 0;
  int32_t startRate = 0, startWidth = 0, startHeight = 0;
  std::vector<std::string> savedShutters;
  int32_t appliedRate = 0, appliedWidth = 0, appliedHeight = 0;
  int sensorClass = 1;
  std::string modelKey;
  bool hasMixedHeads = false;
  bool headMixture = false;
  int headPriority = 0;
  bool evenRate = false;
  bool switch2 = false;
  std::unique_ptr<QVCancelFszParam> parameterSnapshot;
  bool rememberedSwitch = false;
  int forSelection = 0;
  // The last explanation the checks assembled (shown as the error line's tool tip).
  std::string lastExplanation;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void SetControlsEnabled(bool enable);
  void SetVariableRateButton(bool on);
  QComboBox* Combo(int id) const;

 private:
  bool recalculating_ = false;
};

class CustomFrmSetWKDlg : public CustomFrameSetDlg {
  Q_OBJECT
 public:
  using CustomFrameSetDlg::CustomFrameSetDlg;
  bool OnInitDialog() override { return CustomFrameSetDlg::OnInitDialog(); }
  void OnViewAngle() override;

  std::string windowingText;
};

}  // namespace pelmora
