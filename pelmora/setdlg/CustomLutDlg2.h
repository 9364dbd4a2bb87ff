#pragma once
// CCustomLutDlg2: "Custom LUT parameters" (template 500), the custom look-up table of one camera
// shaped while its picture follows. The upper and lower level and the gamma are edited with
// edits, arrows and the handles of the graph; every finished change goes to the camera at once
// (the recording-side table for mode 106, the live one for 107), a burst of arrow clicks once,
// 800 ms after the last click, and a handle drag when the button is released. The dialog keeps
// upper above lower; "Inv." makes the lower level the white one (falling curve). Cancel gives
// the camera the values the dialog opened with. A camera that refuses a change gets the next
// change again, and the dialog shows the values it last applied.

#include <QTimer>

#include <map>
#include <memory>
#include <string>

#include "common/ui/BaseDialog.h"
#include "pelmora/camparam/LutParams.h"
#include "pelmora/setdlg/CustomLut.h"
#include "pelmora/setdlg/CustomLutGraph.h"

class QCheckBox;
class QLineEdit;

namespace pelmora {

class CDevCtlDoc;

class CCustomLutDlg2 : public CBaseDialog {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplate = 500;
  enum : int {
    kIdGraphArea = 1948, kIdRampArea = 1949, kIdUpperEdit = 1765, kIdUpperSpin = 1160, kIdGammaLabel = 1950,
    kIdGammaEdit = 1766, kIdGammaSpin = 1158, kIdBrightnessLabel = 1952, kIdShiftSpin = 1953,
    kIdInverted = 1933, kIdLowerEdit = 1767, kIdLowerSpin = 1954,
  };
  // The table the dialog edits.
  static constexpr int kModeRecord = 106;  // the recording's table (camera READY)
  static constexpr int kModeLive = 107;    // the live table (camera VIEW)
  // A burst of arrow clicks is sent once, this long after the last click.
  static constexpr int kSpinSendDelayMs = 800;

  // Reasons of ApplyLut. Those from kSendUpperEdit on send to the camera (kUpperDrag to
  // kShiftDrag only redraw).
  enum Reason : int {
    kUpperSpinStep = 0, kLowerSpinStep = 1, kGammaSpinStep = 2, kShiftSpinStep = 3,
    kSendUpperEdit = 4, kSendLowerEdit = 5, kSendGammaEdit = 6,
    kUpperDrag = 7, kLowerDrag = 8, kGammaDrag = 9, kShiftDrag = 10,
    kSendUpperDragEnd = 11, kSendLowerDragEnd = 12, kSendGammaDragEnd = 13, kSendShiftDragEnd = 14,
    kSendInverted = 15, kSendPause = 16,
  };

  // The single-shot timers of the four arrows. The dialog's own run on Qt timers; a test hands
  // in its own clock.
  class SpinTimers {
   public:
    virtual ~SpinTimers() = default;
    virtual void Start(int id, int ms) = 0;
    virtual void Stop(int id) = 0;
    virtual bool IsActive(int id) const = 0;
  };

  // The camera's custom LUT setting (levels in 12-bit units), its pixel bit depth (12, else 10
  // bits), the camera document (not owned) and the mode (kModeRecord or kModeLive).
  CCustomLutDlg2(const CCustomLutParam& lut, int bitDepth, CDevCtlDoc* doc, int mode, QWidget* parent = nullptr);
  ~CCustomLutDlg2() override;

  bool OnInitDialog() override;
  // Checks the three edits (the first that fails gets the focus with its text selected and
  // the dialog stays open), sends arrow clicks still waiting for their pause, and ends with
  // IDOK.
  void OnOK() override;
  // Gives the camera the values the dialog opened with and ends with IDCANCEL.
  void OnCancel() override;

  // An arrow click (the id of the arrows and their step).
  void OnSpin(int id, int delta);
  // An arrow's pause timer fired.
  void OnSpinTimer(int id);
  // An edit lost the focus, or Enter was pressed in it.
  void OnUpperCommitted();
  void OnLowerCommitted();
  void OnGammaCommitted();
  void OnInvertedClicked(bool checked);
  // The mouse on the graph (dialog coordinates).
  void OnButtonDown(platform::gdi::POINT point, bool left);
  void OnMouseMove(platform::gdi::POINT point, bool leftHeld, bool rightHeld);
  void OnButtonUp(platform::gdi::POINT point, bool left);

  // Rebuilds and redraws the table; for the sending reasons the values go to the camera.
  void ApplyLut(int reason);
  int ClampUpper(int value) const;
  int ClampLower(int value) const;
  // The largest level in the dialog's units (4095 or 1023).
  int MaxLevel() const { return bitDepth == 12 ? 4095 : 1023; }
  int WhiteLevel() const { return inverted ? lower : upper; }
  int BlackLevel() const { return inverted ? upper : lower; }
  bool IsSpinTimerActive(int id) const;
  void SetSpinTimers(std::unique_ptr<SpinTimers> timers);

  int bitDepth = 10;
  int mode = kModeLive;
  CCustomLutParam param;
  GammaGraph graph;
  CustomLut lut;
  CDevCtlDoc* doc = nullptr;
  int upper = 0, upperAtOpening = 0, whiteApplied = 0;
  int lower = 0, lowerAtOpening = 0, blackApplied = 0;
  int gamma = 100, gammaAtOpening = 100, gammaApplied = 100;
  bool inverted = false;
  int dragKind = 0;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Shown {
    int upper, lower, gamma;
    bool inverted;
  };

  int EditValue(int id) const;
  void ShowValue(int id, int value);
  void ShowGamma(int value);
  std::string GammaText() const;
  void ShowAll();
  // Both levels moved by delta within 0..max; false when nothing moved.
  bool ShiftLevels(int delta);
  // Takes the edits' values before a drag (redrawn, not sent).
  void TakeOverEdits();
  void RejectField(int id);
  void StartSpinPause(int id);
  void StopSpinPauses();

  std::unique_ptr<SpinTimers> timers_;
  // What the dialog showed when the camera last took its values.
  Shown lastApplied_{};
  bool ending_ = false;
};

}  // namespace pelmora
