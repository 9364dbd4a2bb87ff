#pragma once
// CConvertingDlg: the modeless window shown while one job is converted (template 433): the
// job's caption (2938), a message line (1023), the frames still to go (1327), a progress bar
// (1109) and Cancel (2), which asks how to stop the run. It keeps no conversion state beyond
// its cancel flag; the run loop feeds it and polls the flag.

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace convoya {

class CConvertingDlg : public QDialog {
  Q_OBJECT
 public:
  // Answers of the stop question: the owner sets its flags from it.
  enum class StopAnswer { kStopNow, kStopAfterThisJob, kGoOn };
  using StopHandler = std::function<void(StopAnswer)>;

  explicit CConvertingDlg(QWidget* owner = nullptr);

  // Stores the texts, sets the frame count to (last - first + 1) / step and shows the window.
  void CreateModeless(int first, int last, int step, const std::string& caption, const std::string& message);
  // The job's caption (control 2938).
  void SetPositionText(const std::string& text);
  void SetRange(int first, int last, int step);
  // Control 1327 shows string 105 with the frames left; the bar shows `done`.
  void SetPosition(int done);
  // The question of Cancel (string 124, with 125 while auto convert is on) and its answer.
  void OnCancel();

  bool cancelFlag = false;
  bool autoConvert = false;  // the owner's watch switch, for the question's text
  StopHandler onStop;

  QProgressBar* progress() const { return progress_; }
  std::string RemainingText() const;
  std::string PositionText() const;

 protected:
  void reject() override { OnCancel(); }

 private:
  QProgressBar* progress_;
  QLabel* message_;
  QLabel* remaining_;
  QLabel* position_;
  int frameCount_ = 1;
};

}  // namespace convoya
