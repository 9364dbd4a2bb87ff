#pragma once
// CII_InfoDlg: the modeless "I.I. Information" window (template 412) of one JD camera with an
// image intensifier. It shows and edits the camera's I.I. recording settings (gate, gain,
// exposure mode, auto shutdown, over-light protection, multiple-exposure frequency and
// interval, time protect, protect and warning levels) and shows the I.I. settings stored with
// the recording. Every edit goes to the camera at once through the document; the window then
// tells its camera frame (WM_APP+4), which hands the notice back (OnFrameMessage), and the
// field is shown again from the camera. The camera frame owns the window: it makes a new one
// on WM_APP+0x14, and closing the window only asks the frame to hide it (WM_APP+0x15).

#include <string>
#include <vector>

#include "common/ui/BaseDialog.h"

class QComboBox;

namespace pelmora {

class CDevCtlDoc;
class CDevCtrlChildFrame;

class CII_InfoDlg : public CBaseDialog {
  Q_OBJECT
 public:
  static constexpr int kIdGate = 1479;
  static constexpr int kIdGain = 1480;
  static constexpr int kIdExposureMode = 1481;
  static constexpr int kIdAutoShutdown = 1511;
  static constexpr int kIdOverLight = 1510;
  static constexpr int kIdFrequency = 1518;
  static constexpr int kIdFrequencySpin = 1521;
  static constexpr int kIdInterval = 1520;
  static constexpr int kIdIntervalSpin = 1519;
  static constexpr int kIdTimeProtect = 1512;
  static constexpr int kIdTimeProtectSpin = 1513;
  static constexpr int kIdProtectLevel = 1516;
  static constexpr int kIdProtectLevelSpin = 1517;
  static constexpr int kIdWarningLevel = 1514;
  static constexpr int kIdWarningLevelSpin = 1515;
  static constexpr int kIdPlayGate = 1504;
  static constexpr int kIdPlayGain = 1508;
  static constexpr int kIdPlayExposureMode = 1506;
  static constexpr int kIdPlayFrequency = 1522;
  static constexpr int kIdPlayInterval = 1523;
  static constexpr int kIdClose = 1162;
  static constexpr int kIdApply = 1179;
  static constexpr int kMinFrequency = 1;
  static constexpr int kMaxFrequency = 16;
  static constexpr int kMinInterval = 500;
  static constexpr int kMaxInterval = 9990000;
  // The edits Apply writes, in this order.
  static constexpr int kEditSet[5] = {kIdTimeProtect, kIdWarningLevel, kIdProtectLevel, kIdFrequency, kIdInterval};

  // The camera document and its frame are not owned; the frame may be null (the window then
  // refreshes itself after a write and hides itself on close).
  CII_InfoDlg(CDevCtlDoc* doc, CDevCtrlChildFrame* frame, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  // Controls 1479 to 1481, 1510 to 1517 and 1518 to 1521 are enabled exactly when the camera
  // has an image intensifier and is READY or VIEW.
  void UpdateEnabling();
  // Writes one field to the camera: a list's selected index (gate, gain) or text (exposure
  // mode), or an edit's text. A refused write shows the camera's value again; the frame is
  // told in either case. Answers the document's result (0: refused or cancelled).
  int WriteValue(int controlId, const std::string& text);
  // Writes the five edits in order and disables Apply.
  void OnApply();
  // Over-light protection (1510) or auto shutdown (1511) clicked to its present check.
  void OnCheckBox(int controlId);
  // Apply is enabled exactly when one of the five edits differs from the camera's value.
  void OnEditChanged();
  // Shows one field again from the camera after the notice of its parameter id.
  void OnParamChanged(int paramId);
  // "&Close" and the window's close: the frame is asked to hide the window.
  void OnClose();

  // "f i" split at the blank; both outputs stay as they are unless the text has two parts.
  static void SplitExposureTexts(const std::string& text, std::string& frequency, std::string& interval);

 public slots:
  // The frame's notices: WM_APP+4 (parameter id in value) and WM_APP+5 (the camera's mode).
  void OnFrameMessage(uint message, int node, int value);

 protected:
  // Sends WM_APP+4 (the camera's node, the parameter id) to the frame.
  virtual void NotifyFrame(int paramId);
  // Disables (busy) or enables the control while a write runs, through the frame.
  virtual void LockControl(bool busy, QWidget* control);
  void OnCancel() override {}
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  int FillList(int controlId, const std::string& select);
  void FillGateList();
  void FillGainList();
  void ShowPlayGate();
  void ShowPlayGain();
  void ShowExposureTexts();
  void ShowPlayExposureTexts();
  std::string CurrentEditValue(int controlId);
  int WriteGate(QComboBox* combo, int index, int& paramId);
  int WriteGain(QComboBox* combo, int index, int& paramId);

  CDevCtlDoc* m_pDoc;             // not owned
  CDevCtrlChildFrame* m_pFrame;   // not owned
};

}  // namespace pelmora
