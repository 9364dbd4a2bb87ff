#pragma once
// The "Converting" window of a scene conversion: a progress bar over the frames, the frames
// remaining, and a Cancel button (shown in the Japanese layout only, as the recorder software
// had it).

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;

namespace cif2pkvd {

class CConvProgressDlg : public QDialog {
 public:
  static constexpr int kTemplate = 131;
  CConvProgressDlg();

  // Frames remaining = (last - first + 1) / step; builds the modeless window.
  void SetRange(int32_t first, int32_t last, int32_t step, const QString& title = {}, const QString& message = {});
  // One frame done: the remaining count goes down, the text and the bar follow, and the
  // window repaints at once.
  void Step();
  bool Cancelled() const { return m_cancelled; }
  int32_t Remaining() const { return m_remaining; }
  QProgressBar* Progress() const { return m_progress; }
  QLabel* RemainLabel() const { return m_remain; }
  QLabel* MessageLabel() const { return m_message; }
  QPushButton* CancelButton() const { return m_cancel; }
  void reject() override;

 protected:
  // The conversion runs no dialog keyboard handling: Escape does not cancel.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QProgressBar* m_progress;
  QLabel* m_message;
  QLabel* m_remain;
  QPushButton* m_cancel;
  int32_t m_remaining = 0;
  bool m_cancelled = false;
  QString m_remainText;
};

}  // namespace cif2pkvd
