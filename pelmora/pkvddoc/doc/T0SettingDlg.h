#pragma once
// T0SettingDlg: the modeless dialog with which the user sets or resets the time-zero (trigger)
// frame of the current block, of every block of the current recording or of every open
// recording, or sets the frame number of the current frame. The main frame shows it, keeps its
// buttons enabled and carries out the change; the dialog collects the choice.

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QLineEdit;

namespace pelmora {

class CLuvexDoc;
class UpDown;

// What the dialog asks of the main frame.
class T0SettingOwner {
 public:
  virtual ~T0SettingOwner() = default;
  virtual CLuvexDoc* ActiveDocument() = 0;
  // Every open recorded-file document.
  virtual std::vector<CLuvexDoc*> OpenRecordedDocuments() = 0;
  // The documents of the camera list's main rows (only the checked ones when asked).
  virtual std::vector<CLuvexDoc*> CameraListDocuments(bool checkedOnly) = 0;
  // The time-zero operation: mode 0 reset, 1 set, 2 frame number; actions 0..5 by scope, 6 for
  // burst recordings only.
  virtual void ApplyTimeZero(int mode, int action, bool burst, bool locked, int64_t value) = 0;
};

class T0SettingDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kIddTimeZero = 402;
  static constexpr int kIddFrameNumber = 467;
  enum Mode : int { kReset = 0, kSet = 1, kFrameNumber = 2 };

  T0SettingDlg(int mode, T0SettingOwner* owner, QWidget* parent = nullptr);

  bool OnInitDialog();
  // Return ends the dialog unless the frame-number edit has the focus.
  void OnOK();
  void SetFrameNumberText(long frame);
  void UpdateScopeButtons(CLuvexDoc* document, int disable);
  void UpdateAllFilesButton(CLuvexDoc* document, int disable);
  // The scope buttons 1532, 1533 and 1534.
  void OnScopeButton(int id);
  void OnSpinDelta(int delta);

  int mode() const { return mode_; }
  int action() const { return action_; }
  int burstCount() const { return burstCount_; }
  int lockedCount() const { return lockedCount_; }
  QLineEdit* FrameNumberEdit() const { return edit_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  static bool IsSplitRecording(CLuvexDoc* document);

  int mode_;
  int action_ = -1;
  T0SettingOwner* owner_;
  int burstCount_ = 0;
  int lockedCount_ = 0;
  QLineEdit* edit_ = nullptr;
  UpDown* spin_ = nullptr;
};

}  // namespace pelmora
